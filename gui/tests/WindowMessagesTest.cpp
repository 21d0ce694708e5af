// The window's own messages: the routing of its notify, the messages its controller hears, and
// the deferred close through the messenger.
#include "WindowTestSupport.h"

#include "base/FMessenger.h"
#include "gui/app/UBaseView.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItem.h"
#include "gui/undo/ActionContext.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GUndoManager.h"
#include "gui/undo/IActionProcessorProvider.h"
#include "ui/context/Focusable.h"

namespace Quillmark::WindowTesting {
namespace {

// A content view that notes every message name it hears. Its answer of 5 is used by no other
// receiver in the routing table below, so a 5 from the window's notify shows that the message got
// as far as this view.
class RecordingBaseView : public UBaseView
{
public:
	RecordingBaseView() : UBaseView(Rect(0, 0, 50, 50)) {}
	int32 notify(FMessage* message) override
	{
		log.push_back(message->getName());
		return 5;
	}
	std::vector<std::string> log;
};

// Each row gets a fresh window that has a content view, even where the row names no receiver, so
// the rows also prove which messages stop before the view. A nonzero answer ends the routing and a
// 0 passes the message on: with kFocusController the 9 is final, while with kFocusControllerSilent
// the 0 lets the window's own controller answer 7.
TEST_F(WindowCoreTest, NotifyRoutesEachMessageToItsReceiver)
{
	enum Setup
	{
		kNothing,
		kController,
		kFocusController,
		kFocusControllerSilent
	};
	struct Case
	{
		const char* name;
		Setup setup;
		int32 answer;
		const char* heardBy; // "controller", "focus", "base" or ""
	};
	const Case cases[] = {
	    {"MenuSelect", kController, -1, ""},
	    {"Activate", kController, 1, ""},
	    {"redrawWindow", kController, 1, ""},
	    {"Custom", kController, 7, "controller"},
	    {"Custom", kFocusController, 9, "focus"},
	    {"Custom", kFocusControllerSilent, 7, "controller"},
	    {"Custom", kNothing, 5, "base"},
	    // A context menu never reaches the content view through the window.
	    {"ContextMenu", kNothing, 0, ""},
	};
	for(const Case& c : cases)
	{
		// "Custom" appears in four rows, so the setup's number is added to tell them apart:
		// "Custom 2" is the row with the answering focus controller.
		SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.setup)));
		IPtr<CountedWindow> window = makeWindow();
		auto* base = new RecordingBaseView;
		window->addView(base);
		IPtr<RecordingController> controller = owned(new RecordingController);
		IPtr<RecordingController> focus = owned(new RecordingController);
		// Both recorders are prepared in every row, even if the setup attaches neither; one that
		// is not attached must then hear nothing.
		controller->answers["Custom"] = 7;
		focus->answers["Custom"] = c.setup == kFocusControllerSilent ? 0 : 9;
		if(c.setup != kNothing)
			window->setController(controller);
		if(c.setup == kFocusController || c.setup == kFocusControllerSilent)
			window->setFocusController(focus);
		controller->log.clear();
		focus->log.clear();
		window->open();
		IPtr<FMessage> message = owned(new FMessage(c.name));
		EXPECT_EQ(window->notify(message), c.answer);
		std::string heard = c.heardBy;
		EXPECT_EQ(controller->count(c.name), heard == "controller" ? 1 : 0);
		// The log holds strings, so the name is compared by its text and not by its pointer.
		EXPECT_EQ(std::count(base->log.begin(), base->log.end(), c.name), heard == "base" ? 1 : 0);
		// The focus controller is counted only where it is the final receiver. In the
		// kFocusControllerSilent row it may hear "Custom" too, though the row names the
		// controller.
		if(heard == "focus")
			EXPECT_EQ(focus->count(c.name), 1);
		window->closeAndRelease();
	}
}

TEST_F(WindowCoreTest, TheControllerHearsTheWindowsEventsWithTheWindowAttached)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> controller = owned(new RecordingController);
	std::vector<std::string> seen;
	// Turns each message into one line, such as "MsgWindowOnActivate State=1 +Window". The mark is
	// given for the first window alone, so a message from the second window below shows none,
	// whatever it carries.
	controller->onMessage = [&](FMessage* message) {
		CmObject* attached = message->getObject("Window");
		std::string line = message->getName();
		if(message->hasAttribute("State"))
			line += " State=" + std::to_string(message->getInt("State"));
		seen.push_back(line + (attached == window.get() ? " +Window" : ""));
	};
	window->setController(controller);
	window->open();
	// Opening has already sent "Before Open", which would upset the exact list compared below.
	seen.clear();
	window->setTitle(u"renamed");
	// The two sizing messages carry neither a state nor the window, so their expected lines are
	// bare names.
	window->beginSizing();
	EXPECT_TRUE(window->isSizing());
	window->endSizing();
	window->windowActivated();
	window->becameMainWindow();
	window->resignedMainWindow();
	EXPECT_EQ(seen, (std::vector<std::string>{"MsgWindowTitle +Window", "MsgWindowSizeStart", "MsgWindowSizeEnd",
	                                          "MsgWindowOnActivate State=1 +Window",
	                                          "MsgWindowMainWindowChange State=1 +Window",
	                                          "MsgWindowMainWindowChange State=0 +Window"}));
	EXPECT_EQ(platformOf(*window)->getTitle(), u"renamed");
	window->closeAndRelease();
	EXPECT_EQ(seen.back(), "Before Close +Window");

	// A window that never opened is cancelled instead.
	IPtr<CountedWindow> unopened = makeWindow();
	unopened->setController(controller);
	unopened->closeAndRelease();
	EXPECT_EQ(seen.back(), "Window Canceled");
}

// A controller that names its action processor and action context.
class ActionContextController : public RecordingController, public IActionProcessorProvider
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		// The cast picks the provider part of this object: the caller reads the void pointer as
		// that interface, and the address of another base would be the wrong one. The reference is
		// added first because the caller receives one it has to release.
		if(iid == IActionProcessorProvider::iid)
		{
			addRef();
			*object = static_cast<IActionProcessorProvider*>(this);
			return ResultOk;
		}
		return RecordingController::queryInterface(iid, object);
	}
	// Both counting methods forward to RecordingController, so the object has a single count
	// whichever base it is held through.
	uint32 addRef() override { return RecordingController::addRef(); }
	uint32 release() override { return RecordingController::release(); }
	// Points into this controller, so the pointer is good only while the controller lives. The
	// test uses it to recognise the manager by identity.
	UndoRedo::IUndoManager* getActionProcessor() override { return &undo; }
	const char8* getActionContextName() override { return "Editor"; }

	GUndoManager undo;
};

class ActionContextLog : public IActionContextListener
{
public:
	void actionContextChanged(const std::string& name) override { log.push_back(name); }
	std::vector<std::string> log;
};

TEST_F(WindowCoreTest, TheActiveWindowsControllerNamesTheActionContext)
{
	// The listener is a local object registered through a static call, so it has to be removed
	// before the test returns.
	ActionContextLog heard;
	ActionContext::addListener(&heard);
	IPtr<CountedWindow> editor = makeWindow();
	IPtr<ActionContextController> provider = owned(new ActionContextController);
	editor->setController(provider);
	IPtr<CountedWindow> plain = makeWindow();
	IPtr<RecordingController> recorder = owned(new RecordingController);
	plain->setController(recorder);
	editor->open();
	plain->open();
	// Opening may already have changed the context or sent messages; from here on only the
	// activations made by hand are counted.
	heard.log.clear();
	provider->log.clear();

	editor->windowActivated();
	EXPECT_EQ(ActionContext::getCurrent(), "Editor");
	// The message follows the context, and a controller without the face leaves it alone.
	EXPECT_EQ(provider->count("MsgWindowOnActivate"), 1);
	plain->windowActivated();
	EXPECT_EQ(ActionContext::getCurrent(), "Editor");
	// The context is still the editor's although the plain window was activated in between, so
	// this clears it. The listener hears just two changes, "Editor" and then the empty name;
	// activating the plain window adds none.
	editor->windowDeactivated();
	EXPECT_EQ(ActionContext::getCurrent(), "");
	EXPECT_EQ(heard.log, (std::vector<std::string>{"Editor", ""}));

	// The window whose controller records into an undo manager is found by it.
	EXPECT_EQ(editor->getActionProcessor(), &provider->undo);
	EXPECT_EQ(plain->getActionProcessor(), nullptr);
	UWindowActionProcessorFilter filter(&provider->undo);
	EXPECT_TRUE(filter.matches(editor));
	EXPECT_FALSE(filter.matches(plain));
	// The plain window has no action processor either, so a bare comparison of the two null
	// pointers would wrongly match.
	EXPECT_FALSE(UWindowActionProcessorFilter(nullptr).matches(plain));

	ActionContext::removeListener(&heard);
	editor->closeAndRelease();
	plain->closeAndRelease();
}

// Asking twice before delivery must lead to a single close request, and nothing closes until the
// messenger delivers. After that the test's reference is the last one, so dropping it has to end
// the window.
TEST_F(WindowCoreTest, ADeferredCloseArrivesOnceThroughTheMessenger)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> controller = owned(new RecordingController);
	window->setController(controller);
	window->open();
	window->closeDeferred();
	window->closeDeferred();
	EXPECT_FALSE(window->hasWindowFlag(UWindow::kClosing));
	FMessenger::instance()->deliverMessages();
	EXPECT_TRUE(window->hasWindowFlag(UWindow::kClosing));
	EXPECT_EQ(controller->count("MsgCloseRequest"), 1);
	window.reset();
	EXPECT_EQ(CountedWindow::alive(), 0);

	// A window that goes before its message is delivered takes the message with it.
	IPtr<CountedWindow> gone = makeWindow();
	gone->open();
	gone->closeDeferred();
	gone->closeAndRelease();
	// The test still holds the closed window here, so its address can be used to look for messages
	// left in the queue.
	EXPECT_FALSE(FMessenger::instance()->hasMessages(gone->asUnknown(), "closeWindow"));
}

// Stands in as the desktop's focus handler. An answer of 0 means the command was not taken, which
// sends the window on to the matching key; other answers come back as the window's own.
class FocusCommandHandler : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		return answer;
	}
	std::vector<std::string> names;
	int32 answer = 0;
};

class FocusCommandView : public UI::FocusableAdapter
{
public:
	FocusCommandView() { focusEnabled = true; }
};

// The window is opened and then hidden, so isOpen() tells whether a menu item has brought it back.
// The same message is used throughout, with its "MenuItem" replaced before each notify.
TEST_F(WindowCoreTest, MenuItemsWithoutACommandShowTheWindowTheyName)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<CountedWindow> other = makeWindow(Rect(400, 100, 600, 250));
	window->open();
	other->open();
	window->close();
	ASSERT_FALSE(window->isOpen());

	// The item tells its target itself, as a chosen menu entry does.
	IPtr<UCommandMenuItem> forOther = owned(new UCommandMenuItem(u"other", 0, other.get()));
	forOther->select();
	EXPECT_FALSE(window->isOpen());
	IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
	// This item names the other window, so the window answers -1, as it does for a "MenuSelect"
	// without an item, and stays hidden.
	message->setObject("MenuItem", forOther.get(), 0);
	EXPECT_EQ(window->notify(message), -1);

	// An item that carries a command is the command's, never the window's.
	GCommand* command = GCommandManager::instance().addCommand("Window", "Show", nullptr);
	ASSERT_NE(command, nullptr);
	IPtr<UCommandMenuItem> withCommand = owned(new UCommandMenuItem(u"command", 0, command));
	message->setObject("MenuItem", withCommand.get(), 0);
	EXPECT_EQ(window->notify(message), -1);
	EXPECT_FALSE(window->isOpen());

	IPtr<UCommandMenuItem> forWindow = owned(new UCommandMenuItem(u"window", 0, window.get()));
	message->setObject("MenuItem", forWindow.get(), 0);
	EXPECT_EQ(window->notify(message), 1);
	EXPECT_TRUE(window->isOpen());
	EXPECT_TRUE(platformOf(*window)->isVisible());
	EXPECT_EQ(desktop->getActiveWindow(), window.get());

	other->closeAndRelease();
	window->closeAndRelease();
}

TEST_F(WindowCoreTest, TheMenuBarFollowsTheWindowsPlatformWindow)
{
	auto makeBar = []() {
		IPtr<UMenuBar> bar = owned(new UMenuBar);
		auto* file = new UMenu(u"File");
		file->addCommandItem(u"Open", 1);
		bar->addMenu(file);
		return bar;
	};
	IPtr<UMenuBar> first = makeBar();
	IPtr<UMenuBar> second = makeBar();
	IPtr<CountedWindow> window = makeWindow();

	// Set before the window is realised, it is attached once there is a platform window.
	window->setMenuBar(first);
	EXPECT_FALSE(first->isActive());
	window->open();
	HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	EXPECT_TRUE(first->isActive());
	// Checked for null first, since two missing platform bars would compare equal on the next
	// line.
	ASSERT_NE(platform->getMenuBar(), nullptr);
	EXPECT_EQ(platform->getMenuBar(), first->getPlatformMenuBar());

	// A replacement detaches the old bar first.
	window->setMenuBar(second);
	EXPECT_FALSE(first->isActive());
	EXPECT_TRUE(second->isActive());
	EXPECT_EQ(platform->getMenuBar(), second->getPlatformMenuBar());
	window->setMenuBar(nullptr);
	EXPECT_FALSE(second->isActive());
	EXPECT_EQ(platform->getMenuBar(), nullptr);

	// The window's end detaches the bar it still holds.
	window->setMenuBar(first);
	EXPECT_TRUE(first->isActive());
	// The test keeps its own reference to the bar, so the bar outlives the window and can still be
	// asked whether it is active.
	window->closeAndRelease();
	window.reset();
	EXPECT_FALSE(first->isActive());
}

// The controller is asked first, then the desktop's handler, then the key. With "Hit" and answers
// of 0 from both, the handler hears "FocusHit", the window falls back to Return, and the
// controller's 1 to "MsgCloseEnter" becomes the result. An unknown name such as "Sideways" does
// not reach the handler, so its 3 is never seen.
TEST_F(WindowCoreTest, FocusCommandsGoToTheDesktopOrActAsTheirKeys)
{
	struct Case
	{
		const char* category;
		const char* name;
		int32 handlerAnswer;
		int32 controllerAnswer; // to "Interpret"
		int32 answer;
		const char* heard; // what the controller heard besides "Interpret", or the handler
	};
	const Case cases[] = {
	    {"Focus", "Hit", 3, 0, 3, "handler FocusHit"},
	    // Nobody takes it: Return in a close-on-enter window asks the controller.
	    {"Focus", "Hit", 0, 0, 1, "MsgCloseEnter"},
	    {"Focus", "Escape", 0, 0, 1, "MsgCloseEscape"},
	    {"Focus", "Escape", 2, 0, 2, "handler FocusEscape"},
	    // The controller goes first.
	    {"Focus", "Hit", 3, 6, 6, ""},
	    {"Focus", "Sideways", 3, 0, 0, ""},
	    // Other categories are the controller's alone.
	    {"Edit", "Hit", 3, 0, 0, ""},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(std::string(each.category) + "/" + each.name + " " + std::to_string(each.handlerAnswer));
		IPtr<CountedWindow> window =
		    makeWindow(Rect(100, 100, 300, 250), UWindow::kStyleCloseOnEnter | UWindow::kStyleCloseOnEscape);
		IPtr<RecordingController> controller = owned(new RecordingController);
		// An answer of 1 to the two close messages leaves the window open, which the check of
		// kClosing confirms in every row.
		controller->answers = {{"Interpret", each.controllerAnswer}, {"MsgCloseEnter", 1}, {"MsgCloseEscape", 1}};
		window->setController(controller);
		FocusCommandHandler handler;
		handler.answer = each.handlerAnswer;
		desktop->setFocusHandler(&handler);
		window->open();
		// Must follow open(), as any name but "Interpret" left in the log, "Before Open" for one,
		// would be taken for what the controller heard.
		controller->log.clear();

		IPtr<GAction> action = owned(new GAction(each.category, each.name));
		IPtr<FMessage> message = owned(new FMessage("Interpret"));
		message->setObject("Action", action.get(), 0);
		EXPECT_EQ(window->notify(message), each.answer);
		std::string heard;
		if(!handler.names.empty())
			heard = "handler " + handler.names.front();
		// The controller's log is read after the handler's, so a close message replaces the
		// handler's entry. In the row where the handler answers 0 to "Hit", "handler FocusHit"
		// gives way to "MsgCloseEnter".
		for(const std::string& name : controller->log)
			if(name != "Interpret")
				heard = name;
		EXPECT_EQ(heard, each.heard);
		EXPECT_FALSE(window->hasWindowFlag(UWindow::kClosing));
		// The handler is local to this pass of the loop, so the desktop has to let go of it before
		// the pass ends.
		desktop->setFocusHandler(nullptr);
		window->closeAndRelease();
	}
}

TEST_F(WindowCoreTest, ForeAndBackFocusCommandsMoveTheKeyboardFocus)
{
	IPtr<CountedWindow> window = makeWindow();
	FocusCommandView focusable;
	auto* first = add(window, Rect(0, 0, 40, 40), "first");
	auto* second = add(window, Rect(50, 0, 90, 40), "second");
	// Both views share one focusable, so the checks tell them apart by the view that the desktop
	// names.
	first->focusable = &focusable;
	second->focusable = &focusable;
	window->open();
	desktop->setActiveWindow(window);

	auto send = [&](const char* name) {
		IPtr<GAction> action = owned(new GAction("Focus", name));
		IPtr<FMessage> message = owned(new FMessage("Interpret"));
		message->setObject("Action", action.get(), 0);
		return window->notify(message);
	};
	// With no view focused yet, the first "Fore" lands on the first view and the next on the
	// second; "Back" then returns to the first.
	EXPECT_EQ(send("Fore"), 1);
	EXPECT_EQ(desktop->getDesktopFocusView(), first);
	EXPECT_EQ(send("Fore"), 1);
	EXPECT_EQ(desktop->getDesktopFocusView(), second);
	EXPECT_EQ(send("Back"), 1);
	EXPECT_EQ(desktop->getDesktopFocusView(), first);
	// Gives up the focus while the view still exists, before its window is closed.
	desktop->releaseFocus();
	window->closeAndRelease();
}

} // namespace
} // namespace Quillmark::WindowTesting
