// The window root view in windows of its own on the headless platform: the window each state
// makes, where it goes, what the controller hears and what is stored; switching between document
// window and panel from the context menu, the monitor entries, size limits, and a view whose only
// holder is the window it leaves.
#include "WindowTestSupport.h"

#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/app/UBaseView.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"

namespace Quillmark::WindowTesting {
namespace {

class BaseViewWindowTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		recorder = owned(new RecordingController);
	}
	void TearDown() override
	{
		FGlobalDefaultPool::instance().removeDefaults(kSettings);
		recorder.reset();
		WindowCoreTest::TearDown();
	}
	// A root view of 200 by 100 at (30, 40) that remembers its state.
	IPtr<UBaseView> makeView(int32 flags = UBaseView::kRememberState)
	{
		IPtr<UBaseView> view = owned(new UBaseView(Rect(30, 40, 230, 140), 0, u"root"));
		view->setSettingsName(kSettings);
		view->setController(recorder);
		view->setFlags(flags);
		return view;
	}
	void storeState(int32 state) { FGlobalDefaultPool::instance().getDefaults(kSettings, 0, true)->setInt("State", state); }
	int32 storedState()
	{
		int32 value = -1;
		if(FDefaults* settings = FGlobalDefaultPool::instance().findDefaults(kSettings, 0))
			settings->getInt("State", value);
		return value;
	}
	static IPtr<FMessage> menuSelect(int32 tag)
	{
		IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
		message->setInt("Tag", tag);
		return message;
	}

	static constexpr const char8* kSettings = "BaseViewWindowTest";
	IPtr<RecordingController> recorder;
};

TEST_F(BaseViewWindowTest, EachStateMakesItsWindowAndRemembersItself)
{
	struct Case
	{
		int32 state;
		int32 stored; // put in the settings first; -1 none
		int32 flags;
		int32 windowType; // -1: no window
		int32 storedAfter;
	};
	const int32 remember = UBaseView::kRememberState;
	const Case cases[] = {
	    {UBaseView::kDocument, -1, remember, UWindow::kDocumentWindow, 1},
	    {UBaseView::kPanel, -1, remember, UWindow::kPanelWindow, 2},
	    {UBaseView::kPopup, -1, remember, UWindow::kPopupWindow, 3},
	    {UBaseView::kModalDialog, -1, remember, UWindow::kModalWindow, 5},
	    {UBaseView::kDocument, -1, 0, UWindow::kDocumentWindow, -1},
	    {UBaseView::kRestore, -1, 0, UWindow::kDocumentWindow, 1},   // nothing stored
	    {UBaseView::kRestore, 2, 0, UWindow::kPanelWindow, 2},
	    {UBaseView::kRestore, 6, 0, UWindow::kDocumentWindow, 1},    // full screen not offered
	    {UBaseView::kRestore, 99, 0, UWindow::kDocumentWindow, 1},   // outside data
	    {UBaseView::kRestore, 0, 0, UWindow::kDocumentWindow, 1},
	    {UBaseView::kRestore, -7, 0, UWindow::kDocumentWindow, 1},
	    {UBaseView::kEmbedded, -1, remember, -1, -1},                  // not in a window
	    {42, -1, remember, -1, -1},
	};
	for(const Case& c : cases)
	{
		FGlobalDefaultPool::instance().removeDefaults(kSettings);
		if(c.stored != -1)
			storeState(c.stored);
		IPtr<UBaseView> view = makeView(c.flags);
		recorder->log.clear();
		IPtr<UWindow> window = view->setWindowState(c.state, 0, 0);
		const std::string label = std::to_string(c.state) + "/" + std::to_string(c.stored);
		EXPECT_EQ(storedState(), c.storedAfter) << label;
		if(c.windowType < 0)
		{
			EXPECT_FALSE(window) << label;
			continue;
		}
		ASSERT_TRUE(window) << label;
		EXPECT_EQ(window->getWindowType(), c.windowType) << label;
		EXPECT_EQ(view->getOwnWindow(), window.get()) << label;
		EXPECT_EQ(window->getController(), static_cast<IController*>(recorder.get())) << label;
		EXPECT_EQ(recorder->count("MsgWindowized"), 1) << label;
		EXPECT_EQ(window->getWindowTypeName(), std::string(kSettings)) << label;
		// Kept at the view's place unless a restore centres it.
		if(c.state != UBaseView::kRestore)
			EXPECT_EQ(window->getPosition(), Point(30, 40)) << label;
		EXPECT_EQ(window->getSize(), Point(200, 100)) << label;
		EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 200, 100)) << label;
		// A second restore, dialog or popup of a view already in a window makes nothing.
		EXPECT_FALSE(view->setWindowState(UBaseView::kPopup, 0, 0)) << label;
		window->closeAndRelease();
	}
}

TEST_F(BaseViewWindowTest, AlwaysOnTopAndBackKeepsThePositionAndTakingItOutGivesTheWindowBack)
{
	IPtr<UBaseView> view = makeView();
	IPtr<UWindow> document = view->setWindowState(UBaseView::kDocument, 0, 1);
	ASSERT_TRUE(document && document->isOpen());
	document->setPosition(Point(300, 200));
	recorder->log.clear();
	EXPECT_EQ(view->notify(menuSelect(UBaseView::kAlwaysOnTopTag)), 1);
	UWindow* panel = view->getOwnWindow();
	ASSERT_TRUE(panel && panel->getWindowType() == UWindow::kPanelWindow);
	EXPECT_EQ(panel->getPosition(), Point(300, 200));
	// The window's own controller is not offered the selection; it hears the change.
	EXPECT_EQ(recorder->count("MenuSelect"), 0);
	EXPECT_EQ(recorder->count("MsgWindowTypeChange"), 1);
	EXPECT_EQ(recorder->count("MsgWindowized"), 1);
	EXPECT_FALSE(document->isOpen());
	EXPECT_EQ(storedState(), 2);

	EXPECT_EQ(view->notify(menuSelect(UBaseView::kAlwaysOnTopTag)), 1);
	UWindow* back = view->getOwnWindow();
	ASSERT_TRUE(back && back->getWindowType() == UWindow::kDocumentWindow);
	EXPECT_EQ(back->getPosition(), Point(300, 200));
	EXPECT_EQ(view->getStoredWindowPosition(), Point(300, 200));

	// Taken out, the view keeps the window's place; the closed window comes back counted.
	IPtr<UWindow> left = view->setWindowState(UBaseView::kEmbedded);
	ASSERT_TRUE(left);
	EXPECT_EQ(left.get(), back);
	EXPECT_EQ(view->getParent(), nullptr);
	EXPECT_EQ(view->getFrameRect(), Rect(300, 200, 500, 300));
	EXPECT_EQ(view->getOwnWindow(), nullptr);
}

TEST_F(BaseViewWindowTest, TheContextMenuOffersAlwaysOnTopAndEveryMonitor)
{
	UI::Platform::Headless::Monitor main{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}};
	UI::Platform::Headless::Monitor side{{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}};
	controller->setMonitors({main, side});
	controller->setMonitorNames({u"", u"Side"});
	IPtr<UBaseView> view = makeView(UBaseView::kRememberState | UBaseView::kFullScreenOffered);
	IPtr<UWindow> window = view->setWindowState(UBaseView::kPanel, 0, 1);
	ASSERT_TRUE(window);
	IPtr<UMenu> menu = owned(new UMenu(u"context"));
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", menu, 0);
	EXPECT_EQ(view->notify(message), 2);
	ASSERT_EQ(menu->countItems(), 3);
	const struct
	{
		const char16* title;
		int32 tag;
		bool checked;
	} expected[] = {
	    {u"Always on Top", UBaseView::kAlwaysOnTopTag, true},
	    {u"Full Screen - Monitor 1", UBaseView::kFirstMonitorTag, false},
	    {u"Full Screen - Monitor 2 [Side]", UBaseView::kFirstMonitorTag + 1, false},
	};
	for(int32 index = 0; index < 3; ++index)
	{
		UMenuItem* item = menu->getItem(index);
		EXPECT_EQ(std::u16string(item->getTitle().text16()), expected[index].title);
		EXPECT_EQ(item->getTag(), expected[index].tag);
		EXPECT_EQ(item->isChecked(), expected[index].checked) << index;
	}
	// A monitor tag beyond the monitors there are selects nothing.
	EXPECT_EQ(view->notify(menuSelect(UBaseView::kFirstMonitorTag + 5)), 0);
	EXPECT_EQ(view->getOwnWindow(), window.get());
	// A view that does not remember its state offers nothing.
	view->setBaseFlag(UBaseView::kRememberState, false);
	IPtr<UMenu> none = owned(new UMenu(u"context"));
	message->setObject("Menu", none, 0);
	EXPECT_EQ(view->notify(message), 0);
	EXPECT_EQ(none->countItems(), 0);
	window->closeAndRelease();
}

TEST_F(BaseViewWindowTest, SizeLimitsRefuseARequestBeyondThem)
{
	IPtr<CountedWindow> host = makeWindow(Rect(100, 100, 700, 500));
	IPtr<UBaseView> view = makeView(0);
	// Not the window's only content: the limits are the view's own.
	host->addView(new UView(Rect(0, 200, 10, 210), nullptr));
	host->addView(IPtr<UView>(view));
	view->setSizeLimits(300, -1, 500, 10000);
	EXPECT_FALSE(view->setRect(Rect(0, 0, 200, 80), true));
	EXPECT_EQ(view->getFrameRect().getWidth(), 300);
	EXPECT_TRUE(view->setRect(Rect(0, 0, 400, 80), true));
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 400, 80));
	EXPECT_FALSE(view->setRect(Rect(0, 0, 600, 80), true));
	EXPECT_EQ(view->getFrameRect().getWidth(), 500);
	host->removeView(view);
	view->release();
}

TEST_F(BaseViewWindowTest, AViewWithOneChildFitsItWhenTheChildIsPlaced)
{
	IPtr<UView> parent = owned(new UView(Rect(0, 0, 600, 400), nullptr));
	IPtr<UBaseView> view = makeView(0);
	parent->addView(IPtr<UView>(view));
	auto* child = new UView(Rect(0, 0, 50, 20), nullptr);
	view->addView(child);
	view->setChildViewRect(child, Rect(5, 5, 155, 65), true);
	EXPECT_EQ(view->getFrameRect(), Rect(30, 40, 185, 105));
	// Two children fit only with the flag; without a parent nothing follows.
	auto* second = new UView(Rect(0, 0, 10, 10), nullptr);
	view->addView(second);
	view->setChildViewRect(second, Rect(0, 0, 10, 200), true);
	EXPECT_EQ(view->getFrameRect(), Rect(30, 40, 185, 105));
	view->setBaseFlag(UBaseView::kAlwaysResizeToRodarid, true);
	view->setChildViewRect(second, Rect(0, 0, 10, 210), true);
	EXPECT_EQ(view->getFrameRect(), Rect(30, 40, 185, 250));
	IPtr<UBaseView> loose = makeView(0);
	auto* only = new UView(Rect(0, 0, 10, 10), nullptr);
	loose->addView(only);
	loose->setChildViewRect(only, Rect(0, 0, 500, 500), true);
	EXPECT_EQ(loose->getFrameRect(), Rect(30, 40, 230, 140));
	parent->removeView(view);
	view->release();
}

TEST_F(BaseViewWindowTest, AViewHeldOnlyByItsWindowSurvivesTheChange)
{
	UBaseView* view = makeView().detach();
	IPtr<UWindow> first = view->setWindowState(UBaseView::kDocument, 0, 1);
	ASSERT_TRUE(first);
	// The window holds the view's only reference now.
	view->release();
	IPtr<UWindow> second = view->setWindowState(UBaseView::kPanel, 0, 1);
	ASSERT_TRUE(second);
	EXPECT_EQ(second->getContentBaseView(), view);
	EXPECT_EQ(first->getChildCount(), 0);
	second->closeAndRelease();
}

} // namespace
} // namespace Quillmark::WindowTesting
