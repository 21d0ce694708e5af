// The view core against plain code doing the same work, in the same run: laying out 10,000
// views (100 rows of 100) against a loop computing the same rectangles, and drawing a window
// of 1,000 views into an offscreen against Cairo filling the same 1,000 rectangles.
// "vs_plain" and "vs_cairo" are ours over the baseline's time.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/URowColumn.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cairo.h>

using namespace Quillmark;

namespace {

// Times the library's work and then a baseline loop in each iteration, adding the seconds to two
// separate sums. Google Benchmark's own time per iteration covers both sides, so only the sums
// handed to Bench::reportAgainst compare them. Windows, views and baseline buffers are built once
// before the loop and reused by each pass. Drawing also needs graphicsInstalled to succeed first,
// or the benchmark is skipped.
template <class Work>
double seconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

// 100 rows of 100 views of 8 × 6 in a column; every pass changes the spacing, so that every
// view moves.
void BM_LayoutRows(benchmark::State& state)
{
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 2000, 2000), 0, nullptr));
	window->open();
	auto* column = new URowColumn(Rect(0, 0, 10, 10), 0);
	window->addView(static_cast<UView*>(column));
	std::vector<URowColumn*> rows;
	for(int32 r = 0; r < 100; r++)
	{
		auto* row = new URowColumn(Rect(0, 0, 10, 10), UViewLayouter::kHorizontal);
		// The call names its base because a URowColumn is both a UView and a UViewLayouter.
		for(int32 c = 0; c < 100; c++)
			row->UView::addView(new UView(Rect(0, 0, 8, 6), nullptr));
		column->UView::addView(static_cast<UView*>(row));
		rows.push_back(row);
	}
	std::vector<Rect> plain(10000);
	std::vector<Rect> rowRects(100);
	double ours = 0, theirs = 0;
	int32 spacing = 0;
	for(auto _ : state)
	{
		// Alternates 1, 0, 1 and so on. In the plain loop the views of a row then start at x = 1,
		// 10, 19 in one pass and at 0, 8, 16 in the next.
		spacing = 1 - spacing;
		ours += seconds([&] {
			// Rows come before the column, because the column stacks them by the heights they end
			// up with.
			for(URowColumn* row : rows)
			{
				row->UViewLayouter::setMargins(spacing, spacing);
				row->layout(row);
			}
			column->UViewLayouter::setMargins(spacing, spacing);
			column->layout(column);
		});
		// Cleared between the timed sections, so that one pass's dirty areas do not pile up for
		// the next and the clearing counts for neither side.
		window->clearDirtyRects();
		theirs += seconds([&] {
			int32 y = spacing;
			for(int32 r = 0; r < 100; r++)
			{
				int32 x = spacing;
				for(int32 c = 0; c < 100; c++)
				{
					// A view's rectangle is relative to its row, so y goes into the row's
					// rectangle only. With spacing 1 a row is 6 + 2 = 8 high and the rows start at
					// y = 1, 10, 19.
					plain[r * 100 + c] = Rect(x, spacing, x + 8, spacing + 6);
					x += 8 + spacing;
				}
				rowRects[r] = Rect(spacing, y, x - spacing + spacing, y + 6 + 2 * spacing);
				y = rowRects[r].bottom + spacing;
			}
			// Nothing else reads these results, so without this the compiler could drop the loop.
			benchmark::DoNotOptimize(plain.data());
			benchmark::DoNotOptimize(rowRects.data());
		});
	}
	state.SetItemsProcessed(int64(state.iterations()) * 10000);
	Bench::reportAgainst(state, "ours", ours, "plain", theirs);
}
BENCHMARK(BM_LayoutRows)->Unit(benchmark::kMillisecond);

bool graphicsInstalled()
{
	// The static runs the load on the first call only and keeps its outcome, so a failed load is
	// not tried again.
	static const bool ok = [] {
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return ok;
}

// 1,000 views of 30 × 20 in a 512 × 512 window, drawn in one pass.
void BM_RenderWindow(benchmark::State& state)
{
	if(!graphicsInstalled())
		return state.SkipWithError("no graphics library");
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 512, 512), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	std::vector<Rect> rects;
	for(int32 i = 0; i < 1000; i++)
	{
		// The remainders keep each view inside the window: right and bottom reach at most 479 + 30
		// = 509 and 489 + 20 = 509. View 100 gets left 700 % 480 = 220 and top 1300 % 490 = 320.
		Rect r(i * 7 % 480, i * 13 % 490, i * 7 % 480 + 30, i * 13 % 490 + 20);
		rects.push_back(r);
		// The OR forces full opacity even where the product spills past 24 bits, from i = 14 on.
		// The Cairo loop repeats this formula and must change with it.
		window->addView(static_cast<UView*>(new Bench::FilledView(r, 0xFF000000u | uint32(i * 1234567))));
	}
	GTK::Bitmap canvas(512, 512, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {512, 512}});
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
	cairo_t* cairo = cairo_create(surface);
	cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += seconds([&] { window->drawWindow(*device, all); });
		theirs += seconds([&] {
			cairo_set_source_rgba(cairo, 1, 1, 1, 1);
			cairo_paint(cairo);
			for(int32 i = 0; i < 1000; i++)
			{
				uint32 c = 0xFF000000u | uint32(i * 1234567);
				// Cairo takes channels from 0 to 1. For i = 1 the colour 0x12D687 gives red 18,
				// green 214 and blue 135, each over 255.
				cairo_set_source_rgba(cairo, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
				cairo_rectangle(cairo, rects[i].left, rects[i].top, 30, 20);
				cairo_fill(cairo);
			}
			// Flushed inside the timed section, so that any drawing Cairo still holds back counts
			// towards its time.
			cairo_surface_flush(surface);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(surface);
	state.SetItemsProcessed(int64(state.iterations()) * 1000);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond);

} // namespace
