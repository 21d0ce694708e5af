// 100,000 key events through the GTK platform's key conversion against a plain switch over the
// same key values, which only names each key's virtual key. The events mix letters, digits,
// function keys, the keypad and modifier keys as typing does; the layout is an in-memory table,
// so that only the conversion is measured. Goal: at most twice the switch's time.

#include "platform/gtk3/Gtk3Keys.h"

#include <benchmark/benchmark.h>

#include <gdk/gdk.h>

#include <array>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

constexpr size_t kEventCount = 100000;

// The layout's level-0 key values by hardware code, one group.
class ArrayKeymap final : public KeymapLookup
{
public:
	std::array<uint32, 256> values{};
	uint32 keyValueAt(uint16 code, int32 group, int32 level) const override
	{
		return group == 0 && level == 0 && code < values.size() ? values[code] : 0;
	}
	int32 getGroupCount() const override { return 1; }
};

struct BenchKey
{
	uint32 keyValue;
	uint16 code;
};

const BenchKey kTyped[] = {
    {GDK_KEY_a, 38}, {GDK_KEY_s, 39},      {GDK_KEY_d, 40},         {GDK_KEY_q, 24},         {GDK_KEY_1, 10},
    {GDK_KEY_space, 65}, {GDK_KEY_Return, 36}, {GDK_KEY_BackSpace, 22}, {GDK_KEY_Left, 113}, {GDK_KEY_F5, 71},
    {GDK_KEY_KP_5, 84}, {GDK_KEY_Shift_L, 50}, {GDK_KEY_Tab, 23},   {GDK_KEY_e, 26},         {GDK_KEY_Escape, 9},
    {GDK_KEY_z, 52},
};

ArrayKeymap usKeymap()
{
	ArrayKeymap keymap;
	for(const BenchKey& key : kTyped)
		keymap.values[key.code] = key.keyValue;
	return keymap;
}

std::vector<KeyInput> events()
{
	std::vector<KeyInput> list;
	list.reserve(kEventCount);
	for(size_t i = 0; i < kEventCount; i++)
	{
		const BenchKey& key = kTyped[(i * 7) % (sizeof kTyped / sizeof kTyped[0])];
		list.push_back({key.keyValue, key.code, (i % 5 == 0) ? uint32(GDK_CONTROL_MASK) : 0u, 0, (i & 1) != 0});
	}
	return list;
}

uint32 plainSwitch(uint32 keyValue)
{
	switch(keyValue)
	{
	case GDK_KEY_BackSpace: return 1;
	case GDK_KEY_Tab: return 2;
	case GDK_KEY_Return: return 4;
	case GDK_KEY_Escape: return 6;
	case GDK_KEY_space: return 7;
	case GDK_KEY_Left: return 11;
	case GDK_KEY_F5: return 44;
	case GDK_KEY_KP_5: return 29;
	case GDK_KEY_Shift_L: return 54;
	case GDK_KEY_1: return 129;
	case GDK_KEY_a: return 145;
	case GDK_KEY_d: return 148;
	case GDK_KEY_e: return 149;
	case GDK_KEY_q: return 161;
	case GDK_KEY_s: return 163;
	case GDK_KEY_z: return 170;
	default: return 0;
	}
}

void keyConversion(benchmark::State& state)
{
	const ArrayKeymap keymap = usKeymap();
	const std::vector<KeyInput> list = events();
	for(auto _ : state)
	{
		uint32 sum = 0;
		for(const KeyInput& input : list)
			sum += keyCodeFromKey(input, &keymap).toNumber();
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * int64(list.size()));
}

void switchBaseline(benchmark::State& state)
{
	const std::vector<KeyInput> list = events();
	for(auto _ : state)
	{
		uint32 sum = 0;
		for(const KeyInput& input : list)
		{
			benchmark::DoNotOptimize(input);
			sum += plainSwitch(input.keyValue) << 16 | (input.state & GDK_CONTROL_MASK ? 4u << 24 : 0u);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * int64(list.size()));
}

} // namespace

BENCHMARK(keyConversion)->Unit(benchmark::kMillisecond);
BENCHMARK(switchBaseline)->Unit(benchmark::kMillisecond);
