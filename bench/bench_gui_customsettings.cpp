// Applying stored custom-settings states to a model of about a thousand items in three levels
// and asking whether it is at its defaults, against reading the same attribute tree into a
// plain std::map by key; and refreshing a toolbar of 60 template items against making the same
// views from their templates directly.

#include "SmokeSize.h"
#include "archive/FAttributes.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/views/Spacer.h"
#include "gui/controls/UContainer.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::CustomSettings;

namespace {

constexpr int kTop = 10;
constexpr int kMiddle = 10;
constexpr int kLeaves = 9;

ItemPtr item(const std::string& name, int32 style)
{
	ItemDesc desc;
	desc.name = name;
	desc.style = style;
	return ItemImpl::make(desc);
}

ModelImplPtr makeModel()
{
	ModelImplPtr model = ModelImpl::make();
	model->name = "Bench";
	for(int t = 0; t < kTop; t++)
	{
		ItemPtr top = item("top" + std::to_string(t), kItemSizable);
		for(int m = 0; m < kMiddle; m++)
		{
			ItemPtr middle = item("middle" + std::to_string(m), kItemSizable);
			for(int l = 0; l < kLeaves; l++)
				middle->addChild(item("leaf" + std::to_string(l), l % 2 ? kItemSizable : 0));
			top->addChild(middle);
		}
		model->addItem(top);
	}
	model->finishSetup();
	return model;
}

// Every third item hidden, sizes set: the states a user leaves behind.
IPtr<FAttributes> makeStoredStates(ModelImpl& model)
{
	int counter = 0;
	std::function<void(Item&)> touch = [&](Item& parent) {
		for(const ItemPtr& child : parent.getChildren())
		{
			if(++counter % 3 == 0)
				child->setHidden(true);
			child->setUserSize(counter % 500);
			touch(*child);
		}
	};
	touch(*model.getRootItem());
	IPtr<FAttributes> stored = owned(new FAttributes);
	model.storeSettings(stored);
	model.reset();
	return stored;
}

void applyStoredStates(benchmark::State& state)
{
	ModelImplPtr model = makeModel();
	IPtr<FAttributes> stored = makeStoredStates(*model);
	bool atDefaults = true;
	for(auto _ : state)
	{
		model->applySettings(stored);
		atDefaults = model->isDefault();
		benchmark::DoNotOptimize(atDefaults);
	}
	if(atDefaults)
		state.SkipWithError("the stored states were not applied");
}
BENCHMARK(applyStoredStates);

struct PlainState
{
	int64 hidden = 0;
	int64 userSize = 0;
	int64 order = -1;
};

// The same tree read by key into one map per level, keyed by the item names.
void readLevel(FAttributes& level, const std::vector<std::string>& names, int depth, std::map<std::string, PlainState>& out,
               const std::string& prefix)
{
	for(const std::string& name : names)
	{
		FAttributes* entry = level.getAttributes(name.c_str());
		if(!entry)
			continue;
		PlainState& plain = out[prefix + name];
		plain.hidden = entry->getInt64Value("Hidden");
		plain.userSize = entry->getInt64Value("UserSize");
		entry->getInt64("Order", plain.order);
		if(depth < 2)
			if(FAttributes* below = entry->getAttributes("Children"))
			{
				std::vector<std::string> next;
				int count = depth == 0 ? kMiddle : kLeaves;
				for(int i = 0; i < count; i++)
					next.push_back((depth == 0 ? "middle" : "leaf") + std::to_string(i));
				readLevel(*below, next, depth + 1, out, prefix + name + "/");
			}
	}
}

void plainMapByKey(benchmark::State& state)
{
	ModelImplPtr model = makeModel();
	IPtr<FAttributes> stored = makeStoredStates(*model);
	std::vector<std::string> tops;
	for(int t = 0; t < kTop; t++)
		tops.push_back("top" + std::to_string(t));
	for(auto _ : state)
	{
		std::map<std::string, PlainState> states;
		readLevel(*stored, tops, 0, states, "");
		benchmark::DoNotOptimize(states);
	}
}
BENCHMARK(plainMapByKey);

// Refreshing a toolbar model of 60 template items, each made from a template of its own through
// the controller and the toolbar factory, against making the same 60 views from the same
// templates into a container directly. Goal: at most 2 times the direct making.

constexpr int kToolbarItems = 60;

// The skin with one template per toolbar item.
std::string toolbarSkin()
{
	std::string text = "<skin><templates>";
	for(int i = 0; i < kToolbarItems; i++)
		text += "<template name='tool" + std::to_string(i) + "' size='0,0,24,20'><view size='0,0,24,20'/></template>";
	return text + "</templates></skin>";
}

void refreshToolbarThroughTemplates(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	UI::Platform::Headless::Options options;
	options.graphics = GTK::getHiDPIBitmapDrawing();
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	AppUI::registerAppView(
	    "empty-spacer", [](const AppUI::CreatorParams&) -> UView* { return new AppUI::Spacer(Rect(0, 0, 0, 0)); },
	    [] { return static_cast<FTagNode*>(new AppUI::AppViewNode); });
	UIWizard wizard;
	if(!wizard.parseDescription(toolbarSkin().c_str()))
		state.SkipWithError("the skin did not parse");
	else
	{
		UIWizard::AlternateWizard currentWizard{&wizard};
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 1700, 140), 0, u"bench"));
		window->open();
		IPtr<FController> owner = owned(new FController);

		ModelImplPtr model = ModelImpl::make();
		model->name = "Tools";
		std::vector<std::string> names;
		for(int i = 0; i < kToolbarItems; i++)
		{
			names.push_back("tool" + std::to_string(i));
			ItemDesc desc;
			desc.name = names.back();
			desc.type = kItemTemplate;
			model->addItem(ItemImpl::make(desc));
		}
		model->finishSetup();
		const int32 spacing[4] = {0, 0, 0, 0};
		ViewFactoryPtr toolbar = createViewFactory(3, spacing);
		IPtr<ControllerImpl> settings = owned(new ControllerImpl(model.get()));
		settings->setOwner(owner);
		settings->setViewFactory(toolbar.get());
		IPtr<UView> view = owned(settings->createView(Rect(0, 0, 1600, 20)));
		window->addView(view.get());

		IPtr<UContainer> container = owned(new UContainer(Rect(0, 20, 1600, 40), nullptr));
		window->addView(container.get());

		auto refreshPass = [&] { settings->refresh(); };
		auto directPass = [&] {
			container->removeAllViews();
			for(const std::string& name : names)
				if(UView* made = wizard.createView(name.c_str(), owner, nullptr))
					container->addView(IPtr<UView>(owned(made)));
		};
		double refreshTime = 0, directTime = 0;
		int64 round = 0;
		for(auto _ : state)
		{
			if(round++ % 2 == 0)
			{
				refreshTime += Bench::secondsOf(refreshPass);
				directTime += Bench::secondsOf(directPass);
			}
			else
			{
				directTime += Bench::secondsOf(directPass);
				refreshTime += Bench::secondsOf(refreshPass);
			}
		}
		// Every item is a cell of the toolbar, with the spacer after them.
		if(view->getChildCount() != kToolbarItems + 1 || container->getChildCount() != kToolbarItems)
			state.SkipWithError("not every template became a view");
		state.counters["vs_direct"] = directTime > 0 ? refreshTime / directTime : 0;
		state.SetItemsProcessed(state.iterations() * kToolbarItems);
		window->removeView(view.get());
		view = nullptr;
		settings = nullptr;
		window->closeAndRelease();
	}
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
BENCHMARK(refreshToolbarThroughTemplates)->Unit(benchmark::kMicrosecond)->Iterations(Bench::smokeSize(400, 4));

} // namespace
