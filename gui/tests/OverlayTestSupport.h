#pragma once
// A headless window with a 500 ms double-click time, the overlays' timers on the test clock,
// toasts that count what their overlay asks of them and overlays that log the tracker's
// notices. Every overlay still open at the end is cleaned up, so that the process-wide provider
// starts each test empty.

#include "ControlWindowTestSupport.h"

#include "core/IEventQueue.h"
#include "gui/appui/overlays/MouseTracker.h"
#include "gui/appui/overlays/Provider.h"
#include "graphics/gtk/PortDevice.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::AppUI::Overlays::Testing {

class CountingToast : public Toast
{
public:
	explicit CountingToast(bool accept = true, uint32 fill = 0) : accept(accept), fill(fill) {}
	bool setup(Info&, std::function<bool()> given) override
	{
		++setups;
		invalidate = std::move(given);
		return accept;
	}
	void draw(GTK::PortDevice& device, Info& info) override
	{
		++draws;
		if(fill)
		{
			device.setBrush(GTK::Brush(GTK::Color(fill)));
			device.fillRect(info.getToastRect());
		}
	}
	void detach(Info&) override { ++detaches; }

	bool accept;
	uint32 fill;
	int32 setups = 0;
	int32 draws = 0;
	int32 detaches = 0;
	std::function<bool()> invalidate;
};

using Notice = std::pair<int64, std::string>;

inline std::vector<Notice>& noticeLog()
{
	static std::vector<Notice> log;
	return log;
}

class LoggingOverlay : public Overlay
{
public:
	using Overlay::Overlay;
	void mousePressed(const MouseSample&) override { note("pressed"); }
	void mouseReleased(const MouseSample&) override { note("released"); }
	void mouseEntered(const MouseSample&) override { note("entered"); }
	void mouseExited(const MouseSample&) override { note("exited"); }
	void mouseMoved(const MouseSample&) override { note("moved"); }
	void mouseDragged(const MouseSample&) override { note("dragged"); }

	// Called after each notice is logged.
	static std::function<void(LoggingOverlay&, const std::string&)>& onNotice()
	{
		static std::function<void(LoggingOverlay&, const std::string&)> hook;
		return hook;
	}
	static Overlay* make(const OverlayParams& params) { return new LoggingOverlay(params); }

private:
	void note(const char* what)
	{
		noticeLog().emplace_back(getId(), what);
		if(onNotice())
			onNotice()(*this, what);
	}
};

// Keeps posted jobs until the test runs them.
class HeldEventQueue : public Model::IEventQueue
{
public:
	void post(Model::JobPtr& job) override { jobs.push_back(std::move(job)); }
	bool perform(Model::JobPtr& job) override
	{
		job->call();
		job.reset();
		return true;
	}
	bool isQueueThread() override { return true; }
	void runAll()
	{
		while(!jobs.empty())
		{
			Model::JobPtr job = std::move(jobs.front());
			jobs.pop_front();
			job->call();
		}
	}

	std::deque<Model::JobPtr> jobs;
};

class OverlayTest : public HeadlessTesting::ControlWindowTest
{
protected:
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options made = HeadlessTesting::testOptions();
		made.doubleClickTime = 500;
		return made;
	}
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		ProviderImpl::setOverlayFactory(&LoggingOverlay::make);
		noticeLog().clear();
		LoggingOverlay::onNotice() = nullptr;
		Overlay::lastShowMouse() = Point(-1, -1);
		MouseTracker::capturedId() = 0;
	}
	void TearDown() override
	{
		LoggingOverlay::onNotice() = nullptr;
		for(const IPtr<Overlay>& open : getProvider().snapshot())
			open->cleanup();
		MouseTracker& tracker = MouseTracker::instance();
		while(tracker.getStateKinds().size() > 1)
			tracker.pop();
		MouseTracker::capturedId() = 0;
		ProviderImpl::setOverlayFactory(nullptr);
		closeWindow();
		ControlWindowTest::TearDown();
	}

	// A window of 400 × 300 at (100, 100) holding a plain view.
	UView* openTargetWindow()
	{
		auto* holder = new UView(Rect(0, 0, 400, 300), u"holder");
		openInWindow(holder, 400, 300);
		return holder;
	}
	// A view in the window, which holds it.
	UView* addTarget(const Rect& frame)
	{
		auto* view = new UView(frame, u"target");
		controlWindow->addView(view);
		return view;
	}
	static OverlayParams paramsFor(UView* target, const Rect& toastRect, Toast* toast, double margin = 0)
	{
		OverlayParams params;
		params.setToast(toast);
		params.target = target;
		params.toastRect = toastRect;
		for(double& each : params.margins)
			each = margin;
		return params;
	}
	// Moves the test clock on, firing the step and tracker timers as they come due.
	void step(uint32 milliseconds) { timers.advance(milliseconds); }
	int32 stepOf(int64 id)
	{
		Overlay* overlay = getProvider().findOverlay(id);
		return overlay ? overlay->getStepKind() : -1;
	}
};

} // namespace Quillmark::AppUI::Overlays::Testing
