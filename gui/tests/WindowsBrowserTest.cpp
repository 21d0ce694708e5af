// The Windows browser over headless windows: the window tree, the enables, the commands and
// opening the browser from the Windows menu.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "gui/app/UApplication.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/trees/WindowsBrowserController.h"
#include "gui/window/UWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillmark {

namespace {

using Controller = WindowsBrowserController;

// Closing it closes its partner too, as a window that takes its tool windows with it does.
class PartnerWindow : public UWindow
{
public:
	explicit PartnerWindow(const char16* title) : UWindow(Rect(50, 50, 250, 200), 0, title) {}
	bool requestClose() override
	{
		// Holds a reference of its own, so the object is still there for the base call even if
		// closing the partner makes others let go of this window.
		IPtr<UWindow> keep(this);
		if(IPtr<UWindow> other = partner)
		{
			// Cleared before the partner is closed, so a nested close request finds no partner and
			// cannot start the same close again. `other` keeps the partner alive until the block
			// ends.
			partner = nullptr;
			other->closeAndRelease();
		}
		return UWindow::requestClose();
	}
	IPtr<UWindow> partner;
};

// Named as its title, and recording its state changes.
struct TitledWindow : UWindow
{
	explicit TitledWindow(const char16* title) : UWindow(Rect(50, 50, 250, 200), 0, title) { setName(title); }
	void maximizedChanged(bool on) override
	{
		// Recorded before the base class reacts, so the string keeps the order in which the
		// changes arrive, such as "-max+min".
		states += on ? "+max" : "-max";
		UWindow::maximizedChanged(on);
	}
	void minimizedChanged(bool on) override
	{
		states += on ? "+min" : "-min";
		UWindow::minimizedChanged(on);
	}
	std::string states;
};

class WindowsBrowserTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UpdateHandler::instance(true);
		// A messenger is made only when there is none. Otherwise the member stays null, and the
		// reset in TearDown leaves the existing one untouched.
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
	}
	// A test may have closed windows already, so only live ones are closed here. The flush comes
	// after all closing and before the messenger goes, so that pending work still finds it.
	void TearDown() override
	{
		for(IPtr<UWindow>& window : windows)
			if(window->isWindowLive())
				window->closeAndRelease();
		windows.clear();
		if(UWindow* browser = findBrowser())
			IPtr<UWindow>(browser)->closeAndRelease();
		controller->flush();
		messenger.reset();
		HeadlessTest::TearDown();
	}
	// The fixture keeps the reference and the caller gets a plain pointer. That pointer stays
	// usable after the window is closed, which lets tests ask `isWindowLive` afterwards.
	template <class Window = UWindow>
	Window* openWindow(const char16* title)
	{
		IPtr<Window> window = owned(new Window(title));
		window->open();
		windows.emplace_back(window.get());
		controller->flush();
		return window;
	}
	// Null when there is no browser or no desktop, so TearDown can call it whatever the test did.
	static UWindow* findBrowser()
	{
		UDesktop* desktop = UDesktop::getInstance();
		return desktop ? desktop->findWindowByDefaultIdAndModel("WindowsBrowser", nullptr) : nullptr;
	}
	// Walks all windows and compares their type names, because a search that returns one window
	// could not reveal a second browser.
	static int32 countBrowsers()
	{
		int32 count = 0;
		for(UWindow* window : UDesktop::getInstance()->getWindowOrder())
			count += window->getWindowTypeName() == "WindowsBrowser" ? 1 : 0;
		return count;
	}
	// Selects the windows' entries in every viewer of the informer (a plain viewer when none).
	void select(Controller& browser, std::initializer_list<UWindow*> picked)
	{
		GWindowsInformer* informer = browser.getInformer();
		// A browser made without its window has no viewer and so no selection to set. The viewer
		// added here is held by the fixture and has to be dropped before the same test goes on
		// with another browser.
		if(informer->countViewers() == 0)
			ownViewer = owned(new GTreeViewer(Rect(0, 0, 200, 200), informer, 0x43A));
		auto* viewer = castTo<GTreeViewerBase>(informer->getViewer(0));
		GTreeSelection* selection = viewer->getTreeSelection();
		selection->removeAll();
		// Entries are matched by the window they carry as data, not by title, so windows with
		// equal titles are still told apart. The walk descends into the children too.
		for(GTreeIterator walk(informer->getTree(), GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone(); walk.next())
			for(UWindow* window : picked)
				if(walk.current()->getData() == window)
					selection->add(walk.current());
		// Called once, after the whole selection is in place.
		browser.windowsSelectionChanged();
	}
	static bool enabled(Controller& browser, int32 tag) { return browser.findValue(tag)->isEnabled(); }
	// Feeds the value to the browser's `update` directly, so no button or click is needed.
	static void run(Controller& browser, int32 tag) { browser.update(browser.findValue(tag), 1); }

	std::unique_ptr<FMessenger> messenger;
	std::vector<IPtr<UWindow>> windows;
	IPtr<GTreeViewer> ownViewer;
};

TEST_F(WindowsBrowserTest, TheTreeMirrorsTheWindowsAndTheEnablesFollowSelectionAndMode)
{
	UWindow* one = openWindow<TitledWindow>(u"one");
	// Made after the first window and before the second: the tree has to pick up windows that are
	// already open as well as one that opens later.
	IPtr<Controller> browser = owned(new Controller);
	GTree* tree = browser->getInformer()->getTree();
	EXPECT_TRUE(tree->findPath(u"one", u'/', tree->getRoot(), false));
	openWindow<TitledWindow>(u"two");
	EXPECT_TRUE(tree->findPath(u"two", u'/', tree->getRoot(), false));

	struct Case
	{
		const char* what;
		int32 mode;
		bool selected;
		// `commands` covers minimize, restore and close, which work on several windows; `single`
		// covers activate and reset, which need a selected one. In mode All without a selection
		// the first group is enabled and the second is not. The order of cases matters, because
		// the selection of the last is never undone.
		bool commands, single;
	} cases[] = {
	    {"nothing selected", Controller::kSelected, false, false, false},
	    {"mode All", Controller::kAll, false, true, false},
	    {"a selected window", Controller::kSelected, true, true, true},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		browser->setTagValue(Controller::kModeTag, each.mode);
		if(each.selected)
			select(*browser, {one});
		browser->updateEnables();
		for(int32 tag : {Controller::kMinimizeTag, Controller::kRestoreTag, Controller::kCloseTag})
			EXPECT_EQ(enabled(*browser, tag), each.commands) << tag;
		for(int32 tag : {Controller::kActivateTag, Controller::kResetTag})
			EXPECT_EQ(enabled(*browser, tag), each.single) << tag;
		EXPECT_TRUE(enabled(*browser, Controller::kModeTag));
		EXPECT_TRUE(enabled(*browser, Controller::kOkTag));
	}
}

TEST_F(WindowsBrowserTest, MinimizeTakesOneOrTwoMaximizedWindowsToMinimized)
{
	for(int32 count : {1, 2})
	{
		SCOPED_TRACE(count);
		std::vector<TitledWindow*> picked;
		for(int32 i = 0; i < count; i++)
		{
			TitledWindow* window = openWindow<TitledWindow>(u"w");
			window->maximize(true);
			// Drops the "+max" of the preparation, so the string holds only what the command
			// causes.
			window->states.clear();
			picked.push_back(window);
		}
		IPtr<Controller> browser = owned(new Controller);
		// With one window front and back are the same, so the same entry is picked twice and must
		// still be handled as one.
		select(*browser, {picked.front(), picked.back()});
		run(*browser, Controller::kMinimizeTag);
		for(TitledWindow* window : picked)
		{
			EXPECT_TRUE(window->isMinimized());
			// The window layer leaves the maximized state on its way to minimized either way.
			EXPECT_EQ(window->states, "-max+min");
		}
		// The viewer belongs to this round's browser. Dropping it while that browser lives lets
		// `select` make a new one for the next round.
		ownViewer.reset();
	}
}

TEST_F(WindowsBrowserTest, CloseWindowsInModeAllClosesEveryTopLevelWindowWithTheBrowser)
{
	openWindow<TitledWindow>(u"one");
	openWindow<TitledWindow>(u"two");
	UApplication::openWindowsDialog();
	controller->flush();
	UWindow* browserWindow = findBrowser();
	ASSERT_TRUE(browserWindow);
	auto* browser = static_cast<Controller*>(browserWindow->getController());
	ASSERT_TRUE(browser);
	browser->setTagValue(Controller::kModeTag, Controller::kAll);
	// The browser closes along with the others, so its pointers must not be used after this. The
	// titled windows can still be asked, as the fixture holds references to them.
	run(*browser, Controller::kCloseTag);
	controller->flush();
	EXPECT_FALSE(findBrowser());
	for(IPtr<UWindow>& window : windows)
		EXPECT_FALSE(window->isWindowLive());
}

TEST_F(WindowsBrowserTest, ASecondOpenBringsTheFirstBrowserToFront)
{
	UApplication::openWindowsDialog();
	// Opened in between so that the browser is no longer in front; otherwise the second call would
	// have nothing to show.
	openWindow<TitledWindow>(u"other");
	UApplication::openWindowsDialog();
	controller->flush();
	EXPECT_EQ(countBrowsers(), 1);
	EXPECT_EQ(UDesktop::getInstance()->getActiveWindow(), findBrowser());
}

TEST_F(WindowsBrowserTest, TheDefaultLayoutHasTheControlColumnAndOkAsDefaultButton)
{
	IPtr<Controller> browser = owned(new Controller);
	IPtr<UView> view = owned(browser->buildDefaultView());
	ASSERT_TRUE(view);
	// Building the view also adds a viewer to the informer, which had none before.
	EXPECT_EQ(browser->getInformer()->countViewers(), 1);
	int32 buttons = 0;
	UControl* ok = nullptr;
	for(int32 i = 0; i < view->getChildCount(); i++)
		if(auto* control = castTo<UControl>(view->getChild(i)); control && control->getValue())
		{
			buttons++;
			// The button is recognised by the value it shares with the controller, not by its
			// title or place.
			if(control->getValue() == browser->findValue(Controller::kOkTag))
				ok = control;
		}
	// The mode toggle and six buttons.
	EXPECT_EQ(buttons, 7);
	ASSERT_TRUE(ok);
	EXPECT_TRUE(ok->isStdDefControl());
}

TEST_F(WindowsBrowserTest, ADoubleClickOnAnEntryBringsNothingToFrontAndTheBrowserStays)
{
	UWindow* one = openWindow<TitledWindow>(u"one");
	openWindow<TitledWindow>(u"two");
	UApplication::openWindowsDialog();
	controller->flush();
	UWindow* browserWindow = findBrowser();
	ASSERT_TRUE(browserWindow);
	auto* browser = static_cast<Controller*>(browserWindow->getController());
	auto* viewer = castTo<GTreeViewerBase>(browser->getInformer()->getViewer(0));
	ASSERT_TRUE(viewer);
	// The row is looked up from the entry, so the test does not depend on the order of the tree; a
	// negative row would mean that the entry is not shown.
	const int32 row = viewer->getRowOfEntry(browser->getInformer()->getTree()->findPath(u"one", u'/', browser->getInformer()->getTree()->getRoot(), false));
	ASSERT_GE(row, 0);
	// A point a little inside the row, converted in place to window coordinates, because that is
	// what `dispatchMouse` is given.
	Point point(20, viewer->getRowTop(row) + 4);
	viewer->localToWindow(point);
	// A double click arrives as two pairs of press and release, counted 1 and 2.
	for(uint32 clicks : {1u, 2u})
	{
		browserWindow->dispatchMouse(UWindow::kMouseDown, {double(point.x), double(point.y)}, 1, 0, clicks, 0);
		browserWindow->dispatchMouse(UWindow::kMouseUp, {double(point.x), double(point.y)}, 0, 0, clicks, 0);
	}
	controller->flush();
	EXPECT_EQ(findBrowser(), browserWindow);
	EXPECT_EQ(UDesktop::getInstance()->getActiveWindow(), browserWindow);
	// "Bring To Front" does.
	run(*browser, Controller::kActivateTag);
	controller->flush();
	EXPECT_EQ(UDesktop::getInstance()->getActiveWindow(), one);
}

TEST_F(WindowsBrowserTest, AWindowWhoseCloseClosesAnotherSelectedOne)
{
	auto* first = openWindow<PartnerWindow>(u"first");
	auto* second = openWindow<PartnerWindow>(u"second");
	// Closing the first window closes the second in the middle of the command, while the second is
	// itself selected. The browser then comes to a window that is already closed and has to cope
	// with it.
	first->partner = second;
	IPtr<Controller> browser = owned(new Controller);
	select(*browser, {first, second});
	run(*browser, Controller::kCloseTag);
	controller->flush();
	EXPECT_FALSE(first->isWindowLive());
	EXPECT_FALSE(second->isWindowLive());
}

} // namespace

} // namespace Quillmark
