#pragma once
// How a view draws while a back-buffer backend is chosen: the dirty rectangles (merged) and the
// scrolls recorded since the last frame, and one draw step that first moves the scrolled pixels
// inside the back buffer, then lets the peer paint the dirty rectangles (all of the view when
// none is listed) and answers exactly what changed: the moved pixels and the rectangles the
// peer reports painted. The view queues those for the draw signal, which only shows the back
// buffer. Nothing is ever in flight: a draw is done when it returns, so going away waits for
// nothing.

#include "platform/gtk3/Gtk3StagingBitmap.h"
#include "ui/platform/ScrollGeometry.h"

#include <functional>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

class BackBufferDrawStrategy
{
public:
	// Paints into the device (in points) for the dirty rectangles; adds what it painted to the
	// out list (may stay empty: then the dirty rectangles count as painted).
	using DrawFunction =
	    std::function<void(Graphics::IDrawDevice& device, const DirtyRectList& dirty, DirtyRectList& painted)>;

	explicit BackBufferDrawStrategy(Graphics::IFactory* graphics);

	// A new back buffer for the size (points) at the scale: everything is to be drawn again and
	// pending scrolls are dropped. False when it cannot be made.
	bool resize(double scale, const Geometry::Size& size);
	bool isReady() const { return bitmap.isReady(); }
	const Geometry::Size& getSize() const { return size; }
	double getScale() const { return bitmap.getScale(); }
	Gtk3StagingBitmap& getBitmap() { return bitmap; }

	// Merged with what is listed; false when nothing changed.
	bool addDirtyRect(const Geometry::Rect& rect);
	// Records a scroll of the area (scrolls of one area add up) and moves pending rectangles
	// with it; the callback (may be empty) is told the strips it uncovers.
	void scroll(const std::function<void(const Geometry::Rect&)>& invalidate, const Geometry::Point& offset,
	            const Geometry::Rect& area);
	const DirtyRects& getDirtyRects() const { return dirty; }
	const std::vector<PendingScroll>& getPendingScrolls() const { return scrolls; }
	bool hasPendingDraw() const { return dirty.count() != 0 || !scrolls.empty(); }
	// The dirty and scroll lists emptied, nothing drawn.
	void discardPending();

	// Moves the scrolled pixels and has the function paint; answers the rectangles (points) whose
	// pixels changed. Nothing without a back buffer.
	std::vector<Geometry::Rect> draw(const DrawFunction& function);
	// Frames drawn since the strategy was made.
	int64 getFrameCount() const { return frames; }

private:
	Gtk3StagingBitmap bitmap;
	Geometry::Size size;
	DirtyRects dirty;
	std::vector<PendingScroll> scrolls;
	int64 frames = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
