#pragma once
// Shelfwright's own look on top of the toolkit's: every standard dialog button is the newer
// control layer's "dialog-button", and scroll bars are drawn from the skin's "scrollbar"
// bitmaps unless the skin asks for the toolkit's own ("Use Native Scrollbars" not 0).

#include "gui/view/UScheme.h"

namespace Quillmark {

class USkinBitmapCollection;

namespace AppUI {
struct ControlDesc;
}

namespace WQD {

class TScheme : public UScheme
{
public:
	SW_OBJECT_CLASS(TScheme, UScheme)

	// A standard control's type codes as the scheme's factory takes them.
	static constexpr int32 kTextButton = 0;
	static constexpr int32 kScrollBar = 4;
	// A bitmap scroll bar needs at least this many pictures in the skin's collection.
	static constexpr int32 kLeastScrollBarBitmaps = 12;
	static constexpr int32 kBitmapScrollBarWidth = 18;

	CmObject* clone() const override { return new TScheme(*this); }

	UView* createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title) override;
	// With bitmap scroll bars the scroll-bar width is theirs; otherwise the toolkit's reset.
	bool resetMetrics() override;

	// The skin's "Use Native Scrollbars" definition: 0 without a skin or without the definition.
	static int32 getNativeScrollbarsDefinition();
	// The skin's "scrollbar" pictures, kept for the process and following every skin load.
	static USkinBitmapCollection& getScrollBarBitmaps();
	// Whether scroll bars are drawn from those pictures.
	static bool usesBitmapScrollBars();
	// The description of a standard text button: the given title and value; an empty
	// rectangle lets the button size itself (at least 3 by 1 standard heights).
	static void describeTextButton(AppUI::ControlDesc& desc, const Rect& rect, Binding::Value* value,
	                               const char16* title);
};

} // namespace WQD
} // namespace Quillmark
