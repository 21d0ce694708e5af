// The toolkit's drawing against the same work done with Cairo directly, in the same run:
// rectangle fills, bitmap blits and scaled copies. "vs_cairo" is ours over Cairo's time.

#include "bench/BenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Offscreen.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cairo.h>

using namespace Quillmark;
using namespace Quillmark::GTK;

namespace {

bool installed()
{
	static const bool ok = [] {
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return ok;
}

// A Cairo surface of one colour. Cairo skips drawing from a surface that was never drawn into,
// so the baselines must draw from a filled one, as ours do.
cairo_surface_t* filledSurface(int width, int height, double red, double green, double blue, double alpha)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	cairo_t* cairo = cairo_create(surface);
	cairo_set_source_rgba(cairo, red, green, blue, alpha);
	cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
	cairo_paint(cairo);
	cairo_destroy(cairo);
	cairo_surface_flush(surface);
	return surface;
}

template <class Work>
double seconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

// Many small fills of the kind views make: 200 rectangles of 30 × 20 on a 512 × 512 canvas.
void BM_FillRects(benchmark::State& state)
{
	if(!installed())
		return state.SkipWithError("no graphics library");
	Bitmap canvas(512, 512, 0, 1.0);
	auto device = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&canvas));
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
	cairo_t* cairo = cairo_create(surface);
	cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += seconds([&] {
			for(int32 i = 0; i < 200; i++)
			{
				device->setBrush(Brush(Color(0xFF000000u | uint32(i * 1234567))));
				device->fillRect(Rect(i % 480, i * 2 % 490, i % 480 + 30, i * 2 % 490 + 20));
			}
		});
		theirs += seconds([&] {
			for(int32 i = 0; i < 200; i++)
			{
				uint32 c = 0xFF000000u | uint32(i * 1234567);
				cairo_set_source_rgba(cairo, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
				cairo_rectangle(cairo, i % 480, i * 2 % 490, 30, 20);
				cairo_fill(cairo);
			}
			cairo_surface_flush(surface);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(surface);
	state.SetItemsProcessed(int64(state.iterations()) * 200);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_FillRects);

// Unscaled blits of a 64 × 64 bitmap with alpha, 100 per iteration.
void BM_BlitBitmaps(benchmark::State& state)
{
	if(!installed())
		return state.SkipWithError("no graphics library");
	Bitmap canvas(512, 512, 0, 1.0);
	auto device = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&canvas));
	Bitmap picture(64, 64, 0, 1.0);
	picture.colorize(Color(0x80336699u), 0);
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
	cairo_surface_t* source = filledSurface(64, 64, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 0x80 / 255.0);
	cairo_t* cairo = cairo_create(surface);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += seconds([&] {
			for(int32 i = 0; i < 100; i++)
				device->drawBitmapAt(&picture, Point(i * 4 % 448, i * 7 % 448), 0);
		});
		theirs += seconds([&] {
			for(int32 i = 0; i < 100; i++)
			{
				cairo_set_source_surface(cairo, source, i * 4 % 448, i * 7 % 448);
				cairo_rectangle(cairo, i * 4 % 448, i * 7 % 448, 64, 64);
				cairo_fill(cairo);
			}
			cairo_surface_flush(surface);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(source);
	cairo_surface_destroy(surface);
	state.SetItemsProcessed(int64(state.iterations()) * 100);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_BlitBitmaps);

// A 256 × 256 bitmap copied at 100 × 100 by drawing (mode 2), and the same scale in Cairo.
void BM_ScaledCopies(benchmark::State& state)
{
	if(!installed())
		return state.SkipWithError("no graphics library");
	Bitmap picture(256, 256, 0, 1.0);
	picture.colorize(Color(0xFF336699u), 0);
	cairo_surface_t* source = filledSurface(256, 256, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += seconds([&] {
			OwnedBitmap copy(picture.getScaledCopy({100, 100}, int32(state.range(0)), -1));
			benchmark::DoNotOptimize(copy.get());
		});
		theirs += seconds([&] {
			cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
			cairo_t* cairo = cairo_create(target);
			cairo_scale(cairo, 100.0 / 256, 100.0 / 256);
			cairo_set_source_surface(cairo, source, 0, 0);
			cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
			cairo_paint(cairo);
			cairo_destroy(cairo);
			cairo_surface_destroy(target);
		});
	}
	cairo_surface_destroy(source);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
// Mode 2 draws; mode 1 goes through the library's scaling filter; mode 3 is nearest neighbour.
BENCHMARK(BM_ScaledCopies)->Arg(2)->Arg(1)->Arg(3);

} // namespace
