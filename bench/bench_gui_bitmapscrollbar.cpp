// Drawing a 200-point vertical scroll bar made of skin bitmaps (the track repeated between its
// end caps, and the thumb's two ends around its repeated middle) into an offscreen, 10,000
// times, against Cairo repeating and placing the same bitmaps over the same rectangles.
// "vs_cairo" is ours over the baseline's time.

#include "base/UpdateHandler.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/tests/BitmapViewTestSupport.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScrollValue.h"
#include "gui/views/UBitmapScrollBar.h"

#include <cairo.h>

#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kBarLength = 200;

// The collection's 16 parts: vertical ones 15 wide (track and thumb middle 4 high, thumb ends
// 5 high, caps 3 high); the horizontal ones are not drawn here.
std::vector<Point> barPartSizes()
{
	return {{15, 32}, {15, 32}, {15, 4}, {15, 4}, {15, 5}, {15, 5}, {32, 16}, {32, 16},
	        {4, 12},  {4, 12},  {5, 12}, {5, 12}, {15, 3}, {15, 3}, {3, 12},  {3, 12}};
}

cairo_surface_t* solidSurface(const Point& size, uint32 argb)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
	cairo_t* painter = cairo_create(surface);
	cairo_set_source_rgba(painter, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
	                      1);
	cairo_paint(painter);
	cairo_destroy(painter);
	return surface;
}

void placeSurface(cairo_t* painter, cairo_surface_t* surface, double x, double y)
{
	cairo_set_source_surface(painter, surface, x, y);
	cairo_rectangle(painter, x, y, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
	cairo_fill(painter);
}

void repeatSurface(cairo_t* painter, cairo_surface_t* surface, const Rect& rect)
{
	cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
	cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
	cairo_matrix_t matrix;
	cairo_matrix_init_translate(&matrix, -rect.left, -rect.top);
	cairo_pattern_set_matrix(pattern, &matrix);
	cairo_set_source(painter, pattern);
	cairo_rectangle(painter, rect.left, rect.top, rect.getWidth(), rect.getHeight());
	cairo_fill(painter);
	cairo_pattern_destroy(pattern);
}

void BM_BitmapScrollBar(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	const std::vector<Point> sizes = barPartSizes();
	IPtr<UBitmapCollection> parts = BitmapViewTesting::collection(sizes);
	IPtr<UScrollValue> value = owned(new UScrollValue);
	value->setMax(1000);
	value->setPageSize(200);
	value->setPosition(300);
	const int32 style = UCustomScrollBar::kScrollBarVertical | UCustomScrollBar::kScrollBarNoButtons |
	                    UCustomScrollBar::kScrollBarEndCaps;
	auto* bar = new UBitmapScrollBar(Rect(0, 0, 15, kBarLength), value, style, parts);
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 15, kBarLength), 0, nullptr));
	window->addView(bar);
	window->open();
	if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->triggerDeferredUpdates();
	GTK::Bitmap canvas(15, kBarLength, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {15.0, double(kBarLength)}});

	// The same parts and rectangles for Cairo: the caps at both ends, the track repeated between
	// them, the thumb's ends where the bar puts them and its middle repeated between those.
	const Rect thumb = [bar] {
		const Geometry::Rect& precise = bar->getThumbRect();
		return Rect(int32(precise.origin.x), int32(precise.origin.y), int32(precise.origin.x + precise.size.width),
		            int32(precise.origin.y + precise.size.height));
	}();
	std::vector<cairo_surface_t*> surfaces;
	for(size_t i = 0; i < sizes.size(); i++)
		surfaces.push_back(solidSurface(sizes[i], BitmapViewTesting::indexColour(int32(i))));
	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 15, kBarLength);
	cairo_t* painter = cairo_create(target);
	const int32 cap = sizes[UBitmapScrollBar::kTrackTopCap].y;
	const int32 end = sizes[UBitmapScrollBar::kThumbTop].y;

	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		window->drawWindow(*device, all);
		ours += Bench::secondsSince(start);
		window->clearDirtyRects();

		start = std::chrono::steady_clock::now();
		placeSurface(painter, surfaces[UBitmapScrollBar::kTrackTopCap], 0, 0);
		placeSurface(painter, surfaces[UBitmapScrollBar::kTrackBottomCap], 0, kBarLength - cap);
		repeatSurface(painter, surfaces[UBitmapScrollBar::kVerticalTrack], Rect(0, cap, 15, kBarLength - cap));
		placeSurface(painter, surfaces[UBitmapScrollBar::kThumbTop], thumb.left, thumb.top);
		placeSurface(painter, surfaces[UBitmapScrollBar::kThumbBottom], thumb.left, thumb.bottom - end);
		repeatSurface(painter, surfaces[UBitmapScrollBar::kVerticalThumbMiddle],
		              Rect(thumb.left, thumb.top + end, thumb.right, thumb.bottom - end));
		cairo_surface_flush(target);
		theirs += Bench::secondsSince(start);
	}
	cairo_destroy(painter);
	cairo_surface_destroy(target);
	for(cairo_surface_t* surface : surfaces)
		cairo_surface_destroy(surface);
	state.SetItemsProcessed(int64(state.iterations()));
	state.counters["thumb_length"] = thumb.getHeight();
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_BitmapScrollBar)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
