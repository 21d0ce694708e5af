// Walking the rows of an expanded tree of 100,000 entries (100 folders of 999 entries under the
// root) with the viewers' visiting flags and finding the last entry's row, against a pre-order
// walk of the same shape held in vectors, with an expanded and a visible flag per node.

#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeIterator.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Quillmark;

namespace {

constexpr int kFolders = 100;
constexpr int kLeaves = 999;
constexpr int32 kRowFlags = 0x39;

struct TreeScene
{
	TreeScene()
	{
		tree = owned(new GTree(u"root", nullptr, 0));
		informer = owned(new GTreeInformer(tree, 2));
		GTreeEntry* root = tree->getRoot();
		for(int f = 0; f < kFolders; f++)
		{
			GTreeEntry* folder = tree->addEntry(root, u"folder", nullptr, -1);
			for(int l = 0; l < kLeaves; l++)
				last = tree->addEntry(folder, u"leaf", nullptr, -1);
		}
		tree->expandAll(true);
	}
	IPtr<GTree> tree;
	IPtr<GTreeInformer> informer;
	GTreeEntry* last = nullptr;
};

void treeWalkRows(benchmark::State& state)
{
	TreeScene scene;
	for(auto _ : state)
	{
		int32 rows = 0;
		for(GTreeIterator walk(scene.tree, kRowFlags); !walk.isDone(); walk.next())
			rows++;
		int32 row = scene.tree->getEntryIndex(scene.last, kRowFlags);
		benchmark::DoNotOptimize(rows);
		benchmark::DoNotOptimize(row);
	}
	state.SetItemsProcessed(state.iterations() * 2 * (kFolders * (kLeaves + 1) + 1));
}
BENCHMARK(treeWalkRows)->Unit(benchmark::kMillisecond);

struct PlainNode
{
	std::vector<int> children;
	bool expanded = true;
	bool visible = true;
};

void plainWalkRows(benchmark::State& state)
{
	std::vector<PlainNode> nodes(1);
	for(int f = 0; f < kFolders; f++)
	{
		nodes[0].children.push_back(int(nodes.size()));
		nodes.emplace_back();
		const int folder = int(nodes.size()) - 1;
		for(int l = 0; l < kLeaves; l++)
		{
			nodes[size_t(folder)].children.push_back(int(nodes.size()));
			nodes.emplace_back();
		}
	}
	const int last = int(nodes.size()) - 1;
	// Pre-order over an explicit stack of (node, next child) pairs; answers the row of `wanted`.
	auto walk = [&nodes](int wanted) {
		std::vector<std::pair<int, size_t>> stack{{0, 0}};
		int row = 0;
		int found = -1;
		if(wanted == 0)
			found = 0;
		while(!stack.empty())
		{
			auto& [node, next] = stack.back();
			const PlainNode& current = nodes[size_t(node)];
			if(!current.expanded || next >= current.children.size())
			{
				stack.pop_back();
				continue;
			}
			const int child = current.children[next++];
			if(!nodes[size_t(child)].visible)
				continue;
			row++;
			if(child == wanted && found < 0)
				found = row;
			stack.emplace_back(child, 0);
		}
		return std::make_pair(row + 1, found);
	};
	for(auto _ : state)
	{
		auto counted = walk(-1);
		auto indexed = walk(last);
		benchmark::DoNotOptimize(counted);
		benchmark::DoNotOptimize(indexed);
	}
	state.SetItemsProcessed(state.iterations() * 2 * int64(nodes.size()));
}
BENCHMARK(plainWalkRows)->Unit(benchmark::kMillisecond);

} // namespace
