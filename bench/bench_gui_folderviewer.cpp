// Re-sorting a shown folder of 5,000 entries by a click on a sortable column: the column list
// announces the new sort direction and the folder viewer re-sorts the folder, against std::sort
// of the same entries, in the same starting order, with the same comparison. Each round turns
// the direction round, so every round really sorts. "vs_plain" is ours over std::sort's; the
// goal is at most 2.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "base/UpdateHandler.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GFolderViewer.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeEntry.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kEntries = 5000;

// Two columns, the name column sortable.
class ColumnsInformer : public GTreeInformer
{
public:
	using GTreeInformer::GTreeInformer;
	bool setupColumns(CmObject*, UColumnList* list, int32) override
	{
		if(list->getCount() == 0)
		{
			list->addColumn(120, u"Name");
			list->addColumn(80, u"Size");
		}
		list->setFlags(list->getFlags() | UColumnList::kSorted);
		return true;
	}
};

std::vector<GTreeEntry*> subEntries(GTreeEntry* folder)
{
	std::vector<GTreeEntry*> entries;
	for(GTreeEntry* sub = folder->getFirstSubEntry(); sub; sub = sub->getNextSibling())
		entries.push_back(sub);
	return entries;
}

void BM_ResortShownFolder(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("the graphics library did not load");
	// Changes reach their dependents through the update handler.
	UpdateHandler::instance(true);
	IPtr<GTree> tree = owned(new GTree(u"root", nullptr, 0));
	GTreeEntry* folder = tree->addEntry(tree->getRoot(), u"Folder", nullptr, -1);
	folder->setFlag(GTreeEntry::kLoaded, true);
	for(int32 i = 0; i < kEntries; i++)
	{
		const std::u16string name = u"Sound " + std::u16string(size_t(1 + (i * 7919) % 13), char16(u'a' + (i * 31) % 26)) +
		                            std::u16string(size_t(1 + i % 5), char16(u'0' + i % 10));
		tree->addEntry(folder, name.c_str(), nullptr, -1)->setFlag(GTreeEntry::kFolder, false);
	}
	folder->setFlag(GTreeEntry::kSorted, true);
	IPtr<ColumnsInformer> informer = owned(new ColumnsInformer(tree, 2));
	IPtr<GFolderViewer> viewer = owned(new GFolderViewer(Rect(0, 0, 400, 800), informer));
	UColumnList* columns = viewer->getColumnList();
	if(!columns)
		return state.SkipWithError("no column list");
	viewer->showFolder(folder);
	if(viewer->getRowCount() != kEntries)
		return state.SkipWithError("the folder is not shown");

	double ours = 0, plain = 0;
	bool descending = false;
	int64 checks = 0;
	for(auto _ : state)
	{
		descending = !descending;
		// The plain sort starts from the order the click starts from, and sorts the same way.
		std::vector<GTreeEntry*> entries = subEntries(folder);
		const uint32 direction = descending ? UColumnList::kSortInverse : 0;
		ours += Bench::secondsOf([&] {
			columns->setFlags((columns->getFlags() & ~UColumnList::kSortInverse) | direction | UColumnList::kSortChanged);
		});
		plain += Bench::secondsOf([&] {
			std::sort(entries.begin(), entries.end(),
			          [&](GTreeEntry* a, GTreeEntry* b) { return tree->compareEntries(a, b) < 0; });
		});
		// Equal names may stand in either order.
		checks += tree->compareEntries(subEntries(folder).front(), entries.front()) == 0 ? 1 : 0;
	}
	if(folder->getSortKey() != (descending ? ~0 : 1))
		return state.SkipWithError("the click did not sort the folder");
	if(checks != int64(state.iterations()))
		return state.SkipWithError("the two sorts disagree");
	state.SetItemsProcessed(int64(state.iterations()) * kEntries);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_ResortShownFolder)->Unit(benchmark::kMillisecond);

} // namespace
