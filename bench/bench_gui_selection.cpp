// A rubber band catching 20,000 objects into a selection list, as the select manipulator adds
// them (notifications off, every object added by identity, notifications on), then the same
// band again, whose objects are all refused as selected already; against a std::vector with a
// std::unordered_set doing the same identity-checked inserts. "vs_plain" is ours over the plain
// containers'; the goal is at most 3.

#include "bench/BenchSupport.h"
#include "gui/edit/GSelectionList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_set>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kCaught = 20000;

const std::vector<CmObject*>& caughtObjects()
{
	static std::vector<std::unique_ptr<CmObject>> owned = [] {
		std::vector<std::unique_ptr<CmObject>> made;
		for(int32 i = 0; i < kCaught; i++)
			made.push_back(std::make_unique<CmObject>());
		return made;
	}();
	static std::vector<CmObject*> all = [] {
		std::vector<CmObject*> pointers;
		for(const auto& object : owned)
			pointers.push_back(object.get());
		return pointers;
	}();
	return all;
}

void BM_BandSelects(benchmark::State& state)
{
	const std::vector<CmObject*>& objects = caughtObjects();
	IPtr<GSelectionList> selection = owned(new GSelectionList);
	std::vector<CmObject*> plainList;
	std::unordered_set<const CmObject*> plainMembers;
	int64 added = 0;
	double ours = 0, plain = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			selection->removeAll();
			for(int32 band = 0; band < 2; band++)
			{
				selection->setNotifyChanges(false);
				for(CmObject* object : objects)
					added += selection->add(object);
				selection->setNotifyChanges(true);
			}
		});
		plain += Bench::secondsOf([&] {
			plainList.clear();
			plainMembers.clear();
			for(int32 band = 0; band < 2; band++)
				for(CmObject* object : objects)
					if(plainMembers.insert(object).second)
					{
						plainList.push_back(object);
						added--;
					}
		});
		benchmark::DoNotOptimize(added);
	}
	if(added != 0 || selection->count() != kCaught || int32(plainList.size()) != kCaught)
		return state.SkipWithError("the selection and the plain containers disagree");
	state.SetItemsProcessed(int64(state.iterations()) * kCaught * 2);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
	selection->removeAll();
}
BENCHMARK(BM_BandSelects)->Unit(benchmark::kMillisecond);

} // namespace
