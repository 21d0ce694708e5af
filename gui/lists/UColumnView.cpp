/*
 * Draws the header cells of a column list and turns presses and menu picks into changes of that
 * list. Hovering chooses a resize or move target, and a press acts on the target the last hover
 * left, so onMouseMoved has to run before onMouseDown for an edge to be caught. Drags run an event
 * loop inside the press, during which the list, the column or the window can go; they hold
 * references and check again after each step. The header keeps no widths or order itself: it
 * changes the list, whose update message makes it redraw. Column positions are summed in 64 bits
 * and saturated when they go into a rectangle.
 */
#include "gui/lists/UColumnView.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/UpdateHandler.h"
#include "components/TranslatedString.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/ClipSetter.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UColumnScheme.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UColumnsController.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UWindow.h"
#include "platform/host/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillmark {

namespace ColumnViewDetail {

const TranslatedString showAllText(u"Show All", "ColumnView");
const TranslatedString hideAllText(u"Hide All", "ColumnView");
const TranslatedString moreText(u"More...", "ColumnView");
const TranslatedString restoreWidthsText(u"Restore Default Column Widths", "ColumnView");

// Half the width of the zone around a right edge that resizes the column.
constexpr int32 kResizeReach = 3;
// How far left of a column's right edge its button reaches.
constexpr int32 kButtonReach = 20;
// The scroll-view style bit under which a moved cell leaves its background out.
constexpr uint64 kNoMoveFillScrollView = 0x1;

UColumnView*& currentHeader()
{
	static UColumnView* header = nullptr;
	return header;
}

// Works in 64 bits so that a start width plus a long drag can't wrap before it is cut. With bounds
// 40 to 200, 250 gives 200; with bounds 100 to 80, 150 is cut to 80 and then raised to 100.
int32 clampedWidth(int64 width, const UColumn& column)
{
	// The bounds may be given either way round; the minimum wins then.
	width = std::min<int64>(width, column.getMaximumWidth());
	width = std::max<int64>(width, column.getMinimumWidth());
	return saturateInt32(width);
}

// Flushes width changes made inside a press, so that the list's dependents can follow while the
// button is still held. Without an update handler nothing happens.
void deliverNow(UColumnList* list)
{
	if(UpdateHandler* updates = UpdateHandler::instance(false))
		updates->triggerDeferredUpdates(static_cast<FUnknown*>(static_cast<CmObject*>(list)));
}

// One step of a press loop: the platform's events first (the release among them), else one
// round of the main loop. False when the application stops.
bool trackingStep(UController& controller)
{
	if(controller.hasPendingEvents())
		return controller.processEventOrMessages();
	return Host::RunLoop::main().run(std::chrono::milliseconds(10)) != Host::RunLoop::RunResult::stopped;
}

// The slot takes a reference on the new object and watches it; the old one is let go.
template <class T>
void holdAndWatch(T*& slot, T* object, IDependent* watcher)
{
	if(object == slot)
		return;
	if(object)
	{
		// The new object gets its reference first, so one held only through the old object
		// survives the change.
		object->addRef();
		object->addDependent(watcher);
	}
	if(slot)
	{
		slot->removeDependent(watcher);
		slot->release();
	}
	slot = object;
}

bool contains(const UColumnList* list, const UColumn* column)
{
	return list && column && list->getPosition(column) >= 0;
}

} // namespace ColumnViewDetail

// Names the header for the column scheme while it draws or handles a press, and names the one
// before again afterwards: a header drawn while another one tracks a resize must not leave
// the other one without a current header.
class UColumnView::CurrentHeaderScope
{
public:
	// The previous header is read before the body overwrites it, and is held so that the pointer
	// put back is still alive.
	explicit CurrentHeaderScope(UColumnView* header) : keep(header), previous(ColumnViewDetail::currentHeader())
	{
		ColumnViewDetail::currentHeader() = header;
	}
	~CurrentHeaderScope() { ColumnViewDetail::currentHeader() = previous.get(); }
	CurrentHeaderScope(const CurrentHeaderScope&) = delete;
	CurrentHeaderScope& operator=(const CurrentHeaderScope&) = delete;

private:
	IPtr<UColumnView> keep;
	IPtr<UColumnView> previous;
};

void UColumnHeaderPainter::drawFiller(UView& view, const Rect& rect) const
{
	UScheme* scheme = view.getScheme();
	if(!scheme)
		return;
	GTK::PortDevice port(&view);
	scheme->drawColumnHeader(port, rect, false, false);
}

UColumnView* UColumnView::getCurrentHeader()
{
	return ColumnViewDetail::currentHeader();
}

UColumnView::UColumnView(const Rect& rect, UColumnList* list, UView* ownerView)
: UView(rect, nullptr), painter(owned(new UColumnHeaderPainter))
{
	columnScheme = new UDefaultColumnScheme;
	if(UScheme* scheme = getScheme())
		columnScheme->setFont(scheme->getFont(13));
	setColumnList(list);
	setOwner(ownerView);
}

// The busy bit and both targets stay behind, since they belong to a press or hover on the other
// header.
UColumnView::UColumnView(const UColumnView& other)
: UView(other), headerFlags(other.headerFlags & kBackgroundGiven), backgroundBrush(other.backgroundBrush),
  painter(owned(new UColumnHeaderPainter))
{
	setColumnScheme(other.columnScheme);
	setColumnList(other.columnList);
	setOwner(other.owner);
}

UColumnView::~UColumnView()
{
	// Has to come first: the next call lets go of the list.
	if(columnList)
		columnList->saveSetup();
	setColumnList(nullptr);
	setOwner(nullptr);
	setColumnScheme(nullptr);
}

void UColumnView::setColumnScheme(UColumnScheme* scheme)
{
	if(scheme == columnScheme)
		return;
	if(scheme)
		scheme->retain();
	if(columnScheme)
		columnScheme->release();
	columnScheme = scheme;
}

void UColumnView::setColumnList(UColumnList* list)
{
	if(list == columnList)
		return;
	ColumnViewDetail::holdAndWatch(columnList, list, this);
	// Both targets point to columns of the old list without holding a reference.
	resizeTarget = moveTarget = nullptr;
	if(isAttached())
		invalid();
}

void UColumnView::setOwner(UView* view)
{
	ColumnViewDetail::holdAndWatch(owner, view, this);
}

void UColumnView::setBackgroundBrush(const GTK::Brush& brush)
{
	backgroundBrush = brush;
	headerFlags |= kBackgroundGiven;
}

bool UColumnView::liesInScrollViewWith(uint64 styleBit) const
{
	UView* scroll = const_cast<UColumnView*>(this)->findParentScrollView(3);
	return scroll && (static_cast<UScrollView*>(scroll)->getStyle() & styleBit) != 0;
}

// A scrolled client whose frame starts at -50 makes the columns start at -50 here too; an owner
// outside a scroll client leaves them at 0.
int64 UColumnView::columnOrigin() const
{
	if(owner && owner->getParent() && owner->getParent()->isTypeOf("UScrollClient"))
		return owner->getFrameRect().left;
	return 0;
}

// ---- updates ----

void UColumnView::update(CmObject* changed, int32 message)
{
	using namespace ColumnViewDetail;
	if(changed && changed == columnList)
	{
		// The targets are plain pointers; a column that has left the list must be forgotten before
		// the next press uses it.
		if(!contains(columnList, resizeTarget))
			resizeTarget = nullptr;
		if(!contains(columnList, moveTarget))
			moveTarget = nullptr;
		invalid();
		return;
	}
	if(changed && changed == owner && message == kSizedMessage)
	{
		// Only the width follows the owner: an owner 400 wide gives 400 with two visible columns
		// and 430 with one or none.
		int64 width = owner->getFrameRect().right - int64(owner->getFrameRect().left);
		if(!columnList || columnList->countVisibleColumns() < 2)
			width += kSingleColumnExtra;
		const Rect frame = getFrameRect();
		setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.left) + width), frame.bottom), true);
		return;
	}
	UView::update(changed, message);
}

// ---- drawing ----

int32 UColumnView::draw(const Rect& updateRect)
{
	if(!columnList || !columnScheme)
		return UView::draw(updateRect);
	IPtr<UColumnList> list(columnList);
	UColumnScheme& scheme = *columnScheme;
	// A scheme replaced during the pass lives until the pass ends.
	scheme.retain();
	// The default scheme looks the current header up for its metrics and drawing, so the header is
	// named before the first scheme call.
	CurrentHeaderScope current(this);
	GTK::PortDevice port(this);
	const Rect bounds = getClientBounds();
	// Comes before getFont below, since the default scheme sets the font's colour while drawing
	// the background.
	scheme.drawBackground(port, bounds);

	const int32 visible = list->countVisibleColumns();
	if(visible == 0)
		scheme.drawCell(port, bounds, 0, 0, true);
	else
	{
		// Lead is the space left of a cell, gap the space right of it. Spacing 3 gives lead 3 and
		// gap 1; 0 gives 1 and 1; -4 gives 1 and 4.
		const int32 spacing = scheme.getSpacing();
		const int64 lead = spacing >= 2 ? spacing : 1;
		const int64 gap = spacing >= 0 ? 1 : -int64(spacing);
		port.setFont(scheme.getFont());
		// Starting at the right bound means that a single visible column, which fills the header,
		// leaves no empty part to draw.
		int64 lastRight = bounds.right;
		if(visible >= 2)
		{
			int64 left = columnOrigin();
			for(const auto& column : *list)
			{
				if(!column->isVisible())
					continue;
				if(left > bounds.right)
					break;
				// With origin 0, spacing 2 and widths 100 and 80, the cells run from 2 to 99 and
				// from 102 to 179.
				const int64 right = left + column->getWidth() - gap;
				Rect cell;
				Rect(saturateInt32(left + lead), bounds.top, saturateInt32(right), bounds.bottom).intersection(bounds, cell);
				drawColumnCell(port, cell, *column);
				lastRight = right;
				left += column->getWidth();
			}
		}
		else if(UColumn* only = list->getColumnAtIndex(0))
			drawColumnCell(port, Rect(saturateInt32(lead), bounds.top, bounds.right, bounds.bottom), *only);
		if(lastRight < bounds.right)
		{
			// In the example above the empty part starts at 179 + 1 + 2 + 2 = 184.
			const int64 emptyLeft = lastRight + gap + std::max(spacing, 0) + lead;
			if(emptyLeft < bounds.right)
				scheme.drawCell(port, Rect(saturateInt32(emptyLeft), bounds.top, bounds.right, bounds.bottom), 0, 0, true);
		}
	}
	scheme.release();
	return UView::draw(updateRect);
}

// Works from the outside in: the sort mark takes room at the left, the button at the right, and
// the title gets what is left between them. In a cell 20 high each of the two takes 15 pixels. The
// overlay in trackMove draws through here too, with a cell that starts at 0.
void UColumnView::drawColumnCell(GTK::IDevice& device, const Rect& cell, UColumn& column)
{
	if(cell.isEmpty())
		return;
	UColumnScheme& scheme = *columnScheme;
	const bool active = isVisible();
	const uint32 listFlags = columnList->getFlags();
	scheme.drawCell(device, cell, 0, column.getHeaderState(), active);
	Rect text = cell;
	const int32 height = cell.getHeight();
	if((listFlags & UColumnList::kSorted) && column.getNumber() == columnList->getSortColumn())
	{
		Rect sort = cell;
		sort.right = saturateInt32(int64(cell.left) + int64(std::floor(0.75 * height)));
		scheme.drawSortIndicator(device, sort, (listFlags & UColumnList::kSortInverse) != 0, active);
		text.left = sort.right;
	}
	if((listFlags & UColumnList::kColumnButtons) && column.getWidth() >= kButtonMinimumWidth)
	{
		Rect button = cell;
		button.left = saturateInt32(int64(std::trunc(double(text.right) - 0.75 * height)));
		scheme.drawButton(device, button, column.getButtonState());
		text.right = button.left;
	}
	GTK::ClipSetter clip(device);
	Rect clipRect = cell;
	clipRect.right -= 5;
	if(!clip.setClip(clipRect))
		return;
	if(column.getFlags() & UColumn::kBitmapTitle)
	{
		// A title such as "Track No" looks for the bitmap bmColumnTrackNo. Without a wizard, a
		// description or that bitmap, the title is drawn as text.
		std::u16string name = u"bmColumn";
		for(const char16* walk = column.getTitle().text16(); walk && *walk; walk++)
			if(*walk != u' ')
				name += *walk;
		UIWizard* wizard = UIWizard::getCurrentWizard();
		UIDescription* description = wizard ? wizard->peekDescription() : nullptr;
		const std::string name8 = String(name.c_str()).text8();
		if(UBitmap* bitmap = description ? description->getBitmap(name8.c_str()) : nullptr)
		{
			if(Graphics::IDrawDevice* target = device.DEPRECATED_toDrawDevice(GTK::IDevice::kClient))
				bitmap->draw(target, Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()), text, 0);
			return;
		}
	}
	if(!scheme.drawCellRodarid(device, text, &column, active))
		scheme.drawTitle(device, text, column.getDisplayTitle().text16(), column.getHeaderState(), active,
		                 column.getNumber());
}

bool UColumnView::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	if(UScheme* scheme = getScheme())
		if(UColumnScheme* offered = scheme->createColumnScheme())
		{
			// The offered scheme comes with a reference that is released below; setColumnScheme
			// takes its own, so an adopted scheme stays alive.
			if(offered != columnScheme)
			{
				setColumnScheme(offered);
				offered->attached(this);
			}
			offered->release();
		}
	return result;
}

// ---- hover ----

UColumn* UColumnView::getColumnAtPoint(const Point& where) const
{
	if(!columnList || where.y < 0 || where.y >= getHeight() || where.x < 0 || where.x >= getWidth())
		return nullptr;
	// From header to column coordinates: with the origin at -50, x 30 becomes 80.
	const int64 x = int64(where.x) - columnOrigin();
	if(x < 0 || x > INT32_MAX)
		return nullptr;
	const int32 visibleIndex = columnList->getVisibleIndexAt(int32(x));
	return visibleIndex >= 0 ? columnList->getColumnAtIndex(visibleIndex) : nullptr;
}

// Uses the same minimum width as the drawing, so a column too narrow to show a button can't be
// hit. For a right edge at 100 the hit runs from 81 to 99. A hit changes the list, which makes
// this more than a query.
bool UColumnView::findColumnButton(const Point& where)
{
	if(!columnList || !(columnList->getFlags() & UColumnList::kColumnButtons))
		return false;
	int64 left = columnOrigin();
	for(const auto& column : *columnList)
	{
		if(!column->isVisible())
			continue;
		const int64 right = left + column->getWidth();
		if(column->getWidth() >= kButtonMinimumWidth && right - ColumnViewDetail::kButtonReach < where.x && where.x < right)
		{
			columnList->setButtonColumn(column->getNumber());
			return true;
		}
		left = right;
	}
	return false;
}

bool UColumnView::onMouseMoved(const Point& where)
{
	using namespace ColumnViewDetail;
	// A press runs its own event loop, so moves can arrive here during a drag; they must not
	// exchange the target being dragged.
	if((headerFlags & kBusy) || !columnList)
		return false;
	UColumn* tipColumn = nullptr;
	UColumn* const hadResize = resizeTarget;
	const bool hadMovable = moveTarget && moveTarget->isMovable();
	resizeTarget = moveTarget = nullptr;
	const uint32 listFlags = columnList->getFlags();
	if(columnList->getCount() < 2)
	{
		if(UColumn* first = columnList->getColumnAtPosition(0); first && first->isVisible())
			tipColumn = first;
	}
	else
	{
		const int64 x = where.x;
		int64 left = columnOrigin();
		for(const auto& column : *columnList)
		{
			if(!column->isVisible())
				continue;
			const int64 right = left + column->getWidth();
			if(left <= x && x <= right)
				tipColumn = column.get();
			// Tested before the cell, so an edge wins over a move or sort. For a right edge at 100
			// the zone is 97 to 103, both ends included; 101 to 103 still resize this column
			// although the next one starts at 100.
			if((listFlags & UColumnList::kSize) && !(column->getFlags() & UColumn::kFixedWidth) &&
			   right - kResizeReach <= x && x <= right + kResizeReach)
			{
				resizeTarget = column.get();
				break;
			}
			if(((column->isMovable() && (listFlags & UColumnList::kMove)) ||
			    (column->isSortable() && (listFlags & UColumnList::kSorted))) &&
			   left < x && x < right)
			{
				moveTarget = column.get();
				break;
			}
			if(x < right + kResizeReach)
				break;
			left = right;
		}
	}
	// The cursor is touched only when the kind of target changes, not on each move along a cell or
	// edge.
	const bool movable = moveTarget && moveTarget->isMovable();
	if(resizeTarget && !hadResize)
		setCursor("split-horizontal");
	else if(movable && !hadMovable)
		setCursor("movehand");
	else if((hadResize || hadMovable) && !resizeTarget && !movable)
		resetCursor();
	if(tipColumn)
		setTooltip(tipColumn->getTip().isEmpty() ? tipColumn->getDisplayTitle().text16() : tipColumn->getTip().text16());
	return true;
}

bool UColumnView::onMouseEnter(const Point& where)
{
	onMouseMoved(where);
	return true;
}

bool UColumnView::onMouseExit(const Point& where)
{
	// A drag may leave the header; its target stays until the press is over.
	if(headerFlags & kBusy)
		return true;
	if(resizeTarget || moveTarget)
		resetCursor();
	resizeTarget = moveTarget = nullptr;
	return true;
}

// ---- presses ----

bool UColumnView::onMouseDown(const Point& where)
{
	if(!columnList)
		return UView::onMouseDown(where);
	// The nested event loop could let go of the header. Declared first, this reference is dropped
	// last, after the current header has been restored.
	IPtr<UColumnView> keep(this);
	IPtr<UColumnList> list(columnList);
	CurrentHeaderScope current(this);
	// A press nested in another finds the bit set and leaves it set, so only the outermost press
	// ends the busy state.
	const uint32 wasBusy = headerFlags & kBusy;
	headerFlags |= kBusy;
	if(UColumn* target = resizeTarget)
	{
		UWindow* window = getWindow();
		if(window && window->getClickCount() == 2)
			fitToContent(*target);
		else
			trackResize(*target, where);
	}
	else if(list->getFlags() & (UColumnList::kMove | UColumnList::kSorted))
		moveColumn(where);
	headerFlags = (headerFlags & ~uint32(kBusy)) | wasBusy;
	return true;
}

void UColumnView::fitToContent(UColumn& column)
{
	IColumnContentWidthProvider* provider = columnList->getRodaridWidthProvider();
	if(!provider)
		return;
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	const int32 marginIndex = UScheme::findMetricIndex("margin");
	// The margin counts on both sides: content 120 and margin 4 give 128 before the column's
	// bounds apply. Without a scheme or the metric it is 0.
	const int64 margin = scheme && marginIndex >= 0 ? scheme->getMetric(marginIndex) : 0;
	const int32 width = ColumnViewDetail::clampedWidth(int64(provider->getContentWidth(column.getNumber())) + 2 * margin, column);
	if(width == column.getWidth())
		return;
	IPtr<UColumnList> list(columnList);
	list->setColumnWidth(column.getNumber(), width);
	ColumnViewDetail::deliverNow(list);
}

void UColumnView::trackResize(UColumn& target, const Point& where)
{
	using namespace ColumnViewDetail;
	UController& controller = UController::instance();
	IPtr<UColumnView> keep(this);
	IPtr<UColumnList> list(columnList);
	IPtr<UColumn> column(&target);
	IPtr<UWindow> window(getWindow());
	const int32 number = target.getNumber();
	// Each width comes from the start width and the whole distance, so a drag past a bound doesn't
	// lose count. From 100 with a minimum of 40, going 80 left gives 40, and coming back to 50
	// left gives 50.
	const int64 startWidth = target.getWidth();
	const int64 startX = where.x;
	int64 lastX = startX;
	while(controller.getMouseButtons() != 0 && getMouseButtons() != 0)
	{
		if(!trackingStep(controller))
			break;
		// The header left its window, or its list or the column went meanwhile.
		if(!window || getWindow() != window.get() || columnList != list.get() || !contains(list, column))
			break;
		Point mouse;
		if(!getMouseLocation(mouse))
			continue;
		if(mouse.x < 0 || mouse.x >= getWidth())
			makePointVisible(mouse, 0);
		if(mouse.x == lastX)
			continue;
		lastX = mouse.x;
		const int32 width = clampedWidth(startWidth + (lastX - startX), *column);
		if(width != column->getWidth())
		{
			list->setColumnWidth(number, width);
			deliverNow(list);
		}
	}
}

// Tries the button, then sorting, then moving. The button comes first because it lies inside a
// cell that the other two would claim.
void UColumnView::moveColumn(const Point& where)
{
	using namespace ColumnViewDetail;
	if(!columnList || columnList->getCount() == 0)
		return;
	IPtr<UColumnList> list(columnList);
	UColumn* candidate = moveTarget;
	// onMouseMoved sets no target for a list of one column, so a click could not sort it without
	// this lookup.
	if(list->getCount() == 1)
	{
		UColumn* only = list->getColumnAtPosition(0);
		candidate = only && only->isVisible() ? only : nullptr;
	}
	const uint32 listFlags = list->getFlags();
	if(findColumnButton(where))
	{
		// buildContextMenu lists the columns only while this flag is set.
		list->setFlags(list->getFlags() | UColumnList::kButtonPressed);
		return;
	}
	if((listFlags & UColumnList::kSorted) && candidate && candidate->isSortable())
	{
		// A click sorts and ends here; a drag goes on to the move if the column is still in the
		// list. The reference keeps the column alive for that check.
		IPtr<UColumn> keepCandidate(candidate);
		if(!UController::instance().detectDrag())
		{
			uint32 flags = list->getFlags();
			// With column 2 as the sort column, clicking 2 flips the direction each time; clicking
			// 5 makes 5 the sort column with the inverse flag cleared.
			if(candidate->getNumber() == list->getSortColumn())
				flags = (flags ^ UColumnList::kSortInverse) | UColumnList::kSortToggled;
			else
			{
				list->setSortColumn(candidate->getNumber());
				flags &= ~uint32(UColumnList::kSortInverse);
			}
			list->setFlags(flags | UColumnList::kSortChanged);
			return;
		}
		if(!contains(list, candidate))
			return;
	}
	if(candidate && candidate->isMovable())
		trackMove(*candidate, where);
}

// Drags a picture of the cell in an overlay while the list stays unchanged. The new place is
// worked out once, after the loop, so cancelling needs no undoing.
void UColumnView::trackMove(UColumn& target, const Point& where)
{
	using namespace ColumnViewDetail;
	UController& controller = UController::instance();
	IPtr<UColumnView> keep(this);
	IPtr<UColumnList> list(columnList);
	IPtr<UColumn> column(&target);
	IPtr<UWindow> window(getWindow());
	const int32 oldPosition = list->getPosition(column);
	int32 left = 0, right = 0;
	if(oldPosition < 0 || !list->getColumnEdges(oldPosition, left, right))
		return;
	// The edges from the list are column coordinates and are used again for the drop; only the
	// overlay needs the origin added.
	const int64 origin = columnOrigin();
	const int64 cellLeft = origin + left;
	const int32 cellWidth = right - left;

	auto* overlay = new UOverlayView(Rect(saturateInt32(cellLeft), 0, saturateInt32(cellLeft + cellWidth), getHeight()));
	// The header takes the creation reference; this one keeps the overlay through the loop.
	IPtr<UOverlayView> floating(overlay);
	const bool fill = !liesInScrollViewWith(kNoMoveFillScrollView);
	// The overlay can draw outside the header's own draw, so it names the current header itself.
	// The captured reference keeps the column alive as long as the function.
	overlay->setDrawFunc([this, column, fill](UOverlayView* view, GTK::PortDevice& port, const Rect&) {
		if(!columnList || !columnScheme)
			return;
		CurrentHeaderScope current(this);
		const Rect bounds(0, 0, view->getWidth(), view->getHeight());
		if(fill)
		{
			UWindow* own = getWindow();
			port.setBrush(GTK::Brush(own ? own->getBackgroundColor() : GTK::Color(GTK::kGray20Color)));
			port.fillRect(bounds);
		}
		if(UScheme* scheme = getScheme())
			port.setFont(scheme->getFont(13));
		drawColumnCell(port, bounds, *column);
	});
	addView(overlay);

	bool cancelled = false;
	int64 offset = 0;
	int64 lastX = where.x;
	while(controller.getMouseButtons() != 0 && getMouseButtons() != 0)
	{
		if(!trackingStep(controller))
			break;
		if(controller.checkUserCancel())
		{
			cancelled = true;
			break;
		}
		// A resize cut short keeps the width reached so far; a move cut short is dropped.
		if(!window || getWindow() != window.get() || columnList != list.get() || !contains(list, column))
		{
			cancelled = true;
			break;
		}
		Point mouse;
		if(!getMouseLocation(mouse))
			continue;
		if(mouse.x < 0 || mouse.x >= getWidth())
			makePointVisible(mouse, 0);
		if(mouse.x == lastX)
			continue;
		offset += mouse.x - lastX;
		lastX = mouse.x;
		overlay->setRect(Rect(saturateInt32(cellLeft + offset), 0, saturateInt32(cellLeft + offset + cellWidth), getHeight()), true);
	}
	// A header that still holds the overlay takes it out and gives back the creation reference;
	// the local reference keeps the object valid until this method returns.
	if(overlay->getParent() == this)
	{
		removeView(overlay);
		overlay->release();
	}
	if(cancelled || offset == 0 || columnList != list.get())
		return;

	// The drop position counts the columns whose start lies at or before the dropped left edge.
	const int64 drop = left + offset;
	// Take columns 100, 80 and 60 wide. The first, dragged by 110, drops at 110; starts 0 and 100
	// count, so count is 2. The last, dragged from 180 by -120, drops at 60; only start 0 counts,
	// so count is 1.
	int64 start = 0;
	int32 count = 0;
	for(const auto& each : *list)
	{
		if(start > drop)
			break;
		count++;
		// A hidden column takes a position but no width.
		if(each->isVisible())
			start += each->getWidth();
	}
	// A dragged column that stood before the drop was counted itself, so one is taken off. In the
	// example the first goes from 0 to 1 and the last from 2 to 1.
	const int32 newPosition = oldPosition < count ? count - 1 : count;
	list->moveColumn(oldPosition, newPosition);
}

// ---- context menu ----

int32 UColumnView::notify(FMessage* message)
{
	if(message && message->nameEquals("ContextMenu"))
		return buildContextMenu(*message);
	if(message && message->nameEquals("MenuSelect"))
		return selectMenuItem(*message);
	return UView::notify(message);
}

// Returns 0 without a list or menu, 1 when items were added and 2 when there was nothing to add.
int32 UColumnView::buildContextMenu(FMessage& message)
{
	using namespace ColumnViewDetail;
	UMenu* menu = castTo<UMenu>(message.getObject("Menu"));
	if(!columnList || !menu)
		return 0;
	IPtr<UColumnList> list(columnList);
	bool added = false;
	if(list->getFlags() & UColumnList::kButtonPressed)
	{
		int32 items = 0;
		for(const auto& column : *list)
		{
			if(!column->isHideable())
				continue;
			// Column number 3 becomes tag 107, which selectMenuItem turns back into 3. A number
			// whose tag would pass 32 bits gets no item.
			const int64 tag = int64(kFirstColumnTag) + column->getNumber();
			if(tag > INT32_MAX)
				continue;
			UCommandMenuItem* item = menu->addCommandItem(column->getDisplayTitle().text16(), int32(tag), this);
			if(item)
				item->setChecked(column->isVisible());
			items++;
		}
		added = items > 0;
		if(items >= 2)
		{
			menu->addSeparator();
			menu->addCommandItem(showAllText, kShowAllTag, this);
			menu->addCommandItem(hideAllText, kHideAllTag, this);
			menu->addSeparator();
			menu->addCommandItem(moreText, kMoreTag, this);
		}
	}
	if(list->getFlags() & UColumnList::kSize)
	{
		// The restore item appears only if it would change something; fixed-width columns don't
		// count.
		bool differs = false;
		for(const auto& column : *list)
			if(!(column->getFlags() & UColumn::kFixedWidth) && column->getWidth() != column->getDefaultWidth())
				differs = true;
		if(differs)
		{
			menu->addSeparator();
			menu->addCommandItem(restoreWidthsText, kRestoreWidthsTag, this);
			added = true;
		}
	}
	return added ? 1 : 2;
}

int32 UColumnView::selectMenuItem(FMessage& message)
{
	if(!columnList)
		return 0;
	// The calls below change the list or run a dialog, during which the header could be let go or
	// given another list.
	IPtr<UColumnList> list(columnList);
	IPtr<UColumnView> keep(this);
	const int64 tag = message.getInt("Tag");
	if(tag >= kFirstColumnTag)
	{
		// Menu tags name columns by number; numbers need not lie below the count.
		if(tag - kFirstColumnTag > INT32_MAX)
			return 0;
		UColumn* column = list->findColumnByID(int32(tag - kFirstColumnTag));
		if(!column)
			return 0;
		if(message.getObject("MenuItem"))
			list->setColumnVisible(column->getNumber(), !column->isVisible());
		return 1;
	}
	switch(tag)
	{
	case kShowAllTag:
	case kHideAllTag:
	{
		// The whole set is applied in one call instead of column by column. If the list gives no
		// set, nothing changes and the result is still 1.
		BitSet visibility;
		if(list->getVisibility(visibility))
		{
			if(tag == kShowAllTag)
				visibility.setAll();
			else
				visibility.clearAll();
			list->applyVisibility(visibility);
		}
		return 1;
	}
	case kRestoreWidthsTag: list->restoreDefaultWidths(); return 1;
	case kMoreTag: UColumnsController::runDialog(list, true); return 1;
	default: return 0;
	}
}

} // namespace Quillmark
