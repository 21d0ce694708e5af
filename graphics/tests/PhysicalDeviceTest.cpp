/*
 * Tests the physical device in two ways. The first group draws through a recording draw device and
 * compares the text log of calls, so it pins down the order of state changes, the half-unit shifts
 * and what is skipped. Taking the log also empties it, so an expectation holds just what happened
 * since the previous take. The second group draws into a real bitmap through an offscreen device
 * and reads pixels back, which shows that the same rules cover the intended pixels at several
 * scales.
 */
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include "base/TArray.h"

#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace Quillmark::GTK {
namespace {

using Log = std::vector<std::string>;
using Testing::RecordingDrawDevice;

using Recorded = Testing::RecordedPhysicalDevice;

TEST(PhysicalDevices, RectanglesFrameOnPixelCentresAndFillExactly)
{
	Recorded r;
	// Rect holds edges while the log shows left, top, width and height. A one-unit frame moves in
	// by half a unit, so edges 0 to 10 become 0.5 with size 9 and the stroke covers pixels 0 to 9.
	// The last number is 1 for a frame and 2 for a fill.
	r.physical->frameRect(Rect(0, 0, 10, 10));
	r.physical->fillRect(Rect(0, 0, 10, 10));
	r.physical->fillRect(Rect(5, 5, 5, 9));
	EXPECT_EQ(r.device.take(), (Log{"antialias off", "rect 0.5,0.5,9,9 1", "rect 0,0,10,10 2"}));
	r.physical->clearRect(Rect(1, 2, 3, 4));
	EXPECT_EQ(r.device.take(), (Log{"clear 1,2,2,2"}));
}

TEST(PhysicalDevices, LinesGetTheHalfUnitOnOddPixelWidths)
{
	// Width times scale gives the device pixels of the pen: 1 at scale 1 is odd and shifts by 0.5,
	// while 2 at scale 1 and 1 at scale 2 both give 2 and stay on the whole coordinate.
	struct
	{
		double scale;
		int32 width;
		const char* line;
		const char* fastLine;
	} cases[] = {{1.0, 1, "line 0.5,0.5 10.5,0.5", "line 0.5,0.5 10.5,0.5"},
	             {1.0, 2, "line 0,0 10,0", "line 0,0 10,0"},
	             {2.0, 1, "line 0,0 10,0", "line 0,0 10,0"},
	             // 3 device pixels are odd for lineTo; fastLines adds the half unit at scale 1 only.
	             {3.0, 1, "line 0.5,0.5 10.5,0.5", "line 0,0 10,0"}};
	for(const auto& c : cases)
	{
		Recorded r(c.scale);
		r.physical->setPen(Pen(Color(kBlackColor), c.width, false));
		r.physical->moveTo({0, 0});
		r.physical->lineTo({10, 0});
		Log log = r.device.take();
		EXPECT_EQ(log.back(), c.line) << c.scale << " " << c.width;
		const int32 values[] = {0, 0, 10, 0};
		r.physical->fastLines(values, 4);
		log = r.device.take();
		ASSERT_GE(log.size(), 2u);
		// fastLines wraps its lines in save and restore, so the line itself is the last entry but
		// one.
		EXPECT_EQ(log[log.size() - 2], c.fastLine) << c.scale;
	}
}

TEST(PhysicalDevices, FastLinesDrawWholeGroupsOnly)
{
	Recorded r;
	const int32 values[] = {0, 0, 1, 1, 2, 2, 3, 3, 9};
	// The count is in values, four to a line, so 8 makes two lines and the ninth value is not
	// used.
	r.physical->fastLines(values, 8);
	EXPECT_EQ(r.device.take(),
	          (Log{"createLines 2", "antialias off", "save", "line 0.5,0.5 1.5,1.5", "line 2.5,2.5 3.5,3.5", "restore"}));
	r.physical->fastLines(values, 0);
	EXPECT_TRUE(r.device.take().empty());
	// The three values after the first group are left alone. The restore above asks for the
	// stroke values again.
	r.physical->fastLines(values, 7);
	EXPECT_EQ(r.device.take(),
	          (Log{"createLines 1", "stroke FF000000", "style 0 0", "save", "line 0.5,0.5 1.5,1.5", "restore"}));

	TArray<Rect> rects;
	rects.add(Rect(0, 0, 4, 4));
	rects.add(Rect(10, 10, 12, 12));
	r.physical->fastRects(rects, false);
	EXPECT_EQ(r.device.take(), (Log{"createRects 2", "stroke FF000000", "style 0 0", "save", "rect 0.5,0.5,3,3 1",
	                                "rect 10.5,10.5,1,1 1", "restore"}));
}

TEST(PhysicalDevices, ArcsBecomeEllipsesAtOneTurn)
{
	Recorded r;
	// This float is the nearest to two pi and lies just above it. It and 7.0 both count as a full
	// turn, while 3.14159 stays a path.
	r.physical->frameArc(Rect(0, 0, 20, 10), 0, 6.2831855f);
	r.physical->frameArc(Rect(0, 0, 20, 10), 0, 7.0f);
	r.physical->frameArc(Rect(0, 0, 20, 10), 0, 3.14159f);
	EXPECT_EQ(r.device.take(), (Log{"ellipse 0.5,0.5,19,9 1", "ellipse 0.5,0.5,19,9 1", "path 1"}));

	r.physical->setPen(Pen(Color(kRedColor), 1, true));
	// With an antialiased pen the full turn is filled and stroked by one ellipse, whose 3 joins
	// the 2 of a fill and the 1 of a frame. Half a turn with the same pen gives just a filled
	// path.
	r.physical->fillArc(Rect(0, 0, 20, 10), 0, float(2 * std::numbers::pi), true);
	EXPECT_EQ(r.device.take(), (Log{"stroke FFFF0000", "style 2 0", "ellipse 0,0,20,10 3"}));
	r.physical->fillArc(Rect(0, 0, 20, 10), 0, float(std::numbers::pi), true);
	EXPECT_EQ(r.device.take(), (Log{"antialias off", "path 2"}));
	r.physical->fillArc(Rect(0, 0, 20, 10), 0, 1e-8f, true);
	EXPECT_TRUE(r.device.take().empty());
}

TEST(PhysicalDevices, PensBrushesFontsAndPolygons)
{
	PhysicalDevice unattached(static_cast<IDeviceClient*>(nullptr));
	// Without a client the pen is not taken over and the width stays 1, yet a font is kept and can
	// be read back.
	unattached.setPen(Pen(Color(kRedColor), 3, false));
	EXPECT_EQ(unattached.getPen().getWidth(), 1);
	Font font(u"DejaVu Sans", 0, 0, 20, 1.0f);
	unattached.setFont(font);
	EXPECT_EQ(unattached.getFont().getSize(), 20);
	EXPECT_EQ(unattached.DEPRECATED_toDrawDevice(IDevice::kClient), nullptr);
	EXPECT_EQ(unattached.asPortDevice(), nullptr);
	EXPECT_EQ(unattached.asPhysicalDevice(), &unattached);

	Recorded r;
	Pen dashed(Color(kBlueColor), 2, false);
	DashPattern record;
	record.count = 2;
	record.lengths[0] = record.lengths[1] = 3;
	dashed.getLineStyle().setCustom(record);
	r.physical->setPen(dashed);
	r.physical->setBrush(Brush(Color(kGreenColor)));
	Geometry::Polygon triangle;
	triangle.addPoint({0, 0});
	triangle.addPoint({10, 0});
	triangle.addPoint({0, 10});
	r.physical->fillPolygon(triangle);
	EXPECT_EQ(r.physical->getPen(), dashed);
	EXPECT_TRUE(r.physical->getPen().getLineStyle().hasPattern());
	// The fill is always antialiased, through a pen of the brush colour.
	EXPECT_EQ(r.device.take(), (Log{"fill FF00FF00", "antialias on", "path 2"}));
	// The pen set before the fill shows up in the log only now: its width, colour and style are
	// sent when something is stroked with it.
	r.physical->framePolygon(triangle);
	EXPECT_EQ(r.device.take(), (Log{"width 2", "stroke FF0000FF", "style 0 2", "antialias off", "path 1"}));
	r.physical->framePolygon(Geometry::Polygon());
	r.physical->fillRoundRect(Rect(0, 0, 20, 20), 4); // always antialiased
	EXPECT_EQ(r.device.take(), (Log{"antialias on", "path 2"}));
}

TEST(PhysicalDevices, TextAlignmentFlagsAndInset)
{
	Recorded r;
	Font font;
	ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 12));
	font.setColor(Color(kRedColor));
	r.physical->setFont(font);
	// The low hex digit passes through and the high one moves to bits 2 and 3: 0x11 gives 1 + 4 =
	// 5 and 0x22 gives 2 + 8 = 10. An inset of 4 comes off both sides, leaving a width of 100 - 8
	// = 92, while top and height stay.
	r.physical->drawStringInRect(u"a", Rect(0, 0, 100, 20), 0x11, 0);
	r.physical->drawStringInRect(u"a", Rect(0, 0, 100, 20), 0x22, 4);
	r.physical->drawStringInRect(u"a", Rect(0, 0, 100, 20), 0, 0);
	EXPECT_EQ(r.device.take(), (Log{"text a 0,0,100,20 FFFF0000 5", "text a 4,0,92,20 FFFF0000 10", "text a 0,0,100,20 FFFF0000 0"}));
	// The point is on the baseline, so the box handed on starts one ascent above it and is ascent
	// plus descent high.
	r.physical->drawString(u"Hello", {10, 30});
	int32 width = font.getStringWidth(u"Hello");
	Font::Metrics metrics = font.getMetrics();
	EXPECT_EQ(r.device.take(), (Log{"save",
	                                "text Hello 10," + std::to_string(30 - metrics.ascent) + "," + std::to_string(width) + "," +
	                                    std::to_string(metrics.ascent + metrics.descent) + " FFFF0000 5",
	                                "restore"}));
}

TEST(PhysicalDevices, DirectDrawingFlushesStateAndForgetsTheScale)
{
	Recorded r(2.0);
	EXPECT_EQ(r.physical->getScale(), 2.0);
	r.physical->setPen(Pen(Color(kRedColor), 1, false));
	r.device.take();
	Graphics::IDrawDevice* device = r.physical->DEPRECATED_toDrawDevice(IDevice::kClient);
	EXPECT_EQ(device, static_cast<Graphics::IDrawDevice*>(&r.device));
	EXPECT_TRUE(r.device.take().empty()); // mode 0 sends nothing
	// The transform is changed behind the physical device's back, so a remembered scale of 2.0
	// would be stale; getScale must give 2.0 * 1.5 = 3.0.
	device->concatTransform({1.5, 0, 0, 1.5, 0, 0});
	EXPECT_EQ(r.physical->getScale(), 3.0);
	// This mode, unlike kClient, sends the pending state, so that direct drawing starts from the
	// current pen, brush and clip. The concat entry comes first because it was logged before this
	// call.
	r.physical->DEPRECATED_toDrawDevice(static_cast<IDevice::PrepareMode>(7));
	EXPECT_EQ(r.device.take(), (Log{"concat 1.5,1.5,0,0", "width 1", "stroke FFFF0000", "style 2 0", "fill FF000000",
	                                "antialias off", "clip 0,0,100,100", "save", "restore"}));
}

TEST(PhysicalDevices, PixelScopeWorksInDevicePixels)
{
	Recorded r(2.0);
	r.physical->setClipRect(Rect(0, 0, 10, 10));
	{
		// Ten units at scale 2 are 20 device pixels; inside the scope the same clip reads in
		// pixels and the scale is 1.
		PixelScope scope(*r.physical);
		Rect clip;
		r.physical->getClipRect(clip);
		EXPECT_EQ(clip, Rect(0, 0, 20, 20));
		EXPECT_EQ(r.physical->getScale(), 1.0);
	}
	EXPECT_EQ(r.physical->getScale(), 2.0);
}

// ---- pixels ----

struct Canvas
{
	explicit Canvas(int32 width, int32 height, double scale = 1.0) : bitmap(width, height, 0, scale), device(new Offscreen(&bitmap))
	{
		device->setBrush(Brush(Color(kRedColor)));
		device->setPen(Pen(Color(kBlueColor), 1, false));
	}
	// The body runs before the members are destroyed, so the device is released while the bitmap
	// it points to still exists.
	~Canvas() { device->release(); }
	uint32 at(int32 x, int32 y) const { return Testing::pixelAt(bitmap.getDefaultRepresentation().bitmap, x, y); }

	Bitmap bitmap;
	Offscreen* device;
};

constexpr uint32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

TEST(DevicePixels, FillAndFrameCoverExactlyTheirPixels)
{
	Canvas c(40, 40);
	c.device->fillRect(Rect(0, 0, 10, 10));
	EXPECT_EQ(c.at(9, 9), kRed);
	EXPECT_EQ(c.at(10, 10), 0u);
	EXPECT_EQ(c.at(0, 0), kRed);
	c.device->frameRect(Rect(20, 20, 30, 30));
	EXPECT_EQ(c.at(20, 20), kBlue);
	EXPECT_EQ(c.at(29, 25), kBlue);
	EXPECT_EQ(c.at(25, 25), 0u);
	EXPECT_EQ(c.at(30, 25), 0u);
}

TEST(DevicePixels, HalfUnitRuleAtScalesOneTwoAndThree)
{
	for(double scale : {1.0, 2.0, 3.0})
	{
		Canvas c(10, 10, scale);
		c.device->moveTo({0, 2});
		c.device->lineTo({10, 2});
		// One unit wide, it covers the unit row 2 at odd pixel widths and straddles rows 1 and 2
		// at scale 2.
		int32 first = scale == 2.0 ? int32(1.5 * scale) : int32(2 * scale);
		// Scale 1 gives row 2, scale 2 gives rows 3 and 4, and scale 3 gives rows 6 to 8.
		int32 rows = int32(scale);
		for(int32 y = 0; y < int32(10 * scale); y++)
			EXPECT_EQ(c.at(int32(5 * scale), y), y >= first && y < first + rows ? kBlue : 0u) << scale << " row " << y;
	}
}

TEST(DevicePixels, ClipsAndAntialiasedEdges)
{
	Canvas c(20, 20);
	c.device->setClipRect(Rect(5, 5, 10, 10));
	c.device->fillRect(Rect(0, 0, 20, 20));
	EXPECT_EQ(c.at(5, 5), kRed);
	EXPECT_EQ(c.at(9, 9), kRed);
	EXPECT_EQ(c.at(4, 5), 0u);
	EXPECT_EQ(c.at(10, 9), 0u);

	Canvas round(20, 20);
	round.device->setBrush(Brush(Color(kRedColor), true));
	round.device->fillArc(Rect(0, 0, 20, 20), 0, 7.0f, false);
	EXPECT_EQ(round.at(10, 10), kRed);
	EXPECT_EQ(round.at(0, 0), 0u);
	// The middle, (2.5, 3.5), is about 9.92 from the centre (10, 10) of a circle of radius 10, so
	// the pixel is partly covered. Only partial cover is checked, not an exact alpha.
	uint32 edge = round.at(2, 3) >> 24; // the circle passes through its middle
	EXPECT_GT(edge, 0x10u);
	EXPECT_LT(edge, 0xF0u);
}

TEST(DevicePixels, TextStaysInsideItsMeasuredBox)
{
	Canvas c(120, 40);
	Font font;
	ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 12));
	c.device->setFont(font);
	c.device->drawString(u"Hello", {10, 25});
	Font::Metrics metrics = font.getMetrics();
	Rect box(10, 25 - metrics.ascent, 10 + font.getStringWidth(u"Hello"), 25 + metrics.descent);
	int32 inked = 0;
	for(int32 y = 0; y < 40; y++)
		for(int32 x = 0; x < 120; x++)
			if(c.at(x, y) >> 24)
			{
				inked++;
				EXPECT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom) << x << "," << y;
			}
	// Without a minimum, a blank canvas would pass the loop above, as it checks inked pixels only.
	EXPECT_GT(inked, 30);
}

// DejaVu Sans has no Japanese: its characters come from the font fontconfig offers for them
// (deps.sh installs one). Without that fallback every one of them is the same missing-glyph
// box, so two different characters would draw the same pixels.
TEST(DevicePixels, CharactersTheFaceLacksComeFromAFallbackFont)
{
	Font fallback;
	if(!fallback.setFromFamily(u"Droid Sans Fallback", 0, 12))
		GTEST_SKIP() << "no font with Japanese characters is installed (scripts/deps.sh installs one)";
	Font font;
	ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 16));
	// The canvas is on the heap so that handing it back does not move the bitmap the Offscreen
	// points to.
	auto draw = [&font](const char16* text) {
		auto canvas = std::make_unique<Canvas>(80, 30);
		canvas->device->setFont(font);
		canvas->device->drawString(text, {4, 22});
		return canvas;
	};
	auto ink = [](const Canvas& c) {
		std::vector<uint32> alpha;
		for(int32 y = 0; y < 30; y++)
			for(int32 x = 0; x < 80; x++)
				alpha.push_back(c.at(x, y) >> 24);
		return alpha;
	};
	const auto sun = draw(u"\u65E5"), book = draw(u"\u672C");
	EXPECT_NE(ink(*sun), ink(*book)) << "two Japanese characters drew the same missing-glyph box";
	// A mixed text measures as its parts in their fonts do, so that it fits where it is laid out.
	EXPECT_NEAR(font.getStringWidth(u"Ab\u65E5\u672C"), font.getStringWidth(u"Ab") + font.getStringWidth(u"\u65E5\u672C"), 1);
}

} // namespace
} // namespace Quillmark::GTK
