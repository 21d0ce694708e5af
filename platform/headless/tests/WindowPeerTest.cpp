/*
 * Checks the layer between a toolkit window and its platform window: the peer that receives
 * platform events and the wrapper through which the toolkit steers the window. Sizes are
 * multiplied by the render scale on the way out, and mouse positions are divided by it on the way
 * in. The tests send events through the headless controller or straight to the peer, and also look
 * at a destroyed window and at the null platform. The tests that replace the log service or
 * uninstall the headless platform undo that before they end, because both are shared by the whole
 * process.
 */
#include "HeadlessTestSupport.h"

#include "core/Logging.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/WindowPeer.h"
#include "ui/platform/NoFactory.h"

#include <limits>

namespace Quillmark::HeadlessTesting {
namespace {

using UI::Platform::DragEventRecord;
using UI::Platform::KeyEventRecord;
using UI::Platform::MouseEventRecord;
using UI::Platform::WheelEventRecord;

// A logging component whose one logger keeps the lines of its channel with their levels.
struct TraceLogger : Logging::NopLogger
{
	const char8* name() override { return channel.c_str(); }
	int32 log(int32 level, const char8* message) override
	{
		// The level is kept with the text because the trace test tells mouse moves, level 0, from
		// the other events, level 1.
		lines.push_back({level, message});
		return 0;
	}
	std::string channel;
	std::vector<std::pair<int32, std::string>> lines;
};

// Its reference counts are constants, since the one instance is static and is not deleted through
// release.
struct TraceComponent : Logging::ILoggingComponent
{
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = iid == Logging::ILoggingComponent::iid ? static_cast<Logging::ILoggingComponent*>(this) : nullptr;
		return *obj ? ResultOk : ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult initialize(FUnknown*) override { return ResultOk; }
	tresult terminate() override { return ResultOk; }
	int32 releaseLogger(Logging::ILogger*) override { return 0; }
	Logging::ILogger* getLogger(const char8* channel) override
	{
		// Any channel gets the same logger, which takes the name last asked for. That is how the
		// test learns which channel the tracing uses.
		logger.channel = channel;
		return &logger;
	}
	TraceLogger logger;
};

TraceComponent traceComponent;

// Takes the place of the service lookup and knows the logging component only; other classes get
// null.
FUnknown* findTraceService(const FUID& classId)
{
	return classId == Logging::ILoggingComponent::iid ? &traceComponent : nullptr;
}

class WindowPeerTest : public HeadlessTest
{
protected:
	void TearDown() override
	{
		if(toolkitWindow)
			toolkitWindow->closeAndRelease();
		toolkitWindow.reset();
		HeadlessTest::TearDown();
	}

	// An open window at (40, 30) with a client area of 100 x 80 and a view at (10, 10, 30, 30).
	void openWindow(double renderScale)
	{
		toolkitWindow = owned(new UWindow(Rect(40, 30, 140, 110), 0, u"peer"));
		// The scale is set before the window opens, so the platform window has its scaled size
		// from the start.
		toolkitWindow->setRenderScaleFactor(renderScale);
		view = add(toolkitWindow, Rect(10, 10, 30, 30), "view", 0xFF00FF00);
		toolkitWindow->open();
		platform = platformOf(*toolkitWindow);
	}

	IPtr<UWindow> toolkitWindow;
	// Borrowed from the window, as platform is; neither may be used once the window is closed.
	ViewTesting::PaintView* view = nullptr;
	HeadlessWindow* platform = nullptr;
};

TEST_F(WindowPeerTest, RenderScalesScaleFramesOutAndMouseAndDrawingIn)
{
	for(double scale : {1.0, 2.0})
	{
		SCOPED_TRACE(scale);
		openWindow(scale);
		ASSERT_NE(platform, nullptr);
		// The size grows with the scale, the origin stays.
		EXPECT_EQ(platform->getFrame(), (Geometry::Rect{{40, 30}, {100 * scale, 80 * scale}}));
		controller->flush();
		// The view covers (10, 10)-(30, 30) in toolkit units, scale times that in points.
		EXPECT_EQ(platform->pixelAt(20 * scale, 20 * scale), 0xFF00FF00u);
		// The view ends at 30, so 35 lies outside it at either scale; at scale 2 the pixel looked
		// at is 70, 70.
		EXPECT_NE(platform->pixelAt(35 * scale, 35 * scale), 0xFF00FF00u);
		view->log.clear();
		// At scale 2 the click lands at 30, 24 in points, which is 15, 12 in toolkit units. Less
		// the view's origin of 10, 10 that makes the expected "5,2".
		controller->postClick(platform, 15 * scale, 12 * scale);
		controller->processAll();
		EXPECT_NE(std::find(view->log.begin(), view->log.end(), "down 5,2"), view->log.end());
		// Closed inside the loop, because openWindow overwrites the pointer in the next round.
		toolkitWindow->closeAndRelease();
		toolkitWindow.reset();
	}
}

TEST_F(WindowPeerTest, TheSameScaleTwiceDoesNothingAndBadScalesAreRefused)
{
	openWindow(2.0);
	void* scaling = nullptr;
	ASSERT_EQ(toolkitWindow->getPlatformWindow()->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling),
	          ResultOk);
	// Both the platform wrapper and the toolkit window take a scale, so each has to refuse the bad
	// values by itself.
	IPtr<UI::Platform::IRenderScalableWindow> scalable = owned(static_cast<UI::Platform::IRenderScalableWindow*>(scaling));
	for(double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
	{
		scalable->setRenderScaleFactor(bad);
		toolkitWindow->setRenderScaleFactor(bad);
	}
	EXPECT_EQ(scalable->getRenderScaleFactor(), 2.0);
	EXPECT_EQ(toolkitWindow->getRenderScaleFactor(), 2.0);
	// Clears the drawing left from opening the window, so that a pending draw afterwards could
	// only come from setting the scale again.
	controller->flush();
	scalable->setRenderScaleFactor(2.0);
	EXPECT_FALSE(platform->hasPendingDraw());
}

TEST_F(WindowPeerTest, KeyKindsAndDropAnswers)
{
	openWindow(1.0);
	// Built without owned, the pointer adds a reference of its own and leaves the window's
	// untouched.
	IPtr<UI::Platform::IWindowPeer> peer(platform->getPeer());
	KeyEventRecord other;
	// 7 is not a kind of key event the peer knows, and it has to say so instead of guessing.
	other.kind = 7;
	EXPECT_EQ(peer->onKeyEvent(other), ResultInvalidArgument);
	// Every drag is refused by the window so far: a drop refused answers 1, a move 0.
	int32 result = 0;
	DragEventRecord drop;
	drop.kind = DragEventRecord::kDrop;
	// The return value tells whether the event was handled, while result carries the window's own
	// answer to the drop.
	EXPECT_EQ(peer->onDragEvent(drop, result), ResultFalse);
	EXPECT_EQ(result, ResultNotImplemented);
	DragEventRecord move;
	move.kind = DragEventRecord::kMove;
	EXPECT_EQ(peer->onDragEvent(move, result), ResultOk);
}

TEST_F(WindowPeerTest, TracingWritesOneLinePerEventOnThePlatformChannel)
{
	openWindow(1.0);
	IPtr<UI::Platform::IWindowPeer> peer(platform->getPeer());
	// Logging is shut down first, so that the next trace line has to look for its component
	// through the new finder.
	Logging::shutdown();
	Logging::Detail::setServiceFinder(&findTraceService);
	UI::Platform::setEventTracing(true);
	EXPECT_TRUE(UI::Platform::isEventTracing());

	MouseEventRecord down;
	down.kind = MouseEventRecord::kDown;
	down.x = 12.5;
	down.y = 7;
	down.buttons = 1;
	down.modifiers = 4;
	down.flags = 0x1F;
	down.time = 1000;
	peer->onMouseEvent(down);
	MouseEventRecord move = down;
	move.kind = MouseEventRecord::kMove;
	peer->onMouseEvent(move);
	WheelEventRecord wheel;
	wheel.deltaY = -1;
	wheel.preciseDeltaY = -2.5;
	wheel.x = 3;
	wheel.y = 4;
	wheel.phase = 'B';
	wheel.time = 1001;
	peer->onMouseWheel(wheel);
	KeyEventRecord key;
	key.kind = KeyEventRecord::kUp;
	key.key = UKeyCode(u'a', 0, 0).getRaw();
	key.time = 1002;
	peer->onKeyEvent(key);
	UI::Platform::setEventTracing(false);
	// Sent with tracing off. The count of four lines below proves that it left no trace.
	peer->onMouseEvent(down);

	Logging::shutdown();
	// Without this, later tests would go on logging into traceComponent.
	Logging::Detail::setServiceFinder(nullptr);
	EXPECT_EQ(traceComponent.logger.channel, "Quillmark::Platform::Logger");
	const auto& lines = traceComponent.logger.lines;
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lines[0], (std::pair<int32, std::string>{1, "1000 | peer | Mouse Down | 12.5 | 7 | 1 | 4 | 0x1f"}));
	EXPECT_EQ(lines[1], (std::pair<int32, std::string>{0, "1000 | peer | Mouse Move | 12.5 | 7 | 1 | 4 | 0x1f"}));
	// Fields the test did not set appear as 0, here the horizontal deltas in front of -1 and -2.5.
	EXPECT_EQ(lines[2], (std::pair<int32, std::string>{1, "1001 | peer | MouseWheel | 0 | -1 | 0 | -2.5 | 3 | 4 | B | "}));
	EXPECT_EQ(lines[3].first, 1);
	// rfind with position 0 can match only at the very start, so this compares the beginning of
	// the line and leaves its end open.
	EXPECT_EQ(lines[3].second.rfind("1002 | peer | Key Up | 0x61 | 0x0 | 0x0 | ", 0), 0u);
}

TEST_F(WindowPeerTest, ADestroyedWindowsPeerReachesNothing)
{
	openWindow(1.0);
	// Peer and wrapper are held by references of their own, so both objects outlive the platform
	// window and can be questioned afterwards.
	IPtr<UI::Platform::IWindowPeer> peer(platform->getPeer());
	IPtr<UI::Platform::IWindow> wrapper(toolkitWindow->getPlatformWindow());
	toolkitWindow->destroyPlatformWindow();
	MouseEventRecord down;
	down.kind = MouseEventRecord::kDown;
	// With the window gone there is nobody to pass the event to, and the peer reports it as not
	// handled.
	EXPECT_EQ(peer->onMouseEvent(down), ResultFalse);
	Geometry::Rect frame;
	Geometry::Rect client;
	EXPECT_EQ(peer->getFrameAndClientRect(frame, client), ResultFalse);
	// The wrapper of a destroyed window only stores a new scale.
	void* scaling = nullptr;
	ASSERT_EQ(wrapper->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling), ResultOk);
	IPtr<UI::Platform::IRenderScalableWindow> scalable = owned(static_cast<UI::Platform::IRenderScalableWindow*>(scaling));
	scalable->setRenderScaleFactor(3.0);
	EXPECT_EQ(scalable->getRenderScaleFactor(), 3.0);
}

TEST_F(WindowPeerTest, OnTheNullPlatformTheWrapperAnswersNeutrally)
{
	// Takes the headless platform away, so that createWindow has only the null platform to build
	// on.
	UI::Platform::Headless::uninstall();
	IPtr<UWindow> plain = owned(new UWindow(Rect(0, 0, 50, 50), 0, u"plain"));
	IPtr<UI::Platform::IWindow> window = owned(UI::Platform::createWindow(plain, nullptr, nullptr, 1));
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->getNativeHandle(), nullptr);
	EXPECT_EQ(window->getModalState(), 2);
	double scale = 5;
	EXPECT_EQ(window->captureImage(scale, nullptr), nullptr);
	EXPECT_EQ(window->embedPlugView(nullptr, {}), ResultNotImplemented);
	void* scroller = nullptr;
	EXPECT_EQ(window->queryInterface(UI::Platform::IWindowPixelScrollRect::iid, &scroller), ResultNoInterface);
	void* scaling = nullptr;
	ASSERT_EQ(window->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling), ResultOk);
	IPtr<UI::Platform::IRenderScalableWindow> scalable = owned(static_cast<UI::Platform::IRenderScalableWindow*>(scaling));
	scalable->setRenderScaleFactor(2.0); // no peer to ask: only stored
	EXPECT_EQ(scalable->getRenderScaleFactor(), 2.0);
	window->show(true, 0);
	window->destroy();
	// Puts the headless platform back for the fixture's teardown, which follows this test.
	ASSERT_TRUE(UI::Platform::Headless::install(testOptions()));
}

// Values beyond the range stop at its ends, not-a-number becomes 0, and fractions are cut towards
// zero, so -2.9 gives -2. Two scales near 1.0 count as the same when one epsilon apart, but not at
// four.
TEST(WindowPeerConversionTest, DoublesSaturateOnTheWayToIntegers)
{
	EXPECT_EQ(UI::Platform::saturateToInt32(1e300), std::numeric_limits<int32>::max());
	EXPECT_EQ(UI::Platform::saturateToInt32(-1e300), std::numeric_limits<int32>::min());
	EXPECT_EQ(UI::Platform::saturateToInt32(std::nan("")), 0);
	EXPECT_EQ(UI::Platform::saturateToInt32(-2.9), -2);
	EXPECT_TRUE(UI::Platform::isSameScale(1.0, 1.0 + std::numeric_limits<double>::epsilon()));
	EXPECT_FALSE(UI::Platform::isSameScale(1.0, 1.0 + 4 * std::numeric_limits<double>::epsilon()));
}

} // namespace
} // namespace Quillmark::HeadlessTesting
