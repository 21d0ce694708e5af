#pragma once
// A switch that draws one of two texts, for its on and its off look, in a fixed rect.

#include "graphics/UFont.h"
#include "gui/controls/USwitch.h"

namespace Quillmark {

class UStateTextSwitch : public USwitch
{
public:
	SW_OBJECT_CLASS(UStateTextSwitch, USwitch)

	UStateTextSwitch() = default;
	UStateTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* offText, const char16* onText, int32 style);
	UStateTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* offText, const char16* onText,
	                 Binding::Value* value, int32 style);
	UStateTextSwitch(const UStateTextSwitch& other) = default;

	CmObject* clone() const override { return new UStateTextSwitch(*this); }
	int32 draw(const Rect& updateRect) override;

	void setTextRect(const Rect& rect) { textRect = rect; }
	const Rect& getTextRect() const { return textRect; }
	// Both fonts back to the scheme's "dataXL" in black.
	void resetFonts();
	// The text the style and the state choose; null for none.
	const String* chosenText(bool& onLook) const;

private:
	UFont onFont;
	UFont offFont;
	String onText;
	String offText;
	Rect textRect;
};

} // namespace Quillmark
