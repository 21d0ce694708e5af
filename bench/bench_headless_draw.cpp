// Drawing through the platform against drawing straight into a bitmap, in the same run: a window
// of 1,000 views on the headless platform, every view invalidated and the window drawn through
// its peer into the back buffer, against the toolkit rendering the same window (the same
// rectangles, all of its client area) into a bitmap. "vs_bitmap" is ours over the baseline's
// time; the goal is at most 1.3.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "core/ComponentContext.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "ui/context/Context.h"

using namespace Quillmark;

namespace {

// 1,000 views of 30 x 20 in a 512 x 512 window.
void BM_HeadlessDraw(benchmark::State& state)
{
	IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	if(!factory)
		return state.SkipWithError("no graphics library");
	GTK::setHiDPIBitmapDrawing(factory);
	UI::Platform::Headless::Options options;
	options.graphics = factory;
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController();
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	{
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 612, 612), 0, u"bench"));
		window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
		std::vector<UView*> views;
		for(int32 i = 0; i < 1000; i++)
		{
			Rect r(i * 7 % 480, i * 13 % 490, i * 7 % 480 + 30, i * 13 % 490 + 20);
			auto* view = new Bench::FilledView(r, 0xFF000000u | uint32(i * 1234567));
			views.push_back(view);
			window->addView(view);
		}
		window->open();
		controller->flush();
		double ours = 0, theirs = 0;
		for(auto _ : state)
		{
			ours += Bench::secondsOf([&] {
				for(UView* view : views)
					view->invalid();
				controller->flush();
			});
			theirs += Bench::secondsOf([&] {
				UBitmap* bitmap = window->renderToBitmap(false);
				benchmark::DoNotOptimize(bitmap);
				if(bitmap)
					bitmap->release();
			});
		}
		state.SetItemsProcessed(int64(state.iterations()) * 1000);
		Bench::reportAgainst(state, "ours", ours, "bitmap", theirs);
		window->closeAndRelease();
	}
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
BENCHMARK(BM_HeadlessDraw)->Unit(benchmark::kMillisecond);

} // namespace
