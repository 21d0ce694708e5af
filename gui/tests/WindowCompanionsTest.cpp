// The window's companions: the resize animation on the test clock, close callbacks, and the
// pre-render queue inline and on a test dispatcher.
#include "WindowTestSupport.h"

#include "core/Dispatcher.h"
#include "gui/UAnimator.h"
#include "gui/window/ParallelQueue.h"
#include "gui/window/UWindowResizeAnimation.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/DirtyRectList.h"
#include "ui/platform/IWindowPeer.h"

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

namespace Quillmark::WindowTesting {
namespace {

class WindowCompanionsTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UAnimator::setClock([this] { return time; });
	}
	void TearDown() override
	{
		UAnimator::setClock(nullptr);
		WindowCoreTest::TearDown();
	}
	void tickAt(uint64 milliseconds)
	{
		time = milliseconds;
		UAnimator::instance()->tick();
	}
	uint64 time = 1000;
};

TEST_F(WindowCompanionsTest, AResizeAnimationEndsAtItsTargetUnlessAnotherStopsIt)
{
	IPtr<CountedWindow> window = makeWindow(Rect(0, 0, 100, 100));
	window->open();
	window->animateResize(Rect(100, 100, 300, 300), 100);
	ASSERT_NE(window->getResizeAnimation(), nullptr);
	tickAt(1050);
	Rect midway = window->getFrameRect();
	EXPECT_GT(midway.left, 0);
	EXPECT_LT(midway.left, 100);

	// A second one stops the first where it stands and starts from there.
	window->animateResize(Rect(0, 0, 150, 120), 100);
	EXPECT_EQ(window->getFrameRect(), midway);
	EXPECT_EQ(UAnimator::instance()->countRunning(), 1);
	tickAt(1200);
	EXPECT_EQ(window->getFrameRect(), Rect(0, 0, 150, 120));
	EXPECT_EQ(window->getResizeAnimation(), nullptr);
	EXPECT_FALSE(UAnimator::isAnimating(window));

	// Closing midway leaves the window at the target.
	window->animateResize(Rect(10, 20, 410, 320), 100);
	tickAt(1250);
	EXPECT_NE(window->getFrameRect(), Rect(10, 20, 410, 320));
	window->closeAndRelease();
	EXPECT_EQ(window->getFrameRect(), Rect(10, 20, 410, 320));
	EXPECT_EQ(window->getResizeAnimation(), nullptr);
	EXPECT_EQ(UAnimator::instance()->countRunning(), 0);
}

TEST_F(WindowCompanionsTest, AnimatedEdgesSaturateInsteadOfOverflowing)
{
	IPtr<CountedWindow> window = makeWindow(Rect(-2147483000, 0, 100, 100));
	IPtr<UWindowResizeAnimation> animation = owned(
	    new UWindowResizeAnimation(window, Rect(-2147483000, 0, 100, 100), Rect(2147483000, 0, 2147483647, 100)));
	animation->setAnimatedValue(-1, 1.5);
	EXPECT_EQ(window->getFrameRect().left, 2147483647);
	animation->setAnimatedValue(-1, std::nan(""));
	EXPECT_EQ(window->getFrameRect().left, 2147483647);
	// A stopped animation leaves the window where it stands.
	animation->stop();
	animation.reset();
	EXPECT_EQ(window->getFrameRect().left, 2147483647);
}

TEST_F(WindowCompanionsTest, CloseCallbacksRunOnceAndEmptyOnesAreNotKept)
{
	IPtr<CountedWindow> window = makeWindow();
	int32 runs = 0;
	addWindowCloseCallback(window, std::function<void()>());
	addWindowCloseCallback(window, [&runs] { runs++; });
	const std::function<void()> copied = [&runs] { runs += 10; };
	addWindowCloseCallback(window, copied);
	window->open();
	window->closeAndRelease();
	// Without an event queue the callbacks run at once rather than never.
	EXPECT_EQ(runs, 11);
	window.reset();
	EXPECT_EQ(runs, 11);
}

// A listener that adds jobs to the pre-render queue of each pass.
class JobListener : public UI::WindowRenderListenerAdapter
{
public:
	void windowPreRender(const UI::PreRenderEvent& event) override
	{
		for(auto& job : jobs)
			event.jobs->addJob(job);
		event.jobs->addJob(std::function<void()>());
	}
	std::vector<std::function<void()>> jobs;
};

// Notes whether the slow job had finished when the view was drawn.
class JobCheckView : public UView
{
public:
	JobCheckView(const std::atomic<bool>& done) : UView(Rect(0, 0, 40, 40), nullptr), done(done) {}
	int32 draw(const Rect& updateRect) override
	{
		draws++;
		drewAfterJob = done.load();
		return UView::draw(updateRect);
	}
	const std::atomic<bool>& done;
	int32 draws = 0;
	bool drewAfterJob = false;
};

// A fixed scale reaches the platform window as a function it asks each time; values that
// are not finite or below 0 are refused.
TEST_F(WindowCompanionsTest, AFixedScaleIsAskedOfTheWindowWhenThePlatformScales)
{
	IPtr<CountedWindow> unscaled = makeWindow();
	unscaled->open();
	EXPECT_EQ(platformOf(*unscaled)->getCustomScalingFunction(), nullptr);
	unscaled->closeAndRelease();

	IPtr<CountedWindow> window = makeWindow();
	window->setFixedScaleFactor(1.5);
	window->open();
	UI::Platform::ICustomScalingFunction* function = platformOf(*window)->getCustomScalingFunction();
	ASSERT_NE(function, nullptr);
	EXPECT_EQ(function->getScaleFactor(), 1.5);
	for(double refused : {std::nan(""), double(INFINITY), -1.0})
		window->setFixedScaleFactor(refused);
	EXPECT_EQ(window->getFixedScaleFactor(), 1.5);
	window->setFixedScaleFactor(2.0);
	function = platformOf(*window)->getCustomScalingFunction();
	ASSERT_NE(function, nullptr);
	EXPECT_EQ(function->getScaleFactor(), 2.0);
	window->closeAndRelease();
}

// Runs every queued job on a thread of its own at once; a synchronous job waits for all of
// them first.
class ThreadDispatcher : public Dispatcher
{
public:
	~ThreadDispatcher() override { joinAll(); }
	void apply(QoS, size_t count, const std::function<void(size_t)>& function) override
	{
		for(size_t index = 0; index < count; index++)
			function(index);
	}
	QueueHandle createQueue(const char8* name, QueueKind kind, QoS) override
	{
		queueName = name;
		queueKind = kind;
		return this;
	}
	void releaseQueue(QueueHandle handle) override { released += handle == this ? 1 : 100; }
	void dispatchAsync(QueueHandle, std::function<void()>&& job) override
	{
		threads.emplace_back([job = std::move(job)] { job(); });
	}
	void dispatchSync(QueueHandle, std::function<void()>&& job) override
	{
		joinAll();
		syncCalls++;
		job();
	}
	void joinAll()
	{
		for(std::thread& thread : threads)
			thread.join();
		threads.clear();
	}

	std::string queueName;
	QueueKind queueKind = QueueKind::kSerial;
	int32 syncCalls = 0;
	int32 released = 0;
	std::vector<std::thread> threads;
};

TEST_F(WindowCompanionsTest, PreRenderJobsRunInlineWithoutADispatcherAndAreAwaitedWithOne)
{
	std::vector<int32> order;
	{
		ParallelQueue queue;
		ASSERT_TRUE(queue.isInline());
		for(int32 n : {1, 2, 3})
			queue.addJob([&order, n] { order.push_back(n); });
		queue.addJob(std::function<void()>());
		EXPECT_EQ(order, (std::vector<int32>{1, 2, 3}));
		EXPECT_EQ(queue.getCount(), 3);
	}

	// Start-up makes the parallel "UWindow PreRender" queue of the installed dispatcher.
	auto dispatcher = std::make_shared<ThreadDispatcher>();
	Dispatcher::setInstance(dispatcher);
	EXPECT_TRUE(initParallelQueue());
	ASSERT_NE(getPreRenderQueue(), nullptr);
	EXPECT_EQ(dispatcher->queueName, "UWindow PreRender");
	EXPECT_EQ(dispatcher->queueKind, Dispatcher::QueueKind::kParallel);
	IPtr<CountedWindow> window = makeWindow(Rect(0, 0, 40, 40));
	window->open();
	JobListener listener;
	std::atomic<bool> slowDone{false};
	listener.jobs.push_back([&slowDone] {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		slowDone = true;
	});
	ASSERT_TRUE(UWindow::addPreRenderListener(window, &listener));
	auto* view = new JobCheckView(slowDone);
	window->addView(view);
	window->invalidRect(window->getClientBounds());
	controller->flush();
	EXPECT_TRUE(slowDone);
	EXPECT_GT(view->draws, 0);
	EXPECT_TRUE(view->drewAfterJob);
	EXPECT_EQ(dispatcher->syncCalls, 1);

	// A pass without jobs does not wait on the queue.
	listener.jobs.clear();
	window->invalidRect(window->getClientBounds());
	controller->flush();
	EXPECT_EQ(dispatcher->syncCalls, 1);
	UWindow::removePreRenderListener(window, &listener);

	// The end step hands the queue back to its dispatcher; later passes run inline again.
	endPreRenderQueue();
	EXPECT_EQ(dispatcher->released, 1);
	EXPECT_TRUE(ParallelQueue().isInline());
	Dispatcher::setInstance(nullptr);
	window->closeAndRelease();
}

} // namespace
} // namespace Quillmark::WindowTesting
