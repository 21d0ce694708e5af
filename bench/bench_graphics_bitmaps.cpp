// The framework's derived bitmaps and film strips against the same work done directly on Cairo
// image surfaces, in the same run. "vs_cairo" is ours over Cairo's time.

#include "bench/BenchSupport.h"
#include "graphics/UBitmapCache.h"
#include "graphics/UCachedBitmap.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Offscreen.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cairo.h>

using namespace Quillmark;

namespace {

bool bitmapsBenchInstalled()
{
	static const bool ok = [] {
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return ok;
}

template <class Work>
double bitmapsBenchSeconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

IPtr<UBitmap> makeFilledBitmap(int32 width, int32 height, uint32 color)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	if(bitmap)
		bitmap->colorize(GTK::Color(color), 0);
	return bitmap;
}

void fillWithCairo(cairo_surface_t* surface, uint32 argb)
{
	cairo_t* cairo = cairo_create(surface);
	cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_rgba(cairo, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
	                      (argb >> 24) / 255.0);
	cairo_paint(cairo);
	cairo_destroy(cairo);
	cairo_surface_flush(surface);
}

// The plain loop the desaturation is measured against: a new image surface of the same size,
// every pixel turned to its luma, scaled by the gray factor, and its alpha by the alpha factor.
cairo_surface_t* desaturateWithCairo(cairo_surface_t* source, float grayFactor, float alphaFactor)
{
	int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	cairo_surface_flush(source);
	const unsigned char* from = cairo_image_surface_get_data(source);
	unsigned char* to = cairo_image_surface_get_data(target);
	int fromStride = cairo_image_surface_get_stride(source), toStride = cairo_image_surface_get_stride(target);
	for(int y = 0; y < height; y++)
	{
		const uint32* in = reinterpret_cast<const uint32*>(from + y * fromStride);
		uint32* out = reinterpret_cast<uint32*>(to + y * toStride);
		for(int x = 0; x < width; x++)
		{
			uint32 p = in[x];
			float luma = (0.299f * float((p >> 16) & 0xFF) + 0.587f * float((p >> 8) & 0xFF) + 0.114f * float(p & 0xFF));
			uint32 gray = uint32(luma * grayFactor) & 0xFF;
			uint32 alpha = uint32(float(p >> 24) * alphaFactor) & 0xFF;
			out[x] = alpha << 24 | gray << 16 | gray << 8 | gray;
		}
	}
	cairo_surface_mark_dirty(target);
	return target;
}

// A desaturated variant of a 512 × 512 bitmap. Arg 0: a miss every time (a new source, so the
// variant is made); arg 1: a hit (the cached variant is found).
void BM_Desaturated(benchmark::State& state)
{
	if(!bitmapsBenchInstalled())
		return state.SkipWithError("no graphics library");
	const bool hit = state.range(0) != 0;
	IPtr<UBitmap> picture = makeFilledBitmap(512, 512, 0xC0336699u);
	cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
	fillWithCairo(source, 0xC0336699u);
	IPtr<UBitmap> cached = hit ? owned(UCachedBitmap::getDesaturated(picture, 0.8f, 0.5f)) : IPtr<UBitmap>();
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += bitmapsBenchSeconds([&] {
			// A shared copy has a number of its own: its variant is not found and is made again.
			IPtr<UBitmap> from = hit ? picture : owned(new UBitmap(*picture));
			IPtr<UBitmap> variant = owned(UCachedBitmap::getDesaturated(from, 0.8f, 0.5f));
			benchmark::DoNotOptimize(variant.get());
		});
		theirs += bitmapsBenchSeconds([&] {
			cairo_surface_t* variant = desaturateWithCairo(source, 0.8f, 0.5f);
			benchmark::DoNotOptimize(variant);
			cairo_surface_destroy(variant);
		});
	}
	cairo_surface_destroy(source);
	cached = nullptr;
	UBitmapCache::instance()->clear();
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_Desaturated)->ArgName("hit")->Arg(0)->Arg(1);

// A film strip of 16 frames of 64 × 64 drawn 100 times at changing positions into a 512 × 512
// offscreen, against Cairo blitting the same frame rectangle of an image surface.
void BM_DrawAtPosition(benchmark::State& state)
{
	if(!bitmapsBenchInstalled())
		return state.SkipWithError("no graphics library");
	constexpr int32 kFrames = 16, kSide = 64, kDraws = 100;
	IPtr<UBitmap> pixels = makeFilledBitmap(kSide, kSide * kFrames, 0xFF996633u);
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(pixels, kFrames));
	IPtr<UBitmap> canvas = owned(UBitmap::create(512, 512, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
	cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide * kFrames);
	// Cairo skips drawing from a surface it knows to be clear: fill it as the strip is filled.
	fillWithCairo(source, 0xFF996633u);
	cairo_t* cairo = cairo_create(surface);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += bitmapsBenchSeconds([&] {
			for(int32 i = 0; i < kDraws; i++)
				strip->drawAtPosition(*device, Point(i * 4 % 448, i * 7 % 448), double(i % kFrames) / (kFrames - 1));
		});
		theirs += bitmapsBenchSeconds([&] {
			for(int32 i = 0; i < kDraws; i++)
			{
				int32 x = i * 4 % 448, y = i * 7 % 448, frame = i % kFrames;
				cairo_set_source_surface(cairo, source, x, y - frame * kSide);
				cairo_rectangle(cairo, x, y, kSide, kSide);
				cairo_fill(cairo);
			}
			cairo_surface_flush(surface);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(source);
	cairo_surface_destroy(surface);
	state.SetItemsProcessed(int64(state.iterations()) * kDraws);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_DrawAtPosition);

} // namespace
