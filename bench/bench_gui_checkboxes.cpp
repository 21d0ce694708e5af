// Drawing check boxes against Cairo doing the same work: 1,000 drawn check boxes (half of them
// on) with a title each, rendered into an offscreen, against Cairo filling the same 1,000
// rounded squares and showing the same titles with its toy text calls. "vs_cairo" is our time
// over Cairo's (goal: at most 3).

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/app/UDesktop.h"
#include "gui/view/URenderWindow.h"
#include "gui/views/UCheckBoxBase.h"

#include <cairo.h>

#include <cmath>
#include <vector>

using namespace Quillmark;

namespace {

// Lays out one grid of cells twice, once as check box views in a window and once as direct Cairo
// calls, and times a full redraw of each in every benchmark iteration. Views, values, canvas and
// Cairo context are made before the loop, so their setup stays out of both totals. The two sides
// draw into separate surfaces of the same size.
constexpr int32 kBoxes = 1000;
constexpr int32 kColumns = 10;
constexpr int32 kCellWidth = 100;
constexpr int32 kCellHeight = 20;

void roundedSquare(cairo_t* cairo, double x, double y, double side, double radius)
{
	// Showing a title leaves a current point behind it; without a new sub-path the first arc would
	// be joined to that point by a stray line. Each later arc adds the straight edge from the
	// previous corner itself, and closing the path adds the top edge.
	cairo_new_sub_path(cairo);
	cairo_arc(cairo, x + side - radius, y + radius, radius, -M_PI / 2, 0);
	cairo_arc(cairo, x + side - radius, y + side - radius, radius, 0, M_PI / 2);
	cairo_arc(cairo, x + radius, y + side - radius, radius, M_PI / 2, M_PI);
	cairo_arc(cairo, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
	cairo_close_path(cairo);
}

void BM_CheckBoxesAgainstCairo(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
	{
		state.SkipWithError("the graphics library did not load");
		return;
	}
	IPtr<UDesktop> desktop = owned(new UDesktop);
	const int32 width = kColumns * kCellWidth, height = (kBoxes / kColumns) * kCellHeight;
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, width, height), 0, nullptr));
	std::vector<IPtr<Binding::IntValue>> values;
	for(int32 i = 0; i < kBoxes; i++)
	{
		const int32 x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
		// With ten columns the parity of i is that of its column, so the odd columns are on: box
		// 37 sits at x 700, y 60 and gets 1.
		value->setValue(i % 2);
		window->addView(new UCustomCheckBox(Rect(x, y, x + kCellWidth, y + kCellHeight), value, u"Option"));
		values.push_back(value);
	}
	window->open();
	GTK::Bitmap canvas(width, height, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {double(width), double(height)}});

	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	cairo_t* cairo = cairo_create(target);
	cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cairo, 11);

	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] { window->drawWindow(*device, all); });
		theirs += Bench::secondsOf([&] {
			// Painting the whole surface white first keeps the antialiased edges and texts of
			// earlier iterations from building up.
			cairo_set_source_rgba(cairo, 1, 1, 1, 1);
			cairo_paint(cairo);
			for(int32 i = 0; i < kBoxes; i++)
			{
				// The 3 moves the 13-high square down inside its 20-high cell: in the second row
				// it covers y 23 to 36, with the title's baseline at 33.
				const double x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight + 3;
				cairo_set_source_rgba(cairo, 0, 0, 0, 1);
				roundedSquare(cairo, x, y, 13, 2);
				cairo_fill(cairo);
				cairo_move_to(cairo, x + 18, y + 10);
				cairo_show_text(cairo, "Option");
			}
			// Flushing inside the timed block charges any drawing Cairo still has pending to its
			// own total.
			cairo_surface_flush(target);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(target);
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kBoxes);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_CheckBoxesAgainstCairo)->Unit(benchmark::kMillisecond);

} // namespace
