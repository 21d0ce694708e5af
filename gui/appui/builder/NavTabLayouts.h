#pragma once
// The layouts of the navigation tabs: the top tab puts symbol and title in a band over a strip
// that holds its widget, the side tab puts them side by side over the whole height. Both wish
// the title's width with the insets and the widget, at the control's height.

#include "gui/appui/layouts/LayoutBase.h"

namespace Quillmark::AppUI::Controls {

// The rows between the band and the widget strip belong to no part; a widget of height 0
// leaves an empty strip at the bottom edge.
class NavTabTopLayout : public Layouts::PlacingLayout<Layouts::LayoutBase, 5, 0x381>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

// The symbol a square at the left; no widget rectangle.
class NavTabSideLayout : public Layouts::PlacingLayout<Layouts::LayoutBase, 5, 0x381>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

} // namespace Quillmark::AppUI::Controls
