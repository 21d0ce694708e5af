// The Edit History over a real undo manager: the list's texts and execution line, clicks, drags
// and arrow keys that move the history, another branch shown, the branch buttons with their
// question, the filter menu, the column layout's storage, the maximum-undo value and the one
// dialog per manager.

#include "ListTestSupport.h"
#include "ScriptedAlerts.h"
#include "UndoTestSupport.h"

#include "archive/FAttributes.h"
#include "components/FGlobalDefaultPool.h"
#include "core/AlertDialog.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UWindowFilters.h"
#include "gui/skin/FViewNode.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/undo/GActionBranchView.h"
#include "gui/undo/GActionFilterItem.h"
#include "gui/undo/GMaxUndoValue.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/undo/GUndoRedoDef.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"

namespace Quillmark::HeadlessTesting {

namespace EditHistoryTesting {

// Records named actions in an undo manager, opens the history's list or branch view in a headless
// window and compares cell texts, single pixels and the manager's state after clicks, drags and
// keys. The fixture owns the manager and the controller that watches it; the list belongs to a
// window opened later, and several tests close it and open another. Input is posted and takes
// effect when the window controller processes it, so checks follow processAll(), flush() or a
// helper that does this. Undo branching, action filters and stored columns live outside the
// fixture and have to be put back after use.
constexpr uint32 kLineColor = 0xFFFFCC66u;

// Converts a copy, as the argument is const, and returns a string that owns its characters and so
// outlives that copy.
std::string text8(const String& text)
{
	String copy(text);
	return copy.text8();
}

} // namespace EditHistoryTesting

using namespace EditHistoryTesting;
using namespace UndoTesting;

class EditHistoryTest : public MatrixTest
{
protected:
	void SetUp() override
	{
		MatrixTest::SetUp();
		UndoFixture::reset();
		// Merging is off so that actions recorded in a row stay separate entries, even under the
		// same name.
		setMergeEnabled(false);
		GUndoManager::setBranchingOn(true);
		// The registry gets the address of a fixture member, so questions asked by the controller
		// end up in alerts, which has to outlive their use.
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
		manager = owned(new GUndoManager);
		history = owned(new GUndoRedoController(manager, nullptr, 0));
	}
	void TearDown() override
	{
		// The window goes first, then the controller that fills it, then the manager the
		// controller watches. A test that closed its own window has reset the pointer, and this
		// step is passed over.
		if(window)
			window->closeAndRelease();
		window.reset();
		history = nullptr;
		manager = nullptr;
		// Filters are registered for the whole process and would otherwise be offered in the tests
		// that follow.
		GActionFilterItem::clearActionFilters();
		MatrixTest::TearDown();
		UndoFixture::reset();
		Alert::getDialog(true);
	}

	// Performs an action at once, so it counts as executed. An object given here is what an
	// ObjectFilter matches later. The assertion ends just this helper on failure, not the test
	// that called it.
	void record(const std::string& name, CmObject* object = nullptr)
	{
		ASSERT_TRUE(manager->performAction(makeAction(name, new LogTarget(name, nullptr, object)), nullptr));
	}
	// The controller's list in a window of its own, drawn.
	void openList()
	{
		// Builds the columns anew on each call, which discards a layout loaded before.
		history->createColumns();
		list = history->createMatrixView(Rect(10, 10, 610, 290), 0x400018087ull);
		openWith(list, new UWindow(Rect(100, 100, 720, 400), 0, u"history"));
	}
	// The cast holds because list comes from the controller's createMatrixView(); it needs an open
	// list.
	GUndoRedoDef* def() const { return static_cast<GUndoRedoDef*>(list->getMatrixDef()); }
	// Returns "-" when the definition has no text for the cell, which keeps that apart from a cell
	// whose text is empty.
	std::string cell(int32 column, int32 row)
	{
		String text;
		return def()->getCellText(column, row, text) ? text8(text) : "-";
	}
	Rect cellRect(int32 column, int32 row)
	{
		Rect rect;
		EXPECT_TRUE(list->getCellRect(column, row, rect));
		return rect;
	}
	// A client point in the middle of the cell.
	Point middle(int32 column, int32 row)
	{
		const Rect rect = cellRect(column, row);
		return Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
	}
	// Takes a point in the list's client area, converts it to the window and posts the event.
	// Nothing happens until the caller runs processAll().
	void mouse(int32 kind, const Point& client, uint16 buttons)
	{
		const Point at = inWindow(client.x, client.y);
		controller->postMouse(platform, kind, at.x, at.y, buttons);
	}
	// The last executed row counts from 0 and is -1 when nothing is executed, so adding 1 gives
	// the number of executed actions.
	int32 executed() { return def()->getLastExecutedRow() + 1; }
	void redrawAll()
	{
		window->invalid();
		controller->flush();
	}
	void undoAll()
	{
		while(manager->undo())
		{
		}
	}

	Testing::ScriptedAlerts alerts;
	IPtr<GUndoManager> manager;
	IPtr<GUndoRedoController> history;
};

TEST_F(EditHistoryTest, RowsShowTheActiveBranchWithItsTexts)
{
	record("Move");
	record("Rename");
	// "Rename" gets its description before it is undone; "Delete" then opens a second branch after
	// "Move". Branch 0 ends in "Rename", and branch 1, the active one, in "Delete".
	manager->getUndoAction()->setDescriptionId(u"to Drums");
	manager->undo();
	record("Delete");
	openList();
	// Undone after the list is open, so the list has to pick up the change from the manager.
	manager->undo();
	controller->processAll();

	// One empty row after the actions.
	ASSERT_EQ(def()->countActions(), 2);
	EXPECT_EQ(list->getRowCount(), 3);
	struct Case
	{
		int32 column;
		int32 row;
		const char* text;
	};
	const Case cases[] = {
	    {0, 0, "1"}, {1, 0, "Move"}, {3, 0, "Executed - Br: 2"}, {4, 0, ""}, {1, 1, "Delete"}, {3, 1, "Undone"},
	    {0, 2, "-"}, {7, 0, "-"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(cell(c.column, c.row), c.text) << c.column << "," << c.row;
	// 13:05:09 on a twelve-hour clock starts with 1:05:09. The comparison stops there and leaves
	// open what follows the time.
	manager->getUndoAction()->setTimeSeconds(13 * 3600 + 5 * 60 + 9);
	EXPECT_EQ(cell(2, 0).rfind("1:05:09", 0), 0u) << cell(2, 0);

	// The other branch once selected, with its description.
	history->selectBranch(0);
	EXPECT_EQ(cell(1, 1), "Rename");
	EXPECT_EQ(cell(4, 1), "to Drums");
	// Selecting the active branch stores -1.
	history->selectBranch(1);
	EXPECT_EQ(history->getSelectedBranch(false), -1);
}

TEST_F(EditHistoryTest, TheExecutionLineLiesAtTheTopOfTheFirstRowNotExecuted)
{
	struct Case
	{
		int32 actions;
		int32 undone;
		int32 lineRow; // the line lies at this row's top edge
	};
	// With three actions and two undone, one is executed and rows 1 and 2 are not, so the line
	// lies at the top of row 1. With no actions, that is the top of the empty row 0.
	for(const Case& c : {Case{0, 0, 0}, Case{3, 0, 3}, Case{3, 2, 1}})
	{
		for(int32 index = 0; index < c.actions; index++)
			record("A" + std::to_string(index));
		for(int32 index = 0; index < c.undone; index++)
			manager->undo();
		openList();
		redraw();
		const Rect row = cellRect(1, c.lineRow);
		const Point line = inWindow((row.left + row.right) / 2, row.top);
		EXPECT_EQ(pixel(line.x, line.y), kLineColor) << c.actions << "/" << c.undone;
		// Four pixels down is past the line, so the row itself is not filled with its color.
		const Point inside = inWindow((row.left + row.right) / 2, row.top + 4);
		EXPECT_NE(pixel(inside.x, inside.y), kLineColor) << c.actions << "/" << c.undone;
		// The arrow head points right at the line in the row-number column only.
		const Rect number = cellRect(0, c.lineRow);
		const Point arrow = inWindow(number.left + 1, number.top + 1);
		EXPECT_EQ(pixel(arrow.x, arrow.y), kLineColor) << c.actions << "/" << c.undone;
		// The same corner in the next column, where the arrow head of the row-number column must
		// not reach.
		const Point noArrow = inWindow(row.left + 1, row.top + 2);
		EXPECT_NE(pixel(noArrow.x, noArrow.y), kLineColor) << c.actions << "/" << c.undone;
		// Row 0 has no row above it that could draw a half of the line.
		if(c.lineRow > 0)
		{
			const Point above = inWindow((row.left + row.right) / 2, row.top - 1);
			EXPECT_EQ(pixel(above.x, above.y), kLineColor) << "the row above draws the other half";
		}
		window->closeAndRelease();
		window.reset();
		// The controller stays and is given a new, empty manager, so the next case counts its
		// actions from zero.
		manager = owned(new GUndoManager);
		history->setUndoManager(manager);
	}
}

// Clicking row n leaves n actions executed. With one of three undone, two are executed and the
// line lies above row 2; a click on row 1 takes back B and leaves one. With all three undone, a
// click on row 2 redoes A and B.
TEST_F(EditHistoryTest, AClickMovesTheHistoryToTheTopOfTheRow)
{
	struct Case
	{
		int32 undoneBefore;
		int32 row;
		int32 executedAfter;
	};
	const Case cases[] = {
	    {0, 3, 3}, // the empty row just below the line: nothing
	    {0, 0, 0}, // the first row undoes everything
	    {3, 3, 3}, // the empty last row redoes everything
	    {1, 1, 1},
	    {3, 2, 2},
	    {2, 1, 1}, // the row just below the line: nothing
	    {2, 2, 2},
	};
	for(const Case& c : cases)
	{
		// A new manager per case, since the click before has moved the history.
		manager = owned(new GUndoManager);
		history->setUndoManager(manager);
		record("A");
		record("B");
		record("C");
		for(int32 index = 0; index < c.undoneBefore; index++)
			manager->undo();
		openList();
		const Point at = middle(1, c.row);
		press(at.x, at.y);
		EXPECT_EQ(executed(), c.executedAfter) << c.undoneBefore << " undone, row " << c.row;
		window->closeAndRelease();
		window.reset();
	}
}

TEST_F(EditHistoryTest, ADragFollowsTheMouseAboveInsideAndBelowTheList)
{
	record("A");
	record("B");
	record("C");
	openList();
	const Rect visible = list->getClient()->getVisibleClientRect();
	struct Case
	{
		Point to;
		int32 executedAfter;
		const char* where;
	};
	const Case cases[] = {
	    {Point(100, visible.top - 20), 0, "above the list"},
	    {middle(1, 3), 3, "on the empty row"},
	    {middle(1, 1), 1, "on a row"},
	    {Point(100, visible.bottom - 2), 3, "below the rows"},
	};
	// The cases share one history, each starting where the last drag ended. All of them press on
	// row 2 and then move away, so the end point decides the count: after the first drag nothing
	// is executed, and the second brings all three back.
	for(const Case& c : cases)
	{
		const Point start = middle(1, 2);
		mouse(UI::Platform::MouseEventRecord::kMove, start, 0);
		mouse(UI::Platform::MouseEventRecord::kDown, start, 1);
		mouse(UI::Platform::MouseEventRecord::kMove, c.to, 1);
		mouse(UI::Platform::MouseEventRecord::kUp, c.to, 1);
		controller->processAll();
		EXPECT_EQ(executed(), c.executedAfter) << c.where;
	}
}

TEST_F(EditHistoryTest, ADialogClosedDuringADragEndsTheWalk)
{
	record("A");
	record("B");
	openList();
	const Point start = middle(1, 1);
	mouse(UI::Platform::MouseEventRecord::kMove, start, 0);
	mouse(UI::Platform::MouseEventRecord::kDown, start, 1);
	// Queued between the press and the move, so the window is already gone when the move is
	// handled.
	controller->postJob([this] {
		window->closeAndRelease();
		window.reset();
	});
	// The target point is worked out here, while the list still exists; just the event waits in
	// the queue.
	mouse(UI::Platform::MouseEventRecord::kMove, middle(1, 0), 1);
	controller->processAll();
	EXPECT_EQ(window, nullptr);
	EXPECT_EQ(manager->countBranches(), 1);
	// The controller outlives its window and must have let go of the list.
	EXPECT_EQ(history->getListView(), nullptr);
}

TEST_F(EditHistoryTest, ArrowKeysStepTheActiveBranchOnly)
{
	record("A");
	// Undoing A before recording B gives two branches from the start: 0 with A and 1 with B, which
	// is active.
	manager->undo();
	record("B");
	openList();
	const UKeyCode up(0, UKeyCode::kUpArrow, 0);
	const UKeyCode down(0, UKeyCode::kDownArrow, 0);
	EXPECT_TRUE(def()->onKeyDown(up));
	EXPECT_EQ(manager->getUndoAction(), nullptr);
	EXPECT_TRUE(def()->onKeyDown(down));
	EXPECT_NE(manager->getUndoAction(), nullptr);
	// With a modifier the key is not taken and is left to others.
	EXPECT_FALSE(def()->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, UKeyCode::kShift)));

	// With the other branch shown: no line, clicks and keys do nothing.
	history->selectBranch(0);
	controller->processAll();
	EXPECT_FALSE(def()->isShowingActiveBranch());
	// The key still counts as handled although nothing moves, as the manager's state in the next
	// check shows.
	EXPECT_TRUE(def()->onKeyDown(up));
	EXPECT_NE(manager->getUndoAction(), nullptr);
	const Point first = middle(1, 0);
	press(first.x, first.y);
	EXPECT_NE(manager->getUndoAction(), nullptr);
	redraw();
	// One action is executed, so on the active branch the line would lie at the top of row 1.
	const Rect row = cellRect(1, 1);
	const Point line = inWindow((row.left + row.right) / 2, row.top);
	EXPECT_NE(pixel(line.x, line.y), kLineColor);

	// Recording returns the selection to the active branch.
	record("C");
	EXPECT_EQ(history->getSelectedBranch(false), -1);
}

TEST_F(EditHistoryTest, BranchButtonsAskBeforeBranchesGo)
{
	Binding::Value* remove = history->getValue("removeInactive");
	Binding::Value* enabled = history->getValue("branchesEnabled");
	ASSERT_NE(remove, nullptr);
	ASSERT_NE(enabled, nullptr);
	record("A");
	EXPECT_EQ(enabled->getValue(), 1);

	// One branch: nothing asked, nothing removed.
	remove->performEdit(1);
	// The press on a history with one branch asks nothing, and the count of two questions further
	// down relies on that.
	EXPECT_TRUE(alerts.asked.empty());

	manager->undo();
	record("B");
	ASSERT_EQ(manager->countBranches(), 2);
	EXPECT_TRUE(remove->isEnabled());
	// The script answers the next question with 2, which cancels; 1 goes ahead. The branch count
	// stays at 2 after the first and falls to 1 after the second.
	alerts.answers = {2};
	// Puts the button back to 0, so that the edit to 1 is a change again.
	remove->setValue(0);
	remove->performEdit(1);
	EXPECT_EQ(manager->countBranches(), 2);
	alerts.answers = {1};
	remove->setValue(0);
	remove->performEdit(1);
	EXPECT_EQ(manager->countBranches(), 1);
	ASSERT_EQ(alerts.asked.size(), 2u);
	EXPECT_EQ(alerts.asked[0], u"This will remove all inactive redo branches. Do you want to continue?");

	// Switching branches off with branches somewhere asks; Cancel turns the switch on again.
	manager->undo();
	// Recorded after an undo, this opens a second branch again, without which switching off would
	// have nothing to ask about.
	record("C");
	alerts.answers = {2};
	enabled->performEdit(0);
	EXPECT_EQ(enabled->getValue(), 1);
	EXPECT_TRUE(GUndoManager::isBranchingOn());
	alerts.answers = {1};
	enabled->performEdit(0);
	// Two questions came from removing branches and two from the switch, one cancelled and one
	// confirmed of each kind.
	EXPECT_EQ(alerts.asked.size(), 4u);

	// "Activate Selected" makes the selected branch the active one.
	Binding::Value* activate = history->getValue("activateSelected");
	// Branch 0 can still be selected while branch 1 is active, so switching branching off has left
	// the branches that were there.
	history->selectBranch(0);
	EXPECT_TRUE(activate->isEnabled());
	activate->performEdit(1);
	EXPECT_EQ(manager->getActiveBranch(), 0);
	EXPECT_EQ(history->getSelectedBranch(false), -1);
}

TEST_F(EditHistoryTest, ARegisteredFilterIsOfferedAndFiltersTheRows)
{
	EXPECT_FALSE(history->getFlag("hasFilters"));
	EXPECT_EQ(history->getValue("filterList"), nullptr);
	IPtr<CmObject> drums = owned(new CmObject);
	GActionFilterItem::registerActionFilter(new ObjectFilter(drums), 1, u"Drums");
	// One filter is registered and has index 0, so index 1 is past the end.
	EXPECT_EQ(GActionFilterItem::getActionFilterAt(1), nullptr);
	// The first controller was made before the filter existed and has no filter list, so another
	// is made now.
	history = owned(new GUndoRedoController(manager, nullptr, 0));
	EXPECT_TRUE(history->getFlag("hasFilters"));
	Binding::Value* filters = history->getValue("filterList");
	ASSERT_NE(filters, nullptr);
	String names;
	filters->toString(names);
	// Entry 0 of the list is "-", no filter; "Drums" is entry 1, which is chosen below.
	EXPECT_EQ(text8(names), "-");

	record("A", drums);
	record("B");
	record("C", drums);
	openList();
	EXPECT_EQ(def()->countActions(), 3);
	filters->performEdit(1);
	controller->processAll();
	// A and C carry the object and B does not, so two rows remain and C moves up to row 1.
	ASSERT_EQ(def()->countActions(), 2);
	EXPECT_EQ(cell(1, 1), "C");
	// Undo steps go to the filter's actions.
	EXPECT_TRUE(def()->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, 0)));
	// All three were executed. One key press takes back C, and B, which the filter hides, is next
	// in the manager.
	EXPECT_EQ(text8(manager->getUndoAction()->getName()), "B");

	// A fixed filter hides the menu; an owned one goes with the controller.
	IPtr<GUndoRedoController> fixed = owned(new GUndoRedoController(manager, new ObjectFilter(drums), 1));
	EXPECT_FALSE(fixed->getFlag("hasFilters"));
	EXPECT_NE(fixed->getFilter(), nullptr);
	EXPECT_EQ(fixed->clone(), nullptr);
}

TEST_F(EditHistoryTest, TheColumnLayoutRoundTripsWhenPersistenceIsOn)
{
	// The suffix is added to the storage name, which makes it the "UndoRedoControllerTest" used
	// below.
	history->setStorageSuffix("Test");
	openList();
	// Changes the layout, so there would be something to store if storing were on.
	list->getColumnList()->moveColumn(0, 4);
	// Off by default: nothing stored.
	window->closeAndRelease();
	window.reset();
	EXPECT_FALSE(history->loadColumnState());

	history->setPersistColumns(true);
	openList();
	list->getColumnList()->moveColumn(0, 4);
	// Closing the window stores the columns; the entry is read back right after.
	window->closeAndRelease();
	window.reset();
	ASSERT_TRUE(history->loadColumnState());
	// Column 0 was moved to place 4 and is still the row number, and column 4 still holds the
	// details: the type goes with the column, not with its place.
	EXPECT_EQ(history->getColumnType(4), GUndoRedoController::kDetails);
	EXPECT_EQ(history->getColumnType(0), GUndoRedoController::kRowNumber);

	// A stored entry of no columns keeps the layout.
	FGlobalDefaultPool::instance().setObject("UndoRedoControllerTest", "Columns", owned(new UColumnList), 1);
	EXPECT_FALSE(history->loadColumnState());
	EXPECT_EQ(history->getColumnCount(), 5);
	// Types outside the five draw nothing.
	IPtr<FAttributes> tags = owned(new FAttributes);
	// 9 is none of the controller's column types, so the stored column loads but has no text.
	tags->setInt64("ColumnTag0", 9);
	auto columns = owned(new UColumnList);
	columns->addColumn(40, u"Odd");
	FGlobalDefaultPool::instance().setObject("UndoRedoControllerTest", "Columns", columns, 1);
	FGlobalDefaultPool::instance().setObject("UndoRedoControllerTest", "ColumnTags", tags, 1);
	ASSERT_TRUE(history->loadColumnState());
	record("A");
	// Made directly and not through openList(), which would build the standard columns over the
	// layout just loaded.
	list = history->createMatrixView(Rect(10, 10, 610, 290), 0x400018087ull);
	openWith(list, new UWindow(Rect(100, 100, 720, 400), 0, u"history"));
	EXPECT_EQ(cell(0, 0), "-");
	redraw();
	// The pool outlives the test, so both entries are cleared.
	FGlobalDefaultPool::instance().setObject("UndoRedoControllerTest", "Columns", nullptr, 1);
	FGlobalDefaultPool::instance().setObject("UndoRedoControllerTest", "ColumnTags", nullptr, 1);
}

TEST_F(EditHistoryTest, ActionsFreedDuringBulkModeAreNotDrawn)
{
	// With a limit of two, recording C and D pushes A and B out of the manager.
	setMaxUndoSteps(2);
	record("A");
	record("B");
	openList();
	manager->setBulkMode(true);
	record("C");
	record("D");
	// The list was not rebuilt; it draws the actions it holds.
	EXPECT_EQ(cell(1, 0), "A");
	redraw();
	manager->setBulkMode(false);
	controller->processAll();
	// Leaving bulk mode brings the list up to date, and C is now the oldest action kept.
	EXPECT_EQ(cell(1, 0), "C");
	// Sets back -1, which means no limit, since the setting is not tied to this manager.
	setMaxUndoSteps(-1);
}

TEST_F(EditHistoryTest, OneDialogPerUndoManager)
{
	record("A");
	IPtr<UWindow> owner = owned(new UWindow(Rect(50, 50, 400, 300), 0, u"Song"));
	owner->open();
	ASSERT_TRUE(GUndoRedoController::showEditHistory(manager, owner));
	UDesktop* desktop = UDesktop::getInstance();
	// Counted with the first dialog already open, so the second call has to find that one and add
	// nothing.
	const int32 before = desktop->getWindowCount();
	// Finds a window by the manager stored under "ModelPtr", which is how one dialog is told from
	// that of another manager.
	UWindowModelFilter filter(manager, "ModelPtr");
	UWindow* dialog = desktop->findWindow(filter);
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(text8(dialog->getTitle()), "Edit History - Song");
	EXPECT_TRUE(GUndoRedoController::showEditHistory(manager, owner));
	EXPECT_EQ(desktop->getWindowCount(), before);
	IPtr<GUndoManager> other = owned(new GUndoManager);
	UWindowModelFilter otherFilter(other, "ModelPtr");
	EXPECT_EQ(desktop->findWindow(otherFilter), nullptr);
	dialog->closeAndRelease();
	owner->closeAndRelease();
}

TEST(MaxUndoValue, TheMaximumIsShownAsInfinity)
{
	struct Case
	{
		const char16* text;
		int32 value;
		const char16* shown;
	};
	const Case cases[] = {{u"42", 42, u"42"}, {u"unlimited", 100, u"\u221E"}, {u"", 100, u"\u221E"}, {u"100", 100, u"\u221E"}};
	for(const Case& c : cases)
	{
		// The range is 1 to 100 and the value starts at 1. Text that is no number, empty text and
		// 100 itself all end at 100, which is shown as the infinity sign, while 42 stays a number.
		GMaxUndoValue value(1, 100);
		EXPECT_EQ(value.getValue(), 1);
		value.fromString(c.text);
		EXPECT_EQ(value.getValue(), c.value);
		String shown;
		value.toString(shown);
		EXPECT_EQ(std::u16string(shown.text16()), c.shown);
		IPtr<CmObject> copy = owned(value.clone());
		EXPECT_EQ(static_cast<GMaxUndoValue*>(copy.get())->getValue(), c.value);
	}
}

} // namespace Quillmark::HeadlessTesting

namespace Quillmark::HeadlessTesting {

// Adds the branch view to the history fixture and reads the colors of what it draws.
class BranchViewTest : public EditHistoryTest
{
protected:
	// The branch view inside a plain parent of 400 × 200 at (10, 10) of a window.
	void openBranches()
	{
		auto* area = new UView(Rect(10, 10, 410, 210), nullptr);
		branches = new GActionBranchView(history);
		area->addView(branches);
		openWith(area, new UWindow(Rect(100, 100, 520, 330), 0, u"branches"));
	}
	// Takes view coordinates and adds the parent's offset of 10, so at(4, 12) reads window pixel
	// (14, 22).
	uint32 at(double x, double y) { return pixel(int32(x) + 10, int32(y) + 10); }
	static uint32 color(uint16 id) { return AppUI::Colors::AppColor(id).toARGB(); }

	GActionBranchView* branches = nullptr;
};

TEST_F(BranchViewTest, ALinearHistoryIsOneRowOfNumberedBoxes)
{
	record("A");
	record("B");
	record("C");
	openBranches();
	EXPECT_EQ(branches->getRowBranches(), std::vector<int32>{0});
	// Three actions and the root they hang from.
	ASSERT_EQ(branches->getNodes().size(), 4u);
	// Boxes are 38 apart, at 16 + 38 * depth; the point read lies just inside the upper left of
	// each.
	for(double x : {16.0, 54.0, 92.0})
		EXPECT_EQ(at(x + 3, 5), color(52)) << "an executed box at " << x;
	EXPECT_EQ(at(4, 12), color(196)) << "the incoming line";
	// The corners are rounded at 3.5: the corner pixel is nearly all band, its neighbour along
	// the top edge still a third (a radius of 3 leaves 81 and 20 per cent).
	auto bandShare = [&](double x, double y) {
		const auto red = [](uint32 argb) { return double((argb >> 16) & 0xFF); };
		// Gives the band's part in a blended pixel, measured on the red channel: 0 is pure box
		// color, 1 pure band color. The two colors have to differ in red for this to work.
		return (red(at(x, y)) - red(color(52))) / (red(color(186)) - red(color(52)));
	};
	EXPECT_GT(bandShare(16, 2), 0.9);
	EXPECT_GT(bandShare(17, 2), 0.3);
	EXPECT_LT(bandShare(17, 2), 0.5);
	// The frame fills the parent.
	EXPECT_EQ(branches->getWidth(), 400);
	EXPECT_EQ(branches->getHeight(), 200);
}

TEST_F(BranchViewTest, ABranchOpensARowJoinedByAConnector)
{
	record("A");
	record("B");
	record("C");
	// Two undos go back to A, so D opens a branch beside B and C. Branch 0 is A, B, C and branch 1
	// is A, D.
	manager->undo();
	manager->undo();
	record("D");
	openBranches();
	EXPECT_EQ(branches->getRowBranches(), (std::vector<int32>{0, 1}));
	const GActionBranchView::Node& added = branches->getNodes().back();
	EXPECT_EQ(added.row, 1);
	// Depth counts from 0 at the first action: D follows A, so it has depth 1, the same as B on
	// the row above.
	EXPECT_EQ(added.depth, 1);
	EXPECT_EQ(at(27, 36), color(196)) << "down from below box 1";
	EXPECT_EQ(at(32, 47), color(196)) << "right to the new row";
	// 92 is 16 + 38 * 2, the box at depth 2, which is C.
	EXPECT_EQ(at(92 + 3, 5), color(55)) << "the undone action's box";
	// The active branch's row lies on its band; selecting the other draws both bands.
	EXPECT_EQ(at(300, 40), color(186));
	history->selectBranch(0);
	controller->processAll();
	redrawAll();
	EXPECT_EQ(at(300, 5), color(184));
	EXPECT_EQ(at(300, 40), color(186));

	// Requests: next, previous, activate.
	EXPECT_EQ(branches->navigate(GActionBranchView::kNextRequest), 0);
	// Branch 1 is active and therefore stored as -1; passing true yields its real number.
	EXPECT_EQ(history->getSelectedBranch(true), 1);
	EXPECT_EQ(branches->navigate(GActionBranchView::kPreviousRequest), 0);
	EXPECT_EQ(history->getSelectedBranch(false), 0);
	EXPECT_EQ(branches->navigate(GActionBranchView::kActivateRequest), 0);
	EXPECT_EQ(manager->getActiveBranch(), 0);
	// A request it does not know is answered 2, not 0.
	EXPECT_EQ(branches->navigate(77), 2);

	// A click below the rows selects the last row's branch; a double click activates it.
	EXPECT_TRUE(branches->onMouseDown(Point(5, 190)));
	// Branch 0 was activated just before, so branch 1 is no longer the active one and is stored
	// under its own number.
	EXPECT_EQ(history->getSelectedBranch(false), 1);
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 30, 55, 0);
	// Two clicks at one spot make the double click. Window point (30, 55) is (20, 45) in the view,
	// on the second row.
	controller->postClick(platform, 30, 55);
	controller->postClick(platform, 30, 55);
	controller->processAll();
	EXPECT_EQ(manager->getActiveBranch(), 1);
}

TEST_F(BranchViewTest, TheDialogsScrollAreaKeepsTheViewFillingItOnTheListBackground)
{
	record("A");
	FViewNode node;
	// The controller decides by this name which view to build for the node.
	node.setName("branches");
	node.setRect(Rect(10, 10, 310, 160));
	auto* area = castTo<UScrollView>(history->createView(&node, nullptr));
	ASSERT_TRUE(area);
	openWith(area, new UWindow(Rect(100, 100, 520, 430), 0, u"branches"));
	auto* view = castTo<GActionBranchView>(area->getClientView());
	ASSERT_TRUE(view);
	const uint32 back = UScheme::getCurrent(UScheme::getDefault())->getColor(UScheme::findColorIndex("listback")).getColor().toARGB();
	EXPECT_EQ(area->getClientBackgroundColor().toARGB(), back);
	EXPECT_EQ(view->getWidth(), area->getScrollClient()->getWidth());
	EXPECT_EQ(view->getHeight(), area->getScrollClient()->getHeight());

	// Grown, the area hands its size on: the view fills it again, and below the one row the
	// list's background shows.
	area->setRect(Rect(10, 10, 410, 310), true);
	controller->flush();
	EXPECT_EQ(view->getWidth(), area->getScrollClient()->getWidth());
	EXPECT_EQ(view->getHeight(), area->getScrollClient()->getHeight());
	// This point lies outside the old area, which ended at 310 and 160, so it also shows that the
	// grown part is painted.
	EXPECT_EQ(pixel(300, 250), back);
}

TEST_F(BranchViewTest, FilteredActionsLeaveAMarkerAndNoNumber)
{
	IPtr<CmObject> shown = owned(new CmObject);
	GActionFilterItem::registerActionFilter(new ObjectFilter(shown), 1, u"Shown");
	history = owned(new GUndoRedoController(manager, nullptr, 0));
	for(int32 index = 0; index < 4; index++)
		record("A" + std::to_string(index), index % 2 ? shown.get() : nullptr);
	history->getValue("filterList")->setValue(1);
	openBranches();
	// The root, A1 and A3. Each of the two has a hidden action just before it and so is marked as
	// skipped over, and depth counts the shown actions alone: 0 and 1.
	ASSERT_EQ(branches->getNodes().size(), 3u);
	for(size_t index = 1; index < 3; index++)
	{
		EXPECT_TRUE(branches->getNodes()[index].skipped);
		EXPECT_EQ(branches->getNodes()[index].depth, int32(index) - 1);
	}
	EXPECT_EQ(at(7, 12), color(52)) << "the marker of an executed action before";
}

TEST_F(BranchViewTest, ALongHistoryIsLaidOutAndReleasedWithoutRecursion)
{
	// The actions form one chain, so a walk that called itself once per action would go 200000
	// levels deep and could run out of stack.
	constexpr int32 kSteps = 200000;
	// A step limit would drop the oldest actions and the chain would be shorter than kSteps.
	setMaxUndoSteps(-1);
	// Recorded before the dialog listens: each change would count the branches anew.
	history->setUndoManager(nullptr);
	for(int32 index = 0; index < kSteps; index++)
		record("A");
	history->setUndoManager(manager);
	openBranches();
	EXPECT_EQ(branches->getNodes().size(), size_t(kSteps) + 1);
	// One box spacing of 38 per action makes the view 7600000 wide.
	EXPECT_EQ(branches->getWidth(), kSteps * 38);
	window->closeAndRelease();
	// The fixture has one window pointer, so the branch view's window is closed before the list
	// opens its own on the same history.
	window.reset();
	openList();
	EXPECT_EQ(list->getRowCount(), kSteps + 1);
}

} // namespace Quillmark::HeadlessTesting
