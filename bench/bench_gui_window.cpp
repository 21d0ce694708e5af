// The window's drawing pass against plain Cairo doing the same visible work, in the same run:
// a window of 1,000 filled views redraws 50 dirty rectangles through drawWindow (the platform's
// draw entry) into a bitmap, against Cairo filling the same views clipped to the same
// rectangles on an image surface. "vs_cairo" is ours over Cairo's time.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/URenderWindow.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/flatcanvas/IFactory.h"
#include "ui/platform/DirtyRectList.h"

#include <cairo.h>

using namespace Quillmark;

namespace {

Graphics::IFactory* graphicsFactory()
{
	static IPtr<Graphics::IFactory> factory = [] {
		IPtr<Graphics::IFactory> loaded = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(loaded);
		return loaded;
	}();
	return factory;
}

uint32 colourOf(int32 index)
{
	return 0xFF000000u | uint32(index * 1234567);
}

// 1,000 views of 30 × 20 in a 512 × 512 window; 50 dirty rectangles of 40 × 30 spread over it.
void BM_DrawWindowDirtyRects(benchmark::State& state)
{
	Graphics::IFactory* factory = graphicsFactory();
	if(!factory)
		return state.SkipWithError("no graphics library");
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 512, 512), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	std::vector<Rect> views;
	for(int32 i = 0; i < 1000; i++)
	{
		Rect r(i * 7 % 480, i * 13 % 490, i * 7 % 480 + 30, i * 13 % 490 + 20);
		views.push_back(r);
		window->addView(static_cast<UView*>(new Bench::FilledView(r, colourOf(i))));
	}
	window->open();
	DirtyRectList dirty;
	for(int32 i = 0; i < 50; i++)
		dirty.add({{double(i * 37 % 470), double(i * 53 % 480)}, {40, 30}});

	GTK::Bitmap canvas(512, 512, 0, 1.0);
	IPtr<Graphics::IDrawDevice> device = owned(factory->createDrawDevice(canvas.getDefaultRepresentation().bitmap));
	if(!device)
		return state.SkipWithError("no draw device");
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
	cairo_t* cairo = cairo_create(surface);
	cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		DirtyRectList drawn;
		ours += Bench::secondsOf([&] { window->drawWindow(device, dirty, &drawn); });
		theirs += Bench::secondsOf([&] {
			for(uint32 d = 0; d < dirty.count(); d++)
			{
				const Geometry::Rect& area = dirty.at(d);
				cairo_save(cairo);
				cairo_rectangle(cairo, area.origin.x, area.origin.y, area.size.width, area.size.height);
				cairo_clip(cairo);
				cairo_set_source_rgba(cairo, 1, 1, 1, 1);
				cairo_paint(cairo);
				for(int32 i = 0; i < 1000; i++)
				{
					const Rect& r = views[size_t(i)];
					if(r.right <= area.origin.x || r.left >= area.origin.x + area.size.width ||
					   r.bottom <= area.origin.y || r.top >= area.origin.y + area.size.height)
						continue;
					uint32 c = colourOf(i);
					cairo_set_source_rgba(cairo, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
					                      (c & 0xFF) / 255.0, 1);
					cairo_rectangle(cairo, r.left, r.top, 30, 20);
					cairo_fill(cairo);
				}
				cairo_restore(cairo);
			}
			cairo_surface_flush(surface);
		});
		benchmark::DoNotOptimize(drawn.count());
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(surface);
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * 50);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_DrawWindowDirtyRects)->Unit(benchmark::kMillisecond);

} // namespace
