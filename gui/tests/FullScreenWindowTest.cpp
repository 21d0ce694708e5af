// The full-screen window: its fixed title and styles, the monitor it keeps, its placement on
// the monitor when the platform declines to present it full screen, the monitor under a new
// position, Escape under the popup styles, and the root view's full-screen states.

#include "ValueTestSupport.h"
#include "WindowTestSupport.h"

#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/views/UFullScreenWindow.h"

namespace Quillmark::WindowTesting {

// Builds full-screen windows on a simulated desktop of two monitors and reads back their title,
// styles, monitor and frame. SetUp places a 1920 x 1080 monitor at the origin and a 1280 x 1024
// one to its right, so a monitor index or a point decides between two clearly different
// rectangles. Tests get their window from make(), which keeps the owning reference in shown, and
// TearDown closes a window that is still live before the base fixture goes. The last test reaches
// the same window class through the root view's window states instead.
class FullScreenWindowTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// Both rectangles are an origin and a size. The second starts 25 lower and is 25 shorter
		// (25 + 1055 = 1080), so a window wrongly placed in it would not match mainRect.
		UI::Platform::Headless::Monitor main{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}};
		UI::Platform::Headless::Monitor side{{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}};
		controller->setMonitors({main, side});
	}
	void TearDown() override
	{
		// A test may have reset the pointer or closed the window already, hence both checks.
		if(shown && shown->isWindowLive())
			shown->closeAndRelease();
		shown.reset();
		HeadlessTest::TearDown();
	}
	// The returned pointer is borrowed from shown: it ends with the next make() or a reset, so a
	// loop must close its window before making another.
	UFullScreenWindow* make(uint32 style, int32 monitor)
	{
		shown = owned(new UFullScreenWindow(style, monitor));
		return shown.get();
	}
	IPtr<UFullScreenWindow> shown;
	const Rect mainRect{0, 0, 1920, 1080};
	// Here the numbers are edges, not a size: 1920 + 1280 = 3200.
	const Rect sideRect{1920, 0, 3200, 1024};
};

TEST_F(FullScreenWindowTest, TitleStylesAndTheFirstMonitor)
{
	UFullScreenWindow* window = make(UWindow::kStyleSizable | UWindow::kStyleTitle | UWindow::kStyleFrame |
	                                     UWindow::kStyleCloseButton,
	                                 -3);
	EXPECT_EQ(std::u16string(window->getTitle().text16()), u"FullScreen");
	EXPECT_EQ(window->getStyle(), uint32(UWindow::kStyleCloseButton)) << "sizable, title and frame are dropped";
	EXPECT_EQ(window->getWindowType(), int32(UWindow::kFullScreenWindow));
	EXPECT_EQ(window->getMonitor(), 0) << "-3 is the first monitor";
	EXPECT_TRUE(window->hasWindowFlag(UWindow::kCanBecomeMain | UWindow::kCanBecomeKey));
	EXPECT_EQ(window->clone(), nullptr);
}

TEST_F(FullScreenWindowTest, ADeclinedRequestPlacesTheWindowOnItsMonitorAtAFixedSize)
{
	UFullScreenWindow* window = make(0, 1);
	ASSERT_TRUE(window->open());
	HeadlessTesting::HeadlessWindow* platformWindow = platformOf(*window);
	ASSERT_NE(platformWindow, nullptr);
	EXPECT_EQ(platformWindow->getFullScreenRequests(), std::vector<int32>{1}) << "asked first, declined";
	EXPECT_EQ(window->getFrameRect(), sideRect);
	EXPECT_EQ(window->getSizeConstraints(), Rect(1280, 1024, 1280, 1024)) << "minimum and maximum: not resizable";
	// Minimum and maximum are equal, so the 400 x 300 asked for is held at 1280 x 1024.
	window->setSize(Point(400, 300));
	EXPECT_EQ(window->getSize(), Point(1280, 1024));
}

TEST_F(FullScreenWindowTest, AMoveChoosesTheMonitorForTheNextShow)
{
	UFullScreenWindow* window = make(0, 0);
	// x = 2000 lies between 1920 and 3200, which is the second monitor. The window is not open
	// yet; open() then takes its frame from the monitor chosen here.
	window->setPosition(Point(2000, 100));
	EXPECT_EQ(window->getMonitor(), 1);
	ASSERT_TRUE(window->open());
	EXPECT_EQ(window->getFrameRect(), sideRect);

	// Outside every monitor there is none; the next show takes the first.
	window->close();
	window->setPosition(Point(-5000, -5000));
	EXPECT_EQ(window->getMonitor(), -1);
	// The refused move leaves the window without a monitor, so it is open() that falls back to
	// index 0.
	EXPECT_FALSE(window->moveToMonitor(-1));
	ASSERT_TRUE(window->open());
	EXPECT_EQ(window->getMonitor(), 0);
	EXPECT_EQ(window->getFrameRect(), mainRect);
}

TEST_F(FullScreenWindowTest, EscapeClosesOnlyUnderThePopupStyles)
{
	for(uint32 style : {uint32(UWindow::kStyleCloseOnEnter), uint32(UWindow::kStyleCloseOnEscape), 0u})
	{
		SCOPED_TRACE(style);
		UFullScreenWindow* window = make(style, 0);
		ASSERT_TRUE(window->open());
		const bool closes = style != 0;
		EXPECT_EQ(window->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0)), closes);
		EXPECT_TRUE(window->isOpen()) << "closed after the current event, not during it";
		// The close is deferred, so both the pending messages and the deferred work must run
		// before the window can stop being live.
		UController::instance().processEventOrMessages();
		Testing::deliverDeferred();
		EXPECT_EQ(window->isWindowLive(), !closes);
		if(window->isWindowLive())
			window->closeAndRelease();
		shown.reset();
	}
}

TEST_F(FullScreenWindowTest, TheRootViewsFullScreenStatesMakeOne)
{
	// The centre is (2200, 150), inside the second monitor although the view asks for no monitor
	// by index.
	IPtr<UBaseView> view = owned(new UBaseView(Rect(2100, 100, 2300, 200), 0, u"root"));
	IPtr<UWindow> window = view->setWindowState(UBaseView::kFullScreen, 0, 1);
	ASSERT_TRUE(window);
	auto* fullScreen = castTo<UFullScreenWindow>(window.get());
	ASSERT_NE(fullScreen, nullptr);
	EXPECT_EQ(fullScreen->getMonitor(), 1) << "the monitor under the view's centre";
	EXPECT_EQ(window->getFrameRect(), sideRect);
	EXPECT_EQ(view->getOwnWindow(), window.get());
	IPtr<UWindow> exclusive = view->setWindowState(UBaseView::kFullScreenExclusive, 0, 1);
	ASSERT_TRUE(exclusive);
	EXPECT_TRUE(exclusive->hasStyle(0x40000000));
	EXPECT_EQ(exclusive->getWindowType(), int32(UWindow::kFullScreenWindow));
	IPtr<UWindow> back = view->setWindowState(UBaseView::kDocument, 0, 1);
	ASSERT_TRUE(back);
	EXPECT_EQ(back->getWindowType(), int32(UWindow::kDocumentWindow));
	// This window was not made by make(), so TearDown does not know it and the test closes it
	// itself.
	back->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
