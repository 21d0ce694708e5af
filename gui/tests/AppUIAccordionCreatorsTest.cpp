// The accordion header and symbol creators from skin nodes: the properties that make the
// aux-value proxy, the editable title, the compositions with their colour mark, the errors, and
// a header drawn with its colour mark.

#include "AppUICreatorTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/AccordionCreators.h"
#include "gui/appui/gadgets/AccordionHeaderGadget.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ColorBlendValueProxy.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Builds accordion headers and symbols from small skin XML strings and checks what the creators
// made of them, mostly as text: the layout with its parts, the behaviour, the colour value and the
// styles. The fixture registers the two creators and fills the skin controller with four named
// values; the XML refers to these names, and the tests look the same names up again to compare
// pointers. One test opens two headers in a window and compares painted pixels instead.
std::string property(const char* name, const char* value)
{
	// Both strings go into the XML unescaped, so neither may contain an apostrophe or markup
	// characters.
	return std::string("<property name='") + name + "' value='" + value + "'/>";
}

class AccordionCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"accordion-header", &createAccordionHeader}, {"accordion-symbol", &createAccordionSymbol}});
		// The three integer values start at 0. Count has the range 0 to 99, which leaves room for
		// the 42 a test sets later.
		skinController->values["Open"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
		skinController->values["Count"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 99)));
		auto color = owned(new UColorValue);
		color->setColor(0xFFC04020u, false);
		// The local color pointer lets go at the end of SetUp, so the map needs a reference of its
		// own to keep the value alive.
		skinController->values["Tint"] = IPtr<Binding::Value>(color.get());
	}
	IPtr<UView> header(const std::string& attributes, const std::string& properties)
	{
		// The attributes land in the start tag and the properties become child nodes. The name
		// makes Open the control's value, which is why tests can compare getValue() with that map
		// entry.
		return build("<accordion-header name='Open' " + attributes + ">" + properties + "</accordion-header>");
	}
	// The header gadget's colour value: none, the colour value itself or a blend proxy over it.
	std::string colorShown(UView* view)
	{
		// A view without a UniControl ends up as "none" through the null gadget. With a control,
		// the first child of the renderer root is read unchecked, so the composition must have at
		// least one child.
		Controls::UniControl* control = uniControlOf(view);
		auto* gadget = control ? dynamic_cast<Gadgets::AccordionHeaderGadget*>(control->getRendererRoot()->getChildren()->items[0]) : nullptr;
		Binding::Value* shown = gadget ? gadget->getColorValue() : nullptr;
		if(!shown)
			return "none";
		// Compared by address, so a proxy that merely passes the tint on does not count as direct.
		if(shown == skinController->values["Tint"].get())
			return "direct";
		return dynamic_cast<Values::ColorBlendValueProxy*>(shown) ? "blend" : "other";
	}
};

TEST_F(AccordionCreatorsTest, HeaderCompositions)
{
	const std::string tint = property("color-value", "Tint");
	const std::string named = property("title-value", "Name");
	// Each row gives the XML and the four texts expected of it. In this table a title attribute
	// goes with no colour value even though Tint is given (the first two rows), title-value plus
	// title-edit gives the blend proxy, and a symbol or custom drawing takes the tint directly.
	// Only the row with both title-value and title-edit gets AccordionHeaderBehavior; title-edit
	// beside a symbol alone does not. An unknown custom-draw name builds a gadget without parts,
	// while a title-value that names no value counts as no title and ends in the report.
	const struct
	{
		std::string attributes, properties;
		const char* built;
		const char* behavior;
		const char* color;
		const char* styles;
	} cases[] = {
	    {"title='Drums' symbol='x'", tint + named + property("sub-title-value", "Count"),
	     "GadgetOptWidgetOptTitleOptSymbol: AccordionHeaderGadget(ExpandTriangleWidget AuxStateTitle Symbol AuxStateValue)",
	     "AccordionHeaderWithResetOnDragBehavior", "none",
	     "AuxStateTitle 1/1 j1 92/93 110% Symbol 94/95/96 AuxStateValue 0/0 j2 92/93 110%"},
	    {"title='Drums'", tint, "GadgetOptWidgetOptTitleOptSymbol: AccordionHeaderGadget(ExpandTriangleWidget Title)",
	     "AccordionHeaderWithResetOnDragBehavior", "none", "Title 1/1 j1 90/91 110%"},
	    {"", tint + named + property("title-edit", "1"),
	     "GadgetOptWidgetOptTitleOptSymbol: AccordionHeaderGadget(ExpandTriangleWidget AuxStateTitle)",
	     "AccordionHeaderBehavior", "blend", "AuxStateTitle 1/1 j1 92/93 110%"},
	    {"symbol='x'", tint + property("title-edit", "1"), "GadgetOptWidgetOptTitleOptSymbol: AccordionHeaderGadget(ExpandTriangleWidget Symbol)",
	     "AccordionHeaderWithResetOnDragBehavior", "direct", "Symbol 94/95/96"},
	    {"custom-draw='dots'", tint, "LayoutNull: AccordionHeaderGadget(CustomDots)", "AccordionHeaderWithResetOnDragBehavior",
	     "direct", ""},
	    {"custom-draw='stripes'", "", "LayoutNull: AccordionHeaderGadget", "AccordionHeaderWithResetOnDragBehavior", "none", ""},
	    {"", property("title-value", "Unknown"), "report: No Title? No Symbol? No Custom Draw ID?", "none", "none", ""},
	};
	skinController->provides = true;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes + " " + c.properties);
		IPtr<UView> view = header(c.attributes, c.properties);
		EXPECT_EQ(describe(view.get()), c.built);
		EXPECT_EQ(behaviorOf(view.get()), c.behavior);
		EXPECT_EQ(colorShown(view.get()), c.color);
		EXPECT_EQ(styles(view.get()), c.styles);
		// Skipped for a view that has no UniControl, as there is nothing to ask for its state.
		if(Controls::UniControl* control = uniControlOf(view.get()))
			EXPECT_TRUE(control->hasForcedOn(kStateEnabled));
	}
}

TEST_F(AccordionCreatorsTest, FoundPropertiesMakeTheAuxValueProxyAndHideExpandWidgetReachesTheLayout)
{
	IPtr<UView> plain = header("title='Drums'", property("color-index", "Missing"));
	auto* control = castTo<UControl>(plain.get());
	ASSERT_TRUE(control);
	EXPECT_EQ(control->getValue(), skinController->values["Open"].get()) << "no value found, no proxy";

	IPtr<UView> proxied = header("title='Drums'", property("color-index", "Count") + property("hide-expand-widget", "yes"));
	control = castTo<UControl>(proxied.get());
	ASSERT_TRUE(control);
	// Set after the header was built, so reading 42 through the proxy proves that it refers to the
	// live Count value and not to a number taken at creation. The property's name is also the key
	// for the lookup.
	skinController->values["Count"]->setValue(42);
	IPtr<Binding::Value> carried = Values::findAuxValue(control->getValue(), "color-index");
	ASSERT_TRUE(carried);
	EXPECT_EQ(carried->getValue(), 42);
	EXPECT_EQ(Values::getAuxValueProxyAccessor(control->getValue())->getMainValue().get(), skinController->values["Open"].get());
	// The property only sets a flag on the layout. The parts are the same as for a plain titled
	// header, so code that wants to know whether the triangle is hidden must ask the layout, not
	// the list of children.
	auto* layout = dynamic_cast<Layouts::GadgetOptWidgetOptTitleOptSymbol*>(uniControlOf(proxied.get())->getLayout());
	ASSERT_TRUE(layout);
	EXPECT_TRUE(layout->hasNoWidget());
	EXPECT_EQ(describe(proxied.get()), "GadgetOptWidgetOptTitleOptSymbol: AccordionHeaderGadget(ExpandTriangleWidget Title)")
	    << "the triangle stays";
}

TEST_F(AccordionCreatorsTest, TheSymbolIsEnabledAndOffOrAnError)
{
	// The symbol shares the header's gadget class but gets a single part and a behaviour that does
	// nothing. Its on state is forced off, so the look does not follow the value it is named
	// after.
	IPtr<UView> symbol = build("<accordion-symbol name='Open' symbol='x' title='ignored'/>");
	EXPECT_EQ(describe(symbol.get()), "GadgetSymbol: AccordionHeaderGadget(Symbol)");
	EXPECT_EQ(styles(symbol.get()), "Symbol 137/138/139");
	EXPECT_EQ(behaviorOf(symbol.get()), "EmptyBehavior");
	Controls::UniControl* control = uniControlOf(symbol.get());
	ASSERT_TRUE(control);
	EXPECT_TRUE(control->hasForcedOn(kStateEnabled));
	EXPECT_TRUE(control->hasForcedOff(kStateValueOn));
	// A title is no substitute for the symbol here, unlike in the header, where either one is
	// enough.
	EXPECT_EQ(describe(build("<accordion-symbol name='Open' title='Drums'/>").get()), "report: No Symbol?");
}

// The blended colour mark tints the header's body away from an untinted header's.
TEST_F(AccordionCreatorsTest, AHeaderDrawsItsColourMark)
{
	auto* box = new UView(Rect(0, 0, 200, 60), nullptr);
	IPtr<UView> tinted = header("title='Drums' rect='0,0,200,25'", property("color-value", "Tint") + property("title-value", "Name"));
	IPtr<UView> plain = header("title='Bass' rect='0,30,200,25'", "");
	// Stops before painting if a creator answered with an error report, whose pixels could differ
	// for the wrong reason.
	ASSERT_TRUE(uniControlOf(tinted.get()) && uniControlOf(plain.get()));
	box->addView(tinted.get());
	box->addView(plain.get());
	// The box releases its children and the two local pointers release them as well, so each
	// header needs a second reference.
	tinted->addRef();
	plain->addRef();
	openInWindow(box, 200, 60);
	IPtr<UBitmap> bitmap = picture("accordion-header");
	ASSERT_TRUE(bitmap);
	// Both samples sit at the same place in their header: 10 pixels from the right edge and 12
	// down, since 42 - 30 = 12. Only the colour mark should make them differ there.
	EXPECT_NE(ViewTesting::pixelOf(*bitmap, 190, 12), ViewTesting::pixelOf(*bitmap, 190, 42));
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
