// The AppUI glyphs: what they send to the draw device behind a real device (colours, state kept
// or left, geometry of the worked examples), what they leave out, and the pixels of one sheet.

#include "ViewTestSupport.h"

#include "graphics/IconFonts.h"
#include "graphics/gtk/PortDevice.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"
#include "gui/appui/glyphs/FontGlyph.h"
#include "gui/appui/glyphs/Glyphs.h"
#include "gui/view/URenderWindow.h"
#include "platform/headless/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Quillmark {
namespace AppUIGlyphsTesting {

using namespace AppUI::Glyphs;

std::string number(double value)
{
	char buffer[32];
	std::snprintf(buffer, sizeof(buffer), "%g", value);
	return buffer;
}

// A path's figures as text: "filled (x,y) (x,y) ~(x,y) closed", a curve's end point marked '~'.
class FigureText : public Graphics::IGraphicsPathAccessor
{
public:
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult beginFigure(Graphics::PointF p, bool filled) override
	{
		text += filled ? " filled " : " hollow ";
		return point("", p);
	}
	tresult endFigure(bool closed) override
	{
		text += closed ? " closed" : " open";
		return ResultOk;
	}
	tresult addLine(Graphics::PointF p) override { return point(" ", p); }
	tresult addBezier(Graphics::PointF, Graphics::PointF, Graphics::PointF p) override { return point(" ~", p); }
	tresult addQuadratic(Graphics::PointF, Graphics::PointF) override { return ResultFalse; }
	tresult addRect(const Graphics::RectF&) override { return ResultFalse; }
	tresult addPath(Graphics::IGraphicsPath*, bool) override { return ResultFalse; }

	std::string text;

private:
	tresult point(const char* prefix, Graphics::PointF p)
	{
		// Curve ends come out of sines and cosines: round away the last bits.
		auto rounded = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
		text += std::string(prefix) + "(" + number(rounded(p.x)) + "," + number(rounded(p.y)) + ")";
		return ResultOk;
	}
};

// Records paths with their figures: "path <mode> filled (x,y) ... closed".
class GlyphRecorder : public GTK::Testing::RecordingDrawDevice
{
public:
	tresult drawPath(Graphics::IGraphicsPath* path, int32 mode, int32) override
	{
		FigureText figures;
		if(IPtr<Graphics::IGraphicsPathAccessible> elements = GTK::queryInterfaceOf<Graphics::IGraphicsPathAccessible>(path))
			elements->replay(figures);
		calls.push_back("path " + number(mode) + figures.text);
		return ResultOk;
	}
};

constexpr uint32 kPen = 0xFF112233u, kBrush = 0xFF445566u;

// A physical device over the recorder, clipped to 0, 0, 100, 100, with a known pen and brush
// already sent.
struct Recorded
{
	Recorded()
	{
		physical = Core::ReferencePtr<GTK::PhysicalDevice>::adopt(new GTK::PhysicalDevice(&device));
		physical->setClipRect(Rect(0, 0, 100, 100));
		physical->setPen(GTK::Pen(GTK::Color(kPen), 1, false));
		physical->setBrush(GTK::Brush(GTK::Color(kBrush), false));
		physical->getDrawPort()->applyState(Graphics::kDrawFillAndStroke);
		device.take();
	}
	// The calls of one drawing.
	std::vector<std::string> draw(const std::function<void(GTK::IDevice&)>& glyph)
	{
		glyph(*physical);
		return device.take();
	}
	// Only the calls that make shapes or set their width.
	std::vector<std::string> shapes(const std::function<void(GTK::IDevice&)>& glyph)
	{
		std::vector<std::string> result;
		for(std::string& call : draw(glyph))
			for(const char* kind : {"path", "ellipse", "rect", "line", "width"})
				if(call.rfind(kind, 0) == 0)
					result.push_back(call);
		return result;
	}
	GlyphRecorder device;
	Core::ReferencePtr<GTK::PhysicalDevice> physical;
};

// Every glyph fits the shape a widget keeps.
using Glyph = GlyphFunction;

// Every glyph with the common arguments, by name; the scroller arrow points up.
const std::vector<std::pair<const char*, Glyph>>& allGlyphs()
{
	static const std::vector<std::pair<const char*, Glyph>> glyphs = {
	    {"check mark", drawCheckMarkGlyph},
	    {"partial mark", drawCheckMarkPartialGlyph},
	    {"cross mark", drawCrossMarkGlyph},
	    {"radio mark", drawRadioMarkGlyph},
	    {"check box", drawCheckBoxGlyph},
	    {"partial box", drawCheckBoxPartialGlyph},
	    {"cross box", drawCrossBoxGlyph},
	    {"radio button", drawRadioButtonGlyph},
	    {"toggle", drawToggleGlyph},
	    {"circle", drawCircleGlyph},
	    {"slider handle", drawColorSliderHandleGlyph},
	    {"remove", drawRemoveGlyph},
	    {"preview", drawPreviewGlyph},
	    {"search", drawSearchGlyph},
	    {"option menu", drawOptionMenuGlyph},
	    {"stepper", drawValueUpDownGlyph},
	    {"sort mark", drawSortMarkGlyph},
	    {"chevron", drawExpandTriangleGlyphLeft},
	    {"centred chevron", drawExpandTriangleGlyphCentered},
	    {"scroller arrow",
	     [](GTK::IDevice& d, const Rect& r, uint32 s, uint32 c, uint32 c2) { drawScrollerArrowGlyph(d, r, kDirectionUp, s, c, c2); }},
	    {"info triangle", drawInfoTriangleGlyph},
	    {"drag marker", drawDragMarkerGlyph},
	    {"drag handle", drawDragHandleGlyph},
	    {"reorder handle", drawReorderHandleGlyph},
	    {"tab underline", drawNavTabTopGlyph},
	    // These three fill without testing their rectangle.
	    {"bullet", drawCommandBulletGlyph},
	    {"wedge", drawWedgeGlyph},
	    {"separator", [](GTK::IDevice& d, const Rect& r, uint32, uint32, uint32) { drawSeparatorGlyph(d, r, 8); }},
	};
	return glyphs;
}

bool isPolygonGlyph(const std::string& name)
{
	return name == "bullet" || name == "wedge" || name == "separator" || name == "stepper" || name == "preview" ||
	       name.find("box") != std::string::npos;
}

TEST(AppUIGlyphs, AnEmptyRectangleLeavesTheDeviceUntouched)
{
	Recorded recorded;
	for(const auto& [name, function] : allGlyphs())
	{
		const auto& glyph = function; // the CI compiler cannot capture a structured binding
		if(name == std::string("bullet") || name == std::string("wedge") || name == std::string("separator"))
			continue;
		for(const Rect& empty : {Rect(0, 0, 0, 20), Rect(10, 10, 30, 10), Rect(20, 0, 10, 20)})
			EXPECT_TRUE(recorded.draw([&](GTK::IDevice& d) { glyph(d, empty, 0x1A38, 0xFFFF0000u, 0xFF00FF00u); }).empty())
			    << name;
		EXPECT_EQ(recorded.physical->getPen().getColor().toARGB(), kPen) << name;
		EXPECT_EQ(recorded.physical->getBrush().getColor().toARGB(), kBrush) << name;
	}
}

TEST(AppUIGlyphs, VectorGlyphsEndWithTheDrawingStateTheyFound)
{
	Recorded recorded;
	const GTK::DrawPort::State before = recorded.physical->getDrawPort()->getState();
	for(const auto& [name, function] : allGlyphs())
	{
		const auto& glyph = function; // the CI compiler cannot capture a structured binding
		if(isPolygonGlyph(name) || name == std::string("reorder handle"))
			continue;
		std::vector<std::string> calls =
		    recorded.draw([&](GTK::IDevice& d) { glyph(d, Rect(0, 0, 30, 20), 0x1A38, 0xFFFF0000u, 0xFF00FF00u); });
		ASSERT_GE(calls.size(), 3u) << name;
		EXPECT_EQ(calls.front(), "save") << name;
		EXPECT_EQ(calls.back(), "restore") << name;
		EXPECT_NE(std::find(calls.begin(), calls.end(), "antialias on"), calls.end()) << name;
		const GTK::DrawPort::State& after = recorded.physical->getDrawPort()->getState();
		EXPECT_EQ(after.strokeColor, before.strokeColor) << name;
		EXPECT_EQ(after.fillColor, before.fillColor) << name;
		EXPECT_EQ(after.lineWidth, before.lineWidth) << name;
		EXPECT_EQ(after.lineStyle, before.lineStyle) << name;
		EXPECT_EQ(after.antialias, before.antialias) << name;
		EXPECT_EQ(recorded.physical->getPen().getColor().toARGB(), kPen) << name;
		EXPECT_EQ(recorded.physical->getBrush().getColor().toARGB(), kBrush) << name;
	}
	EXPECT_TRUE(recorded.device.saved.empty()) << "every save was restored";
}

TEST(AppUIGlyphs, PolygonGlyphsAndBoxesLeaveTheirBrushOnTheDevice)
{
	Recorded recorded;
	const Rect rect(0, 0, 20, 12);
	struct Case
	{
		const char* name;
		Glyph glyph;
		uint32 state;
		uint32 brush;
	} cases[] = {
	    {"bullet", drawCommandBulletGlyph, 0, 0xFFFF0000u},
	    {"wedge", drawWedgeGlyph, 0, 0xFFFF0000u},
	    {"preview", drawPreviewGlyph, 0, 0xFFFF0000u},
	    // The stepper ends with its down triangle, dimmed at an enabled value's minimum.
	    {"stepper", drawValueUpDownGlyph, 0, 0xFFFF0000u},
	    {"stepper at its minimum", drawValueUpDownGlyph, 0x408, 0x7FFF0000u},
	    {"stepper disabled at its minimum", drawValueUpDownGlyph, 0x400, 0xFFFF0000u},
	    {"stepper at its maximum", drawValueUpDownGlyph, 0x808, 0xFFFF0000u},
	    // The box takes the fill colour for its pen and its brush.
	    {"check box", drawCheckBoxGlyph, 0x200, 0xFF00FF00u},
	};
	for(const Case& c : cases)
	{
		recorded.physical->setBrush(GTK::Brush(GTK::Color(kBrush), false));
		recorded.draw([&](GTK::IDevice& d) { c.glyph(d, rect, c.state, 0xFFFF0000u, 0xFF00FF00u); });
		EXPECT_EQ(recorded.physical->getBrush().getColor().toARGB(), c.brush) << c.name;
	}
	EXPECT_EQ(recorded.physical->getPen().getColor().toARGB(), 0xFF00FF00u) << "the box's pen stays too";

	// Colour 0: the bullet and the wedge keep the brush they found.
	recorded.physical->setBrush(GTK::Brush(GTK::Color(kBrush), false));
	recorded.draw([&](GTK::IDevice& d) { drawCommandBulletGlyph(d, rect, 0, 0, 0); });
	recorded.draw([&](GTK::IDevice& d) { drawWedgeGlyph(d, rect, 0, 0, 0); });
	EXPECT_EQ(recorded.physical->getBrush().getColor().toARGB(), kBrush);
	// What the box sets is also what the device goes on filling with.
	recorded.draw([&](GTK::IDevice& d) { drawCheckBoxGlyph(d, rect, 0, 0, 0xFF00FF00u); });
	std::vector<std::string> after = recorded.draw([&](GTK::IDevice& d) { d.fillRect(Rect(0, 0, 5, 5)); });
	ASSERT_FALSE(after.empty());
	EXPECT_EQ(after.front(), "fill FF00FF00");
}

// The colour each family falls back on for 0, read from the first colour the glyph sends.
TEST(AppUIGlyphs, ColourZeroFallsBackByFamily)
{
	const std::string pen = "FF112233", brush = "FF445566";
	struct Case
	{
		const char* name;
		Glyph glyph;
		uint32 state;
		const char* call; // the kind of call
		std::string color;
	} cases[] = {
	    {"check mark stroke", drawCheckMarkGlyph, 0x200, "stroke", pen},
	    {"check mark fill", drawCheckMarkGlyph, 0x200, "fill", brush},
	    {"radio button fill", drawRadioButtonGlyph, 0, "fill", brush},
	    {"toggle track", drawToggleGlyph, 0, "stroke", brush},
	    {"search", drawSearchGlyph, 0, "stroke", pen},
	    {"option menu", drawOptionMenuGlyph, 0, "fill", brush},
	    {"chevron", drawExpandTriangleGlyphLeft, 0, "stroke", brush},
	    {"sort mark", drawSortMarkGlyph, 0x400, "stroke", pen},
	    {"info triangle", drawInfoTriangleGlyph, 0, "stroke", pen},
	    {"scroller arrow",
	     [](GTK::IDevice& d, const Rect& r, uint32 s, uint32 c, uint32 c2) { drawScrollerArrowGlyph(d, r, kDirectionDown, s, c, c2); },
	     0, "stroke", "00000000"},
	    {"drag marker", drawDragMarkerGlyph, 0, "fill", brush},
	    {"drag handle", drawDragHandleGlyph, 0, "stroke", brush},
	    {"tab underline", drawNavTabTopGlyph, 0, "stroke", pen},
	    {"stepper", drawValueUpDownGlyph, 0, "fill", "00000000"},
	};
	for(const Case& c : cases)
	{
		Recorded recorded;
		std::vector<std::string> calls = recorded.draw([&](GTK::IDevice& d) { c.glyph(d, Rect(0, 0, 30, 30), c.state, 0, 0); });
		auto first = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(c.call, 0) == 0; });
		ASSERT_NE(first, calls.end()) << c.name;
		EXPECT_EQ(*first, std::string(c.call) + " " + c.color) << c.name;
	}
}

TEST(AppUIGlyphs, PressedMarksPreviewHalfTransparentAndRadiosNeedTheMinimumToo)
{
	Recorded recorded;
	auto sends = [&](const Glyph& glyph, uint32 state, const std::string& call) {
		std::vector<std::string> calls =
		    recorded.draw([&](GTK::IDevice& d) { glyph(d, Rect(0, 0, 30, 30), state, 0xFFFF0000u, 0xFF0000FFu); });
		return std::find(calls.begin(), calls.end(), call) != calls.end();
	};
	EXPECT_TRUE(sends(drawCheckMarkGlyph, 0x20, "stroke 7FFF0000"));
	EXPECT_TRUE(sends(drawCrossBoxGlyph, 0x20, "stroke 7FFF0000"));
	EXPECT_TRUE(sends(drawRadioMarkGlyph, 0x420, "fill 7FFF0000"));
	EXPECT_TRUE(sends(drawRadioButtonGlyph, 0x420, "fill 7FFF0000"));
	EXPECT_TRUE(sends(drawToggleGlyph, 0x820, "fill 7FFF0000"));
	// Pressed alone, a radio draws no dot; on and pressed, a full one.
	EXPECT_EQ(recorded.shapes([](GTK::IDevice& d) { drawRadioMarkGlyph(d, Rect(0, 0, 30, 30), 0x20, 1, 1); }),
	          std::vector<std::string>{"width 2.25"});
	EXPECT_TRUE(sends(drawRadioButtonGlyph, 0x220, "fill FFFF0000"));
	// State 0: a mark without its frame bit draws nothing, a box only its box.
	EXPECT_EQ(recorded.shapes([](GTK::IDevice& d) { drawCrossMarkGlyph(d, Rect(0, 0, 30, 30), 0, 1, 1); }),
	          std::vector<std::string>{"width 2"});
	EXPECT_EQ(recorded.shapes([](GTK::IDevice& d) { drawCheckBoxGlyph(d, Rect(0, 0, 30, 30), 0, 1, 1); }).size(), 3u)
	    << "the box's fill and frame, then the width";
}

TEST(AppUIGlyphs, WorkedExamplesSendTheirGeometry)
{
	using Calls = std::vector<std::string>;
	auto state = [](Glyph glyph, Rect rect, uint32 s) {
		return std::function<void(GTK::IDevice&)>([=](GTK::IDevice& d) { glyph(d, rect, s, 0xFFFF0000u, 0xFF0000FFu); });
	};
	const Rect r30(0, 0, 30, 30), r50(0, 0, 50, 20), r12(0, 0, 12, 12), r2012(0, 0, 20, 12);
	const std::string track = " (10,16) ~(4,10) ~(10,4) (40,4) ~(46,10) ~(40,16) closed";
	struct Case
	{
		const char* name;
		std::function<void(GTK::IDevice&)> draw;
		Calls calls;
	} cases[] = {
	    {"check mark framed and on", state(drawCheckMarkGlyph, r30, 0x1200),
	     {"width 2", "rect 6,6,18,18 3", "width 2.5", "path 1 filled (10,15) (15,20) (20,9) open"}},
	    {"partial mark", state(drawCheckMarkPartialGlyph, r30, 0x200), {"width 2", "rect 11,11,8,8 3"}},
	    {"cross mark", state(drawCrossMarkGlyph, r30, 0x200), {"width 2", "line 10,10 20,20", "line 10,20 20,10"}},
	    {"radio mark framed and on", state(drawRadioMarkGlyph, r30, 0x1200),
	     {"width 2.25", "ellipse 5.55,5.55,18.9,18.9 3", "ellipse 10.3902,10.3902,9.21951,9.21951 2"}},
	    {"radio button on a wide rectangle", state(drawRadioButtonGlyph, Rect(0, 0, 40, 30), 0x200),
	     {"width 3.25", "ellipse 0,0,40,30 2", "ellipse 7,7,16,16 2"}},
	    {"toggle off", state(drawToggleGlyph, r50, 0), {"width 1.5", "path 1 hollow" + track, "ellipse 6,6,8,8 2"}},
	    {"toggle on", state(drawToggleGlyph, r50, 0x800), {"width 1.5", "path 3 filled" + track, "ellipse 36,6,8,8 2"}},
	    {"toggle pressed", state(drawToggleGlyph, r50, 0x820), {"width 1.5", "path 3 filled" + track, "ellipse 21,6,8,8 2"}},
	    {"toggle narrow: the knob is not clamped", state(drawToggleGlyph, Rect(0, 0, 20, 20), 0x800),
	     {"width 1.5", "path 3 filled (10,16) ~(4,10) ~(10,4) ~(16,10) ~(10,16) closed", "ellipse 6,6,8,8 2"}},
	    {"circle", state(drawCircleGlyph, r30, 0), {"width 1.06667", "ellipse 6.55,6.55,16.9,16.9 3"}},
	    {"remove without its ring", state(drawRemoveGlyph, r30, 0), {"width 2", "line 10,10 20,20", "line 10,20 20,10"}},
	    {"search", state(drawSearchGlyph, Rect(0, 0, 20, 20), 0), {"width 2.5", "ellipse 4,2,14,14 1", "line 0,20 6,14"}},
	    {"chevron", state(drawExpandTriangleGlyphLeft, r12, 0), {"width 0.8", "path 1 filled (1,4) (3,6) (1,8) open"}},
	    {"chevron under the mouse", state(drawExpandTriangleGlyphLeft, r12, 0x10),
	     {"width 1", "path 1 filled (1.25,3.5) (3.75,6) (1.25,8.5) open"}},
	    {"chevron expanded", state(drawExpandTriangleGlyphLeft, r12, 0x200), {"width 0.8", "path 1 filled (0,5) (2,7) (4,5) open"}},
	    {"chevron centred", state(drawExpandTriangleGlyphCentered, Rect(0, 0, 20, 12), 0),
	     {"width 0.8", "path 1 filled (9,4) (11,6) (9,8) open"}},
	    {"scroller arrow up",
	     [](GTK::IDevice& d) { drawScrollerArrowGlyph(d, Rect(0, 0, 16, 16), kDirectionUp, 0, 0xFFFF0000u, 0); },
	     {"path 1 hollow (4,10) (8,6) (12,10) open"}},
	    {"scroller arrow left",
	     [](GTK::IDevice& d) { drawScrollerArrowGlyph(d, Rect(0, 0, 16, 16), kDirectionLeft, 0, 0xFFFF0000u, 0); },
	     {"path 1 hollow (10,4) (6,8) (10,12) open"}},
	    {"option menu", state(drawOptionMenuGlyph, r2012, 0), {"path 2 filled (8,4.5) (12,4.5) (10,8) closed"}},
	    // The device moves polygon points by half a unit.
	    {"stepper", state(drawValueUpDownGlyph, r2012, 0),
	     {"path 2 filled (8.5,5) (10.5,2) (12.5,5) (8.5,5) closed", "path 2 filled (8.5,8) (12.5,8) (10.5,11) (8.5,8) closed"}},
	    {"wedge", state(drawWedgeGlyph, r2012, 0), {"path 2 filled (21,6) (21,10) (1,10) (21,6) closed"}},
	    {"bullet", state(drawCommandBulletGlyph, r12, 0), {"path 2 filled (5,5) (9,7) (5,9) (5,5) closed"}},
	    {"sort mark at the minimum", state(drawSortMarkGlyph, r30, 0x400),
	     {"width 2.5", "path 1 filled (10,10) (10,20) (20,10) open"}},
	    {"sort mark at the maximum", state(drawSortMarkGlyph, r30, 0x800),
	     {"width 2.5", "path 1 filled (10,21) (10,11) (20,21) open"}},
	    {"sort mark with both", state(drawSortMarkGlyph, r30, 0xC00), {"width 2.5", "path 1 filled (10,10) (10,20) (20,10) open"}},
	    {"sort mark with neither", state(drawSortMarkGlyph, r30, 0), {}},
	    {"info triangle", state(drawInfoTriangleGlyph, Rect(0, 0, 30, 20), 0),
	     {"width 1.2", "path 1 filled (5,15) (15.5,5) (25,15) closed"}},
	    {"info triangle on", state(drawInfoTriangleGlyph, Rect(0, 0, 30, 20), 0x200),
	     {"width 1.2", "path 3 filled (5,15) (15.5,5) (25,15) closed"}},
	    {"separator", [](GTK::IDevice& d) { drawSeparatorGlyph(d, Rect(0, 0, 100, 10), 8); },
	     {"rect 0,3,100,4 2", "rect 0,4,100,2 2", "rect 37,4,26,2 2", "rect 39,4,4,2 2", "rect 45,4,4,2 2", "rect 51,4,4,2 2",
	      "rect 57,4,4,2 2"}},
	    {"square separator is vertical and its grip outreaches it",
	     [](GTK::IDevice& d) { drawSeparatorGlyph(d, Rect(0, 0, 10, 10), 8); },
	     {"rect 3,0,4,10 2", "rect 4,0,2,10 2", "rect 4,-8,2,26 2", "rect 4,-6,2,4 2", "rect 4,0,2,4 2", "rect 4,6,2,4 2",
	      "rect 4,12,2,4 2"}},
	    {"drag marker", state(drawDragMarkerGlyph, Rect(0, 0, 100, 12), 0),
	     {"path 2 filled (100,2) (92,6.5) (100,10.5) (100,2) closed", "width 2", "line 1,6.5 92,6.5"}},
	    {"drag marker on an odd column", state(drawDragMarkerGlyph, Rect(3, 0, 101, 12), 0),
	     {"path 2 filled (101,2) (93,6.5) (101,10.5) (101,2) closed", "width 2", "line 5,6.5 92,6.5"}},
	    {"drag handle lower than 10", state(drawDragHandleGlyph, Rect(0, 0, 20, 6), 0), {"width 3", "line 10,-2 10,8"}},
	    {"tab underline", state(drawNavTabTopGlyph, Rect(0, 0, 40, 4), 0), {"width 4", "line 0,4 40,4"}},
	    // Below 0 after the insets: no mirrored frame, the lines keep their ends.
	    {"cross box one pixel high", state(drawCrossBoxGlyph, Rect(0, 0, 1, 1), 0x1200),
	     {"width 0.166667", "line 0,0 1,1", "line 0,1 1,0"}},
	    {"check mark one pixel high", state(drawCheckMarkPartialGlyph, Rect(0, 0, 1, 1), 0x1200), {"width 0.1"}},
	};
	for(const Case& c : cases)
	{
		Recorded recorded;
		std::vector<std::string> shapes = recorded.shapes(c.draw);
		// The box glyphs' own fill and frame come first, through the device.
		if(std::string(c.name).find("box") != std::string::npos)
			shapes.erase(shapes.begin(), shapes.begin() + 2);
		EXPECT_EQ(shapes, c.calls) << c.name;
	}
}

TEST(AppUIGlyphs, LineStylesAndTheScrollerArrowsWidth)
{
	Recorded recorded;
	auto calls = [&](const std::function<void(GTK::IDevice&)>& glyph) { return recorded.draw(glyph); };
	auto has = [](const std::vector<std::string>& list, const std::string& call) {
		return std::find(list.begin(), list.end(), call) != list.end();
	};
	EXPECT_TRUE(has(calls([](GTK::IDevice& d) { drawCheckMarkGlyph(d, Rect(0, 0, 30, 30), 0x200, 1, 1); }), "style 0 0"));
	EXPECT_TRUE(has(calls([](GTK::IDevice& d) { drawExpandTriangleGlyphLeft(d, Rect(0, 0, 12, 12), 0, 1, 1); }), "style 1 0"));
	EXPECT_TRUE(has(calls([](GTK::IDevice& d) { drawDragHandleGlyph(d, Rect(0, 0, 12, 12), 0, 1, 1); }), "style 0 2"));

	// The arrow strokes with the width the device's state already has; other directions draw
	// nothing.
	recorded.physical->setPen(GTK::Pen(GTK::Color(kPen), 5, false));
	recorded.physical->drawWithDevice(true, [](Graphics::IDrawDevice&) {});
	recorded.device.take();
	std::vector<std::string> arrow =
	    calls([](GTK::IDevice& d) { drawScrollerArrowGlyph(d, Rect(0, 0, 16, 16), kDirectionRight, 0, 0xFFFF0000u, 0); });
	EXPECT_TRUE(std::none_of(arrow.begin(), arrow.end(), [](const std::string& c) { return c.rfind("width", 0) == 0; }));
	EXPECT_EQ(recorded.physical->getDrawPort()->getState().lineWidth, 5);
	for(int32 direction : {1, 3, 5, 7, 8, -2})
		EXPECT_TRUE(calls([&](GTK::IDevice& d) {
			            drawScrollerArrowGlyph(d, Rect(0, 0, 16, 16), Direction(direction), 0, 0xFFFF0000u, 0);
		            }).empty())
		    << direction;
}

TEST(AppUIGlyphs, WithoutAPathServiceOnlyThePathFiguresAreLeftOut)
{
	Recorded recorded;
	GTK::Testing::NoFactoryScope noPaths;
	EXPECT_EQ(recorded.shapes([](GTK::IDevice& d) { drawCheckMarkGlyph(d, Rect(0, 0, 30, 30), 0x1200, 1, 1); }),
	          (std::vector<std::string>{"width 2", "rect 6,6,18,18 3", "width 2.5"}));
	EXPECT_EQ(recorded.shapes([](GTK::IDevice& d) { drawToggleGlyph(d, Rect(0, 0, 50, 20), 0x800, 1, 1); }),
	          (std::vector<std::string>{"width 1.5", "ellipse 36,6,8,8 2"}));
	EXPECT_EQ(recorded.shapes([](GTK::IDevice& d) { drawDragMarkerGlyph(d, Rect(0, 0, 100, 12), 0, 1, 1); }),
	          (std::vector<std::string>{"width 2", "line 1,6.5 92,6.5"}));
	EXPECT_TRUE(recorded.shapes([](GTK::IDevice& d) { drawOptionMenuGlyph(d, Rect(0, 0, 20, 12), 0, 1, 1); }).empty());
	EXPECT_TRUE(recorded.device.saved.empty());
}

// ---- icon-font glyphs ----

// An icon font over DejaVu Sans, registered for one test.
struct IconFontScope
{
	IconFontScope()
	{
		IconFonts::registerIconFont("glyph-test", GTK::Font(u"DejaVu Sans", 0, 0, 12, 1.0f),
		                            {{"reorderIcon", "\xE2\x89\xA1"}, {"star", "*"}});
	}
	~IconFontScope() { IconFonts::unregisterIconFont("glyph-test"); }
};

TEST(AppUIFontGlyphs, NamesFindTheirIconEachTimeAndCopiesShareIt)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IconFontScope fonts;
	auto* star = new AppUI::Symbols::FontGlyph("star", 0.8);
	ASSERT_NE(star->getIcon(), nullptr);
	EXPECT_EQ(star->getIcon()->getText(), "*");
	EXPECT_EQ(star->getSizeFactor(), 0.8);
	EXPECT_EQ(star->referenceCount(), 1);

	AppUI::Symbols::FontGlyph again("star", 1.0);
	EXPECT_NE(again.getIcon(), star->getIcon()) << "each record asks the registry and holds its own icon";
	EXPECT_EQ(*again.getIcon(), *star->getIcon());
	{
		AppUI::Symbols::FontGlyph copy(*star);
		EXPECT_EQ(copy.getIcon(), star->getIcon());
		EXPECT_EQ(copy.referenceCount(), 1);
	}
	// The copy's end left the icon to the record; the last release deletes both (LSan).
	EXPECT_EQ(star->getIcon()->getText(), "*");
	EXPECT_EQ(star->release(), 0);

	AppUI::Symbols::FontGlyph unknown("no-such-glyph", 0.85);
	EXPECT_EQ(unknown.getIcon(), nullptr);
	EXPECT_EQ(unknown.getSizeFactor(), 0.85);
}

TEST(AppUIFontGlyphs, TheReorderHandleDrawsTheIconAtTwoThirdsOfTheHeight)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	Recorded recorded;
	auto draw = [&](uint32 color) {
		return recorded.draw([&](GTK::IDevice& d) { drawReorderHandleGlyph(d, Rect(0, 0, 40, 25), 0, color, 0); });
	};
	EXPECT_TRUE(draw(0xFFFF0000u).empty()) << "no icon font has it";
	IconFontScope fonts;
	// m = 25 * 0.32 / 2 = 4: the text rectangle (0, 4, 40, 17), in the colour or the brush's.
	EXPECT_EQ(draw(0xFFFF0000u), (std::vector<std::string>{"save", "antialias on", "text \xE2\x89\xA1 0,4,40,17 FFFF0000 0", "restore"}));
	EXPECT_EQ(draw(0)[2], "text \xE2\x89\xA1 0,4,40,17 FF445566 0");
	EXPECT_TRUE(recorded.draw([&](GTK::IDevice& d) { drawReorderHandleGlyph(d, Rect(0, 0, 0, 25), 0, 1, 0); }).empty());
	// A device that draws nothing still lets go of the icon (LSan).
	GTK::PortDevice detached(nullptr);
	drawReorderHandleGlyph(detached, Rect(0, 0, 40, 25), 0, 1, 0);
}

// ---- pixels ----

// Draws the sheet the test asks for on a white ground.
class SheetView : public UView
{
public:
	explicit SheetView(const Rect& frame) : UView(frame, nullptr) {}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
		port.fillRect(getClientBounds());
		paint(port);
		return UView::draw(updateRect);
	}
	std::function<void(GTK::IDevice&)> paint = [](GTK::IDevice&) {};
};

// Where the pictures of a run go: SHELFWRIGHT_PICTURES names a folder; without it nothing is
// written.
void keepPicture(GTK::Bitmap& bitmap, const char* name)
{
	const char* folder = std::getenv("SHELFWRIGHT_PICTURES");
	if(!folder)
		return;
	GTK::BitmapRepresentation shown = bitmap.getRepresentationForScale(1.0);
	UI::Platform::Headless::PngWriter::write(shown.bitmap, std::string(folder) + "/" + name + ".png");
}

using AppUIGlyphSheet = ViewTesting::ViewTest;

TEST_F(AppUIGlyphSheet, EveryGlyphInItsStatesDrawsItsMarkAndFill)
{
	const uint32 red = 0xFFFF0000u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;
	// Seven glyphs a column, each in five states, in 40 x 28 rectangles 44 pixels apart.
	IPtr<UWindow> shown = owned(static_cast<UWindow*>(new URenderWindow(Rect(0, 0, 916, 228), 0, u"glyphs")));
	shown->open();
	auto* sheet = new SheetView(Rect(0, 0, 916, 228));
	shown->addView(sheet);
	const uint32 states[] = {0, 0x200, 0x20, 0x1A00, 0x820};
	sheet->paint = [&](GTK::IDevice& port) {
		int32 index = 0;
		for(const auto& [name, glyph] : allGlyphs())
		{
			if(std::string(name) == "reorder handle")
				continue;
			const int32 x0 = (index / 7) * 228, y0 = (index % 7) * 32 + 2;
			for(int32 i = 0; i < 5; i++)
			{
				port.setPen(GTK::Pen(GTK::Color(0xFF000000u), 1, false));
				port.setBrush(GTK::Brush(GTK::Color(0xFF808080u), false));
				glyph(port, Rect(x0 + i * 44, y0, x0 + i * 44 + 40, y0 + 28), states[i], red, blue);
			}
			index++;
		}
	};
	IPtr<UBitmap> bitmap = owned(shown->renderToBitmap(false));
	shown->close();
	ASSERT_TRUE(bitmap);
	keepPicture(*bitmap, "appui-glyphs");
	auto at = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };
	auto near = [](uint32 pixel, uint32 expected) {
		for(int32 shift = 0; shift < 32; shift += 8)
			if(std::abs(int32((pixel >> shift) & 0xFF) - int32((expected >> shift) & 0xFF)) > 2)
				return false;
		return true;
	};

	// The check mark in (x, 2, x + 40, 30): M is (x + 9, 11, x + 19, 21) and the check's first
	// stroke runs from (x + 9, 16) to (x + 14, 21). Off and unframed nothing is drawn.
	EXPECT_EQ(at(0 + 11, 18), white);
	EXPECT_EQ(at(44 + 11, 18), red);
	EXPECT_TRUE(near(at(88 + 11, 18), 0xFFFF8080u)) << std::hex << at(88 + 11, 18) << ": the pressed preview";
	EXPECT_EQ(at(132 + 8, 9), blue) << "the framed mark fills its frame";

	// The check box in (x, 130, x + 40, 158): the box covers the whole rectangle in blue; M is
	// (x + 8, 138, x + 20, 150) and the first stroke runs from (x + 8, 144) to (x + 14, 150).
	EXPECT_EQ(at(44 + 34, 152), blue);
	EXPECT_EQ(at(44 + 10, 146), red);
	EXPECT_TRUE(near(at(88 + 10, 146), 0xFF7F0080u)) << std::hex << at(88 + 10, 146);

	// The radio button in (228 + x, 2, ..., 30): the disc fills the whole oval, the dot is red.
	EXPECT_EQ(at(228 + 44 + 14, 16), red);
	EXPECT_EQ(at(228 + 44 + 34, 16), blue);
	EXPECT_EQ(at(228 + 14, 16), blue) << "off: the disc alone";

	// The toggle in (228 + x, 34, ..., 62): R is (x + 5, 39, x + 35, 57). Off: an outline track
	// and the blue knob at the left; on (0x800 in the fourth state): a solid track and the red
	// knob at the right; on and pressed: a half-transparent knob in the middle.
	EXPECT_EQ(at(228 + 14, 48), blue);
	EXPECT_EQ(at(228 + 26, 48), white);
	EXPECT_EQ(at(228 + 132 + 26, 48), red);
	EXPECT_EQ(at(228 + 132 + 14, 48), blue);
	EXPECT_TRUE(near(at(228 + 176 + 20, 48), 0xFF7F0080u)) << std::hex << at(228 + 176 + 20, 48);
}

} // namespace AppUIGlyphsTesting
} // namespace Quillmark
