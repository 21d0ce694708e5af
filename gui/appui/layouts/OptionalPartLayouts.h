#pragma once
// The layouts of controls whose parts come and go: a symbol only some nodes give, a widget that
// shows only under the mouse of a narrow control or only while a text field holds text, a
// title that moves into the gadget, a value that takes over the gadget when nothing else fits.
// Hidden parts get empty or zero-width rectangles.

#include "gui/appui/layouts/LayoutBase.h"

#include <optional>

namespace Quillmark::AppUI::Layouts {

// An optional title column, then a gadget with an optional symbol at its left, a widget in the
// middle and an optional value box at its right (the colour component and strip value sliders,
// whose strip is the widget). Short of room it drops the value, then the symbol, then shows the
// value alone, centred, and gives it back its own justification once there is room again.
class OptTitleGadgetOptSymbolWidgetOptValue : public PlacingLayout<BoundedGadgetLayoutBase, 5, 0x3c1>
{
public:
	// 0: a title column left of the gadget; bit 0: the title inside the gadget after the
	// symbol; any other value: no title column.
	explicit OptTitleGadgetOptSymbolWidgetOptValue(uint8 titlePlacement = 0) : titlePlacement(titlePlacement) {}
	void layout() override;

private:
	uint8 titlePlacement;
	std::optional<uint32> savedValueJust;
};

// A tall control: the widget over an optional symbol, the title band under the gadget or,
// with bit 0 of the placement, inside it above the symbol.
class OptTitleGadgetWidgetOverOptSymbol : public PlacingLayout<BoundedGadgetLayoutBase, 5, 0x3c1>
{
public:
	explicit OptTitleGadgetWidgetOverOptSymbol(uint8 titlePlacement = 0) : titlePlacement(titlePlacement) {}
	void layout() override;

private:
	uint8 titlePlacement;
};

// A value in a gadget with an optional symbol at the left and an optional widget at the right
// (text entries, the search field, option menus, value boxes, the command menu). A text-only
// widget shows while the control's string value, behind its aux-value proxy if it has one, is
// not empty. With 0x40000 it wishes its width within the value range.
class OptTitleGadgetOptSymbolValueWidget : public PlacingLayout<BoundedGadgetLayoutBase, 5, 0x3d1>
{
public:
	explicit OptTitleGadgetOptSymbolValueWidget(bool hasWidget = false, bool textOnly = false)
	    : hasWidget(hasWidget), textOnly(textOnly)
	{
	}
	void layout() override;
	bool getWishSize(Point& size) override;

private:
	uint8 hasWidget;
	uint8 textOnly;

	bool hasText() const;
};

// Symbol, title and value in a gadget over the whole control, an optional widget at the right.
// A fitted title narrower than 4 pixels counts as none.
class GadgetOptSymbolOptTitleValueWidget : public PlacingLayout<LayoutBase, 5, 0x351>
{
public:
	explicit GadgetOptSymbolOptTitleValueWidget(bool hasWidget = false) : hasWidget(hasWidget) {}
	void layout() override;

private:
	uint8 hasWidget;
};

// Symbol, title and value above a widget strip at the bottom.
class GadgetOptSymbolOptTitleValueOverWidget : public PlacingLayout<LayoutBase, 5, 0x341>
{
public:
	void layout() override;
};

// The accordion header's: an optional widget at the left, shown while the parent is at least
// 4.5 heights wide, title and value in the middle, an optional symbol at the right.
class GadgetOptWidgetOptTitleOptSymbol : public PlacingLayout<LayoutBase, 5, 0x301>
{
public:
	explicit GadgetOptWidgetOptTitleOptSymbol(bool noWidget = false) : noWidget(noWidget) {}
	void layout() override;
	bool hasNoWidget() const { return noWidget != 0; }

private:
	uint8 noWidget;
};

} // namespace Quillmark::AppUI::Layouts
