// The value dial (angles, rings, pointer, hiding, drawn ring pixels) and the meters with their
// scale lines (inset, bar by extent, the indeterminate segment, line placement and colours, the
// capped line count).

#include "AppUIWidgetTestSupport.h"

#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/widgets/MeterStripWidget.h"
#include "gui/appui/widgets/ValueDialWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace Quillmark::AppUI::Widgets {
namespace {

using namespace WidgetTesting;

class DialsAndMeters : public WidgetTest
{
protected:
	template <class W>
	IPtr<WidgetControl> make(W* widget, Binding::Value* value, const Rect& gadget, uint32 state = kStateEnabled)
	{
		widget->retain();
		IPtr<WidgetControl> control = owned(makeWidgetControl(value, {new PartRenderer(Renderers::kGadgetPart), widget}));
		control->setRect(Rect(0, 0, gadget.right, gadget.bottom), true);
		control->setPartRect(Renderers::kGadgetPart, gadget);
		control->setPartRect(Renderers::kWidgetPart, gadget);
		control->setStateDirect(state, true);
		update(control, *widget);
		return control;
	}
};

TEST_F(DialsAndMeters, TheDialPointsAndSweepsByTheValue)
{
	struct Case
	{
		int32 extent, value;
		double start, end;
		bool arc;
	};
	const Case cases[] = {
	    {kExtentLeft, 0, 135, 135, false},      {kExtentLeft, 50, 135, 270, true},   {kExtentLeft, 100, 135, 405, true},
	    {kExtentCenter, 50, 270, 270, false},   {kExtentCenter, 25, 202.5, 270, true}, {kExtentRight, 25, 202.5, 405, true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.extent << " at " << c.value);
		auto value = percent(c.value);
		auto* dial = new ValueDialWidget(c.extent);
		IPtr<WidgetControl> control = make(dial, value, Rect(0, 0, 40, 30));
		EXPECT_EQ(dial->getBackgroundRing().startAngle, 135);
		EXPECT_EQ(dial->getBackgroundRing().endAngle, 405);
		EXPECT_NEAR(dial->getValueRing().startAngle, c.start, 1e-9);
		EXPECT_NEAR(dial->getValueRing().endAngle, c.end, 1e-9);
		EXPECT_EQ(dial->getValueRing().hasArc, c.arc);
		// 40 wide, 30 high: the width alone sets radius 20, pointer 3.5 to 8.75 from the centre.
		EXPECT_EQ(dial->getRadius(), 20);
		const Graphics::PointF centre = dial->getCenter();
		EXPECT_EQ(centre.x, 20);
		EXPECT_EQ(centre.y, 20);
		// The pointer along the dial angle: lower left at 0, up at 0.5, lower right at 1.
		const double a = dialAngle(c.value / 100.0) * std::numbers::pi / 180, dx = std::cos(a), dy = std::sin(a);
		EXPECT_NEAR(dial->getPointerStart().x, 20 + 3.5 * dx, 1e-9);
		EXPECT_NEAR(dial->getPointerStart().y, 20 + 3.5 * dy, 1e-9);
		EXPECT_NEAR(dial->getPointerEnd().x, 20 + 8.75 * dx, 1e-9);
		EXPECT_NEAR(dial->getPointerEnd().y, 20 + 8.75 * dy, 1e-9);
		EXPECT_EQ(dial->getPointerWidth(), 3);
		EXPECT_EQ(dial->getPointerColor(), idColor(34));
		dial->release();
	}
	// "defvalue" draws no value arc; a second setup does not add the range rings twice.
	auto main = percent(40), low = percent(10), high = percent(90);
	IPtr<Values::AuxValueProxy> proxy =
	    Values::createAuxValueProxy(Values::AuxValueSpec(main), Values::AuxValueSpec(low), Values::AuxValueSpec(high));
	auto* dial = new ValueDialWidget(kExtentDefValue);
	IPtr<WidgetControl> control = make(dial, proxy.get(), Rect(0, 0, 40, 40));
	EXPECT_FALSE(dial->getValueRing().hasArc);
	ASSERT_EQ(dial->getRangeRings().size(), 1u);
	EXPECT_NEAR(dial->getRangeRings()[0].startAngle, dialAngle(0.1), 1e-4);
	EXPECT_NEAR(dial->getRangeRings()[0].endAngle, dialAngle(0.9), 1e-4);
	dial->setup(control, CreatorParams(nullptr, nullptr));
	EXPECT_EQ(dial->getRangeRings().size(), 1u);
	dial->release();
}

TEST_F(DialsAndMeters, ADrawnDialShowsItsRingsAndHidesWithState0x100)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	auto value = percent(50);
	auto* dial = new ValueDialWidget(kExtentLeft);
	IPtr<WidgetControl> control = make(dial, value, Rect(0, 0, 80, 80));
	Colors::CustomAlgorithm colors;
	colors.setCustomColor(40, 0xFF0000FF); // track: the background ring
	colors.setCustomColor(41, 0xFF00FF00); // fill: the value ring
	colors.setCustomColor(34, 0xFFFF0000); // the pointer
	dial->updateColors(control, &colors);
	GTK::Bitmap target(80, 80, 0, 1.0);
	drawInto(target, *dial);
	keepPicture(target, "appui-value-dial");
	// Ring radius 32 around (40, 40): 135° is lower left, 270° up, 405° lower right.
	auto at = [&](double degrees) {
		const double a = degrees * std::numbers::pi / 180;
		return ViewTesting::pixelOf(target, int32(std::lround(40 + 32 * std::cos(a))), int32(std::lround(40 + 32 * std::sin(a))));
	};
	EXPECT_EQ(at(150), 0xFF00FF00u) << "the value arc from the start";
	EXPECT_EQ(at(260), 0xFF00FF00u);
	EXPECT_EQ(at(280), 0xFF0000FFu) << "the background ring beyond the value";
	EXPECT_EQ(at(395), 0xFF0000FFu);
	EXPECT_EQ(at(90), 0u) << "the gap at the bottom";

	control->setStateDirect(0x100, true);
	dial->updateState(control, &colors);
	EXPECT_TRUE(dial->isHidden());
	GTK::Bitmap hidden(80, 80, 0, 1.0);
	drawInto(hidden, *dial);
	for(int32 y = 0; y < 80; y += 4)
		for(int32 x = 0; x < 80; x += 4)
			ASSERT_EQ(ViewTesting::pixelOf(hidden, x, y), 0u);
	dial->release();
}

// The disc inside the rings is filled with its colour; only its edge is stroked.
TEST_F(DialsAndMeters, TheDialsDiscIsFilled)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	auto value = percent(50);
	auto* dial = new ValueDialWidget(kExtentLeft);
	IPtr<WidgetControl> control = make(dial, value, Rect(0, 0, 80, 80));
	Colors::CustomAlgorithm colors;
	colors.setCustomColor(40, 0xFF0000FF);
	colors.setCustomColor(41, 0xFF00FF00);
	colors.setCustomColor(34, 0xFFFF0000);
	dial->updateColors(control, &colors);
	const uint32 fill = dial->getDisc().fillColor;
	ASSERT_EQ(fill >> 24, 0xFFu) << "an opaque fill";
	GTK::Bitmap target(80, 80, 0, 1.0);
	drawInto(target, *dial);
	keepPicture(target, "appui-value-dial-disc");
	// The disc has radius 25 around (40, 40); the pointer goes straight up from the centre.
	for(const auto& [x, y] : {std::pair{52, 44}, std::pair{30, 50}, std::pair{40, 55}, std::pair{28, 36}})
		EXPECT_EQ(ViewTesting::pixelOf(target, x, y), fill) << x << ", " << y;
	dial->release();
}

TEST_F(DialsAndMeters, TheMeterInsetsItsRectangleAndFillsByExtent)
{
	struct Case
	{
		const char* label;
		Rect gadget;
		int32 extent, value;
		double x, width; // of the bar, within a meter 100 wide starting at g
	};
	// A control 30 × 20 gives g = 3, one 64 × 48 gives 6.
	auto meterOf = [&](const Rect& gadget, int32 extent, int32 v, uint16 posture = 0) {
		auto value = percent(v);
		auto* meter = new MeterStripWidget(extent, 0);
		IPtr<WidgetControl> control = make(meter, value, gadget);
		control->setPosture(posture);
		meter->updateState(control, &algorithm);
		auto result = std::pair{meter->getMeterRect(), meter->getBarRect()};
		meter->release();
		return result;
	};
	auto [small, smallBar] = meterOf(Rect(0, 0, 30, 20), kExtentLeft, 50);
	EXPECT_EQ(small.x, 3);
	EXPECT_EQ(small.width, 24);
	auto [large, largeBar] = meterOf(Rect(0, 0, 64, 48), kExtentLeft, 50);
	EXPECT_EQ(large.x, 6);
	EXPECT_EQ(large.height, 36);
	// One pixel toward the neighbour in a joined row.
	EXPECT_EQ(meterOf(Rect(0, 0, 64, 48), kExtentLeft, 50, 0x1 | 0x10).first.x, 5);
	EXPECT_EQ(meterOf(Rect(0, 0, 64, 48), kExtentLeft, 50, 0x1 | 0x8).first.width, 53);

	const Rect wide(0, 0, 112, 40); // g = 5, meter 5..107, 102 wide
	struct Bar
	{
		const char* label;
		int32 extent, value;
		double x, width;
	};
	for(const Bar& b : {Bar{"left quarter", kExtentLeft, 25, 5, 25.5}, Bar{"right three quarters", kExtentRight, 25, 30.5, 76.5},
	                    Bar{"none empty at 0", kExtentNone, 0, 5, 0}, Bar{"none full at 0.1", kExtentNone, 10, 5, 102},
	                    Bar{"clip full", kExtentClip, 1, 5, 102}, Bar{"center", kExtentCenter, 25, 30.5, 25.5}})
	{
		SCOPED_TRACE(b.label);
		auto [meter, bar] = meterOf(wide, b.extent, b.value);
		EXPECT_NEAR(bar.x, b.x, 1e-9);
		EXPECT_NEAR(bar.width, b.width, 1e-9);
	}
	// A gadget smaller than its insets keeps sizes of 0 and draws nothing.
	for(const Rect& tiny : {Rect(0, 0, 4, 4), Rect(0, 0, -10, 3)})
	{
		auto value = percent(60);
		auto* meter = new MeterStripWidget(kExtentLeft, 4);
		IPtr<WidgetControl> control = make(meter, value, tiny);
		EXPECT_GE(meter->getMeterRect().width, 0);
		EXPECT_GE(meter->getMeterRect().height, 0);
		EXPECT_GE(meter->getBarRect().width, 0);
		GTK::Bitmap target(10, 10, 0, 1.0);
		drawInto(target, *meter);
		EXPECT_EQ(ViewTesting::pixelOf(target, 2, 2), 0u);
		meter->release();
	}
}

TEST_F(DialsAndMeters, TheIndeterminateSegmentKeepsFivePixelsAtBothEnds)
{
	// A control 102 × 40 gives g = 5 and a meter 90 wide from 6.
	struct Case
	{
		int32 value;
		double x, width;
	};
	for(const Case& c : {Case{50, 36, 30}, Case{0, 6, 5}, Case{100, 91, 5}})
	{
		SCOPED_TRACE(c.value);
		auto value = percent(c.value);
		auto* meter = new IndeterminateMeterStripWidget(kExtentLeft);
		IPtr<WidgetControl> control = make(meter, value, Rect(1, 0, 101, 40));
		control->setRect(Rect(0, 0, 102, 40), true);
		meter->updateState(control, &algorithm);
		ASSERT_EQ(meter->getMeterRect().width, 90);
		EXPECT_NEAR(meter->getBarRect().x, c.x, 1e-9);
		EXPECT_NEAR(meter->getBarRect().width, c.width, 1e-9);
		meter->release();
	}
}

TEST_F(DialsAndMeters, ScaleLinesArePlacedColouredAndCapped)
{
	const Graphics::RectF meter{10, 0, 60, 8};
	ScaleLinesHoriz lines(4);
	ASSERT_EQ(lines.getLines().size(), 3u);
	lines.updateColors(0xFF202020, 0xFF20A020, algorithm);
	// The bar ends on the second line: that one is not drawn, the first lies inside.
	lines.placeLines(meter, {10, 0, 30, 8});
	const auto& placed = lines.getLines();
	EXPECT_EQ(placed[0].rect.x, 10 + 14);
	EXPECT_EQ(placed[1].rect.x, 10 + 29);
	EXPECT_EQ(placed[2].rect.x, 10 + 44);
	EXPECT_EQ(placed[0].color, lines.getInsideColor());
	EXPECT_EQ(placed[1].color, 0u) << "at the bar's end";
	EXPECT_EQ(placed[2].color, lines.getOutsideColor());
	EXPECT_NE(lines.getInsideColor(), lines.getOutsideColor());

	// New colours alone re-place the lines on the next placement.
	lines.updateColors(0xFF202020, 0, algorithm);
	lines.placeLines(meter, {10, 0, 29, 8});
	EXPECT_EQ(lines.getLines()[0].color, lines.getOutsideColor()) << "no fill: inside is outside";

	// 59 pixels: closer than 20, none shown.
	ScaleLinesHoriz dense(4);
	dense.updateColors(0xFF202020, 0xFF20A020, algorithm);
	dense.placeLines({0, 0, 59, 8}, {0, 0, 10, 8});
	for(const auto& line : dense.getLines())
		EXPECT_EQ(line.color, 0u);

	// A count from the skin never allocates more than the cap.
	ScaleLinesVerti huge(2000000000);
	EXPECT_EQ(huge.getLines().size(), size_t(ScaleLinesBase::kMaxLines - 1));
	EXPECT_TRUE(ScaleLinesHoriz(1).getLines().empty());
	EXPECT_TRUE(ScaleLinesHoriz(-5).getLines().empty());

	// Made by the meter for horizontal and vertical extents only.
	auto* horizontal = new MeterStripWidget(kExtentLeft, 4);
	auto* vertical = new MeterStripWidget(kExtentBottom, 4);
	auto* none = new MeterStripWidget(kExtentDefValue, 4);
	EXPECT_NE(dynamic_cast<const ScaleLinesHoriz*>(horizontal->getScaleLines()), nullptr);
	EXPECT_NE(dynamic_cast<const ScaleLinesVerti*>(vertical->getScaleLines()), nullptr);
	EXPECT_EQ(none->getScaleLines(), nullptr);
	for(auto* made : {horizontal, vertical, none})
		made->release();
}

} // namespace
} // namespace Quillmark::AppUI::Widgets
