/*
 * Turns the collected dirty rectangles and scrolls into one frame and lists the areas, in points,
 * that the frame touched. Both lists fill up between frames, and a draw empties them before it
 * calls the peer, so whatever the peer records meanwhile is kept. The bitmap answers in device
 * pixels, which are divided by its scale on the way out.
 */
#include "platform/gtk3/BackBufferDrawStrategy.h"

#include "platform/gtk3/Gtk3FrameMath.h"

#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace BackBufferDrawStrategyDetail {

// Outwards to device pixels, back in points.
Geometry::Rect snapOutwards(const Geometry::Rect& rect, double scale)
{
	// At scale 2 a span from 1.3 to 2.3 becomes 1 to 2.5, so each pixel it touches is covered
	// whole.
	const double left = std::floor(rect.left() * scale) / scale;
	const double top = std::floor(rect.top() * scale) / scale;
	const double right = std::ceil((rect.left() + rect.size.width) * scale) / scale;
	const double bottom = std::ceil((rect.top() + rect.size.height) * scale) / scale;
	return {{left, top}, {right - left, bottom - top}};
}

Geometry::Rect fromPixels(const PixelRect& pixels, double scale)
{
	return {{pixels.x / scale, pixels.y / scale}, {pixels.width / scale, pixels.height / scale}};
}

} // namespace BackBufferDrawStrategyDetail

using namespace BackBufferDrawStrategyDetail;

BackBufferDrawStrategy::BackBufferDrawStrategy(Graphics::IFactory* graphics) : bitmap(graphics) {}

bool BackBufferDrawStrategy::resize(double scale, const Geometry::Size& newSize)
{
	size = newSize;
	// What was pending refers to the old buffer; the emptied dirty list makes the next draw cover
	// the whole new size.
	discardPending();
	return bitmap.resize(newSize.width, newSize.height, scale);
}

bool BackBufferDrawStrategy::addDirtyRect(const Geometry::Rect& rect)
{
	return addRectMerged(dirty, rect);
}

void BackBufferDrawStrategy::scroll(const std::function<void(const Geometry::Rect&)>& invalidate,
                                    const Geometry::Point& offset, const Geometry::Rect& area)
{
	recordScroll(scrolls, dirty, invalidate, offset, area);
}

void BackBufferDrawStrategy::discardPending()
{
	dirty.removeAll();
	scrolls.clear();
}

std::vector<Geometry::Rect> BackBufferDrawStrategy::draw(const DrawFunction& function)
{
	std::vector<Geometry::Rect> changed;
	if(!bitmap.isReady())
		return changed;
	const double scale = bitmap.getScale();
	// The pixels that stay visible move; a scroll beyond its area has nothing to move and is
	// drawn again instead.
	std::vector<PendingScroll> moves;
	moves.swap(scrolls);
	for(const PendingScroll& move : moves)
	{
		// The source is the part whose pixels land inside the area again: for a span of 0 to 100,
		// an offset of -10 gives 10 to 100 and an offset of 10 gives 0 to 90.
		Geometry::Rect source = move.rect;
		if(move.offset.x < 0)
			source.origin.x -= move.offset.x;
		if(move.offset.y < 0)
			source.origin.y -= move.offset.y;
		source.size.width -= std::fabs(move.offset.x);
		source.size.height -= std::fabs(move.offset.y);
		if(source.size.width < 0 || source.size.height < 0)
		{
			addRectMerged(dirty, snapOutwards(move.rect, scale));
			continue;
		}
		const PixelRect moved = bitmap.scrollCopy(move.offset, source);
		if(!moved.isEmpty())
			changed.push_back(fromPixels(moved, scale));
	}
	// Has to follow the scroll loop, which may still add rectangles to the list.
	if(dirty.count() == 0)
		dirty.add({{0, 0}, size});
	// Areas invalidated while the peer paints wait for the next frame.
	DirtyRectList pending;
	for(uint32 index = 0; index < dirty.count(); index++)
		pending.add(dirty.at(index));
	dirty.removeAll();
	DirtyRectList painted;
	if(function)
	{
		Graphics::IDrawDevice* device = bitmap.getDevice();
		device->saveState();
		// The peer draws in points; saving and restoring around it keeps the scale from building
		// up from frame to frame.
		device->concatTransform({scale, 0, 0, scale, 0, 0});
		function(*device, pending, painted);
		device->restoreState();
	}
	// Without a function nothing is painted, yet the pending rectangles are still reported.
	const DirtyRectList& shown = painted.count() != 0 ? painted : pending;
	for(uint32 index = 0; index < shown.count(); index++)
	{
		const PixelRect upload = bitmap.clipUpload(shown.at(index));
		if(!upload.isEmpty())
			changed.push_back(fromPixels(upload, scale));
	}
	frames++;
	return changed;
}

} // namespace Quillmark::UI::Platform::Gtk3
