// Drawing through a draw context, as a plug-in does, against the same calls on the toolkit's
// device directly, in the same run: 1,000 filled rectangles and 1,000 text runs into an
// offscreen. "vs_device" is the context's time over the device's.

#include "bench/BenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Offscreen.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "ui/plugin/UDrawContext.h"

using namespace Quillmark;

namespace {

bool drawContextBenchInstalled()
{
	static const bool ok = [] {
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return ok;
}

constexpr int32 kDrawContextRuns = 1000;
constexpr const char16* kDrawContextText = u"Level 12";

Rect runRect(int32 i)
{
	int32 x = i * 7 % 480, y = i * 13 % 480;
	return Rect(x, y, x + 30, y + 16);
}

void drawThroughContext(IDrawContext& context)
{
	context.setBrush(0xFF406080, 1.0f);
	context.setFont(u"DejaVu Sans", 12, 0, 1.0f);
	context.setTextColor(0xFF000000);
	for(int32 i = 0; i < kDrawContextRuns; i++)
	{
		Rect rect = runRect(i);
		context.drawRect(&rect, IDrawContext::kFill);
	}
	for(int32 i = 0; i < kDrawContextRuns; i++)
	{
		Rect rect = runRect(i);
		context.drawString(kDrawContextText, &rect, 0, 0);
	}
}

void drawOnDevice(GTK::IDevice& device)
{
	GTK::Color fill(0xFF406080);
	GTK::Brush brush;
	brush.setColor(fill);
	device.setBrush(brush);
	GTK::Font font;
	font.setName(String(u"DejaVu Sans"));
	font.setSize(12);
	font.setColor(GTK::Color(0xFF000000));
	device.setFont(font);
	for(int32 i = 0; i < kDrawContextRuns; i++)
		device.fillRect(runRect(i));
	for(int32 i = 0; i < kDrawContextRuns; i++)
		device.drawStringInRect(kDrawContextText, runRect(i), 0, 0);
}

void BM_DrawContext(benchmark::State& state)
{
	if(!drawContextBenchInstalled())
		return state.SkipWithError("no graphics library");
	GTK::Bitmap bitmap(512, 512, 0, 1.0);
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap));
	UDrawContext context(offscreen.get());
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		drawThroughContext(context);
		ours += Bench::secondsSince(start);
		start = std::chrono::steady_clock::now();
		drawOnDevice(*offscreen);
		theirs += Bench::secondsSince(start);
	}
	Bench::reportAgainst(state, "context", ours, "device", theirs);
}
BENCHMARK(BM_DrawContext);

} // namespace
