// 1,000 small invalidations of a 1,200 x 800 window of the GTK platform, merged, drawn into the
// view's back buffer through the graphics library and painted to the window, against Cairo
// filling the same rectangles on an image surface that is then painted to the same window.
// Goal: at most twice the plain Cairo time. Needs a display (run it under Xvfb); without one
// it says so and measures nothing.

#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "ui/platform/IDirtyRectList.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr size_t kInvalidations = 1000;

// Small areas where a user's work changes a window: clustered like the cells of a few controls.
std::vector<Geometry::Rect> invalidations()
{
	std::mt19937 random(7);
	std::vector<Geometry::Rect> rects;
	for(size_t index = 0; index < kInvalidations; index++)
	{
		const double clusterX = double(100 + 250 * (index % 4));
		const double clusterY = double(100 + 200 * ((index / 4) % 3));
		rects.push_back({{clusterX + double(random() % 160), clusterY + double(random() % 120)},
		                 {double(4 + random() % 12), double(4 + random() % 12)}});
	}
	return rects;
}

// A peer that fills what it is asked to draw, as a view of one colour would.
class FillingPeer : public CountedPlatformObject<IWindowPeer>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IWindowPeer::iid || iid == FUnknown::iid)
			return answer(static_cast<IWindowPeer*>(this), object);
		return refuse(object);
	}
	tresult onDragEvent(const DragEventRecord&, int32&) override { return ResultFalse; }
	tresult onFrameChanged(const Geometry::Rect&, const Geometry::Rect&) override { return ResultOk; }
	tresult onBackingScaleChanged(double) override { return ResultOk; }
	tresult onWindowStateChanged(uint8, double) override { return ResultOk; }
	tresult onSizingBegin() override { return ResultOk; }
	tresult onSizingEnd() override { return ResultOk; }
	tresult onActivate(bool) override { return ResultOk; }
	tresult onShown(bool) override { return ResultOk; }
	tresult onCloseRequest() override { return ResultFalse; }
	tresult onConstrainFrame(Geometry::Rect&) override { return ResultOk; }
	int64_t draws = 0;
	tresult onDraw(const DrawEventRecord& event) override
	{
		draws++;
		colour ^= 0x00FFFF00;
		event.device->setFillColor(colour);
		for(uint32 index = 0; index < event.dirty->getCount(); index++)
		{
			const Geometry::Rect rect = event.dirty->getRect(index);
			event.device->drawRect({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, 2);
		}
		return ResultOk;
	}
	tresult onRenderInto(Graphics::IDrawDevice*, const Geometry::Rect&) override { return ResultFalse; }
	tresult onMouseEvent(const MouseEventRecord&) override { return ResultFalse; }
	tresult onMouseWheel(const WheelEventRecord&) override { return ResultFalse; }
	tresult onKeyEvent(const KeyEventRecord&) override { return ResultFalse; }
	tresult getSizeConstraints(Geometry::Size&, Geometry::Size&) override { return ResultFalse; }
	tresult getFrameAndClientRect(Geometry::Rect&, Geometry::Rect&) override { return ResultFalse; }

private:
	uint32 colour = 0xFF204080;
};

struct Scene
{
	std::unique_ptr<Gtk3Factory> factory;
	IPtr<FillingPeer> peer;
	IPtr<Gtk3Window> window;

	// Opened while it is made: the platform's statics that opening makes are then destroyed
	// after the scene at exit, when its window still reaches them.
	Scene() { open(); }

	bool open()
	{
		if(!startGtk())
			return false;
		Gtk3Factory::setGraphicsLibraryPath(SW_FLATCANVAS_PATH);
		factory = std::make_unique<Gtk3Factory>(nullptr, 1, 0);
		peer = owned(new FillingPeer);
		WindowDescription description;
		description.peer = peer;
		description.kind = kWindowKindDocument;
		description.style = int32(kWindowTitle | kWindowFrame);
		description.frame = {{0, 0}, {double(kWidth), double(kHeight)}};
		description.client = description.frame;
		Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kBackBuffer));
		window = owned(static_cast<Gtk3Window*>(factory->getWindowFactory()->createWindow(description)));
		window->show(true, 0);
		// Mapped and drawn once in full before anything is measured.
		const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
		while(std::chrono::steady_clock::now() < until &&
		      !(window->getView()->hasBackBuffer() && window->getView()->getPendingRects().count() == 0))
			g_main_context_iteration(nullptr, false);
		return window->getView()->hasBackBuffer();
	}
	~Scene()
	{
		if(window)
			window->destroy();
		window = nullptr;
		factory.reset();
	}
};

Scene& scene()
{
	static Scene shared;
	return shared;
}

void BM_ViewInvalidationsThroughTheBackBuffer(benchmark::State& state)
{
	Scene& shared = scene();
	if(!shared.window || !shared.window->getView()->hasBackBuffer())
	{
		state.SkipWithError("no display");
		return;
	}
	const std::vector<Geometry::Rect> rects = invalidations();
	const int64_t drawsBefore = shared.peer->draws;
	for(auto _ : state)
	{
		for(const Geometry::Rect& rect : rects)
			shared.window->invalidateRect(rect);
		shared.window->updateNow();
		gdk_display_flush(gdk_display_get_default());
	}
	// Each round is drawn by the peer and painted: at least one draw per round.
	state.counters["draws_per_round"] = double(shared.peer->draws - drawsBefore) / double(state.iterations());
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kInvalidations));
}
BENCHMARK(BM_ViewInvalidationsThroughTheBackBuffer)->Unit(benchmark::kMicrosecond);

void BM_CairoFillsAndPaintsTheSameRectangles(benchmark::State& state)
{
	Scene& shared = scene();
	GdkWindow* target = shared.window ? gtk_widget_get_window(shared.window->getView()->getWidget()) : nullptr;
	if(!target)
	{
		state.SkipWithError("no display");
		return;
	}
	const std::vector<Geometry::Rect> rects = invalidations();
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
	double colour = 0;
	for(auto _ : state)
	{
		cairo_t* cr = cairo_create(image);
		colour = 1 - colour;
		cairo_set_source_rgb(cr, colour, 0.3, 0.5);
		// The plain way: everything filled, then the area they span painted in one go.
		cairo_region_t* region = cairo_region_create();
		for(const Geometry::Rect& rect : rects)
		{
			cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
			const cairo_rectangle_int_t area{int(rect.origin.x), int(rect.origin.y), int(rect.size.width) + 1,
			                                 int(rect.size.height) + 1};
			cairo_region_union_rectangle(region, &area);
		}
		cairo_fill(cr);
		cairo_rectangle_int_t span{};
		cairo_region_get_extents(region, &span);
		cairo_region_destroy(region);
		region = cairo_region_create_rectangle(&span);
		cairo_destroy(cr);
		GdkDrawingContext* drawing = gdk_window_begin_draw_frame(target, region);
		cairo_t* window = gdk_drawing_context_get_cairo_context(drawing);
		cairo_set_source_surface(window, image, 0, 0);
		cairo_paint(window);
		gdk_window_end_draw_frame(target, drawing);
		cairo_region_destroy(region);
		gdk_display_flush(gdk_display_get_default());
	}
	cairo_surface_destroy(image);
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kInvalidations));
}
BENCHMARK(BM_CairoFillsAndPaintsTheSameRectangles)->Unit(benchmark::kMicrosecond);

} // namespace
