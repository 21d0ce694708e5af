#pragma once
// The framed body of a dialog template: it fills its frame and colours its window in the
// application's dialog background, insets its content, and draws a rounded outline around the
// content whose colour shows whether the window is active. Clicks on it never reach the views
// behind it.

#include "graphics/gtk/ComplexShape.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI {

class RodaridFrame final : public UView
{
public:
	SW_OBJECT_CLASS(RodaridFrame, UView)

	// The edges that keep the extra inset of 4 pixels.
	enum Edges : uint32
	{
		kLeft = 1,
		kRight = 2,
		kTop = 4,
		kBottom = 8,
		kAllEdges = 15
	};

	RodaridFrame(const Rect& rect, uint32 edges);
	~RodaridFrame() override;
	CmObject* clone() const override { return nullptr; }

	bool attached(UView* parent) override;
	void updateClientRect() override;
	void drawBackground(const Rect& updateRect) override;
	void onActivate(bool active) override;
	bool onMouseDown(const Point& where) override;
	// Grows or shrinks the frame until the client area has the rectangle's size.
	void setClientSize(const Rect& rect, bool invalidate);

	// Frame coordinates: the client rectangle grown by 7.
	const Rect& getOutlineRect() const { return outlineRect; }
	const GTK::ComplexShape::ShapePoints* getShape() const { return shape.get(); }

	// A rounded outline of radius 6 over the rectangle; none for an empty rectangle.
	static Core::ReferencePtr<GTK::ComplexShape::ShapePoints> makeOutlineShape(const Rect& rect);

private:
	uint32 edges;
	Rect outlineRect;
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;

	void updateOutline();
};

} // namespace Quillmark::AppUI
