// Pre-rendering per window size with the view core's windows: requests, the window's pre-render
// step, closing windows, removing painters, and painters released while their jobs wait.

#include "core/JobQueue.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "gui/painters/PreRenderer.h"
#include "gui/tests/ViewTestSupport.h"
#include "ui/context/IParallelJobQueue.h"
#include "ui/context/IWindowContext.h"
#include "ui/context/UIEvents.h"
#include "ui/context/WindowContext.h"

#include <algorithm>
#include <thread>

namespace Quillmark::ViewTesting {

namespace PreRendererTestDetail {

using Painters::PreRenderer;

// Logs what it renders and where it is destroyed.
class LoggingPainter : public Painters::Painter
{
public:
	explicit LoggingPainter(std::vector<std::string>* log) : Painter({10, 10}), log(log) {}
	~LoggingPainter() override
	{
		// "Main" here means the thread that constructed the painter, so the entry tells whether
		// the last reference was dropped on the test's own thread.
		log->push_back(std::this_thread::get_id() == mainThread ? "destroyed on main" : "destroyed elsewhere");
	}

	Graphics::IPlatformBitmap* render(const Geometry::IntSize& size) override
	{
		log->push_back("render " + std::to_string(size.width) + "x" + std::to_string(size.height));
		// detach gives up the smart pointer's hold, because the interface returns a raw bitmap
		// pointer.
		return GTK::Testing::platformBitmap(size.width, size.height).detach();
	}

	std::vector<std::string>* log;
	std::thread::id mainThread = std::this_thread::get_id();
};

// Keeps the jobs instead of running them.
class KeptJobs : public UI::IParallelJobQueue
{
public:
	// A kept job also keeps whatever it captured, until the vector is cleared. The release test
	// below depends on that.
	void addJob(std::function<void()>&& job) override { jobs.push_back(std::move(job)); }
	void addJob(const std::function<void()>& job) override { jobs.push_back(job); }

	std::vector<std::function<void()>> jobs;
};

class PreRendererTest : public ViewTest
{
protected:
	void TearDown() override
	{
		// The pre-renderer is reached through a global instance, so a request left behind would
		// leak into the next test. Checking before the base teardown blames the test that left it.
		EXPECT_TRUE(PreRenderer::instance().getTable().empty());
		ViewTest::TearDown();
	}

	Core::RefPtr<Painters::Painter> makePainter()
	{
		// Adopts the reference that new created instead of adding one; otherwise resetting the
		// RefPtr could not destroy the painter.
		return Core::RefPtr<Painters::Painter>::adopt(new LoggingPainter(&log));
	}
	bool subscribed(UWindow* target)
	{
		// Reads the subscription off the window's context, which works as long as nothing else
		// listens for rendering there. A window without a context counts as not subscribed.
		UI::IWindowContext* context = UI::getWindowContext(*target->getUIView());
		return context && context->hasRenderListeners();
	}
	void preRenderEvent(UWindow* target, UI::IParallelJobQueue* jobs)
	{
		// Calls the handler directly, without drawing, so the test decides which queue receives
		// the jobs. The cast through IDependent picks one definite FUnknown base of the window.
		PreRenderer::instance().windowPreRender(
		    UI::PreRenderEvent{nullptr, jobs, static_cast<FUnknown*>(static_cast<IDependent*>(target))});
	}

	std::vector<std::string> log;
};

TEST_F(PreRendererTest, SmallSizesRenderInTheEventLargerOnesBecomeJobs)
{
	Core::RefPtr<Painters::Painter> painter = makePainter();
	PreRenderer& preRenderer = PreRenderer::instance();
	// A zero in either dimension is refused before anything is stored, so the window is not
	// subscribed either.
	preRenderer.addRequest(painter.get(), {0, 10}, window);
	preRenderer.addRequest(painter.get(), {10, 0}, window);
	EXPECT_TRUE(preRenderer.getTable().empty());
	EXPECT_FALSE(subscribed(window));

	painter->requestPreRender({10, 10}, window);
	// The repeated size collapses into the first request: the log below shows a single 10x10
	// render.
	painter->requestPreRender({10, 10}, window);
	painter->requestPreRender({10, 11}, window);
	EXPECT_TRUE(subscribed(window));
	KeptJobs jobs;
	preRenderEvent(window, &jobs);
	EXPECT_EQ(log, (std::vector<std::string>{"render 10x10"}));
	// 10x10 was rendered inside the event and 10x11 was queued, so the boundary lies between these
	// two sizes.
	ASSERT_EQ(jobs.jobs.size(), 1u);
	jobs.jobs[0]();
	EXPECT_EQ(log, (std::vector<std::string>{"render 10x10", "render 10x11"}));
	// Done: out of the table and unsubscribed; a cached size is not asked for again.
	EXPECT_TRUE(preRenderer.getTable().empty());
	EXPECT_FALSE(subscribed(window));
	painter->requestPreRender({10, 10}, window);
	EXPECT_TRUE(preRenderer.getTable().empty());
	painter->requestPreRender({30, 30}, window);
	EXPECT_TRUE(subscribed(window));

	// The window's own drawing pass runs the step (its jobs at once: no dispatcher queue).
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	renderWindow(*window, bitmap);
	EXPECT_EQ(log.back(), "render 30x30");
	EXPECT_FALSE(subscribed(window));
}

TEST_F(PreRendererTest, ClosedWindowsLoseTheirRequests)
{
	Core::RefPtr<Painters::Painter> painter = makePainter();
	painter->requestPreRender({40, 40}, window);
	window->close();
	EXPECT_TRUE(PreRenderer::instance().getTable().empty());
	EXPECT_FALSE(subscribed(window));
	KeptJobs jobs;
	// Even if the event still arrives after closing, there is no request left to turn into a job.
	preRenderEvent(window, &jobs);
	EXPECT_TRUE(jobs.jobs.empty());
	EXPECT_TRUE(log.empty());

	// A window destroyed while it still has requests is forgotten too.
	IPtr<UWindow> other = owned(static_cast<UWindow*>(new URenderWindow(Rect(0, 0, 50, 50), 0, u"other")));
	other->open();
	painter->requestPreRender({40, 40}, other);
	EXPECT_EQ(PreRenderer::instance().getTable().size(), 1u);
	// Drops the window without calling close, so the entry has to disappear through the window's
	// destruction.
	other.reset();
	EXPECT_TRUE(PreRenderer::instance().getTable().empty());
}

TEST_F(PreRendererTest, RemovingAPainterDropsTheWindowsItAloneHadRequests)
{
	IPtr<UWindow> second = owned(static_cast<UWindow*>(new URenderWindow(Rect(0, 0, 50, 50), 0, u"second")));
	second->open();
	Core::RefPtr<Painters::Painter> painter = makePainter();
	Core::RefPtr<Painters::Painter> other = makePainter();
	painter->requestPreRender({20, 20}, window);
	painter->requestPreRender({20, 20}, second);
	other->requestPreRender({25, 25}, second);
	// The first window had requests from this painter alone and loses its entry; the second keeps
	// its entry because of the 25x25 request of the other painter.
	PreRenderer::instance().removePreRenderer(painter.get());
	EXPECT_EQ(PreRenderer::instance().getTable().size(), 1u);
	EXPECT_FALSE(subscribed(window));
	EXPECT_TRUE(subscribed(second));
	// The painter's destruction removes it as well.
	other.reset();
	EXPECT_TRUE(PreRenderer::instance().getTable().empty());
	EXPECT_FALSE(subscribed(second));
	second->close();
}

TEST_F(PreRendererTest, APainterReleasedWhileItsJobWaitsIsFreedOnTheMainThreadAfterTheJob)
{
	Core::RefPtr<Painters::Painter> painter = makePainter();
	painter->requestPreRender({20, 20}, window);
	painter->requestPreRender({21, 20}, window);
	KeptJobs jobs;
	preRenderEvent(window, &jobs);
	ASSERT_EQ(jobs.jobs.size(), 2u);
	// The waiting jobs still hold the painter: the log stays empty, without a "destroyed" line.
	painter.reset();
	EXPECT_TRUE(log.empty());

	std::thread worker([&jobs] {
		for(auto& job : jobs.jobs)
			job();
		// Clearing on the worker drops the jobs' references there, the case in which the painter
		// could be destroyed on the wrong thread.
		jobs.jobs.clear();
	});
	worker.join();
	ASSERT_EQ(log.size(), 2u);
	// Sorted because the order of the two jobs is not part of what is promised.
	std::sort(log.begin(), log.end());
	EXPECT_EQ(log, (std::vector<std::string>{"render 20x20", "render 21x20"}));
	// The destruction was handed to the main job queue; it happens when this thread processes that
	// queue, which adds the third entry.
	Threading::getJobQueue().processAll();
	ASSERT_EQ(log.size(), 3u);
	EXPECT_EQ(log.back(), "destroyed on main");
}

TEST(PreRendererSizes, HashWrapsIn32BitsAndSignExtends)
{
	// The expected values follow width + height × 0x3FFFFFFF in 32 bits, then widened with the
	// sign: {1, 1} gives 1 + 0x3FFFFFFF = 0x40000000.
	PreRenderer::SizeHash hash;
	EXPECT_EQ(hash({3, 0}), size_t(3));
	EXPECT_EQ(hash({1, 1}), size_t(0x40000000));
	// 2 × 0x3FFFFFFF = 0x7FFFFFFE; + 2 wraps to 0x80000000, which is negative.
	EXPECT_EQ(hash({2, 2}), static_cast<size_t>(int64(INT32_MIN)));
	EXPECT_EQ(hash({-1, 0}), static_cast<size_t>(int64(-1)));
	// Computed with unsigned literals, where wrapping is defined. The product wraps to 0x40000001,
	// and adding 0x7FFFFFFF gives 0xC0000000, negative again.
	EXPECT_EQ(hash({INT32_MAX, INT32_MAX}), static_cast<size_t>(int64(int32(0x7FFFFFFFu + 0x7FFFFFFFu * 0x3FFFFFFFu))));
}

} // namespace PreRendererTestDetail

} // namespace Quillmark::ViewTesting
