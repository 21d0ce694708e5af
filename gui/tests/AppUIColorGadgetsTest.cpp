// The colour gadgets: the body in the value's colour (Gray 50 without a value, transparent for
// a transparent colour, 5 % towards the contrast colour under the mouse while the children keep
// the unhovered one) and the swatch that keeps its colours without a value.

#include "GadgetTestSupport.h"

#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/gadgets/ColorGadget.h"
#include "gui/values/UColorValue.h"

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

using ColorGadgets = GadgetTest;

// Each case attaches a new gadget, sets the control's state, calls updateColors and then reads the
// shape style. Fill and content colour are checked apart because they differ under the mouse, and
// the child's scene colour must equal the content colour.
TEST_F(ColorGadgets, TheBodyShowsTheValuesColourOutlinedInAContrastingTone)
{
	const uint32 gray50 = GTK::Color(GTK::kGray50Color).toARGB();
	// The expected outline always starts from the unhovered body colour, so the hovered case
	// expects the same stroke as the plain red one.
	auto outline = [&](uint32 color) { return Colors::contrastingColor(color, algorithm.getColor(3), 0.5f); };
	struct Case
	{
		const char* label;
		bool hasValue;
		uint32 color;
		uint32 state;
		uint32 fill, stroke, content;
	};
	// The last argument is the share of the first colour: 95 parts red and 5 parts contrast
	// colour. With black as the contrast, the red channel drops from 255 to about 242.
	const uint32 hoveredRed = Colors::blendColors(0xFFFF0000u, Colors::getSecondContrastColor(algorithm), 95);
	const Case cases[] = {
	    {"red", true, 0xFFFF0000u, kStateEnabled, 0xFFFF0000u, outline(0xFFFF0000u), 0xFFFF0000u},
	    {"transparent: no body, an outline still", true, 0x00FF0000u, kStateEnabled, 0x00FF0000u, outline(0x00FF0000u),
	     0x00FF0000u},
	    {"hovered: the children keep the unhovered colour", true, 0xFFFF0000u, kStateEnabled | kStateMouseInside, hoveredRed,
	     outline(0xFFFF0000u), 0xFFFF0000u},
	    {"no value", false, 0, kStateEnabled, gray50, outline(gray50), gray50},
	    {"disabled", true, 0xFFFF0000u, 0, algorithm.getColor(68), algorithm.getColor(70), algorithm.getColor(68)},
	};
	// The hovered expectation is mixed with this colour, so the test stops here if the fixture's
	// algorithm does not yield black.
	ASSERT_EQ(Colors::getSecondContrastColor(algorithm), 0xFF000000u) << "dark mode";
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		IPtr<UColorValue> value;
		if(c.hasValue)
		{
			value = owned(new UColorValue);
			value->setColor(c.color, false);
		}
		// The flag is fixture state that outlives one pass, so it is set in every pass; otherwise
		// the "disabled" case would inherit it from "no value".
		valueless = !c.hasValue;
		auto* gadget = attach(make<ColorGadget>(), Rect(0, 0, 100, 40), value.get());
		setState(c.state);
		gadget->updateColors(control.get(), &algorithm);
		EXPECT_EQ(gadget->getShapeStyle().fillColor, c.fill);
		EXPECT_EQ(gadget->getShapeStyle().strokeColor, c.stroke);
		EXPECT_EQ(gadget->getShapeStyle().contentColor, c.content);
		EXPECT_EQ(child->sceneColor, c.content) << "the children's scene";
	}
	// A newly made algorithm already yields black, and scene mode 3 switches the second contrast
	// colour to white.
	EXPECT_EQ(Colors::getSecondContrastColor(*std::make_unique<Colors::AppAlgorithm>()), 0xFF000000u);
	Colors::AppAlgorithm light;
	light.setSceneMode(3);
	EXPECT_EQ(Colors::getSecondContrastColor(light), 0xFFFFFFFFu);
}

TEST_F(ColorGadgets, TheSwatchKeepsItsLastColoursWithoutAValueAndLeavesItsChildrenAlone)
{
	auto value = owned(new UColorValue);
	value->setColor(0xFF2040C0u, false);
	auto* swatch = attach(Core::ReferencePtr<ColorSwatchGadget>::adopt(new ColorSwatchGadget), Rect(10, 5, 40, 35), value.get());
	setState(kStateEnabled);
	// An arbitrary marker colour: if the swatch passed its own colour on to its children, the
	// marker would be gone after the update.
	child->sceneColor = 0x12345678u;
	update(*swatch);
	EXPECT_EQ(swatch->getFillColor(), 0xFF2040C0u);
	EXPECT_EQ(swatch->getFrameColor(), Colors::contrastingColor(0xFF2040C0u, algorithm.getColor(3), 0.5f));
	EXPECT_EQ(child->sceneColor, 0x12345678u) << "no colours for the children";
	draw(*swatch);
	// The swatch covers 10..40 by 5..35, so its circle has the centre (25, 20) and the radius 15.
	// The point (11, 6) lies about 19.8 from the centre, inside the rectangle but outside the
	// circle.
	EXPECT_EQ(pixel(25, 20), 0xFF2040C0u) << "the circle's inside";
	EXPECT_EQ(pixel(45, 15), 0u) << "no child drawn";
	EXPECT_EQ(pixel(11, 6), 0u) << "outside the circle";

	// The same swatch on a control without a value keeps what it had.
	Core::ReferencePtr<ColorSwatchGadget> kept(swatch);
	valueless = true;
	// The second attach passes no value, and the extra reference in kept holds the swatch while it
	// moves to the new control.
	attach(kept);
	setState(kStateEnabled);
	swatch->updateColors(control.get(), &algorithm);
	EXPECT_EQ(swatch->getFillColor(), 0xFF2040C0u);
	// Keeping the old colours applies to the enabled state only. With no state bit set, the swatch
	// takes the palette colours 43 and 45, value or not.
	setState(0);
	swatch->updateColors(control.get(), &algorithm);
	EXPECT_EQ(swatch->getFillColor(), algorithm.getColor(43));
	EXPECT_EQ(swatch->getFrameColor(), algorithm.getColor(45));
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
