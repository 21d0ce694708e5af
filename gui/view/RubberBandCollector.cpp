/*
 * Draws the live rubber bands into an overlay above the window of the view where the first band
 * started. The first add builds the overlay and starts watching the scroll values; the removal
 * that empties the list undoes both. In between, invalidateAll marks the bands' areas, the
 * overlay's RubberBandView calls back into draw, and update only sets a flag that the next draw
 * reads and resets. Band rectangles are relative to the origin view and are moved to window
 * coordinates each time they are used.
 */
#include "gui/view/RubberBandCollector.h"

#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/gtk/DrawBatch.h"
#include "gui/view/URubberBand.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UOverlayWindow.h"

#include <algorithm>
#include <cstdint>

namespace Quillmark {

namespace RubberBandCollectorDetail {

Rect moved(const Rect& rect, const Point& offset)
{
	// The sums are made in 64 bits and then clamped, so an edge near the limit stays there instead
	// of wrapping: 2147483000 + 1000 gives 2147483647.
	return {saturateInt32(int64(rect.left) + offset.x), saturateInt32(int64(rect.top) + offset.y),
	        saturateInt32(int64(rect.right) + offset.x), saturateInt32(int64(rect.bottom) + offset.y)};
}

Rect grown(const Rect& rect, int32 by)
{
	return {saturateInt32(int64(rect.left) - by), saturateInt32(int64(rect.top) - by), saturateInt32(int64(rect.right) + by),
	        saturateInt32(int64(rect.bottom) + by)};
}

GTK::Color withAlpha(GTK::Color color, uint16 alpha)
{
	color.alpha = alpha;
	return color;
}

constexpr uint16 kOutlineAlpha = 0xCCCC;
constexpr uint16 kTintAlpha = 0x2666;
constexpr int32 kLineRoom = 512;
constexpr int32 kScrollViewLevels = 3;

} // namespace RubberBandCollectorDetail

int32 RubberBandView::draw(const Rect& updateRect)
{
	if(drawFunction)
		drawFunction(updateRect);
	return 1;
}

RubberBandCollector& RubberBandCollector::instance()
{
	// Made once and never destroyed: bands may outlive the static destructors' order.
	static RubberBandCollector* collector = new RubberBandCollector;
	return *collector;
}

uint32 RubberBandCollector::addRef()
{
	return uint32(++refCount);
}

uint32 RubberBandCollector::release()
{
	// The answer stops at 0 because it is unsigned: -1 would read as 4294967295.
	return uint32(std::max(--refCount, 0));
}

void RubberBandCollector::update(FUnknown*, int32 message)
{
	if(message == kChanged)
		geometryFlag = 1;
}

void RubberBandCollector::add(URubberBand* band, UView* view)
{
	// Tested before the band joins, since an empty list is what marks the first one. The views of
	// later bands are not used; the origin stays that of the first.
	if(bands.empty())
		init(view);
	bands.push_back(band);
}

bool RubberBandCollector::remove(URubberBand* band)
{
	auto found = std::find(bands.begin(), bands.end(), band);
	if(found == bands.end())
		return false;
	bands.erase(found);
	if(bands.empty())
		takedown();
	return true;
}

void RubberBandCollector::init(UView* view)
{
	originView = view;
	UWindow* window = view ? view->getWindow() : nullptr;
	// Without a window the bands are still listed, but there is no overlay, and invalidateAll and
	// draw return at once.
	if(!window)
		return;
	overlay = new UOverlayWindow(window, UOverlayWindow::kNoActivate);
	auto* bandView = new RubberBandView(Rect(0, 0, overlay->getWidth(), overlay->getHeight()));
	bandView->setAttachFlags(UView::kAttachMask);
	overlay->addView(static_cast<UView*>(bandView));
	watchScrollValues(true);
	overlay->open();
	overlay->setRenderScaleFactor(window->getRenderScaleFactor());
	// Set only after opening; a draw that comes earlier finds no function and does nothing.
	bandView->setDrawFunction([this](const Rect& updateRect) { draw(updateRect); });
}

void RubberBandCollector::takedown()
{
	if(overlay)
	{
		// Ends the overlay for good: it gives up the reference it holds on itself while open.
		overlay->closeAndRelease();
		overlay->release();
		overlay = nullptr;
		// Has to run before originView is cleared, because the scroll view is looked up from it;
		// otherwise the collector would stay registered with the scroll values.
		watchScrollValues(false);
	}
	originView = nullptr;
}

void RubberBandCollector::watchScrollValues(bool watch)
{
	UView* found = originView ? originView->findParentScrollView(RubberBandCollectorDetail::kScrollViewLevels) : nullptr;
	auto* scrollView = static_cast<UScrollView*>(found);
	if(!scrollView)
		return;
	for(Binding::Value* value : {scrollView->getHScrollValue(), scrollView->getVScrollValue()})
	{
		if(!value)
			continue;
		if(watch)
			value->addDependent(this);
		else
			value->removeDependent(this);
	}
}

Rect RubberBandCollector::toWindow(const Rect& rect) const
{
	Point offset;
	if(originView)
		originView->getWindowOffset(offset);
	return RubberBandCollectorDetail::moved(rect, offset);
}

void RubberBandCollector::invalidateAll()
{
	if(!overlay)
		return;
	for(URubberBand* band : bands)
		overlay->invalidRect(RubberBandCollectorDetail::grown(toWindow(band->getRect()), 2));
}

void RubberBandCollector::draw(const Rect& updateRect)
{
	using namespace RubberBandCollectorDetail;
	if(!overlay)
		return;
	// Recorded in the overlay's coordinates, which are the window's; the overlay replays it over
	// its children.
	Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> port = overlay->createRecordPort(nullptr);
	if(geometryFlag)
	{
		// What lay below moved: nothing drawn before may stay.
		Rect client = overlay->getClientBounds();
		// The clearing needs the whole client area as its clip. The narrower clip of the origin
		// view follows below; set first, it would leave old drawing outside that view in place.
		port->setClipRect(client);
		port->clearRect(client);
		geometryFlag = 0;
	}
	// The origin view's client area in window coordinates: its own bounds moved by its window
	// offset (its position in the parent is part of that offset already).
	if(originView)
		port->setClipRect(toWindow(originView->getClientBounds()));

	GTK::Pen outline(withAlpha(GTK::Color(GTK::kBlackColor), kOutlineAlpha), 1, false);
	GTK::Pen innerOutline(withAlpha(GTK::Color(GTK::kWhiteColor), kOutlineAlpha), 1, false);
	GTK::Color tint;
	if(UScheme* scheme = originView ? originView->getScheme() : nullptr)
		tint = scheme->getColor(UScheme::kListSelect).getColor();
	GTK::LineBatch lines(*port, outline, kLineRoom);
	GTK::RectBatch filled(*port, GTK::Brush(withAlpha(tint, kTintAlpha)), outline);
	GTK::RectBatch inner(*port, innerOutline);
	for(URubberBand* band : bands)
	{
		Rect area = toWindow(band->getRect());
		if(!area.intersects(updateRect))
			continue;
		if(band->getMode() & URubberBand::kLine)
		{
			// The Rect only carries the two end points through toWindow, which moves each edge
			// without sorting them. Anchor (50, 40) and moving corner (10, 20) with offset (5, 5)
			// give a line from (55, 45) to (15, 25).
			Rect line = toWindow(Rect(band->getAnchorCorner().x, band->getAnchorCorner().y, band->getMovingCorner().x,
			                          band->getMovingCorner().y));
			lines.addLine(line.left, line.top, line.right, line.bottom);
		}
		else if(!area.isEmpty())
		{
			filled.addRect(area);
			// The inset works on a copy and puts the light outline just inside the dark one: 10,
			// 10, 50, 40 becomes 11, 11, 49, 39.
			inner.addRect(Rect(area).inset(1));
		}
	}
	// Without these calls, what is still batched would not be drawn at this point. The light
	// outlines go last so that the tinted fill does not cover them.
	lines.flush();
	filled.flush();
	inner.flush();
}

} // namespace Quillmark
