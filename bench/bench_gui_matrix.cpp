// Drawing a matrix view of 100,000 rows scrolled to its middle: 40 visible rows of 5 text columns
// with grid lines, the whole window drawn into an offscreen in one pass, against Cairo drawing the
// same 200 texts and 45 lines on an image surface. "vs_cairo" is ours over Cairo's time.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/lists/UMatrixView.h"
#include "gui/view/URenderWindow.h"

#include <cairo.h>

#include <string>

using namespace Quillmark;

namespace {

constexpr int32 kRows = 100000, kColumns = 5, kVisibleRows = 40;
constexpr int32 kRowHeight = 20, kColumnWidth = 100;
constexpr int32 kWidth = kColumns * kColumnWidth, kHeight = kVisibleRows * kRowHeight;

template <class Work>
double seconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

std::string cellText(int32 column, int32 row)
{
	// Both sides build their texts through this function inside the timed part, so the cost of
	// formatting falls on each alike.
	return "Row " + std::to_string(row) + " / " + std::to_string(column);
}

// Each cell shows its text, left-aligned.
class TextDef : public UMatrixDef
{
public:
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override
	{
		String text(cellText(column, row).c_str());
		device.drawStringInRect(text.text16(), cell, GTK::IDevice::kCenterV, 2);
		return true;
	}
};

void BM_DrawMatrixMiddle(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kWidth, kHeight), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	auto* columns = new UColumnList;
	for(int32 c = 0; c < kColumns; c++)
		columns->addColumn(kColumnWidth, u"", 0, 0, nullptr, UColumnList::kNoMaximum);
	auto* list = new UMatrixView(Rect(0, 0, kWidth, kHeight), UMatrixView::kVerticalGrid | UMatrixView::kHorizontalGrid,
	                             new TextDef, columns, 0);
	// The scroll position below is in pixels, so it depends on this height: 50,000 rows * 20 =
	// 1,000,000 puts row 50,000 at the top.
	list->setRowHeight(kRowHeight);
	list->setRowCount(kRows);
	window->addView(static_cast<UView*>(list));
	window->open();
	list->setVScrollPosition(kRows / 2 * kRowHeight);

	GTK::Bitmap canvas(kWidth, kHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	// The dirty area is the full 500 by 800 window, so each pass redraws all 40 visible rows and
	// not just a changed part.
	all.add({{0, 0}, {double(kWidth), double(kHeight)}});

	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
	cairo_t* cairo = cairo_create(surface);
	cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cairo, 11);
	cairo_set_line_width(cairo, 1);
	// The row at the top of the scrolled view, so that Cairo draws the same texts as the matrix.
	const int32 firstRow = kRows / 2;
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += seconds([&] { window->drawWindow(*device, all); });
		theirs += seconds([&] {
			cairo_set_source_rgba(cairo, 1, 1, 1, 1);
			// Repaints the whole surface white, matching the window's background brush and
			// clearing the previous pass.
			cairo_paint(cairo);
			cairo_set_source_rgba(cairo, 0, 0, 0, 1);
			for(int32 r = 0; r < kVisibleRows; r++)
				for(int32 c = 0; c < kColumns; c++)
				{
					// Cairo puts the text's baseline at the current point, not its top, hence 14
					// pixels down in a row 20 high.
					cairo_move_to(cairo, c * kColumnWidth + 2, r * kRowHeight + 14);
					cairo_show_text(cairo, cellText(c, firstRow + r).c_str());
				}
			// 41 horizontal lines and 4 vertical ones make the 45. The first, at -0.5, falls just
			// above the surface.
			for(int32 r = 0; r <= kVisibleRows; r++)
			{
				// A line one pixel wide centred on a half coordinate covers exactly one pixel row:
				// 19.5 fills row 19. On a whole coordinate it would be smeared over two.
				cairo_move_to(cairo, 0, r * kRowHeight - 0.5);
				cairo_line_to(cairo, kWidth, r * kRowHeight - 0.5);
			}
			for(int32 c = 1; c < kColumns; c++)
			{
				cairo_move_to(cairo, c * kColumnWidth + 0.5, 0);
				cairo_line_to(cairo, c * kColumnWidth + 0.5, kHeight);
			}
			// One stroke draws all the lines gathered in the path and then empties it, so the next
			// pass starts with no old lines.
			cairo_stroke(cairo);
			// Finishes any pending drawing while the clock still runs, so that it counts towards
			// Cairo's time.
			cairo_surface_flush(surface);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(surface);
	window->closeAndRelease();
	// Items are cells, 200 per pass; the grid lines aren't counted.
	state.SetItemsProcessed(int64(state.iterations()) * kVisibleRows * kColumns);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_DrawMatrixMiddle)->Unit(benchmark::kMillisecond);

} // namespace
