// Painters in the same run as librsvg called directly: rendering a 256 × 256 painter (the
// stand-in writes its document out and librsvg reads and renders it into a platform bitmap)
// against librsvg rendering the same bytes into a Cairo surface, and a cache hit of the painter
// against the same direct rendering. "vs_librsvg" is the painter's time over librsvg's.
//
// Costly pictures, drawn through the generator within its bound, against the plainest picture of
// the same size, one opaque rectangle: one blurred rectangle and eight of them over 32767 by 2048
// pixels, 2,000 translucent rectangles over 8192 by 8192. "vs_flat" is the costly picture's time
// over the flat one's.
//
// Pictures whose filters grow with the pixels a unit covers (a morphology under scale(16), one in
// the box's units, a displacement map), at display scales 1 and 2 (2048 and 4096 pixels a side),
// against the flat picture of the same size. Their bound is a time ("costly_s", about half a second
// on one core; drawn as asked, the first took 12 s at display scale 1), which the flat picture,
// some milliseconds, only puts in proportion. And the peak memory of a 64 by 64 picture embedding a PNG
// of 16,384 by 16,384 pixels ("peak_MiB"), which is drawn without it (1.8 GB when it was decoded).

#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/painters/PainterRegistry.h"
#include "graphics/painters/SVGPainter.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/picturemill/tests/support/BytesFile.h"
#include "platform/picturemill/tests/support/CostlyPictures.h"
#include "platform/picturemill/tests/support/EmbeddedPictures.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

using namespace Quillmark;

namespace {

using PictureMill::BytesFile;

const std::string kPainterDocument = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs><linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#f0f0f0"/><stop offset="1" stop-color="#606060"/></linearGradient></defs>
  <circle id="knob" cx="32" cy="32" r="28" fill="url(#shade)" stroke="#202020" stroke-width="2"/>
  <rect id="mark" x="30" y="6" width="4" height="16" rx="2" fill="#ff6000"/>
</svg>)svg";

Core::RefPtr<Painters::Painter> benchPainter()
{
	static IPtr<Graphics::IFactory> factory = [] {
		IPtr<Graphics::IFactory> loaded = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(loaded);
		return loaded;
	}();
	if(!factory)
		return {};
	if(!Painters::isAvailable())
	{
		IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
		Painters::PicMill::instance().setGenerator(generator);
		BytesFile file(kPainterDocument);
		Painters::PicMill::instance().getRegistry().addPainter(
		    Painters::PainterData{"knob", owned(generator->loadDocument(&file, "knob.svg")), {}});
	}
	return Core::RefPtr<Painters::Painter>::adopt(Painters::createPainter("knob"));
}

void renderDirectly(cairo_surface_t* surface)
{
	RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(kPainterDocument.data()),
	                                               kPainterDocument.size(), nullptr);
	cairo_t* cr = cairo_create(surface);
	RsvgRectangle viewport{0, 0, 256, 256};
	rsvg_handle_render_document(handle, cr, &viewport, nullptr);
	cairo_destroy(cr);
	g_object_unref(handle);
}

void BM_PainterRender(benchmark::State& state)
{
	Core::RefPtr<Painters::Painter> painter = benchPainter();
	if(!painter.get())
		return state.SkipWithError("no graphics library");
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 256);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		IPtr<Graphics::IPlatformBitmap> bitmap = owned(painter->render({256, 256}));
		benchmark::DoNotOptimize(bitmap.get());
		bitmap.reset();
		ours += Bench::secondsSince(start);
		start = std::chrono::steady_clock::now();
		renderDirectly(surface);
		theirs += Bench::secondsSince(start);
	}
	cairo_surface_destroy(surface);
	Bench::reportAgainst(state, "painter", ours, "librsvg", theirs);
}
BENCHMARK(BM_PainterRender);

void BM_PainterCacheHit(benchmark::State& state)
{
	Core::RefPtr<Painters::Painter> painter = benchPainter();
	if(!painter.get())
		return state.SkipWithError("no graphics library");
	IPtr<Graphics::IPlatformBitmap> first = owned(painter->getImage({256, 256}));
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 256);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		for(int i = 0; i < 100; i++)
		{
			IPtr<Graphics::IPlatformBitmap> hit = owned(painter->getImage({256, 256}));
			benchmark::DoNotOptimize(hit.get());
		}
		ours += Bench::secondsSince(start) / 100;
		start = std::chrono::steady_clock::now();
		renderDirectly(surface);
		theirs += Bench::secondsSince(start);
	}
	cairo_surface_destroy(surface);
	Bench::reportAgainst(state, "cache_hit", ours, "librsvg", theirs);
}
BENCHMARK(BM_PainterCacheHit);

void BM_CostlyPicturesAgainstAFlatPicture(benchmark::State& state)
{
	static IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	if(!factory)
		return state.SkipWithError("no graphics library");
	IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
	using namespace PictureMill::CostlyPictures;
	const int64 which = state.range(0);
	const int32 width = which == 2 ? 8192 : 32767;
	const int32 height = which == 2 ? 8192 : 2048;
	BytesFile costly(which == 2 ? translucentRectangles() : blurredRectangles(which == 0 ? 1 : 8));
	BytesFile flat(flatPicture(width, height));
	IPtr<PictureMill::IDocument> costlyDocument = owned(generator->loadDocument(&costly, "costly.svg"));
	IPtr<PictureMill::IDocument> flatDocument = owned(generator->loadDocument(&flat, "flat.svg"));
	if(!costlyDocument || !flatDocument)
		return state.SkipWithError("the pictures were not read");
	// The smoke run draws a sixteenth of the pixels.
	const double side = double(Bench::smokeSize(4, 1)) / 4;
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		IPtr<Graphics::IPlatformBitmap> drawn = owned(costlyDocument->renderDocument(width * side, height * side));
		ours += Bench::secondsSince(start);
		if(!drawn)
			return state.SkipWithError("the costly picture was refused");
		drawn.reset();
		start = std::chrono::steady_clock::now();
		drawn = owned(flatDocument->renderDocument(width * side, height * side));
		theirs += Bench::secondsSince(start);
	}
	Bench::reportAgainst(state, "costly", ours, "flat", theirs);
}
BENCHMARK(BM_CostlyPicturesAgainstAFlatPicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(
    Bench::smokeSize(3, 1));

const char* const kScaledMorphology =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="2048"><filter id="m"><feMorphology operator="dilate" radius="0.625"/></filter><g transform="scale(4)"><g transform="scale(4)"><rect width="128" height="128" fill="#c04" filter="url(#m)"/></g></g></svg>)svg";
const char* const kBoxMorphology =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="2048"><filter id="m" primitiveUnits="objectBoundingBox"><feMorphology operator="dilate" radius="0.005"/></filter><rect width="2048" height="2048" fill="#c04" filter="url(#m)"/></svg>)svg";
const char* const kDisplacement =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="2048"><filter id="d"><feFlood result="t" flood-color="#808080"/><feDisplacementMap in="SourceGraphic" in2="t" scale="50"/></filter><rect width="2048" height="2048" fill="#c04" filter="url(#d)"/></svg>)svg";

void BM_CostlyFiltersAgainstAFlatPicture(benchmark::State& state)
{
	static IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	if(!factory)
		return state.SkipWithError("no graphics library");
	IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
	const int64 which = state.range(0);
	BytesFile costly(which / 2 == 0 ? kScaledMorphology : which / 2 == 1 ? kBoxMorphology : kDisplacement);
	BytesFile flat(PictureMill::CostlyPictures::flatPicture(2048, 2048));
	IPtr<PictureMill::IDocument> costlyDocument = owned(generator->loadDocument(&costly, "costly.svg"));
	IPtr<PictureMill::IDocument> flatDocument = owned(generator->loadDocument(&flat, "flat.svg"));
	if(!costlyDocument || !flatDocument)
		return state.SkipWithError("the pictures were not read");
	// Display scale 1 or 2; the smoke run draws an eighth of the sides.
	const double side = 2048.0 * double(which % 2 + 1) / Bench::smokeSize(1, 8);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		IPtr<Graphics::IPlatformBitmap> drawn = owned(costlyDocument->renderDocument(side, side));
		ours += Bench::secondsSince(start);
		if(!drawn)
			return state.SkipWithError("the costly picture was refused");
		drawn.reset();
		start = std::chrono::steady_clock::now();
		drawn = owned(flatDocument->renderDocument(side, side));
		theirs += Bench::secondsSince(start);
	}
	Bench::reportAgainst(state, "costly", ours, "flat", theirs);
}
BENCHMARK(BM_CostlyFiltersAgainstAFlatPicture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(3, 1));

void BM_HugeEmbeddedImagePeak(benchmark::State& state)
{
	static IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	if(!factory)
		return state.SkipWithError("no graphics library");
	IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
	using namespace PictureMill::EmbeddedPictures;
	BytesFile file(pictureOfImage(64, dataUrl("image/png", onePng(16384, 16384))));
	IPtr<PictureMill::IDocument> document = owned(generator->loadDocument(&file, "image.svg"));
	if(!document)
		return state.SkipWithError("the picture was not read");
	int64 peak = 0;
	for(auto _ : state)
	{
		Bench::resetPeak();
		const int64 before = Bench::statusValue("VmHWM:");
		IPtr<Graphics::IPlatformBitmap> drawn = owned(document->renderDocument(64, 64));
		peak = std::max(peak, Bench::statusValue("VmHWM:") - before);
		if(!drawn)
			return state.SkipWithError("the picture was refused");
	}
	state.counters["peak_MiB"] = double(peak) / double(1 << 20);
}
BENCHMARK(BM_HugeEmbeddedImagePeak)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
