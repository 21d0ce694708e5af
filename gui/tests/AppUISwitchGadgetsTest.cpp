// The switch gadgets: the "gadget-color" list and "none", the value colour from an aux colour
// value or the list, the aux-command notch, and the looks of the variants by state (symbol
// switch and tile, zone tab, drag starter, dialog button, navigation tabs, transport widths).

#include "GadgetTestSupport.h"

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/GadgetColorSet.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/skin/FViewNode.h"
#include "gui/values/UColorValue.h"

#include <functional>

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

// Attaches switch gadgets to a test control, feeds them node attributes and states, and compares
// the style or outline they compute with colour sets built from the same algorithm. The colour
// tests mostly share one path: attach() supplies a gadget with its control, setup() hands over the
// attributes, the state is set, and updateColors() fills the style that is read back. State and
// attributes have to be in place before updateColors(), because the compared colours come from
// that call. The layout tests read the corners or the shape object instead. The fixture's control
// and algorithm are the state the tests work through.
IPtr<Binding::Value> colorValue(uint32 argb)
{
	auto* value = new UColorValue;
	value->setColor(argb, false);
	return owned(static_cast<Binding::Value*>(value));
}

class SwitchGadgets : public GadgetTest
{
protected:
	// Sets the gadget up as a creator does, with the node's attributes.
	void setup(Renderers::IRenderer& gadget, std::initializer_list<std::pair<const char*, const char*>> attributes)
	{
		// The node and the parameters end with this call, so a gadget has to take what it needs
		// from them during its own setup().
		FControlNode node;
		CreatorParams params(&node, nullptr);
		for(const auto& [name, text] : attributes)
			params.setAttribute(name, text);
		gadget.setup(control.get(), params);
	}
	GadgetColorSet switchSet() { return buildSwitchColorSet(algorithm); }
};

TEST_F(SwitchGadgets, NoneKeepsTheControlFromShowingOn)
{
	auto* gadget = attach(make<SwitchGadget>());
	// The value is on before "none" is applied, so the off result below comes from the forced
	// state and not from a value of 0.
	intValue->setValue(1);
	setup(*gadget, {{"gadget-color", "none"}});
	EXPECT_TRUE(control->hasForcedOff(kStateValueOn));
	control->updateState();
	EXPECT_FALSE(control->hasState(kStateValueOn));
	// Enabled is set by hand so that the fill compared is the one for enabled and off.
	control->setStateDirect(kStateEnabled, true);
	gadget->updateColors(control.get(), &algorithm);
	EXPECT_EQ(gadget->getShapeStyle().fillColor, switchSet().normalFill) << "the toggled value draws off";
}

TEST_F(SwitchGadgets, TheOnFillFollowsAnAuxColourValueOrTheList)
{
	struct Case
	{
		const char* label;
		const char* list;
		// Takes the main value and returns the one to bind: either the same value or a proxy that
		// adds the aux colour to it.
		std::function<IPtr<Binding::Value>(IPtr<Binding::Value> main)> value;
		uint32 onFill; // 0: the set's
	};
	auto withAuxColor = [](uint32 color) {
		return [color](IPtr<Binding::Value> main) -> IPtr<Binding::Value> {
			IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(main, Values::AuxValueSpec(colorValue(color), "auxValue1"));
			// The result is converted to the base type and holds the proxy beyond this scope,
			// where the local pointer ends.
			return IPtr<Binding::Value>(proxy.get());
		};
	};
	auto plain = [](IPtr<Binding::Value> main) { return main; };
	// The aux colour counts only when the node also has a list: red without a list still gives the
	// set's on fill. With a list, an aux colour of 0 ends the search at the set's fill, since
	// falling through to the list would give 0xFF00CC00.
	const Case cases[] = {
	    {"an aux colour value of red", "", withAuxColor(0xFFFF0000u), 0},
	    {"with a list: the aux colour value wins", "#00CC00", withAuxColor(0xFFFF0000u), 0xFFFF0000u},
	    {"an aux colour value of 0: the set's, the list unasked", "#00CC00", withAuxColor(0), 0},
	    {"the list's colour for the on value", "#00CC00", plain, 0xFF00CC00u},
	    {"a transparent list colour", "#00CC0080", plain, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		auto main = owned(static_cast<Binding::Value*>(new Binding::IntDefValue(0, 1, 0)));
		main->setValue(1);
		IPtr<Binding::Value> bound = c.value(main);
		auto* gadget = attach(make<SwitchGadget>(), Rect(0, 0, 100, 40), bound.get());
		setup(*gadget, {{"gadget-color", c.list}});
		setState(kStateEnabled | kStateValueOn);
		gadget->updateColors(control.get(), &algorithm);
		EXPECT_EQ(gadget->getShapeStyle().fillColor, c.onFill ? c.onFill : switchSet().onFill);
		// The control is dropped while this row's bound and main values still exist, as both end
		// with the iteration.
		control.reset();
	}
}

TEST_F(SwitchGadgets, AnAuxCommandCutsANotchOfASeventhOfTheHeightIntoTheBottomEdge)
{
	auto cornersOf = [](const GTK::ComplexShape::ShapePoints& shape) {
		std::vector<Graphics::PointF> points;
		for(const auto& segment : shape.getSegments())
			points.push_back(segment.corner);
		return points;
	};
	// The second posture checks the one-unit shift of the notch that comes with kPostureRight.
	for(uint16 posture : {uint16(0), uint16(kPostureRow | kPostureRight)})
	{
		SCOPED_TRACE(posture);
		// The outline without a notch is the reference. Its edges are read from the shape and not
		// from the rectangle, so the check holds even if the outline is inset.
		auto* plain = attach(make<SwitchGadget>(), Rect(0, 0, 70, 28));
		control->setPosture(posture);
		plain->updateLayout(control.get());
		const auto outline = cornersOf(*plain->getShape());
		ASSERT_EQ(outline.size(), 4u) << "no aux command, no notch";
		const double left = outline[3].x, right = outline[2].x, top = outline[0].y, bottom = outline[2].y;

		// The same rectangle and posture are used again, so that the aux command is the one
		// difference between the two outlines.
		auto* notched = attach(make<SwitchGadget>(), Rect(0, 0, 70, 28));
		control->setPosture(posture);
		control->setStateDirect(kStateAuxCommand, true);
		notched->updateLayout(control.get());
		const auto points = cornersOf(*notched->getShape());
		// The four corners plus the three points of the notch.
		ASSERT_EQ(points.size(), 7u);
		// For an outline from 0 to 70 across and 0 to 28 down, s is 4 and cx is 35: the base runs
		// from 39 back to 31 and the apex lies at y 24. With kPostureRight cx becomes 36.
		const double cx = (left + right) / 2 + (posture & kPostureRight ? 1.0 : 0.0), s = (bottom - top) / 7;
		// After the bottom-right corner: the base's right end, the apex, the base's left end.
		EXPECT_DOUBLE_EQ(points[3].x, cx + s);
		EXPECT_DOUBLE_EQ(points[3].y, bottom);
		EXPECT_DOUBLE_EQ(points[4].x, cx);
		EXPECT_DOUBLE_EQ(points[4].y, bottom - s);
		EXPECT_DOUBLE_EQ(points[5].x, cx - s);
		EXPECT_DOUBLE_EQ(points[6].x, left);
	}
}

TEST_F(SwitchGadgets, TheVariantsLooks)
{
	const GadgetColorSet symbolSet = buildSymbolSwitchColorSet(algorithm), dialogSet = buildDialogButtonColorSet(algorithm);
	struct Case
	{
		const char* label;
		// The gadget is made when its row runs, not when the table is built, so that the fixture's
		// control belongs to the row being checked.
		std::function<Renderers::IRenderer*()> make;
		const char* list;
		uint32 state;
		uint32 fill, stroke;
	};
	const uint32 enabled = kStateEnabled, on = kStateEnabled | kStateValueOn, hover = kStateEnabled | kStateMouseInside;
	// A fill or stroke of 0 is meant literally here, as nothing drawn; it does not stand for the
	// set's colour as in the aux colour table.
	const Case cases[] = {
	    {"symbol switch with a list, away from the mouse", [&] { return attach(make<SymbolSwitchGadget>()); }, "#FF0000", enabled, 0, 0},
	    {"symbol switch with a list, under the mouse", [&] { return attach(make<SymbolSwitchGadget>()); }, "#FF0000", hover,
	     symbolSet.hoverFill, symbolSet.stroke},
	    {"symbol switch without a list", [&] { return attach(make<SymbolSwitchGadget>()); }, "", enabled, symbolSet.normalFill,
	     symbolSet.stroke},
	    {"symbol tile with a list, away from the mouse", [&] { return attach(make<SymbolTileGadget>()); }, "#FF0000", on, 0, 0},
	    {"zone tab on: fill only", [&] { return attach(make<ZoneTabGadget>()); }, "", on, algorithm.getColor(11), 0},
	    {"zone tab off", [&] { return attach(make<ZoneTabGadget>()); }, "", enabled, algorithm.getColor(12), 0},
	    {"drag starter off", [&] { return attach(make<DragStarterGadget>()); }, "", enabled, algorithm.getColor(66),
	     switchSet().stroke},
	    {"drag starter hovered", [&] { return attach(make<DragStarterGadget>()); }, "", hover, algorithm.getColor(67),
	     switchSet().stroke},
	    {"dialog button", [&] { return attach(make<DialogButtonGadget>()); }, "", enabled, dialogSet.normalFill, dialogSet.stroke},
	    {"default dialog button: outlined in its on fill", [&] { return attach(make<DialogButtonGadget>()); }, "",
	     enabled | kStateForced1, dialogSet.normalFill, dialogSet.onFill},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		auto* gadget = c.make();
		setup(*gadget, {{"gadget-color", c.list}});
		setState(c.state);
		gadget->updateColors(control.get(), &algorithm);
		// The cast is unchecked, so each row's maker has to return a gadget derived from
		// ShapeGadgetBase.
		const ShapeStyle& style = static_cast<ShapeGadgetBase*>(gadget)->getShapeStyle();
		EXPECT_EQ(style.fillColor, c.fill);
		EXPECT_EQ(style.strokeColor, c.stroke);
	}
	// Read without a call to updateColors(), so this is the draw mode the gadget has from the
	// start.
	EXPECT_EQ(static_cast<ShapeGadgetBase&>(*attach(make<ZoneTabGadget>())).getShapeStyle().drawMode, 0);
}

TEST_F(SwitchGadgets, ADialogButtonMayBeTheDefaultAndKeepsTheRoundingItWasMadeWith)
{
	auto* gadget = attach(make<DialogButtonGadget>());
	// The parameters are built by hand because the fixture's setup() passes attributes only, and
	// this case needs locale data too.
	FControlNode node;
	CreatorParams params(&node, nullptr);
	LocaleData locale;
	locale.gadgetRoundingKind = kRoundingUnits;
	// Differs from the 0.1 expected below, so a setup() that took over the locale's rounding would
	// show.
	locale.gadgetRounding.units = 0.5;
	params.setLocaleData(locale);
	params.setAttribute("gadget-color", "none");
	gadget->setup(control.get(), params);
	ASSERT_NE(static_cast<UView*>(control.get())->find("can-default"), nullptr);
	EXPECT_EQ(static_cast<UView*>(control.get())->find("can-default")->getInt(), 1);
	EXPECT_EQ(gadget->getRounding().value.units, 0.1);
	EXPECT_FALSE(gadget->getStateColors().hasColors());
	// Unlike with SwitchGadget, "none" does not force the on state off here.
	EXPECT_FALSE(control->hasForcedOff(kStateValueOn));
}

TEST_F(SwitchGadgets, NavigationTabsTakeOneColourByState)
{
	struct Case
	{
		uint32 state;
		uint16 top, side; // 0: nothing drawn
	};
	// Hovering or pressing adds 3 to the id of an enabled tab, as in 127 to 130 for an on tab at
	// the top. Where something is drawn, the side id is 5 below the top one. A disabled tab is
	// drawn only when on, and the mouse does not change that.
	const Case cases[] = {
	    {kStateEnabled | kStateValueOn, 127, 122},
	    {kStateEnabled | kStateValueOn | kStateMouseInside, 130, 125},
	    {kStateEnabled | kStateValueOn | kStatePressed, 130, 125},
	    {kStateEnabled, 128, 123},
	    {kStateEnabled | kStateMouseInside, 131, 126},
	    {kStateValueOn, 129, 124},
	    {0, 0, 0},
	    {kStateMouseInside, 0, 0},
	};
	for(const Case& c : cases)
		for(bool top : {true, false})
		{
			SCOPED_TRACE(std::to_string(c.state) + (top ? " top" : " side"));
			ShapeGadgetBase* gadget = top ? static_cast<ShapeGadgetBase*>(attach(make<NavTabTopGadget>()))
			                              : static_cast<ShapeGadgetBase*>(attach(make<NavTabSideGadget>()));
			setState(c.state);
			gadget->updateColors(control.get(), &algorithm);
			const uint16 id = top ? c.top : c.side;
			// An id of 0 is not looked up in the algorithm; it expects a plain 0 for fill, stroke
			// and content alike.
			const uint32 expected = id ? algorithm.getColor(id) : 0;
			EXPECT_EQ(gadget->getShapeStyle().fillColor, expected);
			EXPECT_EQ(gadget->getShapeStyle().strokeColor, expected);
			EXPECT_EQ(gadget->getShapeStyle().contentColor, expected);
		}
}

TEST_F(SwitchGadgets, ATransportSwitchOutlineGrowsWithTheControlsHeightInTheSetsStroke)
{
	const GadgetColorSet set = buildTransportColorSet(algorithm);
	// One height for each width; the table leaves open where between 49 and 60 the width changes.
	for(const auto& [height, width] : {std::pair{60, 3.0}, std::pair{49, 2.0}})
	{
		auto* gadget = attach(make<TransportSwitchGadget>());
		control->setRect(Rect(0, 0, 100, height), true);
		setState(kStateEnabled | kStateValueOn | kStatePressed);
		update(*gadget);
		EXPECT_EQ(gadget->getShapeStyle().lineWidth, width) << height;
		EXPECT_EQ(gadget->getShapeStyle().strokeColor, set.stroke) << "also when on and pressed";
		// Comparing addresses shows whether the shape was made anew: with the same rectangle and
		// state, a second update has to keep the object.
		const auto* built = gadget->getShape();
		update(*gadget);
		EXPECT_EQ(gadget->getShape(), built) << "the colours' line width does not rebuild it";
	}
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
