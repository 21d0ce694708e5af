// Rebuilding the two tab rows of a tab zone with 40 tabs (20 in each row), handles made through
// the control creator registry and laid out by the rows, against making 40 plain views in two
// rows and giving them the same widths. Goal: at most 3 times the plain making.

#include "SmokeSize.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/controls/UControl.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/window/UWindow.h"
#include "gui/zones/TabContainerView.h"
#include "gui/zones/TabZoneController.h"
#include "gui/zones/TabZoneView.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Both rows get this many tabs, so one round makes 2 × 20 = 40 handles, the number used for the
// item count below.
constexpr int kTabsPerRow = 20;

// The one string serves as name, focus id and title. The title is widened char by char, which is
// right only for ASCII ids such as "top0" or "sub19".
CustomSettings::ItemPtr tab(const std::string& focusId)
{
	CustomSettings::ItemDesc desc;
	desc.name = focusId;
	desc.focusID = focusId;
	desc.type = CustomSettings::kItemTemplate;
	desc.title = std::u16string(focusId.begin(), focusId.end());
	return CustomSettings::ItemImpl::make(desc);
}

// Row 0 holds the tabs; the first of them holds the tabs of row 1.
CustomSettings::ModelImplPtr makeModel()
{
	CustomSettings::ModelImplPtr model = CustomSettings::ModelImpl::make();
	model->name = "BenchTabs";
	for(int i = 0; i < kTabsPerRow; i++)
	{
		CustomSettings::ItemPtr top = tab("top" + std::to_string(i));
		if(i == 0)
			for(int j = 0; j < kTabsPerRow; j++)
				top->addChild(tab("sub" + std::to_string(j)).get());
		model->addItem(top);
	}
	// Runs once the whole tree stands: 20 top items, with 20 sub items under "top0" and none under
	// the other 19.
	model->finishSetup();
	return model;
}

// Reads the frame width of each handle in the order of the row's entries. A null row gives an
// empty list, so the plain pass makes no views for it; for row 0 the size check after the loop
// then reports the error.
std::vector<int32> widthsOf(ZoneViews::TabContainerView* row)
{
	std::vector<int32> widths;
	if(row)
		for(const ZoneViews::TabContainerView::Entry& entry : row->getEntries())
			widths.push_back(entry.view->getFrameRect().getWidth());
	return widths;
}

// Sets up the headless platform, the UI context and a handle creator, in that order, builds one
// zone, then times rebuilding its rows against filling two plain rows. The teardown at the end
// runs in the opposite order.
void rebuildTabRows(benchmark::State& state)
{
	UI::Platform::Headless::Options options;
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	// The handle is a bare UControl in the requested rectangle, which keeps the cost of a richer
	// control out of the measure. The registration outlives the block below and is taken back by
	// name at the end.
	AppUI::registerAppControl(
	    "zone-tab-handle",
	    [](const AppUI::CreatorParams& params) -> UControl* { return new UControl(params.getRect(), nullptr, nullptr, 0); },
	    [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
	{
		// The inner block makes the smart pointers to the desktop, window, model and zone go out
		// of scope before the creator, the context and the platform are removed.
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 1100, 400), 0, u"bench"));
		window->open();
		IPtr<FController> owner = owned(new FController);
		CustomSettings::ModelImplPtr model = makeModel();
		IPtr<ZoneViews::TabZoneController> controller = owned(new ZoneViews::TabZoneController(model.get(), owner));
		FUniversalNode node;
		XmlAttributeList list;
		XmlAttributeList::setRect(list, "rect", Rect(0, 0, 1000, 300));
		node.readAttributes(list);
		auto* anchor = new FPropertyNode;
		anchor->setName("anchor");
		anchor->setData("top");
		node.addChild(anchor);
		IPtr<ZoneViews::TabZoneView> zone = owned(controller->createZoneView(Rect(0, 0, 1000, 300), node));
		window->addView(IPtr<UView>(zone));
		// The first build is outside the timing. The widths read below come from its rows.
		controller->rebuildZone();

		// The plain rows: views of the widths the tab rows gave their handles.
		ZoneViews::TabContainerView* row0 = controller->getTabController(0)->getRowView();
		ZoneViews::TabContainerView* row1 = controller->getTabController(1)->getRowView();
		// Copied once, before the timed rounds, so the plain side works from fixed numbers and
		// never reads the handles while it is timed.
		const std::vector<int32> widths[2] = {widthsOf(row0), widthsOf(row1)};
		IPtr<UView> plainRows[2] = {owned(new UView(Rect(0, 0, 1000, 22), nullptr)),
		                            owned(new UView(Rect(0, 280, 1000, 300), nullptr))};
		IPtr<UView> plainZone = owned(new UView(Rect(0, 0, 1000, 300), nullptr));
		window->addView(IPtr<UView>(plainZone));
		for(const IPtr<UView>& row : plainRows)
			plainZone->addView(IPtr<UView>(row));

		// Only the rows are rebuilt in the timed part, not the whole zone.
		auto rebuildPass = [&] { controller->rebuildRows(); };
		// Places the new views side by side: widths of 50 and 70 would give the spans 0 to 50 and
		// 50 to 120.
		auto plainPass = [&] {
			for(int r = 0; r < 2; r++)
			{
				// Without this each round would add another 20 views to the row, and the plain
				// time would grow with the number of rounds.
				plainRows[r]->removeAllViews();
				int32 x = 0;
				for(int32 width : widths[r])
				{
					plainRows[r]->addView(IPtr<UView>(owned(new UView(Rect(x, 0, x + width, plainRows[r]->getHeight()), nullptr))));
					x += width;
				}
			}
		};
		double rebuildTime = 0, plainTime = 0;
		int64 round = 0;
		for(auto _ : state)
		{
			// The two sides take turns at going first: rounds 0, 2, 4 start with the rebuild,
			// rounds 1, 3, 5 with the plain pass. What the first pass leaves in caches or the
			// allocator thus favours neither side.
			if(round++ % 2 == 0)
			{
				rebuildTime += Bench::secondsOf(rebuildPass);
				plainTime += Bench::secondsOf(plainPass);
			}
			else
			{
				plainTime += Bench::secondsOf(plainPass);
				rebuildTime += Bench::secondsOf(rebuildPass);
			}
		}
		// Asked for again after the rebuilds instead of trusting the pointers fetched before them.
		row0 = controller->getTabController(0)->getRowView();
		row1 = controller->getTabController(1)->getRowView();
		if(!row0 || !row1 || row0->getEntries().size() != size_t(kTabsPerRow) || row1->getEntries().size() != size_t(kTabsPerRow) ||
		   widths[0].size() != size_t(kTabsPerRow))
			state.SkipWithError("the rows do not hold the 40 tabs");
		// The times are sums over all rounds, so this is a ratio of totals. A plain time of zero
		// gives 0 instead of a division by zero.
		state.counters["vs_plain"] = plainTime > 0 ? rebuildTime / plainTime : 0;
		state.SetItemsProcessed(state.iterations() * 2 * kTabsPerRow);
		// The window hands its references back with the removals.
		if(window->removeView(zone.get()))
			zone->release();
		if(window->removeView(plainZone.get()))
			plainZone->release();
		// The zone and then its controller are let go while the window still exists.
		zone = nullptr;
		controller = nullptr;
		window->closeAndRelease();
	}
	AppUI::unregisterAppNode("zone-tab-handle");
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
// Both counts are even, which the alternating order needs for each side to go first equally often.
BENCHMARK(rebuildTabRows)->Unit(benchmark::kMicrosecond)->Iterations(Bench::smokeSize(1000, 4));

} // namespace
