// The table body: layout with recycled cell views, the selection shown, drawing, scrolling and
// focus of cells.

#include "gui/lists/table/RowView.h"

#include "base/values/Value.h"
#include "gui/lists/table/ColumnMoveController.h"
#include "gui/lists/table/TableDrawing.h"
#include "gui/lists/table/TableViewSupport.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Quillmark::TableView {

namespace RowViewDetail {

// The one highlight kind that the plane passes on to a cell view.
constexpr int32 kSelectionKind = 5;

// Edges count as inside, so rectangles that merely touch meet: 0 to 10 and 10 to 20 do. Cells
// right at the edge of the visible area are therefore included.
bool meets(const Geometry::Rect& a, const Geometry::Rect& b)
{
	return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Marks a cell without a layout yet. Uniting such a rectangle with real ones would stretch the
// result to the origin.
bool isZeroRect(const Geometry::Rect& rect)
{
	return rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0;
}

// Switches a scroll value to immediate change notices for its lifetime.
class ImmediateValue
{
public:
	// Remembers the former flag, so a value that was immediate before stays so afterwards. A null
	// value is accepted and ignored.
	explicit ImmediateValue(Binding::Value* value) : value(value)
	{
		if(value)
		{
			wasImmediate = (value->getFlags() & Binding::Value::kImmediate) != 0;
			value->setFlags(Binding::Value::kImmediate, true);
		}
	}
	~ImmediateValue()
	{
		if(value)
			value->setFlags(Binding::Value::kImmediate, wasImmediate);
	}
	ImmediateValue(const ImmediateValue&) = delete;
	ImmediateValue& operator=(const ImmediateValue&) = delete;

private:
	Binding::Value* value;
	bool wasImmediate = false;
};

} // namespace RowViewDetail

// ---- CellLayout ----

CellLayout& CellLayout::operator=(const CellLayout& other)
{
	// Copies the place only: a cell view has one parent and stays with one entry, so the copy
	// starts without a view and the target's former view leaves its parent.
	if(this != &other)
	{
		clear();
		rect = other.rect;
	}
	return *this;
}

CellLayout& CellLayout::operator=(CellLayout&& other) noexcept
{
	if(this != &other)
	{
		// The target's own view must leave its parent before the new one takes its slot, or it
		// would stay a child that no entry knows.
		clear();
		rect = other.rect;
		view = std::move(other.view);
	}
	return *this;
}

void CellLayout::clear()
{
	// The slot is emptied before the view is removed, so code that runs during the removal already
	// finds the entry without a view.
	if(IPtr<UView> old = std::move(view))
		removeFromParent(old);
}

// ---- hilite plane ----

tresult RowHilitePlane::queryInterface(const FUID& iid, void** obj)
{
	// The plane is part of the row view and has no life of its own: interface queries and
	// reference counts go to the owner.
	return owner->queryInterface(iid, obj);
}

uint32 RowHilitePlane::addRef()
{
	return owner->UView::addRef();
}

uint32 RowHilitePlane::release()
{
	return owner->UView::release();
}

void RowHilitePlane::hiliteChanged(UView* view, int32 kind, bool)
{
	if(view && kind == RowViewDetail::kSelectionKind)
		view->onHiliteStateChanged(kind);
}

// ---- RowView ----

RowView::RowView(const Rect& frame, IDelegate* delegate)
: UViewDrawable<UView>(frame, nullptr), delegate(delegate), setup(std::make_shared<Setup>()), resizeHandler(this)
{
	setFocusEnabled(true);
	// The size notice is what lets onAncestorSized refit the content when the viewport changes.
	setFlag(kWantsAncestorSize | kWantsAncestorMove, true);
	setNoAutosize(true, false);
}

RowView::~RowView()
{
	// The delegate keeps a plain pointer to the view it serves.
	if(delegate)
		delegate->detachView(this);
	// The move controller was given this view and works on its cells, so it goes before they do.
	columnMove.reset();
	cells.clear();
}

tresult RowView::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IViewHilitePlane::iid)
	{
		// Counted on the view itself, because the plane's release gives the reference back to the
		// view.
		UView::addRef();
		*obj = static_cast<IViewHilitePlane*>(&hilitePlane);
		return ResultOk;
	}
	return UView::queryInterface(iid, obj);
}

UScrollView* RowView::getScrollView() const
{
	// The view is the scroll view's client content two levels down, so the grandparent is checked.
	// Null while the body is not inside a scroll view, which callers must expect.
	UView* client = getParent();
	UView* scroll = client ? client->getParent() : nullptr;
	return scroll && scroll->isTypeOf("UScrollView", true) ? static_cast<UScrollView*>(scroll) : nullptr;
}

// Recognizes a single-cell row by its layout: its first cell overlaps the second. With columns of
// 100 and 50 the first cell ends at 150, past the second's left edge at 100; in a normal row it
// ends exactly at 100. It needs a finished layout and two columns.
bool RowView::singleCellRow(uint32 row) const
{
	const std::vector<CellLayout>& rowCells = cells[row];
	return rowCells.size() > 1 && rowCells[0].rect.origin.x + rowCells[0].rect.size.width > rowCells[1].rect.origin.x;
}

// Takes over the delegate's setup: compares it with the one in use, adapts the grid of cells and
// the header, then lays out the cells and repaints as far as the differences require.
void RowView::updateSetup()
{
	IPtr<UView> keep(this);
	auto next = std::make_shared<Setup>(delegate ? delegate->getSetup() : Setup());
	if(next->rowCount < 0)
		next->rowCount = 0;
	// Refers into the setup still in use, so every comparison has to come before the new setup is
	// assigned below.
	const Setup& old = *setup;
	const uint32 rowCount = uint32(next->rowCount);
	bool rowsChanged = false;
	if(rowCount == cells.size())
		rowsChanged = next->horizontalLines != old.horizontalLines;
	else
	{
		rowsChanged = true;
		// Rows about to vanish are invalidated while their rectangles still exist; after the
		// resize there would be nothing left to tell where they were.
		if(rowCount < cells.size())
			invalidateRows(rowCount, uint32(cells.size()));
		cells.resize(rowCount);
	}
	// New rows start without cells: every row gets one entry per visible column.
	const size_t columnCount = next->columns.size();
	for(std::vector<CellLayout>& row : cells)
		if(row.size() != columnCount)
			row.resize(columnCount);

	bool columnsChanged = false;
	bool redraw = false;
	// The last test asks whether a header is due but absent, or present without columns: the two
	// negations differ exactly when one of columns and header view exists without the other.
	// Widths are compared with a tolerance to ignore rounding.
	if(next->headerHeight != old.headerHeight ||
	   std::abs(next->totalColumnWidth() - old.totalColumnWidth()) > kWidthEpsilon ||
	   next->verticalLines != old.verticalLines || (next->headerHeight > 0 && !columnCount != !headerView))
	{
		columnsChanged = true;
		redraw = true;
		if(UScrollView* scroll = getScrollView())
		{
			// A header needs both a height and at least one column; otherwise the title is taken
			// out and the header view given up.
			if(next->headerHeight <= 0 || columnCount == 0)
			{
				if(scroll->getTitleView())
					scroll->setTitleView(nullptr);
				scroll->clearStyleFlags(UScrollView::kTitle);
				headerView.reset();
			}
			else
			{
				scroll->setStyleFlags(UScrollView::kTitle);
				if(!headerView)
					headerView = owned(new HeaderView(delegate.get()));
				if(!scroll->getTitleView())
				{
					// One more reference for the scroll view's title, besides the one headerView
					// keeps.
					headerView->addRef();
					scroll->setTitleView(headerView);
				}
			}
		}
	}
	else
		redraw = next->lineWidth != old.lineWidth || next->horizontalLines != old.horizontalLines ||
		         next->lineColour != old.lineColour || next->selectionColour != old.selectionColour;
	setup = next;
	if(headerView)
	{
		// Stops layout passes that the header's own changes could set off. The former value is
		// restored, not false, because attached calls this method with the flag already set.
		bool before = updating;
		updating = true;
		headerView->setSetup(setup);
		updating = before;
	}
	updateCellViews(true);
	if(rowsChanged || columnsChanged)
	{
		// updateCellViews sizes the content itself when it runs, but it returns early while a pass
		// or a column move is under way, and the size must follow the new setup even then.
		bool before = updating;
		updating = true;
		updateContentSize(rowsChanged, columnsChanged);
		updating = before;
	}
	if(redraw)
		invalid();
}

// Walks the rows from top to bottom, gives each cell its rectangle and keeps views only for cells
// that meet the visible area. Returns false if nothing was done. Unless forced, an unchanged
// visible area ends it at once.
bool RowView::updateCellViews(bool force)
{
	// Resizing and adding views inside a pass can lead back here, and the flag stops that
	// recursion. During a column move some cell views sit in the snapshot, and a pass would fill
	// their places again.
	if(updating || columnMove)
		return false;
	const Geometry::Rect visible = getPreciseVisibleFrameRect();
	if(!force && visible == lastVisibleRect)
		return false;
	IPtr<UView> keep(this);
	updating = true;
	++passCount;
	UScheme::ScopedCurrent scheme(getScheme());
	visibleRowCount = 0;
	const Setup& current = *setup;
	const size_t columnCount = current.columns.size();
	// Left edges are running sums: widths of 100, 50 and 80 give 0, 100 and 150 with a total of
	// 230.
	std::vector<double> left(columnCount, 0);
	double total = 0;
	for(size_t c = 0; c < columnCount; ++c)
	{
		left[c] = total;
		total += current.columns[c].width;
	}
	// Views that left the visible area, offered again to the delegate before new ones are made.
	std::vector<std::vector<IPtr<UView>>> pool(columnCount);
	std::unordered_set<uint32> selected(selectedRows.begin(), selectedRows.end());
	size_t range = 0;
	double y = 0;
	const uint32 rowCount = uint32(cells.size());
	for(uint32 r = 0; r < rowCount; ++r)
	{
		// One cursor serves all rows, which relies on ranges in ascending order. A range from row
		// 3 with count 2 is passed at row 5; the 64-bit sum cannot wrap for rows near the top of
		// the 32-bit range.
		while(range < current.rowRanges.size() &&
		      uint64(current.rowRanges[range].firstRow) + current.rowRanges[range].count <= r)
			++range;
		const RowRange* inRange =
		    range < current.rowRanges.size() && current.rowRanges[range].firstRow <= r ? &current.rowRanges[range] : nullptr;
		const double height = inRange ? inRange->height : current.rowHeight;
		const bool single = inRange && inRange->singleCell;
		const bool rowMeets = y <= visible.bottom() && visible.top() <= y + height;
		bool anyVisible = false;
		std::vector<CellLayout>& rowCells = cells[r];
		for(uint32 c = 0; c < rowCells.size(); ++c)
		{
			CellLayout& cell = rowCells[c];
			// In a single-cell row the first cell spans the total width. The others keep their
			// normal places but are never shown, so singleCellRow can tell such a row by the
			// overlap.
			Geometry::Rect rect{{left[c], y}, {single && c == 0 ? total : current.columns[c].width, height}};
			if(cell.rect != rect)
				cell.rect = rect;
			const bool isVisible = rowMeets && (!single || c == 0) && rect.left() <= visible.right() &&
			                       visible.left() <= rect.right();
			if(!isVisible)
			{
				// The view leaves the cell now and can serve a later row in this same pass; views
				// still in the pool at the end are let go.
				if(cell.view)
				{
					IPtr<UView> view = std::move(cell.view);
					removeFromParent(view);
					pool[c].push_back(std::move(view));
				}
				continue;
			}
			anyVisible = true;
			const Cell address{r, c};
			IPtr<UView> previous = cell.view;
			// The delegate is offered the cell's own view first, then one from the pool. It may
			// return that view, another one or none.
			IPtr<UView> offered = previous;
			if(!offered && !pool[c].empty())
				offered = pool[c].front();
			IPtr<UView> result = delegate ? delegate->createCellView(address, offered, rect) : nullptr;
			// A pooled view leaves the pool only once the delegate has taken it; a refused one
			// stays on offer for the next cell of the column.
			if(!previous && result && result == offered)
				pool[c].erase(pool[c].begin());
			if(result != previous)
			{
				// The replaced view becomes available for later rows of this column.
				if(previous)
				{
					cell.view.reset();
					removeFromParent(previous);
					pool[c].push_back(previous);
				}
				if(result)
				{
					removeFromParent(result);
					// Placed before it joins: a view that is not attached yet draws nothing
					// twice, and joining invalidates its place anyway.
					result->setRect(rect, true);
					addView(result);
					// Only views that newly join a cell need this, as a recycled one still shows
					// the state of its former row. Views that stay are kept right by
					// applySelectedState.
					result->setSelectHilite(selected.count(r) != 0);
				}
				cell.view = result;
			}
			// Covers a view that stayed in its cell while the cell moved or changed size.
			if(cell.view && cell.view->getPreciseFrameRect() != rect)
				cell.view->setRect(rect, true);
		}
		if(anyVisible)
		{
			++visibleRowCount;
			// The line under the last row reaches half its width below the cells, and
			// invalidateRows includes that strip.
			if(current.horizontalLines && r + 1 == rowCount)
				invalidateRows(r, r + 1);
		}
		y += height;
	}
	// Still under the updating flag, so the resize it may cause does not start another pass.
	updateContentSize(true, true);
	lastVisibleRect = visible;
	resizeHandler.update();
	pool.clear();
	updating = false;
	return true;
}

// Sizes the body to its columns and rows. The height is at least the parent's: ten rows of 20 in a
// viewport of 300 give 300, so the area under the rows belongs to the table as well.
void RowView::updateContentSize(bool heights, bool widths)
{
	Geometry::Rect frame = getPreciseFrameRect();
	const Setup& current = *setup;
	if(widths)
		frame.size.width = current.totalColumnWidth();
	if(heights)
	{
		double height = 0;
		// Without ranges the rows share one height, so the sum is a product; with ranges the rows
		// are walked as in updateCellViews.
		if(current.rowRanges.empty())
			height = double(cells.size()) * current.rowHeight;
		else
		{
			size_t range = 0;
			for(uint32 r = 0; r < cells.size(); ++r)
			{
				while(range < current.rowRanges.size() &&
				      uint64(current.rowRanges[range].firstRow) + current.rowRanges[range].count <= r)
					++range;
				bool inRange = range < current.rowRanges.size() && current.rowRanges[range].firstRow <= r;
				height += inRange ? current.rowRanges[range].height : current.rowHeight;
			}
		}
		if(UView* parent = getParent())
			height = std::max(height, parent->getPreciseFrameRect().size.height);
		frame.size.height = height;
	}
	// Setting an equal frame is avoided, since a resize leads back into the layout.
	if(frame != getPreciseFrameRect())
		setRect(frame, true);
	if(UScrollView* scroll = getScrollView())
		scroll->updateScrollbars();
}

void RowView::invalidateRows(uint32 first, uint32 last)
{
	// The arguments may come in either order; the higher one is excluded and cut to the row count,
	// so stale rows are harmless.
	uint32 from = std::min(first, last);
	uint32 to = std::min<uint32>(std::max(first, last), uint32(cells.size()));
	for(uint32 r = from; r < to; ++r)
	{
		const std::vector<CellLayout>& rowCells = cells[r];
		if(rowCells.empty())
			continue;
		Geometry::Rect rect = Geometry::unite(rowCells.front().rect, rowCells.back().rect);
		if(std::abs(rect.size.width * rect.size.height) <= kWidthEpsilon)
			continue;
		// A grid line is centred on the row's bottom edge: with a width of 2, one unit lies below
		// the row.
		if(setup->horizontalLines && setup->lineWidth > 0)
			rect.size.height += setup->lineWidth / 2;
		invalidRect(rect);
	}
}

void RowView::applySelectedState(const std::vector<uint32>& rows, bool on)
{
	// Brings the views of the given rows to the wanted state, repainting just those that differ.
	// Rows past the end are skipped, as the selection may be older than the row count. Cells
	// without a view get their state when a view joins.
	for(uint32 row : rows)
	{
		if(row >= cells.size())
			continue;
		for(CellLayout& cell : cells[row])
			if(cell.view && cell.view->isSelectHilite() != on)
			{
				cell.view->setSelectHilite(on);
				cell.view->invalidFrame();
			}
		// The selection fill lies under the cells, which need not cover the row.
		invalidateRows(row, row + 1);
	}
}

// Replaces the shown selection and touches only the difference: from rows 1, 2, 3 to 2, 3, 4 it
// clears row 1, marks row 4 and records 2 changes.
void RowView::updateSelection(const std::vector<uint32>& rows)
{
	IPtr<UView> keep(this);
	std::vector<uint32> old = std::move(selectedRows);
	selectedRows = rows;
	std::vector<uint32> removed;
	std::vector<uint32> added;
	if(old.empty())
		added = selectedRows;
	else
	{
		// Hashed: selections of many rows compare in linear time.
		std::unordered_set<uint32> before(old.begin(), old.end());
		std::unordered_set<uint32> after(selectedRows.begin(), selectedRows.end());
		for(uint32 row : old)
			if(!after.count(row))
				removed.push_back(row);
		for(uint32 row : selectedRows)
			if(!before.count(row))
				added.push_back(row);
	}
	lastSelectionChange = uint32(removed.size() + added.size());
	applySelectedState(removed, false);
	applySelectedState(added, true);
}

void RowView::scrollToCell(Cell cell)
{
	if(cell.row >= cells.size() || cell.column >= cells[cell.row].size())
		return;
	UScrollView* scroll = getScrollView();
	if(!scroll)
		return;
	// Both scroll values report changes immediately while the cell is brought into view, and get
	// their former setting back on return.
	RowViewDetail::ImmediateValue horizontal(scroll->getHScrollValue());
	RowViewDetail::ImmediateValue vertical(scroll->getVScrollValue());
	const Geometry::Rect& rect = cells[cell.row][cell.column].rect;
	makeRectVisible(Rect(truncateToInt32(rect.origin.x), truncateToInt32(rect.origin.y), truncateToInt32(rect.right()),
	                     truncateToInt32(rect.bottom())),
	                0);
}

bool RowView::takesFocus(UView* view)
{
	UI::IFocusable* focusable = view ? view->getFocusable() : nullptr;
	return focusable && focusable->isFocusEnabled();
}

// Depth first: a child is tested before its own descendants, and those before the next sibling, so
// the first focusable view in child order wins.
UView* RowView::findFocusableDescendant(UView* view)
{
	if(!view)
		return nullptr;
	for(int32 i = 0; i < view->getChildCount(); ++i)
	{
		UView* child = view->getChild(i);
		if(takesFocus(child))
			return child;
		if(UView* inner = findFocusableDescendant(child))
			return inner;
	}
	return nullptr;
}

void RowView::focusCell(Cell cell)
{
	// Creates the view if the cell has none, so a cell outside the visible area can be focused
	// too.
	IPtr<UView> view = realizeCellView(cell, true);
	if(!view)
		return;
	if(takesFocus(view))
		view->takeFocus();
	else if(UView* inner = findFocusableDescendant(view))
		inner->takeFocus();
}

// Returns the cell's view, making it on demand outside a layout pass. Nothing is offered for reuse
// here, and the selected state is left to the caller.
IPtr<UView> RowView::realizeCellView(Cell cell, bool create)
{
	if(cell.row >= cells.size() || cell.column >= cells[cell.row].size())
		return nullptr;
	CellLayout& record = cells[cell.row][cell.column];
	if(record.view || !create || !delegate)
		return record.view;
	IPtr<UView> view = delegate->createCellView(cell, nullptr, record.rect);
	if(view)
	{
		removeFromParent(view);
		view->setRect(record.rect, true);
		addView(view);
	}
	record.view = view;
	return view;
}

// Fills visible cells that have no view yet, so that a column snapshot taken next is complete. The
// covered cells of single-cell rows are passed over as in the layout.
void RowView::realizeVisibleCells()
{
	const Geometry::Rect visible = getPreciseVisibleFrameRect();
	std::unordered_set<uint32> selected(selectedRows.begin(), selectedRows.end());
	for(uint32 r = 0; r < cells.size(); ++r)
	{
		const bool single = singleCellRow(r);
		for(uint32 c = 0; c < cells[r].size(); ++c)
		{
			CellLayout& record = cells[r][c];
			if(record.view || (single && c > 0) || !RowViewDetail::meets(record.rect, visible))
				continue;
			if(IPtr<UView> view = realizeCellView({r, c}, true))
				view->setSelectHilite(selected.count(r) != 0);
		}
	}
}

std::optional<Cell> RowView::hitCell(const Geometry::Point& point) const
{
	// Rows lie top to bottom: start at the first whose bottom reaches the point.
	auto first = std::partition_point(cells.begin(), cells.end(), [&point](const std::vector<CellLayout>& row) {
		return !row.empty() && row.front().rect.bottom() < point.y;
	});
	// Edges belong to both neighbours and the first match wins: with rows 20 high, y = 20 still
	// hits row 0. In a single-cell row the first cell covers the whole width and is found before
	// the others.
	for(auto it = first; it != cells.end(); ++it)
	{
		if(!it->empty() && it->front().rect.top() > point.y)
			break;
		for(uint32 c = 0; c < it->size(); ++c)
		{
			const Geometry::Rect& rect = (*it)[c].rect;
			if(rect.left() <= point.x && point.x <= rect.right() && rect.top() <= point.y && point.y <= rect.bottom())
				return Cell{uint32(it - cells.begin()), c};
		}
	}
	return std::nullopt;
}

std::optional<Cell> RowView::findCell(const Geometry::Point& point)
{
	return hitCell(point);
}

std::optional<Geometry::Rect> RowView::getCellRect(Cell cell)
{
	if(cell.row >= cells.size() || cell.column >= cells[cell.row].size())
		return std::nullopt;
	return cells[cell.row][cell.column].rect;
}

IPtr<UView> RowView::getCellView(Cell cell)
{
	if(cell.row >= cells.size() || cell.column >= cells[cell.row].size())
		return nullptr;
	return cells[cell.row][cell.column].view;
}

void RowView::insertHandleView(int32, IPtr<UView> view)
{
	addView(view);
}

// Spans the column from the first row to the last, using only those two cells because rows are
// stacked in order. Empty when the table has no rows or no such column.
Geometry::Rect RowView::getColumnRect(uint32 column)
{
	if(cells.empty() || column >= cells.front().size())
		return {};
	return Geometry::unite(cells.front()[column].rect, cells.back()[column].rect);
}

// ---- view overrides ----

bool RowView::attached(UView* parent)
{
	IPtr<UView> keep(this);
	// Holds layout back until the delegate knows the viewport size, as that may change the column
	// widths. One forced pass then creates the cells for the final sizes.
	updating = true;
	if(delegate)
		delegate->attachView(this);
	if(cells.empty())
		updateSetup();
	// The flag keeps the view from being registered twice and tells removed whether there is
	// anything to undo.
	if(UWindow* window = getWindow(); window && !listening)
		listening = window->addWindowListener(this);
	updateContentSize(true, true);
	if(delegate && parent)
	{
		const Geometry::Rect& frame = parent->getPreciseFrameRect();
		delegate->setViewSize(frame.size.width, frame.size.height);
	}
	updating = false;
	updateCellViews(true);
	return UView::attached(parent);
}

bool RowView::removed(UView* parent)
{
	IPtr<UView> keep(this);
	// Done before the base class takes the view out, while the window can still be reached.
	if(UWindow* window = getWindow(); window && listening)
		window->removeWindowListener(this);
	listening = false;
	bool result = UView::removed(parent);
	if(delegate)
		delegate->detachView(this);
	return result;
}

void RowView::onAncestorSized()
{
	if(updating)
		return;
	IPtr<UView> keep(this);
	// The delegate may answer the new size with a changed setup; the flag holds back the passes
	// this causes, and the update below does them once.
	if(UView* parent = getParent(); parent && delegate)
	{
		updating = true;
		const Geometry::Rect& frame = parent->getPreciseFrameRect();
		delegate->setViewSize(frame.size.width, frame.size.height);
		updating = false;
	}
	// With the visible area unchanged no pass runs, but the minimum height taken from the parent
	// may still have changed.
	if(!updateCellViews(false))
		updateContentSize(true, true);
}

// Scrolling moves this view, so other rows may have come into sight. The header follows sideways
// only and keeps its vertical place.
void RowView::onMoved()
{
	updateCellViews(false);
	if(headerView)
	{
		Geometry::Rect frame = headerView->getPreciseFrameRect();
		frame.origin.x = getPreciseFrameRect().origin.x;
		headerView->setRect(frame, true);
	}
	UView::onMoved();
}

bool RowView::onSized(const Rect& oldClient)
{
	updateCellViews(false);
	return UView::onSized(oldClient);
}

// ---- drawing ----

void RowView::draw(const UI::ViewDrawData& data)
{
	if(selectedRows.empty() || cells.empty() || cells.front().empty())
		return;
	const uint32 colour = setup->selectionColour;
	withDrawPort(data, [this, &data, colour](GTK::DrawPort& port) {
		port.setFillColor(colour);
		for(uint32 row : selectedRows)
		{
			if(row >= cells.size())
				break;
			bool any = false;
			Geometry::Rect rect;
			// The fill covers the union of the row's cells, so it is one rectangle without seams
			// between columns.
			for(const CellLayout& cell : cells[row])
			{
				if(RowViewDetail::isZeroRect(cell.rect))
					continue;
				rect = any ? Geometry::unite(rect, cell.rect) : cell.rect;
				any = true;
			}
			if(any && RowViewDetail::meets(rect, data.updateRect))
				port.drawRect(2, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
		}
	});
}

// Grid lines are drawn after the children so that cell views do not cover them.
bool RowView::afterChildren(const UI::ViewDrawData& data)
{
	const Setup& current = *setup;
	if(cells.empty() || cells.front().empty() || (!current.horizontalLines && !current.verticalLines))
		return true;
	withDrawPort(data, [this, &data, &current](GTK::DrawPort& port) {
		prepareGridLines(port, current.lineColour, current.lineWidth);
		const Geometry::Rect& update = data.updateRect;
		// Rows entirely above the update area are skipped by binary search, which relies on the
		// rows lying in order; the range cursor then catches up from the start.
		auto first = std::partition_point(cells.begin(), cells.end(), [&update](const std::vector<CellLayout>& row) {
			return !row.empty() && row.front().rect.bottom() < update.top();
		});
		size_t range = 0;
		for(auto it = first; it != cells.end(); ++it)
		{
			if(it->empty())
				continue;
			const uint32 r = uint32(it - cells.begin());
			while(range < current.rowRanges.size() &&
			      uint64(current.rowRanges[range].firstRow) + current.rowRanges[range].count <= r)
				++range;
			bool inRange = range < current.rowRanges.size() && current.rowRanges[range].firstRow <= r;
			// A range can switch vertical lines off for its rows, but not on when the setup has
			// none.
			bool vertical = inRange ? current.verticalLines && current.rowRanges[range].verticalLines : current.verticalLines;
			const Geometry::Rect& firstCell = it->front().rect;
			const Geometry::Rect& lastCell = it->back().rect;
			const double rowBottom = firstCell.bottom();
			if(current.horizontalLines)
				port.strokeLine(firstCell.left() - 0.5, rowBottom, lastCell.right() + 0.5, lastCell.bottom());
			// Both ends move up by half a unit: a row from 20 to 40 gets a line from 19.5 to 39.5,
			// and the next row's line continues there without overlap.
			if(vertical)
				for(const CellLayout& cell : *it)
					port.strokeLine(cell.rect.right(), cell.rect.top() - 0.5, cell.rect.right(), cell.rect.bottom() - 0.5);
			// Tested after drawing, so the row crossing the lower edge of the update area still
			// gets its lines.
			if(rowBottom > update.bottom())
				break;
		}
	});
	return true;
}

// ---- column moves ----

std::optional<uint64> RowView::beginColumnMove(uint32 column, const UI::MouseEvent& event)
{
	// One move at a time, and only for a moveable column of a table with rows. The token is always
	// 1, since no second move can exist beside it.
	if(columnMove || cells.empty() || column >= cells.front().size() || column >= setup->columns.size() ||
	   !setup->columns[column].moveable)
		return std::nullopt;
	IPtr<UView> keep(this);
	// Must precede the controller, whose snapshot takes only views that exist.
	realizeVisibleCells();
	auto controller = Core::ReferencePtr<ColumnMoveController>::adopt(
	    new ColumnMoveController(this, headerView, std::make_shared<const Setup>(*setup), column));
	if(!controller->init(event))
	{
		// The snapshot may have taken cell views already.
		controller.reset();
		// Works because columnMove is not set yet; otherwise the pass would be refused and the
		// taken cells would stay empty.
		updateCellViews(true);
		return std::nullopt;
	}
	columnMove = controller;
	if(UWindow* window = getWindow(); window && window->getFocusView())
		window->setFocusView(nullptr);
	return uint64(1);
}

void RowView::trackColumnMove(uint64 token, const UI::MouseEvent& event)
{
	if(token != 1 || !columnMove)
		return;
	// Keeps the controller alive even if handling the event ends the move and resets the member.
	Core::ReferencePtr<ColumnMoveController> keep = columnMove;
	keep->move(event);
}

std::vector<uint32> RowView::endColumnMove(uint64 token, bool cancel)
{
	if(token != 1 || !columnMove)
		return {};
	IPtr<UView> keep(this);
	// Read before the controller goes. A cancelled move reports the identity, so an order of 2, 0,
	// 1 becomes 0, 1, 2. The reset also has to come before updateSetup, because no layout pass
	// runs while a move is set.
	std::vector<uint32> order = columnMove->getOrder();
	columnMove.reset();
	if(cancel)
		for(uint32 k = 0; k < order.size(); ++k)
			order[k] = k;
	// The moved cells come back under the delegate's setup.
	updateSetup();
	return order;
}

// Moves the column's visible cell views into a new view that can be shown on its own. The cells
// are left without views until the next layout pass creates them again.
IPtr<UDrawableView> RowView::createColumnSnapshot(uint32 column)
{
	if(column >= setup->columns.size() || cells.empty() || column >= cells.front().size())
		return nullptr;
	const Geometry::Rect& head = cells.front()[column].rect;
	auto snapshot = owned(new UDrawableView(Rect(), nullptr));
	snapshot->setRect(Geometry::Rect{{head.origin.x, 0}, {head.size.width, getPreciseClientRect().size.height}}, false);
	const Geometry::Rect visible = getPreciseVisibleFrameRect();
	for(std::vector<CellLayout>& row : cells)
	{
		CellLayout& cell = row[column];
		if(cell.rect.bottom() < visible.top())
			continue;
		if(cell.rect.top() > visible.bottom())
			break;
		if(!cell.view)
			continue;
		IPtr<UView> view = std::move(cell.view);
		removeFromParent(view);
		Geometry::Rect frame = view->getPreciseFrameRect();
		// The snapshot itself stands at the column's left edge, so its cells start at 0 inside it;
		// their vertical places stay the same.
		frame.origin.x = 0;
		view->setRect(frame, false);
		snapshot->addView(view);
	}
	return snapshot;
}

Geometry::Rect RowView::getVisibleColumnRect(uint32 column)
{
	if(cells.empty() || column >= cells.front().size())
		return {};
	const Geometry::Rect& head = cells.front()[column].rect;
	Geometry::Rect rect{{head.origin.x, head.origin.y}, {head.size.width, getPreciseClientRect().size.height}};
	Geometry::Rect visible = getPreciseVisibleClientRect();
	// Intersects the column with the visible area: a column from 80 to 180 seen through 100 to 400
	// gives 100 to 180. Without overlap the result is an empty rectangle.
	double left = std::max(rect.left(), visible.left());
	double top = std::max(rect.top(), visible.top());
	double right = std::min(rect.right(), visible.right());
	double bottom = std::min(rect.bottom(), visible.bottom());
	if(right <= left || bottom <= top)
		return {};
	return {{left, top}, {right - left, bottom - top}};
}

// Places the cell views in a trial order, where order[k] is the original column at position k.
// Widths 100, 50 and 80 in the order 2, 0, 1 start at 0, 80 and 180.
void RowView::moveColumnCells(const std::vector<uint32>& order)
{
	if(cells.empty())
		return;
	double x = 0;
	for(size_t k = 0; k < order.size(); ++k)
	{
		const uint32 column = order[k];
		if(column >= cells.front().size())
			continue;
		// Read from the cell rectangles, which keep the original order during the move. The
		// setup's widths are overwritten by position below, so reading them here would go wrong on
		// a second call.
		const double width = cells.front()[column].rect.size.width;
		for(std::vector<CellLayout>& row : cells)
			if(column < row.size() && row[column].view)
			{
				Geometry::Rect frame = row[column].view->getPreciseFrameRect();
				frame.origin.x = x;
				row[column].view->setRect(frame, true);
			}
		if(k < setup->columns.size())
			setup->columns[k].width = width;
		x += width;
	}
}

// ---- the scale of the window ----

void RowView::tellPixelScale()
{
	if(UWindow* window = getWindow(); window && delegate)
		delegate->setPixelScaleFactor(window->getPixelScaleFactor());
}

void RowView::backingScaleChanged(const UI::ScaleEvent&)
{
	tellPixelScale();
}

void RowView::renderScaleChanged(const UI::ScaleEvent&)
{
	tellPixelScale();
}

IPtr<UScrollView> createTableScrollView(const Geometry::Rect& rect, IDelegate* delegate)
{
	Rect frame = toTruncatedRect(rect);
	// The body is the scroll view's client: it starts at the client area's origin.
	auto* rowView = new RowView(Rect(0, 0, frame.getWidth(), frame.getHeight()), delegate);
	auto* policy = new RowView::TraversalPolicy(rowView);
	rowView->setFocusTraversalPolicy(policy);
	policy->release();
	return owned(new UScrollView(frame, rowView, 0, 16));
}

} // namespace Quillmark::TableView
