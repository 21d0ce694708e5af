// Overlay drawing against Cairo, in the same run: 1,000 rectangles recorded through record
// ports of an overlay window over a 512 x 512 window on the headless platform and replayed in
// one pass of the overlay, against Cairo filling the same rectangles directly into a surface of
// the overlay's size. "vs_cairo" is ours over the baseline's time; the goal is at most 3.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UOverlayWindow.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

#include <cairo.h>

using namespace Quillmark;

namespace {

struct OverlayRect
{
	Rect rect;
	uint32 colour;
};

std::vector<OverlayRect> overlayRects()
{
	std::vector<OverlayRect> rects;
	for(int32 i = 0; i < 1000; i++)
	{
		int32 x = i * 7 % 480, y = i * 13 % 490;
		rects.push_back({Rect(x, y, x + 30, y + 20), 0xFF000000u | uint32(i * 1234567)});
	}
	return rects;
}

void BM_HeadlessOverlay(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	UI::Platform::Headless::Options options;
	options.graphics = GTK::getHiDPIBitmapDrawing();
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController();
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	const std::vector<OverlayRect> rects = overlayRects();
	{
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 612, 612), 0, u"bench"));
		window->open();
		IPtr<UOverlayWindow> overlay = owned(new UOverlayWindow(window, 0));
		overlay->open();
		controller->flush();
		cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
		double ours = 0, theirs = 0, recording = 0;
		for(auto _ : state)
		{
			double recorded = Bench::secondsOf([&] {
				for(const OverlayRect& each : rects)
				{
					Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> port = overlay->createRecordPort(nullptr);
					port->setBrush(GTK::Brush(GTK::Color(each.colour)));
					port->fillRect(each.rect);
				}
			});
			recording += recorded;
			ours += recorded + Bench::secondsOf([&] { controller->flush(); });
			theirs += Bench::secondsOf([&] {
				cairo_t* context = cairo_create(surface);
				for(const OverlayRect& each : rects)
				{
					uint32 c = each.colour;
					cairo_set_source_rgba(context, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
					                      (c >> 24) / 255.0);
					cairo_rectangle(context, each.rect.left, each.rect.top, each.rect.getWidth(), each.rect.getHeight());
					cairo_fill(context);
				}
				cairo_destroy(context);
				cairo_surface_flush(surface);
			});
		}
		cairo_surface_destroy(surface);
		state.SetItemsProcessed(int64(state.iterations()) * int64(rects.size()));
		Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
		// The share of our time spent recording (the rest is the overlay's pass).
		state.counters["recording_share"] = ours > 0 ? recording / ours : 0;
		overlay->closeAndRelease();
		window->closeAndRelease();
	}
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
BENCHMARK(BM_HeadlessOverlay)->Unit(benchmark::kMillisecond);

} // namespace
