#pragma once
// A live setting as a property package stores and restores it: a name, a getter and a setter,
// and the value exchanged as one of three alternatives (int32, float, 8-bit text). Enumerations
// travel as int32.

#include "base/Types.h"
#include "core/String.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Quillmark::AppUI::Assets {

using PropertyValue = std::variant<int32, float, Core::String>;

class PropertyBase
{
public:
	explicit PropertyBase(Core::String name) : name(std::move(name)) {}
	virtual ~PropertyBase() = default;

	const Core::String& getName() const { return name; }
	// The current value, of the property's own alternative.
	virtual PropertyValue getValue() const = 0;
	// A value of another alternative changes nothing and answers false.
	virtual bool setValue(const PropertyValue& value) = 0;

private:
	Core::String name;
};

// The live settings of one object by name, in name order.
using PropertyMap = std::map<Core::String, PropertyBase*>;

namespace PropertyDetail {

template <class T>
using Stored = std::conditional_t<std::is_enum_v<T>, int32, T>;

} // namespace PropertyDetail

// For float, Core::String and enumerations.
template <class T, class = void>
class Property : public PropertyBase
{
public:
	using Stored = PropertyDetail::Stored<T>;
	static_assert(std::is_same_v<Stored, int32> || std::is_same_v<Stored, float> || std::is_same_v<Stored, Core::String>);

	Property(Core::String name, std::function<void(const T&)> setter, std::function<T()> getter)
	: PropertyBase(std::move(name)), setter(std::move(setter)), getter(std::move(getter))
	{
	}

	PropertyValue getValue() const override { return PropertyValue(std::in_place_type<Stored>, Stored(getter())); }
	bool setValue(const PropertyValue& value) override
	{
		const Stored* stored = std::get_if<Stored>(&value);
		if(!stored)
			return false;
		setter(T(*stored));
		return true;
	}

private:
	std::function<void(const T&)> setter;
	std::function<T()> getter;
};

} // namespace Quillmark::AppUI::Assets
