// The table view's header, scripted on the headless platform: resize handles and their cursor,
// title presses, sorting, the default width, the column setup menu and moves cancelled by
// Escape.

#include "TableViewTestSupport.h"

#include "graphics/UCursor.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/lists/table/ColumnTitleView.h"
#include "gui/menus/UKeyCode.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::TableViewTesting {
namespace {

using UI::Platform::MouseEventRecord;

// Columns 100, 120 and 80 fill the 300 units of the table; a header of 20. The first column
// is neither compressible nor hideable and has no title; the others are.
class TableViewHeaderTest : public TableTest
{
protected:
	void SetUp() override
	{
		TableTest::SetUp();
		build({100, 120, 80}, 10, 20, 20, Column::kCompressible | Column::kMoveable | Column::kHideable | Column::kSortable);
		TableView::ColumnList& list = *delegate->getColumnList();
		// The assignment replaces the whole flag set, including the kResizable that addColumn()
		// derives from the limits, so it has to be named again here.
		list.getColumns()[0].flags = Column::kResizable | Column::kMoveable | Column::kSortable;
		list.setTitle(2, u"Size");
		list.setTitle(3, u"Kind");
		// The flags were changed in the list alone. The setup has to take them over before show()
		// builds the header from it.
		delegate->syncSetupColumns();
		show();
	}
	void TearDown() override
	{
		// The menu factory comes from the platform, not from this fixture, so the switch is put
		// back before the base class takes the rest down.
		menus().setPopupsStayOpen(false);
		TableTest::TearDown();
	}
	UI::Platform::Headless::HeadlessMenuFactory& menus()
	{
		return *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}
	// Window coordinates of a point of the header.
	void post(int32 kind, double x, double y, uint16 buttons = 1, int16 modifiers = 0)
	{
		// The table sits at (10, 10) in the window, hence the offset. processAll() then empties
		// the queue, so the effects are visible as soon as post() returns.
		controller->postMouse(platform, kind, 10 + x, 10 + y, buttons, modifiers);
		controller->processAll();
	}
	TableView::ColumnTitleView* title(uint32 index) const
	{
		// The pointer is borrowed from the header. Look it up again after anything that rebuilds
		// the header.
		return static_cast<TableView::ColumnTitleView*>(rows()->getHeaderView()->getTitleView(index));
	}
	std::vector<double> widths() const
	{
		std::vector<double> result;
		for(const Column& column : delegate->getColumnList()->getColumns())
			result.push_back(column.width);
		return result;
	}
	UCursor* shownCursor() const { return UDesktop::getInstance()->getCursor(); }
};

TEST_F(TableViewHeaderTest, AHandleShowsTheResizeCursorAndItsDragResizesWithCompensation)
{
	TableView::HeaderView* header = rows()->getHeaderView();
	EXPECT_EQ(header->getResizeHandler().countHandles(), 3u);
	// Handles are centred on a column's right edge: the edge at 100 with a width of 6 gives 97 to
	// 103. The last column has one too, hence three.
	EXPECT_EQ(header->getResizeHandler().getHandle(0)->getPreciseFrameRect(), (Geometry::Rect{{97, 0}, {6, 20}}));
	post(MouseEventRecord::kMove, 100, 10, 0);
	EXPECT_EQ(shownCursor(), UCursor::getNamedCursor("size-horizontal"));
	post(MouseEventRecord::kDown, 100, 10);
	post(MouseEventRecord::kMove, 110, 10);
	post(MouseEventRecord::kMove, 120, 12);
	post(MouseEventRecord::kUp, 120, 12);
	// The drag adds 20 to the first column, and the next compressible one pays for it, going from
	// 120 to 100. The third is not touched and the total stays 300.
	EXPECT_EQ(widths(), (std::vector<double>{120, 100, 80}));
	EXPECT_EQ(header->getColumnRect(1), (Geometry::Rect{{120, 0}, {100, 20}}));
	EXPECT_EQ(header->getResizeHandler().getHandle(0)->getPreciseFrameRect(), (Geometry::Rect{{117, 0}, {6, 20}}));
	EXPECT_EQ(rows()->getCellRect({0, 1}), (Geometry::Rect{{120, 0}, {100, 20}}));
	savePicture(platform, "table-header-resized.png");
	// The separators follow: one at each column's right edge.
	EXPECT_EQ(platform->pixelAt(10 + 120, 15), 0xFF000000u);
	// The old separator position must be white again; a line left behind would show that the
	// header was not fully redrawn.
	EXPECT_EQ(platform->pixelAt(10 + 100, 15), 0xFFFFFFFFu);
	// Leaving the handle shows the arrow again.
	UI::MouseEvent exit = mouse(3, 10, 0);
	// The exit goes to the handler shared by the handles, so the event has to name the view that
	// the mouse left.
	exit.viewId = header->getResizeHandler().getHandle(0)->getCore()->id;
	header->getResizeHandler().mouseExited(exit);
	EXPECT_EQ(shownCursor(), UCursor::getNamedCursor("arrow"));
}

TEST_F(TableViewHeaderTest, AMoveStartsOutsideTheFivePixelSquareAfterTwoHundredMilliseconds)
{
	// The clock is set by hand, so the 200 milliseconds pass only when the test advances it.
	controller->setTime(5000);
	post(MouseEventRecord::kDown, 160, 10);
	// Four pixels away in both directions is still inside the square, so this is no move whatever
	// the time.
	post(MouseEventRecord::kMove, 164, 14);
	EXPECT_FALSE(title(1)->isMoving());
	post(MouseEventRecord::kMove, 170, 10);
	EXPECT_FALSE(title(1)->isMoving()) << "too early";
	// Time alone starts nothing: the conditions are looked at when the mouse moves, so another
	// move has to follow.
	controller->advanceTime(200);
	post(MouseEventRecord::kMove, 172, 10);
	ASSERT_TRUE(title(1)->isMoving());
	EXPECT_TRUE(rows()->getColumnMove());
	// Escape ends the move with the order from before; the release changes nothing after it.
	controller->postKeyStroke(UKeyCode(0, 6, 0).getRaw());
	controller->processAll();
	EXPECT_FALSE(title(1)->isMoving());
	EXPECT_FALSE(rows()->getColumnMove());
	// This position lies over the first column and would have changed the order in a running move.
	// After the cancel the remaining events must find nothing to continue.
	post(MouseEventRecord::kMove, 60, 10);
	post(MouseEventRecord::kUp, 60, 10);
	EXPECT_EQ(columnOrder(), (std::vector<uint64>{1, 2, 3}));
	EXPECT_FALSE(delegate->getColumnList()->getSortColumn()) << "the release after a move sorts nothing";
}

TEST_F(TableViewHeaderTest, ClicksSortOnlyASortedTableAndFlipTheOrder)
{
	// Clicks a second apart: none of them is a double-click.
	controller->setTime(10000);
	post(MouseEventRecord::kDown, 160, 10);
	post(MouseEventRecord::kUp, 160, 10);
	EXPECT_FALSE(delegate->getColumnList()->getSortColumn());
	// Sorting is switched on by hand, since the click above could not do it. From here on a click
	// selects the column and turns the order over: (1, 1) becomes (2, 0) and then (2, 1).
	delegate->getColumnList()->setSortColumn(1, 1);
	controller->advanceTime(1000);
	post(MouseEventRecord::kDown, 160, 10);
	post(MouseEventRecord::kUp, 160, 10);
	EXPECT_EQ(delegate->getColumnList()->getSortColumn(), std::make_pair(uint64(2), int32(0)));
	controller->advanceTime(1000);
	post(MouseEventRecord::kDown, 161, 10);
	post(MouseEventRecord::kUp, 161, 10);
	EXPECT_EQ(delegate->getColumnList()->getSortColumn(), std::make_pair(uint64(2), int32(1)));
}

TEST_F(TableViewHeaderTest, ADoubleClickReturnsTheColumnToItsDefaultWidth)
{
	delegate->getColumnList()->getColumns()[1].defaultWidth = 90;
	// The event goes straight to the title view with its click count written in, so neither the
	// clock nor the window's click detection plays a part.
	UI::MouseEvent up = mouse(10, 10);
	up.clickCount = 2;
	title(1)->mouseUp(up);
	// Going from 120 to its default of 90 frees 30, which the compressible third column takes: 80
	// becomes 110.
	EXPECT_EQ(widths(), (std::vector<double>{100, 90, 110}));
	// Already at its default: nothing changes and the setup is not announced again.
	const uint32 passes = rows()->getPassCount();
	// A fresh event, because the first one may carry marks from its handling.
	up = mouse(10, 10);
	up.clickCount = 2;
	title(1)->mouseUp(up);
	EXPECT_EQ(rows()->getPassCount(), passes);
}

TEST_F(TableViewHeaderTest, TheSetupMenuListsTitledColumnsAndHidingKeepsTheTotalWidth)
{
	// With popups staying open, the menu can still be inspected and answered after the press has
	// been processed.
	menus().setPopupsStayOpen(true);
	UI::Platform::Headless::HeadlessMenu* native = nullptr;
	menus().answerPopup([&native](UI::Platform::Headless::HeadlessMenu& menu) { native = &menu; });
	controller->postMouse(platform, MouseEventRecord::kDown, 10 + 50, 10 + 10, 4);
	controller->processAll();
	ASSERT_NE(native, nullptr);
	// An additional reference keeps the menu, and with it the items used below, alive whatever the
	// choice does to the popup.
	IPtr<UI::Platform::Headless::HeadlessMenu> keepMenu(native);
	const auto& items = native->getItems();
	ASSERT_EQ(items.size(), 2u) << "the untitled column has no item";
	EXPECT_EQ(items[0].title, u"Size");
	EXPECT_TRUE(items[0].isChecked());
	ASSERT_TRUE(native->choose(items[1].tag));
	EXPECT_FALSE(delegate->getColumnList()->getColumns()[2].isVisible());
	// The hidden column gives up 80. The first column is not compressible, so the second one has
	// to take them for the visible total to stay 300.
	EXPECT_DOUBLE_EQ(delegate->getColumnList()->getTotalWidth(), 300);
	EXPECT_EQ(rows()->getHeaderView()->countTitleViews(), 2u);
	controller->postMouse(platform, MouseEventRecord::kUp, 10 + 50, 10 + 10, 4);
	controller->processAll();
}

TEST_F(TableViewHeaderTest, ANonHideableColumnsItemIsDisabledAndUnchecked)
{
	// Only titled columns get an item, so the first one needs a title before its missing kHideable
	// flag can be seen in the menu.
	delegate->getColumnList()->setTitle(1, u"Name");
	menus().setPopupsStayOpen(true);
	UI::Platform::Headless::HeadlessMenu* native = nullptr;
	menus().answerPopup([&native](UI::Platform::Headless::HeadlessMenu& menu) { native = &menu; });
	title(0)->showColumnSetupMenu(Point(5, 5));
	ASSERT_NE(native, nullptr);
	IPtr<UI::Platform::Headless::HeadlessMenu> keepMenu(native);
	const auto* name = native->findItem(std::u16string(u"Name"));
	ASSERT_NE(name, nullptr);
	EXPECT_FALSE(name->isEnabled());
	// The item is unchecked although its column is visible, so the check mark cannot be read as
	// visibility for a column that is not hideable.
	EXPECT_FALSE(name->isChecked());
	EXPECT_FALSE(native->choose(name->tag));
	EXPECT_TRUE(delegate->getColumnList()->getColumns()[0].isVisible());
}

TEST_F(TableViewHeaderTest, AChoiceAfterTheTitleViewWentDoesNothing)
{
	menus().setPopupsStayOpen(true);
	UI::Platform::Headless::HeadlessMenu* native = nullptr;
	menus().answerPopup([&native](UI::Platform::Headless::HeadlessMenu& menu) { native = &menu; });
	title(2)->showColumnSetupMenu(Point(5, 5));
	ASSERT_NE(native, nullptr);
	IPtr<UI::Platform::Headless::HeadlessMenu> keepMenu(native);
	// The tag is read while the title view that opened the menu still exists; the choice is made
	// after it has gone.
	const int32 tag = native->findItem(std::u16string(u"Size"))->tag;
	// The header is rebuilt without the title views, then the whole table goes.
	delegate->getMutableSetup().headerHeight = 0;
	// A header height of 0 removes the header and its title views. The menu survives through
	// keepMenu, so its choice must cope with an owner that no longer exists.
	delegate->setupChanged();
	EXPECT_EQ(rows()->getHeaderView(), nullptr);
	native->choose(tag);
	EXPECT_TRUE(delegate->getColumnList()->getColumns()[1].isVisible());
}

TEST_F(TableViewHeaderTest, WithTheMenuSwitchedOffTheContextClickIsLeftAlone)
{
	delegate->setNoColumnHidingMenu(true);
	// The title views take the flag when the header next asks for them.
	EXPECT_FALSE(title(1)->getNoColumnHidingMenu());
	rows()->getHeaderView()->layout();
	EXPECT_TRUE(title(1)->getNoColumnHidingMenu());
	UI::MouseEvent right = mouse(10, 10, UI::MouseEvent::kRightButton);
	// The answer and the unmarked event together leave the click to other views. A title that
	// consumed it without opening a menu would swallow it.
	EXPECT_EQ(title(1)->mouseDown(right), UView::kNotHandled);
	EXPECT_FALSE(right.consumed);
	EXPECT_TRUE(menus().getPopups().empty());
}

TEST_F(TableViewHeaderTest, AHeaderCellFactoryPlacesItsViewsInsideTheTitles)
{
	std::vector<IPtr<UView>> made;
	int32 calls = 0;
	// The factory gets the view it supplied before, or null the first time. Returning current
	// keeps it, so one view is made per column however often the header is laid out.
	delegate->setHeaderCellViewFactory([&made, &calls](uint64 id, const Geometry::Rect& rect, IPtr<UView> current,
	                                                   TableView::BasicTableViewDelegate&) -> IPtr<UView> {
		calls++;
		// The rectangle is relative to the title view, so it starts at 0 for the second and third
		// columns as well.
		EXPECT_EQ(rect.origin.x, 0);
		if(current)
			return current;
		made.push_back(owned(static_cast<UView*>(new ColouredCell(kColumnColours[(id + 2) % 5], 0))));
		return made.back();
	});
	TableView::HeaderView* header = rows()->getHeaderView();
	header->layout();
	ASSERT_EQ(made.size(), 3u);
	EXPECT_EQ(title(1)->getFirstChild(), made[1]);
	EXPECT_EQ(made[1]->getPreciseFrameRect(), (Geometry::Rect{{0, 0}, {120, 20}}));
	// The title view sets these flags itself; the factory does not.
	EXPECT_EQ(made[1]->getAttachFlags(), uint32(UView::kAttachMask));
	// The same view again: the title keeps it as it is.
	header->layout();
	EXPECT_EQ(made.size(), 3u);
	EXPECT_EQ(title(1)->getChildCount(), 1);
	// Two layouts with three titles make six calls, although only the first three created a view.
	EXPECT_EQ(calls, 6);
	savePicture(platform, "table-header-cells.png");
	// Column id 2 gets colour (2 + 2) % 5 = 4, and x = 160 lies inside its span from 100 to 220.
	EXPECT_EQ(platform->pixelAt(10 + 160, 10 + 10), kColumnColours[4]);
}

TEST_F(TableViewHeaderTest, ATitleViewGoneDuringAMoveLeavesTheRegistry)
{
	controller->setTime(100);
	post(MouseEventRecord::kDown, 160, 10);
	// 300 milliseconds exceed the waiting time, and the next move goes 40 units, so both
	// conditions for a move are met at once.
	controller->advanceTime(300);
	post(MouseEventRecord::kMove, 200, 10);
	ASSERT_TRUE(title(1)->isMoving());
	// A moving title listens for keys through the registry, which therefore exists at this point.
	ASSERT_NE(UEventHandler::getRegistry(), nullptr);
	// The header goes while the move runs.
	delegate->getMutableSetup().headerHeight = 0;
	delegate->setupChanged();
	shown->closeAndRelease();
	shown.reset();
	scroll.reset();
	// The registry disappears with its last handler, so null proves that the title view signed off
	// without a mouse release or Escape. The key stroke that follows must find no handler to call.
	EXPECT_EQ(UEventHandler::getRegistry(), nullptr);
	controller->postKeyStroke(UKeyCode(0, 6, 0).getRaw());
	controller->processAll();
}

} // namespace
} // namespace Quillmark::TableViewTesting
