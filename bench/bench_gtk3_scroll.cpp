// 100 scroll steps of 20 points of a 1,200 x 800 list view of the GTK platform: scrolled by
// moving the back buffer's pixels (only the uncovered rows are drawn again), against drawing the
// whole view again at every step. Both are drawn through the graphics library and painted to the
// window. Goal: moving pixels takes at most 0.3 of the full redraw's time. Needs a display (run
// it under Xvfb); without one it says so and measures nothing.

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
#include <cmath>
#include <memory>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kSteps = 100;
constexpr double kStep = 20;
constexpr double kRowHeight = 22;

// A list of rows seen through a scroll offset: each row a background, an icon, a check mark
// and four columns of text, drawn only where a dirty rectangle reaches, as a list view draws.
class ListPeer : public CountedPlatformObject<IWindowPeer>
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
	tresult onDraw(const DrawEventRecord& event) override
	{
		Graphics::IDrawDevice& device = *event.device;
		for(uint32 index = 0; index < event.dirty->getCount(); index++)
		{
			const Geometry::Rect area = event.dirty->getRect(index);
			device.saveState();
			device.setClipRect({area.origin.x, area.origin.y, area.size.width, area.size.height});
			const int64_t first = int64_t(std::floor((area.top() + offset) / kRowHeight));
			const int64_t last = int64_t(std::floor((area.top() + area.size.height + offset) / kRowHeight));
			for(int64_t row = first; row <= last; row++)
			{
				const double y = double(row) * kRowHeight - offset;
				device.setFillColor(row % 2 ? 0xFFF4F4F4 : 0xFFFFFFFF);
				device.drawRect({0, y, double(kWidth), kRowHeight}, 2);
				device.setFillColor(0xFF3070C0);
				device.drawEllipse({6, y + 3, 16, 16}, 2);
				device.setStrokeColor(0xFF202020);
				device.drawRect({30, y + 5, 12, 12}, 1);
				for(int column = 0; column < 4; column++)
				{
					char text[64];
					std::snprintf(text, sizeof text, "Library %lld, column %d: %lld items", static_cast<long long>(row),
					              column, static_cast<long long>((row * 37 + column * 53) % 1000));
					device.drawText(text, {60 + column * 280.0, y + 2, 270, kRowHeight - 4}, face, 0xFF202020, 0);
				}
			}
			device.restoreState();
		}
		return ResultOk;
	}
	tresult onRenderInto(Graphics::IDrawDevice*, const Geometry::Rect&) override { return ResultFalse; }
	tresult onMouseEvent(const MouseEventRecord&) override { return ResultFalse; }
	tresult onMouseWheel(const WheelEventRecord&) override { return ResultFalse; }
	tresult onKeyEvent(const KeyEventRecord&) override { return ResultFalse; }
	tresult getSizeConstraints(Geometry::Size&, Geometry::Size&) override { return ResultFalse; }
	tresult getFrameAndClientRect(Geometry::Rect&, Geometry::Rect&) override { return ResultFalse; }

	double offset = 0;
	Graphics::IFontFace* face = nullptr; // held by the scene
};

struct Scene
{
	std::unique_ptr<Gtk3Factory> factory;
	IPtr<ListPeer> peer;
	IPtr<Gtk3Window> window;
	IPtr<Graphics::IFontFace> face;

	// Opened while it is made: the platform's statics that opening makes are then destroyed
	// after the scene at exit, when its window still reaches them.
	Scene() { open(); }

	bool open()
	{
		if(!startGtk())
			return false;
		Gtk3Factory::setGraphicsLibraryPath(SW_FLATCANVAS_PATH);
		factory = std::make_unique<Gtk3Factory>(nullptr, 1, 0);
		peer = owned(new ListPeer);
		if(Graphics::IFontCollection* fonts = factory->getGraphicsFactory()->getFontCollection())
			if(IPtr<Graphics::IFontFamily> family = owned(fonts->getFamily(u"DejaVu Sans")))
				face = owned(family->createFace(0, 12));
		peer->face = face;
		WindowDescription description;
		description.peer = peer;
		description.kind = kWindowKindDocument;
		description.style = int32(kWindowTitle | kWindowFrame);
		description.frame = {{0, 0}, {double(kWidth), double(kHeight)}};
		description.client = description.frame;
		Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kBackBuffer));
		window = owned(static_cast<Gtk3Window*>(factory->getWindowFactory()->createWindow(description)));
		window->show(true, 0);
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

// With `shown`, every step is also painted to the window; without, only the back buffer works.
template <class Step>
void scrollSteps(benchmark::State& state, bool shown, Step step)
{
	Scene& shared = scene();
	if(!shared.window || !shared.window->getView()->hasBackBuffer())
	{
		state.SkipWithError("no display");
		return;
	}
	const Geometry::Rect whole{{0, 0}, {double(kWidth), double(kHeight)}};
	for(auto _ : state)
		for(int index = 0; index < kSteps; index++)
		{
			shared.peer->offset += kStep;
			step(*shared.window, whole);
			if(!shown)
			{
				shared.window->getView()->flushBackBuffer();
				continue;
			}
			shared.window->updateNow();
			gdk_display_flush(gdk_display_get_default());
		}
	state.SetItemsProcessed(int64_t(state.iterations()) * kSteps);
}

void moveStep(Gtk3Window& window, const Geometry::Rect& whole)
{
	window.scrollRect(whole, 0, -kStep);
}

void redrawStep(Gtk3Window& window, const Geometry::Rect& whole)
{
	window.invalidateRect(whole);
}

void BM_ListScrollsByMovingPixels(benchmark::State& state)
{
	scrollSteps(state, false, moveStep);
}
BENCHMARK(BM_ListScrollsByMovingPixels)->Unit(benchmark::kMillisecond);

void BM_ListScrollsByRedrawingEverything(benchmark::State& state)
{
	scrollSteps(state, false, redrawStep);
}
BENCHMARK(BM_ListScrollsByRedrawingEverything)->Unit(benchmark::kMillisecond);

// The same, each step painted to the window as well (the same painting in both).
void BM_ShownListScrollsByMovingPixels(benchmark::State& state)
{
	scrollSteps(state, true, moveStep);
}
BENCHMARK(BM_ShownListScrollsByMovingPixels)->Unit(benchmark::kMillisecond);

void BM_ShownListScrollsByRedrawingEverything(benchmark::State& state)
{
	scrollSteps(state, true, redrawStep);
}
BENCHMARK(BM_ShownListScrollsByRedrawingEverything)->Unit(benchmark::kMillisecond);

} // namespace
