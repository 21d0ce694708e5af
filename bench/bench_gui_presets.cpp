// The preset menu of a value over 2,000 presets in 40 sub-lists (the flat build, each item
// tagged with its preset's index) against building the same menu from a prepared vector of
// titles and tags.

#include "base/CmString.h"
#include "components/FPresetList.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/menus/UMenu.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kSubLists = 40;
constexpr int kPresetsPerList = 50;

std::u16string numbered(const char16* stem, int n)
{
	std::u16string text(stem);
	for(char c : std::to_string(n))
		text += char16(c);
	return text;
}

IPtr<FPresetList> makeTree()
{
	IPtr<FPresetList> root = owned(new FPresetList(u"Root"));
	for(int s = 0; s < kSubLists; ++s)
	{
		FPresetList* sub = root->newSubList(numbered(u"List ", s).c_str());
		for(int p = 0; p < kPresetsPerList; ++p)
			sub->addPreset(new CmString(u"state"), numbered(u"Preset ", s * kPresetsPerList + p).c_str(), true, -1);
	}
	return root;
}

void presetMenu(benchmark::State& state)
{
	IPtr<FPresetList> tree = makeTree();
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), tree, 0));
	int64 items = 0;
	for(auto _ : state)
	{
		IPtr<UMenu> menu = owned(value->createMenu());
		items += menu->countItemsDeep();
	}
	benchmark::DoNotOptimize(items);
	state.SetItemsProcessed(state.iterations() * kSubLists * kPresetsPerList);
}
BENCHMARK(presetMenu)->Unit(benchmark::kMillisecond);

// The baseline: the titles and tags ready in a vector, put into the same submenus.
void preparedMenu(benchmark::State& state)
{
	struct Entry
	{
		std::u16string title;
		int32 tag;
	};
	std::vector<std::u16string> listTitles;
	std::vector<std::vector<Entry>> entries(kSubLists);
	for(int s = 0; s < kSubLists; ++s)
	{
		listTitles.push_back(numbered(u"List ", s));
		for(int p = 0; p < kPresetsPerList; ++p)
			entries[size_t(s)].push_back({numbered(u"Preset ", s * kPresetsPerList + p), s * kPresetsPerList + p});
	}
	int64 items = 0;
	for(auto _ : state)
	{
		IPtr<UMenu> menu = owned(new UMenu(nullptr, UPresetListValue::kValueMenuFlag));
		for(int s = 0; s < kSubLists; ++s)
		{
			auto* sub = new UMenu(listTitles[size_t(s)].c_str(), UPresetListValue::kValueMenuFlag);
			for(const Entry& entry : entries[size_t(s)])
				sub->addCommandItem(entry.title.c_str(), entry.tag, menu);
			menu->addItem(sub);
		}
		items += menu->countItemsDeep();
	}
	benchmark::DoNotOptimize(items);
	state.SetItemsProcessed(state.iterations() * kSubLists * kPresetsPerList);
}
BENCHMARK(preparedMenu)->Unit(benchmark::kMillisecond);

} // namespace

