// The value gadgets: the value unit range from locale and attribute ("nan", "inf" and huge
// numbers included), the value width, the value style's emphasis outline, the display and
// banner colours, the forced rebuild of the second pass and the dial's circle.

#include "GadgetTestSupport.h"

#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/tests/RecordingDrawDevice.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/GadgetColorSet.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/skin/FViewNode.h"

#include <algorithm>

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

// Makes the minimum and maximum visible through the value width.
class RangeProbe : public ValueGadget
{
public:
	// Returns the inherited bound as it is stored, so the test sees each end of the range by
	// itself and without the limits of getValueWidth().
	double minimum() const { return minimumWidth; }
	double maximum() const { return maximumWidth; }
};

using ValueGadgets = GadgetTest;

TEST_F(ValueGadgets, TheUnitRangeComesFromTheLocaleThenTheAttributeEachEndOnItsOwn)
{
	struct Case
	{
		const char* text;
		bool localeRange;
		double minimum, maximum;
	};
	// An end that was not set holds the opposite extreme of int32. The pair is therefore crossed,
	// with the minimum above the maximum, until both ends are given.
	const double unsetMin = 2147483647.0, unsetMax = -2147483648.0;
	// A 0, a "nan", an infinity or a number beyond double such as 1e400 counts as no value for its
	// own end, and the other end is still taken. A text without a comma or with nothing before it
	// sets neither end, so ",4" loses its 4 while "0,6" keeps its 6. Over the locale's 1 to 5,
	// "0,6" replaces only the maximum.
	const Case cases[] = {
	    {"3", false, unsetMin, unsetMax},
	    {"0,6", false, unsetMin, 6},
	    {"2,4", false, 2, 4},
	    {"2,4 units", false, 2, 4},
	    {"nan,4", false, unsetMin, 4},
	    {"inf,-inf", false, unsetMin, unsetMax},
	    {"1e400,5", false, unsetMin, 5},
	    {"2;4", false, unsetMin, unsetMax},
	    {",4", false, unsetMin, unsetMax},
	    {"", true, 1, 5},
	    {"0,6", true, 1, 6},
	    {"nan,nan", true, 1, 5},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		// Each case gets a gadget of its own, since an end that the text leaves out would
		// otherwise keep the number of the case before.
		auto* gadget = attach(make<RangeProbe>());
		FControlNode node;
		CreatorParams params(&node, nullptr);
		params.setAttribute("value-unit-range", c.text);
		if(c.localeRange)
		{
			LocaleData locale;
			// The flag goes with the two numbers below; it marks the unit range as present in the
			// locale data.
			locale.flags = LocaleData::kValueDisplayUnitRange;
			locale.valueDisplayUnitRange[0] = 1;
			locale.valueDisplayUnitRange[1] = 5;
			params.setLocaleData(locale);
		}
		gadget->setup(control.get(), params);
		EXPECT_EQ(gadget->minimum(), c.minimum);
		EXPECT_EQ(gadget->maximum(), c.maximum);
	}
}

TEST_F(ValueGadgets, TheValueWidthKeepsToTheRangeOrRoundsUpToTwelve)
{
	auto* free = attach(make<ValueGadget>());
	EXPECT_FALSE(free->hasValueUnitRange());
	// Without a range the width goes up to the next multiple of 12: 25 becomes 36, while 24 and 0
	// already are multiples. For INT32_MAX the next multiple would be 2147483652, 5 more than
	// int32 can hold.
	EXPECT_EQ(free->getValueWidth(25), 36);
	EXPECT_EQ(free->getValueWidth(24), 24);
	EXPECT_EQ(free->getValueWidth(0), 0);
	EXPECT_EQ(free->getValueWidth(INT32_MAX), INT32_MAX) << "rounded up beyond int32, held at its end";
	EXPECT_EQ(free->getValueWidth(INT32_MIN), INT32_MIN);
	free->setValueUnitRange(0.0, 4);
	EXPECT_FALSE(free->hasValueUnitRange()) << "0.0 leaves the minimum unset";

	auto* ranged = attach(make<ValueGadget>());
	ranged->setValueUnitRange(2, 4);
	ASSERT_TRUE(ranged->hasValueUnitRange());
	// The results place the bounds at 50 and 100 pixels for 2 and 4 units, 25 pixels a unit. A
	// width between them, such as 80, is kept and not rounded to twelve.
	EXPECT_EQ(ranged->getValueWidth(30), 50);
	EXPECT_EQ(ranged->getValueWidth(80), 80);
	EXPECT_EQ(ranged->getValueWidth(130), 100);

	// Ranges of outside data far beyond int32 pixels clamp instead of overflowing.
	auto* huge = attach(make<ValueGadget>());
	// The bounds are crossed here, and the minimum wins. Its pixel width has to be clamped while
	// it is still a double, because converting a double outside int32's range to int32 is
	// undefined in C++.
	huge->setValueUnitRange(1e300, -1e300);
	EXPECT_EQ(huge->getValueWidth(10), INT32_MAX);
	huge->setValueUnitRange(-1e300, -1e300);
	EXPECT_EQ(huge->getValueWidth(10), INT32_MIN);
}

TEST_F(ValueGadgets, BoxesAndBannersTakeTheirColourIds)
{
	const GadgetColorSet valueSet = buildValueColorSet(algorithm), dialSet = buildDialColorSet(algorithm);
	struct Case
	{
		const char* label;
		std::function<ShapeStyle()> style;
		uint32 fill, stroke;
		double lineWidth;
	};
	// The gadgets are made while the table is built, but attaching, setting the state and
	// colouring wait until a row's function is called. All rows share one control, so its state
	// has to be set right before the colours are taken; done early, the last row's state would
	// hold for all.
	auto styleOf = [&](auto gadget, uint32 state) {
		return [this, gadget, state]() mutable {
			auto* made = attach(gadget);
			setState(state);
			made->updateColors(control.get(), &algorithm);
			return made->getShapeStyle();
		};
	};
	const Case cases[] = {
	    {"value box", styleOf(make<ValueGadget>(), kStateEnabled), valueSet.normalFill, valueSet.stroke, 1.0},
	    {"value box in 0x40: its emphasis is 0", styleOf(make<ValueGadget>(), kStateEnabled | kStateEmphasis),
	     valueSet.normalFill, 0, 2.0},
	    {"dial in 0x40: colour 81", styleOf(make<ValueDialGadget>(), kStateEnabled | kStateEmphasis), dialSet.normalFill,
	     algorithm.getColor(81), 2.0},
	    {"display enabled", styleOf(make<DisplayValueGadget>(), kStateEnabled), algorithm.getColor(168),
	     algorithm.getColor(171), 1.0},
	    {"display disabled", styleOf(make<DisplayValueGadget>(), 0), algorithm.getColor(169), algorithm.getColor(172), 1.0},
	    {"banner", styleOf(make<TextBannerGadget>(), kStateEnabled), algorithm.getColor(179), algorithm.getColor(180), 1.0},
	};
	// The emphasis row below expects a literal 0 as its stroke. This ties that number to the
	// colour set and stops the test if the set changes.
	ASSERT_EQ(valueSet.emphasisStroke, 0u);
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		const ShapeStyle style = c.style();
		EXPECT_EQ(style.fillColor, c.fill);
		EXPECT_EQ(style.strokeColor, c.stroke);
		EXPECT_EQ(style.lineWidth, c.lineWidth);
	}
	// The banner sets no content colour: its children are coloured under scene colour 0, which
	// the algorithm takes as the application scene's.
	auto* banner = attach(make<TextBannerGadget>());
	banner->updateColors(control.get(), &algorithm);
	EXPECT_EQ(banner->getShapeStyle().contentColor, 0u);
	EXPECT_EQ(child->sceneColor, Colors::AppScene::instance()->getSceneColor());
}

TEST_F(ValueGadgets, AChangedValueOrPostureRebuildsTheBoxInTheSecondPass)
{
	auto* gadget = attach(make<ValueGadget>());
	gadget->updateLayout(control.get());
	const auto* built = gadget->getShape();
	// updateLayout() has built the first shape; this clears what is still marked dirty, so that
	// the next pass has no reason to build another.
	control->bringUpToDate();
	gadget->updateState(control.get(), &algorithm);
	// The address serves as the shape's identity: the same pointer means that the shape was kept.
	EXPECT_EQ(gadget->getShape(), built) << "clean: nothing to rebuild";
	// One dirty flag is enough to make the same updateState() call replace the shape.
	control->addDirtyFlags(0x40);
	gadget->updateState(control.get(), &algorithm);
	EXPECT_NE(gadget->getShape(), built);
}

TEST_F(ValueGadgets, TheDialStrokesACircleInsideItsRectangleAndDrawsNoChildren)
{
	auto* dial = attach(make<ValueDialGadget>(), Rect(0, 0, 40, 40));
	setState(kStateEnabled);
	update(*dial);
	GTK::Testing::RecordingDrawDevice device;
	auto physical = Core::ReferencePtr<GTK::PhysicalDevice>::adopt(new GTK::PhysicalDevice(&device));
	physical->setClipRect(Rect(0, 0, 100, 100));
	// Drops the calls recorded while the device was set up, so the list below holds the drawing
	// alone.
	device.take();
	{
		// The port lives in a block of its own and is gone before the calls are read, so whatever
		// it sends at its end is in the list too.
		GTK::ViewDrawPort port(*physical, 0, 0, {0, 0, 100, 100});
		dial->draw(port);
	}
	const std::vector<std::string> calls = device.take();
	auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
	EXPECT_TRUE(has("width 1.25"));
	// The circle is inset by 0.75 on each side: 40 - 2 × 0.75 = 38.5. Half of the 1.25 line is
	// 0.625, so the stroke's outer edge stays 0.125 inside the rectangle.
	EXPECT_TRUE(has("ellipse 0.75,0.75,38.5,38.5 3"));
	// rfind() with position 0 matches only at the start of the text, so this looks for calls that
	// begin with "rect", the trace a drawn child would leave.
	for(const std::string& call : calls)
		EXPECT_EQ(call.rfind("rect", 0), std::string::npos) << call << ": the child drew";
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
