// Matrix client input on the headless platform: click tables by modifier and style, drag
// selection with auto-scroll and Shift ranges, held-back presses, dialog lists, focus actions by
// mode, in-place editing, type-ahead, context menus, navigation actions, drops, and a client that
// goes while it tracks the mouse.

#include "ListTestSupport.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/undo/GAction.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark::HeadlessTesting {

namespace MatrixInputTesting {

using MouseKind = UI::Platform::MouseEventRecord;

// A modal dialog that records the value changes it receives.
class RecordingDialog : public UModalDialog
{
public:
	RecordingDialog() : UModalDialog(Rect(100, 100, 400, 300), 0, u"dialog") {}
	void update(CmObject* changed, int32 message) override
	{
		if(auto* value = castTo<Binding::Value>(changed))
			changes.push_back({value->getTag(), value->getValue()});
		else
			UModalDialog::update(changed, message);
	}
	std::vector<std::pair<int32, int32>> changes;
};

// A drag whose data comes from a view, at a point of the target.
class TestDragInfo : public UI::IDragInfo
{
public:
	TestDragInfo(UI::View* source, const Geometry::Point& position) : source(source), position(position) {}
	void getDragInfo(UI::DragDetails& details) override
	{
		details.source = source;
		details.position = position;
	}
	UI::View* source;
	Geometry::Point position;
};

} // namespace MatrixInputTesting

class MatrixInputTest : public MatrixTest
{
protected:
	void mouse(int32 kind, int32 x, int32 y, uint16 buttons, int16 modifiers = 0)
	{
		const Point at = inWindow(x, y);
		controller->postMouse(platform, kind, at.x, at.y, buttons, modifiers);
	}
};

TEST_F(MatrixInputTest, ClicksSelectByModifierAndStyle)
{
	struct Click
	{
		int32 row;
		int16 modifiers;
	};
	struct Case
	{
		uint64 style;
		std::vector<Click> clicks;
		std::vector<int32> selected;
		const char* what;
	};
	const int16 shift = UKeyCode::kShift, command = UKeyCode::kCommand, option = UKeyCode::kOption;
	const Case cases[] = {
	    {0, {{1, 0}, {3, 0}}, {3}, "a plain click replaces the selection"},
	    {0, {{1, 0}, {3, shift}}, {1, 2, 3}, "Shift selects the range from the anchor"},
	    {0, {{1, 0}, {3, command}}, {1, 3}, "Command adds a row"},
	    {0, {{1, 0}, {3, command}, {1, command}}, {3}, "Command removes a selected row"},
	    {UMatrixView::kNeverEmpty, {{2, 0}, {2, command}}, {2}, "the only row stays with bit 23"},
	    {UMatrixView::kSingleSelection, {{1, 0}, {3, command}}, {3}, "single selection"},
	    {UMatrixView::kToggleSelection, {{1, 0}, {3, 0}}, {1, 3}, "toggling adds"},
	    {UMatrixView::kToggleSelection, {{1, 0}, {3, 0}, {1, 0}}, {3}, "toggling removes"},
	    {UMatrixView::kToggleSelection | UMatrixView::kToggleReplaces, {{1, 0}, {3, 0}}, {3}, "bit 44 replaces"},
	    {UMatrixView::kToggleSelection | UMatrixView::kToggleReplaces, {{1, 0}, {3, command}}, {1, 3}, "unless Command"},
	    {UMatrixView::kPatternCopy, {{0, 0}, {2, command}, {3, int16(option | shift)}}, {0, 2, 3, 5}, "the pattern is copied"},
	    {UMatrixView::kPatternCopy, {{0, 0}, {2, command}, {6, int16(option | shift)}}, {0, 2, 6}, "stopping at the end"},
	    {0, {{1, 0}, {3, int16(option | shift)}}, {1, 2, 3}, "without bit 52 Shift+Option is a range"},
	};
	for(const Case& c : cases)
	{
		open(Rect(0, 0, 200, 160), UMatrixView::kSelectable | c.style, {200}, 7);
		for(const Click& click : c.clicks)
		{
			controller->advanceTime(1000);
			press(50, click.row * 20 + 10, click.modifiers);
		}
		EXPECT_EQ(selectedRows(), c.selected) << c.what;
		window->closeAndRelease();
		window.reset();
	}
}

TEST_F(MatrixInputTest, PressesReportTheRowFirstAndMissesBelowTheRows)
{
	open(Rect(0, 0, 200, 160), UMatrixView::kSelectable | UMatrixView::kHoldBackPress, {200}, 3);
	auto presses = [this] {
		std::vector<std::string> entries;
		for(const std::string& entry : definition->log)
			if(entry.rfind("pressed", 0) == 0 || entry.rfind("clicked", 0) == 0)
				entries.push_back(entry);
		definition->log.clear();
		return entries;
	};
	press(50, 30);
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
	EXPECT_EQ(presses(), (std::vector<std::string>{"pressed 1,0 hit", "clicked 0,1 0"}));
	controller->advanceTime(1000);
	press(50, 120);
	EXPECT_EQ(presses(), (std::vector<std::string>{"pressed -1,-1 miss", "clicked 0,-1 0"}));
	EXPECT_TRUE(selectedRows().empty()) << "a press below the rows clears the selection with bit 30";
}

TEST_F(MatrixInputTest, DragSelectionAutoScrollsAndShiftRangesLeaveEarlierRows)
{
	using namespace MatrixInputTesting;
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable | uint64(UScrollView::kVScroll), {200}, 20);
	mouse(MouseKind::kMove, 50, 30, 0);
	mouse(MouseKind::kDown, 50, 30, 1);
	mouse(MouseKind::kMove, 50, 50, 1);
	mouse(MouseKind::kMove, 50, 70, 1);
	mouse(MouseKind::kMove, 50, 130, 1);
	mouse(MouseKind::kUp, 50, 130, 1);
	controller->processAll();
	EXPECT_EQ(selectedRows(), (std::vector<int32>{1, 2, 3, 4, 5, 6}));
	EXPECT_GT(list->getVScrollPosition(), 0) << "the list scrolled to show row 6";
	EXPECT_FALSE(list->isTrackingSelection());

	// Rows selected before a Shift range began stay when the range leaves them.
	list->setVScrollPosition(0);
	controller->flush();
	controller->advanceTime(1000);
	press(50, 10);
	controller->advanceTime(1000);
	press(50, 50, UKeyCode::kCommand);
	ASSERT_EQ(selectedRows(), (std::vector<int32>{0, 2}));
	controller->advanceTime(1000);
	mouse(MouseKind::kMove, 50, 90, 0, UKeyCode::kShift);
	mouse(MouseKind::kDown, 50, 90, 1, UKeyCode::kShift);
	mouse(MouseKind::kMove, 50, 30, 1, UKeyCode::kShift);
	mouse(MouseKind::kUp, 50, 30, 1, UKeyCode::kShift);
	controller->processAll();
	EXPECT_EQ(selectedRows(), (std::vector<int32>{0, 1, 2}));
}

TEST_F(MatrixInputTest, APressOnOneRowOfASelectionIsHeldBackUntilTheDefinitionDeclines)
{
	open(Rect(0, 0, 200, 160), UMatrixView::kSelectable | UMatrixView::kHoldBackPress, {200}, 5);
	press(50, 10);
	controller->advanceTime(1000);
	press(50, 50, UKeyCode::kShift);
	ASSERT_EQ(selectedRows(), (std::vector<int32>{0, 1, 2}));
	definition->clickAnswer = true;
	controller->advanceTime(1000);
	press(50, 30);
	EXPECT_EQ(selectedRows(), (std::vector<int32>{0, 1, 2})) << "the definition took the click";
	definition->clickAnswer = false;
	controller->advanceTime(1000);
	press(50, 30);
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
}

TEST_F(MatrixInputTest, DialogListsConfirmByDoubleClickAndReturnAndCancelByEscape)
{
	using namespace MatrixInputTesting;
	auto* dialog = new RecordingDialog;
	list = makeList(Rect(0, 0, 200, 100), UMatrixView::kSelectable | UMatrixView::kDialogList, {200}, 4);
	openWith(list, dialog);
	press(50, 30);
	EXPECT_TRUE(dialog->changes.empty());
	press(50, 30);
	EXPECT_EQ(dialog->changes, (std::vector<std::pair<int32, int32>>{{1, 1}})) << "a double click is the OK path";
	dialog->changes.clear();
	EXPECT_TRUE(list->getClient()->onKeyDown(UKeyCode(0, 4, 0)));
	EXPECT_TRUE(list->getClient()->onKeyDown(UKeyCode(0, 6, 0)));
	EXPECT_EQ(dialog->changes, (std::vector<std::pair<int32, int32>>{{1, 1}, {-1, 1}}));
	window->closeAndRelease();
	window.reset();

	// A popup closes itself after the double click.
	list = makeList(Rect(0, 0, 200, 100), UMatrixView::kSelectable | UMatrixView::kDialogList, {200}, 4);
	openWith(list, new UPopupWindow(Rect(100, 100, 400, 300), 0, u"popup"));
	ASSERT_TRUE(window->isOpen());
	controller->advanceTime(1000);
	press(50, 30);
	press(50, 30);
	controller->processAll();
	FMessenger::instance()->deliverMessages();
	controller->processAll();
	EXPECT_FALSE(window->isOpen());
}

TEST_F(MatrixInputTest, FocusActionsByMode)
{
	struct Step
	{
		int32 action;
		int32 answer;
		int32 focusColumn, focusRow;
		std::vector<int32> selected;
	};
	struct Case
	{
		uint64 style;
		int32 rowHeight;
		std::vector<Step> steps;
		const char* what;
	};
	const Case cases[] = {
	    {UMatrixView::kSelectable, 20,
	     {{10, 0, -1, 0, {0}}, {10, 0, -1, 1, {1}}, {12, 0, -1, 4, {4}}, {9, 0, -1, 3, {3}}, {17, 0, -1, 2, {2, 3}},
	      {11, 0, -1, 0, {0}}, {8, 0, 1, 0, {0}}, {8, 0, 1, 0, {0}}, {1, 0, 0, 1, {1}}, {2, 0, 1, 0, {0}},
	      {3, 1, 1, 0, {0}}, {19, 1, 1, 0, {0}}},
	     "row selection"},
	    {UMatrixView::kSelectable | UMatrixView::kRightToFramework, 20, {{8, 1, -1, -1, {}}, {1, 1, -1, -1, {}}}, "right left to the framework"},
	    {UMatrixView::kCellFocus, 20,
	     {{8, 0, 1, 0, {}}, {8, 0, 0, 1, {}}, {2, 0, 1, 0, {}}, {2, 0, 0, 0, {}}, {12, 0, 0, 4, {}}, {14, 1, 0, 4, {}},
	      {13, 0, 0, 0, {}}, {17, 1, 0, 0, {}}},
	     "cell focus"},
	    {UMatrixView::kCellFocus, 0, {{14, 0, 0, 4, {}}, {13, 0, 0, 0, {}}}, "rows of no height divide nothing by zero"},
	    {UMatrixView::kSelectable, 0, {{14, 0, -1, 4, {4}}, {14, 0, -1, 4, {4}}}, "row selection with rows of no height"},
	    {UMatrixView::kToggleSelection | UMatrixView::kSelectable, 20, {{10, 1, -1, -1, {}}}, "toggling leaves navigation alone"},
	};
	for(const Case& c : cases)
	{
		list = makeList(Rect(0, 0, 200, 100), c.style, {100, 100}, 5, c.rowHeight);
		openWith(list);
		UMatrixClient* client = list->getClient();
		for(const Step& step : c.steps)
		{
			EXPECT_EQ(client->performFocusAction(step.action, 0), step.answer) << c.what << " action " << step.action;
			if(step.focusRow >= 0)
			{
				EXPECT_EQ(client->getFocusColumn(), step.focusColumn) << c.what << " action " << step.action;
				EXPECT_EQ(client->getFocusRow(), step.focusRow) << c.what << " action " << step.action;
			}
			EXPECT_EQ(selectedRows(), step.selected) << c.what << " action " << step.action;
		}
		window->closeAndRelease();
		window.reset();
	}

	// The actions offered follow the mode and the rows.
	list = makeList(Rect(0, 0, 200, 100), 0, {100, 100}, 5);
	EXPECT_TRUE(list->getClient()->getFocusActions().empty());
	list->release();
	list = makeList(Rect(0, 0, 200, 100), UMatrixView::kCellFocus, {100, 100}, 1);
	const Structures::UInt32List actions = list->getClient()->getFocusActions();
	EXPECT_EQ(actions, (Structures::UInt32List{4, 9, 10, 11, 12, 13, 14, 7, 8, 1, 2}));
	list->release();
	list = nullptr;
}

TEST_F(MatrixInputTest, EditingEndsOnNavigationAndOnTheEditorsOwnChange)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kCellFocus, {100, 100}, 3);
	UMatrixClient* client = list->getClient();
	client->setFocusColumn(1);
	client->setFocusRow(2);
	list->setEditControl(new UView(Rect(100, 40, 200, 60), nullptr), false);
	EXPECT_TRUE(client->isEditing());
	// Tab in the last cell of the last row ends editing and leaves the focus where it was.
	EXPECT_TRUE(client->onKeyDown(UKeyCode(0, 2, 0)));
	EXPECT_FALSE(client->isEditing());
	EXPECT_EQ(client->getFocusRow(), 2);
	EXPECT_EQ(client->getFocusColumn(), 1);
	list->setEditControl(new UView(Rect(100, 40, 200, 60), nullptr), false);
	EXPECT_EQ(client->performFocusAction(8, 1), 1);

	// The editor's own change posts the reset; the editor goes when it arrives.
	IPtr<UView> editor = owned(new UView(Rect(100, 40, 200, 60), nullptr));
	editor->addRef();
	list->setEditControl(editor.get(), false);
	editor->changed(1);
	EXPECT_TRUE(client->isEditing()) << "never inside the control's own notification";
	FMessenger::instance()->deliverMessages();
	EXPECT_FALSE(client->isEditing());
	EXPECT_EQ(editor->getParent(), nullptr);
	editor->changed(UView::kSizedMessage);
}

TEST_F(MatrixInputTest, ValueEditorsReportToTheDefinitionOnlyWhileTheyLive)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kCellFocus, {100, 100}, 3);
	IPtr<Binding::IntValue> number = owned(new Binding::IntValue(0, 100));
	definition->beginValueEdit(number, 7, 42, Rect(100, 20, 200, 40), nullptr);
	UView* editor = list->getEditControl();
	ASSERT_NE(editor, nullptr);
	EXPECT_TRUE(editor->isTypeOf("UValueBox"));
	EXPECT_EQ(number->getValue(), 42);
	EXPECT_EQ(number->getListener(), static_cast<FUnknown*>(static_cast<CmObject*>(definition.get())));
	EXPECT_EQ(number->getTag(), 7);

	// The editor goes before the definition it reports to: the value forgets its listener.
	list->getClient()->removeEditControl();
	EXPECT_EQ(number->getListener(), nullptr);

	IPtr<Binding::StringValue> text = owned(new Binding::StringValue);
	definition->beginValueEdit(text, 1, 0, Rect(0, 0, 100, 20), nullptr);
	ASSERT_NE(list->getEditControl(), nullptr);
	EXPECT_TRUE(list->getEditControl()->isTypeOf("UTextEdit"));

	// Destroying the list with an editor open leaves no value naming the gone definition.
	window->closeAndRelease();
	window.reset();
	list = nullptr;
	EXPECT_EQ(text->getListener(), nullptr);
}

TEST_F(MatrixInputTest, TypeAheadSelectsRowsByTheirTexts)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable | UMatrixView::kTypeAhead, {200}, 3);
	definition->rowTexts = {u"Apple", u"Abacus", u"Banana"};
	list->selectRow(0);
	UMatrixClient* client = list->getClient();
	ASSERT_NE(client->getKeySelector(), nullptr);
	EXPECT_TRUE(client->onKeyDown(UKeyCode(u'a', 0, 0)));
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
	EXPECT_TRUE(client->onKeyDown(UKeyCode(u'b', 0, 0)));
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
	controller->advanceTime(1001);
	UController::instance().sendIdle();
	EXPECT_TRUE(client->onKeyDown(UKeyCode(u'b', 0, 0)));
	EXPECT_EQ(selectedRows(), std::vector<int32>{2});
	// Without a selection the search starts at row 0 and wraps at the end.
	list->deselectAll();
	controller->advanceTime(1001);
	UController::instance().sendIdle();
	EXPECT_TRUE(client->onKeyDown(UKeyCode(u'a', 0, 0)));
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
}

TEST_F(MatrixInputTest, ContextMenusCarryTheCellAndNavigationActionsMoveTheFocus)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable | UMatrixView::kToggleSelection, {100, 100}, 3);
	definition->messageAnswer = 7;
	UMatrixClient* client = list->getClient();
	IPtr<FMessage> menu = owned(new FMessage("ContextMenu"));
	menu->setObject("Where", new CmPoint(Point(120, 25)), 1);
	EXPECT_EQ(client->notify(menu), 7);
	EXPECT_EQ(menu->getInt("Column"), 1);
	EXPECT_EQ(menu->getInt("Row"), 1);
	ASSERT_NE(getCmPointAttribute(menu, "CellPoint"), nullptr);
	EXPECT_EQ(*getCmPointAttribute(menu, "CellPoint"), Point(20, 5));
	IPtr<FMessage> below = owned(new FMessage("ContextMenu"));
	below->setObject("Where", new CmPoint(Point(20, 90)), 1);
	client->notify(below);
	EXPECT_EQ(below->getInt("NoCellInfo"), 1);
	EXPECT_FALSE(below->hasAttribute("Row"));

	// "Toggle Selection" and Command+Space toggle the focus row; "Back" is "Up".
	auto interpret = [&](const char8* name) {
		IPtr<FMessage> message = owned(new FMessage("Interpret"));
		message->setObject(GAction::kActionAttribute, new GAction("Navigate", name), 1);
		return client->notify(message);
	};
	client->setFocusRow(1);
	EXPECT_EQ(interpret("Toggle Selection"), 1);
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
	IPtr<FMessage> hit = owned(new FMessage("FocusHit"));
	EXPECT_EQ(client->notify(hit), 1);
	EXPECT_TRUE(selectedRows().empty());
	EXPECT_EQ(interpret("Unknown"), 0);
	IPtr<UMatrixView> keep(list);
	window->closeAndRelease();
	window.reset();

	list = makeList(Rect(0, 0, 200, 100), UMatrixView::kSelectable, {200}, 3);
	openWith(list);
	list->selectRow(2);
	client = list->getClient();
	EXPECT_EQ(interpret("Back"), 1);
	EXPECT_EQ(selectedRows(), std::vector<int32>{1});
	EXPECT_EQ(interpret("Fore"), 1);
	EXPECT_EQ(selectedRows(), std::vector<int32>{2});
	EXPECT_EQ(interpret("Toggle Selection"), 0) << "only with bit 43";
}

TEST_F(MatrixInputTest, DropsReachTheDefinitionOnlyWhenTheListAcceptsThem)
{
	using namespace MatrixInputTesting;
	open(Rect(0, 0, 200, 100), UMatrixView::kAcceptsDrops, {100, 100}, 3);
	definition->dropAnswer = 1;
	TestDragInfo over(nullptr, Geometry::Point{120, 45});
	UMatrixClient* client = list->getClient();
	EXPECT_TRUE(client->onDragEnter(&over));
	EXPECT_TRUE(client->onDragMove(&over));
	EXPECT_EQ(client->onDrop(&over), 2);
	TestDragInfo outside(nullptr, Geometry::Point{20, 95});
	client->onDragEnter(&outside);
	EXPECT_EQ(definition->log, (std::vector<std::string>{"drag 1,2", "dropped 1,2", "drag -1,-1"}));
	window->closeAndRelease();
	window.reset();

	open(Rect(0, 0, 200, 100), 0, {100, 100}, 3);
	definition->dropAnswer = 1;
	EXPECT_FALSE(list->getClient()->onDragEnter(&over));
	EXPECT_EQ(list->getClient()->onDrop(&over), 0);
	EXPECT_TRUE(definition->log.empty());
}

TEST_F(MatrixInputTest, AClientRemovedByAPostedJobEndsItsDragSelection)
{
	using namespace MatrixInputTesting;
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable, {200}, 5);
	mouse(MouseKind::kMove, 50, 10, 0);
	mouse(MouseKind::kDown, 50, 10, 1);
	// Taken out of its window, the list comes back with the window's reference: released here.
	controller->postJob([this] {
		if(window->removeView(list))
			list->release();
	});
	mouse(MouseKind::kMove, 50, 50, 1);
	mouse(MouseKind::kMove, 50, 70, 1);
	mouse(MouseKind::kUp, 50, 70, 1);
	controller->processAll();
	list = nullptr;
	EXPECT_EQ(window->getChildCount() > 0 ? castTo<UMatrixView>(window->getChild(0)) : nullptr, nullptr);
}

TEST_F(MatrixInputTest, RowDragsReportTheirTargetNeverAbove127AndNothingWhenCancelled)
{
	using namespace MatrixInputTesting;
	open(Rect(0, 0, 200, 160), 0, {200}, 300, 1);
	int32 target = -1;
	bool moved = false;
	definition->onClick = [&](const Rect&, int32, int32 row, int32) {
		moved = definition->trackRowDrag(row, target);
		return true;
	};
	mouse(MouseKind::kMove, 50, 5, 0);
	mouse(MouseKind::kDown, 50, 5, 1);
	mouse(MouseKind::kMove, 50, 60, 1);
	mouse(MouseKind::kMove, 50, 150, 1);
	mouse(MouseKind::kUp, 50, 150, 1);
	controller->processAll();
	EXPECT_TRUE(moved);
	EXPECT_EQ(target, 127) << "rows of one point: y 150 is row 150, but the drag stops at 127";
	EXPECT_EQ(list->getClient()->getChildCount(), 0) << "the marker went";

	controller->setUserCancel(true);
	controller->advanceTime(1000);
	mouse(MouseKind::kDown, 50, 5, 1);
	mouse(MouseKind::kMove, 50, 60, 1);
	mouse(MouseKind::kUp, 50, 60, 1);
	controller->processAll();
	controller->setUserCancel(false);
	EXPECT_FALSE(moved) << "a cancelled drag moves nothing";
}

} // namespace Quillmark::HeadlessTesting
