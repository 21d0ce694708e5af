// The column header's layout and separators, and the column-resize handles.

#include "gui/lists/table/HeaderView.h"

#include "gui/lists/table/IView.h"
#include "gui/lists/table/TableDrawing.h"
#include "gui/lists/table/TableViewSupport.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"

#include <cmath>

namespace Quillmark::TableView {

namespace HeaderViewDetail {

constexpr const char8* kResizeCursor = "size-horizontal";
constexpr const char8* kArrowCursor = "arrow";

// Decides whether the titles must be placed again or a redraw is enough. A change of line colour
// alone needs no layout, and neither does the resizable flag, which forward reads from the current
// setup at each event.
bool needsRelayout(const Setup& old, const Setup& next)
{
	if(old.headerHeight != next.headerHeight || old.columns.size() != next.columns.size())
		return true;
	for(size_t k = 0; k < old.columns.size(); ++k)
		if(std::abs(old.columns[k].width - next.columns[k].width) > kWidthEpsilon ||
		   old.columns[k].moveable != next.columns[k].moveable)
			return true;
	// The sum is compared without tolerance, so width changes too small for the test above still
	// cause a layout when they alter the total.
	return old.totalColumnWidth() != next.totalColumnWidth();
}

} // namespace HeaderViewDetail

// ---- ColumnResizeHandler ----

ColumnResizeHandler::ColumnResizeHandler(IColumnResizeHandlerOwner* owner) : owner(owner) {}

ColumnResizeHandler::~ColumnResizeHandler()
{
	// The handles are children of the owner and may outlive this handler.
	for(IPtr<UView>& handle : handles)
		if(handle)
			listen(handle, false);
}

// The three registrations belong together: a view left with one of them would keep calling this
// handler after it is gone.
void ColumnResizeHandler::listen(UView* view, bool on)
{
	if(on)
	{
		view->addViewListener(this);
		view->addMouseListener(this);
		view->addMouseMotionListener(this);
	}
	else
	{
		view->removeViewListener(this);
		view->removeMouseListener(this);
		view->removeMouseMotionListener(this);
	}
}

// Brings the handles in line with the column count, then places them all. It reads the title
// frames through the owner, so the titles have to be laid out first.
void ColumnResizeHandler::update()
{
	if(!owner)
		return;
	const uint32 n = uint32(owner->getSetup().columns.size());
	while(handles.size() > n)
	{
		// The handle leaves the list before it leaves its parent, so an event sent during the
		// removal no longer finds it by id.
		IPtr<UView> handle = std::move(handles.back());
		handles.pop_back();
		if(handle)
		{
			listen(handle, false);
			removeFromParent(handle);
		}
	}
	handles.resize(n);
	for(uint32 k = 0; k < n; ++k)
		if(!handles[k])
		{
			handles[k] = owned(new UView(Rect(), nullptr));
			// Handles are inserted after the n titles: with three columns they go to positions 3,
			// 4 and 5.
			owner->insertHandleView(int32(n + k), handles[k]);
			listen(handles[k], true);
		}
	for(uint32 k = 0; k < n; ++k)
		placeHandle(k);
}

void ColumnResizeHandler::placeHandle(uint32 index)
{
	if(!owner || index >= handles.size() || !handles[index])
		return;
	const double width = owner->getSetup().resizeHandleWidth;
	Geometry::Rect rect = owner->getColumnRect(index);
	// Centres the handle on the column's right border. A column at x 100 with width 80 and a
	// handle width of 6 gives x 177, so the handle covers 177 to 183. Top and height stay those of
	// the title.
	rect.origin.x = rect.origin.x + rect.size.width - width / 2;
	rect.size.width = width;
	UView* handle = handles[index];
	handle->setRect(rect, true);
	// Half of the handle lies over a title, so it must be on top to receive the mouse there.
	if(UView* parent = handle->getParent())
		parent->bringChildToTop(handle);
}

std::optional<uint32> ColumnResizeHandler::findHandleById(uint64 viewId) const
{
	for(uint32 k = 0; k < handles.size(); ++k)
		if(handles[k] && handles[k]->getCore()->id == viewId)
			return k;
	return std::nullopt;
}

std::optional<std::pair<uint32, UView*>> ColumnResizeHandler::findHandle(const UView* view) const
{
	if(!view)
		return std::nullopt;
	std::optional<uint32> index = findHandleById(view->getCore()->id);
	if(!index)
		return std::nullopt;
	return std::make_pair(*index, handles[*index].get());
}

bool ColumnResizeHandler::isResizeHandle(const UView* view) const
{
	return view && std::any_of(handles.begin(), handles.end(), [view](const IPtr<UView>& handle) { return handle == view; });
}

// A handle whose size changes is put back on its column's border.
void ColumnResizeHandler::viewSized(const UI::ViewEvent& event)
{
	if(std::optional<uint32> index = findHandleById(event.viewId))
		placeHandle(*index);
}

void ColumnResizeHandler::viewDestroyed(const UI::ViewEvent& event)
{
	for(IPtr<UView>& handle : handles)
		if(handle && handle->getCore()->id == event.viewId)
			listen(handle, false);
}

// Passes a handle's mouse event to the delegate and turns the answer into cursor, capture and
// event flags. Events from other views, and from columns that cannot be resized, are left
// untouched.
void ColumnResizeHandler::forward(UI::MouseEvent& event, uint8 phase)
{
	std::optional<uint32> index = findHandleById(event.viewId);
	if(!index || !owner)
		return;
	const Setup& setup = owner->getSetup();
	if(*index >= setup.columns.size() || !setup.columns[*index].resizable)
		return;
	IDelegate* delegate = owner->getDelegate();
	if(!delegate)
		return;
	UI::MouseEvent translated = event;
	// The handle moves along with the border during a drag, so its own coordinates would not show
	// the distance travelled. Adding its frame origin gives header coordinates: a pointer at 2 in
	// a handle at 177 becomes 179.
	const Geometry::Rect& frame = handles[*index]->getPreciseFrameRect();
	translated.position.x += frame.origin.x;
	translated.position.y += frame.origin.y;
	// Cleared so that the flag tested below is the delegate's own answer, not one left from
	// earlier handling.
	translated.consumed = 0;
	bool claimed = false;
	delegate->onColumnResizeEvent(*index, phase, translated, claimed);
	owner->setCursor(claimed ? HeaderViewDetail::kResizeCursor : HeaderViewDetail::kArrowCursor);
	if(translated.consumed)
	{
		event.consumed = 1;
		if(phase == kResizePress)
		{
			// The drag goes on when the pointer leaves the thin handle.
			event.keepTracking = 1;
			dragging = true;
			UView* handle = handles[*index];
			if(UWindow* window = handle->getWindow())
				window->setMouseCaptureView(handle);
		}
	}
	if(phase == kResizeRelease)
		dragging = false;
}

void ColumnResizeHandler::mouseEntered(UI::MouseEvent& event)
{
	if(!findHandleById(event.viewId))
		return;
	event.consumed = 1;
	event.keepTracking = 1;
}

void ColumnResizeHandler::mouseExited(UI::MouseEvent& event)
{
	if(!findHandleById(event.viewId) || !owner)
		return;
	// While a drag runs, leaving the handle must neither reset the cursor nor stop the tracking.
	if(dragging)
	{
		event.consumed = 1;
		event.keepTracking = 1;
	}
	else
		owner->setCursor(HeaderViewDetail::kArrowCursor);
}

void ColumnResizeHandler::mouseDown(UI::MouseEvent& event)
{
	forward(event, kResizePress);
}

void ColumnResizeHandler::mouseUp(UI::MouseEvent& event)
{
	forward(event, kResizeRelease);
	// Cleared here as well, because forward returns early when the column has lost its resizable
	// flag or the delegate is gone.
	if(findHandleById(event.viewId))
		dragging = false;
}

void ColumnResizeHandler::mouseMoved(UI::MouseEvent& event)
{
	forward(event, kResizeHover);
}

void ColumnResizeHandler::mouseDragged(UI::MouseEvent& event)
{
	forward(event, kResizeDrag);
}

// ---- HeaderView ----

HeaderView::HeaderView(IDelegate* delegate)
: UViewDrawable<UView>(Rect(), nullptr), setup(std::make_shared<Setup>()), delegate(delegate), resizeHandler(this)
{
	setNoAutosize(true, false);
}

HeaderView::~HeaderView() = default;

// Compares pointers first, so a changed setup must arrive as a new object; editing the current one
// in place goes unnoticed. Null keeps the last setup, which lets getSetup dereference it at any
// time.
void HeaderView::setSetup(std::shared_ptr<const Setup> next)
{
	if(next == setup)
		return;
	if(!next)
	{
		invalid();
		layoutDirty = false;
		return;
	}
	// The first setup is laid out even if it equals the empty default. A dirty layout means that
	// titles were shifted by placeTitlesInOrder, so equal widths do not prove that they stand in
	// the right place.
	bool relayout = !hadSetup || layoutDirty || HeaderViewDetail::needsRelayout(*setup, *next);
	setup = std::move(next);
	hadSetup = true;
	if(relayout)
		layout();
	invalid();
	layoutDirty = false;
}

// Places the titles from left to right and then sizes the header to their sum. Widths of 80, 120
// and 50 put them at 0, 80 and 200 and make the header 250 wide.
void HeaderView::layout()
{
	IPtr<UView> keep(this);
	UScheme::ScopedCurrent scheme(getScheme());
	++layoutCount;
	// The setup may be replaced while the delegate makes views; lay out from this one.
	std::shared_ptr<const Setup> current = setup;
	std::vector<IPtr<UView>> previous = std::move(titleViews);
	const size_t n = current->columns.size();
	titleViews.assign(n, nullptr);
	double x = 0;
	for(size_t k = 0; k < n; ++k)
	{
		Geometry::Rect cell{{x, 0}, {current->columns[k].width, current->headerHeight}};
		x += current->columns[k].width;
		IPtr<UView> old = k < previous.size() ? previous[k] : nullptr;
		// The delegate is offered the column's previous view and may return it for reuse; such a
		// view stays inserted and just gets its new rectangle.
		IPtr<UView> view = delegate ? delegate->createHeaderCellView(uint32(k), old, cell) : nullptr;
		// An empty view stands in when the delegate gives none, so that titleViews stays parallel
		// to the columns.
		if(!view)
			view = owned(new UView(Rect(), nullptr));
		view->setRect(cell, true);
		if(view != old)
		{
			if(old && old->getParent() == this)
				removeFromParent(old);
			removeFromParent(view);
			insertView(int32(k), view);
		}
		titleViews[k] = view;
	}
	// Titles of columns that no longer exist have no successor in the loop above and are taken out
	// here.
	for(size_t k = n; k < previous.size(); ++k)
		if(previous[k] && previous[k]->getParent() == this)
			removeFromParent(previous[k]);
	resizeHandler.update();
	// Read before the scroll view changes its title height, so the header keeps its horizontal
	// position from before.
	Geometry::Rect frame = getPreciseFrameRect();
	if(UView* parent = getParent(); parent && parent->isTypeOf("UScrollView", true))
		static_cast<UScrollView*>(parent)->setTitleHeight(current->headerHeight);
	setRect(Geometry::Rect{{frame.origin.x, 0}, {x, current->headerHeight}}, true);
}

// Shows a column order without changing the setup; order lists column indexes from left to right.
// With widths 80, 120 and 50, the order 2, 0, 1 puts title 2 at 0, title 0 at 50 and title 1 at
// 130. The list titleViews itself stays in setup order.
void HeaderView::placeTitlesInOrder(const std::vector<uint32>& order)
{
	if(order.size() != titleViews.size())
		return;
	double x = 0;
	for(uint32 index : order)
	{
		if(index >= titleViews.size() || !titleViews[index])
			continue;
		UView* title = titleViews[index];
		Geometry::Rect frame = title->getPreciseFrameRect();
		frame.origin.x = x;
		title->setRect(frame, true);
		x += frame.size.width;
	}
	layoutDirty = true;
}

void HeaderView::setTitleDrawnByHeader(uint32 index, bool drawn)
{
	if(index < titleViews.size() && titleViews[index])
		titleViews[index]->setParentDrawn(drawn);
}

void HeaderView::invalidateTitle(uint32 index)
{
	if(index < titleViews.size() && titleViews[index])
		titleViews[index]->invalid();
}

void HeaderView::draw(const UI::ViewDrawData& data)
{
	const Setup& current = *setup;
	if(current.columns.empty() || !current.verticalLines)
		return;
	const double height = getPreciseClientRect().size.height;
	withDrawPort(data, [&current, height](GTK::DrawPort& port) {
		prepareGridLines(port, current.lineColour, current.lineWidth);
		double x = 0;
		for(const ColumnGeometry& geometry : current.columns)
		{
			// The width is added before drawing, so a line stands at each column's right edge, the
			// last one included, and none at 0.
			x += geometry.width;
			port.strokeLine(x, 0, x, height);
		}
	});
}

void HeaderView::insertHandleView(int32 index, IPtr<UView> view)
{
	insertView(index, view);
}

Geometry::Rect HeaderView::getColumnRect(uint32 column)
{
	if(column >= titleViews.size() || !titleViews[column])
		return {};
	// Answers with the title's present frame rather than the setup's width, so a handle lands
	// where the title really is.
	return titleViews[column]->getPreciseFrameRect();
}

} // namespace Quillmark::TableView
