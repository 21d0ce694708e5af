// One column drag: the overlay under the pointer, the live order, and auto-scroll at the edges.

#include "gui/lists/table/ColumnMoveController.h"

#include "base/values/Value.h"
#include "graphics/gtk/Rounding.h"
#include "gui/lists/table/HeaderView.h"
#include "gui/lists/table/RowView.h"
#include "gui/lists/table/TableViewSupport.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UOverlayView.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::TableView {

namespace ColumnMoveDetail {

// Goes through window coordinates, the one space both views can convert to and from. The point is
// taken by value, so the in-place conversions leave the caller's point alone.
Geometry::Point toOther(const UView& from, const UView& to, Geometry::Point point)
{
	from.localToWindow(point);
	to.windowToLocal(point);
	return point;
}

} // namespace ColumnMoveDetail

// The order starts as the identity, with each column's geometry index beside its width. These
// indexes and widths stay fixed for the whole drag and only their places change. The moved index
// isn't checked here; init() does that before anything uses it.
ColumnMoveController::ColumnMoveController(RowView* rowView, HeaderView* header, std::shared_ptr<const Setup> setup,
                                           uint32 movedIndex)
: rowView(rowView), header(header), setup(std::move(setup)), movedIndex(movedIndex)
{
	if(this->setup)
		for(uint32 k = 0; k < this->setup->columns.size(); ++k)
			order.emplace_back(k, this->setup->columns[k].width);
}

// The draw function captures this object, so it is cleared before the overlay leaves its parent;
// another holder of the overlay could otherwise still call into a destroyed controller. The header
// gets its title back only if an overlay had been made, which mirrors the end of init().
ColumnMoveController::~ColumnMoveController()
{
	stopTimer();
	if(overlay)
	{
		overlay->setDrawDataFunc({});
		IPtr<UOverlayView> gone = std::move(overlay);
		removeFromParent(gone);
		if(header)
		{
			header->setTitleDrawnByHeader(movedIndex, true);
			header->invalidateTitle(movedIndex);
		}
	}
}

// The checks that can fail come before the overlay is made and before the header is told to hide
// its title. A false return therefore leaves nothing on screen to undo.
bool ColumnMoveController::init(const UI::MouseEvent& event)
{
	if(!rowView || !setup || movedIndex >= setup->columns.size())
		return false;
	overlayParent = rowView->getScrollView();
	if(!overlayParent)
		return false;
	IPtr<UDrawableView> snapshot = rowView->createColumnSnapshot(movedIndex);
	if(!snapshot)
		return false;
	const Geometry::Rect rect = rowView->getVisibleColumnRect(movedIndex);
	const double width = setup->columns[movedIndex].width;
	const double height = rect.size.height + setup->headerHeight;
	if(GTK::nearlyZero(width) || GTK::nearlyZero(height))
		return false;

	// The snapshot's frame is in row view coordinates. Inside the container it starts at the left
	// edge, and its vertical place becomes relative to the top of the column's rectangle.
	Geometry::Rect frame = snapshot->getPreciseFrameRect();
	frame.origin.x = 0;
	frame.origin.y -= rect.origin.y;
	snapshot->setRect(frame, false);
	auto container = owned(new UView(Rect(), nullptr));
	container->setRect(Geometry::Rect{{0, setup->headerHeight}, {width, rect.size.height}}, false);
	container->addView(IPtr<UView>(snapshot.get()));

	// The overlay begins one header height above the cells, so it has room for the title on top
	// and the container with the cells below it.
	Geometry::Point origin =
	    ColumnMoveDetail::toOther(*rowView, *overlayParent, {rect.origin.x, rect.origin.y - setup->headerHeight});
	overlay = owned(new UOverlayView(Rect()));
	overlay->setRect(Geometry::Rect{origin, {width, height}}, false);
	overlay->setAlpha(kOverlayOpacity);
	overlay->addView(IPtr<UView>(container.get()));
	titleLeft = rect.origin.x;
	overlay->setDrawDataFunc([this](UOverlayView*, const UI::ViewDrawData& data) { drawTitle(data); });
	if(header)
	{
		header->invalidateTitle(movedIndex);
		header->setTitleDrawnByHeader(movedIndex, false);
	}
	lastX = event.position.x;
	overlayParent->addView(IPtr<UView>(overlay.get()));
	return true;
}

// Borrows the header's own drawing for the title. With a title at x = 200, an update area from 0
// to 80 in the overlay becomes 200 to 280 in the header, while the drawing offset goes down by 200
// so that the pixels land at the overlay's left edge.
void ColumnMoveController::drawTitle(const UI::ViewDrawData& data)
{
	if(!header)
		return;
	UView* title = header->getTitleView(movedIndex);
	if(!title)
		return;
	// The title's place in the header lands at the overlay's left edge.
	const Geometry::Rect titleFrame = title->getPreciseFrameRect();
	const double shift = titleFrame.origin.x;
	UI::ViewDrawData headerData = data;
	headerData.offset.x = data.offset.x - shift;
	Geometry::Rect update = data.updateRect;
	update.origin.x += shift;
	// Cutting the area to the title's own frame and the header height keeps neighbouring titles
	// out of the overlay.
	double left = std::max(update.left(), titleFrame.left());
	double right = std::min(update.right(), titleFrame.right());
	double top = std::max(update.top(), 0.0);
	double bottom = std::min(update.bottom(), setup->headerHeight);
	if(right <= left || bottom <= top)
		return;
	headerData.updateRect = {{left, top}, {right - left, bottom - top}};
	IPtr<UView> keep(header.get());
	// The header skips this title while the drag runs, so the flag is turned on for just this one
	// drawing pass and off again afterwards.
	header->setTitleDrawnByHeader(movedIndex, true);
	header->drawIntoParent(headerData);
	header->setTitleDrawnByHeader(movedIndex, false);
}

// The position in the result is the new visible place and the value is the original index: {1, 0,
// 2} means that the second column now stands first.
std::vector<uint32> ColumnMoveController::getOrder() const
{
	std::vector<uint32> result;
	result.reserve(order.size());
	for(const auto& entry : order)
		result.push_back(entry.first);
	return result;
}

void ColumnMoveController::stopTimer()
{
	scrolling = false;
	timer.reset();
}

void ColumnMoveController::move(const UI::MouseEvent& event)
{
	follow(event, false);
}

// Serves real pointer motion and timer ticks alike. The overlay moves first, then the table may
// scroll, and only then is the target sought, because scrolling changes where the columns lie in
// relation to the overlay.
void ColumnMoveController::follow(const UI::MouseEvent& event, bool tick)
{
	if(!overlay || !rowView || !overlayParent)
		return;
	const double dx = event.position.x - lastX;
	// A tick scrolls on even when the replayed pointer caught up with the scrolled content;
	// otherwise the scrolling would stall one pixel a tick before the end.
	if(GTK::nearlyZero(dx) && !tick)
		return;
	// The row view and the header may go while the move goes on.
	Core::ReferencePtr<ColumnMoveController> keep(this);
	IPtr<UView> keepRows(rowView);
	Geometry::Rect frame = overlay->getPreciseFrameRect();
	frame.origin.x += dx;
	overlay->setRect(frame, true);
	lastX = event.position.x;
	autoScroll(event);

	// The first column lies where the row view's content begins.
	double left = ColumnMoveDetail::toOther(*rowView, *overlayParent, {0, 0}).x;
	// Columns before the moved one are tested with the overlay's left edge, those after it with
	// its right edge. For widths 100 and 80 with the first column dragged to x = 45, the right
	// edge is at 145, which lies in the second half (140 to 180) of the second column, so that
	// column is the target.
	double probe = overlay->getPreciseFrameRect().origin.x;
	const double overlayWidth = overlay->getPreciseFrameRect().size.width;
	std::optional<size_t> target;
	bool passed = false;
	for(size_t i = 0; i < order.size(); ++i)
	{
		const double width = order[i].second;
		if(order[i].first == movedIndex)
		{
			if(target)
				break;
			probe += overlayWidth;
			passed = true;
			if(left + width / 2 <= probe && probe < left + width)
			{
				target = i;
				break;
			}
		}
		else
		{
			const double from = passed ? left + width / 2 : left;
			const double to = passed ? left + width : left + width / 2;
			if(from <= probe && probe < to)
			{
				target = i;
				break;
			}
		}
		left += width;
	}
	if(!target || order[*target].first == movedIndex)
		return;
	const uint32 targetColumn = order[*target].first;
	// A column that isn't moveable can't be displaced; the order stays as it is while the overlay
	// goes on following the pointer.
	if(targetColumn >= setup->columns.size() || !setup->columns[targetColumn].moveable)
		return;
	size_t s = 0;
	while(s < order.size() && order[s].first != movedIndex)
		++s;
	if(s == order.size())
		return;
	const size_t t = *target;
	auto moved = order[s];
	order.erase(order.begin() + std::ptrdiff_t(s));
	// Erasing the moved entry shifts later places down by one. Moving place 0 onto place 1 gives 0
	// again, which would change nothing, so it is raised to 1 and {0, 1, 2} becomes {1, 0, 2}. A
	// position equal to the shortened size appends.
	size_t position = s < t ? t - 1 : t;
	if(position == s)
		++position;
	position = std::min(position, order.size());
	order.insert(order.begin() + std::ptrdiff_t(position), moved);
	const std::vector<uint32> current = getOrder();
	if(header)
		header->placeTitlesInOrder(current);
	rowView->moveColumnCells(current);
}

void ColumnMoveController::autoScroll(const UI::MouseEvent& event)
{
	if(!rowView || !overlayParent)
		return;
	double total = 0;
	for(const auto& entry : order)
		total += entry.second;
	const Geometry::Rect visible = rowView->getPreciseVisibleClientRect();
	const double left = visible.origin.x;
	const double w = visible.size.width;
	// Written as a negated test so that a width that is not a number also ends here. A view at
	// least as wide as its columns has nothing to scroll.
	if(!(w > 0 && w < total))
	{
		stopTimer();
		return;
	}
	// Speed and zone grow with the view within limits. A view 400 wide has a speed of 20 and a
	// zone of 40: a pointer 10 inside the edge scrolls by trunc(20 * 30 / 40) = 15, and one at or
	// beyond the edge by the full 20. Capping the zone at half the width keeps the two zones from
	// overlapping.
	const double speed = std::min(std::max(2.0, w / 20), 20.0);
	const double zone = std::min(std::max(12.0, w / 10), w / 2);
	const double x = event.position.x;
	double step = 0;
	if(x < left + zone)
		step = -std::max(1.0, std::trunc(speed * (zone - std::max(0.0, x - left)) / zone));
	else if(x > left + w - zone)
		step = std::max(1.0, std::trunc(speed * (zone - std::max(0.0, left + w - x)) / zone));
	else
	{
		stopTimer();
		return;
	}
	const int32 current = overlayParent->getHScrollPosition();
	const int32 limit = std::max(0, GTK::saturatingInt32(total - w));
	const int32 next = std::clamp(GTK::saturatingInt32(double(current) + step), 0, limit);
	// At either end of the scroll range the timer stops, as further ticks would have nothing to
	// do.
	if(next == current)
	{
		stopTimer();
		return;
	}
	Binding::Value* value = overlayParent->getHScrollValue();
	// The flag is remembered and put back, so a value that was already immediate stays so after
	// the scroll.
	const bool wasImmediate = value && (value->getFlags() & Binding::Value::kImmediate) != 0;
	if(value)
		value->setFlags(Binding::Value::kImmediate, true);
	overlayParent->setHScrollPosition(next);
	if(value)
		value->setFlags(Binding::Value::kImmediate, wasImmediate);
	// Taken from the position read back, not from the requested step, so it holds the distance
	// really scrolled.
	const int32 applied = overlayParent->getHScrollPosition() - current;
	lastX += applied;
	// One repeating timer serves the whole stretch of scrolling; a tick never replaces it.
	if(!timer)
	{
		timer = owned(Timer::create(this, kScrollPeriod));
		++timerStarts;
	}
	scrollEvent = event;
	scrolling = true;
	scrollStep = applied < 0 ? -1 : 1;
}

// Repeats the last pointer event, so the table goes on scrolling while the mouse rests. A tick
// that arrives after stopTimer() does nothing.
void ColumnMoveController::onTimer(Timer*)
{
	if(!scrolling)
		return;
	Core::ReferencePtr<ColumnMoveController> keep(this);
	scrollEvent.position.x += scrollStep;
	// follow() gets a copy because autoScroll() writes to scrollEvent while it still reads from
	// the event it was given.
	UI::MouseEvent event = scrollEvent;
	follow(event, true);
}

} // namespace Quillmark::TableView
