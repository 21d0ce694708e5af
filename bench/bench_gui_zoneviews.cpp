// Background passes of a 300 x 200 plain zone view with all borders: 10,000 with the update
// rectangle inside the client area (a fill only), then 10,000 with it over the frame (the window
// background, then the rounded outline). The baseline is Cairo filling the same rectangles and,
// over the frame, stroking and filling one rounded rectangle. "vs_cairo" is ours over the
// baseline's time; the goal is at most 2.
#include "base/UpdateHandler.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/view/URenderWindow.h"
#include "gui/zones/PlainZoneView.h"

#include <cairo.h>
#include <cmath>

using namespace Quillmark;

namespace {

constexpr int32 kWidth = 300;
constexpr int32 kHeight = 200;

void roundedRect(cairo_t* painter, double x, double y, double width, double height, double radius)
{
	cairo_new_sub_path(painter);
	cairo_arc(painter, x + width - radius, y + radius, radius, -M_PI / 2, 0);
	cairo_arc(painter, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
	cairo_arc(painter, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
	cairo_arc(painter, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
	cairo_close_path(painter);
}

void backgroundPasses(benchmark::State& state, const Rect& update, bool overFrame)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kWidth, kHeight), 0, nullptr));
	window->addView(new ZoneViews::PlainZoneView(Rect(0, 0, kWidth, kHeight), u"zone", ZoneViews::kBordersAll));
	window->open();
	if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->triggerDeferredUpdates();
	GTK::Bitmap canvas(kWidth, kHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList dirty;
	dirty.add({{double(update.left), double(update.top)}, {double(update.getWidth()), double(update.getHeight())}});

	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
	cairo_t* painter = cairo_create(target);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		window->drawWindow(*device, dirty);
		ours += Bench::secondsSince(start);
		window->clearDirtyRects();

		start = std::chrono::steady_clock::now();
		cairo_save(painter);
		cairo_rectangle(painter, update.left, update.top, update.getWidth(), update.getHeight());
		cairo_clip(painter);
		cairo_set_source_rgb(painter, 0.0, 0.41, 0.47);
		cairo_paint(painter);
		if(overFrame)
		{
			roundedRect(painter, 5, 5, kWidth - 10, kHeight - 10, 3);
			cairo_set_source_rgb(painter, 0.0, 0.55, 0.63);
			cairo_fill_preserve(painter);
			cairo_set_line_width(painter, 1.0);
			cairo_set_source_rgb(painter, 0.1, 0.59, 0.66);
			cairo_stroke(painter);
		}
		cairo_restore(painter);
		cairo_surface_flush(target);
		theirs += Bench::secondsSince(start);
	}
	cairo_destroy(painter);
	cairo_surface_destroy(target);
	state.SetItemsProcessed(int64(state.iterations()));
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}

void BM_PlainZoneInsideClient(benchmark::State& state)
{
	backgroundPasses(state, Rect(40, 40, 200, 150), false);
}
BENCHMARK(BM_PlainZoneInsideClient)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainZoneOverFrame(benchmark::State& state)
{
	backgroundPasses(state, Rect(0, 0, kWidth, 40), true);
}
BENCHMARK(BM_PlainZoneOverFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
