// Bitmap switches redrawn after their values changed, against Cairo painting the same frames:
// 400 on/off switches of 24 × 16, each showing a frame of one shared strip, all toggled and
// then the area they made dirty drawn into an offscreen in one pass. The baseline paints the
// same 400 frame rectangles from the strip's Cairo surface. "vs_cairo" is ours over Cairo's
// time (goal: at most 2.5). The second benchmark draws the 400 dirty rectangles one by one, as
// the window's own list holds them: each pass walks every child of the window.

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/USwitch.h"
#include "gui/view/URenderWindow.h"

#include <cairo.h>

#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kSwitches = 400;
constexpr int32 kSwitchWidth = 24;
constexpr int32 kFrameHeight = 16;
// On/off: two states of normal and pressed.
constexpr int32 kFrames = 4;
constexpr uint32 kFrameColours[kFrames] = {0xFF303030u, 0xFF505050u, 0xFF20A020u, 0xFF40C040u};

void runSwitchRedraw(benchmark::State& state, bool rectByRect)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	IPtr<UBitmap> strip = owned(UBitmap::create(kSwitchWidth, kFrameHeight * kFrames, 1.0));
	cairo_surface_t* stripSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSwitchWidth, kFrameHeight * kFrames);
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
		cairo_t* painter = cairo_create(stripSurface);
		for(int32 i = 0; i < kFrames; i++)
		{
			const uint32 c = kFrameColours[i];
			device->setBrush(GTK::Brush(GTK::Color(c)));
			device->fillRect(Rect(2, i * kFrameHeight + 2, kSwitchWidth - 2, (i + 1) * kFrameHeight - 2));
			cairo_set_source_rgba(painter, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
			cairo_rectangle(painter, 2, i * kFrameHeight + 2, kSwitchWidth - 4, kFrameHeight - 4);
			cairo_fill(painter);
		}
		cairo_destroy(painter);
	}

	// 20 rows of 20 switches in a 600 × 400 window.
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 600, 400), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	std::vector<IPtr<Binding::IntValue>> values;
	std::vector<Rect> frames;
	for(int32 i = 0; i < kSwitches; i++)
	{
		const Rect frame((i % 20) * 30, (i / 20) * 20, (i % 20) * 30 + kSwitchWidth, (i / 20) * 20 + kFrameHeight);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
		value->setImmediateUpdate(true);
		window->addView(static_cast<UView*>(new USwitch(frame, value, strip, USwitchBase::kOnOff)));
		values.push_back(value);
		frames.push_back(frame);
	}
	window->open();
	GTK::Bitmap canvas(600, 400, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	{
		DirtyRectList all;
		all.add({{0, 0}, {600, 400}});
		window->drawWindow(*device, all);
	}
	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 400);
	cairo_t* cairo = cairo_create(target);
	cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);

	double ours = 0, theirs = 0;
	int32 on = 0;
	for(auto _ : state)
	{
		on = 1 - on;
		window->clearDirtyRects();
		ours += Bench::secondsOf([&] {
			for(auto& value : values)
				value->setValue(on);
			if(rectByRect)
				window->drawWindow(*device, window->getDirtyRects());
			else
			{
				DirtyRectList area;
				area.add(window->getDirtyRects().getBounds());
				window->drawWindow(*device, area);
			}
		});
		theirs += Bench::secondsOf([&] {
			const int32 frameTop = on * 2 * kFrameHeight;
			for(const Rect& frame : frames)
			{
				cairo_set_source_rgba(cairo, 1, 1, 1, 1);
				cairo_rectangle(cairo, frame.left, frame.top, kSwitchWidth, kFrameHeight);
				cairo_fill(cairo);
				cairo_set_source_surface(cairo, stripSurface, frame.left, frame.top - frameTop);
				cairo_rectangle(cairo, frame.left, frame.top, kSwitchWidth, kFrameHeight);
				cairo_fill(cairo);
			}
			cairo_surface_flush(target);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(target);
	cairo_surface_destroy(stripSurface);
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kSwitches);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
void BM_SwitchesRedrawAfterAChange(benchmark::State& state)
{
	runSwitchRedraw(state, false);
}
BENCHMARK(BM_SwitchesRedrawAfterAChange)->Unit(benchmark::kMillisecond);

void BM_SwitchesRedrawRectByRect(benchmark::State& state)
{
	runSwitchRedraw(state, true);
}
BENCHMARK(BM_SwitchesRedrawRectByRect)->Unit(benchmark::kMillisecond);

} // namespace
