#include "gui/tests/TreeViewTestSupport.h"

#include "gui/lists/tree/TextEditSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quillmark::TreeViewTesting::TreeViewContextTesting {

using namespace TreeView;

// Answers row rectangles as a view would: stacked rows of 20, hidden rows empty.
class StackedRows : public ITreeViewAccessor
{
public:
	explicit StackedRows(ColumnTreeContext& context) : context(context) {}
	int32 retain() override { return 1; }
	int32 release() override { return 1; }
	bool beginTextEditSession(const TextEditSession&) override { return begun++ >= 0; }
	void endTextEditSession() override { ended++; }
	Rect getRowRect(uint32 row) override
	{
		int32 top = 0;
		for(uint32 i = 0; i < row; i++)
			top += context.isCellVisible(i) ? 20 : 0;
		return context.isCellVisible(row) ? Rect(0, top, 240, top + 20) : Rect();
	}
	ColumnTreeContext& context;
	int32 begun = 0;
	int32 ended = 0;
};

// A context with a check column (0-20) before the text column (20-240), none indented.
Core::ReferencePtr<ColumnTreeContext> checkContext(const std::vector<RowSpec>& rows)
{
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	context->setCells(makeRows(rows));
	context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(
	    std::vector<Column>{{Column::kCheckColumn, 20, false}, {Column::kTextColumn, 220, false}}, -1));
	return context;
}

// Only the three operations a context must answer.
class BareContext : public Core::ReferenceImpl<TreeContextAdapter>
{
public:
	uint32 getCellCount() override { return 2; }
	const std::shared_ptr<ICellRenderer>& getCellRenderer(uint32) override { return renderer; }
	TypedCellPointer getCellData(uint32) override { return {}; }
	std::shared_ptr<ICellRenderer> renderer;
};

const std::vector<RowSpec> kTree{{0, u"Alpha"}, {1, u"Beta"}, {2, u"Gamma"}, {2, u"Delta"}, {1, u"Epsilon"}, {0, u"Zeta"}};


TEST(TreeViewContextTest, DefaultsOfTheContextAndOfTheAdapter)
{
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	EXPECT_EQ(context->getCellCount(), 0u);
	EXPECT_EQ(context->getRowHeight(0), 20);
	EXPECT_EQ(context->getRowHeight(999), 20);
	EXPECT_EQ(context->getFocusColumn(), 0);
	EXPECT_FALSE(context->getFocusHandler());
	EXPECT_FALSE(context->getKeyHandler());
	EXPECT_TRUE(context->isHierarchicalMarks());
	EXPECT_EQ(context->getCellData(0).data, nullptr);
	EXPECT_EQ(context->getCellData(0).typeName, nullptr);
	EXPECT_EQ(context->getCellIndent(5), 0);
	EXPECT_FALSE(context->isCellVisible(0));
	EXPECT_EQ(context->findRowById(7), ColumnTreeContext::kNoRow);
	// One renderer for every row: an expander of 20 and a text column of 220, both indented.
	auto* renderer = dynamic_cast<DefaultColumnRenderer*>(context->getCellRenderer(0).get());
	ASSERT_NE(renderer, nullptr);
	EXPECT_EQ(context->getCellRenderer(3).get(), renderer);
	ASSERT_EQ(renderer->getColumns().size(), 2u);
	EXPECT_EQ(renderer->getColumns()[0].type, Column::kExpanderColumn);
	EXPECT_EQ(renderer->getColumns()[0].width, 20);
	EXPECT_TRUE(renderer->getColumns()[0].indented);
	EXPECT_EQ(renderer->getColumns()[1].type, Column::kTextColumn);
	EXPECT_EQ(renderer->getColumns()[1].width, 220);
	EXPECT_TRUE(renderer->getColumns()[1].indented);
	EXPECT_EQ(renderer->getStretchColumn(), -1);
	EXPECT_EQ(renderer->getIndentation(), 15);
	EXPECT_FALSE(renderer->wantsViewIndent());

	auto bare = Core::ReferencePtr<BareContext>::adopt(new BareContext);
	EXPECT_TRUE(bare->isCellVisible(1));
	EXPECT_EQ(bare->getCellIndent(1), 0);
	EXPECT_EQ(bare->getRowHeight(1), 20);
	EXPECT_EQ(bare->getFocusColumn(), -1);
	EXPECT_TRUE(bare->getToolTip(0, Point(1, 1), Rect(0, 0, 10, 10)).empty());
	EXPECT_FALSE(bare->getFocusHandler());
	EXPECT_FALSE(bare->getKeyHandler());
}

TEST(TreeViewContextTest, MarksInTheirModes)
{
	struct Case
	{
		const char* name;
		bool hierarchical;
		std::string before;
		uint32 pressed;
		std::string after;
		size_t events;
	};
	// Rows: a parent with two children, then a single row.
	const std::vector<RowSpec> rows{{0, u"P"}, {1, u"a"}, {1, u"b"}, {0, u"Q"}};
	const std::vector<Case> cases{
	    // Exclusive: the pressed row ends marked, also when it was marked; every row hears.
	    {"exclusive on a marked row", false, "0101", 3, "0001", 5},
	    {"exclusive on an unmarked row", false, "0001", 1, "0100", 5},
	    // Hierarchical: the subtree follows the parent, one event per row.
	    {"hierarchical parent", true, "0000", 0, "1110", 3},
	    {"hierarchical parent off", true, "1111", 0, "0001", 3},
	    {"hierarchical leaf", true, "0000", 2, "0010", 1},
	};
	for(const Case& c : cases)
	{
		Core::ReferencePtr<ColumnTreeContext> context = checkContext(rows);
		context->setHierarchicalMarks(c.hierarchical);
		if(!c.hierarchical)
			context->makeAllMarkable();
		for(size_t i = 0; i < c.before.size(); i++)
			context->modifyCell(uint32(i), [&](ColumnCellData& cell) { cell.marked = c.before[i] == '1'; });
		ClickLog clicks;
		ChangeLog changes;
		context->addClickListener(&clicks);
		context->setTreeContextListener(&changes);
		UI::MouseEvent down = mouseAt(5, 5);
		context->onMouseDown(c.pressed, Rect(0, 0, 240, 20), down);
		EXPECT_EQ(marks(*context), c.after) << c.name;
		EXPECT_EQ(clicks.events.size(), c.events) << c.name;
		for(const ColumnCellClickEvent& event : clicks.events)
		{
			EXPECT_EQ(event.row, -1) << c.name;
			EXPECT_EQ(event.columnType, 1) << c.name;
			EXPECT_EQ(event.clickCount, 0) << c.name;
		}
		EXPECT_TRUE(down.consumed) << c.name;
		EXPECT_TRUE(down.keepTracking) << c.name;
		UI::MouseEvent up = mouseAt(5, 5);
		context->onMouseUp(c.pressed, Rect(0, 0, 240, 20), up);
		EXPECT_FALSE(up.keepTracking) << c.name;
		EXPECT_EQ(marks(*context), c.after) << c.name << ": the release marks nothing more";
	}

	// Switching exclusive marks on makes parents unmarkable: their presses do nothing.
	Core::ReferencePtr<ColumnTreeContext> context = checkContext(rows);
	context->setHierarchicalMarks(false);
	ClickLog clicks;
	context->addClickListener(&clicks);
	UI::MouseEvent down = mouseAt(5, 5);
	context->onMouseDown(0, Rect(0, 0, 240, 20), down);
	EXPECT_EQ(marks(*context), "0000");
	EXPECT_TRUE(clicks.events.empty());
	EXPECT_TRUE(down.consumed);
	// Adding a listener twice is refused; removing it stops the events.
	EXPECT_FALSE(context->addClickListener(&clicks));
	EXPECT_TRUE(context->removeClickListener(&clicks));
	context->markAll();
	EXPECT_TRUE(clicks.events.empty());
	EXPECT_EQ(marks(*context), "1111");
	context->clearCellMarks();
	EXPECT_EQ(marks(*context), "0000");
}

TEST(TreeViewContextTest, DragMarkingFollowsThePointerOverVisibleRows)
{
	// Row 2 is hidden; rows 1 and 4 are marked already.
	Core::ReferencePtr<ColumnTreeContext> context = checkContext({{0, u"a"}, {0, u"b"}, {0, u"c"}, {0, u"d"}, {0, u"e"}, {0, u"f"}});
	context->modifyCell(2, [](ColumnCellData& cell) { cell.visible = false; });
	context->modifyCell(1, [](ColumnCellData& cell) { cell.marked = true; });
	context->modifyCell(4, [](ColumnCellData& cell) { cell.marked = true; });
	StackedRows accessor(*context);
	context->setTreeViewAccessor(&accessor);
	ClickLog clicks;
	context->addClickListener(&clicks);

	const Rect first(0, 0, 240, 20);
	UI::MouseEvent down = mouseAt(5, 5);
	context->onMouseDown(0, first, down);
	EXPECT_EQ(marks(*context), "110010");
	// Dragging down through the rows, the pointer in row 0's coordinates: the hidden row takes
	// no room, so y 45 lies in row 3 (the third visible row).
	for(double y : {25.0, 45.0, 65.0, 85.0})
	{
		UI::MouseEvent drag = mouseAt(5, y);
		context->onMouseDragged(0, first, drag);
		EXPECT_TRUE(drag.consumed);
	}
	EXPECT_EQ(marks(*context), "110111");
	// Rows that were marked already were left alone: the press and rows 3 and 5 only.
	EXPECT_EQ(clicks.texts(), (std::vector<std::string>{"100 -1 0 1 0 on", "103 -1 0 1 0 on", "105 -1 0 1 0 on"}));
	// Beyond the last row nothing happens.
	UI::MouseEvent far = mouseAt(5, 500);
	context->onMouseDragged(0, first, far);
	EXPECT_EQ(clicks.events.size(), 3u);
	UI::MouseEvent up = mouseAt(5, 5);
	context->onMouseUp(0, first, up);
	// After the release a drag marks nothing.
	clicks.events.clear();
	context->modifyCell(1, [](ColumnCellData& cell) { cell.marked = false; });
	UI::MouseEvent late = mouseAt(5, 25);
	context->onMouseDragged(0, first, late);
	EXPECT_TRUE(clicks.events.empty());
	EXPECT_FALSE(late.consumed);

	// Upwards from the last row, unmarking.
	UI::MouseEvent downLast = mouseAt(5, 5);
	context->onMouseDown(5, first, downLast);
	EXPECT_EQ(marks(*context), "100110");
	UI::MouseEvent upwards = mouseAt(5, -15);
	context->onMouseDragged(5, first, upwards);
	EXPECT_EQ(marks(*context), "100100");
	UI::MouseEvent upwardsTwo = mouseAt(5, -35);
	context->onMouseDragged(5, first, upwardsTwo);
	EXPECT_EQ(marks(*context), "100000");
	// Row 0 lies four visible rows above row 5, the hidden row 2 taking no room.
	UI::MouseEvent upwardsOverHidden = mouseAt(5, -75);
	context->onMouseDragged(5, first, upwardsOverHidden);
	EXPECT_EQ(marks(*context), "000000");
}

TEST(TreeViewContextTest, ExpansionAndCollapse)
{
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	ASSERT_TRUE(context->setCells(makeRows(kTree)));
	ChangeLog changes;
	context->setTreeContextListener(&changes);
	EXPECT_EQ(visibility(*context), "111111");

	// Collapsing Alpha hides its subtree; only its direct leaf child Epsilon gets expanded 0.
	context->toggleExpanded(0);
	EXPECT_EQ(visibility(*context), "100001");
	EXPECT_EQ(context->getCell(0)->expanded, 0);
	EXPECT_EQ(context->getCell(1)->expanded, 1) << "a parent child keeps its state";
	EXPECT_EQ(context->getCell(2)->expanded, 1) << "grandchildren keep theirs";
	EXPECT_EQ(context->getCell(4)->expanded, 0);
	EXPECT_EQ(changes.changes, (std::vector<std::string>{"2:0", "1:0"}));

	// With Beta collapsed, expanding Alpha shows its children but not Beta's.
	context->modifyCell(1, [](ColumnCellData& cell) { cell.expanded = 0; });
	context->toggleExpanded(0);
	EXPECT_EQ(visibility(*context), "110011");
	EXPECT_EQ(context->getCell(4)->expanded, 1);
	EXPECT_EQ(context->countVisibleRows(), 4u);
	EXPECT_TRUE(context->hasHiddenRows());
	EXPECT_FALSE(context->hasVisibleDescendant(1));
	EXPECT_TRUE(context->hasVisibleDescendant(0));

	context->expandAll();
	EXPECT_EQ(visibility(*context), "111111");
	EXPECT_EQ(context->getCell(1)->expanded, 1);
	context->collapseAll();
	EXPECT_EQ(visibility(*context), "100001");
	EXPECT_EQ(context->getCell(1)->expanded, 0);

	// An expander click flips a row like the keyboard's activation of the expander column.
	UI::MouseEvent up = mouseAt(10, 5);
	context->onMouseUp(0, Rect(0, 0, 240, 20), up);
	EXPECT_EQ(visibility(*context), "110011");
	context->activateCell(0, 0);
	EXPECT_EQ(visibility(*context), "100001");
}

TEST(TreeViewContextTest, Filtering)
{
	struct Case
	{
		const char* name;
		std::u16string filter;
		std::string visible;
	};
	// Texts beyond ASCII fold too; tool tips are never searched.
	const std::vector<RowSpec> rows{{0, u"Öffnen", u"tip zeta"},
	                                {1, u"ÖL wechseln"},
	                                {1, u"Datei"},
	                                {0, u"ΣΟΦΙΑ"},
	                                {1, u"σοφια mini"},
	                                {0, u"Andere"}};
	const std::vector<Case> cases{
	    {"ASCII case", u"DAT", "101000"},
	    {"umlaut folds", u"öl", "110000"},
	    {"Greek folds", u"σοφ", "000110"},
	    {"only first texts", u"zeta", "000000"},
	    {"longer than any text", u"andere und mehr", "000000"},
	    {"empty restores", u"", "111111"},
	};
	for(const Case& c : cases)
	{
		auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
		context->setCells(makeRows(rows));
		ChangeLog changes;
		context->setTreeContextListener(&changes);
		context->applyFilter(c.filter.c_str(), int64(c.filter.size()));
		EXPECT_EQ(visibility(*context), c.visible) << c.name;
		EXPECT_EQ(changes.changes, std::vector<std::string>{"1:0"}) << c.name;
	}

	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	context->setCells(makeRows(rows));
	// A marked row always passes; a parent with nothing visible below gets collapsed, one
	// with a match below is shown but keeps its state.
	context->modifyCell(5, [](ColumnCellData& cell) { cell.marked = true; });
	context->applyFilter(u"mini", 4);
	EXPECT_EQ(visibility(*context), "000111");
	EXPECT_EQ(context->getCell(0)->expanded, 0);
	EXPECT_EQ(context->getCell(3)->expanded, 1);
	// The filter never expands: a match under a collapsed parent is shown anyway.
	context->modifyCell(0, [](ColumnCellData& cell) { cell.expanded = 0; });
	context->applyFilter(u"datei", 5);
	EXPECT_EQ(visibility(*context), "101001");
	EXPECT_EQ(context->getCell(0)->expanded, 0);
	// The empty filter restores from the expansion state alone: Öffnen was collapsed by hand,
	// ΣΟΦΙΑ by the last filter.
	context->applyFilter(nullptr, 12);
	EXPECT_EQ(visibility(*context), "100101");
	// Exactly `length` units are read.
	context->applyFilter(u"miniature", 4);
	EXPECT_EQ(visibility(*context), "000111");
}

TEST(TreeViewContextTest, ClicksForEachColumnType)
{
	const std::vector<Column> columns{{Column::kCheckColumn, 20, false}, {Column::kIconColumn, 20, false},
	                                  {Column::kTextColumn, 20, false},  {Column::kGapColumn, 20, false},
	                                  {Column::kCustomColumn, 20, false}, {Column::kRowButtonColumn, 20, false},
	                                  {Column::kTextColumn, 20, false},  {Column::kBlankColumn, 20, false},
	                                  {Column::kIconColumn, 20, false}};
	struct Case
	{
		int32 x;
		std::string click;  // empty: no event
		int32 focusColumn; // after the click
	};
	const std::vector<Case> cases{
	    {5, "", 0},                  // check: the press marks, the release sends nothing
	    {25, "100 0 0 3 2 off", 1},  // the first icon column
	    {45, "100 0 0 5 2 off", 2},  // the first text column
	    {65, "100 0 0 7 2 off", 2},  // gap: an event, but the focus column stays
	    {85, "100 0 0 8 2 off", 4},  // custom
	    {105, "100 0 0 6 2 off", 5}, // row button: column 0, then the row is redrawn
	    {125, "100 0 1 5 2 off", 6}, // the second text column
	    {145, "", 7},                // blank
	    {165, "100 0 1 3 2 off", 8}, // the second icon column
	    {500, "", 8},                // nothing hit
	};
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	context->setCells(makeRows({{0, u"one"}, {0, u"two"}}));
	context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(columns, -1));
	ClickLog clicks;
	ChangeLog changes;
	context->addClickListener(&clicks);
	context->setTreeContextListener(&changes);
	for(const Case& c : cases)
	{
		clicks.events.clear();
		changes.changes.clear();
		const int32 focusBefore = context->getFocusColumn();
		UI::MouseEvent up = mouseAt(c.x, 5, 2);
		context->onMouseUp(0, Rect(0, 0, 180, 20), up);
		EXPECT_TRUE(up.consumed) << c.x;
		EXPECT_EQ(clicks.texts(), c.click.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.click}) << c.x;
		EXPECT_EQ(context->getFocusColumn(), c.focusColumn) << c.x;
		std::vector<std::string> expected;
		if(c.x == 105)
			expected.push_back("2:0");
		if(c.focusColumn != focusBefore)
			expected.push_back("5:0");
		EXPECT_EQ(changes.changes, expected) << c.x;
	}

	// Keyboard activation counts the columns of the type before the index; the click count is 1.
	clicks.events.clear();
	context->activateCell(1, 6);
	context->activateCell(1, 1);
	context->activateCell(1, 99);
	EXPECT_EQ(clicks.texts(), (std::vector<std::string>{"101 1 1 5 1 off", "101 1 0 3 1 off", "101 1 0 0 1 off"}));
}

TEST(TreeViewContextTest, FocusAndHoverTracking)
{
	Core::ReferencePtr<ColumnTreeContext> context = checkContext({{0, u"a"}, {0, u"b"}, {0, u"c"}});
	ChangeLog changes;
	context->setTreeContextListener(&changes);
	const Rect rect(0, 0, 240, 20);

	// Without tracking, moving and leaving send nothing.
	UI::MouseEvent moved = mouseAt(50, 5);
	context->onMouseMoved(1, rect, moved);
	UI::MouseEvent exited = mouseAt(50, 5);
	context->onMouseExited(1, rect, exited);
	EXPECT_TRUE(changes.changes.empty());

	context->enableHoverTracking();
	context->enableFocusTracking();
	EXPECT_TRUE(context->isHoverTracking());
	EXPECT_TRUE(context->isFocusTracking());
	UI::MouseEvent entered = mouseAt(50, 5);
	context->onMouseEntered(1, rect, entered);
	EXPECT_TRUE(entered.consumed);
	context->onMouseMoved(1, rect, moved);
	context->onMouseExited(1, rect, exited);
	EXPECT_EQ(changes.changes, (std::vector<std::string>{"3:1+", "3:1+", "3:1"}));

	// A click on a text column moves the focus row, then the focus column.
	changes.changes.clear();
	UI::MouseEvent down = mouseAt(50, 5);
	context->onMouseDown(2, rect, down);
	UI::MouseEvent leaving = mouseAt(50, 5);
	context->onMouseExited(2, rect, leaving);
	EXPECT_TRUE(leaving.keepTracking) << "the pressed row keeps the pointer";
	UI::MouseEvent up = mouseAt(50, 5);
	context->onMouseUp(2, rect, up);
	EXPECT_EQ(changes.changes, (std::vector<std::string>{"4:0", "4:1", "4:2", "4:2+", "5:2"}));

	// A mark change moves the focus row too.
	changes.changes.clear();
	context->setCellMark(0, true);
	EXPECT_EQ(changes.changes, (std::vector<std::string>{"2:0", "4:0", "4:1", "4:2", "4:0+"}));

	// The focus column ignores negative values and the current one.
	changes.changes.clear();
	context->setFocusColumn(1, -1);
	context->setFocusColumn(1, 1);
	context->setFocusColumn(1, 0);
	EXPECT_EQ(changes.changes, std::vector<std::string>{"5:1"});
	EXPECT_EQ(context->getFocusColumn(), 0);
}

TEST(TreeViewContextTest, ToolTipsComeFromTheHitColumn)
{
	const std::vector<Column> columns{{Column::kIconColumn, 20, false}, {Column::kTextColumn, 100, false},
	                                  {Column::kTextColumn, 100, false}};
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	std::vector<ColumnCellData> rows = makeRows({{0, u"name", u"name tip"}});
	rows[0].texts.push_back({u"keys", u"keys tip"});
	rows[0].icons.push_back({"icon", u"icon tip"});
	context->setCells(std::move(rows));
	context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(columns, -1));
	const Rect rect(0, 0, 220, 20);
	EXPECT_EQ(context->getToolTip(0, Point(5, 5), rect), u"icon tip");
	EXPECT_EQ(context->getToolTip(0, Point(50, 5), rect), u"name tip");
	EXPECT_EQ(context->getToolTip(0, Point(150, 5), rect), u"keys tip");
	EXPECT_EQ(context->getToolTip(0, Point(500, 5), rect), u"");
	EXPECT_EQ(context->getToolTip(3, Point(50, 5), rect), u"");
}

TEST(TreeViewContextTest, MalformedVectorsAndRowsOutOfRange)
{
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	ASSERT_TRUE(context->setCells(makeRows({{0, u"a"}, {1, u"b"}})));
	// A jump of two levels, and a first row below the top: refused, the rows stay.
	EXPECT_FALSE(context->setCells(makeRows({{0, u"x"}, {2, u"y"}})));
	EXPECT_FALSE(context->setCells(makeRows({{1, u"x"}})));
	std::vector<ColumnCellData> moved = makeRows({{0, u"x"}, {1, u"y"}, {3, u"z"}});
	EXPECT_FALSE(context->setCells(std::move(moved)));
	ASSERT_EQ(context->getCellCount(), 2u);
	EXPECT_EQ(context->getCell(1)->texts[0].first, u"b");
	EXPECT_TRUE(context->setCells(std::vector<ColumnCellData>{}));
	ASSERT_TRUE(context->setCells(makeRows({{0, u"a"}, {1, u"b"}})));

	ChangeLog changes;
	ClickLog clicks;
	context->setTreeContextListener(&changes);
	context->addClickListener(&clicks);
	const std::vector<std::function<void(uint32)>> operations{
	    [&](uint32 row) { EXPECT_FALSE(context->isCellVisible(row)); },
	    [&](uint32 row) { context->modifyCell(row, [](ColumnCellData& cell) { cell.marked = true; }); },
	    [&](uint32 row) { context->setCellMark(row, true); },
	    [&](uint32 row) { context->toggleMarkAt(row); },
	    [&](uint32 row) { context->toggleExpanded(row); },
	    [&](uint32 row) { context->activateCell(row, 1); },
	    [&](uint32 row) { context->applyExpansion(row); },
	    [&](uint32 row) { context->showChildren(row); },
	    [&](uint32 row) {
		    UI::MouseEvent event = mouseAt(30, 5);
		    context->onMouseUp(row, Rect(0, 0, 240, 20), event);
	    },
	};
	for(uint32 row : {2u, 1000u, 0xFFFFFFFFu})
		for(const auto& operation : operations)
			operation(row);
	EXPECT_TRUE(changes.changes.empty());
	EXPECT_TRUE(clicks.events.empty());
	EXPECT_EQ(marks(*context), "00");
	EXPECT_EQ(visibility(*context), "11");

	// An empty function changes nothing and tells nobody.
	context->modifyCell(0, {});
	EXPECT_TRUE(changes.changes.empty());
	// A function on a parent applies its expansion.
	context->modifyCell(0, [](ColumnCellData& cell) { cell.expanded = 0; });
	EXPECT_EQ(visibility(*context), "10");
	EXPECT_EQ(changes.changes, (std::vector<std::string>{"2:0", "1:0"}));
	EXPECT_EQ(context->findRowById(101), 1u);
}

TEST(TreeViewContextTest, EditingGoesThroughTheAccessor)
{
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	context->setCells(makeRows({{0, u"a"}}));
	TextEditSession request;
	// Without an accessor nothing is asked.
	EXPECT_FALSE(context->beginTextEdit(request));
	context->endTextEdit();
	StackedRows accessor(*context);
	context->setTreeViewAccessor(&accessor);
	EXPECT_TRUE(context->beginTextEdit(request));
	context->endTextEdit();
	EXPECT_EQ(accessor.begun, 1);
	EXPECT_EQ(accessor.ended, 1);
}

} // namespace Quillmark::TreeViewTesting::TreeViewContextTesting
