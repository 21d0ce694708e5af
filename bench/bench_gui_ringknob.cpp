// The ring knob's ring rendered again for 1,000 value changes, against Cairo drawing the same
// state disc, value pie and centre disc into a new surface of the same size each time.
// "vs_cairo" is the knob's time over Cairo's.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/UBitmap.h"
#include "gui/values/FloatValue.h"
#include "gui/views/URingKnob.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

using namespace Quillmark;

namespace {

// Every pass of the benchmark runs two timed loops over the same positions, i / 1000 from 0 to
// 0.999: one sets the knob's value and renders its ring, the other calls cairoRing. Their seconds
// add up in separate totals, which meet only in the closing report.
constexpr int32 kChanges = 1000;
constexpr int32 kSide = 100;

void cairoRing(float position)
{
	constexpr double pi = std::numbers::pi;
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
	cairo_t* cr = cairo_create(surface);
	cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
	const double centre = kSide / 2.0;
	cairo_set_source_rgb(cr, 0, 0, 0);
	cairo_arc(cr, centre, centre, centre, 0, 2 * pi);
	cairo_fill(cr);
	cairo_set_source_rgb(cr, 0.68, 0.85, 0.9);
	// Starting at the centre makes Cairo join it to the arc's first point, so the closed path is a
	// pie slice and not a segment cut off by a chord.
	cairo_move_to(cr, centre, centre);
	// Angles grow clockwise because y points down: the sweep starts at the lower left and spans up
	// to 270 degrees. Position 0.5 ends at 3π/4 + 3π/4 = 3π/2, straight up.
	cairo_arc(cr, centre, centre, centre, 3 * pi / 4, 3 * pi / 4 + position * 3 * pi / 2);
	cairo_close_path(cr);
	cairo_fill(cr);
	cairo_set_source_rgb(cr, 0, 0, 0);
	// cairo_fill has cleared the pie's path, so this disc stands alone; it leaves a ring 50 - 37 =
	// 13 pixels wide.
	cairo_arc(cr, centre, centre, 37, 0, 2 * pi);
	cairo_fill(cr);
	cairo_surface_flush(surface);
	benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}

void BM_RingKnobRerender(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
	{
		state.SkipWithError("the graphics library did not load");
		return;
	}
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0.f, 1.f));
	IPtr<URingKnob> knob = owned(new URingKnob(Rect(0, 0, kSide, kSide), value, nullptr, nullptr, nullptr, 0, nullptr,
	                                           nullptr, nullptr, nullptr));
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			for(int32 i = 0; i < kChanges; i++)
			{
				value->setNormalized(float(i) / kChanges);
				IPtr<UBitmap> ring = owned(knob->renderRing(1.0));
				benchmark::DoNotOptimize(ring.get());
			}
		});
		theirs += Bench::secondsOf([&] {
			for(int32 i = 0; i < kChanges; i++)
				cairoRing(float(i) / kChanges);
		});
	}
	state.SetItemsProcessed(int64(state.iterations()) * kChanges);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_RingKnobRerender)->Unit(benchmark::kMillisecond);

} // namespace
