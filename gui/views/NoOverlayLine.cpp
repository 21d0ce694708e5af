/*
 * Paints a cursor line from a small bitmap tile that holds one cross-section of the line, and
 * moves it by invalidating parts of the view. The setters and the rectangles passed in supply
 * width and colours, from which rebuildTile makes the tile. setPosition invalidates the old and
 * new places, and draw later stretches the tile over the line. Both record the last rectangle, so
 * the next move knows what to erase. show has to name a view first: without one, setPosition and
 * draw take over the width and do nothing more.
 */
#include "gui/views/NoOverlayLine.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UView.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace NoOverlayLineDetail {

constexpr int32 kTileLength = 5;
// Tiles are a few pixels across; anything wider than a bitmap may be is no line.
constexpr double kMaximumTileWidth = 32767;

// Cairo keeps premultiplied pixels.
void writePremultiplied(const GTK::PixelIterator& pixel, uint32 argb)
{
	const uint32 alpha = argb >> 24;
	// Adding 127 rounds to the nearest value: 255 at alpha 128 gives (32640 + 127) / 255 = 128,
	// and at alpha 255 a channel comes out unchanged.
	auto channel = [alpha](uint32 value) { return uint8((value * alpha + 127) / 255); };
	pixel.red() = channel((argb >> 16) & 0xFF);
	pixel.green() = channel((argb >> 8) & 0xFF);
	pixel.blue() = channel(argb & 0xFF);
	pixel.alpha() = uint8(alpha);
}

int32 toInt(double value)
{
	// NaN and both infinities become 0, not a limit; finite values are clamped first because
	// converting a double outside the int32 range is undefined.
	if(!std::isfinite(value))
		return 0;
	return int32(std::clamp(value, double(std::numeric_limits<int32>::min()), double(std::numeric_limits<int32>::max())));
}

Rect toIntRect(const Geometry::Rect& rect)
{
	return Rect(toInt(rect.left()), toInt(rect.top()), toInt(rect.right()), toInt(rect.bottom()));
}

} // namespace NoOverlayLineDetail

NoOverlayLine::NoOverlayLine(int32 orientation) : CursorLineBase(orientation) {}

NoOverlayLine::~NoOverlayLine()
{
	forgetView();
}

void NoOverlayLine::forgetView()
{
	if(UView* gone = view)
	{
		// Cleared before the call, so anything that comes back here during the removal finds the
		// line already detached.
		view = nullptr;
		gone->removeViewListener(this);
	}
	last = {};
}

void NoOverlayLine::viewDestroyed(const UI::ViewEvent&)
{
	// The view takes its listeners off itself as it ends.
	view = nullptr;
	last = {};
}

void NoOverlayLine::setLineWidth(double width)
{
	storeLineWidth(width);
	rebuildTile();
}

void NoOverlayLine::setColor(uint32 value)
{
	storeColor(value);
	rebuildTile();
}

void NoOverlayLine::setOutlineColor(uint32 value)
{
	storeOutlineColor(value);
	rebuildTile();
}

void NoOverlayLine::setOutlineEnabled(bool enabled)
{
	if(storeOutlineEnabled(enabled))
		rebuildTile();
}

void NoOverlayLine::rebuildTile()
{
	using namespace NoOverlayLineDetail;
	tile.reset();
	const double width = std::trunc(getLineWidth());
	// Written as a negation so that NaN is refused too. A width of 2.9 gives a tile 2 pixels
	// across; 0.5 gives none, and draw then paints nothing.
	if(!(width >= 1) || width > kMaximumTileWidth)
		return;
	const int32 across = int32(width);
	const bool vertical = isVertical();
	// A width of 3 makes a 3 x 5 bitmap for a vertical line and a 5 x 3 one for a horizontal line.
	tile = owned(UBitmap::create(vertical ? across : kTileLength, vertical ? kTileLength : across, 1.0));
	if(!tile || tile->getRepresentationCount() == 0)
	{
		tile.reset();
		return;
	}
	const bool outline = isOutlineEnabled();
	for(GTK::PixelIterator pixel(tile->getRepresentation(0).bitmap, Graphics::kLockWrite); pixel.isValid(); pixel.next())
	{
		const int32 position = int32(vertical ? pixel.getX() : pixel.getY());
		// With an outline and a width of 3, positions 0 and 2 take the outline colour and 1 the
		// line colour; at widths 1 and 2 the whole tile is outline.
		const bool edge = position == 0 || position == across - 1;
		writePremultiplied(pixel, outline && edge ? getOutlineColor() : getColor());
	}
}

void NoOverlayLine::show(UView& target, bool erase)
{
	if(&target == view)
		return;
	// Has to run before forgetView, which clears both the old view and the rectangle to erase.
	if(erase && view && !CursorLineGeometry::isEmpty(last))
		invalidateInView(last);
	forgetView();
	view = &target;
	view->addViewListener(this);
}

void NoOverlayLine::takeWidthOf(const Geometry::Rect& rect)
{
	if(storeLineWidth(acrossOf(rect)))
		rebuildTile();
}

void NoOverlayLine::setPosition(const Geometry::Rect& line)
{
	using namespace CursorLineGeometry;
	takeWidthOf(line);
	if(!view)
		return;
	Geometry::Rect area = last;
	if(contains(getViewBounds(), line))
	{
		if(isZero(line))
			area = last;
		else if(isZero(last))
			area = line;
		else
			area = Geometry::unite(last, line);
	}
	if(!isEmpty(area))
		invalidateInView(area);
	last = line;
}

void NoOverlayLine::draw(const Geometry::Rect& line, const Geometry::Rect& update)
{
	using namespace CursorLineGeometry;
	takeWidthOf(line);
	if(!view)
		return;
	const Geometry::Rect bounds = getViewBounds();
	const Geometry::Rect clipped = intersect(line, bounds);
	if(isEmpty(clipped))
	{
		// Nothing is on screen, so the next move has no old place to repaint.
		last = {};
		return;
	}
	// Across the line it keeps its own place and size; along it only what the view shows.
	Geometry::Rect drawn = line;
	if(isVertical())
	{
		drawn.origin.y = clipped.origin.y;
		drawn.size.height = clipped.size.height;
	}
	else
	{
		drawn.origin.x = clipped.origin.x;
		drawn.size.width = clipped.size.width;
	}
	// Recorded before the test against the update area, so the next setPosition erases the visible
	// extent even when this pass paints nothing.
	last = drawn;
	// The comparisons include equality: rectangles that merely share an edge count as meeting.
	const bool meets = drawn.left() <= update.right() && update.left() <= drawn.right() && drawn.top() <= update.bottom() &&
	                   update.top() <= drawn.bottom();
	if(!meets || !tile)
		return;
	const Point offset = view->getWindowOffset();
	Geometry::Rect local = drawn;
	local.origin.x -= offset.x;
	local.origin.y -= offset.y;
	GTK::PortDevice port(view);
	const Rect target = NoOverlayLineDetail::toIntRect(local);
	const Graphics::RectF placed{double(target.left), double(target.top), double(target.getWidth()), double(target.getHeight())};
	// Every pixel along the tile is the same and across it is drawn 1:1, so the nearest pixel is
	// exact, and far cheaper than filtering on every move.
	port.drawWithDevice(false, [&](Graphics::IDrawDevice& device) {
		tile->drawStretched(&device, placed, 1.0, Graphics::kInterpolationNearest);
	});
}

void NoOverlayLine::invalidate(const Geometry::Rect& rect)
{
	const Geometry::Rect clipped = CursorLineGeometry::intersect(rect, getViewBounds());
	if(!CursorLineGeometry::isEmpty(clipped))
		invalidateInView(clipped);
}

void NoOverlayLine::invalidateInView(const Geometry::Rect& rect) const
{
	// The line is kept in window coordinates while the view invalidates in its own: x 120 with a
	// window offset of 100 becomes 20.
	Geometry::Point offset;
	view->getWindowOffset(offset);
	view->invalidRect(Geometry::Rect{{rect.origin.x - offset.x, rect.origin.y - offset.y}, rect.size});
}

} // namespace Quillmark
