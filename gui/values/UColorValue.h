#pragma once
// The bound value of a colour (colour pickers, ring knobs): its integer value is the packed
// colour 0xAARRGGBB, its range the whole int32 range, and its text a colour name or
// hexadecimal digits.

#include "base/values/Value.h"
#include "graphics/gtk/Color.h"

namespace Quillmark {

class UColorValue : public Binding::Value
{
public:
	SW_OBJECT_CLASS(UColorValue, Binding::Value)
	SW_CLASS_RECORD

	// Opaque black.
	UColorValue();
	UColorValue(const UColorValue& other) = default;

	CmObject* clone() const override { return new UColorValue(*this); }

	// A new colour is stored and reported (changed 1); the commit flag then commits the edit.
	virtual void setColor(uint32 argb, bool commit);
	uint32 getColor() const { return color; }
	// The high byte of each channel.
	virtual void setColor(const GTK::Color& newColor, bool commit) { setColor(newColor.toARGB(), commit); }
	GTK::Color getGTKColor() const { return GTK::Color(color); }

	void setValue(int32 value) override { setColor(uint32(value), false); }
	int32 getValue() override { return int32(color); }
	void performEdit(int32 value) override { setColor(uint32(value), true); }
	// The range is fixed: new limits are ignored.
	int32 getMin() override { return INT32_MIN; }
	int32 getMax() override { return INT32_MAX; }
	void setMin(int32) override {}
	void setMax(int32) override {}
	void toString(String& text) override;
	// A text that is no colour changes nothing.
	void fromString(const char16* text) override;

private:
	uint32 color = 0xFF000000u;
};

} // namespace Quillmark
