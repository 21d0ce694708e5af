// 10,000 tree entry labels with icons drawn by the tree viewers' drawEntry into an offscreen
// (icon width, drawing states, entry font, icon sources, text); against the port drawing the
// same icon bitmaps stretched into the same boxes and the same texts at the same places.
// "vs_port" is ours over the port's; the goal is at most 2.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/trees/ITreeScheme.h"

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Labels per pass, spread over the rows by i % kRows: 10,000 labels draw each of the 40 rows 250
// times, one over the other.
constexpr int32 kLabels = Bench::smokeSize(10000, 500);
constexpr int32 kRows = 40;

// Every entry shows the same icon bitmap.
class IconInformer : public GTreeInformer
{
public:
	IconInformer(GTree* tree, UBitmap* icon) : GTreeInformer(tree, 2), icon(icon) {}
	bool getEntryIcon(GTreeEntry*, bool, IPtr<UBitmap>& out) override
	{
		out = icon;
		return true;
	}
	// Holds a reference, so the bitmap lives at least as long as the informer that hands it out.
	IPtr<UBitmap> icon;
};

// Rows are the root's sub-entries; only drawEntry is measured.
class BenchViewer : public GTreeViewerBase
{
public:
	BenchViewer(GTreeInformer* informer) : GTreeViewerBase(Rect(0, 0, 400, 800), informer, 0) {}
	GTreeIterator* newRowIterator() override { return nullptr; }
	GTreeEntry* getDropEntry() override { return nullptr; }
	bool activateFocusEntry(int32) override { return false; }
	void calcRodaridSize(Rect& rect) override { rect = Rect(0, 0, 400, 800); }
	bool selectParent() override { return false; }
	bool getEntryRect(const RowInfo&, Rect&) override { return false; }
	int32 getRowCount() override { return 0; }
	// A fixed grid of 16 pixels, with getRowAt as its inverse: row 2 starts at 32, and y = 35 is
	// in row 2 again. The benchmark doesn't use it; its boxes take their height from the scheme.
	int32 getRowTop(int32 row) override { return row * 16; }
	int32 getRowAt(int32 y) override { return y / 16; }
	void invalidateRow(const RowInfo&) override {}
	void selectRowEntry(const RowInfo&, const Rect&, bool) override {}
	void deselectRowEntry(const RowInfo&, const Rect&) override {}
	bool getCurrentItem(int32&, int64&, String&) override { return false; }
	bool getNextItem(int32&, int64&, String&) override { return false; }
	void selectItem(int32, int64) override {}
};

void BM_DrawEntryLabels(benchmark::State& state)
{
	// Comes before any bitmap, font or device is made.
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("the graphics library did not load");
	IPtr<UBitmap> icon = owned(UBitmap::create(16, 16, 1));
	IPtr<GTree> tree = owned(new GTree(u"root", nullptr, 0));
	std::vector<std::u16string> names;
	std::vector<GTreeEntry*> entries;
	for(int32 i = 0; i < kRows; i++)
	{
		// The letter repeats after 26 rows: row 0 and row 26 both read "Entry number A".
		names.push_back(u"Entry number " + std::u16string(1, char16(u'A' + i % 26)));
		entries.push_back(tree->addEntry(tree->getRoot(), names.back().c_str(), nullptr, -1));
	}
	IPtr<IconInformer> informer = owned(new IconInformer(tree, icon));
	IPtr<BenchViewer> viewer = owned(new BenchViewer(informer));
	ITreeScheme* scheme = viewer->getTreeScheme();
	if(!scheme)
		return state.SkipWithError("no tree scheme");
	// Height, icon width and padding come from the viewer's own scheme, so the port's boxes and
	// text places follow the same numbers as drawEntry.
	const int32 height = scheme->getRowHeight();
	const int32 iconWidth = scheme->getExpanderWidth();
	const int32 padding = scheme->getTextPadding();

	// One strip of the scheme's row height for each of the 40 rows, so no label falls outside the
	// bitmap.
	GTK::Bitmap canvas(400, kRows * height, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	// A running balance: drawEntry's returned widths are added and the port's computed widths
	// subtracted. It ends at 0 only if both sums agree.
	int64 used = 0;
	double ours = 0, port = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			for(int32 i = 0; i < kLabels; i++)
			{
				const int32 row = i % kRows;
				used += viewer->drawEntry(*device, Rect(0, row * height, 400, (row + 1) * height), entries[row], false,
				                          false, false);
			}
		});
		port += Bench::secondsOf([&] {
			// Fetched once per pass, inside the timed part, and reused for all labels.
			const GTK::Font font = scheme->getTextFont();
			for(int32 i = 0; i < kLabels; i++)
			{
				const int32 row = i % kRows;
				const int32 top = row * height;
				GTK::ImageTiling::drawScaled(*device, icon.get(), Rect(0, top, iconWidth, top + height), true);
				device->setFont(font);
				// The y value is the baseline, hence the ascent added to the row's top. The x
				// value starts one pixel past the padding.
				device->drawString(names[row].c_str(), Point(iconWidth + padding + 1, top + font.getMetrics().ascent));
				// The expected label width is icon, text and padding on both sides: 16, 80 and 2
				// would give 16 + 80 + 4 = 100. Measuring the text here also puts that cost into
				// the port's time, as drawEntry has to return a width too.
				used -= iconWidth + font.getStringWidth(names[row].c_str()) + 2 * padding;
			}
		});
	}
	// Checked before any result is reported, so a ratio appears only when both sides arrived at
	// the same total width.
	if(used != 0)
		return state.SkipWithError("drawEntry and the port disagree on the widths");
	state.SetItemsProcessed(int64(state.iterations()) * kLabels);
	Bench::reportAgainst(state, "ours", ours, "port", port);
}
BENCHMARK(BM_DrawEntryLabels)->Unit(benchmark::kMillisecond);

} // namespace
