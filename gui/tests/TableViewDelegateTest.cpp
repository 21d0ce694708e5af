// The table view's delegate layers: event routing, column-resize drags, pixel alignment, the
// resize controller's fitting and the stored column, sort and selection state.

#include "archive/FAttributes.h"
#include "base/FVariant.h"
#include "gui/lists/table/BasicTableViewDelegate.h"
#include "gui/lists/table/ColumnResizeController.h"

#include "TableViewColumns.h"
#include "graphics/UBitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>

namespace Quillmark::TableView {
namespace {

// Records what the delegate tells its row view.
class RecordingTableView : public Core::ReferenceImpl<IView>
{
public:
	void updateSetup() override { ++setups; }
	void updateSelection(const std::vector<uint32>& rows) override { selections.push_back(rows); }
	void scrollToCell(Cell cell) override { scrolled.push_back(cell); }
	void focusCell(Cell) override {}
	std::optional<Cell> findCell(const Geometry::Point&) override { return std::nullopt; }
	std::optional<Geometry::Rect> getCellRect(Cell) override { return std::nullopt; }
	IPtr<UView> getCellView(Cell) override { return nullptr; }
	uint32 getVisibleRowCount() override { return 3; }
	// An empty answer means the view starts no move, so the two methods below can stay without
	// effect.
	std::optional<uint64> beginColumnMove(uint32, const UI::MouseEvent&) override { return std::nullopt; }
	void trackColumnMove(uint64, const UI::MouseEvent&) override {}
	std::vector<uint32> endColumnMove(uint64, bool) override { return {}; }
	DragImage createDragImage(const UI::MouseEvent&, std::optional<uint32>) override { return {}; }

	// A running total that the fixture's own calls may already have raised. A test that needs an
	// exact answer takes a copy first and compares with that, not with zero.
	int32 setups = 0;
	std::vector<std::vector<uint32>> selections;
	std::vector<Cell> scrolled;
};

// Counts the presses that reach it and consumes them.
class CountingSelection : public Core::ReferenceImpl<IRowSelectionController, std::atomic<int32>>
{
public:
	// The comma expression counts the press and then answers kConsumed. The event itself is left
	// unmarked.
	int32 onRowMouseDown(uint32, UI::MouseEvent&) override { return ++downs, kConsumed; }
	int32 onRowMouseUp(uint32, UI::MouseEvent&) override { return kNotConsumed; }
	// The delegate passes this answer on as it is: the test expects kNeutral back from
	// onCellMouseMoved.
	int32 onRowMouseMoved(uint32, UI::MouseEvent&) override { return kNeutral; }
	void onCellFocused(Cell) override {}
	// One wanted key, which onKey then declines. That lets a test see the delegate list the key
	// and still turn kKeyNotHandled into kNotConsumed.
	std::unordered_set<uint32> getWantedKeys() override { return {9}; }
	int32 onKey(uint32) override { return kKeyNotHandled; }
	void setRowCount(uint32 count) override { rowCounts.push_back(count); }
	void setupActions(UView*) override {}
	UView* getNextFocusView(UView*, int32) override { return nullptr; }

	int32 downs = 0;
	std::vector<uint32> rowCounts;
};


// Holds a delegate with columns 10, 20 and 30, each 100 wide with limits 20 to 400. Column 10 is
// not compressible, so fitting and compensation change 20 and 30 while 10 moves only when a test
// resizes it. The recording view stands in for the row view.
class TableViewDelegateTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		BasicTableViewDelegate::create(delegate);
		// This is the delegate's own list, not a copy. Edits made through it reach the setup's
		// separate column records only with syncSetupColumns().
		ColumnList& list = *delegate->getColumnList();
		list.addColumn(TableViewTesting::tableColumn(10, 100, Column::kMoveable | Column::kSortable));
		list.addColumn(TableViewTesting::tableColumn(20, 100, Column::kCompressible | Column::kHideable));
		list.addColumn(TableViewTesting::tableColumn(30, 100, Column::kCompressible | Column::kSortable));
		list.setTitle(10, u"Name");
		list.setTitle(30, u"Size");
		delegate->getMutableSetup().rowCount = 10;
		delegate->getMutableSetup().rowHeight = 20;
		delegate->syncSetupColumns();
		delegate->attachView(view.get());
		// The first size report fits the columns: 300 fill the view exactly.
		delegate->setViewSize(300, 200);
	}
	// view is declared after delegate and is therefore released first. Detaching here ends their
	// link while both objects still exist.
	void TearDown() override { delegate->detachView(view.get()); }

	// kind and buttons get the same value, and a button of 0 makes a plain hover. Only x matters
	// to the resize tests, so y is fixed.
	UI::MouseEvent press(double x, uint8 button = UI::MouseEvent::kLeftButton, uint8 modifiers = 0)
	{
		UI::MouseEvent event;
		event.position = {x, 5};
		event.kind = button;
		event.buttons = button;
		event.modifiers = modifiers;
		return event;
	}
	// Reads the column list in list order, hidden columns included. The setup, which holds the
	// visible ones, is checked separately.
	std::vector<double> widths() const
	{
		std::vector<double> result;
		for(const Column& column : delegate->getColumnList()->getColumns())
			result.push_back(column.width);
		return result;
	}

	Core::ReferencePtr<BasicTableViewDelegate> delegate;
	Core::ReferencePtr<RecordingTableView> view = Core::ReferencePtr<RecordingTableView>::adopt(new RecordingTableView);
};

TEST(TableViewPixelAlignmentTest, LengthsRoundUpToWholeDevicePixels)
{
	// The value is scaled, rounded up and scaled back: 17.3 at 2.0 is 34.6, then 35, then 17.5. A
	// scale that is NaN, zero or negative counts as 1, which gives 18. A result too large for
	// int32 stops at its maximum.
	const struct
	{
		double value, scale, aligned;
	} cases[] = {{17.3, 2.0, 17.5}, {17.3, 1.0, 18.0}, {17.5, 2.0, 17.5}, {18, 1.0, 18},
	             {17.3, std::numeric_limits<double>::quiet_NaN(), 18.0}, {17.3, 0.0, 18.0}, {17.3, -2.0, 18.0},
	             {1e12, 1.0, double(std::numeric_limits<int32>::max())}};
	for(const auto& entry : cases)
		EXPECT_DOUBLE_EQ(alignToPixels(entry.value, entry.scale), entry.aligned) << entry.value << " at " << entry.scale;

	TableView::Setup whole;
	whole.rowHeight = 18;
	whole.headerHeight = 20;
	whole.columns = {{100, true, true}, {50, false, true}};
	// An empty answer means that nothing had to change: 18, 20, 100 and 50 are whole at both
	// scales, so no copy is needed.
	EXPECT_FALSE(makePixelAligned(whole, 1.0));
	EXPECT_FALSE(makePixelAligned(whole, 2.0));
	TableView::Setup fractional = whole;
	fractional.rowHeight = 17.3;
	fractional.columns[1].width = 50.2;
	fractional.appendRowRange({30.1, 2, 1, false, true});
	fractional.resizeHandleWidth = 3.3;
	std::optional<TableView::Setup> aligned = makePixelAligned(fractional, 2.0);
	ASSERT_TRUE(aligned);
	// At scale 2 the steps are halves: 50.2 becomes 100.4, 101 and then 50.5, and the row range's
	// 30.1 becomes 60.2, 61 and then 30.5. The handle width is not aligned and keeps its 3.3,
	// where rounding would have made it 3.5.
	EXPECT_DOUBLE_EQ(aligned->rowHeight, 17.5);
	EXPECT_DOUBLE_EQ(aligned->columns[1].width, 50.5);
	EXPECT_DOUBLE_EQ(aligned->columns[0].width, 100);
	EXPECT_DOUBLE_EQ(aligned->rowRanges[0].height, 30.5);
	EXPECT_DOUBLE_EQ(aligned->resizeHandleWidth, 3.3);
}

TEST_F(TableViewDelegateTest, TheAlignedCopyIsWhatTheViewsGet)
{
	// The addresses are compared, not the values: as long as no length needs aligning, the views
	// get the stored setup itself.
	EXPECT_EQ(&delegate->getSetup(), &delegate->getStoredSetup());
	delegate->getMutableSetup().rowHeight = 17.3;
	delegate->setPixelScaleFactor(2.0);
	EXPECT_TRUE(delegate->hasAlignedSetup());
	EXPECT_DOUBLE_EQ(delegate->getSetup().rowHeight, 17.5);
	EXPECT_DOUBLE_EQ(delegate->getStoredSetup().rowHeight, 17.3);
	// 18 is 36 whole pixels at scale 2, so setupChanged() drops the aligned copy and getSetup()
	// falls back to the stored setup.
	delegate->getMutableSetup().rowHeight = 18;
	delegate->setupChanged();
	EXPECT_FALSE(delegate->hasAlignedSetup());
	EXPECT_GE(view->setups, 2);
}

TEST_F(TableViewDelegateTest, OnlyLeftPressesReachTheSelectionControllerAndSettingItTwiceKeepsIt)
{
	// adopt() takes over the reference that new created and adds none. The count of 2 below is
	// therefore this variable plus the delegate; setting the same controller again must neither
	// add a reference nor drop the last one.
	auto selection = Core::ReferencePtr<CountingSelection>::adopt(new CountingSelection);
	delegate->setSelectionController(selection);
	delegate->setSelectionController(selection);
	EXPECT_EQ(selection->referenceCount(), 2);
	UI::MouseEvent right = press(10, UI::MouseEvent::kRightButton);
	EXPECT_EQ(delegate->onCellMouseDown({1, 0}, right), kNotConsumed);
	EXPECT_EQ(selection->downs, 0);
	UI::MouseEvent left = press(10);
	EXPECT_EQ(delegate->onCellMouseDown({1, 0}, left), kConsumed);
	EXPECT_EQ(selection->downs, 1);
	// The controller's neutral answer becomes "not consumed"; a key it leaves is not consumed.
	EXPECT_EQ(delegate->onCellMouseMoved({1, 0}, left), kNeutral);
	EXPECT_EQ(delegate->onKey(9), kNotConsumed);
	EXPECT_EQ(delegate->getWantedKeys().count(9), 1u);
	// setupChanged() also hands the row count to the selection controller. The 10 comes from
	// SetUp.
	delegate->setupChanged();
	EXPECT_EQ(selection->rowCounts.back(), 10u);

	// The controller edits the delegate's own vector in place: no copy, the view is told.
	delegate->getSelectedRows() = {4, 2};
	// The argument is the very vector that is being set, so setRowSelection() must not clear its
	// own before reading the argument. The order 4, 2 also shows that the rows are not sorted.
	delegate->setRowSelection(delegate->getSelectedRows());
	ASSERT_FALSE(view->selections.empty());
	EXPECT_EQ(view->selections.back(), (std::vector<uint32>{4, 2}));
	delegate->setSelectionController(nullptr);
	EXPECT_EQ(selection->referenceCount(), 1);
}

TEST_F(TableViewDelegateTest, ResizeDragsRoundTheirDistanceAndOptionAloneDoesNotCompensate)
{
	bool claimed = false;
	UI::MouseEvent hover = press(100, 0);
	// Hovering alone already claims the handle and consumes the event, before any button is down.
	delegate->onColumnResizeEvent(0, kResizeHover, hover, claimed);
	EXPECT_TRUE(claimed);
	EXPECT_TRUE(hover.consumed);

	// The press stores x = 100 as the position from which the drag distances are measured.
	UI::MouseEvent down = press(100);
	delegate->onColumnResizeEvent(0, kResizePress, down, claimed);
	ASSERT_TRUE(delegate->getResizeDrag());
	// 0.4 rounds to nothing; the reference position stays, so 0.5 more makes 0.9: one unit.
	UI::MouseEvent drag = press(100.4);
	delegate->onColumnResizeEvent(0, kResizeDrag, drag, claimed);
	EXPECT_EQ(widths(), (std::vector<double>{100, 100, 100}));
	drag = press(100.9);
	delegate->onColumnResizeEvent(0, kResizeDrag, drag, claimed);
	EXPECT_EQ(widths(), (std::vector<double>{101, 99, 100}));
	// The reference moved along when the unit was applied. Measured from the press at 100, this
	// position would again round to nothing and the widths would stay at 101 and 99; measured from
	// the new reference it takes one unit back.
	drag = press(100.4);
	delegate->onColumnResizeEvent(0, kResizeDrag, drag, claimed);
	EXPECT_EQ(widths(), (std::vector<double>{100, 100, 100}));
	EXPECT_TRUE(claimed);

	// Option alone: no compensation; Option with Shift compensates.
	drag = press(110.4, UI::MouseEvent::kLeftButton, UI::MouseEvent::kOption);
	// The ten units go to the first column alone, so the total becomes 310 in a view of 300. The
	// next drag depends on this overflow.
	delegate->onColumnResizeEvent(0, kResizeDrag, drag, claimed);
	EXPECT_EQ(widths(), (std::vector<double>{110, 100, 100}));
	// Compensation is on again, but the columns already exceed the view, so the second one keeps
	// its 100 while the first grows by another ten.
	drag = press(120.4, UI::MouseEvent::kLeftButton, UI::MouseEvent::kOption | UI::MouseEvent::kShift);
	delegate->onColumnResizeEvent(0, kResizeDrag, drag, claimed);
	EXPECT_EQ(widths(), (std::vector<double>{120, 100, 100})) << "a table wider than the view squeezes nothing";
	// The drag brings the setup up to date by itself; the test makes no syncSetupColumns() call
	// here.
	EXPECT_EQ(delegate->getSetup().columns[0].width, 120);

	UI::MouseEvent up = press(120);
	delegate->onColumnResizeEvent(0, kResizeRelease, up, claimed);
	EXPECT_FALSE(claimed);
	EXPECT_FALSE(delegate->getResizeDrag());
	// A press with another button clears the drag and leaves claimed alone.
	claimed = true;
	// claimed was set to true beforehand because the release left it false: a press that wrote
	// false could not be told from one that wrote nothing.
	UI::MouseEvent other = press(100, UI::MouseEvent::kRightButton);
	delegate->onColumnResizeEvent(0, kResizePress, other, claimed);
	EXPECT_TRUE(claimed);
	EXPECT_FALSE(delegate->getResizeDrag());
}

TEST_F(TableViewDelegateTest, AOneColumnTableIgnoresResizeEvents)
{
	// Visible columns are what counts: the list still has three, but with two hidden the table has
	// no neighbour to trade width with. Even the hover, which claims a handle in the test above,
	// must do nothing.
	ColumnList& list = *delegate->getColumnList();
	list.getColumns()[1].flags |= Column::kHidden;
	list.getColumns()[2].flags |= Column::kHidden;
	delegate->syncSetupColumns();
	bool claimed = false;
	for(uint8 phase : {kResizeHover, kResizePress, kResizeDrag, kResizeRelease})
	{
		UI::MouseEvent event = press(100);
		delegate->onColumnResizeEvent(0, phase, event, claimed);
		EXPECT_FALSE(claimed);
		EXPECT_FALSE(event.consumed);
	}
}

TEST_F(TableViewDelegateTest, TheResizeControllerKeepsWiderColumnsUntilTheViewOutgrowsThem)
{
	// The cast relies on the delegate having created its standard resize controller, since no test
	// replaces it.
	auto* controller = static_cast<ColumnResizeController*>(delegate->getColumnResizeController());
	EXPECT_DOUBLE_EQ(controller->getViewWidth(), 300);
	// The user widened the columns 150 past a 400 view.
	delegate->setViewSize(400, 200);
	EXPECT_DOUBLE_EQ(delegate->getColumnList()->getTotalWidth(), 400);
	// Without compensation the first column goes from 100 to 250, which puts the total 150 above
	// the view.
	ASSERT_TRUE(controller->resizeColumn(0, false, 150));
	EXPECT_DOUBLE_EQ(delegate->getColumnList()->getTotalWidth(), 550);
	const int32 before = view->setups;
	// The columns are wider than the view both before and after this change, so they are not
	// fitted and the widths the user chose survive. At 600 the view is wider than their 550, and
	// fitting starts again.
	delegate->setViewSize(380, 200);
	EXPECT_DOUBLE_EQ(delegate->getColumnList()->getTotalWidth(), 550);
	delegate->setViewSize(600, 200);
	EXPECT_DOUBLE_EQ(delegate->getColumnList()->getTotalWidth(), 600);
	EXPECT_GT(view->setups, before);
	// A refused resize announces nothing; sizes that are not finite are ignored.
	const int32 settled = view->setups;
	// There is no column 9, so the controller answers false and must not call updateSetup().
	EXPECT_FALSE(controller->resizeColumn(9, true, 10));
	delegate->setViewSize(std::numeric_limits<double>::infinity(), 10);
	EXPECT_EQ(view->setups, settled);
	EXPECT_DOUBLE_EQ(controller->getViewWidth(), 600);
}

TEST_F(TableViewDelegateTest, TheStoredStateComesBackAndTheFlagForTitleViewsKeepsWidths)
{
	ColumnList& list = *delegate->getColumnList();
	// The entries are old positions in their new order, so 10, 20, 30 becomes 30, 10, 20. The
	// edits below by index therefore change column 30 (width 140) and column 20 (hidden).
	list.reorderVisibleColumns({2, 0, 1});
	list.getColumns()[0].width = 140;
	list.getColumns()[2].flags |= Column::kHidden;
	list.setSortColumn(30, 0);
	delegate->syncSetupColumns();
	delegate->setRowSelection({7, 3});
	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_EQ(delegate->writeState(*stored), 0);
	// The count includes the hidden column. readState() compares it with the size of its own list.
	EXPECT_EQ(stored->getInt64Value("ColumnCount"), 3);

	Core::ReferencePtr<BasicTableViewDelegate> other;
	BasicTableViewDelegate::create(other);
	// The same ids in their original order, with other flags and no sort. What readState()
	// restores must be matched by id, not by position.
	for(uint64 id : {10, 20, 30})
		other->getColumnList()->addColumn(TableViewTesting::tableColumn(id, 100, Column::kCompressible));
	ASSERT_EQ(other->readState(*stored), 0);
	const std::vector<Column>& read = other->getColumnList()->getColumns();
	EXPECT_EQ(read[0].id, 30u);
	EXPECT_EQ(read[1].id, 10u);
	EXPECT_EQ(read[2].id, 20u);
	EXPECT_DOUBLE_EQ(read[0].width, 140);
	EXPECT_FALSE(read[2].isVisible());
	EXPECT_EQ(other->getColumnList()->getSortColumn(), std::make_pair(uint64(30), int32(0)));
	EXPECT_EQ(other->getSelectedRows(), (std::vector<uint32>{7, 3}));
	// readState() publishes the result itself: two visible columns are in the setup without a
	// sync, although no view is attached.
	EXPECT_EQ(other->getSetup().columns.size(), 2u);

	const double total = list.getTotalWidth();
	// Switching the menu off must not refit the columns or set the sort anew, so both are compared
	// with their values from before.
	delegate->setNoColumnHidingMenu(true);
	EXPECT_TRUE(delegate->getNoColumnHidingMenu());
	EXPECT_DOUBLE_EQ(list.getTotalWidth(), total);
	EXPECT_EQ(list.getSortColumn(), std::make_pair(uint64(30), int32(0)));
}

// A stored state by hand: entries of (id, width, hidden), rows and an optional sort.
IPtr<FAttributes> storedState(int64 count, const std::vector<std::tuple<int64, double, int64>>& columns,
                              const std::vector<int64>& rows, bool sorted)
{
	IPtr<FAttributes> state = owned(new FAttributes);
	// The count is a parameter of its own, so a test can store one that contradicts the number of
	// entries.
	state->setValue("ColumnCount", FVariant(count));
	for(const auto& [id, width, hidden] : columns)
	{
		IPtr<FAttributes> entry = owned(new FAttributes);
		entry->setValue("ID", FVariant(id));
		entry->setValue("width", FVariant(width));
		entry->setValue("hidden", FVariant(hidden));
		// The cast through IAttributes picks the base whose FUnknown goes into the variant.
		// Entries queued under one key are read back in this order.
		state->queueValue("Columns", FVariant(static_cast<FUnknown*>(static_cast<IAttributes*>(entry.get()))));
	}
	// Without a sort both keys are missing altogether, which readState() treats as "keep the
	// present sort", not as "unsorted".
	if(sorted)
	{
		state->setValue("SortedColumn", FVariant(int64(20)));
		state->setValue("SortedColumnOrder", FVariant(int64(1)));
	}
	state->setValue("SelectionCount", FVariant(int64(rows.size())));
	for(int64 row : rows)
	{
		IPtr<FAttributes> entry = owned(new FAttributes);
		// The row is stored as a signed 64-bit value so that tests can write ones that no uint32
		// can hold.
		entry->setValue("RowIndex", FVariant(row));
		state->queueValue("Selection", FVariant(static_cast<FUnknown*>(static_cast<IAttributes*>(entry.get()))));
	}
	return state;
}

TEST_F(TableViewDelegateTest, StoredStatesThatDoNotFitAreRefused)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const struct
	{
		const char* what;
		int64 count;
		std::vector<std::tuple<int64, double, int64>> columns;
		// answer is the result of readState(): 2 where the state is turned down with the list
		// untouched, 4 for the repeated id. With unchanged set to false the test makes no claim
		// about equality and checks only the ids.
		int32 answer;
		bool unchanged;
	} cases[] = {
	    {"another column count", 4, {{10, 50, 0}, {20, 50, 0}, {30, 50, 0}}, 2, true},
	    {"more entries than columns", 3, {{30, 50, 0}, {20, 50, 0}, {10, 50, 0}, {10, 50, 0}, {20, 50, 0}}, 2, true},
	    {"an unknown id", 3, {{30, 50, 0}, {99, 50, 0}, {10, 50, 0}}, 2, true},
	    {"a width that is not a number", 3, {{30, nan, 0}, {20, 50, 0}, {10, 50, 0}}, 2, true},
	    {"a repeated id", 3, {{10, 50, 0}, {10, 60, 0}, {30, 70, 0}}, 4, false},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		// A full copy of the list, put back at the end of the pass so that one case cannot affect
		// the next. The stored widths of 50 differ from the fixture's 100, so a partly applied
		// state would show in the comparison.
		ColumnList before = *delegate->getColumnList();
		IPtr<FAttributes> state = storedState(entry.count, entry.columns, {1}, false);
		EXPECT_EQ(delegate->readState(*state), entry.answer);
		const std::vector<Column>& now = delegate->getColumnList()->getColumns();
		if(entry.unchanged)
			EXPECT_TRUE(*delegate->getColumnList() == before);
		// Never a column twice, never one lost.
		std::set<uint64> ids;
		for(const Column& column : now)
			ids.insert(column.id);
		// In a list of three, a column present twice means that another is missing, and the set
		// would shrink to two ids.
		EXPECT_EQ(ids.size(), 3u);
		*delegate->getColumnList() = before;
	}
}

TEST_F(TableViewDelegateTest, StoredRowsOutsideTheIndexRangeAreDroppedAndRepeatsKeptOnce)
{
	IPtr<FAttributes> state =
	    storedState(3, {{20, 500, 0}, {10, 5, 1}, {30, 90, 0}}, {4, -1, 4294967296LL, 4294967295LL, 4, 2}, false);
	delegate->getColumnList()->setSortColumn(10, 1);
	ASSERT_EQ(delegate->readState(*state), 0);
	// -1 and 4294967296 lie outside uint32 and are dropped, 4294967295 is its largest value and
	// stays, and the second 4 is skipped. The limit is that of the index type, not the table's row
	// count of 10.
	EXPECT_EQ(delegate->getSelectedRows(), (std::vector<uint32>{4, 4294967295u, 2}));
	const std::vector<Column>& read = delegate->getColumnList()->getColumns();
	// Widths come back within each column's limits; without a stored sort the sort stays.
	EXPECT_DOUBLE_EQ(read[0].width, 400);
	// Column 10 stored 5 and comes back at its minimum of 20, as column 20 stored 500 and stops at
	// 400. The hidden mark is applied although column 10 lacks kHideable: that flag does not hold
	// back a stored state.
	EXPECT_DOUBLE_EQ(read[1].width, 20);
	EXPECT_FALSE(read[1].isVisible());
	EXPECT_EQ(delegate->getColumnList()->getSortColumn(), std::make_pair(uint64(10), int32(1)));

	// No entries at all: order and widths stay, every column is shown; an empty selection.
	for(Column& column : delegate->getColumnList()->getColumns())
		column.flags |= Column::kHidden;
	// This state does carry a sort, on column 20. It is taken over even though that column has no
	// kSortable flag.
	IPtr<FAttributes> bare = storedState(3, {}, {}, true);
	ASSERT_EQ(delegate->readState(*bare), 0);
	for(const Column& column : delegate->getColumnList()->getColumns())
		EXPECT_TRUE(column.isVisible());
	EXPECT_TRUE(delegate->getSelectedRows().empty());
	EXPECT_EQ(delegate->getColumnList()->getSortColumn(), std::make_pair(uint64(20), int32(1)));
}

} // namespace
} // namespace Quillmark::TableView
