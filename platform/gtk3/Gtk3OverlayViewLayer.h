#pragma once
// The layer of an overlay while windows draw directly: it collects the rectangles asked for
// (each distinct rectangle once, unmerged) and, when displayed, has the overlay's peer paint
// them into the overlay's bitmap; displayed without any, it paints the box it is given (all of
// it after a size change).

#include "platform/gtk3/Gtk3StagingBitmap.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/ScrollGeometry.h"

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3OverlayViewLayer
{
public:
	// The peer is not held: the overlay that owns the layer outlives it.
	Gtk3OverlayViewLayer(IWindowPeer* peer, Graphics::IFactory* graphics);

	bool resize(double width, double height, double scale);
	Gtk3StagingBitmap& getBitmap() { return bitmap; }
	const DirtyRects& getDirtyRects() const { return dirty; }
	bool needsDisplay() const { return marked; }

	// An infinite or not-a-number rectangle means the whole frame; a rectangle with no size
	// is not stored but still marks the layer; one already listed exactly is stored once.
	void setNeedsDisplayInRect(const Geometry::Rect& rect);
	// Paints the listed rectangles, or the box when none is listed; the list empties.
	void display(const Geometry::Rect& box);
	// The peer is gone: nothing is painted any more.
	void forgetPeer() { peer = nullptr; }

private:
	IWindowPeer* peer;
	Gtk3StagingBitmap bitmap;
	Geometry::Size size;
	DirtyRects dirty;
	bool marked = false;
};

} // namespace Quillmark::UI::Platform::Gtk3
