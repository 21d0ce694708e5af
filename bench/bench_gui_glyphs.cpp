// Drawing AppUI check boxes (box and check mark) through the glyph against making the same draw
// device calls directly: 10,000 check boxes, on, into an offscreen, against the same fills,
// strokes and state settings sent to the draw device with every coordinate worked out before
// the clock starts (each path still built per box, as the glyph builds its own). "vs_plain" is
// the glyphs' time over the plain calls' (goal: at most 1.5).

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/glyphs/Glyphs.h"

#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kBoxes = 10000;
constexpr int32 kColumns = 100;
constexpr int32 kCell = 20;
constexpr int32 kSide = 18;
constexpr uint32 kMark = 0xFFFF0000u, kFill = 0xFF0000FFu;

// A path's elements, kept to be sent into a new path again.
struct Figure : Graphics::IGraphicsPathAccessor
{
	struct Element
	{
		char kind;
		Graphics::PointF points[3];
		bool flag;
	};
	std::vector<Element> elements;

	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult beginFigure(Graphics::PointF p, bool filled) override { return add({'M', {p}, filled}); }
	tresult endFigure(bool closed) override { return add({'Z', {}, closed}); }
	tresult addLine(Graphics::PointF p) override { return add({'L', {p}, false}); }
	tresult addBezier(Graphics::PointF a, Graphics::PointF b, Graphics::PointF c) override { return add({'C', {a, b, c}, false}); }
	tresult addQuadratic(Graphics::PointF, Graphics::PointF) override { return ResultFalse; }
	tresult addRect(const Graphics::RectF&) override { return ResultFalse; }
	tresult addPath(Graphics::IGraphicsPath*, bool) override { return ResultFalse; }
	tresult add(const Element& e)
	{
		elements.push_back(e);
		return ResultOk;
	}

	static Figure of(Graphics::IGraphicsPath* path)
	{
		Figure figure;
		if(IPtr<Graphics::IGraphicsPathAccessible> source = GTK::queryInterfaceOf<Graphics::IGraphicsPathAccessible>(path))
			source->replay(figure);
		return figure;
	}
	// A new path with the figure's elements.
	IPtr<Graphics::IGraphicsPath> build() const
	{
		IPtr<Graphics::IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
		IPtr<Graphics::IGraphicsPathSink> sink = owned(path->openSink());
		for(const Element& e : elements)
			switch(e.kind)
			{
				case 'M': sink->beginFigure(e.points[0], e.flag); break;
				case 'L': sink->addLine(e.points[0]); break;
				case 'C': sink->addBezier(e.points[0], e.points[1], e.points[2]); break;
				default: sink->endFigure(e.flag); break;
			}
		return path;
	}
};

// What one check box sends, worked out beforehand.
struct PlainBox
{
	Figure fill, frame;
	Graphics::PointF check[3];
	double lineWidth;
};

Rect cellOf(int32 i)
{
	const int32 x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
	return Rect(x, y, x + kSide, y + kSide);
}

void BM_CheckBoxGlyphsAgainstPlainCalls(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
	{
		state.SkipWithError("the graphics library did not load");
		return;
	}
	const int32 width = kColumns * kCell, height = (kBoxes / kColumns) * kCell;
	GTK::Bitmap canvas(width, height, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	device->setClipRect(Rect(0, 0, width, height));

	std::vector<PlainBox> plain(kBoxes);
	for(int32 i = 0; i < kBoxes; i++)
	{
		const Rect rect = cellOf(i);
		const double radius = kSide / 8, side = kSide;
		PlainBox& box = plain[size_t(i)];
		box.fill = Figure::of(GTK::createRoundRectPath(rect.left, rect.top, side, side, radius));
		box.frame = Figure::of(GTK::createRoundRectPath(rect.left + 0.5, rect.top + 0.5, side - 1, side - 1, radius));
		// R = the square inset by 18 / 10 = 1, M = R inset by 16 / 4 = 4.
		const double l = rect.left + 5, t = rect.top + 5, r = rect.left + 13, b = rect.top + 13;
		box.check[0] = {l, t + 4};
		box.check[1] = {l + 4, b};
		box.check[2] = {r, t - 1};
		box.lineWidth = 16 / 6.0;
	}
	static constexpr GTK::DashPattern solid{};

	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			for(int32 i = 0; i < kBoxes; i++)
				AppUI::Glyphs::drawCheckBoxGlyph(*device, cellOf(i), 0x200, kMark, kFill);
		});
		theirs += Bench::secondsOf([&] {
			device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
				for(const PlainBox& box : plain)
				{
					draw.setFillColor(kFill);
					draw.setAntialias(true);
					draw.drawPath(box.fill.build(), Graphics::kDrawFill, 0);
					draw.setStrokeColor(kFill);
					draw.setLineWidth(1);
					draw.drawPath(box.frame.build(), Graphics::kDrawStroke, 0);
					draw.saveState();
					draw.setStrokeColor(kMark);
					draw.setLineStyle(solid);
					draw.setLineWidth(box.lineWidth);
					draw.setAntialias(true);
					IPtr<Graphics::IGraphicsPath> check = GTK::getHiDPIBitmapDrawingObject();
					{
						IPtr<Graphics::IGraphicsPathSink> sink = owned(check->openSink());
						sink->beginFigure(box.check[0], true);
						sink->addLine(box.check[1]);
						sink->addLine(box.check[2]);
						sink->endFigure(false);
					}
					draw.drawPath(check, Graphics::kDrawStroke, 0);
					draw.restoreState();
				}
			});
		});
	}
	state.SetItemsProcessed(int64(state.iterations()) * kBoxes);
	Bench::reportAgainst(state, "glyphs", ours, "plain", theirs);
}
BENCHMARK(BM_CheckBoxGlyphsAgainstPlainCalls)->Unit(benchmark::kMillisecond);

} // namespace
