// The accordion gadgets: the header's colour value (enabled, disabled, 0) with its mixes and its
// narrowing, and the accordion switch whose colour list makes on and off look alike.

#include "GadgetTestSupport.h"

#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/AccordionHeaderGadget.h"
#include "gui/appui/gadgets/GadgetColorSet.h"
#include "gui/skin/FViewNode.h"
#include "gui/values/UColorValue.h"

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

// Works the accordion gadgets directly, without skin creators or mouse input: a test attaches a
// gadget to the fixture's control, sets the control's state, lets the gadget update its colours or
// layout, and reads the resulting shape. Expected colours come from the same colour algorithm that
// the gadget is given, so they follow a change of the palette, while the mixing amounts and colour
// indices are fixed in the tests. The state has to be set before updateColors, which works from
// it.
class AccordionGadgets : public GadgetTest
{
protected:
	AccordionHeaderGadget* header(UColorValue* tint)
	{
		// The gadget is handed over to attach; the tests use the returned plain pointer and never
		// release it.
		return attach(Core::ReferencePtr<AccordionHeaderGadget>::adopt(new AccordionHeaderGadget(tint)));
	}
	// The caller has to hold the returned pointer for as long as it works with the gadget, which
	// is given only the plain pointer.
	IPtr<UColorValue> tint(uint32 color, bool enabled = true)
	{
		auto value = owned(new UColorValue);
		value->setColor(color, false);
		value->setEnabled(enabled);
		return value;
	}
	GadgetColorSet set() { return buildAccordionColorSet(algorithm); }
};

TEST_F(AccordionGadgets, TheHeadersColourValueTintsItsFaceAndOutline)
{
	const uint32 red = 0xFFC02020u;
	struct Case
	{
		const char* label;
		bool hasValue;
		uint32 color;
		bool enabledValue;
		uint32 state;
		uint32 fill, stroke;
	};
	const GadgetColorSet s = set();
	const uint32 enabled = kStateEnabled;
	// The first three rows must look exactly like an untinted header. The pressed row also has the
	// mouse inside and still expects the mix of 75 rather than 95, so pressed wins over hovered.
	// Text entry replaces the fill but keeps the tinted outline, and a state of 0, without the
	// enabled bit, drops the tint altogether.
	const Case cases[] = {
	    {"no colour value", false, 0, true, enabled, s.normalFill, s.stroke},
	    {"a disabled colour value", true, red, false, enabled, s.normalFill, s.stroke},
	    {"a colour value of 0 is none", true, 0, true, enabled, s.normalFill, s.stroke},
	    {"coloured", true, red, true, enabled, red, Colors::blendColors(s.tintColor, red, 33)},
	    {"coloured and pressed", true, red, true, enabled | kStatePressed | kStateMouseInside,
	     Colors::blendColors(red, s.sceneColor, 75), Colors::blendColors(s.tintColor, red, 33)},
	    {"coloured and hovered", true, red, true, enabled | kStateMouseInside, Colors::blendColors(red, s.sceneColor, 95),
	     Colors::blendColors(s.tintColor, red, 33)},
	    {"the on state does not show", true, red, true, enabled | kStateValueOn, red, Colors::blendColors(s.tintColor, red, 33)},
	    {"a disabled header", true, red, true, 0, s.disabledFill, s.disabledStroke},
	    {"text entry", true, red, true, enabled | kStateTextEntry, s.editFill, Colors::blendColors(s.tintColor, red, 33)},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		IPtr<UColorValue> value = c.hasValue ? tint(c.color, c.enabledValue) : IPtr<UColorValue>();
		// The gadget is new in each row but the control is shared, so every row has to set its own
		// full state.
		auto* gadget = header(value.get());
		setState(c.state);
		gadget->updateColors(control.get(), &algorithm);
		EXPECT_EQ(gadget->getShapeStyle().fillColor, c.fill);
		EXPECT_EQ(gadget->getShapeStyle().strokeColor, c.stroke);
	}
}

TEST_F(AccordionGadgets, AHeaderWithAColourValueIsAPixelNarrowerOnEachSideEvenAtZero)
{
	// Collects the corner points of the finished outline and measures their bounds, because the
	// narrowing shows in the shape and not in the gadget's colours.
	auto boundsOf = [&](UColorValue* value) {
		auto* gadget = header(value);
		gadget->updateLayout(control.get());
		std::vector<GTK::ComplexShape::Corner> corners;
		for(const auto& segment : gadget->getShape()->getSegments())
			corners.push_back({segment.corner.x, segment.corner.y, 0});
		return GTK::ComplexShape::getBounds(corners);
	};
	const Graphics::RectF plain = boundsOf(nullptr);
	// A colour of 0 paints like no colour, yet the header is still narrowed: the presence of the
	// value decides, so the outline does not jump when the colour changes to or from 0. With x + 1
	// and width - 2, a body from 0 to 100 would run from 1 to 99.
	IPtr<UColorValue> zero = tint(0);
	const Graphics::RectF narrowed = boundsOf(zero.get());
	EXPECT_DOUBLE_EQ(narrowed.x, plain.x + 1);
	EXPECT_DOUBLE_EQ(narrowed.width, plain.width - 2);
	EXPECT_DOUBLE_EQ(narrowed.y, plain.y);
	EXPECT_DOUBLE_EQ(narrowed.height, plain.height);
}

TEST_F(AccordionGadgets, AnAccordionSwitchWithAListLooksTheSameOnAndOff)
{
	auto* gadget = attach(Core::ReferencePtr<AccordionSwitchGadget>::adopt(new AccordionSwitchGadget));
	// The params keep working on this node, so it is declared first and outlives them.
	FControlNode node;
	CreatorParams params(&node, nullptr);
	// Two symbol colours form a list, but the gadget colour is none, and only the latter could
	// matter for the forced state checked below.
	params.setAttribute("symbol-color", "#FF0000|#00FF00");
	params.setAttribute("gadget-color", "none");
	gadget->setup(control.get(), params);
	EXPECT_FALSE(control->hasForcedOff(kStateValueOn)) << "the gadget colours are not its list";
	// The auto return type copies the style, so the off style stays intact while the on style is
	// worked out on the same gadget.
	auto styleIn = [&](uint32 state) {
		setState(state);
		gadget->updateColors(control.get(), &algorithm);
		return gadget->getShapeStyle();
	};
	const ShapeStyle off = styleIn(kStateEnabled), on = styleIn(kStateEnabled | kStateValueOn);
	EXPECT_EQ(off.fillColor, algorithm.getColor(84));
	EXPECT_EQ(on.fillColor, off.fillColor);
	EXPECT_EQ(on.strokeColor, algorithm.getColor(88));
	EXPECT_EQ(off.strokeColor, algorithm.getColor(88));
	// The second state lacks the enabled bit and expects the same hover colours. The casts give
	// both entries one type, which the braced list needs.
	for(uint32 state : {uint32(kStateEnabled | kStateMouseInside), uint32(kStateMouseInside)})
	{
		const ShapeStyle hovered = styleIn(state);
		EXPECT_EQ(hovered.fillColor, algorithm.getColor(86)) << state;
		EXPECT_EQ(hovered.strokeColor, algorithm.getColor(88)) << state;
	}
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
