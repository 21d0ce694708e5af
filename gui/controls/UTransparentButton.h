#pragma once
// A flat button without a strip: it fills itself with the scheme's button colour (or the
// rollover colour), draws a bevel, an optional icon (the state bitmap, drawn whole) and its
// name as text; "nodraw" leaves it invisible but clickable. Clicks and keys are the switch
// base's.

#include "gui/controls/USwitchBase.h"

namespace Quillmark {

class UTransparentButton : public USwitchBase
{
public:
	SW_OBJECT_CLASS(UTransparentButton, USwitchBase)

	// Where the icon sits beside a text, and the gap from the icon to the text.
	static constexpr int32 kIconInset = 3;
	static constexpr int32 kTextGap = 6;

	UTransparentButton() = default;
	// Bound to an on/off value of its own.
	UTransparentButton(const Rect& rect, UBitmap* icon, int32 style);
	UTransparentButton(const Rect& rect, const char16* name, int32 style);
	// A null value binds an on/off value of the button's own; a null name leaves it unnamed.
	UTransparentButton(const Rect& rect, Binding::Value* value, UBitmap* icon, int32 style, const char16* name);
	UTransparentButton(const UTransparentButton& other) = default;

	CmObject* clone() const override { return new UTransparentButton(*this); }
	int32 draw(const Rect& updateRect) override;
	bool canBePlugTarget() const override;
};

} // namespace Quillmark
