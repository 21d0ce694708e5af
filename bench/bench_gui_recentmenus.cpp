// Rebuilding a recent-documents menu of 30 items from a list of 100 entries, against a plain
// loop that formats the same 30 titles into a vector of strings.

#include "files/FNPath.h"
#include "gui/GRecentDocumentPaths.h"
#include "gui/app/GApplication.h"
#include "gui/menus/UMenu.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kEntries = 100;
constexpr int kItems = 30;

std::string entryPath(int index)
{
	return "/Users/someone/Music/Projects/Folder " + std::to_string(index) + "/Song " + std::to_string(index) + ".song";
}

void rebuildRecentMenu(benchmark::State& state)
{
	GApplication application;
	GRecentDocumentPaths& list = GApplication::getRecentDocumentPaths();
	for(int index = kEntries - 1; index >= 0; --index)
		list.addPath(owned(new FNPath(entryPath(index), FPath::kFile)));
	UMenu* menu = application.createRecentDocumentsMenu(u"Open Recent");
	int64 items = 0;
	for(auto _ : state)
	{
		application.updateRecentDocumentsMenus(menu);
		items += menu->countItems();
	}
	benchmark::DoNotOptimize(items);
	state.SetItemsProcessed(state.iterations() * kItems);
	menu->release();
}
BENCHMARK(rebuildRecentMenu)->Unit(benchmark::kMicrosecond);

// The baseline: the same 30 titles, "%d %s", from file names kept as plain strings.
void formatPlainTitles(benchmark::State& state)
{
	std::vector<std::string> names;
	for(int index = 0; index < kEntries; ++index)
	{
		const std::string path = entryPath(index);
		names.push_back(path.substr(path.rfind('/') + 1));
	}
	int64 items = 0;
	for(auto _ : state)
	{
		std::vector<std::string> titles;
		titles.reserve(kItems);
		char buffer[16];
		for(int index = 0; index < kItems; ++index)
		{
			std::snprintf(buffer, sizeof(buffer), "%d ", index + 1);
			titles.push_back(buffer + names[size_t(index)]);
		}
		items += int64(titles.size());
		benchmark::DoNotOptimize(titles.data());
	}
	benchmark::DoNotOptimize(items);
	state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(formatPlainTitles)->Unit(benchmark::kMicrosecond);

} // namespace
