// A window-zones rescan against a plain walk doing the same work: a window of 100 containers
// holding 10 linked contents each; the rescan brings the window's containers and zones up to
// date, the plain walk collects the same identifiers and preferred sizes into a std::map.
// "vs_plain" is our time over the plain walk's (goal: at most 3).

#include "bench/BenchSupport.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UContainer.h"
#include "gui/view/URenderWindow.h"
#include "gui/zones/WindowZonesHandler.h"

#include <map>
#include <string>
#include <utility>

using namespace Quillmark;

namespace {

constexpr int32 kContainers = 100;
constexpr int32 kContents = 10;

using PlainMap = std::map<std::string, std::map<std::string, std::pair<double, double>>>;

void plainWalk(UView* view, PlainMap& out)
{
	if(auto* container = objectCast<UContainer>(static_cast<CmObject*>(view)))
	{
		const char8* id = container->getUIViewName();
		if(id && *id)
		{
			auto& zones = out[id];
			for(int32 i = 0; i < container->getChildCount(); i++)
			{
				UView* child = container->getChild(i);
				const char8* childId = child->getUIViewName();
				if(!childId || !*childId)
					continue;
				UI::SizeLimits spec = child->getLayoutSpec();
				zones[childId] = {spec.size.width, spec.size.height};
			}
		}
	}
	for(int32 i = 0; i < view->getChildCount(); i++)
		plainWalk(view->getChild(i), out);
}

void BM_ZoneRescanAgainstPlainWalk(benchmark::State& state)
{
	IPtr<UDesktop> desktop = owned(new UDesktop);
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 1000, 1000), 0, nullptr));
	window->setUIViewName("bench-window");
	WindowZones::Handler* handler = WindowZones::Handler::instance();
	WindowZones::IWidgetProps* props = handler->registerWindow("bench-window");
	std::vector<std::string> names;
	for(int32 c = 0; c < kContainers; c++)
	{
		auto* container = new UContainer(Rect(0, c * 10, 1000, c * 10 + 10), nullptr);
		container->setUIViewName(("box-" + std::to_string(c)).c_str());
		window->addView(container);
		for(int32 i = 0; i < kContents; i++)
		{
			std::string id = "content-" + std::to_string(c) + "-" + std::to_string(i);
			auto* view = new UView(Rect(i * 10, 0, i * 10 + 10, 10), nullptr);
			view->setUIViewName(id.c_str());
			view->setLayoutSpec({{double(10 + i), 10}, {0, 0}, {100, 100}});
			container->addView(view);
			names.push_back(id);
		}
	}
	for(const std::string& id : names)
		props->link(id.c_str(), ("area-" + id).c_str());

	double ours = 0, theirs = 0;
	size_t seen = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] { handler->rescan(window); });
		theirs += Bench::secondsOf([&] {
			PlainMap map;
			plainWalk(window, map);
			seen += map.size();
			benchmark::DoNotOptimize(map);
		});
	}
	benchmark::DoNotOptimize(seen);
	handler->unregisterWindow("bench-window");
	state.SetItemsProcessed(int64(state.iterations()) * kContainers * kContents);
	Bench::reportAgainst(state, "ours", ours, "plain", theirs);
}
BENCHMARK(BM_ZoneRescanAgainstPlainWalk)->Unit(benchmark::kMillisecond);

} // namespace
