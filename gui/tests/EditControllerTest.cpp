// The edit controller over recording edit units: the order in which messages reach the window
// controller, the tool controller and the units, the actions the units leave to the editor, the
// window and root view it builds, the units' tools and the context menu of its commands.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditFrame.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GLineTool.h"
#include "gui/edit/GSelectTool.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItem.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GUndoManager.h"
#include "gui/window/UWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quillmark {
namespace {

// Sends named messages to an edit controller and compares its answer with a shared text log of who
// was called, in which order. The units and the editor subclass append to the fixture's log, so
// calls on different objects line up in one sequence. A unit's replies are set per message name,
// and a message without an entry is answered 0. In the answers, 1 and -1 end a broadcast, 0 passes
// it on, and 2 lets it go on and leaves the work to the editor. Adding and activating units writes
// to the log too, so tests either clear it first or expect those entries.
std::string joined(const std::vector<std::string>& parts)
{
	std::string all;
	for(const std::string& part : parts)
		all += (all.empty() ? "" : " ") + part;
	return all;
}

// A unit whose replies are plain fields that a test sets before sending. An empty title or help
// id, a zero minimum width and a negative toolbar height each stand for "has none".
class RecordingUnit : public GEditUnitController
{
public:
	RecordingUnit(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

	int32 notify(FMessage* message) override
	{
		// Logged before the hook runs, so whatever the hook sets off appears after this entry, as
		// in "a:Custom b:active".
		log.push_back(name + ":" + message->getName());
		if(onNotify)
			onNotify(message);
		auto found = answers.find(message->getName());
		return found != answers.end() ? found->second : 0;
	}
	bool canClose() override
	{
		log.push_back(name + ":canClose");
		return closes;
	}
	void setActive(bool active) override
	{
		log.push_back(name + (active ? ":active" : ":inactive"));
		GEditUnitController::setActive(active);
	}
	bool getTitle(String& text) override
	{
		if(title.empty())
			return false;
		text.assign(title.c_str());
		return true;
	}
	bool getHelpId(String& text) override
	{
		if(helpId.empty())
			return false;
		text.assign(helpId.c_str());
		return true;
	}
	// The height comes first in the parameters, while the point holds the width in x. Point(320,
	// 240) therefore gives minWidth 320 and minHeight 240. A zero x means no minimum, whatever y
	// holds.
	bool getMinimumSize(int32& minHeight, int32& minWidth) override
	{
		if(minimum.x == 0)
			return false;
		minWidth = minimum.x;
		minHeight = minimum.y;
		return true;
	}
	IPtr<UView> createToolbar() override
	{
		// Zero is a real height here and yields a toolbar that the editor has to make taller; just
		// negative values mean no toolbar.
		if(toolbarHeight < 0)
			return {};
		return owned(new UView(Rect(0, 0, 40, toolbarHeight), u"bar"));
	}
	// The frame is built on this unit, and the window test later reaches it through getFrame().
	IPtr<UView> createRodaridView(const Rect& bounds) override { return owned<UView>(new GEditFrame(bounds, this)); }

	std::string name;
	// A reference to the fixture's log, which has to outlive the unit.
	std::vector<std::string>& log;
	std::map<std::string, int32> answers;
	std::function<void(FMessage*)> onNotify;
	bool closes = true;
	std::string title;
	std::string helpId;
	Point minimum;
	int32 toolbarHeight = -1;
};

class CountingTarget : public GActionTarget
{
public:
	// Counts and succeeds in one expression: the first run makes done 1, and 1 > 0 reports
	// success.
	bool doAction() override { return ++done > 0; }
	bool undoAction() override { return true; }
	bool redoAction() override { return true; }
	int32 done = 0;
};

// Writes the start and end of a manipulation into the log the units use, which shows that the
// editor is told before them.
class RecordingEditor : public GEditController
{
public:
	explicit RecordingEditor(std::vector<std::string>& log) : log(log) {}
	void manipulationChanged(bool begins) override { log.push_back(begins ? "editor:begins" : "editor:ends"); }
	std::vector<std::string>& log;
};

class EditControllerTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		editor = owned(new RecordingEditor(log));
	}
	void TearDown() override
	{
		// The editor and its units go while the headless environment from the base class still
		// exists.
		editor.reset();
		HeadlessTest::TearDown();
	}
	// The editor takes over the reference from new. The returned pointer is borrowed, so a test
	// that removes the unit and goes on using it must hold its own IPtr.
	RecordingUnit* addUnit(const char* name)
	{
		auto* unit = new RecordingUnit(name, log);
		editor->addUnit(unit);
		return unit;
	}
	// Wraps the name, and the action if there is one, in a message that lives for the call, and
	// returns the editor's answer. Units find the action under the key "Action".
	int32 send(const char* name, GAction* action = nullptr)
	{
		IPtr<FMessage> message = owned(new FMessage(name));
		if(action)
			message->setObject("Action", action, 0);
		return editor->notify(message);
	}

	// Declared before the editor and so destroyed after it, because the editor and its units hold
	// references to it.
	std::vector<std::string> log;
	IPtr<RecordingEditor> editor;
};

// Each row gives the replies of three units, the expected answer and the calls expected in the
// log. In the row where a says 1, b says 2 and c says -1, b is asked first and its 2 does not stop
// the pass; a's 1 and c's -1 are then heard but change nothing, and the result is 2. With b's 2
// missing, a's 1 would have ended the pass before c.
TEST_F(EditControllerTest, MessagesReachTheUnitsInTheirOrder)
{
	struct Case
	{
		const char* message;
		std::map<std::string, int32> a, b, c;
		bool refuseB;
		int32 expected;
		const char* heard;
	};
	const Case cases[] = {
	    // The window controller's own notices end there.
	    {"MsgWindowSizeStart", {}, {}, {}, false, 1, ""},
	    {"MsgWindowSizeEnd", {}, {}, {}, false, 1, ""},
	    // A refusal keeps the window open and asks nobody after it.
	    {"MsgCloseRequest", {}, {}, {}, true, -1, "a:canClose b:canClose"},
	    {"MsgCloseRequest", {}, {}, {}, false, 1, "a:canClose b:canClose c:canClose"},
	    // Only the active unit (b) hears a context menu.
	    {"ContextMenu", {}, {{"ContextMenu", -1}}, {}, false, -1, "b:ContextMenu"},
	    {"ContextMenu", {{"ContextMenu", -1}}, {}, {}, false, 1, "b:ContextMenu"},
	    {"Begin Manipulation", {}, {}, {}, false, 1, "editor:begins a:Begin Manipulation b:Begin Manipulation c:Begin Manipulation"},
	    {"End Manipulation", {}, {}, {}, false, 1, "editor:ends a:End Manipulation b:End Manipulation c:End Manipulation"},
	    {"Before Open", {}, {}, {}, false, 1, "a:Before Open b:Before Open c:Before Open"},
	    // The broadcast: the active unit (b) first, then the others in order.
	    {"Custom", {}, {{"Custom", 1}}, {}, false, 1, "b:Custom"},
	    {"Custom", {{"Custom", -1}}, {}, {}, false, -1, "b:Custom a:Custom"},
	    {"Custom", {}, {}, {}, false, 0, "b:Custom a:Custom c:Custom"},
	    // A 2 goes on to everybody and stays 2, whatever the others answer.
	    {"Custom", {{"Custom", 1}}, {{"Custom", 2}}, {{"Custom", -1}}, false, 2, "b:Custom a:Custom c:Custom"},
	    {"Custom", {{"Custom", 2}}, {}, {{"Custom", 1}}, false, 2, "b:Custom a:Custom c:Custom"},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::string(test.message) + " -> " + std::to_string(test.expected));
		// A new editor per row drops the units and the active unit of the row before.
		editor = owned(new RecordingEditor(log));
		RecordingUnit* a = addUnit("a");
		RecordingUnit* b = addUnit("b");
		RecordingUnit* c = addUnit("c");
		// The middle unit is the active one, so that the broadcast order b, a, c differs from the
		// order of joining.
		editor->setActiveUnit(b);
		a->answers = test.a;
		b->answers = test.b;
		c->answers = test.c;
		b->closes = !test.refuseB;
		// Joining and activating have already written entries such as "a:active"; the expected
		// text covers the message alone.
		log.clear();
		EXPECT_EQ(send(test.message), test.expected);
		EXPECT_EQ(joined(log), test.heard);
	}
}

TEST_F(EditControllerTest, AnInterpretLeftToTheEditorIsPerformedOnceThroughItsUndoManager)
{
	auto* manager = new GUndoManager;
	// The test keeps a reference of its own for the checks below and gives it back with release()
	// at the end.
	manager->addRef();
	editor->setUndoManager(manager);
	RecordingUnit* a = addUnit("a");
	// With 2 the unit leaves the action to the editor, which then answers 1 in its place.
	a->answers["Interpret"] = 2;
	auto target = owned(new CountingTarget);
	IPtr<GAction> action = owned(new GAction("Edit", "Thing"));
	action->addTarget(target.get(), true);
	// With option 0x02 the action stays new, and the answer is still 1.
	editor->setOptions(GEditController::kNoUndoManager);
	EXPECT_EQ(send("Interpret", action), 1);
	EXPECT_EQ(action->getState(), IActionTarget::kNew);
	editor->setOptions(0);
	// The same action as before: it was left new, so now it can run and be recorded.
	EXPECT_EQ(send("Interpret", action), 1);
	EXPECT_EQ(action->getState(), IActionTarget::kExecuted);
	EXPECT_EQ(manager->getUndoAction(), action.get());
	// An action that is no longer new is not carried out again.
	EXPECT_EQ(send("Interpret", action), 1);
	// Three sends, one run: the first was held back by the option, the second executed the action
	// and the third found it executed.
	EXPECT_EQ(target->done, 1);
	// Other messages answered 2 stay 2: only "Interpret" carries an action out.
	a->answers["CanInterpret"] = 2;
	// The temporary pointer keeps the action alive until the end of the whole expression, which
	// includes the send.
	EXPECT_EQ(send("CanInterpret", owned(new GAction("Edit", "Thing"))), 2);
	// The manager was set before the option was first switched on and is back after it was
	// cleared, so the option hides the manager without dropping it.
	EXPECT_EQ(editor->getUndoManager(), manager);
	editor->setOptions(GEditController::kNoUndoManager);
	EXPECT_EQ(editor->getUndoManager(), nullptr);
	manager->release();
}

TEST_F(EditControllerTest, UnitsJoinOnceAndTheFirstRemainingOneTakesOverWhenTheActiveOneLeaves)
{
	RecordingUnit* a = addUnit("a");
	// This reference keeps b alive after the editor has removed it, for the checks that follow.
	IPtr<RecordingUnit> b(addUnit("b"));
	EXPECT_FALSE(editor->addUnit(b.get()));
	// The first unit to join becomes active by itself; b joins without a notice, and its second
	// attempt adds nothing.
	EXPECT_EQ(joined(log), "a:active");
	EXPECT_EQ(a->getEditController(), editor.get());
	EXPECT_TRUE(a->isActive());
	// A second activation of the active unit tells it nothing again.
	EXPECT_FALSE(editor->setActiveUnit(a));
	EXPECT_TRUE(editor->setActiveUnit(b.get()));
	log.clear();
	EXPECT_TRUE(editor->removeUnit(b.get()));
	// Just the successor is told. The leaving unit gets no "b:inactive" entry.
	EXPECT_EQ(joined(log), "a:active");
	EXPECT_EQ(editor->getActiveUnit(), a);
	EXPECT_EQ(b->getEditController(), nullptr);
	EXPECT_FALSE(editor->removeUnit(b.get()));
	EXPECT_FALSE(editor->removeUnit(nullptr));
	// The editor goes first: the units it let go no longer know it.
	IPtr<RecordingUnit> survivor(a);
	editor.reset();
	EXPECT_EQ(survivor->getEditController(), nullptr);
	EXPECT_FALSE(survivor->isActive());
}

TEST_F(EditControllerTest, AUnitThatLeavesDuringABroadcastIsNotAskedAgain)
{
	RecordingUnit* a = addUnit("a");
	RecordingUnit* b = addUnit("b");
	RecordingUnit* c = addUnit("c");
	// c leaves first, so when the active a then leaves, b is the one remaining unit and becomes
	// active in the middle of the broadcast.
	a->onNotify = [&](FMessage*) {
		editor->removeUnit(c);
		editor->removeUnit(a);
	};
	EXPECT_EQ(send("Custom"), 0);
	// The log was not cleared, so it starts with a's activation on joining. c was already gone
	// when its turn would have come and has no entry.
	EXPECT_EQ(joined(log), "a:active a:Custom b:active b:Custom");
	EXPECT_EQ(editor->countUnits(), 1);
	EXPECT_EQ(editor->getUnit(0), b);
}

TEST_F(EditControllerTest, TheWindowCarriesTheActiveUnitsTitleHelpSizeAndType)
{
	RecordingUnit* unit = addUnit("a");
	unit->title = "Score";
	unit->helpId = "score-help";
	unit->minimum = Point(320, 240);
	unit->toolbarHeight = 0;
	// The frame is 600 wide and 400 high, and the toolbar's width of 600 checked below comes from
	// it.
	IPtr<UWindow> window = editor->createWindow(Rect(50, 60, 650, 460), 0);
	ASSERT_TRUE(window);
	EXPECT_EQ(toStdU16String(window->getTitle()), u"Score");
	EXPECT_EQ(window->getHelpIdentifier(), "score-help");
	EXPECT_EQ(window->getWindowTypeName(), GEditUnitController::kClassName);
	EXPECT_EQ(window->getController(), static_cast<IController*>(editor.get()));
	// The rectangle does not hold a position here: left is the minimum width and top the minimum
	// height.
	const Rect limits = window->getSizeConstraints();
	EXPECT_EQ(limits.left, 320);
	EXPECT_EQ(limits.top, 240);

	// The root view holds the toolbar (0 high becomes 30) and the unit's frame below it.
	ASSERT_EQ(window->getChildCount(), 1);
	UView* root = window->getChild(0);
	ASSERT_TRUE(castTo<UBaseView>(root));
	UView* toolbar = GEditController::findToolbarView(root);
	ASSERT_TRUE(toolbar);
	EXPECT_EQ(toolbar->getFrameRect(), Rect(0, 0, 600, 30));
	ASSERT_TRUE(unit->getFrame());
	EXPECT_EQ(unit->getFrame()->getFrameRect().top, 30);

	// A second toolbar replaces the first and pushes the content by its own height.
	IPtr<UView> taller = owned(new UView(Rect(0, 0, 10, 50), nullptr));
	editor->placeToolbar(taller.get(), root);
	EXPECT_EQ(GEditController::findToolbarView(root), taller.get());
	// The toolbars are counted by name, because findToolbarView() returns a single view and would
	// not show that an old one was left behind.
	int32 toolbars = 0;
	for(int32 i = 0; i < root->getChildCount(); ++i)
		toolbars += root->getChild(i)->getName().compare(String("__Toolbar__")) == 0 ? 1 : 0;
	EXPECT_EQ(toolbars, 1);
	EXPECT_EQ(unit->getFrame()->getFrameRect().top, 50);
	// The window has the editor as its controller and is closed while the editor still exists.
	window->closeAndRelease();
}

TEST_F(EditControllerTest, TwoUnitsMakeNoToolbarOrContentAndTheSizeFallsBack)
{
	RecordingUnit* a = addUnit("a");
	RecordingUnit* b = addUnit("b");
	// Either unit alone would supply a toolbar with this height, so the empty result comes from
	// there being two.
	a->toolbarHeight = 20;
	b->toolbarHeight = 20;
	EXPECT_FALSE(editor->createToolbar());
	EXPECT_FALSE(editor->createRodaridView(Rect(0, 0, 100, 100)));
	// Without a minimum from the unit: 300 wide, the frame's bottom less 150 high, never below 0.
	for(auto [bottom, height] : {std::pair{400, 250}, {100, 0}})
	{
		// Goes in as the frame and comes back as the limits. A bottom of 400 gives 400 - 150 =
		// 250; a bottom of 100 would give -50 and is held at 0.
		Rect limits(0, 0, 500, bottom);
		EXPECT_TRUE(editor->getSizeLimits(limits));
		EXPECT_EQ(limits.left, 300);
		EXPECT_EQ(limits.top, height);
		EXPECT_GT(limits.right, 0);
	}
}

TEST_F(EditControllerTest, ToolsAreCollectedOncePerClassFromTheUnitsInOrder)
{
	RecordingUnit* a = addUnit("a");
	RecordingUnit* b = addUnit("b");
	auto* first = new GSelectTool(nullptr, false);
	a->addTool(first);
	// The same class as a's tool, so this one is left out of the collection and two tools remain.
	b->addTool(new GSelectTool(nullptr, false));
	b->addTool(new GLineTool(nullptr));
	CmLinkedList tools;
	EXPECT_TRUE(editor->collectTools(tools, false));
	ASSERT_EQ(tools.count(), 2);
	EXPECT_EQ(tools.at(0), first);
	EXPECT_TRUE(castTo<GLineTool>(tools.at(1)));
	EXPECT_TRUE(editor->hasToolChoice());

	// The tool controller hands the chosen tool to every unit.
	editor->setTool(first);
	EXPECT_EQ(a->getTool(), first);
	// b receives a's instance although it has a select tool of its own.
	EXPECT_EQ(b->getTool(), first);
	EXPECT_EQ(editor->getTool(), first);
}

// Stands in for an editor that can carry out some commands: asked "CanInterpret", it says 1 to
// action names that start with "Do" and 0 to others, to a message without an action and to other
// messages.
class CommandAnsweringUnit : public GEditUnitController
{
public:
	int32 notify(FMessage* message) override
	{
		if(!message->nameEquals("CanInterpret"))
			return 0;
		auto* action = castTo<GAction>(message->getObject("Action"));
		if(!action)
			return 0;
		const std::string name = String(action->getName()).text8();
		// Searching backwards from position 0 can match at the start alone, so this tests the
		// prefix: "Do One" gives 0, "Skip One" gives npos.
		return name.rfind("Do", 0) == 0 ? 1 : 0;
	}
};

// Flattens a menu to one text per item, with a submenu's entries in brackets behind its title, as
// in "CtxTestTwo[Do First;Do Second;]".
std::vector<std::string> titles(UMenu& menu)
{
	std::vector<std::string> all;
	for(const IPtr<UMenuItem>& item : menu.getItems())
	{
		std::string title = String(item->getTitle()).text8();
		if(UMenu* submenu = item->getSubMenu())
		{
			title += "[";
			for(const std::string& inner : titles(*submenu))
				title += inner + ";";
			title += "]";
		}
		all.push_back(title);
	}
	return all;
}

TEST_F(EditControllerTest, TheContextMenuOffersWhatTheEditorCarriesOutLeavingOutFile)
{
	editor->addUnit(new CommandAnsweringUnit);
	// The command manager is shared by the whole process, so the test's commands are removed again
	// at the end.
	GCommandManager& commands = GCommandManager::instance();
	const CommandRecord records[] = {
	    {"File", "Do Save", 0, 0, 0, "Do Save", nullptr, nullptr},
	    {"CtxTestOne", "Do One", 0, 0, 0, "Do One", nullptr, nullptr},
	    {"CtxTestOne", "Skip One", 0, 0, 0, "Skip One", nullptr, nullptr},
	    {"CtxTestTwo", "Do First", 0, 0, 0, "Do First", nullptr, nullptr},
	    {"CtxTestTwo", "Do Second", 0, 0, 0, "Do Second", nullptr, nullptr},
	};
	commands.registerCommands(records, int32(std::size(records)));

	// From the categories: nothing of "File", one command as an entry, several as a submenu.
	IPtr<UMenu> empty = owned(new UMenu(u"context"));
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", empty.get(), 0);
	editor->addActionMenuItems(message);
	std::string all = joined(titles(*empty));
	// The unit would accept "Do Save", so its absence is due to the category "File" and not to the
	// unit's answer.
	EXPECT_EQ(all.find("Save"), std::string::npos);
	// "~-~" is the title of a separator; a menu that starts empty gets none.
	EXPECT_EQ(all.find("~-~"), std::string::npos);
	// Looks for parts of the text and not the whole, since the shared manager may hold categories
	// of other tests.
	EXPECT_NE(all.find("CtxTestOne - Do One"), std::string::npos) << all;
	EXPECT_NE(all.find("CtxTestTwo[Do First;Do Second;]"), std::string::npos) << all;

	// From a menu bar: a menu that already holds items gets one separator first.
	auto* bar = new UMenuBar;
	auto* edit = new UMenu(u"Edit");
	for(const char8* name : {"Do One", "Skip One"})
		edit->addCommandItem(String(name).text16(), 0, commands.findCommand("CtxTestOne", name));
	auto* file = new UMenu(u"File");
	file->addCommandItem(u"Save", 0, commands.findCommand("File", "Do Save"));
	bar->addMenu(file);
	bar->addMenu(edit);
	UController::instance().setMenuBar(bar);
	IPtr<UMenu> filled = owned(new UMenu(u"context"));
	filled->addCommandItem(u"Own", 1);
	// The message is used again; the new menu replaces the first one under the same key.
	message->setObject("Menu", filled.get(), 0);
	editor->addActionMenuItems(message);
	// The bar is taken from the application controller before the test drops its reference.
	UController::instance().setMenuBar(nullptr);
	bar->release();
	// Of the two entries in "Edit" one is accepted, so it appears as a single item with the menu's
	// title in front and not as a submenu. "File" is left out although it comes first in the bar.
	EXPECT_EQ(joined(titles(*filled)), "Own ~-~ Edit - Do One");

	for(const CommandRecord& record : records)
		commands.removeCommand(record.category, record.name);
}

} // namespace
} // namespace Quillmark
