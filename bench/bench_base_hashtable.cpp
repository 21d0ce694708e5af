// Insertion and look-up in the object hash table against std::unordered_map, from a thousand
// to a million elements. The table grows automatically, as the framework's growing tables do.

#include "base/CmHashTable.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

using namespace Quillmark;

namespace {

// A table element found by its value. Equality and hash both depend on value alone, so two
// separate objects with the same value match, which the look-up with a temporary probe needs.
class Key : public CmObject
{
public:
	explicit Key(int64 value = 0) : value(value) {}
	bool isEqual(const CmObject* other) const override
	{
		return static_cast<const Key*>(other)->value == value;
	}
	// The multiplication comes before the shift, so this takes the upper half of the 64-bit
	// product and reduces it to a bucket below size, which must not be zero. Value 1 gives
	// 2654435769, which is bucket 769 in a table of 1000.
	uint32 hash(uint32 size) const override { return uint32(uint64(value) * 0x9E3779B97F4A7C15ull >> 32) % size; }
	int64 value;
};

std::vector<Key*> makeKeys(int64 count)
{
	std::vector<Key*> keys;
	keys.reserve(size_t(count));
	// Multiples of 7919 are distinct but not consecutive. The last of a million is 7,918,992,081,
	// too large for 32 bits, hence the 64-bit index.
	for(int64 i = 0; i < count; i++)
		keys.push_back(new Key(i * 7919));
	return keys;
}

void releaseKeys(std::vector<Key*>& keys)
{
	for(Key* key : keys)
		key->release();
}

void hashTableInsert(benchmark::State& state)
{
	std::vector<Key*> keys = makeKeys(state.range(0));
	for(auto _ : state)
	{
		CmHashTable table;
		// Set before the first add, so that the table grows during the insertions being timed.
		table.autoGrow = 1;
		for(Key* key : keys)
			table.add(key);
		benchmark::DoNotOptimize(table.count());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
	releaseKeys(keys);
}

void unorderedMapInsert(benchmark::State& state)
{
	const int64 count = state.range(0);
	for(auto _ : state)
	{
		std::unordered_map<int64, int64> map;
		// The map stores plain integers and allocates its nodes within the timing, whereas the Key
		// objects of hashTableInsert exist before its loop starts.
		for(int64 i = 0; i < count; i++)
			map.emplace(i * 7919, i);
		benchmark::DoNotOptimize(map.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}

void hashTableLookUp(benchmark::State& state)
{
	std::vector<Key*> keys = makeKeys(state.range(0));
	CmHashTable table;
	table.autoGrow = 1;
	for(Key* key : keys)
		table.add(key);
	const int64 count = state.range(0);
	int64 i = 0;
	for(auto _ : state)
	{
		// The probe is a different object from the stored one, so the match comes from hash and
		// isEqual. The modulo wraps around and makes each look-up a hit: with 1000 keys, i = 1001
		// asks for 7919.
		Key probe((i % count) * 7919);
		benchmark::DoNotOptimize(table.find(&probe));
		i++;
	}
	state.SetItemsProcessed(state.iterations());
	// The table is still alive until the function returns, so it is emptied before the keys it
	// points to are released.
	table.removeAll();
	releaseKeys(keys);
}

void unorderedMapLookUp(benchmark::State& state)
{
	const int64 count = state.range(0);
	std::unordered_map<int64, int64> map;
	for(int64 i = 0; i < count; i++)
		map.emplace(i * 7919, i);
	int64 i = 0;
	for(auto _ : state)
	{
		benchmark::DoNotOptimize(map.find((i % count) * 7919));
		i++;
	}
	state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(hashTableInsert)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(unorderedMapInsert)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(hashTableLookUp)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(unorderedMapLookUp)->RangeMultiplier(10)->Range(1000, 1000000);
