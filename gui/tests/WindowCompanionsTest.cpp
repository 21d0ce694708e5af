// The window's companions: the resize animation on the test clock, close callbacks, and the
// pre-render queue inline and on a test dispatcher.
#include "WindowTestSupport.h"

#include "core/Dispatcher.h"
#include "gui/UAnimator.h"
#include "gui/window/ParallelQueue.h"
#include "gui/window/UWindowResizeAnimation.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/DirtyRectList.h"

#include <atomic>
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

// Runs apply's indexes on threads of its own, all at once.
class ThreadDispatcher : public Dispatcher
{
public:
	void apply(QoS, size_t count, const std::function<void(size_t)>& function) override
	{
		calls++;
		std::vector<std::thread> threads;
		for(size_t index = 0; index < count; index++)
			threads.emplace_back([&function, index] { function(index); });
		for(std::thread& thread : threads)
			thread.join();
	}
	std::atomic<int32> calls{0};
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

	auto dispatcher = std::make_shared<ThreadDispatcher>();
	Dispatcher::setInstance(dispatcher);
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
	EXPECT_EQ(dispatcher->calls, 1);

	// A pass without jobs does not wait on the dispatcher.
	listener.jobs.clear();
	window->invalidRect(window->getClientBounds());
	controller->flush();
	EXPECT_EQ(dispatcher->calls, 1);
	UWindow::removePreRenderListener(window, &listener);
	Dispatcher::setInstance(nullptr);
	window->closeAndRelease();
}

} // namespace
} // namespace Quillmark::WindowTesting
