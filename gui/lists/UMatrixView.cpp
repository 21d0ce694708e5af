/*
 * Connects a scrolling client, a row scale, a column list, a content definition and an optional
 * header into one list view. Changes to row count, row height or columns go through
 * computeClientRect and applyClientRect, which resize the client and refresh the scroll bars.
 * Selection has two modes: the view keeps a bit set, or, with kDefinitionSelects, the definition
 * answers for its rows and the bit set is left aside. The view holds references on the scale, list
 * and definition and gives them back in its destructor. Looks arrive when the view is attached, so
 * before that code falls back to fixed metrics and the global scheme.
 */
#include "gui/lists/UMatrixView.h"

#include "base/FMessenger.h"
#include "base/Saturate.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/controls/UScale.h"
#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UColumnView.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/UScheme.h"

#include <cstdlib>

namespace Quillmark {

namespace UMatrixViewDetail {

// The device client of an offscreen bitmap: ports made for it draw into the bitmap.
class OffscreenClient : public GTK::IDeviceClient
{
public:
	explicit OffscreenClient(GTK::Bitmap* bitmap) : device(Core::ReferencePtr<GTK::IPhysicalDevice>::adopt(new GTK::Offscreen(bitmap))), size(bitmap->getWidth(), bitmap->getHeight()) {}
	// The port gets the whole bitmap as its bounds with the origin at 0, 0, so drawing coordinates
	// are bitmap coordinates.
	void attachPort(AttachRequest& request) override
	{
		request.physicalDevice = device;
		device->getClipRect(request.savedClip);
		request.bounds = Rect(0, 0, size.x, size.y);
		request.origin = {0, 0};
		request.visible = {0, 0, double(size.x), double(size.y)};
	}
	void preparePort(PrepareRequest&) override {}

private:
	Core::ReferencePtr<GTK::IPhysicalDevice> device;
	Point size;
};

// The fallback serves a view that has no scheme, which lets the constructor compute its geometry.
int32 schemeMetric(const UView& view, int32 metric, int32 fallback)
{
	UScheme* scheme = view.getScheme();
	return scheme ? scheme->getMetric(metric) : fallback;
}

// Calls the function for every set bit, in order.
template <class Function>
void forEachSetBit(const BitSet& bits, Function function)
{
	// Clearing the lowest set bit on each pass visits the bits in rising order: a word of binary
	// 1010 yields 1, then 3, and bit 3 of word 1 is row 35. The loop ends at zero, so the bit
	// count is never asked of a zero word. Bits past the set's size are skipped.
	for(uint32 word = 0; word < bits.getWordCount(); word++)
		for(uint32 value = bits.getWord(word); value != 0; value &= value - 1)
		{
			const uint32 bit = word * 32 + uint32(__builtin_ctz(value));
			if(bit < bits.getSize())
				function(int32(bit));
		}
}

} // namespace UMatrixViewDetail

UMatrixView::UMatrixView(const Rect& rect, uint64 styleBits, UMatrixDef* definition, UColumnList* list, int32 headerHeight)
: UScrollView(rect, nullptr, styleBits, headerHeight)
{
	using namespace UMatrixViewDetail;
	// Scroll bar updates stay suspended until the client has its computed rectangle, so the
	// half-built layout does not drive them.
	suspendScrollbarUpdates(true);
	if(!list)
	{
		list = new UColumnList(3);
		list->addColumn(100, nullptr, 0, 0, nullptr, UColumnList::kNoMaximum);
	}
	columnList = list;
	columnList->addDependent(this);

	rowScale = new UScale;
	rowScale->setDefaultWidth(schemeMetric(*this, kListRowHeightMetric, 16));

	const int32 barWidth = (style & kVScroll) ? schemeMetric(*this, kScrollbarWidthMetric, 15) : 0;
	// The client is at least as wide as its columns: in a view 300 wide with a bar of 15, columns
	// totalling 400 give 400, and columns totalling 200 give 285.
	const int32 width = saturateInt32(std::max<int64>(int64(getWidth()) - barWidth, columnList->getTotalWidth()));
	client = new UMatrixClient(Rect(0, 0, width, 100), this, (style & kTypeAhead) != 0);
	setClientView(client);

	if(style & kGridToBottom)
		style |= kVerticalGrid;
	// A list with neither selectable rows nor a cell focus has no use for the keyboard focus.
	if(!(style & (kSelectable | kCellFocus)))
		client->setFocusEnabled(false);
	// The definition is asked about cell 0, 0 here before setMatrixDef has linked it to this view,
	// so canFocusCell must not depend on that link.
	if((style & kCellFocus) && definition && definition->canFocusCell(0, 0))
	{
		client->setFocusColumn(0);
		client->setFocusRow(0);
	}
	if((style & kHeader) && getTitleHeight() > 0)
	{
		// kHeader is the request and kHasHeader the result: the second is set here only when the
		// title has a height and a header is really made.
		style |= kHasHeader;
		auto* header = new UColumnView(Rect(0, 0, getWidth(), getTitleHeight()), columnList, client);
		if(style & kStretchLast)
			header->setAttachFlags(kAttachLeft | kAttachTop | kAttachRight);
		setTitleView(header);
	}
	if(style & kStretchLast)
		columnList->addFlags(UColumnList::kStretchLast);

	Rect clientRect;
	computeClientRect(clientRect);
	client->setRect(clientRect, false);
	suspendScrollbarUpdates(false);
	// The definition is linked last, so when it is told its view, the client, scale, columns and
	// header are already in place.
	setMatrixDef(definition);
}

UMatrixView::~UMatrixView()
{
	// The editor goes while the definition it reports to is still there.
	if(client)
		client->removeEditControl();
	if(matrixDef)
	{
		UMatrixDef* old = matrixDef;
		// The member is cleared before the calls that follow, so anything that comes back into the
		// view finds no definition instead of one being let go.
		matrixDef = nullptr;
		// A definition shown by a later view too stays with that one.
		if(old->getMatrixView() == this)
			old->setMatrixView(nullptr);
		old->release();
	}
	if(rowScale)
		rowScale->release();
	rowScale = nullptr;
	if(columnList)
	{
		columnList->removeDependent(this);
		columnList->release();
	}
	columnList = nullptr;
	// A message still queued for this object would otherwise be delivered after its destruction.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<CmObject*>(this));
	// The base class destructor runs after this body, so the client is told now that its owner is
	// gone.
	if(client)
		client->setOwner(nullptr);
}

// ---- geometry ----

int64 UMatrixView::getRowPosition(int64 row) const
{
	// Rows up to the scale's tab count have their own stored positions; later rows add the default
	// height. With 3 tabs, the third ending at 60, and a default height of 16, row 5 starts at 60
	// + 2 * 16 = 92. Without tabs it is a plain product in 64 bits.
	if(row <= 0 || !rowScale)
		return 0;
	const int32 tabs = rowScale->getTabCount();
	const int64 height = rowScale->getDefaultWidth();
	if(tabs == 0)
		return row * height;
	int32 position = 0;
	rowScale->getTabPosition(int32(std::min<int64>(row, tabs)), position);
	return row <= tabs ? position : position + (row - tabs) * height;
}

// The inverse of getRowPosition. Past the stored tabs it divides: with 3 tabs ending at 60 and a
// height of 16, position 91 gives 3 + 31 / 16 = 4 and position 92 gives 5. The result is not
// limited to the row count, so callers must check that themselves.
int32 UMatrixView::getRowAt(int64 position) const
{
	if(position < 0 || !rowScale)
		return -1;
	const int32 tabs = rowScale->getTabCount();
	const int64 height = rowScale->getDefaultWidth();
	const int64 tabsEnd = getRowPosition(tabs);
	if(position >= tabsEnd)
	{
		// Guards the division below against a default height of zero.
		if(height < 1)
			return -1;
		return saturateInt32(tabs + (position - tabsEnd) / height);
	}
	// Searches for the last row that starts at or before the position. With rows starting at 0, 20
	// and 45, position 30 ends at row 1. The middle is rounded up because low = middle would
	// otherwise repeat forever once low and high are neighbours. A scale without tabs never gets
	// here, since its tabsEnd is 0.
	int32 low = 0, high = tabs - 1;
	while(low < high)
	{
		const int32 middle = low + (high - low + 1) / 2;
		if(getRowPosition(middle) <= position)
			low = middle;
		else
			high = middle - 1;
	}
	return low;
}

// Subtracts the bar's width even with kBarsTakeNoRoom, unlike availableWidth, so the two differ
// for such views.
int32 UMatrixView::getColumnAreaWidth() const
{
	return getWidth() - ((style & kVScroll) ? UMatrixViewDetail::schemeMetric(*this, kScrollbarWidthMetric, 15) : 0);
}

int32 UMatrixView::getVisibleWidth() const
{
	return availableWidth();
}

int32 UMatrixView::availableWidth() const
{
	// The room the scroll view keeps for its vertical bar, whether the scheme draws one or not.
	const bool bar = (style & kVScroll) && !(style & kBarsTakeNoRoom);
	return getWidth() - (bar ? UMatrixViewDetail::schemeMetric(*this, kScrollbarWidthMetric, 15) : 0);
}

// Keeps the client's left and top, which carry the scroll offset, and recomputes right and bottom.
// The client is never smaller than the visible area: ten rows of 16 need 160, but in a visible
// height of 400 the client becomes 400 high, so the space below the last row belongs to it too.
void UMatrixView::computeClientRect(Rect& rect) const
{
	using namespace UMatrixViewDetail;
	rect = client ? client->getFrameRect() : Rect();
	const int64 width = std::max<int64>(getColumnAreaWidth(), columnList ? columnList->getTotalWidth() : 0);
	int64 visible = getHeight();
	if((style & kHScroll) && !(style & kBarsTakeNoRoom))
		visible -= schemeMetric(*this, kScrollbarWidthMetric, 15);
	if(style & kTitle)
		visible -= getTitleHeight();
	const int64 height = std::max<int64>(getRowPosition(rowCount), visible);
	rect.right = saturateInt32(int64(rect.left) + width);
	rect.bottom = saturateInt32(int64(rect.top) + height);
}

void UMatrixView::applyClientRect()
{
	if(!client)
		return;
	Rect rect;
	computeClientRect(rect);
	// An unchanged rectangle ends the work here, so callers can apply the layout repeatedly. It
	// also means the scroll bars are not refreshed then, and a caller that changed something else
	// about them must do so itself.
	if(rect != client->getFrameRect())
	{
		client->setRect(rect, true);
		updateScrollbars();
	}
}

bool UMatrixView::getCellRect(int32 columnPosition, int32 row, Rect& cell) const
{
	if(!client)
		return false;
	client->getCellRect(columnPosition, row, cell);
	// Cuts the cell at the visible width. With 285 visible, a cell from 280 to 330 becomes 280 to
	// 285, while one from 300 to 350 ends left of its own start and the method answers false.
	cell.right = std::min(cell.right, getVisibleWidth());
	return cell.right >= cell.left;
}

bool UMatrixView::findCell(const Point& where, int32& column, int32& row, Rect& cell) const
{
	// The outputs are set to -1 first, so they hold no stale cell when the method fails early.
	column = row = -1;
	if(!client)
		return false;
	Point local = where;
	client->windowToLocal(local);
	// Points outside the client are refused here; findCellInClient takes client coordinates and
	// makes no such test.
	if(!client->getClientBounds().pointInside(local))
		return false;
	return client->findCell(local, column, row, cell);
}

bool UMatrixView::findCellInClient(const Point& where, int32& column, int32& row, Rect& cell) const
{
	column = row = -1;
	return client && client->findCell(where, column, row, cell);
}

// ---- columns ----

int32 UMatrixView::getColumnCount() const
{
	return columnList ? columnList->getColumnCount() : 0;
}

void UMatrixView::setColumnList(UColumnList* list)
{
	if(!list)
		return;
	if(list == columnList)
	{
		// The caller's reference on the list the view holds already.
		list->release();
		return;
	}
	if(columnList)
	{
		columnList->removeDependent(this);
		columnList->release();
	}
	columnList = list;
	columnList->addDependent(this);
	// Runs the same path as a change reported by the list: refit, resize, redraw. The member must
	// be set before this, because update recognises the list by comparing pointers.
	update(columnList, 1);
	if(UColumnView* header = getHeaderView())
		header->setColumnList(list);
}

// Widens a column but never narrows it, so calling it for one cell after another leaves the column
// at the widest request.
void UMatrixView::growColumnWidth(int32 column, int32 width)
{
	if(UColumn* entry = columnList ? columnList->findColumn(column) : nullptr)
		if(entry->getWidth() < width)
			columnList->setColumnWidth(column, width);
}

// Gives the whole difference between the available and the total width to one column. With 285
// available and a total of 240, a column of 80 becomes 125; with a total of 300 it becomes 65, or
// its minimum if that is larger.
void UMatrixView::fitColumns()
{
	if(!columnList)
		return;
	const int64 available = availableWidth();
	const int64 total = columnList->getTotalWidth();
	if(total == available)
		return;
	const int32 visible = columnList->countVisibleColumns();
	auto fit = [&](UColumn* column) {
		const int64 width = std::max<int64>(column->getMinimumWidth(), available - total + column->getWidth());
		columnList->setColumnWidth(column->getNumber(), saturateInt32(width));
		if(UView* header = getHeaderView())
			header->invalid();
		else
			invalid();
	};
	// In a list with kSorted the first visible flexible column takes the difference. Without one
	// nothing is fitted, even if kStretchLast is set.
	if(columnList->getFlags() & UColumnList::kSorted)
	{
		for(int32 i = 0; i < visible; i++)
			if(UColumn* column = columnList->getColumnAtIndex(i); column && (column->getFlags() & UColumn::kFlexible))
			{
				fit(column);
				return;
			}
		return;
	}
	// Otherwise the last visible column is fitted, if the style asks for it or it is the only one,
	// and a fixed-width column is left as it is.
	if((style & kStretchLast) || visible == 1)
		if(UColumn* column = columnList->getColumnAtIndex(visible - 1); column && !(column->getFlags() & UColumn::kFixedWidth))
			fit(column);
}

UColumnView* UMatrixView::getHeaderView() const
{
	return castTo<UColumnView>(getTitleView());
}

UColumnHeaderPainter* UMatrixView::getHeaderPainter() const
{
	UColumnView* header = getHeaderView();
	UColumnHeaderPainter* painter = header ? header->getPainter() : nullptr;
	// The caller gets its own reference and has to release it.
	if(painter)
		painter->addRef();
	return painter;
}

UMatrixScheme* UMatrixView::getMatrixScheme() const
{
	UMatrixScheme* scheme = client ? client->getMatrixScheme() : nullptr;
	if(scheme)
		scheme->retain();
	return scheme;
}

// ---- rows ----

int32 UMatrixView::getRowHeight() const
{
	return rowScale ? rowScale->getDefaultWidth() : 0;
}

void UMatrixView::setRowHeight(int32 height)
{
	if(!rowScale)
		return;
	// The scroll step follows the row height only while the two are equal, so a step chosen
	// separately survives. Going from 16 to 20, a step of 16 becomes 20 and a step of 48 stays.
	// The comparison has to come before the scale takes the new height.
	if(getVScrollStep() == rowScale->getDefaultWidth())
		setScrollSteps(getHScrollStep(), height);
	rowScale->setDefaultWidth(height);
	applyClientRect();
	// Needed even after applyClientRect, which skips the bars when the rectangle has not changed,
	// although the scroll step may have.
	updateScrollbars();
	if(client)
		client->invalid();
}

void UMatrixView::setHeaderHeight(double height)
{
	setTitleHeight(height);
	if(UView* header = getTitleView())
		header->setRect(Rect(0, 0, getWidth(), int32(height)), true);
}

void UMatrixView::setRowScale(UScale* scale)
{
	if(scale == rowScale)
		return;
	// The new scale is retained before the old one is released. Unlike setColumnList and
	// setMatrixDef, this takes a reference of its own and the caller keeps theirs.
	if(scale)
		scale->addRef();
	if(rowScale)
		rowScale->release();
	rowScale = scale;
}

void UMatrixView::setRowCount(int32 count)
{
	// An equal count returns without a redraw, so new content in the same number of rows has to be
	// shown through invalidateRow.
	if(count < 0 || count == rowCount)
		return;
	const int32 old = rowCount;
	int32 select = -1;
	if(count > 0)
	{
		// The row to select is worked out while the old count and selection bits are still there,
		// and selected after both have changed, because selectRow refuses rows beyond the current
		// count.
		if(style & kDefinitionSelects)
		{
			bool focusWasSet = client && client->getFocusRow() != -1;
			int32 first = -1;
			if(client && !focusWasSet && matrixDef)
			{
				// With no focus row yet, the first row the definition reports as selected receives
				// the focus, without being selected again.
				for(int32 row = 0; row < count && first < 0; row++)
					if(matrixDef->isRowSelected(row))
						first = row;
				if(first >= 0)
					client->setFocusRow(first);
			}
			if((first < 0 || focusWasSet) && (style & kNeverEmpty) && old == 0)
				select = 0;
		}
		else if(style & kNeverEmpty)
		{
			// kNeverEmpty picks row 0 when the list was empty. When it shrinks past the last
			// selected row it picks the new last row: with 10 rows and row 9 selected, a count of
			// 5 selects row 4.
			if(old == 0)
				select = 0;
			else if(count < old && selection.findLast() >= count)
				select = count - 1;
		}
	}
	rowCount = count;
	selection.setSize(uint32(count));
	if(select >= 0)
	{
		// selectRow moves the focus only when there is none, so the old focus is cleared to let
		// the chosen row have it.
		if(client)
			client->setFocusRow(-1);
		selectRow(select);
	}
	applyClientRect();
	updateScrollbars();
	if(!getHeaderView())
		fitColumns();
	// Fitting the columns can change the total width, so the rectangle is applied again
	// afterwards.
	applyClientRect();
	if(client)
		client->invalid();
	deferUpdate(1);
}

bool UMatrixView::isRowSelected(int32 row) const
{
	if(row < 0)
		return false;
	// The definition's answer is final in this mode. The row is not checked against the count, so
	// the definition has to cope with larger indices.
	if(style & kDefinitionSelects)
		return matrixDef && matrixDef->isRowSelected(row);
	return row < rowCount && selection.isSet(uint32(row));
}

void UMatrixView::selectRow(int32 row)
{
	if(row < 0 || row >= rowCount)
		return;
	// deselectAll also clears the focus row, which is why the selected row becomes the focus
	// further down.
	if(style & kSingleSelection)
		deselectAll();
	if(style & kDefinitionSelects)
	{
		if(matrixDef)
			matrixDef->rowSelected(row);
		if(client && client->getFocusRow() == -1)
			client->setFocusRow(row);
		return;
	}
	// The first row of a new selection becomes its anchor. This must be tested before the bit is
	// set, when the selection can still be seen to be empty.
	if(selection.isEmpty() && client)
		client->setAnchorRow(row);
	selection.set(uint32(row));
	if(matrixDef)
		matrixDef->rowSelected(row);
	if(client)
	{
		if(client->getFocusRow() == -1)
			client->setFocusRow(row);
		client->invalidateRow(row);
	}
	deferUpdate(1);
}

void UMatrixView::deselectRow(int32 row)
{
	if(row < 0)
		return;
	if(style & kDefinitionSelects)
	{
		if(matrixDef)
			matrixDef->rowDeselected(row);
		return;
	}
	// A row past the count has no bit to clear, but the definition is still told about it below.
	if(row < rowCount)
		selection.clear(uint32(row));
	if(client && client->getFocusRow() == row)
		client->setFocusRow(-1);
	if(matrixDef)
		matrixDef->rowDeselected(row);
	if(client)
		client->invalidateRow(row);
	deferUpdate(1);
}

void UMatrixView::selectAll()
{
	// Rows already selected are skipped, so the definition does not hear rowSelected for them
	// again.
	for(int32 row = 0; row < rowCount; row++)
		if(!isRowSelected(row))
			selectRow(row);
}

void UMatrixView::invertSelection()
{
	for(int32 row = 0; row < rowCount; row++)
		isRowSelected(row) ? deselectRow(row) : selectRow(row);
}

// The definition hears allRowsDeselected once and then rowDeselected for the rows that were
// selected, so it must accept both for the same change.
void UMatrixView::deselectAll()
{
	if(matrixDef)
		matrixDef->allRowsDeselected();
	if(style & kDefinitionSelects)
	{
		for(int32 row = 0; row < rowCount; row++)
			if(isRowSelected(row))
				deselectRow(row);
	}
	else
	{
		// The rows are collected first because deselectRow clears bits in the set and calls the
		// definition while the list is being worked through.
		std::vector<int32> rows;
		UMatrixViewDetail::forEachSetBit(selection, [&](int32 row) { rows.push_back(row); });
		for(int32 row : rows)
			deselectRow(row);
	}
	// The focus can sit on a row that was not selected and so was not handled above. Its number is
	// kept so that the row can be redrawn once the focus has left.
	if(client && client->getFocusRow() != -1)
	{
		const int32 old = client->getFocusRow();
		client->setFocusRow(-1);
		client->invalidateRow(old);
	}
}

int32 UMatrixView::countSelectedRows() const
{
	if(!(style & kDefinitionSelects))
		return selection.countSetBits();
	int32 count = 0;
	// Asks the definition about every row, so in this mode the cost grows with the row count.
	for(int32 row = 0; row < rowCount; row++)
		count += isRowSelected(row) ? 1 : 0;
	return count;
}

int32 UMatrixView::getFirstSelectedRow() const
{
	if(style & kDefinitionSelects)
	{
		for(int32 row = 0; row < rowCount; row++)
			if(isRowSelected(row))
				return row;
		return -1;
	}
	const int32 first = selection.findFirst();
	return first >= 0 ? first : -1;
}

void UMatrixView::invalidateRow(int32 row)
{
	if(!client)
		return;
	if(row == -1)
		client->invalid();
	else if(row >= 0 && row < rowCount)
		client->invalidateRow(row);
}

void UMatrixView::scrollCellIntoView(int32 columnPosition, int32 row)
{
	if(!client || !getScrollClient())
		return;
	Rect cell;
	client->getCellRect(columnPosition, row, cell);
	const Rect& frame = client->getFrameRect();
	const Rect& area = getScrollClient()->getFrameRect();
	// The visible area in client coordinates. A client scrolled down by 200 has a frame top of
	// -200, so an area 300 high shows 200 to 500.
	const Rect visible(-frame.left, -frame.top, -frame.left + area.getWidth(), -frame.top + area.getHeight());
	// For -1 the cell takes the visible extent in that direction, which leaves nothing to scroll
	// there.
	if(columnPosition == -1)
	{
		cell.left = visible.left;
		cell.right = visible.right;
	}
	if(row == -1)
	{
		cell.top = visible.top;
		cell.bottom = visible.bottom;
	}
	// With kKeepHorizontal, a cell that shows more than a tenth of its width does not move the
	// view sideways. For a cell 200 wide, 30 visible is enough and 20 is not.
	if(style & kKeepHorizontal)
	{
		Rect common;
		cell.intersection(visible, common);
		if(!common.isEmpty() && cell.getWidth() / 10 < common.getWidth())
		{
			cell.left = visible.left;
			cell.right = visible.right;
		}
	}
	// A cell taller than the view shows its top.
	if(cell.getHeight() > visible.getHeight())
		cell.bottom = cell.top + visible.getHeight();
	scrollRectIntoView(cell, 0);
}

UBitmap* UMatrixView::createDragBitmap()
{
	const int32 selected = countSelectedRows();
	const int32 height = getRowHeight();
	const int32 width = getWidth();
	// Rows or a view of no size give no image (instead of an image of nothing).
	if(selected == 0 || height <= 0 || width <= 0 || !matrixDef)
		return nullptr;
	const int32 rows = std::min(selected, kMaxDragRows);
	UBitmap* bitmap = UBitmap::create(width, saturateInt32(int64(rows) * height), 1.0);
	if(!bitmap)
		return nullptr;
	UMatrixViewDetail::OffscreenClient target(bitmap);
	// The port is declared after its device client, so it is destroyed first and never outlives
	// the client it draws through.
	GTK::PortDevice port(&target);
	UMatrixScheme* scheme = client ? client->getMatrixScheme() : nullptr;
	UScheme* global = UScheme::getCurrent(UScheme::getDefault());
	port.setFont(scheme ? scheme->getFont() : global->getFont(kListFont));
	int32 drawn = 0;
	// Selected rows are packed without the gaps between them: rows 3, 7 and 9 at a height of 16
	// land at 0, 16 and 32. The strips use the default row height, also for rows with a height of
	// their own.
	for(int32 row = 0; row < rowCount && drawn < rows; row++)
		if(isRowSelected(row))
		{
			const Rect strip(0, drawn * height, width, (drawn + 1) * height);
			port.setClipRect(strip);
			// The definition draws column 0 across the full width, and the clip keeps each row
			// inside its strip.
			matrixDef->drawCell(port, strip, 0, row);
			drawn++;
		}
	return bitmap;
}

intptr_t UMatrixView::customQuery(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e)
{
	return matrixDef ? matrixDef->customQuery(a, b, c, d, e) : 0;
}

// ---- the definition ----

void UMatrixView::setMatrixDef(UMatrixDef* definition)
{
	if(!definition)
		return;
	if(definition == matrixDef)
	{
		// The caller's reference on the definition the view holds already.
		definition->release();
		return;
	}
	if(matrixDef)
	{
		UMatrixDef* old = matrixDef;
		matrixDef = nullptr;
		if(old->getMatrixView() == this)
			old->setMatrixView(nullptr);
		old->release();
	}
	// The member is set before the definition is told, so a definition that asks the view during
	// that call already finds itself there.
	matrixDef = definition;
	matrixDef->setMatrixView(this);
}

// ---- editing and focus ----

void UMatrixView::setEditControl(UView* view, bool focus)
{
	// Without a client nobody takes the view over, so the reference handed in is released here.
	if(client)
		client->setEditControl(view, focus, true);
	else if(view)
		view->release();
}

UView* UMatrixView::getEditControl() const
{
	return client ? client->getEditControl() : nullptr;
}

void UMatrixView::beginTextEdit(const Rect& rect, const char16* text, UMatrixDef* definition, int32 tag, int32 textOption)
{
	if(!client)
		return;
	auto* editor = new UTextEdit(rect, textOption, text, nullptr);
	UMatrixScheme* scheme = client->getMatrixScheme();
	editor->setTextStyle(scheme ? scheme->getFont() : UScheme::getCurrent(UScheme::getDefault())->getFont(kListFont));
	editor->setBackgroundBrush(GTK::Brush(scheme ? scheme->getColor(UMatrixScheme::kBackColor) : UMatrixClient::defaultColor()));
	Binding::Value* value = editor->getValue();
	if(definition && value)
	{
		// The listener is connected before the editor is installed with the focus, so the
		// definition is already listening when editing can begin. The client receives the same
		// pointer along with the value.
		FUnknown* listener = static_cast<CmObject*>(definition);
		value->setListener(listener, tag, false);
		client->setEditedValue(value, listener);
	}
	client->setEditControl(editor, true, true);
}

int32 UMatrixView::getFocusRow() const
{
	return client ? client->getFocusRow() : -1;
}

void UMatrixView::setFocusRow(int32 row)
{
	if(client)
	{
		client->setFocusRow(row);
		// The anchor moves with the focus here; syncFocusRow sets the focus alone, and only when
		// the definition keeps the selection.
		client->setAnchorRow(row);
	}
}

void UMatrixView::syncFocusRow(int32 row)
{
	if(client && (style & kDefinitionSelects))
		client->setFocusRow(row);
}

int32 UMatrixView::getFocusColumn() const
{
	return client ? client->getFocusColumn() : -1;
}

void UMatrixView::setFocusColumn(int32 column)
{
	if(client)
		client->setFocusColumn(column);
}

// ---- view operations ----

void UMatrixView::update(CmObject* changed, int32 message)
{
	// Only this view's own list and scale trigger a new layout. Other senders go to the base class
	// and the definition. The null test keeps an absent sender from matching an absent list.
	const bool fromList = changed && changed == columnList;
	const bool fromScale = changed && changed == rowScale;
	if(!fromList && !fromScale)
	{
		UScrollView::update(changed, message);
		if(matrixDef)
			matrixDef->update(changed, message);
		return;
	}
	if(!client)
		return;
	// Holds the view alive through the calls below, since the definition may react by releasing
	// it.
	IPtr<UMatrixView> keep(this);
	if(fromList)
	{
		if((columnList->getFlags() & UColumnList::kTellDefinition) && matrixDef)
			matrixDef->update(changed, message);
		if(columnList->getFlags() & UColumnList::kFitColumns)
			fitColumns();
	}
	applyClientRect();
	// Brings the column that changed last into view, sideways only because the row is -1. A column
	// without a visible position is skipped.
	if(fromList && getWindow() && columnList->getLastChangedColumn() >= 0)
	{
		const int32 position = columnList->numberToVisibleIndex(columnList->getLastChangedColumn());
		if(position >= 0)
			scrollCellIntoView(position, -1);
	}
	// A transparent list shows what lies behind it, so the whole view is redrawn and not just the
	// client.
	if(style & kTransparent)
		invalid();
	else
		client->update(changed, message);
}

int32 UMatrixView::draw(const Rect& updateRect)
{
	UColumnView* header = getHeaderView();
	// Fills the header's corner above the vertical bar, 285 to 300 in a view 300 wide with a bar
	// of 15. The conditions mirror those under which fitColumns makes the columns end beside the
	// bar.
	if(header && (style & kVScroll) && columnList &&
	   ((style & kStretchLast) || columnList->countVisibleColumns() == 1 || (columnList->getFlags() & UColumnList::kSorted)))
	{
		const int32 bar = UMatrixViewDetail::schemeMetric(*this, kScrollbarWidthMetric, 15);
		header->getPainter()->drawFiller(*this, Rect(getWidth() - bar, 0, getWidth(), getTitleHeight()));
	}
	return UScrollView::draw(updateRect);
}

void UMatrixView::drawBackground(const Rect& updateRect)
{
	if(UMatrixScheme* scheme = client ? client->getMatrixScheme() : nullptr)
	{
		GTK::PortDevice port(this);
		if(scheme->drawBackground(port, Rect(0, 0, getWidth(), getHeight())))
			return;
	}
	UScrollView::drawBackground(updateRect);
}

void UMatrixView::setVisible(bool visible)
{
	UScrollView::setVisible(visible);
	if(UView* header = getTitleView())
		header->setVisible(visible);
}

bool UMatrixView::onKeyDown(const UKeyCode& key)
{
	if(matrixDef && matrixDef->onKeyDown(key))
		return true;
	// Calls UView directly, so key handling in UScrollView is passed over.
	return UView::onKeyDown(key);
}

void UMatrixView::setName(const char16* text)
{
	// With a single column the header shows the view's name as the column's title.
	if(UColumnView* header = getHeaderView(); header && columnList && columnList->getColumnCount() == 1)
	{
		columnList->setColumnTitle(columnList->getColumnAtIndex(0)->getNumber(), text);
		header->invalid();
	}
	UView::setName(text);
}

bool UMatrixView::hasTooltip() const
{
	return matrixDef && matrixDef->hasTooltip();
}

bool UMatrixView::getTooltipAt(const Point& where, String& text, Rect& cell) const
{
	if(!matrixDef || !client)
		return false;
	// The point goes from view to window coordinates, which findCell expects. The cell comes back
	// in client coordinates and is moved the opposite way through the window, keeping its size.
	Point local = where;
	localToWindow(local);
	int32 column = -1, row = -1;
	if(!findCell(local, column, row, cell))
		return false;
	// The cell in this view's coordinates.
	Point origin(cell.left, cell.top);
	client->localToWindow(origin);
	windowToLocal(origin);
	cell = Rect(origin.x, origin.y, origin.x + cell.getWidth(), origin.y + cell.getHeight());
	matrixDef->getTooltip(column, row, text, cell);
	// An empty text counts as no tool tip, and getTooltip then falls back to the view's own.
	return !text.isEmpty();
}

bool UMatrixView::getTooltip(String& text) const
{
	Point where;
	Rect cell;
	if(getMouseLocation(where) && getTooltipAt(where, text, cell))
		return true;
	return UScrollView::getTooltip(text);
}

bool UMatrixView::onSized(const Rect& oldClient)
{
	const bool result = UScrollView::onSized(oldClient);
	fitColumns();
	applyClientRect();
	if(isAttached() && client)
		client->invalid();
	// The second pass works from the layout the first one produced. It costs little when that has
	// settled, since both methods return early if nothing differs.
	fitColumns();
	applyClientRect();
	return result;
}

bool UMatrixView::attached(UView* parent)
{
	const bool result = UScrollView::attached(parent);
	if(!result || !client)
		return result;
	if(UScheme* scheme = getScheme())
		if(UMatrixScheme* made = scheme->createMatrixScheme())
		{
			// The client adopts the scheme before the properties are applied, so code reached from
			// applyProperties finds it in place. The properties must have been set before
			// attaching to have an effect here.
			client->adoptMatrixScheme(made);
			made->applyProperties(this, schemeProperties);
			client->applyDialogBackground();
		}
	// The bars exist now: the columns fit beside them.
	fitColumns();
	applyClientRect();
	return result;
}

// ---- skin elements ----

uint64 UMatrixView::styleFromNode(const FViewNode* node)
{
	const char8* text = node ? node->findAttribute("style") : nullptr;
	if(!text || !*text)
		return 0;
	char* end = nullptr;
	const unsigned long long value = std::strtoull(text, &end, 0);
	// The number has to fill the whole attribute; trailing characters give 0, meaning no styles.
	// Base 0 accepts prefixes, so "0x200000" is kSelectable, while a leading zero is read as
	// octal.
	return end && *end == 0 ? uint64(value) : 0;
}

SchemeProperties UMatrixView::propertiesFromNode(const FViewNode* node)
{
	SchemeProperties properties;
	if(!node)
		return properties;
	// Order and repeated names are kept, and children of other kinds are skipped.
	for(FTagNode* child : node->getChildren())
		if(child->getKind() == kSkinProperty)
			properties.emplace_back(child->getName(), child->getData());
	return properties;
}

} // namespace Quillmark
