#pragma once
// The layouts of one gadget over the whole control with the texts, symbol and widget placed
// inside it: switches, drag controls, colour selectors, command menus, status-line displays and
// tab handles.

#include "gui/appui/layouts/LayoutBase.h"

namespace Quillmark::AppUI::Layouts {

#define SW_FULL_GADGET_LAYOUT(Name, Base, Mask) \
	class Name : public PlacingLayout<Base, 5, Mask> \
	{ \
	public: \
		void layout() override; \
	};

// A value box with a widget at its right end. A control narrower than its value-text width
// shows the widget only under the mouse, which is why it reacts to the mouse bit.
SW_FULL_GADGET_LAYOUT(GadgetValueWidget, LayoutBase, 0x351)
SW_FULL_GADGET_LAYOUT(GadgetValue, LayoutBase, 0x341)
SW_FULL_GADGET_LAYOUT(GadgetTitleWidget, LayoutBase, 0x391)
// The widget covers the gadget.
SW_FULL_GADGET_LAYOUT(GadgetWidget, LayoutBase, 0x341)
SW_FULL_GADGET_LAYOUT(GadgetSpaceWidget, LayoutBase, 0x301)
SW_FULL_GADGET_LAYOUT(GadgetSymbolWidget, LayoutBase, 0x301)
SW_FULL_GADGET_LAYOUT(GadgetWidgetSymbol, LayoutBase, 0x301)
SW_FULL_GADGET_LAYOUT(GadgetWidgetTitleSymbol, LayoutBase, 0x301)
// A short title may use the whole width between the insets, a long one stops at the symbol.
SW_FULL_GADGET_LAYOUT(GadgetTitleAndSymbol, LayoutBase, 0x301)
SW_FULL_GADGET_LAYOUT(GadgetSymbolAndTitle, LayoutBase, 0x301)
// Here the gadget is a square at the left, and the symbol takes its rectangle.
SW_FULL_GADGET_LAYOUT(GadgetSymbolTitle, LayoutBase, 0x301)
SW_FULL_GADGET_LAYOUT(GadgetOptSymbolValue, LayoutBase, 0x341)
SW_FULL_GADGET_LAYOUT(GadgetValueOverWidget, BoundedGadgetLayoutBase, 0x341)

#undef SW_FULL_GADGET_LAYOUT

// Wishes the title's width with its insets whatever the state bits: the product asks only
// under an auto-size bit anyway.
class GadgetTitle : public PlacingLayout<LayoutBase, 5, 0x381>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

// Symbol and widget beside a centred title, both empty for any other justification. With
// 0x40000 it wishes its width within the value range.
class GadgetSymbolTitleWidget : public PlacingLayout<BoundedGadgetLayoutBase, 5, 0x301>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

// The title at the left and the value at the right, half a height from the edges; with
// 0x40000 they wish their width within the value range.
class GadgetTitleValue : public PlacingLayout<BoundedGadgetLayoutBase, 5, 0x3c1>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

// The same with a symbol before the title.
class GadgetSymbolTitleValue : public PlacingLayout<BoundedGadgetLayoutBase, 5, 0x3c1>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

} // namespace Quillmark::AppUI::Layouts
