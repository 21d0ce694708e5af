// The colour of an id asked from a view 30 levels below three nested group scene views,
// 1,000,000 times, against a plain loop that walks the same parent pointers with one virtual
// call per level and reads a colour from a table. "ratio_to_plain" is our time over the plain
// loop's (goal: at most 3).

#include "bench/SmokeSize.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/colors/GroupSceneViewBase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

using namespace Quillmark;

namespace {

constexpr int32 kLookups = Bench::smokeSize(1000000, 20000);
constexpr int32 kDepth = 30;

class Group final : public AppUI::GroupSceneViewBase
{
public:
	Group() : GroupSceneViewBase(Rect(0, 0, 100, 100), nullptr) {}
	void updateColors() override {}
};

template <class Function>
double seconds(Function&& function)
{
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ViewColourBelowNestedGroups(benchmark::State& state)
{
	IPtr<UView> root = owned(new UView(Rect(0, 0, 100, 100), nullptr));
	UView* parent = root.get();
	Group* innermost = nullptr;
	for(uint32 tint : {0xFF802020u, 0xFF208020u, 0xFF202080u})
	{
		innermost = new Group;
		parent->addView(innermost);
		innermost->setGroupSceneColor(tint);
		parent = innermost;
	}
	for(int32 level = 0; level < kDepth; ++level)
	{
		auto* view = new UView(Rect(0, 0, 100, 100), nullptr);
		parent->addView(view);
		parent = view;
	}
	UView* leaf = parent;
	std::array<uint32, 231> table{};
	for(uint16 id = 0; id < table.size(); ++id)
		table[id] = innermost->getAlgorithm()->getColor(id);

	double viewTime = 0, plainTime = 0;
	uint64 sum = 0;
	for(auto _ : state)
	{
		viewTime += seconds([&] {
			for(int32 lookup = 0; lookup < kLookups; ++lookup)
				sum += AppUI::Colors::getViewColor(leaf, uint16(lookup % 231));
		});
		plainTime += seconds([&] {
			for(int32 lookup = 0; lookup < kLookups; ++lookup)
			{
				// An out-of-line virtual, so that the call is made at every level.
				for(UView* current = leaf; current != innermost; current = current->getParent())
					benchmark::DoNotOptimize(current->getDrawable());
				sum += table[lookup % 231];
			}
		});
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? viewTime / plainTime : 0;
	state.SetItemsProcessed(state.iterations() * kLookups);
}

} // namespace

BENCHMARK(BM_ViewColourBelowNestedGroups)->Unit(benchmark::kMillisecond)->Iterations(3);
