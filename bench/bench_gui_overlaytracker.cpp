// The overlay mouse tracker's poll: 100,000 polls over 50 open overlays in one window with the
// pointer resting on the oldest toast, so that every hit test walks from the newest to the
// last, against a plain loop testing the same point against the same 50 rectangles
// (ratio_to_plain; goal: at most 3). The poll's share is what it adds around the hit test: the
// desktop's window, the pointer in window coordinates, the buttons, the copy of the list and
// the overlays' own answers.

#include "SmokeSize.h"

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/overlays/MouseTracker.h"
#include "gui/appui/overlays/Provider.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/context/Context.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Overlays;

namespace {

constexpr int32 kOverlays = 50;

class QuietToast : public Toast
{
public:
	bool setup(Info&, std::function<bool()>) override { return false; }
	void draw(GTK::PortDevice&, Info&) override {}
	void detach(Info&) override {}
};

// Ten in a row, 40 × 30 pixels apart, each toast 36 × 26.
Rect targetRect(int32 index)
{
	const int32 x = 40 * (index % 10), y = 30 * (index / 10);
	return Rect(x, y, x + 36, y + 26);
}

void BM_TrackerPollsOverFiftyOverlays(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	UI::Platform::Headless::Options options;
	options.graphics = GTK::getHiDPIBitmapDrawing();
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController();
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	const int32 polls = Bench::smokeSize(100000, 1000);
	{
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 520, 270), 0, u"bench"));
		window->open();
		desktop->setActiveWindow(window);
		controller->flush();
		auto toast = Core::ReferencePtr<QuietToast>::adopt(new QuietToast);
		std::vector<Rect> rects;
		for(int32 i = 0; i < kOverlays; ++i)
		{
			auto* target = new UView(targetRect(i), u"target");
			window->addView(target);
			OverlayParams params;
			params.setToast(toast.get());
			params.target = target;
			params.toastRect = Rect(0, 0, 36, 26);
			getProvider().show(params);
			rects.push_back(targetRect(i));
		}
		// On the oldest toast: the newest-first walk passes every other one.
		controller->postMouse(controller->findWindow(window->getNativeWindow()), UI::Platform::MouseEventRecord::kMove, 5, 5, 0);
		controller->processAll();
		const Point point(5, 5);
		MouseTracker& tracker = MouseTracker::instance();

		double pollTime = 0, plainTime = 0;
		int64 hits = 0;
		auto pollPass = [&] {
			for(int32 i = 0; i < polls; ++i)
			{
				tracker.onTimer(nullptr);
				hits += tracker.getSample().overlayId != 0;
			}
		};
		auto plainPass = [&] {
			for(int32 i = 0; i < polls; ++i)
			{
				for(auto it = rects.rbegin(); it != rects.rend(); ++it)
				{
					benchmark::DoNotOptimize(*it);
					if(point.x >= it->left && point.x < it->right && point.y >= it->top && point.y < it->bottom)
					{
						++hits;
						break;
					}
				}
			}
		};
		int64 round = 0;
		for(auto _ : state)
		{
			if(round++ % 2 == 0)
			{
				pollTime += Bench::secondsOf(pollPass);
				plainTime += Bench::secondsOf(plainPass);
			}
			else
			{
				plainTime += Bench::secondsOf(plainPass);
				pollTime += Bench::secondsOf(pollPass);
			}
		}
		benchmark::DoNotOptimize(hits);
		state.counters["ratio_to_plain"] = plainTime > 0 ? pollTime / plainTime : 0;
		state.counters["hit_share"] = round > 0 ? double(hits) / double(2 * polls * round) : 0;
		state.SetItemsProcessed(state.iterations() * polls);
		for(const IPtr<Overlay>& open : getProvider().snapshot())
			open->cleanup();
		window->closeAndRelease();
	}
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}

} // namespace

BENCHMARK(BM_TrackerPollsOverFiftyOverlays)->Unit(benchmark::kMillisecond)->Iterations(5);
