#pragma once
// A small view in a corner or along an edge that resizes, while the user drags it, either the
// window it sits in or its parent view. It shows the matching resize cursor while the mouse is
// over it and tracks the drag in a loop of its own until the button goes up; Esc (the
// controller's cancel check) puts the start rectangle back.

#include "gui/view/UView.h"

namespace Quillmark {

class USizeHandle : public UView
{
public:
	SW_OBJECT_CLASS(USizeHandle, UView)

	enum Mode : int32
	{
		kWindowMode = 0, // resizes the window
		kViewMode = 1    // resizes the handle's parent view
	};

	// dx: -1 the left edge, +1 the right one, 0 neither; dy likewise with top and bottom.
	USizeHandle(const Rect& rect, int32 dx, int32 dy, int32 mode);

	CmObject* clone() const override;
	// Runs the drag; false when nothing is resized (no window, a maximized one, no edge).
	bool onMouseDown(const Point& where) override;
	bool onMouseEnter(const Point& where) override;

	// The cursor of the edges: "size-vertical", "size-horizontal", "size-nw-se", "size-sw-ne";
	// null for no edge.
	static const char8* cursorNameFor(int32 dx, int32 dy);
	// Sets the cursor; 0 when none is set (no edge, or a maximized window in window mode).
	int32 updateCursor();

	int32 getMode() const { return mode; }
	int32 getDX() const { return dx; }
	int32 getDY() const { return dy; }

private:
	bool trackWindow(const Point& where);
	bool trackView(const Point& where);

	int32 mode;
	int32 dx;
	int32 dy;
};

} // namespace Quillmark
