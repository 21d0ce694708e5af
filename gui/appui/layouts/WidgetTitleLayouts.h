#pragma once
// The layouts of a small widget beside a title with no gadget around them (check boxes, cross
// boxes, radio buttons, the toggle switch, the expand captions and headings). What lights up is
// the hilite part: the widget and the title as far as its text reaches, or the whole control.

#include "gui/appui/layouts/LayoutBase.h"

namespace Quillmark::AppUI::Layouts {

// The widget at the left, centred vertically, and the title after it; with 0x40000 it wishes
// its width, else with 0x80000 the height of the title's lines.
class WidgetTitle : public PlacingLayout<LayoutBase, 7, 0x241>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

// Chosen by the block variants of the check-box creators; placed as its base.
class WidgetTitleBlock : public WidgetTitle
{
};

// The title at the left and the widget at the right; the whole control lights up.
class TitleWidget : public PlacingLayout<LayoutBase, 7, 0x201>
{
public:
	void layout() override;
};

// A widget of 0.7 H at the left, the title and a one-pixel rule after its text.
class WidgetTitleGadget : public PlacingLayout<LayoutBase, 7, 0x301>
{
public:
	void layout() override;
};

} // namespace Quillmark::AppUI::Layouts
