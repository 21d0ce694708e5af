/*
 * Reads, compares and orders preference values by the kind they hold. The getters answer a neutral
 * value when the kind differs, while the two operators first compare kinds and only then read the
 * contents. Colours go through helpers with a tolerance, since their components are floats.
 */
#include "gui/preferences/PreferenceValue.h"

#include <cmath>

namespace Quillmark::Preferences {

namespace PreferenceValueDetail {

bool near(float a, float b)
{
	return std::fabs(a - b) < 0.01f;
}

bool colorsEqual(const Value::Color& a, const Value::Color& b)
{
	return near(a.hue, b.hue) && near(a.chroma, b.chroma) && near(a.lightness, b.lightness) && near(a.alpha, b.alpha);
}

bool colorLess(const Value::Color& a, const Value::Color& b)
{
	// The first component that differs by 0.01 or more decides. Hues 10.000 and 10.005 count as
	// the same, so chroma is looked at next, and alpha is reached only when all three are near.
	const float left[3] = {a.hue, a.chroma, a.lightness};
	const float right[3] = {b.hue, b.chroma, b.lightness};
	for(int index = 0; index < 3; ++index)
		if(!near(left[index], right[index]))
			return left[index] < right[index];
	return a.alpha < b.alpha;
}

} // namespace PreferenceValueDetail

bool Value::getBool() const
{
	const bool* value = getIf<bool>();
	return value && *value;
}

int32 Value::getInt() const
{
	const int32* value = getIf<int32>();
	return value ? *value : 0;
}

float Value::getFloat() const
{
	const float* value = getIf<float>();
	return value ? *value : 0.0f;
}

const std::u16string& Value::getText() const
{
	// The result is a reference, so the empty text must outlive the call; a local would dangle.
	static const std::u16string none;
	const std::u16string* value = getIf<std::u16string>();
	return value ? *value : none;
}

Value::Color Value::getColor() const
{
	const Color* value = getIf<Color>();
	return value ? *value : Color{};
}

uint32 Value::getRgb() const
{
	const Color* value = getIf<Color>();
	return value ? AppUI::Colors::labToRgb(*value) : 0;
}

bool Value::operator==(const Value& other) const
{
	// Equal indexes also make the dereferences below valid, because getIf is null for another
	// kind.
	if(data.index() != other.data.index())
		return false;
	switch(kind())
	{
	case kBool: return *getIf<bool>() == *other.getIf<bool>();
	case kInt: return *getIf<int32>() == *other.getIf<int32>();
	case kFloat: return *getIf<float>() == *other.getIf<float>();
	case kText: return *getIf<std::u16string>() == *other.getIf<std::u16string>();
	case kColor: return PreferenceValueDetail::colorsEqual(*getIf<Color>(), *other.getIf<Color>());
	default: return true;
	}
}

bool Value::operator<(const Value& other) const
{
	// Across kinds only the position counts: bool true sorts before int32 0, and int32 500 before
	// float 1.0.
	if(data.index() != other.data.index())
		return data.index() < other.data.index();
	switch(kind())
	{
	// False sorts before true.
	case kBool: return !*getIf<bool>() && *other.getIf<bool>();
	case kInt: return *getIf<int32>() < *other.getIf<int32>();
	case kFloat: return *getIf<float>() < *other.getIf<float>();
	// Texts order by unsigned code units, a proper prefix first: the string's own order.
	case kText: return *getIf<std::u16string>() < *other.getIf<std::u16string>();
	case kColor: return PreferenceValueDetail::colorLess(*getIf<Color>(), *other.getIf<Color>());
	// Two empty values are equal, so neither is less.
	default: return false;
	}
}

} // namespace Quillmark::Preferences
