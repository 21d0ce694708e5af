// The window's life on the headless platform: the open order, re-opening, the close vetoes,
// every open and close path releasing the window exactly once, owned windows and their cycles,
// style words, controllers and the focus controller.
#include "WindowTestSupport.h"

#include "gui/app/UController.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "base/values/Value.h"

namespace Quillmark::WindowTesting {
namespace {

// Counts the configuration passes and answers what it is told.
class LifeCycleHook : public UWindow::IConfigurationHook
{
public:
	bool configureWindow(UWindow* window) override
	{
		log->push_back(std::string("hook ") + name + (window->getPlatformWindow() ? " realised" : " unrealised"));
		return answer;
	}
	std::vector<std::string>* log = nullptr;
	const char* name = "";
	bool answer = false;
};

class LifeCycleNotification : public ICloseWindowNotification
{
public:
	void windowClosed(FUnknown*) override
	{
		calls++;
		if(action)
			action();
	}
	int32 calls = 0;
	std::function<void()> action;
};

TEST_F(WindowCoreTest, OpeningRunsItsStepsInOrderAndReopeningSkipsTheFirstOpenWork)
{
	std::vector<std::string> log;
	LifeCycleHook first, second, third;
	first.log = second.log = third.log = &log;
	first.name = "1";
	second.name = "2";
	second.answer = true;
	third.name = "3";
	UWindow::addConfigurationHook(&first);
	UWindow::addConfigurationHook(&second);
	UWindow::addConfigurationHook(&third);
	int32 willOpen = 0;
	UController::instance().setWindowWillOpenHook([&willOpen](UWindow*) { willOpen++; });

	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> recorder = owned(new RecordingController);
	window->setController(recorder);
	RecordingWindowListener listener;
	ASSERT_TRUE(window->addWindowListener(&listener));
	recorder->onMessage = [&](FMessage* message) {
		if(message->nameEquals("Before Open"))
			log.push_back(std::string("before-open ") + (platformOf(*window)->isVisible() ? "shown" : "hidden"));
	};

	ASSERT_TRUE(window->open());
	// The hooks run in order until one answers true, before the platform window exists; the
	// controller hears "Before Open" before the window shows.
	EXPECT_EQ(log, (std::vector<std::string>{"hook 1 unrealised", "hook 2 unrealised", "before-open hidden"}));
	HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	EXPECT_TRUE(platform->isVisible());
	EXPECT_TRUE(window->isOpen());
	EXPECT_TRUE(window->hasWindowFlag(UWindow::kRegistered));
	EXPECT_FALSE(window->hasWindowFlag(UWindow::kOpening));
	EXPECT_TRUE(desktop->containsWindow(window));
	EXPECT_EQ(willOpen, 1);
	EXPECT_EQ(listener.log, (std::vector<std::string>{"opened"}));

	// Hiding keeps the platform window; re-opening shows it without defaults or a second entry.
	EXPECT_TRUE(window->close());
	EXPECT_FALSE(platform->isVisible());
	EXPECT_FALSE(window->isOpen());
	EXPECT_EQ(platformOf(*window), platform);
	EXPECT_TRUE(window->open());
	EXPECT_TRUE(platform->isVisible());
	EXPECT_EQ(recorder->count("Before Open"), 1);
	EXPECT_EQ(desktop->getWindowCount(), 1);
	EXPECT_EQ(listener.log, (std::vector<std::string>{"opened", "closed", "reopened"}));

	window->closeAndRelease();
	EXPECT_FALSE(desktop->containsWindow(window));
	EXPECT_EQ(recorder->count("Before Close"), 1);
	EXPECT_EQ(window->getPlatformWindow(), nullptr);
	// A window closed for good is not opened again.
	EXPECT_FALSE(window->open());
	window->removeWindowListener(&listener);
	UController::instance().setWindowWillOpenHook(nullptr);
	UWindow::removeConfigurationHook(&first);
	UWindow::removeConfigurationHook(&second);
	UWindow::removeConfigurationHook(&third);
}

TEST_F(WindowCoreTest, BeforeOpenMovesTheWindowOnlyWhenTheControllerLeavesItUnhandled)
{
	struct Case
	{
		int32 answer;
		Point expected;
	};
	for(const Case& c : {Case{0, {300, 200}}, Case{1, {100, 100}}})
	{
		SCOPED_TRACE(c.answer);
		IPtr<CountedWindow> window = makeWindow();
		IPtr<RecordingController> recorder = owned(new RecordingController);
		recorder->answers["Before Open"] = c.answer;
		recorder->onMessage = [](FMessage* message) {
			if(!message->nameEquals("Before Open"))
				return;
			EXPECT_EQ(message->getFloat("PosX"), 100.0);
			message->setFloat("PosX", 300);
			message->setFloat("PosY", 200);
		};
		window->setController(recorder);
		window->open();
		EXPECT_EQ(window->getFrameRect().left, c.expected.x);
		EXPECT_EQ(window->getFrameRect().top, c.expected.y);
		EXPECT_EQ(window->getFrameRect().getWidth(), 200);
		window->closeAndRelease();
	}
}

TEST_F(WindowCoreTest, CloseRequestsAreRefusedByListenersTheControllerAndChildren)
{
	enum Veto
	{
		kNone,
		kControllerMinusOne,
		kControllerOne,
		kListener,
		kChild
	};
	struct Case
	{
		Veto veto;
		bool closes;
	};
	for(const Case& c : {Case{kNone, true}, Case{kControllerMinusOne, false}, Case{kControllerOne, true},
	                     Case{kListener, false}, Case{kChild, false}})
	{
		SCOPED_TRACE(int(c.veto));
		IPtr<CountedWindow> window = makeWindow();
		IPtr<CountedWindow> child = makeWindow();
		window->addChildWindow(child);
		IPtr<RecordingController> recorder = owned(new RecordingController);
		IPtr<RecordingController> childRecorder = owned(new RecordingController);
		window->setController(recorder);
		child->setController(childRecorder);
		RecordingWindowListener listener;
		window->open();
		child->open();
		window->addWindowListener(&listener);
		if(c.veto == kControllerMinusOne)
			recorder->answers["MsgCloseRequest"] = -1;
		if(c.veto == kControllerOne)
			recorder->answers["MsgCloseRequest"] = 1;
		listener.allowClose = c.veto != kListener;
		if(c.veto == kChild)
			childRecorder->answers["MsgCloseRequest"] = -1;

		EXPECT_EQ(window->requestClose(), c.closes);
		EXPECT_EQ(window->hasWindowFlag(UWindow::kClosing), c.closes);
		EXPECT_EQ(window->isOpen(), !c.closes);
		// The owner closes its children with it.
		EXPECT_EQ(child->hasWindowFlag(UWindow::kClosing), c.closes);
		if(!c.closes)
		{
			EXPECT_TRUE(platformOf(*window)->isVisible());
			window->removeWindowListener(&listener);
			window->closeAndRelease();
		}
		window->removeWindowListener(&listener);
	}
}

// A root view that closes its window in a way of its own (as the main window quits).
class KeepingRootView : public UBaseView
{
public:
	KeepingRootView() : UBaseView(Rect(0, 0, 200, 150)) {}
	void closeWindow() override { closes++; }
	int32 closes = 0;
};

// An agreed close of a window that shows a template's root view is that view's to carry out.
TEST_F(WindowCoreTest, AnAgreedCloseIsHandedToTheTemplatesRootView)
{
	for(bool ownClose : {false, true})
	{
		SCOPED_TRACE(ownClose);
		IPtr<CountedWindow> window = makeWindow();
		IPtr<RecordingController> recorder = owned(new RecordingController);
		window->setController(recorder);
		KeepingRootView* keeping = ownClose ? new KeepingRootView : nullptr;
		window->addView(keeping ? keeping : new UBaseView(Rect(0, 0, 200, 150)));
		ASSERT_NE(window->getContentBaseView(), nullptr);
		window->open();
		EXPECT_TRUE(window->requestClose());
		EXPECT_EQ(recorder->count("MsgCloseRequest"), 1);
		if(keeping)
		{
			EXPECT_EQ(keeping->closes, 1);
			EXPECT_TRUE(window->isOpen());
			EXPECT_FALSE(window->hasWindowFlag(UWindow::kClosing));
			window->closeAndRelease();
		}
		else
		{
			// By default the window ends for good and gives up its self-reference (the
			// fixture counts it).
			EXPECT_TRUE(window->hasWindowFlag(UWindow::kClosing));
			EXPECT_EQ(recorder->count("Before Close"), 1);
		}
	}
}

// Each path ends with the test dropping its own reference: the window must then be gone,
// released neither too often (ASan) nor too rarely (the fixture's count).
TEST_F(WindowCoreTest, EveryOpenAndClosePathReleasesTheWindowExactlyOnce)
{
	struct Path
	{
		const char* name;
		std::function<void(UWindow&)> run;
	};
	const std::vector<Path> paths = {
	    {"never opened, requestClose", [](UWindow& w) { EXPECT_TRUE(w.requestClose()); }},
	    {"never opened, closeAndRelease", [](UWindow& w) { w.closeAndRelease(); }},
	    {"never opened, closeWindow twice",
	     [](UWindow& w) {
		     w.closeWindow();
		     w.closeWindow();
	     }},
	    {"opened, requestClose",
	     [](UWindow& w) {
		     w.open();
		     EXPECT_TRUE(w.requestClose());
	     }},
	    {"opened, closeWindow twice",
	     [](UWindow& w) {
		     w.open();
		     w.closeWindow();
		     w.closeWindow();
	     }},
	    {"opened twice, hidden, closeAndRelease twice",
	     [](UWindow& w) {
		     w.open();
		     w.open();
		     w.close();
		     w.closeAndRelease();
		     w.closeAndRelease();
	     }},
	    {"opened, doClose, then closeWindow",
	     [](UWindow& w) {
		     w.open();
		     w.doClose();
		     w.closeWindow();
		     w.requestClose();
	     }},
	};
	for(const Path& path : paths)
	{
		SCOPED_TRACE(path.name);
		IPtr<CountedWindow> window = makeWindow();
		path.run(*window);
		EXPECT_TRUE(window->hasWindowFlag(UWindow::kClosing));
		EXPECT_EQ(window->getPlatformWindow(), nullptr);
		window.reset();
		EXPECT_EQ(CountedWindow::alive(), 0);
	}

	// A close notification that closes the window again from inside the close, and one that
	// removes another notification, do not break the emptying pass.
	IPtr<CountedWindow> window = makeWindow();
	window->open();
	LifeCycleNotification closer, remover, removed, last;
	closer.action = [&window] { window->closeWindow(); };
	remover.action = [&window, &removed] { window->removeCloseNotification(&removed); };
	window->addCloseNotification(&closer);
	window->addCloseNotification(&remover);
	window->addCloseNotification(&removed);
	window->addCloseNotification(&last);
	EXPECT_TRUE(window->requestClose());
	EXPECT_EQ(closer.calls, 1);
	EXPECT_EQ(remover.calls, 1);
	EXPECT_EQ(removed.calls, 0);
	EXPECT_EQ(last.calls, 1);
	window.reset();
	EXPECT_EQ(CountedWindow::alive(), 0);
}

TEST_F(WindowCoreTest, ClosingFromTheControllerWhileOpeningLeavesTheWindowToItsOpener)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> recorder = owned(new RecordingController);
	recorder->onMessage = [&window](FMessage* message) {
		if(message->nameEquals("Before Open"))
		{
			// Both do nothing while the window opens.
			EXPECT_TRUE(window->requestClose());
			window->doClose();
		}
	};
	window->setController(recorder);
	EXPECT_TRUE(window->open());
	EXPECT_FALSE(window->hasWindowFlag(UWindow::kClosing));
	EXPECT_TRUE(platformOf(*window)->isVisible());
	window->closeAndRelease();
}

TEST_F(WindowCoreTest, OwnedWindowsRefuseCyclesAndCloseWithTheirOwner)
{
	IPtr<CountedWindow> a = makeWindow(), b = makeWindow(), c = makeWindow();
	a->addChildWindow(b);
	b->addChildWindow(c);
	// The window itself, an owner and an owner's owner are refused, as is a second add.
	a->addChildWindow(a);
	c->addChildWindow(a);
	c->addChildWindow(b);
	a->setOwner(c);
	a->addChildWindow(b);
	EXPECT_EQ(a->getOwnerWindow(), nullptr);
	ASSERT_EQ(a->getChildWindows().size(), 1u);
	EXPECT_TRUE(c->getChildWindows().empty());
	EXPECT_EQ(c->getOwnerWindow(), b);

	// A child taken by another owner leaves the first.
	IPtr<CountedWindow> d = makeWindow();
	d->addChildWindow(c);
	EXPECT_EQ(c->getOwnerWindow(), d);
	EXPECT_TRUE(b->getChildWindows().empty());
	b->addChildWindow(c);

	// The scale and the close walk the tree once.
	a->setRenderScaleFactor(2.0);
	EXPECT_EQ(c->getRenderScaleFactor(), 2.0);
	EXPECT_TRUE(a->canCloseAll());
	a->open();
	b->open();
	c->open();
	EXPECT_TRUE(a->requestClose());
	for(UWindow* window : {a.get(), b.get(), c.get()})
	{
		EXPECT_TRUE(window->hasWindowFlag(UWindow::kClosing));
		EXPECT_FALSE(desktop->containsWindow(window));
		EXPECT_EQ(window->getOwnerWindow(), nullptr);
	}
	d->closeAndRelease();
}

TEST_F(WindowCoreTest, StyleWordsFollowTheirRulesBeforeAndAfterRealisation)
{
	IPtr<CountedWindow> custom = makeWindow(Rect(0, 0, 100, 100), UWindow::kStyleCustomLook | 0xfd);
	EXPECT_EQ(custom->getStyle(), 0x800000du);

	IPtr<CountedWindow> window = makeWindow(Rect(0, 0, 100, 100), 0x40 | 0x4 | 0x1);
	window->setStyle(0x60, true);
	EXPECT_EQ(window->getStyle(), 0x45u);
	window->setInitialStyle(0x45 | 0x8);
	window->open();
	// Only a change of the fixed bits that may still change reaches the platform window.
	struct Case
	{
		uint32 mask;
		bool on;
		uint32 expected;
		bool told;
	};
	HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	for(const Case& c : {Case{0x4, false, 0x49, true}, Case{0x1, false, 0x49, false},
	                     Case{0x20000, true, 0x20049, false}, Case{0x8000000, true, 0x20049, false},
	                     Case{0x2, true, 0x2004b, true}, Case{0x2, true, 0x2004b, false}})
	{
		const int32 before = platform->getStyleChangeCount();
		window->setStyle(c.mask, c.on);
		EXPECT_EQ(window->getStyle(), c.expected) << std::hex << c.mask;
		EXPECT_EQ(platform->getStyleChangeCount() - before, c.told ? 1 : 0) << std::hex << c.mask;
		if(c.told)
			EXPECT_EQ((uint32(platform->getStyle()) & c.mask) != 0, c.on);
	}
	window->setInitialStyle(0);
	EXPECT_EQ(window->getStyle(), 0x2004bu);
	window->closeAndRelease();
}

// A window that is its own controller.
class SelfControlledWindow : public CountedWindow, public IController
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override { return CountedWindow::queryInterface(iid, obj); }
	uint32 addRef() override { return CountedWindow::addRef(); }
	uint32 release() override { return CountedWindow::release(); }
	int32 notify(FMessage* message) override { return CountedWindow::notify(message); }
	Binding::Value* getValue(const char8*) override { return nullptr; }
	FUnknown* getObject(const char8*) override { return nullptr; }
	bool setObject(FUnknown*, const char8*, bool) override { return false; }
};

TEST_F(WindowCoreTest, ControllersNeverHoldTheWindowAndTheFocusControllerIsToldOnce)
{
	IPtr<SelfControlledWindow> self = owned(new SelfControlledWindow);
	self->setController(self.get());
	EXPECT_EQ(self->getController(), nullptr);
	self.reset();

	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> own = owned(new RecordingController);
	IPtr<RecordingController> first = owned(new RecordingController);
	IPtr<RecordingController> nested = owned(new RecordingController);
	IPtr<RecordingController> last = owned(new RecordingController);
	window->setController(own);
	RecordingWindowListener listener;
	window->addWindowListener(&listener);

	window->setFocusController(first);
	EXPECT_EQ(window->getFocusController(), first.get());
	EXPECT_EQ(first->log, (std::vector<std::string>{"SetControllerFocus"}));
	EXPECT_EQ(listener.log, (std::vector<std::string>{"focus-changing", "focus-changed"}));

	// The old one sets another focus controller while it is reset: each is told once, and
	// the one asked for last is kept.
	first->onMessage = [&window, &nested](FMessage* message) {
		if(message->nameEquals("ResetControllerFocus"))
			window->setFocusController(nested);
	};
	window->setFocusController(last);
	first->onMessage = nullptr;
	EXPECT_EQ(first->log, (std::vector<std::string>{"SetControllerFocus", "ResetControllerFocus"}));
	EXPECT_EQ(nested->log, (std::vector<std::string>{"SetControllerFocus", "ResetControllerFocus"}));
	EXPECT_EQ(last->log, (std::vector<std::string>{"SetControllerFocus"}));
	EXPECT_EQ(window->getFocusController(), last.get());

	// The window's own controller counts as none and hears "SetControllerFocus".
	window->setFocusController(own);
	EXPECT_EQ(window->getFocusController(), nullptr);
	EXPECT_EQ(last->log.back(), "ResetControllerFocus");
	EXPECT_EQ(own->log, (std::vector<std::string>{"SetControllerFocus"}));
	window->removeWindowListener(&listener);
}

TEST_F(WindowCoreTest, TheDesktopListsOpenWindowsFrontFirstAndPassesTheActiveRoleOn)
{
	IPtr<CountedWindow> first = makeWindow(), second = makeWindow();
	first->open();
	second->open();
	ASSERT_EQ(desktop->getWindowOrder().size(), 2u);
	EXPECT_EQ(desktop->getWindowOrder().front(), second.get());
	EXPECT_EQ(desktop->getFirstDocumentWindow(), second.get());
	EXPECT_TRUE(second->isFrontmostOfType());
	EXPECT_FALSE(first->isFrontmostOfType());
	EXPECT_EQ(desktop->findWindowByType(UWindow::kPanelWindow), nullptr);

	// A removed window passes the active and main roles to the frontmost window left.
	desktop->setActiveWindow(second);
	desktop->setMainWindow(second);
	desktop->windowRemoved(second);
	EXPECT_EQ(desktop->getActiveWindow(), first.get());
	EXPECT_EQ(desktop->getMainWindow(), first.get());
	desktop->windowAdded(second);
	desktop->setMainWindow(second);
	second->closeAndRelease();
	EXPECT_EQ(desktop->getWindowCount(), 1);
	EXPECT_EQ(desktop->getMainWindow(), first.get());

	// Modal begins and ends of one window count once; unknown ends change nothing.
	desktop->updateModalMode(true, first);
	desktop->updateModalMode(true, first);
	EXPECT_TRUE(desktop->isInModalLoop());
	desktop->updateModalMode(false, second);
	EXPECT_EQ(desktop->getModalCount(), 1);
	desktop->updateModalMode(false, first);
	EXPECT_FALSE(desktop->isInModalLoop());
	desktop->setModalBlockedWindow(first);
	first->closeAndRelease();
	EXPECT_EQ(desktop->getModalBlockedWindow(), nullptr);
}

TEST_F(WindowCoreTest, AWindowOpenedInANoActivateScopeLeavesTheKeyWindowAlone)
{
	IPtr<CountedWindow> first = makeWindow();
	first->open();
	ASSERT_TRUE(platformOf(*first)->isKey());
	IPtr<CountedWindow> second = makeWindow();
	{
		UWindow::NoActivateOnShowScope scope(second);
		second->open();
	}
	EXPECT_TRUE(platformOf(*second)->isVisible());
	EXPECT_TRUE(platformOf(*first)->isKey());
	EXPECT_FALSE(platformOf(*second)->isKey());
	second->closeAndRelease();
	first->closeAndRelease();
}

TEST_F(WindowCoreTest, WindowPropertiesNameTheTypeTheTemplateAndAskTheController)
{
	IPtr<CountedWindow> window = makeWindow();
	auto property = [&window](const char8* name) {
		IPtr<Binding::Value> value = window->getWindowProperty(name);
		if(!value)
			return std::string("null");
		String text;
		value->toString(text);
		return std::string(text.text8());
	};
	EXPECT_EQ(property("windowType"), "document");
	EXPECT_EQ(property("templateName"), "null");
	EXPECT_EQ(property("other"), "null");
	auto* base = new UBaseView(Rect(0, 0, 10, 10));
	base->setTemplateName("Main");
	window->addView(base);
	EXPECT_EQ(property("templateName"), "Main");
	EXPECT_EQ(base->getOwnWindow(), window.get());
	EXPECT_EQ(window->getFixedValue(), 20);
}

} // namespace
} // namespace Quillmark::WindowTesting
