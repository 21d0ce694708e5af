/*
 * Checks headless windows from the toolkit side: a toolkit window is opened, the platform window
 * behind it is looked up by its native handle, and its pixels, state and events are compared.
 * Input and jobs are posted first and take effect when the controller processes them or when a
 * modal loop runs. The modal tests at the end depend on that order, because starting a modal loop
 * blocks until something already posted or timed ends it.
 */
#include "HeadlessTestSupport.h"

#include "files/FMemoryStream.h"
#include "graphics/gtk/ImageDecoder.h"
#include "gui/window/WindowPeer.h"
#include "platform/headless/PngWriter.h"
#include "platform/host/RunLoop.h"

#include <limits>

namespace Quillmark::HeadlessTesting {
namespace {

using ViewTesting::PaintView;

class HeadlessWindowTest : public HeadlessTest
{
protected:
	// An open document window at (50, 60) of 200 x 100 with a red view at (10, 10, 60, 40).
	void openWindow()
	{
		// The toolkit's Rect takes left, top, right and bottom, so this is 200 x 100, while the
		// platform's Geometry::Rect takes origin and size.
		toolkitWindow = owned(new UWindow(Rect(50, 60, 250, 160), 0, u"doc"));
		red = add(toolkitWindow, Rect(10, 10, 60, 40), "red", 0xFFFF0000);
		toolkitWindow->open();
		platform = platformOf(*toolkitWindow);
	}
	void TearDown() override
	{
		// The window has to go before the base class uninstalls the platform that it draws on. A
		// test that never opened one has nothing to close.
		if(toolkitWindow)
			toolkitWindow->closeAndRelease();
		toolkitWindow.reset();
		HeadlessTest::TearDown();
	}

	IPtr<UWindow> toolkitWindow;
	PaintView* red = nullptr;
	// Not owned. Closing and releasing the toolkit window destroys the platform window, after
	// which this pointer must not be used.
	HeadlessWindow* platform = nullptr;
};

TEST_F(HeadlessWindowTest, OpeningShowsAKeyWindowWhoseViewsDrawIntoTheBackBuffer)
{
	openWindow();
	ASSERT_NE(platform, nullptr);
	EXPECT_TRUE(toolkitWindow->isWindowLive());
	EXPECT_TRUE(platform->isVisible());
	EXPECT_TRUE(platform->isKey());
	EXPECT_EQ(platform->getKind(), UI::Platform::kWindowKindDocument);
	EXPECT_EQ(platform->getFrame(), (Geometry::Rect{{50, 60}, {200, 100}}));
	controller->flush();
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFFFF0000u);
	EXPECT_NE(platform->pixelAt(5, 5), 0xFFFF0000u);
	// x 250 lies outside the 200-wide window, and such a read gives 0 instead of failing.
	EXPECT_EQ(platform->pixelAt(250, 5), 0u);
}

TEST_F(HeadlessWindowTest, PlacementAndMenuBarFacesKeepWhatTheWindowTellsThem)
{
	openWindow();
	void* face = nullptr;
	ASSERT_EQ(platform->queryInterface(UI::Platform::IWindowPlacement::iid, &face), ResultOk);
	IPtr<UI::Platform::IWindowPlacement> placement = owned(static_cast<UI::Platform::IWindowPlacement*>(face));
	double x = 0, y = 0, width = 0, height = 0;
	EXPECT_FALSE(placement->getNormalFrame(x, y, width, height));
	// Maximizing records the frame the window had.
	platform->setWindowState(2);
	ASSERT_TRUE(placement->getNormalFrame(x, y, width, height));
	EXPECT_EQ((Geometry::Rect{{x, y}, {width, height}}), (Geometry::Rect{{50, 60}, {200, 100}}));
	placement->setNormalFrame(1, 2, -3, 4);
	placement->setNormalFrame(1, 2, std::numeric_limits<double>::quiet_NaN(), 4);
	// The negative width and the NaN were both refused, so the frame recorded on maximizing is
	// still there.
	ASSERT_TRUE(placement->getNormalFrame(x, y, width, height));
	EXPECT_EQ(x, 50);

	ASSERT_EQ(platform->queryInterface(UI::Platform::IWindowMenuBar::iid, &face), ResultOk);
	IPtr<UI::Platform::IWindowMenuBar> menu = owned(static_cast<UI::Platform::IWindowMenuBar*>(face));
	EXPECT_TRUE(menu->isMenuShown());
	menu->setMenuHidden(true);
	menu->setMenuBarLines(2);
	EXPECT_FALSE(menu->isMenuShown());
	EXPECT_EQ(menu->getMenuBarLines(), 2);
}

TEST_F(HeadlessWindowTest, AScriptedClickReachesTheViewUnderIt)
{
	openWindow();
	controller->postClick(platform, 20, 25);
	controller->processAll();
	ASSERT_FALSE(red->log.empty());
	// The view has its corner at (10, 10), so the click at (20, 25) in the window reaches it as
	// (10, 15).
	EXPECT_NE(std::find(red->log.begin(), red->log.end(), "down 10,15"), red->log.end());
}

TEST_F(HeadlessWindowTest, InvalidatedViewsAreRedrawnAtTheNextEventStep)
{
	openWindow();
	controller->flush();
	red->fill = 0xFF0000FF;
	red->redraw();
	EXPECT_TRUE(platform->hasPendingDraw());
	// The empty job gives the next step an event to take; the redraw itself was only noted until
	// then.
	controller->postJob([] {});
	controller->processNextEvent();
	EXPECT_FALSE(platform->hasPendingDraw());
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFF0000FFu);
}

TEST_F(HeadlessWindowTest, OnlySeeThroughWindowsAndWindowsThatDrewNothingAreErased)
{
	// A half-transparent blue background over the platform's erased areas, or over nothing.
	constexpr uint32 kHalfBlue = 0x800000FFu;
	// That blue over an opaque colour, as the graphics library composes it.
	auto halfBlueOver = [](uint32 background) {
		auto channel = [background](int shift, uint32 source) {
			// 127 is what the alpha of 0x80 leaves of 255, and the added 127 rounds the division.
			// Over white, blue becomes 128 + (255 * 127 + 127) / 255 = 128 + 127 = 255.
			return (source + (((background >> shift) & 0xFF) * 127 + 127) / 255) << shift;
		};
		return 0xFF000000u | channel(16, 0) | channel(8, 0) | channel(0, 0x80);
	};
	for(uint32 style : {uint32(0), uint32(UWindow::kStyleTransparent)})
	{
		IPtr<UWindow> window = owned(new UWindow(Rect(50, 60, 250, 160), style, u"glass"));
		window->setBackgroundBrush(GTK::Brush(GTK::Color(kHalfBlue)));
		window->open();
		HeadlessWindow* glass = platformOf(*window);
		ASSERT_NE(glass, nullptr);
		// Opaque: drawn straight into the fresh buffer; see-through: over the platform background.
		const uint32 expected = style == 0 ? 0x80000080u : halfBlueOver(glass->getBackgroundColor());
		// The buffer holds premultiplied colour, so half-transparent full blue is stored as
		// 0x80000080 and not as 0x800000FF.
		EXPECT_EQ(glass->pixelAt(100, 50), expected) << style;
		window->closeAndRelease();
	}

	// A window that drew nothing shows the platform background in the areas it was asked for.
	openWindow();
	controller->flush();
	toolkitWindow->close();
	// The toolkit window is closed but not released, so the platform window still exists and can
	// be shown without any views to paint it.
	platform->show(true, UI::Platform::IWindow::kDoNotActivate);
	platform->setBackgroundColor(0xFF00FF00u);
	platform->invalidateRect({{0, 0}, {30, 30}});
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFF00FF00u);
}

TEST_F(HeadlessWindowTest, ACaptureSavedAsPngReadsBackWithTheSamePixels)
{
	openWindow();
	IPtr<Graphics::IPlatformBitmap> shot = platform->capture();
	std::string png;
	ASSERT_TRUE(UI::Platform::Headless::PngWriter::encode(shot, png));
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(png.data(), int64(png.size())));
	IPtr<Graphics::IPlatformBitmap> decoded = GTK::decodeBitmap(stream);
	ASSERT_TRUE(decoded);
	double width = 0, height = 0;
	decoded->getPixelSize(width, height);
	EXPECT_EQ(width, 200);
	EXPECT_EQ(height, 100);
	IPtr<Graphics::IPixelAccess> access = owned(decoded->lock(1));
	ASSERT_TRUE(access);
	// The bytes lie in memory as B, G, R, A and are put together as ARGB, the form that pixelAt
	// returns.
	auto pixel = [&](int32 x, int32 y) {
		const uint8* p = access->getRow(y) + x * 4;
		return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | uint32(p[0]);
	};
	EXPECT_EQ(pixel(20, 20), platform->pixelAt(20, 20));
	EXPECT_EQ(pixel(5, 5), platform->pixelAt(5, 5));
	EXPECT_FALSE(UI::Platform::Headless::PngWriter::encode(nullptr, png));
	// Encoding succeeds here; it is opening the file in a folder that does not exist that fails.
	EXPECT_FALSE(UI::Platform::Headless::PngWriter::write(shot, "/nonexistent-folder/shot.png"));
}

TEST_F(HeadlessWindowTest, ClosingTheToolkitWindowDestroysThePlatformWindow)
{
	openWindow();
	// Taken before closing, since the check afterwards needs the handle the window had.
	void* handle = toolkitWindow->getNativeWindow();
	ASSERT_NE(controller->findWindow(handle), nullptr);
	toolkitWindow->closeAndRelease();
	EXPECT_EQ(controller->findWindow(handle), nullptr);
	EXPECT_EQ(toolkitWindow->getPlatformWindow(), nullptr);
	// An unknown handle is refused without being looked at.
	int unrelated = 0;
	EXPECT_EQ(controller->findWindow(&unrelated), nullptr);
}

} // namespace
} // namespace Quillmark::HeadlessTesting

namespace Quillmark::HeadlessTesting {
namespace {

// Notes for each change whether a modal mode was entered or left, in order and without regard to
// the window. It lives on the stack, hence the constant reference counts.
class ModalRecorder : public UI::Platform::IModalModeListener
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void modalModeChanged(UI::Platform::IWindow*, bool entering) override { log.push_back(entering); }

	std::vector<bool> log;
};

class HeadlessModalTest : public HeadlessTest
{
};

// runModal(0) enters a loop and returns when runModal(2) is called on the same window. The first
// job runs in the outer loop at depth 1 and starts the inner loop, where the second job sees depth
// 2 and ends it; back at depth 1, the first job goes on and ends the outer loop.
TEST_F(HeadlessModalTest, ModalLoopsNestAndEndFromPostedJobs)
{
	IPtr<UWindow> outer = owned(new UWindow(Rect(10, 10, 110, 110), 0, u"outer"));
	IPtr<UWindow> inner = owned(new UWindow(Rect(20, 20, 120, 120), 0, u"inner"));
	outer->open();
	inner->open();
	UI::Platform::IWindow* outerWindow = outer->getPlatformWindow();
	UI::Platform::IWindow* innerWindow = inner->getPlatformWindow();
	ModalRecorder recorder;
	UI::Platform::getEventHandler()->addModalModeListener(&recorder);

	std::vector<int32> depths;
	// Posted before the loop starts, because runModal(0) below does not return until this job has
	// ended it.
	controller->postJob([&] {
		depths.push_back(controller->getModalDepth());
		controller->postJob([&] {
			depths.push_back(controller->getModalDepth());
			EXPECT_EQ(controller->getModalWindow(), platformOf(*inner));
			innerWindow->runModal(2);
		});
		innerWindow->runModal(0);
		depths.push_back(controller->getModalDepth());
		outerWindow->runModal(2);
	});
	outerWindow->runModal(0);

	EXPECT_EQ(depths, (std::vector<int32>{1, 2, 1}));
	EXPECT_EQ(controller->getModalDepth(), 0);
	EXPECT_EQ(outerWindow->getModalState(), 2);
	EXPECT_EQ(recorder.log, (std::vector<bool>{true, true, false, false}));
	// Removed while the recorder still exists, as it goes away with the test.
	UI::Platform::getEventHandler()->removeModalModeListener(&recorder);
	inner->closeAndRelease();
	outer->closeAndRelease();
}

TEST_F(HeadlessModalTest, AModalLoopThatNeverEndsFailsInsteadOfHanging)
{
	std::vector<std::string> failures;
	// The fixture's platform would wait 10 seconds and fail the test, so it is replaced by one
	// with a guard of 50 ms that collects its failures. The fixture's controller was fetched
	// before this change, and the test works through the window instead.
	UI::Platform::Headless::uninstall();
	auto options = testOptions();
	options.loopGuard = std::chrono::milliseconds(50);
	options.onFailure = [&failures](const std::string& text) { failures.push_back(text); };
	ASSERT_TRUE(UI::Platform::Headless::install(options));
	IPtr<UWindow> dialog = owned(new UWindow(Rect(10, 10, 110, 110), 0, u"dialog"));
	dialog->open();
	dialog->getPlatformWindow()->runModal(0);
	EXPECT_EQ(failures.size(), 1u);
	// The guard leaves the window in the same state as a regular end, so a caller sees a finished
	// dialog.
	EXPECT_EQ(dialog->getPlatformWindow()->getModalState(), 2);
	dialog->closeAndRelease();
}

// A loop with nothing scripted and nothing due sleeps until its sources have work (here a timer),
// rather than going round at once and taking a core from the threads it waits for.
TEST_F(HeadlessModalTest, AModalLoopWithNothingToDoSleepsUntilATimerEndsIt)
{
	IPtr<UWindow> dialog = owned(new UWindow(Rect(10, 10, 110, 110), 0, u"dialog"));
	dialog->open();
	UI::Platform::IWindow* window = dialog->getPlatformWindow();
	Host::RunLoop& loop = Host::RunLoop::main();
	// Counts the turns of the loop. One turn per 16 ms makes about 13 in 200 ms, so the limit of
	// 60 leaves room for other wake-ups.
	int rounds = 0;
	const Host::RunLoop::Id counter = loop.addIdleHandler(Host::RunLoop::kIdleJobQueue + 1, [&rounds] {
		rounds++;
		return false;
	});
	const Host::RunLoop::Id ending =
	    loop.addTimer(std::chrono::milliseconds(200), std::chrono::milliseconds(0), [window] { window->runModal(2); });
	window->runModal(0);
	// Both handlers are taken off before the window and the counter they refer to go away.
	loop.removeTimer(ending);
	loop.removeIdleHandler(counter);
	EXPECT_EQ(window->getModalState(), 2);
	// A round at most every 16 ms, some more for the platform's own wake-ups; a loop that turns
	// without waiting goes round thousands of times in 200 ms.
	EXPECT_LT(rounds, 60);
	dialog->closeAndRelease();
}

} // namespace
} // namespace Quillmark::HeadlessTesting
