// The control watcher with 5,000 recorded controls in one window, each under a command of its
// own, handed 10,000 actions of which half match a control, against a std::unordered_multimap
// of the same views keyed by the same FNV-1a hash, searched the same way (the current window,
// then the shallowest). Goal: at most 3 times the plain map.

#include "SmokeSize.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/controls/Watcher.h"
#include "gui/appui/core/Properties.h"
#include "gui/undo/GAction.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace Quillmark;

namespace {

// Hands one prepared list of actions to two searches over the same controls, the watcher's
// onAction and a lookup in a plain multimap, and compares their summed times. Each control goes
// into both indexes during setup, under the category "Bench" and its own command name. Graphics,
// headless platform, application context and desktop are brought up in that order and taken down
// after the objects that use them. The rounds swap which search goes first.
constexpr int32 kControls = 5000;
constexpr int32 kActions = 10000;

// Counts the ancestors by following parent pointers, so a view without a parent has depth 0.
int32 depthOf(UView* view)
{
	int32 depth = 0;
	for(UView* parent = view->getParent(); parent; parent = parent->getParent())
		++depth;
	return depth;
}

void BM_WatcherFindsTheControlOfEachAction(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	UI::Platform::Headless::Options options;
	// Needs the graphics loaded above, since the platform is given the drawing factory that the
	// load put in place.
	options.graphics = GTK::getHiDPIBitmapDrawing();
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController();
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	const int32 actions = Bench::smokeSize(kActions, 1000);
	{
		// This inner scope destroys the desktop, window, actions and watcher before the context is
		// unregistered and the platform uninstalled.
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 600, 400), 0, u"bench"));
		window->open();
		// The plain search accepts only controls of the current window, so this window has to be
		// the active one.
		desktop->setActiveWindow(window);
		controller->flush();

		auto watcher = std::make_unique<AppUI::Controls::WatcherImpl>();
		std::unordered_multimap<uint64, UView*> plain;
		for(int32 i = 0; i < kControls; ++i)
		{
			auto* control = new AppUI::Controls::UniControl(owned(new Binding::IntValue(0, 1)));
			control->setRect(Rect(0, 0, 4, 4), true);
			control->createDefaults();
			const std::string name = "Command " + std::to_string(i);
			watcher->watch(control, "Bench", name);
			window->addView(control);
			// The key hashes category and name joined without a separator, such as "BenchCommand
			// 14". The plain search must build the same string to find the control.
			plain.emplace(AppUI::hashPropertyName(("Bench" + name).c_str()), control);
		}
		// Every other action names a recorded control.
		std::vector<IPtr<GAction>> performed;
		for(int32 i = 0; i < actions; ++i)
		{
			// Action 2 is "Command 14", which is recorded, and action 3 is "Other 21", which is
			// not. As even i give even numbers only, the 10,000 actions hit the 2,500
			// even-numbered controls twice each.
			const std::string name = (i % 2 ? "Other " : "Command ") + std::to_string((i * 7) % kControls);
			performed.push_back(owned(new GAction("Bench", name.c_str())));
		}

		int64 found = 0;
		auto watcherPass = [&] {
			for(const IPtr<GAction>& action : performed)
				watcher->onAction(*action);
		};
		auto plainPass = [&] {
			for(const IPtr<GAction>& action : performed)
			{
				// The text conversion and the hashing are repeated for each action, so they count
				// towards the plain time.
				const std::string category = action->getCategory().text8();
				const std::string name = action->getName().text8();
				UWindow* current = desktop->getActiveWindow() ? desktop->getActiveWindow() : desktop->getMainWindow();
				auto [from, to] = plain.equal_range(AppUI::hashPropertyName((category + name).c_str()));
				UView* best = nullptr;
				int32 bestDepth = 0;
				for(auto it = from; it != to; ++it)
					if(it->second->getWindow() == current)
						if(const int32 depth = depthOf(it->second); !best || depth < bestDepth)
						{
							best = it->second;
							bestDepth = depth;
						}
				// Only the plain search adds to this count, so found_share says how many actions
				// name a control, about 0.5.
				found += best != nullptr;
				benchmark::DoNotOptimize(best);
			}
		};
		double watcherTime = 0, plainTime = 0;
		int64 round = 0;
		for(auto _ : state)
		{
			// Even rounds run the watcher first and odd rounds the plain search, so that neither
			// side always gains from caches the other has warmed.
			if(round++ % 2 == 0)
			{
				watcherTime += Bench::secondsOf(watcherPass);
				plainTime += Bench::secondsOf(plainPass);
			}
			else
			{
				plainTime += Bench::secondsOf(plainPass);
				watcherTime += Bench::secondsOf(watcherPass);
			}
		}
		benchmark::DoNotOptimize(found);
		state.counters["ratio_to_plain"] = plainTime > 0 ? watcherTime / plainTime : 0;
		state.counters["found_share"] = round > 0 ? double(found) / double(round * actions) : 0;
		state.SetItemsProcessed(state.iterations() * actions);
		// The watcher goes while the controls it recorded still exist; left to the end of the
		// scope, it would outlive the window's closing.
		watcher.reset();
		window->closeAndRelease();
	}
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
// An even number of iterations gives each running order the same share, two rounds each.
BENCHMARK(BM_WatcherFindsTheControlOfEachAction)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
