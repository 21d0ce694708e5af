#pragma once
// Where dragged objects would land in a viewer: a translucent rectangle of their size on an
// overlay above the viewer's window, an optional label beside the mouse and, when asked, the
// viewer's cross-hair at the landing point. The drag pack owns the feedback and calls it as the
// mouse moves; a viewer also makes one only to learn the offset between the mouse and the
// dragged objects.
//
// The drag runs the event loop, in which the viewer may lose its window: the feedback holds it.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/String.h"
#include "gui/app/UDragPack.h"

namespace Quillmark {

class GViewer;
class UOverlayDrawing;

namespace GTK {
class PortDevice;
}

class GDragFeedback : public IDragFeedback
{
public:
	enum Options : int32
	{
		kShowCrossHair = 0x01
	};

	GDragFeedback(GViewer* viewer, UDragPack* pack, int32 options = 0);
	GDragFeedback(const GDragFeedback&) = delete;
	GDragFeedback& operator=(const GDragFeedback&) = delete;
	~GDragFeedback() override;

	void show(UDragPack* pack, UView* view) override;
	void hide(UDragPack* pack, UView* view) override;
	void move(UDragPack* pack, UView* view, const Point& screenPosition) override;
	// The feedback follows a scroll itself.
	bool hideWhileScrolling() override { return false; }

	// The landing rectangle in the viewer's coordinates; drawn (and added to the painted area)
	// when asked.
	bool getFeedbackRect(UDragPack* pack, Rect& rect, bool draw);
	// The landing point for a mouse point on the screen; true when it differs from the current
	// one.
	bool computePosition(UDragPack* pack, const Point& screenMouse, Point& position);
	// A white fill at 0.3 × strength, a white outline at 0.8 × strength and a black line on it.
	static void drawFeedbackRect(GTK::PortDevice& port, const Rect& rect, float strength = 0.8f);
	// The label's box: 5 right of the mouse, its bottom 3 above it. False without a label.
	bool getLabelRect(Rect& rect) const;
	void drawLabel();

	const Point& getPosition() const { return position; }
	const Point& getGrabOffset() const { return grabOffset; }
	// In window coordinates.
	const Rect& getPaintedArea() const { return painted; }

private:
	bool verticalOffsets() const;
	Point toViewer(const Point& screenPoint) const;
	// The viewer's visible client area in window coordinates.
	Rect clientInWindow() const;
	Rect toWindow(const Rect& rect) const;
	void readLabel(UDragPack* pack);
	// An area in window coordinates.
	void eraseArea(const Rect& area);
	void drawAll(UDragPack* pack);

	IPtr<GViewer> viewer;
	bool own = false;
	Point grabOffset;
	Point size;
	Point position;
	Point mouse;
	Rect painted;
	String label;
	int32 options;
	IPtr<UOverlayDrawing> overlay;
};

} // namespace Quillmark
