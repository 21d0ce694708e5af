// Drawing through an offset layer that holds a translation against drawing the same, already
// moved, on the inner draw device, in the same run: lines, rectangles, a path and a line batch
// as a scrolled view draws them. "vs_inner" is the layer's time over the inner device's.

#include "bench/BenchSupport.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/painters/DrawDeviceOffsetLayer.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

using namespace Quillmark;
using namespace Quillmark::Graphics;

namespace {

bool offsetBenchInstalled()
{
	static const bool ok = [] {
		IPtr<IFactory> factory = loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return ok;
}

// One view's worth of drawing, 100 lines and 100 rectangles, a path of 20 lines and a batch of
// 50 lines, with every coordinate moved by (dx, dy).
void drawScene(IDrawDevice& device, IGraphicsPath* path, double dx, double dy)
{
	device.setStrokeColor(0xFF204060);
	device.setFillColor(0xFF608040);
	for(int i = 0; i < 100; i++)
	{
		double x = i * 3 % 400 + dx, y = i * 7 % 400 + dy;
		device.drawLine({x, y}, {x + 40, y + 10});
		device.drawRect({x, y, 20, 12}, kDrawFill);
	}
	device.drawPath(path, kDrawStroke, 0);
	IPtr<IFastLines> lines = owned(device.createFastLines(50));
	if(lines)
	{
		for(int i = 0; i < 50; i++)
			lines->addLine({i * 8 + dx, dy}, {i * 8 + dx, 100 + dy});
		device.drawFastLines(lines);
	}
}

IPtr<IGraphicsPath> zigzag(double dx, double dy)
{
	IPtr<IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
	IPtr<IGraphicsPathSink> sink = owned(path->openSink());
	sink->beginFigure({dx, dy}, false);
	for(int i = 1; i <= 20; i++)
		sink->addLine({i * 20 + dx, (i % 2) * 30 + dy});
	sink->endFigure(false);
	return path;
}

void BM_OffsetLayer(benchmark::State& state)
{
	if(!offsetBenchInstalled())
		return state.SkipWithError("no graphics library");
	IPtr<IPlatformBitmap> bitmap = owned(GTK::queryHiDPIBitmapDrawing()->createBitmap(512, 512));
	IPtr<IDrawDevice> inner = GTK::createDrawDevice(bitmap);
	IPtr<IGraphicsPath> plain = zigzag(0, 0), moved = zigzag(30, 40);
	auto* layer = new DrawDeviceOffsetLayer(inner);
	layer->concatTransform({1, 0, 0, 1, 30, 40});
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		drawScene(*layer, plain, 0, 0);
		ours += Bench::secondsSince(start);
		start = std::chrono::steady_clock::now();
		drawScene(*inner, moved, 30, 40);
		theirs += Bench::secondsSince(start);
	}
	layer->release();
	Bench::reportAgainst(state, "layer", ours, "inner", theirs);
}
BENCHMARK(BM_OffsetLayer);

} // namespace
