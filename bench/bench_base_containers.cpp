// Insert and look-up speed of the object containers against the standard containers.

#include "base/CmArray.h"
#include "base/CmBTree.h"
#include "base/CmOrderedArray.h"
#include "bench/SmokeSize.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace Quillmark;

namespace {

// The largest container measured, and the largest of the sorted inserts, which take time of
// the square of their size.
constexpr int32 kMostElements = Bench::smokeSize(1000000, 10000);
constexpr int32 kMostSortedInserts = Bench::smokeSize(100000, 10000);

// An element ordered by its value. Both comparisons cast without a check, so a container under
// test may hold nothing but Number objects.
class Number : public CmObject
{
public:
	explicit Number(int32 value) : value(value) {}
	bool isEqual(const CmObject* other) const override
	{
		return static_cast<const Number*>(other)->value == value;
	}
	int32 compare(const CmObject* other) const override
	{
		int32 that = static_cast<const Number*>(other)->value;
		// Comparing instead of subtracting avoids overflow for values far apart. For 3 against 5
		// the result is -1, for 5 against 3 it is 1, and for equal values 0.
		return value < that ? -1 : value > that ? 1 : 0;
	}
	int32 value;
};

// One object per value, shared by every benchmark: containers hold them by plain pointer. They
// are deleted at exit, after the list of pointers.
const std::vector<Number*>& numbers()
{
	static std::vector<std::unique_ptr<Number>> owned = [] {
		std::vector<std::unique_ptr<Number>> made;
		for(int32 i = 0; i < kMostElements; i++)
			made.push_back(std::make_unique<Number>(i));
		return made;
	}();
	// The pointers keep the order of creation, so index and value agree: numbers()[42]->value is
	// 42. The find benchmarks use this to turn a probe into an object.
	static std::vector<Number*> all = [] {
		std::vector<Number*> pointers;
		for(const auto& number : owned)
			pointers.push_back(number.get());
		return pointers;
	}();
	return all;
}

// The first n values in a fixed random order.
std::vector<Number*> shuffled(int64_t n)
{
	// Copies the first n pointers, so n must not exceed kMostElements. Only the copy is shuffled;
	// the shared list stays in ascending order.
	std::vector<Number*> order(numbers().begin(), numbers().begin() + n);
	// The fixed seed gives the tree, the map and both sorted arrays the same insertion order for
	// the same n.
	std::shuffle(order.begin(), order.end(), std::mt19937(42));
	return order;
}

// Makes 4096 look-up keys below n, from a fixed seed so that the compared containers are asked for
// the same ones. The keys may repeat, and n must be above zero because of the modulo: with n =
// 1000, a draw of 2500 becomes key 500.
std::vector<int32> probes(int64_t n)
{
	std::mt19937 random(7);
	std::vector<int32> result(4096);
	for(int32& p : result)
		p = static_cast<int32>(random() % static_cast<uint32>(n));
	return result;
}

// Reports elements per second. Insert benchmarks pass the container's size, look-up benchmarks the
// number of probes, since one pass of the loop does that many operations.
void perElement(benchmark::State& state, int64_t perIteration)
{
	state.SetItemsProcessed(state.iterations() * perIteration);
}

void BM_CmArrayAppend(benchmark::State& state)
{
	const auto& all = numbers();
	for(auto _ : state)
	{
		// A new array in each pass, so the time includes growing from empty and destroying the
		// array, as it does for the vector below.
		CmArray array;
		for(int64_t i = 0; i < state.range(0); i++)
			array.add(all[static_cast<size_t>(i)]);
		benchmark::DoNotOptimize(array.count());
	}
	perElement(state, state.range(0));
}

void BM_VectorAppend(benchmark::State& state)
{
	const auto& all = numbers();
	for(auto _ : state)
	{
		std::vector<Number*> vector;
		for(int64_t i = 0; i < state.range(0); i++)
			vector.push_back(all[static_cast<size_t>(i)]);
		benchmark::DoNotOptimize(vector.size());
	}
	perElement(state, state.range(0));
}

void BM_CmArrayAt(benchmark::State& state)
{
	// Filled before the timed loop, so only the calls to at() are measured. The keys are below the
	// element count, so each index is in range.
	CmArray array;
	for(int64_t i = 0; i < state.range(0); i++)
		array.add(numbers()[static_cast<size_t>(i)]);
	auto keys = probes(state.range(0));
	for(auto _ : state)
		for(int32 key : keys)
			benchmark::DoNotOptimize(array.at(key));
	perElement(state, static_cast<int64_t>(keys.size()));
}

void BM_VectorAt(benchmark::State& state)
{
	std::vector<Number*> vector(numbers().begin(), numbers().begin() + state.range(0));
	auto keys = probes(state.range(0));
	for(auto _ : state)
		for(int32 key : keys)
			benchmark::DoNotOptimize(vector[static_cast<size_t>(key)]);
	perElement(state, static_cast<int64_t>(keys.size()));
}

// Random-order insertion moves half the array each time: sizes stay at or below 10^5.
void BM_CmOrderedArrayInsert(benchmark::State& state)
{
	auto order = shuffled(state.range(0));
	for(auto _ : state)
	{
		CmOrderedArray array;
		for(Number* number : order)
			array.add(number);
		benchmark::DoNotOptimize(array.count());
	}
	perElement(state, state.range(0));
}

void BM_SortedVectorInsert(benchmark::State& state)
{
	auto order = shuffled(state.range(0));
	for(auto _ : state)
	{
		std::vector<Number*> vector;
		// The binary search finds the first element greater than the new one, and the insertion
		// shifts the rest up. Adding 7 to 2, 5, 9 puts it before the 9, at index 2.
		for(Number* number : order)
			vector.insert(std::upper_bound(vector.begin(), vector.end(), number,
			                               [](Number* a, Number* b) { return a->value < b->value; }),
			              number);
		benchmark::DoNotOptimize(vector.size());
	}
	perElement(state, state.range(0));
}

void BM_CmOrderedArrayFind(benchmark::State& state)
{
	CmOrderedArray array;
	// Filled in ascending order and outside the timing. This avoids the cost of random-order
	// insertion, so this benchmark can go up to kMostElements where the insert benchmark stops at
	// kMostSortedInserts.
	for(int64_t i = 0; i < state.range(0); i++)
		array.add(numbers()[static_cast<size_t>(i)]);
	auto keys = probes(state.range(0));
	// Each probe passes an object that is in the array itself, so the time is that of successful
	// searches only.
	for(auto _ : state)
		for(int32 key : keys)
			benchmark::DoNotOptimize(array.find(numbers()[static_cast<size_t>(key)]));
	perElement(state, static_cast<int64_t>(keys.size()));
}

void BM_CmBTreeInsert(benchmark::State& state)
{
	auto order = shuffled(state.range(0));
	for(auto _ : state)
	{
		// The constructor argument is the second benchmark argument, 3 or 16 as registered at the
		// end, so each size is measured with both.
		CmBTree tree(static_cast<int32>(state.range(1)));
		for(Number* number : order)
			tree.add(number);
		benchmark::DoNotOptimize(tree.count());
	}
	perElement(state, state.range(0));
}

void BM_MapInsert(benchmark::State& state)
{
	auto order = shuffled(state.range(0));
	for(auto _ : state)
	{
		// A multimap, unlike a map, would also keep equal keys; here the values are distinct. The
		// node allocations and the destruction of the map are part of the time.
		std::multimap<int32, Number*> map;
		for(Number* number : order)
			map.emplace(number->value, number);
		benchmark::DoNotOptimize(map.size());
	}
	perElement(state, state.range(0));
}

void BM_CmBTreeFind(benchmark::State& state)
{
	CmBTree tree(static_cast<int32>(state.range(1)));
	// The temporary vector lives until the loop over it ends, so the tree is filled from a valid
	// order. The tree keeps plain pointers into numbers().
	for(Number* number : shuffled(state.range(0)))
		tree.add(number);
	auto keys = probes(state.range(0));
	for(auto _ : state)
		for(int32 key : keys)
			benchmark::DoNotOptimize(tree.find(numbers()[static_cast<size_t>(key)]));
	perElement(state, static_cast<int64_t>(keys.size()));
}

void BM_MapFind(benchmark::State& state)
{
	std::multimap<int32, Number*> map;
	for(Number* number : shuffled(state.range(0)))
		map.emplace(number->value, number);
	auto keys = probes(state.range(0));
	// The map is searched by the integer itself, while the tree needs an object to compare with
	// and so also pays for fetching it from numbers().
	for(auto _ : state)
		for(int32 key : keys)
			benchmark::DoNotOptimize(map.find(key));
	perElement(state, static_cast<int64_t>(keys.size()));
}

} // namespace

// The sizes go up by a factor of ten: 1000, 10,000, 100,000 and so on to kMostElements.
BENCHMARK(BM_CmArrayAppend)->RangeMultiplier(10)->Range(1000, kMostElements);
BENCHMARK(BM_VectorAppend)->RangeMultiplier(10)->Range(1000, kMostElements);
BENCHMARK(BM_CmArrayAt)->RangeMultiplier(10)->Range(1000, kMostElements);
BENCHMARK(BM_VectorAt)->RangeMultiplier(10)->Range(1000, kMostElements);
BENCHMARK(BM_CmOrderedArrayInsert)->RangeMultiplier(10)->Range(1000, kMostSortedInserts);
BENCHMARK(BM_SortedVectorInsert)->RangeMultiplier(10)->Range(1000, kMostSortedInserts);
BENCHMARK(BM_CmOrderedArrayFind)->RangeMultiplier(10)->Range(1000, kMostElements);
// Crosses each size with both constructor arguments. With a largest size of 1,000,000 that makes
// four sizes times two, or eight runs.
BENCHMARK(BM_CmBTreeInsert)->ArgsProduct({benchmark::CreateRange(1000, kMostElements, 10), {3, 16}});
BENCHMARK(BM_MapInsert)->RangeMultiplier(10)->Range(1000, kMostElements);
BENCHMARK(BM_CmBTreeFind)->ArgsProduct({benchmark::CreateRange(1000, kMostElements, 10), {3, 16}});
BENCHMARK(BM_MapFind)->RangeMultiplier(10)->Range(1000, kMostElements);
