/*
 * Checks the table delegate that builds its cells from skin templates, mostly inside a headless
 * window. A recording controller sits behind the delegate and logs what it is asked for and told
 * about values, selection, sorting, drops and drags, while a held queue keeps posted jobs back
 * until a test runs them. The base fixture works in a fixed order: skin, controller and window in
 * SetUp, then makeDelegate(), then show() where a test needs live rows. A derived fixture builds
 * the table from the attributes of a skin element instead, and the last test calls the number
 * parsers directly.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "graphics/tests/PictureTestSupport.h"

#include "archive/FAttributes.h"
#include "base/ToUtf8String.h"
#include "base/values/StringValue.h"
#include "components/FGlobalDefaultPool.h"
#include "core/IEventQueue.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/controls/UControl.h"
#include "gui/lists/table/ControllerAdapter.h"
#include "gui/lists/table/RowSelectionController.h"
#include "gui/lists/table/RowView.h"
#include "gui/lists/table/TableViewUIWizardIntegration.h"
#include "gui/lists/table/UIWizardTableViewDelegate.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollValue.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UOverlayView.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmark::TableViewSkinTesting {

using TableView::Cell;
using TableView::Column;
using TableView::DropOperation;
using TableView::UIWizardTableViewDelegate;

// A control of the cell templates: a plain control that shows its bound value.
inline UView* makeSkinTableCell(FViewNode* node, IController*)
{
	// The frame comes straight from the template's size attribute. The values that the tests
	// compare arrive later, when the delegate binds the cell.
	return new UControl(node->getRect(), nullptr, nullptr, 0);
}

// A controller with one string value per cell and value index ("r<row>c<id>i<index>"), which
// records what the table asks and tells.
class RecordingTableController : public TableView::ControllerAdapter,
                                 public TableView::ITableViewCellListener,
                                 public TableView::ITableViewDropHandler
{
public:
	~RecordingTableController() override = default;

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == TableView::ITableViewCellListener::iid)
		{
			// The caller receives a counted reference and owes one release. The cast matters
			// because each interface base has its own address inside the object.
			addRef();
			*obj = static_cast<TableView::ITableViewCellListener*>(this);
			return ResultOk;
		}
		// The drop face is offered only while dropping is set, so a test must set the flag before
		// anything queries for the handler. With the flag off the request falls through to the
		// adapter.
		if(iid == TableView::ITableViewDropHandler::iid && dropping)
		{
			addRef();
			*obj = static_cast<TableView::ITableViewDropHandler*>(this);
			return ResultOk;
		}
		return ControllerAdapter::queryInterface(iid, obj);
	}
	// Forwarding both calls to the adapter gives all faces one shared count: a reference taken
	// through the drop handler face keeps the whole controller alive.
	uint32 addRef() override { return ControllerAdapter::addRef(); }
	uint32 release() override { return ControllerAdapter::release(); }

	void attach(TableView::ITableView* table) override
	{
		// Counted before the adapter runs. The adapter still has to be called, since getTable()
		// and the state methods depend on the table it remembers.
		attaches++;
		ControllerAdapter::attach(table);
	}
	void detach(TableView::ITableView* table) override
	{
		detaches++;
		ControllerAdapter::detach(table);
	}
	int32 getCellValue(uint32 row, uint64 columnId, int32 valueIndex, FUnknown*& value) override
	{
		// Recorded before the refusal check, so a refused question still shows up in the list.
		asked.emplace_back(row, columnId, valueIndex);
		if(refuseValues)
			return ResultFalse;
		// Row 0, column 7, index 2 gives "r0c7i2". The value object is created on the first
		// question and reused afterwards, which lets tests compare a control's value by pointer.
		std::string key = "r" + std::to_string(row) + "c" + std::to_string(columnId) + "i" + std::to_string(valueIndex);
		IPtr<Binding::StringValue>& slot = values[key];
		if(!slot)
		{
			// Widening char by char is enough here because the key holds only ASCII letters and
			// digits.
			std::u16string text(key.begin(), key.end());
			slot = owned(new Binding::StringValue(text.c_str()));
		}
		// The pointer goes out without an added reference; the map entry keeps the value alive as
		// long as the controller lives.
		value = static_cast<FObject*>(slot.get());
		return ResultOk;
	}
	// Copies the rows, so a report stays readable after the caller's array is gone. An empty
	// selection is recorded as an empty vector, not skipped.
	void selectionChanged(TableView::RowList rows) override { selectionReports.emplace_back(rows.rows, rows.rows + rows.count); }
	void sortColumnChanged(uint64 columnId, bool descending) override { sorts.emplace_back(columnId, descending); }
	int32 createDragData(TableView::RowList rows, FUnknown*& package, int32& flags) override
	{
		// The rows are noted even when no package is set, so a test can see what was asked for
		// although the drag is then refused.
		dragRows.assign(rows.rows, rows.rows + rows.count);
		if(!dragPackage)
			return ResultFalse;
		package = static_cast<FObject*>(dragPackage.get());
		flags = dragFlags;
		return ResultOk;
	}
	void dragFinished(TableView::RowList, FUnknown*, int32 result) override { dragResults.push_back(result); }

	// The views are kept as raw pointers that hold nothing. After a reload an entry may point to a
	// view that is gone, so compare these pointers or count them, but do not follow them.
	void cellViewReady(uint32 row, uint64 columnId, UView* view) override { ready.emplace_back(row, columnId, view); }

	int32 dragEntered(FUnknown*) override { return ResultOk; }
	void dragLeft(FUnknown*) override { lefts++; }
	int32 canDrop(FUnknown*, uint32 row, uint64 columnId, DropOperation operation, TableView::DropIndicatorStyle*) override
	{
		canDrops.emplace_back(row, columnId, int32(operation));
		// Only a drop before a listed row is refused. With row 4 listed, "before 4" answers
		// ResultFalse while "onto 4" is still accepted.
		return refusedBefore.count(row) && operation == TableView::kDropBefore ? ResultFalse : ResultOk;
	}
	int32 drop(FUnknown*, uint32 row, uint64, DropOperation operation) override
	{
		drops.emplace_back(row, int32(operation));
		return dropAnswer;
	}

	bool dropping = false;
	bool refuseValues = false;
	int32 attaches = 0;
	int32 detaches = 0;
	int32 lefts = 0;
	int32 dropAnswer = 1;
	int32 dragFlags = 0;
	// Left null, createDragData() refuses and no drag starts.
	IPtr<CmObject> dragPackage;
	std::map<std::string, IPtr<Binding::StringValue>> values;
	std::vector<std::tuple<uint32, uint64, int32>> asked;
	std::vector<std::tuple<uint32, uint64, UView*>> ready;
	std::vector<std::vector<uint32>> selectionReports;
	std::vector<std::pair<uint64, bool>> sorts;
	std::vector<uint32> dragRows;
	std::vector<int32> dragResults;
	std::vector<std::tuple<uint32, uint64, int32>> canDrops;
	std::set<uint32> refusedBefore;
	std::vector<std::pair<uint32, int32>> drops;
};

// An event queue that keeps posted jobs until the test runs them.
class HeldEventQueue : public Model::IEventQueue
{
public:
	// Takes the job out of the caller's pointer and does not run it, so a test can look at the
	// table between posting and running.
	void post(Model::JobPtr& job) override { jobs.push_back(std::move(job)); }
	// Runs the job at once, past the held ones, and empties the caller's pointer.
	bool perform(Model::JobPtr& job) override
	{
		job->call();
		job.reset();
		return true;
	}
	bool isQueueThread() override { return true; }
	void runAll()
	{
		while(!jobs.empty())
		{
			// The job leaves the queue before it is called. A job that posts another one therefore
			// changes the deque without disturbing the loop, and the new job runs in the same
			// pass.
			Model::JobPtr job = std::move(jobs.front());
			jobs.pop_front();
			job->call();
		}
	}

	std::deque<Model::JobPtr> jobs;
};

// Two columns (ids 7 and 9, 100 pixels each) whose cells come from a skin: column 7 a control
// holding two nested controls, column 9 a plain container holding one; 5 rows of 20 pixels in
// a table of 300 × 200 in a shown headless window.
class SkinTableTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		// The base comes first because the application used below belongs to it.
		HeadlessTest::SetUp();
		// SetUp runs once per test but the creator table is shared by the process, so the static
		// makes the registration happen a single time.
		static bool registered = UIWizard::registerControlCreator("TableTestCell", makeSkinTableCell);
		(void)registered;
		// The registry only borrows the queue, which is a member of this fixture. TearDown has to
		// take the entry out again before the fixture is destroyed.
		application->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue));
		// The template's children are matched to columns by position: the first cell belongs to
		// column 7 and the second to column 9, the order in which makeDelegate() adds them.
		ASSERT_TRUE(wizard.parseDescription(
		    "<skin><templates><template name='cells'>"
		    "<control class='TableTestCell' size='0,0,100,20'>"
		    "<control class='TableTestCell' size='0,0,50,20'/><control class='TableTestCell' size='50,0,100,20'/>"
		    "</control>"
		    "<view size='0,0,100,20'><control class='TableTestCell' size='0,0,100,20'/></view>"
		    "</template></templates></skin>"));
		controller = owned(new RecordingTableController);
		shown = owned(new UWindow(Rect(40, 30, 440, 330), 0, u"skin table"));
	}
	void TearDown() override
	{
		// Some tests close the window themselves and leave the pointer empty, hence the check. The
		// window goes first, then the views, then the delegate and last the controller, so that
		// each is let go before what it uses.
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		scroll.reset();
		delegate.reset();
		controller.reset();
		// Jobs that a test never ran are dropped here without being called.
		queue.jobs.clear();
		application->registry().remove(Model::IEventQueue::interfaceName);
		HeadlessTest::TearDown();
	}

	// Needs the parsed skin and the controller from SetUp. The ASSERT inside leaves only this
	// helper, so a missing template ends the setup early while the calling test goes on.
	void makeDelegate(int32 rows = 5)
	{
		// adopt() takes over the reference that new created, whereas the controller is shared: the
		// fixture and the delegate each hold it.
		delegate = Core::ReferencePtr<UIWizardTableViewDelegate>::adopt(
		    new UIWizardTableViewDelegate(IPtr<TableView::ITableViewController>(controller.get())));
		delegate->setWizard(&wizard);
		FTemplateNode* cells = wizard.getDescription()->getTemplate("cells");
		ASSERT_NE(cells, nullptr);
		delegate->setCellsNode(cells);
		TableView::ColumnList& list = *delegate->getColumnList();
		const uint64 ids[] = {7, 9};
		for(uint64 id : ids)
		{
			Column column;
			column.id = id;
			// The limits 50 and 200 are what the accessor test probes: 49.99 and 200.01 are
			// refused, 50 and 200 themselves are accepted.
			column.width = column.defaultWidth = 100;
			column.minWidth = 50;
			column.maxWidth = 200;
			column.flags = Column::kHideable | Column::kSortable | Column::kCompressible;
			list.addColumn(column);
			IPtr<UView> header = owned(new UView(Rect(0, 0, 100, 20), nullptr));
			// The header view carries its column id as an attribute and is pushed in column order,
			// so getHeaderViews()[1] is the header of column 9.
			header->setInt(TableView::kHeaderColumnIdAttribute, int64(id));
			delegate->getHeaderViews().push_back(header);
		}
		TableView::Setup& setup = delegate->getMutableSetup();
		setup.rowCount = rows;
		setup.rowHeight = 20;
		// Without a header, row n begins at y = 20 × n, which is what the positions in the drop
		// tests rely on.
		setup.headerHeight = 0;
		// Has to come after the columns are added: it carries the column list over into the setup.
		delegate->syncSetupColumns();
	}
	// Call after makeDelegate(). The window gets its own reference to the scroll view, so the
	// fixture's pointer can be reset separately.
	void show()
	{
		scroll = TableView::createTableScrollView({{10, 10}, {300, 200}}, delegate.get());
		delegate->setScrollView(scroll.get());
		shown->addView(IPtr<UView>(scroll.get()));
		shown->open();
		// Flushing here lets tests read the recorded calls and the pass count directly after
		// show() as a settled starting point.
		controller_flush();
	}
	// The fixture's own member named controller hides the headless one of the base class, so the
	// qualified name is needed to reach it.
	void controller_flush() { HeadlessTest::controller->flush(); }
	// The cast is unchecked and follows scroll, so it may be used only between show() and the
	// reset of the scroll view.
	TableView::RowView* rows() const { return static_cast<TableView::RowView*>(scroll->getClientView()); }
	UI::DragEvent dragAt(double x, double y)
	{
		UI::DragEvent event;
		event.details.position = {x, y};
		return event;
	}

	UIWizard wizard;
	// Declared ahead of the delegate and the window, and therefore destroyed after them, as
	// members go in reverse order.
	HeldEventQueue queue;
	IPtr<RecordingTableController> controller;
	Core::ReferencePtr<UIWizardTableViewDelegate> delegate;
	IPtr<UWindow> shown;
	IPtr<UScrollView> scroll;
};

// ---- controller adapter ------------------------------------------------------------------------

TEST_F(SkinTableTest, TheAdapterAnswersItsInterfacesAndNeedsATableForItsState)
{
	void* face = nullptr;
	ASSERT_EQ(controller->queryInterface(TableView::ITableViewController::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<TableView::ITableViewController*>(controller.get()));
	// Gives back the reference that the successful query added.
	controller->release();
	EXPECT_EQ(controller->queryInterface(IController::iid, &face),
	          ResultNoInterface);
	// A failed query also clears the output, which still held the pointer from the first query.
	EXPECT_EQ(face, nullptr);

	EXPECT_EQ(controller->saveTableState("TableTest", "state"), ResultNotInitialized);
	EXPECT_EQ(controller->restoreTableState("TableTest", "state"), ResultNotInitialized);
	// Saving without a table must fail before anything is written, so the pool has no entry under
	// this name.
	EXPECT_EQ(FGlobalDefaultPool::instance().getObject("TableTest", "state"), nullptr);

	// With a table attached the state goes into the settings and comes back.
	makeDelegate();
	show();
	ASSERT_EQ(controller->getTable(), static_cast<TableView::ITableView*>(delegate.get()));
	// The sort column serves as the marker: (9, 1) is saved, (7, 0) overwrites it in the live
	// table, and restoring has to bring (9, 1) back.
	delegate->getColumnList()->setSortColumn(9, 1);
	EXPECT_EQ(controller->saveTableState("TableTest", "state"), ResultOk);
	EXPECT_NE(castTo<FAttributes>(FGlobalDefaultPool::instance().getObject("TableTest", "state")), nullptr);
	delegate->getColumnList()->setSortColumn(7, 0);
	EXPECT_EQ(controller->restoreTableState("TableTest", "state"), ResultOk);
	EXPECT_EQ(delegate->getColumnList()->getSortColumn(), (std::pair<uint64, int32>(9, 1)));
	EXPECT_EQ(controller->restoreTableState("TableTest", "missing"), ResultInternalError);
	// The pool is shared by the whole process, so the entry is removed to keep it out of other
	// tests.
	FGlobalDefaultPool::instance().removeDefaults("TableTest");
}

// ---- cells -------------------------------------------------------------------------------------

TEST_F(SkinTableTest, CellControlsAreBoundInDocumentOrder)
{
	// One row keeps the expected list short: three values for the nested control cell and one for
	// the container cell. Comparing the full list also shows that no cell was asked for twice.
	makeDelegate(1);
	show();
	std::vector<std::tuple<uint32, uint64, int32>> expected = {{0, 7, 0}, {0, 7, 1}, {0, 7, 2}, {0, 9, 0}};
	EXPECT_EQ(controller->asked, expected);
	IPtr<UView> cell = rows()->getCellView({0, 0});
	ASSERT_TRUE(cell);
	auto* top = dynamic_cast<UControl*>(cell.get());
	ASSERT_NE(top, nullptr);
	EXPECT_EQ(top->getValue(), controller->values["r0c7i0"].get());
	// Numbering goes parent first: the outer control has index 0, its first child 1 and its second
	// child 2, so getChild(1) shows "r0c7i2".
	EXPECT_EQ(static_cast<UControl*>(cell->getChild(1))->getValue(), controller->values["r0c7i2"].get());
	FStringIDAttribute* id = cell->find(TableView::kCellColumnIdAttribute);
	ASSERT_NE(id, nullptr);
	EXPECT_EQ(id->getInt(), 7);
	// The plain container starts at 0 with its control.
	IPtr<UView> plain = rows()->getCellView({0, 1});
	ASSERT_TRUE(plain);
	EXPECT_EQ(dynamic_cast<UControl*>(plain.get()), nullptr);
	EXPECT_EQ(static_cast<UControl*>(plain->getChild(0))->getValue(), controller->values["r0c9i0"].get());

	// A refusing controller leaves the controls as they were; null unbinds.
	controller->refuseValues = true;
	delegate->bindCellValues(cell.get(), 0, 7);
	EXPECT_EQ(top->getValue(), controller->values["r0c7i0"].get());
	controller->refuseValues = false;
	// Two cells were announced by show() and the third call comes from bindCellValues() above. The
	// listener is told even when the controller refused the values.
	EXPECT_EQ(controller->ready.size(), 3u);
}

TEST_F(SkinTableTest, CellViewsAreReusedUntilAReload)
{
	makeDelegate(2);
	show();
	// Holding this reference matters for the reload check below: while the old view lives, a new
	// one cannot be given the same address.
	IPtr<UView> first = rows()->getCellView({1, 0});
	ASSERT_TRUE(first);
	size_t readyBefore = controller->ready.size();
	// A setup change keeps the view but announces the cell again, so the listener's count grows
	// although the pointer stays the same.
	delegate->setupChanged();
	controller_flush();
	EXPECT_EQ(rows()->getCellView({1, 0}).get(), first.get());
	EXPECT_GT(controller->ready.size(), readyBefore);
	EXPECT_EQ(std::get<2>(controller->ready.back()) != nullptr, true);

	readyBefore = controller->ready.size();
	EXPECT_EQ(delegate->reloadData(), ResultOk);
	controller_flush();
	EXPECT_NE(rows()->getCellView({1, 0}).get(), first.get());
	// Two rows of two columns make four new cells, each announced once.
	EXPECT_EQ(controller->ready.size() - readyBefore, 4u);
}

TEST_F(SkinTableTest, TheDelegateDetachesAControllerItsViewNeverLetGo)
{
	makeDelegate();
	// The controller is attached even though no view is given. Since nothing calls a matching
	// detach, the delegate's destruction has to do it, and getTable() must not keep a pointer to
	// the dead table.
	delegate->attachView(nullptr);
	EXPECT_EQ(controller->attaches, 1);
	delegate.reset();
	EXPECT_EQ(controller->detaches, 1);
	EXPECT_EQ(controller->getTable(), nullptr);
}

// ---- setup changes -----------------------------------------------------------------------------

TEST_F(SkinTableTest, ChangeSetupReportsWhetherAnythingChanged)
{
	makeDelegate();
	show();
	uint32 passes = rows()->getPassCount();
	// An empty change and one that sets the row count to the 5 it already has both count as no
	// change: ResultFalse, and no further pass over the rows.
	EXPECT_EQ(delegate->changeSetupWith([](TableView::ITableViewSetupAccessor&) {}), ResultFalse);
	EXPECT_EQ(delegate->changeSetupWith([](TableView::ITableViewSetupAccessor& setup) { setup.setRowCount(5); }),
	          ResultFalse);
	controller_flush();
	EXPECT_EQ(rows()->getPassCount(), passes);

	// Hiding one column and widening the other fits them to the earlier total.
	EXPECT_EQ(delegate->changeSetupWith([](TableView::ITableViewSetupAccessor& setup) {
		EXPECT_EQ(setup.setColumnVisible(7, false), ResultOk);
		EXPECT_EQ(setup.setColumnWidth(9, 150), ResultOk);
		EXPECT_EQ(setup.setColumnWidth(9, 120), ResultOk);
	}),
	          ResultOk);
	const std::vector<Column>& columns = delegate->getColumnList()->getColumns();
	EXPECT_FALSE(columns[0].isVisible());
	// The column list keeps the hidden column, while the setup lists only the visible ones.
	EXPECT_EQ(delegate->getSetup().columns.size(), 1u);

	// The selection mode is applied after the setup changes.
	EXPECT_EQ(delegate->changeSetupWith([](TableView::ITableViewSetupAccessor& setup) {
		// The later of the two modes wins, so the result is the multi selection with preventEmpty
		// set.
		setup.setSelectionMode(TableView::kSelectSingle);
		setup.setSelectionMode(TableView::kSelectMultiPreventEmpty);
		setup.setRowCount(8);
	}),
	          ResultOk);
	EXPECT_EQ(delegate->getSetup().rowCount, 8);
	auto* multi = dynamic_cast<TableView::MultiRowSelectionController*>(delegate->getSelectionController());
	ASSERT_NE(multi, nullptr);
	EXPECT_TRUE(multi->getPreventEmpty());
}

TEST_F(SkinTableTest, TheSetupAccessorRefusesValuesThatWouldBreakTheTable)
{
	makeDelegate();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	int32 refusedCount = 0;
	int32 result = delegate->changeSetupWith([&](TableView::ITableViewSetupAccessor& setup) {
		// Rows 10 to 14. Ranges may lie beyond the row count, which is 5 here, but each must start
		// at or after the end of the one before.
		EXPECT_EQ(setup.addRowRange(10, 5, false, false, 30), ResultOk);
		// Each entry breaks one rule. The fourth ends at 0xFFFFFFF0 + 0x20 = 0x100000010, beyond
		// 2^32; the last two name column 3, which does not exist. A refused call leaves the others
		// in the same change in force.
		int32 refused[] = {
		    setup.setRowCount(-1),
		    setup.addRowRange(12, 2, false, false, 30), // overlaps
		    setup.addRowRange(2, 2, false, false, 30), // out of order
		    setup.addRowRange(0xFFFFFFF0u, 0x20, false, false, 30), // past 2^32
		    setup.addRowRange(20, 1, false, false, std::numeric_limits<double>::infinity()),
		    setup.setColumnWidth(9, nan),
		    setup.setColumnWidth(9, 49.99),
		    setup.setColumnWidth(9, 200.01),
		    setup.setColumnWidth(3, 100),
		    setup.setColumnVisible(3, false),
		};
		for(int32 answer : refused)
			refusedCount += answer == ResultInvalidArgument;
		EXPECT_EQ(setup.setColumnWidth(7, 50), ResultOk);
		EXPECT_EQ(setup.setColumnWidth(7, 200), ResultOk);
		// Starts exactly where the first range ends, which is no overlap. With the third argument
		// true the height passed in is not used, so nan and -1 are accepted and the stored height
		// is the row height of 20.
		EXPECT_EQ(setup.addRowRange(15, 5, true, false, nan), ResultOk);
		// 20 + 0xFFFFFFFF - 19 is exactly 2^32, the largest end that is still accepted.
		EXPECT_EQ(setup.addRowRange(20, 0xFFFFFFFFull - 19, true, false, -1), ResultOk);
	});
	EXPECT_EQ(refusedCount, 10);
	EXPECT_EQ(result, ResultOk);
	EXPECT_EQ(delegate->getSetup().rowCount, 5);
	ASSERT_EQ(delegate->getStoredSetup().rowRanges.size(), 3u);
	EXPECT_EQ(delegate->getStoredSetup().rowRanges[1].height, 20);
	EXPECT_EQ(delegate->getStoredSetup().rowRanges[2].height, 20);
	// The later width of column 7 won; the columns were then fitted to their earlier total.
	const std::vector<Column>& columns = delegate->getColumnList()->getColumns();
	// Column 7 was set to 200 and column 9 kept its 100, as its changes were all refused. That
	// makes 300, which is fitted back to the earlier 200 with column 7 still the wider one.
	EXPECT_EQ(columns[0].width + columns[1].width, 200);
	EXPECT_GT(columns[0].width, columns[1].width);
}

// ---- selection and sorting ---------------------------------------------------------------------

TEST_F(SkinTableTest, SetSelectionChecksRowsAndDoesNotReportBack)
{
	makeDelegate();
	show();
	const uint32 good[] = {1, 3};
	EXPECT_EQ(delegate->setSelection({good, 2}), ResultOk);
	EXPECT_EQ(delegate->getSelectedRows(), (std::vector<uint32>{1, 3}));
	// The last row is 4, so row 5 is one too far. The list is refused as a whole: row 0 is valid
	// but is not selected either.
	const uint32 bad[] = {0, 5};
	EXPECT_EQ(delegate->setSelection({bad, 2}), ResultInvalidArgument);
	EXPECT_EQ(delegate->getSelectedRows(), (std::vector<uint32>{1, 3}));
	EXPECT_TRUE(controller->selectionReports.empty());
	// Unlike setSelection(), this call does report to the controller, exactly once.
	delegate->setRowSelection({2});
	ASSERT_EQ(controller->selectionReports.size(), 1u);
	EXPECT_EQ(controller->selectionReports[0], (std::vector<uint32>{2}));
	EXPECT_EQ(delegate->setSelection({nullptr, 0}), ResultOk);
	EXPECT_TRUE(delegate->getSelectedRows().empty());
}

TEST_F(SkinTableTest, TheSortIndicatorSitsAtTheRightEdgeOfTheSortedHeader)
{
	makeDelegate();
	IPtr<UView> indicator = owned(new UView(Rect(0, 0, 12, 8), nullptr));
	delegate->setSortIndicatorView(indicator);
	delegate->sortColumnChanged(9, 1);
	UView* header = delegate->getHeaderViews()[1].get();
	EXPECT_EQ(indicator->getParent(), header);
	// The header is 100 wide and the indicator 12, so its left edge is 100 - 12 = 88. Its height
	// of 8 is stretched to the header's 20.
	EXPECT_EQ(indicator->getFrameRect(), Rect(88, 0, 100, 20));
	EXPECT_EQ(indicator->getAttachFlags(), uint32(UView::kAttachTop | UView::kAttachRight));
	EXPECT_EQ(std::u16string(indicator->getName().text16()), u"\u2227");
	delegate->sortColumnChanged(7, 0);
	EXPECT_EQ(indicator->getParent(), delegate->getHeaderViews()[0].get());
	EXPECT_EQ(std::u16string(indicator->getName().text16()), u"\u2228");
	// Moving the indicator must take it out of the former header; it is one view that changes
	// parents, not one per column.
	EXPECT_EQ(header->getChildCount(), 0);
	// No column has id 42. The indicator then sits in no header, but the controller still hears of
	// the sort.
	delegate->sortColumnChanged(42, 0);
	EXPECT_EQ(indicator->getParent(), nullptr);
	// The second number is 1 for ascending, so it reaches the controller as descending = false,
	// and 0 arrives as true.
	EXPECT_EQ(controller->sorts, (std::vector<std::pair<uint64, bool>>{{9, false}, {7, true}, {42, true}}));
}

// ---- stored state ------------------------------------------------------------------------------

TEST_F(SkinTableTest, RestoredScrollPositionsWaitForTheQueue)
{
	// 40 rows of 20 pixels make 800, more than the 200 visible, so there is room to scroll to 120.
	makeDelegate(40);
	show();
	IPtr<FAttributes> state = owned(new FAttributes);
	EXPECT_EQ(delegate->saveState(*state), ResultOk);
	double stored = -1;
	EXPECT_TRUE(state->getFloat("Vertical Scroll Value", stored));
	EXPECT_EQ(stored, 0);
	EXPECT_TRUE(state->getFloat("ScrollViewClientWidth", stored));

	// The stored position equals the current one, so there is nothing to move and no job is
	// posted.
	EXPECT_EQ(delegate->restoreState(*state), ResultOk);
	EXPECT_TRUE(queue.jobs.empty());
	state->setFloat("Vertical Scroll Value", 120);
	EXPECT_EQ(delegate->restoreState(*state), ResultOk);
	ASSERT_EQ(queue.jobs.size(), 1u);
	queue.runAll();
	auto* vertical = castTo<UScrollValue>(scroll->getVScrollValue());
	ASSERT_NE(vertical, nullptr);
	EXPECT_EQ(vertical->getPosition(), 120);

	// Positions that are not finite read as absent.
	state->setFloat("Vertical Scroll Value", std::numeric_limits<double>::infinity());
	state->setFloat("Horizontal Scroll Value", std::nan(""));
	EXPECT_EQ(delegate->restoreState(*state), ResultOk);
	// Infinity and nan sit in the two scroll values here; were either taken as a position, a job
	// would be waiting.
	EXPECT_TRUE(queue.jobs.empty());
}

TEST_F(SkinTableTest, ATableClosedBeforeTheRestoreJobRunsIsLeftAlone)
{
	makeDelegate(40);
	show();
	IPtr<FAttributes> state = owned(new FAttributes);
	delegate->saveState(*state);
	state->setFloat("Vertical Scroll Value", 100);
	EXPECT_EQ(delegate->restoreState(*state), ResultOk);
	ASSERT_EQ(queue.jobs.size(), 1u);
	// The job is still in the queue when the table, its scroll view and the window are released.
	// Running it afterwards must do nothing and post nothing new.
	shown->closeAndRelease();
	shown.reset();
	scroll.reset();
	delegate.reset();
	queue.runAll();
	EXPECT_TRUE(queue.jobs.empty());
}

// ---- drops -------------------------------------------------------------------------------------

TEST_F(SkinTableTest, DropsGoBeforeOrOntoRowsByQuarter)
{
	controller->dropping = true;
	makeDelegate();
	void* handler = nullptr;
	ASSERT_EQ(controller->queryInterface(TableView::ITableViewDropHandler::iid, &handler), ResultOk);
	// owned() takes over the reference that queryInterface() added, so no release follows.
	delegate->setDropHandler(owned(static_cast<TableView::ITableViewDropHandler*>(handler)));
	show();
	struct Case
	{
		double y;
		uint32 row;
		int32 operation;
	};
	// Row 3 spans 60 to 80.
	const Case cases[] = {{61, 3, 1}, {64.9, 3, 1}, {65, 3, 0}, {74.9, 3, 0}, {76, 4, 1}, {79.9, 4, 1}};
	// A quarter of a 20 pixel row is 5. Below 65 the drop goes before row 3, from 65 it goes onto
	// row 3, and in the last quarter, such as at 76, it goes before row 4. The x of 250 lies in
	// the second column, hence column index 1.
	for(const Case& c : cases)
	{
		controller->canDrops.clear();
		UI::DragEvent event = dragAt(250, c.y);
		EXPECT_TRUE(delegate->dragMove(event));
		ASSERT_TRUE(delegate->getDragTarget()) << c.y;
		EXPECT_EQ(delegate->getDragTarget()->cell.row, c.row) << c.y;
		EXPECT_EQ(int32(delegate->getDragTarget()->operation), c.operation) << c.y;
		EXPECT_EQ(delegate->getDragTarget()->cell.column, 1u);
	}
	// Within the same target the handler is asked once.
	controller->canDrops.clear();
	// The last case was at 79.9, which gives the same target: before row 4, second column.
	UI::DragEvent again = dragAt(250, 79);
	delegate->dragMove(again);
	EXPECT_TRUE(controller->canDrops.empty());

	// Refused before row 4, the table asks for row 3 itself.
	controller->refusedBefore = {4};
	// At 78 the first question is "before row 4". That is refused, so the second question is "onto
	// row 3", and x = 20 gives column id 7 in both.
	UI::DragEvent low = dragAt(20, 78);
	delegate->dragMove(low);
	std::vector<std::tuple<uint32, uint64, int32>> expected = {{4, 7, 1}, {3, 7, 0}};
	EXPECT_EQ(controller->canDrops, expected);
	EXPECT_EQ(delegate->getDragTarget()->cell.row, 3u);
	EXPECT_EQ(int32(delegate->getDragTarget()->operation), 0);

	// Drop effects beyond 0 to 2 count as 0.
	for(int32 answer : {1, 2, 3, -1})
	{
		controller->dropAnswer = answer;
		EXPECT_EQ(delegate->drop(low), answer == 1 || answer == 2 ? answer : 0);
	}
	EXPECT_TRUE(delegate->dragLeave(low));
	EXPECT_FALSE(delegate->getDragTarget());
	EXPECT_EQ(delegate->getDropOverlay(), nullptr);
}

TEST_F(SkinTableTest, TheDropOverlayFramesTheRowOrMarksItsTopEdge)
{
	controller->dropping = true;
	makeDelegate();
	void* handler = nullptr;
	ASSERT_EQ(controller->queryInterface(TableView::ITableViewDropHandler::iid, &handler), ResultOk);
	delegate->setDropHandler(owned(static_cast<TableView::ITableViewDropHandler*>(handler)));
	TableView::DropIndicatorStyle& style = delegate->getDropIndicatorStyle();
	style = {true, true, 0xFF0000FFu, 2.0};
	show();
	// Sets the target directly and so skips the handler's canDrop().
	delegate->setNewDragCell({2, 1}, TableView::kDropOnto);
	UOverlayView* overlay = delegate->getDropOverlay();
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(overlay->getParent(), rows());
	// Full row width: from 0 over the row view's width, inset by 1 on every side.
	EXPECT_EQ(overlay->getFrameRect(), Rect(1, 41, 1 + rows()->getWidth() - 2, 59));
	delegate->setNewDragCell({2, 1}, TableView::kDropBefore);
	EXPECT_EQ(delegate->getDropOverlay(), overlay);
	EXPECT_EQ(overlay->getFrameRect(), Rect(1, 39, 1 + rows()->getWidth() - 2, 41));
	style.fullRowWidth = false;
	delegate->setNewDragCell({2, 1}, TableView::kDropOnto);
	// The columns were widened to 150 each to fill the table.
	EXPECT_EQ(overlay->getFrameRect(), Rect(151, 41, 299, 59));
	delegate->clearDragCell();
	EXPECT_EQ(delegate->getDropOverlay(), nullptr);
	// Clearing the pointer is not enough: the overlay also has to be gone from the row view's
	// children, or it would stay on screen.
	for(int32 k = 0; k < rows()->getChildCount(); ++k)
		EXPECT_EQ(dynamic_cast<UOverlayView*>(rows()->getChild(k)), nullptr);
}

TEST_F(SkinTableTest, WithoutADropHandlerNoDragIsTaken)
{
	makeDelegate();
	show();
	UI::DragEvent event = dragAt(20, 20);
	// Each of the calls must cope with the missing handler by itself, since a drag move or drop
	// may be tried without a successful enter.
	EXPECT_FALSE(delegate->dragEnter(event));
	EXPECT_FALSE(delegate->dragMove(event));
	EXPECT_FALSE(delegate->canAcceptDrop(event));
	EXPECT_EQ(delegate->drop(event), 0);
	EXPECT_FALSE(delegate->getDragTarget());
}

// ---- drags out ---------------------------------------------------------------------------------

TEST_F(SkinTableTest, DraggingOutCarriesTheSelectedRows)
{
	makeDelegate();
	show();
	delegate->setRowSelection({1, 2});
	UI::MouseEvent event;
	event.position = {20, 30};
	event.buttons = UI::MouseEvent::kLeftButton;
	// Without a package there is no drag and nothing to finish.
	EXPECT_FALSE(delegate->startDrag(event));
	EXPECT_TRUE(controller->dragResults.empty());
	// The controller was asked for a package and shown both selected rows before the drag was
	// given up.
	EXPECT_EQ(controller->dragRows, (std::vector<uint32>{1, 2}));

	controller->dragPackage = owned(static_cast<CmObject*>(new Binding::StringValue(u"rows")));
	// The trash takes the rows only when the platform flag allows dragging out.
	for(int32 flags : {TableView::kDragWithPlatformFlag | TableView::kDragImageFirstColumnOnly, 0})
	{
		controller->dragFlags = flags;
		// The end of the drag is posted beforehand because startDrag() returns only once the drag
		// is over.
		HeadlessTest::controller->postDragEnd(3);
		EXPECT_TRUE(delegate->startDrag(event));
		ASSERT_FALSE(controller->dragResults.empty());
		// The same end result of 3 is posted both times. It is passed on when flags are set, and
		// becomes 0 when they are not.
		EXPECT_EQ(controller->dragResults.back(), flags ? 3 : 0) << flags;
	}
	EXPECT_EQ(controller->dragResults.size(), 2u);
}

TEST_F(SkinTableTest, ATableClosedDuringItsDragIsKeptUntilTheDragEnds)
{
	makeDelegate();
	show();
	delegate->setRowSelection({0});
	controller->dragPackage = owned(static_cast<CmObject*>(new Binding::StringValue(u"row")));
	// The job below empties the fixture's delegate in the middle of the call, so the call goes
	// through a plain pointer. Only a reference that startDrag() holds for itself keeps the table
	// alive until it returns.
	UIWizardTableViewDelegate* table = delegate.get();
	// Posted ahead of the drag's end, so the window closes while the drag is still running.
	HeadlessTest::controller->postJob([this]() {
		shown->closeAndRelease();
		shown.reset();
		scroll.reset();
		delegate.reset();
	});
	HeadlessTest::controller->postDragEnd(1);
	UI::MouseEvent event;
	event.position = {20, 10};
	EXPECT_TRUE(table->startDrag(event));
	EXPECT_EQ(controller->dragResults.size(), 1u);
	// Shows that the job really ran during the drag; without it the test would prove nothing.
	EXPECT_FALSE(delegate);
}

// ---- the "table-view" element ------------------------------------------------------------------

// The skin controller of a table: its table face is the recording controller.
class SkinTableViewController : public FController
{
public:
	explicit SkinTableViewController(RecordingTableController* table) : table(table) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// The answer is the recording controller's own interface, a different object from this
		// one, with its reference count. Other interfaces are left to FController.
		if(iid == TableView::ITableViewController::iid)
			return table->queryInterface(iid, obj);
		return FController::queryInterface(iid, obj);
	}

	IPtr<RecordingTableController> table;
};

// Accepts exactly one column, id 0.
class OneColumnController : public RecordingTableController
{
public:
	int32 checkColumns(uint32 count, const uint64* ids) override
	{
		// The count is tested first, so the id is not read from an empty array. A column whose
		// template gives no colID has id 0 and passes.
		return count == 1 && ids[0] == 0 ? ResultOk : ResultFalse;
	}
};

class SkinTableElementTest : public SkinTableTest
{
protected:
	void SetUp() override
	{
		SkinTableTest::SetUp();
		// These templates go into the shared wizard, not the fixture's own, and stay there for
		// later tests. The three columns of "cols" mix good values with unknown flags, an
		// overflowing width and a negative one.
		ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
		    "<skin><templates>"
		    "<template name='cols' unit-size='12,1'>"
		    "<control class='TableTestCell' colID='name' def-unit-width='4' title='Name' flags='sortable | moveable'/>"
		    "<control class='TableTestCell' colID='42' min-unit-width='2' max-unit-width='8' flags='sortable|bogus'/>"
		    "<control class='TableTestCell' colID='x' def-unit-width='1e999' min-unit-width='-3' flags='bogus sortable'/>"
		    "</template>"
		    "<template name='row' unit-size='12,0.8'><locale>"
		    "<control class='TableTestCell' size='0,0,100,20'/><control class='TableTestCell' size='0,0,100,20'/>"
		    "<control class='TableTestCell' size='0,0,100,20'/>"
		    "</locale></template>"
		    "<template name='two'><view size='0,0,10,10'/><view size='0,0,10,10'/></template>"
		    "<template name='one' unit-size='4,1'><control class='TableTestCell'/></template>"
		    "<template name='onerow' unit-size='4,1'><control class='TableTestCell' size='0,0,100,20'/></template>"
		    "</templates></skin>"));
	}
	void TearDown() override
	{
		// The table goes before the base class releases the controller and takes down the queue.
		table.reset();
		SkinTableTest::TearDown();
	}
	IPtr<UView> build(const std::vector<std::pair<const char8*, const char8*>>& attributes, RecordingTableController* using_ = nullptr)
	{
		// Each call replaces the node, so the node of an earlier table in the same test is gone
		// after the next build().
		node = std::make_unique<AppUI::AppControlNode>();
		for(const auto& [name, value] : attributes)
			node->setAttribute(name, value);
		IPtr<SkinTableViewController> skinController =
		    owned(new SkinTableViewController(using_ ? using_ : controller.get()));
		node->setRect(Rect(10, 10, 310, 210));
		AppUI::CreatorParams params(node.get(), skinController.get());
		// A refused table comes back as null, which the mismatch test checks for.
		return owned(TableView::createWizardTableView(params));
	}
	UIWizardTableViewDelegate* delegateOf(UView* area)
	{
		// Walks from the area to its scroll view, its row view and that view's delegate. A missing
		// or different link on the way gives null instead of a bad cast.
		auto* scrollView = dynamic_cast<UScrollView*>(area ? area->getChild(0) : nullptr);
		auto* body = scrollView ? dynamic_cast<TableView::RowView*>(scrollView->getClientView()) : nullptr;
		return body ? dynamic_cast<UIWizardTableViewDelegate*>(body->getDelegate()) : nullptr;
	}

	std::unique_ptr<AppUI::AppControlNode> node;
	IPtr<UView> table;
};

TEST_F(SkinTableElementTest, TheElementBuildsTheTableFromItsTemplates)
{
	table = build({{"column-def", "cols"},
	               {"row-def", "row"},
	               {"style", "vertical-lines"},
	               {"line-width", "150"},
	               {"selection-model", "Single"},
	               {"scrollview-style", "title|vscroll"}});
	ASSERT_TRUE(table);
	EXPECT_TRUE(table->isTypeOf("TableViewSceneArea", false));
	EXPECT_EQ(table->getFrameRect(), Rect(10, 10, 310, 210));
	UIWizardTableViewDelegate* built = delegateOf(table.get());
	ASSERT_NE(built, nullptr);
	const std::vector<Column>& columns = built->getColumnList()->getColumns();
	ASSERT_EQ(columns.size(), 3u);
	// Four characters form an id from their codes: n, a, m, e are 6E, 61, 6D, 65. "42" is read as
	// a number, and the single letter "x" gives 0.
	EXPECT_EQ(columns[0].id, 0x6E616D65u);
	EXPECT_EQ(columns[1].id, 42u);
	EXPECT_EQ(columns[2].id, 0u);
	EXPECT_EQ(columns[0].defaultWidth, 100);
	// One unit is 25 pixels, so the limits 2 and 8 become 50 and 200.
	EXPECT_EQ(columns[1].minWidth, 50);
	EXPECT_EQ(columns[1].maxWidth, 200);
	// Lengths that are not finite or below 0 keep the defaults.
	EXPECT_EQ(columns[2].defaultWidth, 100);
	EXPECT_EQ(columns[2].minWidth, 100);
	// Blanks around the bar are accepted. In the second column the unknown word is dropped and
	// sortable kept; in the third there is no bar, so "bogus sortable" is one unknown word and no
	// flag is set.
	EXPECT_EQ(columns[0].flags, uint32(Column::kSortable | Column::kMoveable));
	EXPECT_EQ(columns[1].flags, uint32(Column::kSortable | Column::kResizable));
	EXPECT_EQ(columns[2].flags, 0u);
	EXPECT_EQ(built->getColumnList()->getTitle(columns[0].id), std::optional<std::u16string>(u"Name"));

	const TableView::Setup& setup = built->getStoredSetup();
	// From the unit-size heights: 1 × 25 = 25 for the header and 0.8 × 25 = 20 for the rows.
	EXPECT_EQ(setup.headerHeight, 25);
	EXPECT_EQ(setup.rowHeight, 20);
	EXPECT_EQ(setup.resizeHandleWidth, 6.0);
	EXPECT_TRUE(setup.verticalLines);
	EXPECT_FALSE(setup.horizontalLines);
	// The 150 from the attribute is not taken and the width is 1; the next test shows that 3 is
	// kept.
	EXPECT_EQ(setup.lineWidth, 1.0);
	// "Single" with a capital letter matches no selection model, so no controller is installed.
	EXPECT_EQ(built->getSelectionController(), nullptr);
	// Without init-sort-colID the first column is sorted, with direction 1. An id given in the
	// attribute starts with 0 instead.
	EXPECT_EQ(built->getColumnList()->getSortColumn(), (std::pair<uint64, int32>(0x6E616D65u, 1)));
	auto* scrollView = static_cast<UScrollView*>(table->getChild(0));
	EXPECT_TRUE(scrollView->getStyle() & UScrollView::kVScroll);
	EXPECT_FALSE(scrollView->getStyle() & UScrollView::kTitle);
	EXPECT_EQ(scrollView->getAttachFlags(), uint32(UView::kAttachMask));
	// No drop handler: the indication stays hidden.
	EXPECT_FALSE(built->getDropIndicatorStyle().visible);
	FStringIDAttribute* id = built->getHeaderViews()[1]->find(TableView::kHeaderColumnIdAttribute);
	ASSERT_NE(id, nullptr);
	EXPECT_EQ(id->getInt(), 42);
}

TEST_F(SkinTableElementTest, SortsSelectionAndDropsFollowTheAttributes)
{
	// Must be set before build(), which looks for the drop handler while making the table.
	controller->dropping = true;
	table = build({{"column-def", "cols"}, {"row-def", "row"}, {"init-sort-colID", "77"}, {"selection-model", "multi"},
	               {"style", "horizontal-lines"}, {"line-width", "3"}});
	UIWizardTableViewDelegate* built = delegateOf(table.get());
	ASSERT_NE(built, nullptr);
	// The id is kept although no column has it.
	EXPECT_EQ(built->getColumnList()->getSortColumn(), (std::pair<uint64, int32>(77, 0)));
	EXPECT_NE(dynamic_cast<TableView::MultiRowSelectionController*>(built->getSelectionController()), nullptr);
	EXPECT_EQ(built->getStoredSetup().lineWidth, 3);
	EXPECT_TRUE(built->getDropIndicatorStyle().visible);
	EXPECT_EQ(built->getDropIndicatorStyle().lineWidth, 2.0);
}

TEST_F(SkinTableElementTest, MismatchesAndRefusedColumnsBuildNothing)
{
	// Three columns against two row cells. The next two lines leave out the row template and name
	// a column template that does not exist.
	EXPECT_FALSE(build({{"column-def", "cols"}, {"row-def", "two"}}));
	EXPECT_FALSE(build({{"column-def", "cols"}}));
	EXPECT_FALSE(build({{"column-def", "missing"}, {"row-def", "row"}}));
	IPtr<OneColumnController> single = owned(new OneColumnController);
	IPtr<UView> one = build({{"column-def", "one"}, {"row-def", "onerow"}}, single.get());
	// The same controller accepts its one column here, so the refusal that follows comes from the
	// column check and not from the controller as such.
	EXPECT_TRUE(one);
	EXPECT_FALSE(build({{"column-def", "cols"}, {"row-def", "row"}}, single.get()));
}

// The first view of the class in the tree, depth first.
UView* findViewOfClass(UView* view, const char8* className)
{
	// Ends the search on a match and also on null, so a caller may pass a missing view.
	if(!view || view->isTypeOf(className, true))
		return view;
	for(int32 index = 0; index < view->getChildCount(); ++index)
		if(UView* found = findViewOfClass(view->getChild(index), className))
			return found;
	return nullptr;
}

TEST_F(SkinTableElementTest, ATableViewElementOfASkinFileBecomesATable)
{
	// Has to come before the skin is loaded, because the parser makes a table node only for a type
	// name that is already registered.
	TableView::installUIWizardIntegration();
	PictureTesting::TemporaryFolder folder;
	// The stream is a temporary, so the file is flushed and closed at the end of this statement,
	// before loadSkin() reads it.
	std::ofstream(folder.path() + "/skin.xml", std::ios::trunc)
	    << "<skin><templates>"
	    << "<template name='fileCols' unit-size='12,1'>"
	    << "<control class='TableTestCell' colID='name' def-unit-width='6' title='Name' flags='sortable'/>"
	    << "<control class='TableTestCell' colID='size' def-unit-width='4' title='Size'/>"
	    << "</template>"
	    << "<template name='fileRow' unit-size='10,0.8'><text size='0,0,150,20'/><text size='0,0,100,20'/></template>"
	    << "<template name='filePanel' size='0,0,320,240'>"
	    << "<table-view data='ignored' column-def='fileCols' row-def='fileRow' size='10,10,300,200' style='horizontal-lines'"
	    << " init-sort-colID='name'/>"
	    << "<not-a-type size='0,0,10,10'><view name='inside' size='0,220,20,20'/></not-a-type>"
	    << "</template></templates></skin>";
	UIWizard* shared = UIWizard::getInstance();
	ASSERT_TRUE(shared->loadSkin(folder.path() + "/skin.xml")) << toUtf8String(shared->getErrorText());

	// (Names of its own: the next test's skin is merged into what this one loaded.)
	// The parser made the type's node: a control node that keeps the element's attributes and
	// holds the type name; a name nobody registered stays a plain, transparent element.
	FTemplateNode* panel = shared->getDescription()->getTemplate("filePanel");
	ASSERT_NE(panel, nullptr);
	FTagNode* element = panel->getChild(0);
	ASSERT_NE(element, nullptr);
	EXPECT_EQ(element->getKind(), kSkinControl);
	// The type name fills the node's data, and the element's own data attribute does not replace
	// it.
	EXPECT_STREQ(element->getData(), "table-view");
	EXPECT_STREQ(element->getAttributeText("column-def"), "fileCols");
	EXPECT_EQ(panel->getChild(1)->getKind(), kSkinUnknown);

	IPtr<SkinTableViewController> skinController = owned(new SkinTableViewController(controller.get()));
	IPtr<UView> built = owned(shared->createView("filePanel", skinController.get(), nullptr));
	ASSERT_TRUE(built);
	UView* area = findViewOfClass(built.get(), "TableViewSceneArea");
	ASSERT_NE(area, nullptr);
	// The size attribute gives position and extent: 10,10,300,200 ends at 310 and 210.
	EXPECT_EQ(area->getFrameRect(), Rect(10, 10, 310, 210));
	UIWizardTableViewDelegate* made = delegateOf(area);
	ASSERT_NE(made, nullptr);
	const std::vector<Column>& columns = made->getColumnList()->getColumns();
	ASSERT_EQ(columns.size(), 2u);
	EXPECT_EQ(columns[0].id, 0x6E616D65u);
	EXPECT_EQ(columns[0].defaultWidth, 150);
	EXPECT_TRUE(made->getStoredSetup().horizontalLines);
	EXPECT_EQ(made->getColumnList()->getSortColumn(), (std::pair<uint64, int32>(0x6E616D65u, 0)));
	// ResultOk means that the row count was not 4 before. The rows set here are what ask for
	// values once the window is open.
	EXPECT_EQ(made->changeSetupWith([](TableView::ITableViewSetupAccessor& setup) { setup.setRowCount(4); }), ResultOk);
	bool insideMade = false;
	for(int32 index = 0; index < built->getChildCount(); ++index)
		insideMade = insideMade || built->getChild(index)->getFrameRect() == Rect(0, 220, 20, 240);
	EXPECT_TRUE(insideMade) << "the unknown element's children are still made";

	// Shown, the rows ask for their cells' values.
	shown->addView(built);
	shown->open();
	controller_flush();
	EXPECT_FALSE(controller->asked.empty());
	savePicture(platformOf(*shown), "skin-file-table.png");
	if(shown->removeView(built.get()))
		built->release();
}

TEST(TableViewSkinNumbers, ColumnIdsKeywordsAndUnits)
{
	EXPECT_EQ(TableView::parseColumnId("abcd"), 0x61626364u);
	// The first byte has its top bit set and the 32-bit id is sign-extended, which fills the upper
	// half with ones. The literal is split because b, c and d are hex digits and would otherwise
	// be read as part of the escape.
	EXPECT_EQ(TableView::parseColumnId("\xC1" "bcd"), 0xFFFFFFFFC1626364ull);
	EXPECT_EQ(TableView::parseColumnId("42"), 42u);
	EXPECT_EQ(TableView::parseColumnId("a"), 0u);
	// Not a number throughout, so the four characters count by their codes: 31, 32, 61, 62.
	EXPECT_EQ(TableView::parseColumnId("12ab"), 0x31326162u);
	EXPECT_EQ(TableView::parseUnitLength("4"), std::optional<double>(100));
	// Covers empty text, a word, overflow, a negative value, one beyond the accepted range and
	// nan; each gives no value, so that the caller keeps its default.
	for(const char8* ignored : {"", "x", "1e999", "-1", "10001", "nan"})
		EXPECT_FALSE(TableView::parseUnitLength(ignored)) << ignored;
}

} // namespace Quillmark::TableViewSkinTesting
