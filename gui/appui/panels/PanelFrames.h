#pragma once
// The frames that fill popup and panel windows of the newer control layer: a rounded body with
// an outline whose colour shows whether the window is active, optionally a title tab on the top
// edge, grip lines when the window can be dragged by its content, and "X" close boxes that
// close the window on release. The plain and titled popup frames and the palette frame draw
// the variants; the base holds the geometry and the shared behaviour.

#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/Font.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Panels {

class PanelFrameBase : public UView
{
public:
	SW_OBJECT_CLASS(PanelFrameBase, UView)

	PanelFrameBase(const Rect& rect, const char16* name);
	~PanelFrameBase() override;
	// None of the frames is made by class name.
	CmObject* clone() const override { return nullptr; }

	// "UpdateTitle" with a "title" text renames the frame.
	int32 notify(FMessage* message) override;
	// Presses on a close box are taken; the release on one closes the window (deferred).
	int32 mouseDownOutside(UI::MouseEvent& event) override;
	int32 mouseUpOutside(UI::MouseEvent& event) override;
	// Presses never fall through to the views behind the frame.
	bool onMouseDown(const Point& where) override;
	// The title tab follows the name.
	void setName(const char16* text) override;
	void updateClientRect() override;
	bool attached(UView* parent) override;
	void onActivate(bool active) override;

	virtual int32 getBorder() const = 0;
	virtual int32 getTitleHeight() const = 0;
	virtual bool hasCloseButton() const = 0;
	virtual void updateShape() = 0;

	// Frame coordinates, empty until computed.
	const Rect& getOutlineRect() const { return outlineRect; }
	const Rect& getTitleRect() const { return titleRect; }
	const Rect& getCloseRect() const { return closeRect; }
	const Rect& getSecondCloseRect() const { return secondCloseRect; }
	const Rect& getGripRect() const { return gripRect; }
	// The window can be dragged by its content (style bit 0x8000).
	bool isMovable() const { return movable; }
	const GTK::ComplexShape::ShapePoints* getShape() const { return shape.get(); }
	// Font 5 of the current scheme in white.
	const GTK::Font& getFont() const { return font; }

protected:
	// The outline's corners of radius 6; the title tab's corners spliced in along the outline's
	// top edge when there is a tab. Null for an empty outline.
	void makeShape();
	// The body, the outline in the colour of the window's activation, and the close boxes.
	void drawOutline(GTK::IDevice& port);
	void drawCloseBoxes(GTK::IDevice& port);

	Rect outlineRect;
	Rect titleRect;
	Rect closeRect;
	Rect gripRect;
	Rect secondCloseRect;
	bool movable = false;
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
	GTK::Font font;

private:
	bool hitsCloseBox(const UI::MouseEvent& event) const;
};

// The frame of a popup: a body with a title tab when it has a name, grips when its window is
// movable, and no close box. It clears its window's background to transparent white so that
// the rounded body shows.
class PopupFrame : public PanelFrameBase
{
public:
	SW_OBJECT_CLASS(PopupFrame, PanelFrameBase)

	// The name is the title (null: none).
	PopupFrame(const Rect& rect, const char16* name);

	int32 getBorder() const override { return 12; }
	int32 getTitleHeight() const override { return 20; }
	bool hasCloseButton() const override { return false; }
	void updateShape() override;
	bool attached(UView* parent) override;
	void drawBackground(const Rect& updateRect) override;
};

// A popup frame with a close box left of its title.
class PopupTitledFrame : public PopupFrame
{
public:
	SW_OBJECT_CLASS(PopupTitledFrame, PopupFrame)

	PopupTitledFrame(const Rect& rect, const char16* name);

	bool hasCloseButton() const override { return true; }
};

// The frame of a palette: a thin body inside margins, a close box at each side of the top edge
// and no title.
class PopupPaletteFrame : public PanelFrameBase
{
public:
	SW_OBJECT_CLASS(PopupPaletteFrame, PanelFrameBase)

	// Left, top, right, bottom; a negative margin counts as 0, and a sum of 0 or beyond 32 bits
	// gives 6 on every side. The frame starts at (0, 0, 100, 100) without a name.
	explicit PopupPaletteFrame(const Rect& margins);

	int32 getBorder() const override { return 4; }
	int32 getTitleHeight() const override { return 0; }
	bool hasCloseButton() const override { return true; }
	void updateShape() override;
	void updateClientRect() override;
	void drawBackground(const Rect& updateRect) override;

	const Rect& getMargins() const { return margins; }

private:
	Rect margins;
};

} // namespace Quillmark::AppUI::Panels
