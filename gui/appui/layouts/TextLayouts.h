#pragma once
// The layouts that place at most two parts: a text over the whole control, a gadget or symbol
// that fills it or a square of it, a rule after a title, a square gadget with a one-unit title
// band. Text labels, value texts, info texts, state symbols, switches, meters and symbol tiles
// use them.

#include "gui/appui/layouts/LayoutBase.h"

namespace Quillmark::AppUI::Layouts {

// The title over the control; with 0x80000 it wishes the height of its lines.
class Title : public PlacingLayout<LayoutBase, 3, 0x201>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

// The value over the control; with 0x80000 it wishes the height of its lines.
class Value : public PlacingLayout<LayoutBase, 4, 0x241>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

class Info : public PlacingLayout<LayoutBase, 4, 0x241>
{
public:
	void layout() override;
};

// A caption followed by a one-pixel rule from the end of its text to the right edge.
class TitleDivider : public PlacingLayout<LayoutBase, 3, 0x201>
{
public:
	void layout() override;
};

// The gadget over the control, the value inside at fixed margins.
class ValueBlock : public PlacingLayout<LayoutBase, 5, 0x241>
{
public:
	void layout() override;
};

class Symbol : public PlacingLayout<LayoutBase, 8, 0x205>
{
public:
	void layout() override;
};

// A square symbol at the left and the title (or the value text) after it; with 0x40000 it
// wishes its width.
class SymbolTitle : public PlacingLayout<LayoutBase, 8, 0x245>
{
public:
	void layout() override;
	bool getWishSize(Point& size) override;
};

class Gadget : public PlacingLayout<LayoutBase, 5, 0x301>
{
public:
	void layout() override;
};

class GadgetMeter : public PlacingLayout<LayoutBase, 5, 0x341>
{
public:
	void layout() override;
};

class GadgetSymbol : public PlacingLayout<LayoutBase, 5, 0x301>
{
public:
	void layout() override;
};

// Gadget and symbol in a square of side H centred horizontally, wider than a narrower control.
class GadgetSquare : public PlacingLayout<LayoutBase, 5, 0x301>
{
public:
	void layout() override;
};

// The square at the right, the title in a 24-pixel band centred vertically, which reaches
// beyond a control lower than a unit.
class TitleGadgetSquare : public PlacingLayout<LayoutBase, 5, 0x301>
{
public:
	void layout() override;
};

// The square on top, the title in a 24-pixel band below it.
class GadgetSquareOverTitle : public PlacingLayout<LayoutBase, 5, 0x301>
{
public:
	void layout() override;
};

} // namespace Quillmark::AppUI::Layouts
