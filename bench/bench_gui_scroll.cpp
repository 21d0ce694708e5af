// Scrolling a list of 10,000 rows: every step moves the scroll view's value and draws the window
// into an offscreen, against Cairo copying the same visible area out of a surface that holds the
// whole list pre-rendered. "vs_cairo" is ours over the baseline's time. Rows are 3 points high
// so that the pre-rendered list stays within Cairo's largest surface.

#include "base/UpdateHandler.h"
#include "bench/BenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScrollView.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cairo.h>

using namespace Quillmark;

namespace {

constexpr int32 kRows = 10000, kRowHeight = 3, kWidth = 300, kHeight = 400;

uint32 rowColour(int32 row)
{
	return 0xFF000000u | uint32(row * 2654435761u) >> 8;
}

bool scrollGraphicsInstalled()
{
	static const bool ok = [] {
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return ok;
}

// Draws only the rows the update rect meets.
class ListRows : public UView
{
public:
	ListRows() : UView(Rect(0, 0, kWidth, kRows * kRowHeight), nullptr) {}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		const int32 first = std::max(updateRect.top / kRowHeight, 0);
		const int32 last = std::min((updateRect.bottom + kRowHeight - 1) / kRowHeight, kRows);
		for(int32 row = first; row < last; ++row)
		{
			port.setBrush(GTK::Brush(GTK::Color(rowColour(row))));
			port.fillRect(Rect(0, row * kRowHeight, kWidth, row * kRowHeight + kRowHeight));
		}
		return UView::draw(updateRect);
	}
};

double elapsed(std::chrono::steady_clock::time_point start)
{
	return Bench::secondsSince(start);
}

void BM_ScrollList(benchmark::State& state)
{
	if(!scrollGraphicsInstalled())
		return state.SkipWithError("no graphics library");
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kWidth, kHeight), 0, nullptr));
	window->open();
	auto* scrollView = new UScrollView(Rect(0, 0, kWidth, kHeight), new ListRows, UScrollView::kVScroll | UScrollView::kOverlayScrollbars, 0);
	window->addView(static_cast<UView*>(scrollView));
	GTK::Bitmap canvas(kWidth, kHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {double(kWidth), double(kHeight)}});

	// The whole list pre-rendered once, outside the measurement.
	cairo_surface_t* list = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kRows * kRowHeight);
	cairo_t* painter = cairo_create(list);
	for(int32 row = 0; row < kRows; ++row)
	{
		const uint32 c = rowColour(row);
		cairo_set_source_rgba(painter, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
		cairo_rectangle(painter, 0, row * kRowHeight, kWidth, kRowHeight);
		cairo_fill(painter);
	}
	cairo_destroy(painter);
	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
	cairo_t* copier = cairo_create(target);

	const int32 maximum = kRows * kRowHeight - kHeight;
	int32 position = 0;
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		position = (position + 37) % maximum;
		auto start = std::chrono::steady_clock::now();
		scrollView->setVScrollPosition(position);
		if(UpdateHandler* handler = UpdateHandler::instance(true))
			handler->triggerDeferredUpdates();
		window->drawWindow(*device, all);
		ours += elapsed(start);
		window->clearDirtyRects();

		start = std::chrono::steady_clock::now();
		cairo_set_source_surface(copier, list, 0, -position);
		cairo_rectangle(copier, 0, 0, kWidth, kHeight);
		cairo_fill(copier);
		cairo_surface_flush(target);
		theirs += elapsed(start);
	}
	cairo_destroy(copier);
	cairo_surface_destroy(target);
	cairo_surface_destroy(list);
	state.SetItemsProcessed(int64(state.iterations()));
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);
}
BENCHMARK(BM_ScrollList)->Unit(benchmark::kMillisecond);

} // namespace
