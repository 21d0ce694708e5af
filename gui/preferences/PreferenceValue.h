#pragma once
// The value of a preference: empty, or one of bool, int32, float, UTF-16 text and LAB colour,
// in that order. The order of the kinds is part of the value's ordering: clamping a value of
// one kind against limits of another relies on it.

#include "base/Types.h"
#include "gui/appui/colors/ColorConversions.h"

#include <string>
#include <variant>

namespace Quillmark::Preferences {

class Value
{
public:
	using Color = AppUI::Colors::LAB::Color;

	enum Kind : int32
	{
		kEmpty = -1,
		kBool = 0,
		kInt = 1,
		kFloat = 2,
		kText = 3,
		kColor = 4
	};

	Value() = default;
	Value(bool value) : data(value) {}
	Value(int32 value) : data(value) {}
	Value(float value) : data(value) {}
	Value(std::u16string text) : data(std::move(text)) {}
	Value(const char16* text) : data(std::u16string(text ? text : u"")) {}
	Value(const Color& color) : data(color) {}

	// -1 when empty, else the kind's index above.
	int32 kind() const { return int32(data.index()) - 1; }
	bool isEmpty() const { return data.index() == 0; }
	bool sameKind(const Value& other) const { return data.index() == other.data.index(); }

	// Null unless the value holds that kind.
	template <class T>
	const T* getIf() const
	{
		return std::get_if<T>(&data);
	}
	template <class T>
	bool is() const
	{
		return std::holds_alternative<T>(data);
	}

	// Reads of a kind the value does not hold answer the neutral value of that kind.
	bool getBool() const;
	int32 getInt() const;
	float getFloat() const;
	const std::u16string& getText() const;
	Color getColor() const;
	// The colour as packed 0xAARRGGBB, through the LAB conversion; 0 for other kinds.
	uint32 getRgb() const;

	// Colours are equal when every component lies within 0.01; the other kinds compare
	// exactly, and two empty values are equal.
	bool operator==(const Value& other) const;
	bool operator!=(const Value& other) const { return !(*this == other); }
	// Empty first, then by kind, then within the kind (colours by their first three
	// components with a 0.01 tolerance, then alpha).
	bool operator<(const Value& other) const;

private:
	std::variant<std::monostate, bool, int32, float, std::u16string, Color> data;
};

} // namespace Quillmark::Preferences
