// Option menus drawn into an offscreen, against Cairo drawing the same frames, texts and arrows:
// 200 framed option menus of 120 × 20 (10 columns of 20 rows) in an 1300 × 460 window, the whole
// window drawn in one pass. The baseline fills and frames the same 200 fields and arrow boxes,
// shows the same texts and strokes the same arrows. "vs_cairo" is ours over Cairo's time (goal:
// at most 3).

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/view/URenderWindow.h"

#include <cairo.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kMenus = 200;
constexpr int32 kMenuWidth = 120;
constexpr int32 kMenuHeight = 20;

std::string choiceText(int32 index)
{
	return "Choice " + std::to_string(index % 7);
}

void BM_OptionMenusDraw(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 1300, 460), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	std::vector<IPtr<Binding::IntValue>> values;
	std::vector<Rect> frames;
	for(int32 i = 0; i < kMenus; i++)
	{
		const Rect frame((i % 10) * 130, (i / 10) * 23, (i % 10) * 130 + kMenuWidth, (i / 10) * 23 + kMenuHeight);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 6));
		value->setValue(i % 7);
		window->addView(static_cast<UView*>(new UOptionMenu(frame, UTextDisplay::kFramed, value, nullptr, 0)));
		values.push_back(value);
		frames.push_back(frame);
	}
	window->open();
	GTK::Bitmap canvas(1300, 460, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1300, 460);
	cairo_t* cairo = cairo_create(target);
	cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
	cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cairo, 10);

	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			window->invalid();
			DirtyRectList all;
			all.add({{0, 0}, {1300, 460}});
			window->drawWindow(*device, all);
		});
		theirs += Bench::secondsOf([&] {
			cairo_set_source_rgb(cairo, 1, 1, 1);
			cairo_paint(cairo);
			for(int32 i = 0; i < kMenus; i++)
			{
				const Rect& frame = frames[size_t(i)];
				// The field, its frame, the arrow box and its frame.
				cairo_set_source_rgb(cairo, 1, 1, 1);
				cairo_rectangle(cairo, frame.left + 2, frame.top + 2, kMenuWidth - 19, kMenuHeight - 4);
				cairo_fill(cairo);
				cairo_set_source_rgb(cairo, 0.3, 0.3, 0.3);
				cairo_rectangle(cairo, frame.left + 0.5, frame.top + 0.5, kMenuWidth - 16, kMenuHeight - 1);
				cairo_stroke(cairo);
				cairo_set_source_rgb(cairo, 0.85, 0.85, 0.85);
				cairo_rectangle(cairo, frame.right - 14, frame.top + 1, 13, kMenuHeight - 2);
				cairo_fill(cairo);
				cairo_set_source_rgb(cairo, 0.3, 0.3, 0.3);
				cairo_rectangle(cairo, frame.right - 13.5, frame.top + 1.5, 12, kMenuHeight - 3);
				cairo_stroke(cairo);
				// The text and the three strokes of the arrow.
				cairo_set_source_rgb(cairo, 0, 0, 0);
				cairo_move_to(cairo, frame.left + 5, frame.top + 14);
				cairo_show_text(cairo, choiceText(i).c_str());
				const double cx = frame.right - 8, cy = frame.top + kMenuHeight / 2;
				for(int32 row = 0; row < 3; row++)
				{
					cairo_move_to(cairo, cx - 2 + row, cy - 1 + row);
					cairo_line_to(cairo, cx + 3 - row, cy - 1 + row);
				}
				cairo_stroke(cairo);
			}
			cairo_surface_flush(target);
		});
	}
	cairo_destroy(cairo);
	cairo_surface_destroy(target);
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kMenus);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_OptionMenusDraw)->Unit(benchmark::kMillisecond);

} // namespace
