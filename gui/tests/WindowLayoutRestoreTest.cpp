// Capturing the open windows into a layout and restoring them through their factories, and the
// factories themselves, also those that plug-ins hand over.
#include "WorkspaceTestSupport.h"

#include "base/ClassFactory.h"
#include "gui/app/UBaseView.h"
#include "gui/views/UFullScreenWindow.h"
#include "gui/views/UPanel.h"
#include "gui/window/IWindow.h"
#include "gui/workspace/UPlugWindowManager.h"

namespace Quillmark::WindowTesting {
namespace {

// Adds the common steps of these tests: opening a window made by a factory, capturing a prepared
// set of windows, and listing the ids of the states in stored order.
class WindowLayoutRestoreTest : public WorkspaceTest
{
protected:
	// The window comes from make and not through a restore, so it does not count in the factory's
	// created. The caller may drop the pointer, as an open window lives on until it is closed.
	IPtr<CountedWindow> openOf(TestWindowFactory* factory, const Rect& rect = Rect(100, 100, 300, 250))
	{
		IPtr<CountedWindow> made = factory->make(rect);
		EXPECT_TRUE(made->open());
		return made;
	}
	// A layout captured from one window of each factory, opened in that order (the last ends
	// front-most) and prepared as told; the windows are closed again.
	IPtr<UWindowLayout> capturedFrom(const std::vector<TestWindowFactory*>& factories,
	                                 const std::function<void(CountedWindow&)>& prepare = {})
	{
		auto layout = owned(new UWindowLayout);
		std::vector<IPtr<CountedWindow>> windows;
		for(TestWindowFactory* factory : factories)
		{
			windows.push_back(openOf(factory));
			if(prepare)
				prepare(*windows.back());
		}
		EXPECT_TRUE(layout->capture(nullptr));
		// The windows are closed before the layout is handed out, so a later restore finds none to
		// reuse and has to make new ones.
		closeAll();
		return layout;
	}
	static std::vector<std::string> idsOf(const UWindowLayout& layout)
	{
		std::vector<std::string> ids;
		for(const auto& state : layout.getStates())
			ids.push_back(state->getFactoryId());
		return ids;
	}
};

TEST_F(WindowLayoutRestoreTest, ACreatedFactoryIsFoundAtOnce)
{
	TestWindowFactory* factory = addFactory("editor");
	IPtr<CountedWindow> editor = factory->make();
	EXPECT_EQ(manager->findFactoryById("editor"), factory);
	EXPECT_EQ(manager->findFactoryById("other"), nullptr);
	// Found through the window, without knowing the id.
	EXPECT_EQ(manager->findFactoryForWindow(editor), factory);
	EXPECT_TRUE(manager->removeFactory(factory));
	EXPECT_EQ(manager->findFactoryById("editor"), nullptr);
}

TEST_F(WindowLayoutRestoreTest, CaptureStoresOwnersFirstAndTheCollectionOrder)
{
	TestWindowFactory* owners = addFactory("owner");
	TestWindowFactory* owning = addFactory("owned");
	TestWindowFactory* hidden = addFactory("hidden", false);
	IPtr<CountedWindow> owner = openOf(owners);
	IPtr<CountedWindow> child = openOf(owning);
	IPtr<CountedWindow> unstored = openOf(hidden);
	// The owner lies behind its child in the collection, yet its state has to come first, since on
	// restoring the owner must exist before the window that refers to it.
	child->setOwner(owner);
	child->activate();
	// Collection order (front first): unstored, child, owner.
	auto layout = owned(new UWindowLayout);
	EXPECT_TRUE(layout->capture(nullptr));
	EXPECT_TRUE(layout->isCaptured());
	EXPECT_EQ(idsOf(*layout), (std::vector<std::string>{"owner", "owned"}));
	// The entries are indexes into the states, front-most first: 1 is "owned", then 0 is "owner".
	// The window of the hidden factory has no state and leaves no gap in the numbers.
	EXPECT_EQ(layout->getZOrder(), (std::vector<int32>{1, 0}));
	Rect bounds = desktop->getBounds();
	EXPECT_EQ(layout->getScreenWidth(), bounds.getWidth());
	auto copy = owned(static_cast<UWindowLayout*>(layout->clone()));
	// The copy has the same states but a GUID of its own, so the two layouts can be told apart.
	EXPECT_NE(copy->getGUID(), layout->getGUID());
	EXPECT_EQ(idsOf(*copy), idsOf(*layout));
}

TEST_F(WindowLayoutRestoreTest, OwnerLoopsDoNotHangTheCapture)
{
	TestWindowFactory* factory = addFactory("a");
	TestWindowFactory* other = addFactory("b");
	IPtr<CountedWindow> a = openOf(factory);
	IPtr<CountedWindow> b = openOf(other);
	b->setOwner(a);
	// Each window now owns the other. A capture that follows owners without remembering where it
	// has been would never end. Each window still has to be stored exactly once.
	a->setOwner(b);
	auto layout = owned(new UWindowLayout);
	EXPECT_TRUE(layout->capture(nullptr));
	EXPECT_EQ(layout->getStates().size(), 2u);
	// The loop is undone before the windows are closed, so that neither is closed as the owned
	// window of the other.
	a->setOwner(nullptr);
	b->setOwner(nullptr);
}

TEST_F(WindowLayoutRestoreTest, RestoreRecreatesWindowsAndOrdersThemByTheZOrder)
{
	TestWindowFactory* first = addFactory("first");
	TestWindowFactory* second = addFactory("second");
	IPtr<UWindowLayout> layout;
	{
		IPtr<CountedWindow> a = openOf(first, Rect(10, 20, 210, 220));
		IPtr<CountedWindow> b = openOf(second, Rect(300, 40, 500, 240));
		layout = owned(new UWindowLayout);
		layout->capture(nullptr);
		// Closing both windows here makes each restore below create its own.
		closeAll();
	}
	struct Case
	{
		// Indexes into the states, front-most first.
		std::vector<int32> zOrder;
		// The window types expected at the front afterwards, front-most first.
		std::vector<std::string> front;
	};
	// Captured front first: the states are second, first. Stored z-order entries are outside
	// data; those outside the restored windows are skipped.
	ASSERT_EQ(idsOf(*layout), (std::vector<std::string>{"second", "first"}));
	// Without a z-order the order of the states holds. With {1, 0} state 1, "first", comes to the
	// front. The last order has one usable entry, and the window it leaves out follows behind. The
	// smallest int32 is written as a difference because its digits alone do not fit an int.
	const Case cases[] = {{{}, {"second", "first"}},
	                      {{1, 0}, {"first", "second"}},
	                      {{1, 7, -1, -2147483647 - 1}, {"first", "second"}}};
	for(const Case& c : cases)
	{
		// The states are copied before the call. A reference to the layout's own list would be
		// read while the layout is replacing it.
		layout->setRodarid(std::vector<IPtr<UWindowState>>(layout->getStates()), c.zOrder, 0, 0);
		ASSERT_TRUE(layout->restore(nullptr));
		std::vector<std::string> front;
		for(UWindow* each : frontOrder())
			front.push_back(each->getWindowTypeName());
		ASSERT_GE(front.size(), 2u);
		// Only the two front-most windows are compared. The check before makes sure that resize
		// cuts the list and does not fill it with empty names.
		front.resize(2);
		EXPECT_EQ(front, c.front) << c.zOrder.size();
		closeAll();
	}
	// One window for each of the three cases. The window opened for the capture is not counted.
	EXPECT_EQ(first->created, 3);
	// Restored at the stored place.
	ASSERT_TRUE(layout->restore(nullptr));
	// The layout still has the z-order of the last case, so "first" is in front. Its place is the
	// one it was opened at, not that of "second" at (300, 40).
	UWindow* restored = frontOrder().front();
	EXPECT_EQ(restored->getWindowTypeName(), "first");
	EXPECT_EQ(restored->getPosition(), Point(10, 20));
	EXPECT_FALSE(desktop->isRestoring());
}

TEST_F(WindowLayoutRestoreTest, WindowsNoStateClaimsAreAskedToClose)
{
	TestWindowFactory* keep = addFactory("keep");
	TestWindowFactory* stray = addFactory("stray");
	TestWindowFactory* foreign = addFactory("foreign");
	// A factory that does not accept its windows keeps them out of the restore: they are neither
	// reused nor closed.
	foreign->accepts = false;
	auto layout = owned(new UWindowLayout);
	{
		IPtr<CountedWindow> k = openOf(keep);
		layout->capture(nullptr);
		closeAll();
	}
	IPtr<CountedWindow> strayWindow = openOf(stray);
	IPtr<CountedWindow> refusing = openOf(stray);
	IPtr<CountedWindow> foreignWindow = openOf(foreign);
	RecordingController controller;
	// A negative answer to the close request refuses it. The restore asks and does not force, so
	// this window stays open although no state claims it.
	controller.answers["MsgCloseRequest"] = -1;
	refusing->setController(&controller);
	ASSERT_TRUE(layout->restore(nullptr));
	EXPECT_FALSE(strayWindow->isOpen());
	EXPECT_TRUE(refusing->isOpen());
	EXPECT_TRUE(foreignWindow->isOpen());
	// The one window made is for the "keep" state, whose original was closed after the capture.
	EXPECT_EQ(keep->created, 1);
	// The local controller ends before the windows do, as it was declared after them. The window
	// must not keep a pointer to it.
	refusing->setController(nullptr);
}

TEST_F(WindowLayoutRestoreTest, AWindowClosedDuringTheRestoreDropsOut)
{
	TestWindowFactory* maker = addFactory("maker");
	TestWindowFactory* bystander = addFactory("bystander");
	bystander->accepts = false;
	auto layout = owned(new UWindowLayout);
	{
		IPtr<CountedWindow> m = openOf(maker);
		IPtr<CountedWindow> m2 = openOf(maker);
		// Both windows come from one factory, so the layout has two states with the same id and
		// the restore calls the factory twice.
		layout->capture(nullptr);
		closeAll();
	}
	UWindow* victim = nullptr;
	{
		IPtr<CountedWindow> b = openOf(bystander);
		// A plain pointer that does not keep the window alive. The window lives because it is
		// open, and it ends when the hook below closes it, in the middle of the restore.
		victim = b.get();
	}
	// The first window made closes the bystander (which then ends) and the second closes the
	// first restored one.
	maker->onCreate = [&]() {
		// The counter has already been raised when the hook runs, so 1 means the first window. The
		// restore must hold its windows in a way that survives such a loss, both for windows found
		// at the start and for those it has made.
		if(maker->created == 1)
			victim->closeAndRelease();
		else
			for(UWindow* each : frontOrder())
				if(each->getWindowTypeName() == "maker")
					each->closeAndRelease();
	};
	EXPECT_TRUE(layout->restore(nullptr));
	// The second window is still made although it closes the first, so losing a window does not
	// end the restore early.
	EXPECT_EQ(maker->created, 2);
	EXPECT_FALSE(desktop->isRestoring());
}

TEST_F(WindowLayoutRestoreTest, AMinimizedRestoredWindowStaysBehind)
{
	TestWindowFactory* minis = addFactory("mini");
	TestWindowFactory* normals = addFactory("normal");
	auto layout = owned(new UWindowLayout);
	{
		IPtr<CountedWindow> normal = openOf(normals);
		IPtr<CountedWindow> mini = openOf(minis);
		mini->minimize(true);
		layout->capture(nullptr);
		closeAll();
	}
	// The minimized window would be front-most by the z-order.
	std::vector<std::string> ids = idsOf(*layout);
	ASSERT_EQ(ids.size(), 2u);
	// The order of the states is not assumed but looked up. With "mini" at 0 the z-order becomes
	// {0, 1}, with "mini" at 1 it becomes {1, 0}. Either way the minimized window is listed as
	// front-most.
	int32 mini = ids[0] == "mini" ? 0 : 1;
	layout->setRodarid(std::vector<IPtr<UWindowState>>(layout->getStates()), {mini, 1 - mini}, 0, 0);
	ASSERT_TRUE(layout->restore(nullptr));
	// Runs the work still posted after the restore, so that the active window is the final one.
	controller->processAll();
	ASSERT_NE(desktop->getActiveWindow(), nullptr);
	EXPECT_EQ(desktop->getActiveWindow()->getWindowTypeName(), "normal");
}

// While the restore runs a restored "Maximized" only waits; the window is maximized when the
// windows come to the front. Windows already open leave their maximized state for the restore.
TEST_F(WindowLayoutRestoreTest, AMaximizedWindowIsMaximizedAtTheEnd)
{
	TestWindowFactory* bigs = addFactory("big");
	TestWindowFactory* laters = addFactory("later");
	TestWindowFactory* others = addFactory("other");
	others->accepts = false;
	// "later" is opened first and "big" last, so "big" ends in front and becomes the first state.
	// It is therefore restored before "later", which the hook below needs in order to see it.
	IPtr<UWindowLayout> layout = capturedFrom({laters, bigs}, [](CountedWindow& window) {
		if(window.getWindowTypeName() == "big")
			window.maximize(true);
	});
	ASSERT_EQ(idsOf(*layout), (std::vector<std::string>{"big", "later"}));
	IPtr<CountedWindow> bystander = openOf(others);
	// Maximized but not part of the layout, and its factory does not accept it. It has to lose the
	// maximized state and still stay open.
	bystander->maximize(true);
	bool waiting = false;
	// Runs while "later" is being made, with "big" already restored. This is the only moment at
	// which the pending mark can be seen, as it is gone when restore returns.
	laters->onCreate = [&]() {
		for(UWindow* each : frontOrder())
			if(each->getWindowTypeName() == "big")
				waiting = !each->isMaximized() && each->hasWindowFlag(UWindow::kMaximizePending);
	};
	ASSERT_TRUE(layout->restore(nullptr));
	EXPECT_TRUE(waiting) << "normal with the pending mark while the restore runs";
	UWindow* restored = nullptr;
	for(UWindow* each : frontOrder())
		if(each->getWindowTypeName() == "big")
			restored = each;
	ASSERT_NE(restored, nullptr);
	EXPECT_TRUE(restored->isMaximized());
	EXPECT_FALSE(restored->hasWindowFlag(UWindow::kMaximizePending));
	EXPECT_FALSE(bystander->isMaximized());
	EXPECT_TRUE(bystander->isOpen());
}

// A reusable window that no state claims closes, but a restored window it owns is let go first.
TEST_F(WindowLayoutRestoreTest, AnUnclaimedOwnerLetsItsRestoredChildGoBeforeItCloses)
{
	TestWindowFactory* owners = addFactory("owner");
	TestWindowFactory* children = addFactory("child");
	// The layout knows only the child. The owner belongs to a factory that accepts its windows,
	// but no state names it, so the restore closes it.
	IPtr<UWindowLayout> layout = capturedFrom({children});
	IPtr<CountedWindow> owner = openOf(owners);
	IPtr<CountedWindow> child = openOf(children);
	child->setOwner(owner);
	// Hands the open child to the next restore. Without this the restore would have no promise
	// that this very window stands for the state.
	ASSERT_TRUE(layout->restoreWindow(child));
	ASSERT_TRUE(layout->restore(nullptr));
	// Closing an owner takes its owned windows along, so the child has to be released from it
	// first. The cleared owner further down shows that this happened.
	EXPECT_FALSE(owner->isOpen());
	EXPECT_TRUE(child->isOpen());
	EXPECT_EQ(children->created, 0) << "the handed-over window stands for the state";
	EXPECT_EQ(child->getOwnerWindow(), nullptr);
}

TEST_F(WindowLayoutRestoreTest, RestoringOneWindowHandsItToTheNextRestore)
{
	TestWindowFactory* factory = addFactory("single");
	auto layout = owned(new UWindowLayout);
	{
		IPtr<CountedWindow> w = openOf(factory, Rect(50, 60, 250, 260));
		layout->capture(nullptr);
		closeAll();
	}
	// Made at another place and not opened. restoreWindow has to do both: open it and move it to
	// the stored position.
	IPtr<CountedWindow> existing = factory->make(Rect(0, 0, 100, 100));
	ASSERT_TRUE(layout->restoreWindow(existing));
	EXPECT_TRUE(existing->isOpen());
	EXPECT_EQ(existing->getPosition(), Point(50, 60));
	ASSERT_TRUE(layout->restore(nullptr));
	// The next restore takes the window that was handed over, so the factory is not asked for a
	// new one.
	EXPECT_EQ(factory->created, 0);
	EXPECT_TRUE(existing->isOpen());
	// The layout has no state for this factory, so there is nothing to restore from.
	EXPECT_FALSE(layout->restoreWindow(addFactory("unknown")->make()));
	auto never = owned(new UWindowLayout);
	// A layout that was never captured refuses to restore. Treated as an empty layout, it would
	// close the windows that are open.
	EXPECT_FALSE(never->restore(nullptr));
}

TEST_F(WindowLayoutRestoreTest, AnOutdatedStateGivesOnlyPositionAndSize)
{
	TestWindowFactory* factory = addFactory("versioned");
	IPtr<CountedWindow> window = factory->make(Rect(10, 10, 110, 110));
	auto state = owned(new FAttributes);
	auto* position = new FAttributes;
	position->setInt64("H", 70);
	position->setInt64("V", 80);
	state->setObject("Position", position, FAttributes::kAdopted);
	// The stored version does not match that of the factory, so the rest of the state is not
	// trusted. "Minimized" is there to show this: it is ignored, while the position from the same
	// record is used and the defaults are applied.
	state->setInt64("AttrDefaultVersion", 5);
	state->setInt64("Minimized", 1);
	ASSERT_TRUE(factory->restoreWindowState(window, *state));
	EXPECT_TRUE(window->isOpen());
	EXPECT_FALSE(window->isMinimized());
	EXPECT_EQ(window->getPosition(), Point(70, 80));
	EXPECT_TRUE(window->hasAppliedDefaults());
}

// A plug-in's factory of windows, or of objects that are no windows.
class PlugFactory : public FObject, public IPlugWindowFactory
{
public:
	SW_OBJECT_CLASS(PlugFactory, FObject)
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPlugWindowFactory)
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare the reference counting. Forwarding to FObject gives the object one count,
	// whichever interface it is held through.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	const char8* getFactoryId() override { return "plug"; }
	tresult acceptWindow(IWindow* window) override
	{
		// Counts the calls. A null window is answered with ResultFalse, which the wrapping factory
		// turns into false.
		asked++;
		return window ? ResultOk : ResultFalse;
	}
	// Returns a new object whose first reference belongs to the caller. Depending on makesWindows
	// it is a real window or another PlugFactory, which has no window interface.
	FUnknown* createWindow() override
	{
		if(makesWindows)
		{
			auto* window = new CountedWindow;
			window->setWindowTypeName("plug");
			return window->asUnknown();
		}
		return static_cast<IPlugWindowFactory*>(new PlugFactory);
	}
	bool makesWindows = true;
	int32 asked = 0;
};

TEST_F(WindowLayoutRestoreTest, PlugInFactoriesComeThroughTheWindowManagerInterface)
{
	// Registration goes through the interface a plug-in would use, while the result is looked up
	// in the manager of the fixture. Both have to reach the same list of factories.
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createByCID(IWindowManager::iid));
	ASSERT_TRUE(made);
	void* face = nullptr;
	ASSERT_EQ(made->queryInterface(IWindowManager::iid, &face), ResultOk);
	IPtr<IWindowManager> plugManager = owned(static_cast<IWindowManager*>(face));
	auto plug = owned(new PlugFactory);
	EXPECT_EQ(plugManager->registerFactory(plug), ResultOk);
	UWindowFactory* factory = manager->findFactoryById("plug");
	ASSERT_NE(factory, nullptr);
	// The manager does not hold the plug-in's object itself but a factory of its own wrapped
	// around it, found under the id that the plug-in gives.
	EXPECT_TRUE(factory->isTypeOf("UPlugWindowFactory"));
	IPtr<UWindow> window = owned(factory->createWindow(nullptr));
	ASSERT_TRUE(window);
	EXPECT_TRUE(factory->isFactoryOf(window));
	EXPECT_TRUE(factory->acceptsWindow(window, nullptr));
	EXPECT_FALSE(factory->acceptsWindow(nullptr, nullptr));
	// An object that is no window is released, not kept.
	plug->makesWindows = false;
	EXPECT_EQ(factory->createWindow(nullptr), nullptr);
	// Removed once: the registry's reference was the only one.
	EXPECT_EQ(plugManager->unregisterFactory(plug), ResultOk);
	EXPECT_EQ(manager->findFactoryById("plug"), nullptr);
	// The second removal finds nothing and says so with ResultFalse, and no reference is released
	// again.
	EXPECT_EQ(plugManager->unregisterFactory(plug), ResultFalse);
}

// A panel factory over one panel that it reuses.
class TestPanelFactory : public UPanelFactory
{
public:
	const char8* getFactoryId() const override { return "panel"; }
	bool isFactoryOf(UWindow* window) override { return window && window->getWindowTypeName() == "panel"; }
	bool acceptsWindow(UWindow*, CmObject*) override { return true; }
	// Passes the new panel's reference to the caller, while findPanel below lends out a pointer
	// without one.
	UWindow* createPanel(CmObject*) override
	{
		auto* panel = new UPanel(Rect(0, 0, 100, 100), 0, u"panel");
		panel->setWindowTypeName("panel");
		return panel;
	}
	UWindow* findPanel(CmObject*) override { return reuse.get(); }
	// Keeps the panel alive between calls. The tests clear it before they close the window, so
	// that no reference is left here.
	IPtr<UWindow> reuse;
};

TEST_F(WindowLayoutRestoreTest, APanelFactoryStoresAndTakesTheUserState)
{
	auto factory = owned(new TestPanelFactory);
	auto stored = owned(new FAttributes);
	IPtr<UWindow> made = owned(factory->createWindowFromState(*stored, nullptr));
	ASSERT_TRUE(made);
	EXPECT_TRUE(made->isOpen());
	auto written = owned(new FAttributes);
	EXPECT_TRUE(factory->storeWindowState(made, *written, nullptr));
	// An ordinary panel has no special state, and the key is left out.
	EXPECT_FALSE(written->contains("PanelUserState"));
	factory->reuse = made;
	written->setInt64("PanelUserState", -1);
	// The result is a reference for the caller also when the panel is reused, although findPanel
	// gave none. The -1 names no state to switch to, so the same window comes back.
	IPtr<UWindow> reused = owned(factory->createWindowFromState(*written, nullptr));
	EXPECT_EQ(reused.get(), made.get());
	factory->reuse = nullptr;
	made->closeAndRelease();
	manager->removeFactory(factory);
}

// A panel whose root view was full screen is stored with that state, and a reused panel that
// is not full screen is switched to it before it is shown. The headless platform records the
// request and declines it, so the window covers its monitor itself.
TEST_F(WindowLayoutRestoreTest, APanelStoredFullScreenComesBackFullScreen)
{
	// One monitor of known size, with both rectangles equal, so the frame expected for the
	// full-screen window is exactly 1024 by 768.
	UI::Platform::Headless::Monitor main{{{0, 0}, {1024, 768}}, {{0, 0}, {1024, 768}}};
	controller->setMonitors({main});
	auto factory = owned(new TestPanelFactory);
	IPtr<UBaseView> root = owned(new UBaseView(Rect(100, 100, 300, 250), 0, u"panel"));
	// Full screen has to be offered by the view before it is asked for in the next line.
	root->setBaseFlag(UBaseView::kFullScreenOffered, true);
	IPtr<UWindow> full = root->setWindowState(UBaseView::kFullScreen, 0, 1);
	ASSERT_TRUE(full);
	auto written = owned(new FAttributes);
	EXPECT_TRUE(factory->storeWindowState(full, *written, nullptr));
	EXPECT_EQ(written->getInt64Value("PanelUserState"), int64(UBaseView::kFullScreen));

	// Back to a panel, while the record still says full screen. The reused window and the stored
	// state now disagree, and that is the case tested.
	IPtr<UWindow> panel = root->setWindowState(UBaseView::kPanel, 0, 1);
	ASSERT_TRUE(castTo<UPanel>(panel.get()));
	factory->reuse = panel;
	IPtr<UWindow> restored = owned(factory->createWindowFromState(*written, nullptr));
	ASSERT_TRUE(restored);
	// Changing the state replaces the window: the view moves into a new full-screen window and the
	// old panel closes. A caller must go on with the returned window and not with the one it had
	// before.
	EXPECT_NE(restored.get(), panel.get());
	EXPECT_FALSE(panel->isOpen());
	EXPECT_NE(castTo<UFullScreenWindow>(restored.get()), nullptr);
	EXPECT_EQ(root->getOwnWindow(), restored.get());
	EXPECT_EQ(root->getWindowState(), int32(UBaseView::kFullScreen));
	EXPECT_TRUE(restored->isOpen());
	HeadlessTesting::HeadlessWindow* platform = platformOf(*restored);
	ASSERT_NE(platform, nullptr);
	// Exactly one request, so the switch was made once and not repeated when the window was shown.
	EXPECT_EQ(platform->getFullScreenRequests(), std::vector<int32>{0});
	EXPECT_EQ(restored->getFrameRect(), Rect(0, 0, 1024, 768));

	// Already full screen: reused as it is.
	factory->reuse = restored;
	// The state of the view already matches the record, so nothing is replaced and the same window
	// is returned.
	IPtr<UWindow> again = owned(factory->createWindowFromState(*written, nullptr));
	EXPECT_EQ(again.get(), restored.get());
	factory->reuse = nullptr;
	restored->closeAndRelease();
	manager->removeFactory(factory);
}

} // namespace
} // namespace Quillmark::WindowTesting
