/*
 * Checks the desktop's front-to-back window list and the active and main roles that move along it
 * as windows open, activate, minimize and close. Windows come either from open(), with a platform
 * window whose activation is posted through the controller and delivered by processAll(), or from
 * list(), which enters them in the desktop directly. The outcome is read as short strings: order()
 * gives the names from front to back, roles() gives active/main, and the listener's log gives the
 * notifications in the order they arrived. The fixture keeps a reference to the windows it makes,
 * so a test can still use a pointer after closing its window.
 */
#include "gui/tests/WindowTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/app/UWindowFilters.h"
#include "ui/context/Focusable.h"

#include "base/CmArray.h"

namespace Quillmark::WindowTesting {
namespace {

// A window with a name and a window type of its choice; it may refuse the key role and may
// close another window when it hears a message.
class ListedWindow : public CountedWindow
{
public:
	ListedWindow(const char16* name, int32 type) : type(type) { setTitle(name); }
	int32 getWindowType() const override { return type; }
	int32 notify(FMessage* message) override
	{
		// The count goes up before the other window is closed, and closeOnPing is a plain pointer,
		// so the test must keep its target alive.
		if(message && message->nameEquals("Ping"))
		{
			pings++;
			if(closeOnPing)
				closeOnPing->closeAndRelease();
			return 0;
		}
		// A window without a model answers 0 even when the message carries no model either, so two
		// nulls do not count as a match.
		if(message && message->nameEquals("ModelCompare"))
			return message->getObject("Model") && message->getObject("Model") == model ? 1 : 0;
		return CountedWindow::notify(message);
	}

	int32 type = kDocumentWindow;
	int32 pings = 0;
	UWindow* closeOnPing = nullptr;
	CmObject* model = nullptr;
};

// Writes each notification as one line of text, so that a test can compare content and order in a
// single check. Names are read when the call arrives: a window renamed from O to R shows up as R
// from then on.
class RecordingDesktopListener : public DesktopWindowListenerAdapter
{
public:
	void windowAdded(UWindow* window) override { log.push_back("added " + nameOf(window)); }
	void windowRemoved(UWindow* window) override { log.push_back("removed " + nameOf(window)); }
	void childWindowAdded(UWindow* owner, UWindow* child) override
	{
		log.push_back("child " + nameOf(owner) + "+" + nameOf(child));
	}
	void childWindowRemoved(UWindow* owner, UWindow* child) override
	{
		log.push_back("child " + nameOf(owner) + "-" + nameOf(child));
	}
	void windowTitleChanged(UWindow* window) override { log.push_back("title " + nameOf(window)); }
	void mainWindowChanged(UWindow* oldMain, UWindow* newMain) override
	{
		log.push_back("main " + nameOf(oldMain) + ">" + nameOf(newMain));
	}
	// Gives "-" for no window. Each UTF-16 unit is cut to one char, so the titles used in these
	// tests have to be plain ASCII.
	static std::string nameOf(UWindow* window)
	{
		if(!window)
			return "-";
		std::string name;
		for(char16 unit : toStdU16String(window->getTitle()))
			name += char(unit);
		return name;
	}
	std::vector<std::string> log;
};

class DesktopWindowListTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		// The fixture's own window would stand in every list.
		window->closeAndRelease();
		// Registered only after the fixture's window has closed, so that its removal does not
		// stand in the log.
		desktop->addWindowListener(&listener);
	}
	void TearDown() override
	{
		// The listener leaves first, so the closing below is not logged. Windows that a test has
		// closed already are closed a second time here; the references in the vector keep them
		// valid until clear().
		desktop->removeWindowListener(&listener);
		for(IPtr<ListedWindow>& each : windows)
			each->closeAndRelease();
		windows.clear();
		WindowCoreTest::TearDown();
	}
	ListedWindow* open(const char16* name, int32 type = UWindow::kDocumentWindow)
	{
		// The vector takes over the reference from new, and the returned pointer is borrowed from
		// it.
		windows.push_back(owned(new ListedWindow(name, type)));
		windows.back()->open();
		return windows.back();
	}
	// A listed window without a platform window: the desktop's rules alone decide the roles,
	// and closing it removes it from the list as closing an open window does.
	ListedWindow* list(const char16* name, int32 type = UWindow::kDocumentWindow)
	{
		windows.push_back(owned(new ListedWindow(name, type)));
		// The flag is set by hand because open(), which would otherwise do the registering, is
		// never called. Without it a later close would not take the window out of the list.
		windows.back()->setWindowFlag(UWindow::kRegistered, true);
		desktop->windowAdded(windows.back());
		return windows.back();
	}
	std::string order() const
	{
		std::string text;
		for(UWindow* each : desktop->getWindowOrder())
			text += RecordingDesktopListener::nameOf(each);
		return text;
	}
	std::string roles() const
	{
		return RecordingDesktopListener::nameOf(desktop->getActiveWindow()) + "/" +
		       RecordingDesktopListener::nameOf(desktop->getMainWindow());
	}

	RecordingDesktopListener listener;
	std::vector<IPtr<ListedWindow>> windows;
};

TEST_F(DesktopWindowListTest, ThePlatformsActivationAndMinimizingReorderTheList)
{
	ListedWindow* a = open(u"A");
	open(u"B");
	open(u"C");
	// A newly opened window goes to the front, hence the reverse of the order of opening.
	EXPECT_EQ(order(), "CBA");
	// Posting only queues the activation; the list changes when processAll() delivers it.
	controller->postActivation(platformOf(*a), true);
	controller->processAll();
	EXPECT_EQ(order(), "ACB");
	EXPECT_EQ(roles(), "A/A");
	a->minimize(true);
	// Minimizing sends A behind the windows that are still showing.
	EXPECT_EQ(order(), "CBA");
}

// When the active window goes, the focus follows the window that comes forward: its own
// focus view takes the keyboard again.
TEST_F(DesktopWindowListTest, TheFocusIsChasedIntoTheWindowThatTakesOverFromAClosedOne)
{
	struct ChasedFocusable : UI::FocusableAdapter
	{
		ChasedFocusable() { focusEnabled = true; }
	};
	// Static, because the views keep a pointer to it and their windows are closed in TearDown(),
	// after the test body has ended.
	static ChasedFocusable focusable;
	ListedWindow* back = open(u"A");
	ListedWindow* front = open(u"B");
	ViewTesting::PaintView* backField = add(back, Rect(0, 0, 40, 20), "back field");
	ViewTesting::PaintView* frontField = add(front, Rect(0, 0, 40, 20), "front field");
	backField->focusable = &focusable;
	frontField->focusable = &focusable;
	back->setFocusView(backField);
	// B is in front at this point, so A has to be activated before B for both changes of focus to
	// be seen.
	front->setFocusView(frontField);
	// Each window that comes forward takes the focus to its own focus view.
	controller->postActivation(platformOf(*back), true);
	controller->processAll();
	ASSERT_EQ(roles(), "A/A");
	EXPECT_EQ(desktop->getDesktopFocusView(), backField);
	controller->postActivation(platformOf(*front), true);
	controller->processAll();
	ASSERT_EQ(roles(), "B/B");
	EXPECT_EQ(desktop->getDesktopFocusView(), frontField);

	// No activation is posted here: the desktop itself picks A as successor and moves the focus
	// during the close.
	front->closeAndRelease();
	EXPECT_EQ(roles(), "A/A");
	EXPECT_EQ(desktop->getDesktopFocusView(), backField) << "chased into the window that came forward";
	desktop->releaseFocus();
}

TEST_F(DesktopWindowListTest, RolesPassToTheFrontmostWindowThatMayTakeThem)
{
	ListedWindow* a = list(u"A");
	ListedWindow* b = list(u"B");
	ListedWindow* c = list(u"C", UWindow::kPanelWindow);
	// Filled in by the fourth step; the lambdas capture by reference, so later code sees the
	// window.
	ListedWindow* p = nullptr;
	struct Step
	{
		const char* what;
		std::function<void()> run;
		const char* order;
		const char* roles; // active/main
	};
	// The steps build on each other and must run in this order. The listing alone gives no role. C
	// can be active but not main, so B is made main explicitly. When C closes, P stands in front
	// but may not become key, so A becomes active while the order stays "PA". When A closes too, P
	// can still be main, but nobody is left to be active: "-/P".
	const Step steps[] = {
	    {"listed in turn", [] {}, "CBA", "-/-"},
	    {"the panel activated, B made main",
	     [&] {
		     c->setWindowFlag(UWindow::kCanBecomeMain, false);
		     desktop->windowActivationChanged(c, true);
		     EXPECT_EQ(desktop->setMainWindow(b), ResultOk);
	     },
	     "CBA", "C/B"},
	    {"the main window closes while another is active: the frontmost document becomes main",
	     [&] { b->closeAndRelease(); }, "CA", "C/A"},
	    {"a window in front that may not become key",
	     [&] {
		     p = list(u"P");
		     p->setWindowFlag(UWindow::kCanBecomeKey, false);
	     },
	     "PCA", "C/A"},
	    {"the active window closes: the next key window is activated, the one in front skipped",
	     [&] { c->closeAndRelease(); }, "PA", "A/A"},
	    {"the active and main window closes", [&] { a->closeAndRelease(); }, "P", "-/P"},
	};
	for(const Step& step : steps)
	{
		SCOPED_TRACE(step.what);
		step.run();
		EXPECT_EQ(order(), step.order);
		EXPECT_EQ(roles(), step.roles);
	}
	// B is closed but still referenced by the fixture, so the pointer is valid and only its
	// absence from the list makes the call fail.
	EXPECT_FALSE(desktop->moveToFront(b)) << "a window that left the list";
	EXPECT_FALSE(desktop->moveToFront(nullptr));
	EXPECT_TRUE(desktop->moveToFront(p));
}

TEST_F(DesktopWindowListTest, TheRolesAreRefusedToWhatMayNotTakeThem)
{
	ListedWindow* a = open(u"A");
	IPtr<ListedWindow> unlisted = owned(new ListedWindow(u"U", UWindow::kDocumentWindow));
	ASSERT_EQ(desktop->setMainWindow(a), ResultOk);
	// Drops the entries from opening A, so that the next comparison sees only the refused call.
	listener.log.clear();

	EXPECT_EQ(desktop->setMainWindow(unlisted), ResultInvalidArgument);
	EXPECT_EQ(listener.log, std::vector<std::string>{"main A>U"}) << "told before the window is checked";
	// The notification named U as the new main window, yet A keeps the role, so a listener must
	// not take the call as proof of the change.
	EXPECT_EQ(desktop->getMainWindow(), a);
	EXPECT_EQ(desktop->setActiveWindow(unlisted), ResultInvalidArgument);

	a->setWindowFlag(UWindow::kCanBecomeKey, false);
	// A is active from being opened. The role is cleared first so that the refusal below can be
	// told from A merely staying active.
	desktop->setActiveWindow(nullptr);
	// A listed window that may not become key gives ResultFalse, while an unlisted one gives
	// ResultInvalidArgument.
	EXPECT_EQ(desktop->setActiveWindow(a), ResultFalse);
	EXPECT_EQ(desktop->getActiveWindow(), nullptr);
	a->setWindowFlag(UWindow::kCanBecomeKey, true);
	EXPECT_EQ(desktop->setActiveWindow(a), ResultOk);
	// Activating the window that is active already succeeds as well.
	EXPECT_EQ(desktop->setActiveWindow(a), ResultOk);
	// Clearing the main role takes effect although the result is ResultFalse.
	EXPECT_EQ(desktop->setMainWindow(nullptr), ResultFalse);
	EXPECT_EQ(desktop->getMainWindow(), nullptr);
}

TEST_F(DesktopWindowListTest, ClosingAllWindowsTellsNoListenerAndPicksNoNewMainWindow)
{
	ListedWindow* a = list(u"A");
	ListedWindow* dialog = list(u"D", UWindow::kModalWindow);
	ListedWindow* b = list(u"B");
	// One activation gives B both roles, as it may be key and main.
	desktop->windowActivationChanged(b, true);
	ASSERT_EQ(roles(), "B/B");
	listener.log.clear();

	ASSERT_TRUE(desktop->closeAllWindows());

	EXPECT_EQ(desktop->getWindowCount(), 0);
	// B closes first and hands over to D, the next in front, although D is modal; D then hands
	// over to A. The log has no "removed" entries and no line for A's own end.
	EXPECT_EQ(listener.log, (std::vector<std::string>{"main B>D", "main D>A"}))
	    << "the active window's successor still takes the roles; no main window is picked by type";

	RecordingDesktopListener late;
	desktop->addWindowListener(&late);
	ListedWindow* after = open(u"N");
	EXPECT_TRUE(late.log.empty()) << "a listener registered while closing is never added";
	after->closeAndRelease();
	EXPECT_EQ(a->pings + dialog->pings, 0);
}

TEST_F(DesktopWindowListTest, ClosingEndsEvenWhenAWindowWillNotLeave)
{
	ListedWindow* a = open(u"A");
	ListedWindow* stuck = open(u"S");
	ListedWindow* b = open(u"B");
	// A window that is still opening ignores being closed and stays listed.
	stuck->setWindowFlag(UWindow::kOpening, true);

	// The result is true although S stays, so it does not tell that every matching window has
	// gone.
	EXPECT_TRUE(desktop->closeWindowsIf([](UWindow*) { return true; }));
	EXPECT_EQ(order(), "S") << "each window is closed once; the one that stays is passed over";
	EXPECT_EQ(a->pings + b->pings, 0);

	EXPECT_TRUE(desktop->closeAllWindows());
	EXPECT_EQ(desktop->getWindowCount(), 0) << "unlinked at quit";
	// Cleared again so that TearDown() can really close the window, which is unlinked but still
	// referenced.
	stuck->setWindowFlag(UWindow::kOpening, false);
}

TEST_F(DesktopWindowListTest, ARefusedCloseRequestLeavesEveryWindowOpen)
{
	open(u"A");
	RecordingController refusing;
	// A negative answer from the desktop's controller refuses the request.
	refusing.answers["MsgCloseRequest"] = -1;
	desktop->setController(&refusing);
	EXPECT_FALSE(desktop->closeAllWindows());
	EXPECT_EQ(order(), "A");
	// The closing mark must not survive a refusal, or the desktop would go on behaving as if it
	// were quitting.
	EXPECT_FALSE(desktop->hasWindowFlag(UWindow::kClosing));
	// Detached before the local controller is destroyed.
	desktop->setController(nullptr);
}

TEST_F(DesktopWindowListTest, ABroadcastSkipsWindowsThatAnEarlierDeliveryClosed)
{
	ListedWindow* second = open(u"S");
	// Opened last, F is in front and gets the broadcast before S.
	ListedWindow* first = open(u"F");
	first->closeOnPing = second;
	// Keeps S readable for the check of its count after F has closed it.
	IPtr<ListedWindow> holdSecond(second);
	IPtr<FMessage> ping = owned(new FMessage("Ping"));
	// F answers the message with 0, so the 1 is the desktop's own answer.
	EXPECT_EQ(desktop->notify(ping), 1);
	EXPECT_EQ(first->pings, 1);
	EXPECT_EQ(second->pings, 0);
}

TEST_F(DesktopWindowListTest, LookUpsFindTheFrontmostMatch)
{
	RecordingController controllerOfB;
	CmArray model;
	ListedWindow* a = open(u"A");
	ListedWindow* panel = open(u"P", UWindow::kPanelWindow);
	ListedWindow* b = open(u"B");
	b->setController(&controllerOfB);
	// The list now reads B, P, A from the front, and only A answers a model comparison with 1.
	a->model = &model;

	EXPECT_EQ(desktop->getFirstDocumentWindow(), b);
	EXPECT_EQ(desktop->getFirstPanel(), panel);
	EXPECT_EQ(desktop->findWindowByName(String(u"A")), a);
	EXPECT_EQ(desktop->findWindowByName(String(u"a")), nullptr) << "case-sensitive";
	EXPECT_EQ(desktop->findWindowByController(&controllerOfB), b);
	EXPECT_EQ(desktop->findWindowByControllerId("FController"), b);
	// Without an id any controller will do; B is the only window that was given one.
	EXPECT_EQ(desktop->findWindowByControllerId(nullptr), b);
	EXPECT_TRUE(desktop->isFirstWindowOfType(b));
	EXPECT_FALSE(desktop->isFirstWindowOfType(a));
	EXPECT_FALSE(desktop->isFirstWindowOfType(nullptr));

	// B and P are in front of A but do not know the model, so the search goes past them.
	EXPECT_EQ(desktop->findWindowByClassAndModel("UWindow", &model), a);
	EXPECT_EQ(desktop->findWindowByClassAndModel("UWindow", nullptr), b) << "no model: the first of the class";
	EXPECT_EQ(desktop->findWindowByClassAndModel("UMenu", &model), nullptr);
	// With no model the list form gives nothing, unlike the single look-up above, which falls back
	// to the class alone.
	EXPECT_TRUE(desktop->getWindowsByClassAndModel("UWindow", nullptr).empty());

	UWindowClassFilter anything(nullptr);
	EXPECT_TRUE(anything.matches(&model)) << "without a class name any object matches, windows or not";
	UWindowTypeFilter documents(UWindow::kDocumentWindow);
	// The result keeps the front-to-back order and leaves out the panel.
	UDesktop::WindowList found = desktop->getWindows(documents);
	ASSERT_EQ(found.size(), 2u);
	EXPECT_EQ(found[0].get(), b);
	EXPECT_EQ(found[1].get(), a);
	CmArray collected;
	EXPECT_TRUE(desktop->collectWindowsByClass("UWindow", collected));
	EXPECT_EQ(collected.count(), 3);

	CmMacroFilter none(CmMacroFilter::kAny);
	EXPECT_FALSE(none.matches(a)) << "an empty any-filter matches nothing";
	CmMacroFilter all(CmMacroFilter::kAll);
	EXPECT_TRUE(all.matches(a)) << "an empty all-filter matches everything";
	// Both point at locals of this test, which end before TearDown() closes the windows.
	b->setController(nullptr);
	a->model = nullptr;
}

TEST_F(DesktopWindowListTest, ListenersHearOfOwnedWindowsAndTitles)
{
	ListedWindow* owner = list(u"O");
	// The child is never listed or opened, so whatever is logged about it comes from its owner.
	IPtr<ListedWindow> child = owned(new ListedWindow(u"C", UWindow::kDocumentWindow));
	listener.log.clear();
	owner->addChildWindow(child);
	owner->setTitle(u"R");
	owner->removeChildWindow(child);
	EXPECT_EQ(listener.log, (std::vector<std::string>{"child O+C", "title R", "child R-C"}));
}

TEST_F(DesktopWindowListTest, TheDesktopClosesTheWindowsItStillListsWhenItGoes)
{
	for(const char16* name : {u"A", u"B"})
	{
		// The local reference ends with each pass, leaving the windows alive only through the
		// reference an open window holds on itself.
		IPtr<ListedWindow> each = owned(new ListedWindow(name, UWindow::kDocumentWindow));
		each->open();
	}
	ASSERT_EQ(CountedWindow::alive(), 2);
	// Must come before the reset, as the listener is registered with the desktop that is about to
	// go.
	desktop->removeWindowListener(&listener);
	desktop.reset();
	EXPECT_EQ(CountedWindow::alive(), 0) << "closed, so each gave up the reference it held on itself";
	// TearDown() needs a desktop to work with and removes the listener from it.
	desktop = owned(new UDesktop);
	desktop->addWindowListener(&listener);
}

} // namespace
} // namespace Quillmark::WindowTesting
