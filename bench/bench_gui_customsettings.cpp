// Applying stored custom-settings states to a model of about a thousand items in three levels
// and asking whether it is at its defaults, against reading the same attribute tree into a
// plain std::map by key.

#include "archive/FAttributes.h"
#include "gui/customsettings/CustomSettingsModel.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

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

} // namespace
