#include "ListTestSupport.h"
#include "ManualTimers.h"

#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UPopupSelector.h"
#include "gui/menus/UPopupSelectorWindow.h"
#include "gui/menus/GTreeViewPopupSelector.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"

namespace Quillmark::HeadlessTesting {

namespace PopupSelectorTesting {

using Record = UI::Platform::MouseEventRecord;

struct Outcome
{
	int32 calls = 0;
	bool accepted = false;
	int32 row = -2;
	int32 column = -2;
};

// A control that only counts the presses it gets.
class PressCounter : public UControl
{
public:
	explicit PressCounter(const Rect& rect) : UControl(rect, u"press", nullptr, 0) {}
	bool onMouseDown(const Point&) override
	{
		presses++;
		return true;
	}
	int32 presses = 0;
};

} // namespace PopupSelectorTesting

using namespace PopupSelectorTesting;

// An owner control in a window at (100, 100) and a list of rows 20 high in a selector that it
// opens; the process clock is the test's.
class PopupSelectorTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&timers));
		ownerWindow = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"owner"));
		owner = new UControl(Rect(10, 10, 110, 30), u"owner", nullptr, 0);
		ownerWindow->addView(owner);
		ownerWindow->open();
		controller->flush();
	}
	void TearDown() override
	{
		timers.onRead = nullptr;
		if(UPopupSelectorWindow* popup = findPopup())
			popup->closeAndRelease();
		selector.reset();
		definition.reset();
		if(ownerWindow && ownerWindow->isWindowLive())
			ownerWindow->closeAndRelease();
		ownerWindow.reset();
		settle();
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	// A list of the height with the rows, the selector over it (the test keeps both).
	UMatrixView* makeList(int32 rows, int32 height = 100, int32 selected = -1,
	                      uint32 style = UMatrixView::kSelectable | UMatrixView::kSingleSelection)
	{
		definition = owned(new GridDef);
		definition->addRef();
		auto* view = new UMatrixView(Rect(0, 0, 120, height), style, definition.get(), makeColumns({100}), 0);
		view->setRowHeight(20);
		view->setRowCount(rows);
		if(selected >= 0)
			view->selectRow(selected);
		list = view;
		selector = Core::ReferencePtr<UPopupSelector>::adopt(new UMatrixPopupSelector(view, owner));
		return view;
	}
	// Opens the selector at the screen point; the window takes over the list.
	UPopupSelectorWindow* popupAt(const Point& where)
	{
		EXPECT_TRUE(selector->popup(
		    where,
		    [this](bool accepted, int32 row, int32 column) {
			    outcome.calls++;
			    outcome.accepted = accepted;
			    outcome.row = row;
			    outcome.column = column;
		    },
		    0));
		controller->flush();
		UPopupSelectorWindow* popup = findPopup();
		platform = popup ? platformOf(*popup) : nullptr;
		return popup;
	}
	UPopupSelectorWindow* findPopup()
	{
		UDesktop* desk = UDesktop::getInstance();
		return desk ? objectCast<UPopupSelectorWindow>(desk->findWindowByType(UWindow::kPopupWindow)) : nullptr;
	}
	void settle()
	{
		controller->processAll();
		if(FMessenger* messenger = FMessenger::instance())
			for(int round = 0; round < 3; round++)
				messenger->deliverMessages();
	}
	// The window point of a point in the list's client.
	Point inWindow(int32 x, int32 y)
	{
		Point point(x, y);
		list->getClient()->localToWindow(point);
		return point;
	}
	void post(int32 kind, const Point& at, uint16 buttons)
	{
		controller->postMouse(platform, kind, at.x, at.y, buttons);
	}

	Testing::ManualTimers timers;
	IPtr<UWindow> ownerWindow;
	UControl* owner = nullptr;
	IPtr<GridDef> definition;
	UMatrixView* list = nullptr;
	Core::ReferencePtr<UPopupSelector> selector;
	HeadlessWindow* platform = nullptr;
	Outcome outcome;
};

// The popup opens at the point and is kept 8 pixels inside the monitor that holds the point.
TEST_F(PopupSelectorTest, ThePopupStaysEightPixelsInsideTheMonitorOfItsPoint)
{
	controller->setMonitors({{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}},
	                         {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}}});
	struct Case
	{
		Point at;
		Rect expected;
	};
	const Case cases[] = {
	    {{300, 400}, {300, 400, 420, 500}},      // room enough
	    {{1918, 400}, {1792, 400, 1912, 500}},   // 2 from the right edge: ends 8 inside
	    {{1000, 1075}, {1000, 972, 1120, 1072}}, // the whole screen counts, not the work area
	    {{2, 2}, {8, 8, 128, 108}},              // pushed in from the top-left corner
	    {{3190, 10}, {3072, 10, 3192, 110}},     // the second monitor's own edge
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(testing::Message() << test.at.x << "," << test.at.y);
		outcome = Outcome();
		makeList(3);
		UPopupSelectorWindow* popup = popupAt(test.at);
		ASSERT_NE(popup, nullptr);
		EXPECT_EQ(popup->getFrameRect(), test.expected);
		EXPECT_EQ(popup->getAutoScrollView(), list);
		popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
		settle();
		EXPECT_EQ(outcome.calls, 1);
		EXPECT_EQ(findPopup(), nullptr);
	}
}

// Held below the list, the press scrolls it one row at a time, faster the further away the
// mouse is; the release there keeps the popup open.
TEST_F(PopupSelectorTest, DraggingBelowTheListScrollsFasterTheFurtherAway)
{
	struct Case
	{
		int32 distance;
		uint32 delay;
	};
	for(const Case& test : {Case{0, 105}, Case{9, 105}, Case{65, 15}, Case{69, 15}, Case{70, 5}, Case{300, 5}})
	{
		SCOPED_TRACE(test.distance);
		outcome = Outcome();
		makeList(200);
		UPopupSelectorWindow* popup = popupAt(Point(400, 300));
		ASSERT_NE(popup, nullptr);
		ASSERT_NE(platform, nullptr);
		// A list whose scroll value counts pixels moves by the scheme's list row height.
		const int32 amount = list->getVScrollStep() <= 1 ? popup->getScheme()->getMetric(7) : 1;
		const Point inside = inWindow(10, 30);
		const Point below(inside.x, list->getFrameSize().y + test.distance);
		post(Record::kMove, inside, 0);
		post(Record::kDown, inside, 1);
		post(Record::kMove, below, 1);
		std::vector<uint64> steps;
		int32 lastPosition = list->getVScrollPosition();
		const uint64 end = timers.now + 500;
		bool released = false;
		timers.stepPerRead = 1;
		timers.onRead = [&](uint64 now) {
			if(list->getVScrollPosition() != lastPosition)
			{
				EXPECT_EQ(list->getVScrollPosition() - lastPosition, amount) << now;
				lastPosition = list->getVScrollPosition();
				steps.push_back(now);
			}
			if(now >= end && !released)
			{
				released = true;
				post(Record::kUp, below, 1);
			}
		};
		controller->processAll();
		timers.onRead = nullptr;
		timers.stepPerRead = 0;
		ASSERT_GE(steps.size(), 3u);
		for(size_t index = 1; index < steps.size(); index++)
		{
			const uint64 interval = steps[index] - steps[index - 1];
			EXPECT_GE(interval, test.delay) << index;
			EXPECT_LE(interval, test.delay + 8) << index;
		}
		// Released outside the list: still open, nothing reported.
		EXPECT_EQ(findPopup(), popup);
		EXPECT_EQ(outcome.calls, 0);
		popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
		settle();
		EXPECT_EQ(outcome.calls, 1);
		EXPECT_FALSE(outcome.accepted);
	}
	EXPECT_EQ(UPopupSelectorWindow::scrollDelay(-4), 105);
	EXPECT_EQ(UPopupSelectorWindow::scrollDelay(int64(1) << 40), 5);
}

// Where the button comes up decides: over a row the row is accepted, over the list's empty part
// the popup closes without a choice.
TEST_F(PopupSelectorTest, AReleaseOverARowAcceptsItAndOverTheEmptyPartCloses)
{
	struct Case
	{
		int32 releaseY;
		bool accepted;
		int32 row;
	};
	for(const Case& test : {Case{45, true, 2}, Case{80, false, -1}})
	{
		SCOPED_TRACE(test.releaseY);
		outcome = Outcome();
		makeList(3, 100, 0);
		UPopupSelectorWindow* popup = popupAt(Point(400, 300));
		ASSERT_NE(popup, nullptr);
		EXPECT_EQ(popup->getRow(), 0);
		const Point start = inWindow(10, 5);
		const Point end = inWindow(10, test.releaseY);
		post(Record::kMove, start, 0);
		post(Record::kDown, start, 1);
		post(Record::kMove, inWindow(10, 25), 1);
		post(Record::kMove, end, 1);
		post(Record::kUp, end, 1);
		settle();
		EXPECT_EQ(outcome.calls, 1);
		EXPECT_EQ(outcome.accepted, test.accepted);
		EXPECT_EQ(outcome.row, test.row);
		EXPECT_EQ(findPopup(), nullptr);
	}
}

// The keys: arrows move the list's selection (the previous highlight is the list's business),
// Return accepts the selection, Esc reports the last highlighted cell unaccepted; a list without
// a selection ignores Return and the arrows.
TEST_F(PopupSelectorTest, KeysMoveAcceptAndCancel)
{
	makeList(5, 100, 1);
	UPopupSelectorWindow* popup = popupAt(Point(400, 300));
	ASSERT_NE(popup, nullptr);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	popup->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	EXPECT_EQ(list->getFirstSelectedRow(), 3);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, 0));
	EXPECT_EQ(list->getFirstSelectedRow(), 2);
	EXPECT_TRUE(popup->onKeyDown(UKeyCode(u'x', 0, 0)));
	EXPECT_TRUE(popup->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0)));
	settle();
	EXPECT_EQ(outcome.calls, 1);
	EXPECT_TRUE(outcome.accepted);
	EXPECT_EQ(outcome.row, 2);

	outcome = Outcome();
	makeList(5, 100, -1);
	popup = popupAt(Point(400, 300));
	ASSERT_NE(popup, nullptr);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	popup->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	settle();
	EXPECT_EQ(outcome.calls, 0);
	EXPECT_EQ(list->getFirstSelectedRow(), -1);
	// The mouse highlights row 3; Esc reports it, unaccepted.
	post(Record::kMove, inWindow(10, 65), 0);
	settle();
	EXPECT_EQ(popup->getRow(), 3);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	settle();
	EXPECT_EQ(outcome.calls, 1);
	EXPECT_FALSE(outcome.accepted);
	EXPECT_EQ(outcome.row, 3);
}

// In a list that selects several rows the arrows move the one highlighted row too.
TEST_F(PopupSelectorTest, ArrowsMoveTheHighlightOfAMultipleSelectionList)
{
	makeList(5, 100, 1, UMatrixView::kSelectable);
	UPopupSelectorWindow* popup = popupAt(Point(400, 300));
	ASSERT_NE(popup, nullptr);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	popup->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	EXPECT_EQ(list->getFirstSelectedRow(), 3);
	EXPECT_EQ(list->countSelectedRows(), 1);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, 0));
	EXPECT_EQ(list->getFirstSelectedRow(), 2);
	EXPECT_EQ(list->countSelectedRows(), 1);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	settle();
	EXPECT_EQ(outcome.row, 2);
}

// A press on a control inside a row reaches the control and starts no selection; a press in
// the window outside the list is consumed, one outside the window closes it.
TEST_F(PopupSelectorTest, APressOnAControlInARowReachesTheControl)
{
	makeList(3, 60, 0);
	auto* button = new PressCounter(Rect(60, 20, 90, 40));
	list->getClient()->addView(button);
	UPopupSelectorWindow* popup = popupAt(Point(400, 300));
	ASSERT_NE(popup, nullptr);
	popup->setSize(Point(120, 80));
	const Point on = inWindow(70, 30);
	controller->advanceTime(1000);
	post(Record::kMove, on, 0);
	controller->postClick(platform, on.x, on.y);
	settle();
	EXPECT_EQ(button->presses, 1);
	EXPECT_EQ(findPopup(), popup);
	EXPECT_EQ(outcome.calls, 0);

	UI::MouseEvent below;
	below.position = {10, 70};
	EXPECT_EQ(popup->mouseDown(below), UView::kHandled);
	settle();
	EXPECT_EQ(findPopup(), popup);
	UI::MouseEvent outside;
	outside.position = {-20, 10};
	popup->mouseDown(outside);
	settle();
	EXPECT_EQ(findPopup(), nullptr);
	EXPECT_EQ(outcome.calls, 1);
	EXPECT_FALSE(outcome.accepted);
}

// While the press is held the owner's window closes, or the application's cancel check fires:
// the tracking ends, the popup closes and reports no choice.
TEST_F(PopupSelectorTest, TrackingEndsWhenTheOwnerClosesOrTheUserCancels)
{
	// The owner's window goes last: the fixture makes only one.
	const std::function<void()> interruptions[] = {
	    [this] { controller->setUserCancel(true); },
	    [this] { controller->postJob([this] { ownerWindow->closeAndRelease(); }); },
	};
	for(const auto& interrupt : interruptions)
	{
		outcome = Outcome();
		makeList(10);
		UPopupSelectorWindow* popup = popupAt(Point(400, 300));
		ASSERT_NE(popup, nullptr);
		const Point inside = inWindow(10, 30);
		post(Record::kMove, inside, 0);
		post(Record::kDown, inside, 1);
		bool done = false;
		timers.stepPerRead = 1;
		timers.onRead = [&](uint64) {
			if(!done)
			{
				done = true;
				interrupt();
			}
		};
		controller->processAll();
		timers.onRead = nullptr;
		timers.stepPerRead = 0;
		controller->setUserCancel(false);
		// The button is still down.
		controller->postMouse(nullptr, Record::kUp, 0, 0, 1);
		settle();
		EXPECT_EQ(findPopup(), nullptr);
		EXPECT_EQ(outcome.calls, 1);
		EXPECT_FALSE(outcome.accepted);
	}
}

// A tree view's rows: the row under the mouse is highlighted by selecting it, the focus entry's
// row is the current one, and a press on an expander stays with the viewer.
TEST_F(PopupSelectorTest, ATreeViewPopsUpWithItsRows)
{
	auto tree = owned(new GTree(u"root", nullptr, 0));
	GTreeEntry* folder = tree->addEntry(tree->getRoot(), u"folder", nullptr, -1);
	tree->addEntry(folder, u"inner", nullptr, -1);
	for(const char16* name : {u"b", u"c", u"d"})
		tree->addEntry(tree->getRoot(), name, nullptr, -1);
	auto informer = owned(new GTreeInformer(tree, 2));
	auto* view = new GTreeView(Rect(0, 0, 150, 120), informer, 0, 0x2, 16);
	GTreeViewer* viewer = view->getTreeViewer();
	ASSERT_TRUE(viewer);
	selector = Core::ReferencePtr<UPopupSelector>::adopt(new GTreeViewPopupSelector(view, owner));
	int32 row = -1;
	int32 column = -7;
	EXPECT_FALSE(selector->getSelection(row, column)) << "no focus entry";

	UPopupSelectorWindow* popup = popupAt(Point(400, 300));
	ASSERT_NE(popup, nullptr);
	auto atRow = [&](int32 index) {
		Point point(40, viewer->getRowTop(index) + 4);
		viewer->localToWindow(point);
		return point;
	};
	GTreeEntry* c = tree->getRoot()->getSubEntry(2);
	const int32 rowOfC = viewer->getRowOfEntry(c);
	ASSERT_GE(rowOfC, 0);
	post(Record::kMove, atRow(rowOfC), 0);
	settle();
	EXPECT_EQ(popup->getRow(), rowOfC);
	EXPECT_EQ(viewer->getFocusEntry(), c);
	ASSERT_TRUE(selector->getSelection(row, column));
	EXPECT_EQ(row, rowOfC);
	EXPECT_EQ(column, -7) << "the column is the caller's";

	const Rect box = viewer->getExpanderBox(viewer->getDepthX(folder->getDepth()), viewer->getRowTop(viewer->getRowOfEntry(folder)));
	const Point expander((box.left + box.right) / 2, (box.top + box.bottom) / 2);
	EXPECT_TRUE(selector->handleClick(expander));
	EXPECT_TRUE(folder->hasFlag(GTreeEntry::kExpanded));
	EXPECT_FALSE(selector->handleClick(Point(5, 115)));

	popup->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	settle();
	EXPECT_EQ(outcome.calls, 1);
	EXPECT_TRUE(outcome.accepted);
	EXPECT_EQ(outcome.row, rowOfC + 1) << "the expanded folder moved the focus entry down one row";
	EXPECT_EQ(outcome.column, -1);
}

} // namespace Quillmark::HeadlessTesting
