#pragma once
// Property exposure for the view inspector: a view that answers ITeaExposed hands out a list
// of named properties, each with a getter that reads the property's value from the view as a
// value that carries its own type.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "core/String.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Quillmark::DevAzuva::Expose {

// Nothing, an integer, a text or a rectangle; a reader takes a value of a type only when the
// types match.
using PropValue = std::variant<std::monostate, int64, Core::String, Rect>;

class ITeaExposed;

// One exposed property.
struct Prop
{
	std::string name;
	std::function<PropValue(ITeaExposed& exposed)> getter;
};

// The properties of one class of views, in their order.
using PropList = std::vector<Prop>;

// An integer property read through a function of the exposed object.
inline Prop IntProp(const char8* name, std::function<int64(ITeaExposed& exposed)> read)
{
	return Prop{name, [read = std::move(read)](ITeaExposed& exposed) -> PropValue { return read(exposed); }};
}

inline Prop StringProp(const char8* name, std::function<Core::String(ITeaExposed& exposed)> read)
{
	return Prop{name, [read = std::move(read)](ITeaExposed& exposed) -> PropValue { return read(exposed); }};
}

inline Prop RectProp(const char8* name, std::function<Rect(ITeaExposed& exposed)> read)
{
	return Prop{name, [read = std::move(read)](ITeaExposed& exposed) -> PropValue { return read(exposed); }};
}

class ITeaExposed : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC57C5450, 0x44DE4D97, 0xAE6C5DA9, 0x843022C9)

	// Shared by every object of the class; never null.
	virtual const PropList& getExposedProperties() = 0;

protected:
	~ITeaExposed() = default;
};

} // namespace Quillmark::DevAzuva::Expose
