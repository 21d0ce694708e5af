// Sizing and drawing one screen of an expanded 50,000-entry tree viewer without icons, so that
// the content size samples the 300 longest names of the populous depth: calcRodaridSize and the
// rows of one 800-pixel screen drawn by drawColumn into an offscreen, against a plain loop that
// measures the same sampled names and draws the same visible rows' texts at the same places.
// "vs_plain" is ours over the plain loop's; the goal is at most 3.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/trees/ITreeScheme.h"

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kFolders = 50;
constexpr int32 kLeaves = Bench::smokeSize(1000, 80);
constexpr int32 kScreenHeight = 800;
constexpr int32 kWidth = 400;

void BM_SizeAndDrawOneScreen(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("the graphics library did not load");
	IPtr<GTree> tree = owned(new GTree(u"root", nullptr, 0));
	std::vector<std::u16string> names;
	names.reserve(size_t(kFolders) * kLeaves);
	for(int32 f = 0; f < kFolders; f++)
	{
		GTreeEntry* folder = tree->addEntry(tree->getRoot(), (u"Folder " + std::u16string(1, char16(u'A' + f % 26))).c_str(), nullptr, -1);
		for(int32 i = 0; i < kLeaves; i++)
		{
			names.push_back(u"Sound " + std::u16string(size_t(1 + (i * 7 + f) % 23), char16(u'a' + i % 26)));
			tree->addEntry(folder, names.back().c_str(), nullptr, -1)->setFlag(GTreeEntry::kFolder, false);
		}
		tree->setExpanded(folder, true);
	}
	IPtr<GTreeInformer> informer = owned(new GTreeInformer(tree, 2));
	IPtr<GTreeViewer> viewer = owned(new GTreeViewer(Rect(0, 0, kWidth, kScreenHeight), informer, GTreeViewerBase::kNoIcons));
	ITreeScheme* scheme = viewer->getTreeScheme();
	if(!scheme)
		return state.SkipWithError("no tree scheme");
	bool sampled = false;
	int32 depth = 0;
	std::vector<int32> samples;
	viewer->collectNameSamples(sampled, depth, samples);
	if(!sampled)
		return state.SkipWithError("the names are not sampled");

	// What the plain loop works from: the sampled names and the rows of the screen.
	std::vector<std::u16string> sampledNames;
	struct Row
	{
		std::u16string name;
		int32 x, y;
	};
	std::vector<Row> screen;
	{
		const int32 height = scheme->getRowHeight();
		int32 row = 0;
		size_t next = 0;
		for(GTreeIterator walk(tree.get(), viewer->rowWalkFlags()); !walk.isDone(); walk.next(), row++)
		{
			const char16* name = tree->getEntryName(walk.current());
			if(next < samples.size() && samples[next] == row)
			{
				sampledNames.emplace_back(name);
				next++;
			}
			const int32 top = scheme->getTopMargin() + row * height;
			if(top < kScreenHeight)
				screen.push_back({name, scheme->getLeftMargin() + walk.getDepth() * scheme->getIndent() + scheme->getTextPadding(), top});
		}
	}

	GTK::Bitmap canvas(kWidth, kScreenHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	const Rect update(0, 0, kWidth, kScreenHeight);
	int64 widths = 0;
	double ours = 0, plain = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			Rect size;
			viewer->calcRodaridSize(size);
			viewer->drawColumn(*device, update, update, nullptr);
			widths += size.right;
		});
		plain += Bench::secondsOf([&] {
			const GTK::Font font = scheme->getTextFont();
			int32 widest = 0;
			for(const std::u16string& name : sampledNames)
				widest = std::max(widest, font.getStringWidth(name.c_str()));
			device->setFont(font);
			for(const Row& row : screen)
				device->drawString(row.name.c_str(), Point(row.x, row.y + font.getMetrics().ascent));
			widths -= widest > 0 ? 1 : 0;
		});
	}
	benchmark::DoNotOptimize(widths);
	state.SetItemsProcessed(int64(state.iterations()) * kFolders * kLeaves);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_SizeAndDrawOneScreen)->Unit(benchmark::kMillisecond);

} // namespace
