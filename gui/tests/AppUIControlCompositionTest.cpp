// The composition functions built from skin nodes: toggles with a title, the push switch, option
// popups, colour-component and strip sliders, each read back through the one-line dump.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// The value runs from 0 to the given maximum and is returned as its base type, ready for the
// controller's map.
IPtr<Binding::Value> intValue(int32 maximum)
{
	return owned(static_cast<Binding::Value*>(new Binding::IntValue(0, maximum)));
}

// Registers one element name per composition function, with the block and label variants as names
// of their own. The tests build nodes against either the skin controller or a HueController, which
// knows the same values and also supplies a hue value. Results are compared as one-line dumps, and
// the last test compares reference counts before and after each view.
class ControlCompositionTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		// The lambdas capture nothing; they only fix the flag that picks the block or label
		// variant, so that each variant fits the common creator signature.
		registerTypes({
		    {"dialog-button", &createDialogButton},
		    {"check-box", [](const CreatorParams& p) { return createCheckBoxControl(p, false); }},
		    {"check-box-block", [](const CreatorParams& p) { return createCheckBoxControl(p, true); }},
		    {"check-box-indeterminate", [](const CreatorParams& p) { return createCheckBoxIndeterminateControl(p, false); }},
		    {"cross-box-block", [](const CreatorParams& p) { return createCrossBoxControl(p, true); }},
		    {"radio-button", [](const CreatorParams& p) { return createRadioButtonControl(p, false); }},
		    {"push-switch", &createPushSwitchControl},
		    {"option-menu", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionMenu>(p, false); }},
		    {"label-option-menu", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionMenu>(p, true); }},
		    {"option-tree", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionTree>(p, false); }},
		    {"label-option-custom",
		     [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionCustom>(p, true); }},
		    {"color-component-slider", [](const CreatorParams& p) { return createColorComponentSliderControl(p, false); }},
		    {"label-color-component-slider",
		     [](const CreatorParams& p) { return createColorComponentSliderControl(p, true); }},
		    {"strip-value-slider", [](const CreatorParams& p) { return createStripValueSliderControl(p, false); }},
		    {"label-strip-value-slider", [](const CreatorParams& p) { return createStripValueSliderControl(p, true); }},
		});
		skinController->values["Ok"] = intValue(1);
		skinController->values["Level"] = intValue(100);
		skinController->values["Pan"] = intValue(100);
		skinController->values["Name"] = intValue(9);
		IPtr<Binding::Value> steps = intValue(4);
		// With this flag set, an option menu on "Steps" shows OptionMenuValueUpDownWidget where
		// one on "Level" shows OptionMenuWidget.
		steps->setClientFlagA(true);
		skinController->values["Steps"] = steps;
		// Assigned last, so that the second controller knows all five names as well.
		colors->values = skinController->values;
	}

	IPtr<HueController> colors = owned(new HueController);
};

// The dump names parts, styles, forced and masked state bits in drawing order.
TEST_F(ControlCompositionTest, TheDumpShowsPartsStylesAndStateBits)
{
	IPtr<UView> view = build("<dialog-button name='Ok' title='OK' symbol='x' aux-command='Edit|Copy'/>");
	ASSERT_TRUE(uniControlOf(view.get()));
	// The creator sets no masked bit here, so one is added by hand to make the "-0x200" part
	// appear in the dump. The "+0x10000" part comes from the node, which has an aux-command.
	uniControlOf(view.get())->setClearedState(0x200, true);
	EXPECT_EQ(dump(view.get()), "GadgetSymbolAndTitle PushSwitch +0x10000 -0x200: "
	                            "DialogButtonGadget#5(Title#3{0/0 j0x0 30/31} Symbol#8{62/63/64})");
	// With neither title, symbol nor custom drawing there is nothing to show, and the dump gives
	// the report's text instead of a control.
	EXPECT_EQ(dump(build("<dialog-button name='Ok'/>").get()), "report: No Title? No Symbol? No Custom Draw ID?");
}

// Rectangles: 50 × 50 is ratio 1.0, 75 × 50 1.5, 100 × 50 2.0.
TEST_F(ControlCompositionTest, TheNodeChoosesTheComposition)
{
	skinController->provides = true;
	// A title-value that names a known value turns Title into AuxStateTitle. An unknown one counts
	// as no title, so label-option-custom with 'Unknown' falls back to the plain layout with the
	// title outside. For strip sliders, aux-value='Pan' gives the duo slider, which shows no value
	// text, while an aux-value equal to name gives the ordinary slider with a single value.
	const struct
	{
		const char* element;
		// The number after # belongs to the renderer, braces hold its text style or symbol
		// colours, and parentheses hold what is drawn inside a gadget.
		const char* built;
	} cases[] = {
	    // Toggles: the title beside the widget, or after it when the locale puts gadgets right;
	    // a block wraps the plain title and ignores "title-value".
	    {"<check-box name='Ok' title='On'/>",
	     "WidgetTitle OnOffSwitch: Hilite#7 CheckBoxWidget#6 Title#3{0/0 j0x1 30/31}"},
	    {"<locale gadget-alignment='right'><radio-button name='Ok' title-value='Name'/></locale>",
	     "TitleWidget OnSwitch: Hilite#7 RadioButtonWidget#6 AuxStateTitle#3{0/0 j0x1 30/31}"},
	    {"<check-box-block name='Ok' title='On' title-value='Name'/>",
	     "WidgetTitleBlock OnOffSwitch +0x80000: Hilite#7 CheckBoxWidget#6 TitleLines#3{0/0 j0x41 30/31}"},
	    {"<check-box-indeterminate name='Ok'/>",
	     "WidgetTitle OnOffSwitch: Hilite#7 CheckBoxPartialWidget#6 Title#3{0/0 j0x1 30/31}"},
	    {"<cross-box-block name='Ok'/>",
	     "WidgetTitleBlock OnOffSwitch +0x80000: Hilite#7 CrossBoxWidget#6 TitleLines#3{0/0 j0x41 30/31}"},
	    // The push switch is the switch composition with its colours and errors.
	    {"<push-switch name='Ok' title='Go' symbol='x' title-just='left'/>",
	     "GadgetSymbolAndTitle PushSwitch: SwitchGadget#5(Title#3{0/0 j0x1 30/31} Symbol#8{62/63/64})"},
	    {"<push-switch name='Ok' aux-command='Edit|Copy' custom-draw='dots'/>",
	     "Gadget PushSwitch +0x10000: SwitchGadget#5(CustomDots#5)"},
	    {"<push-switch name='Ok'/>", "report: No Title? No Symbol? No Custom Draw ID?"},
	    // Option popups: 2.0 full, 1.5 with a symbol or custom drawing compact, 1.5 without full.
	    {"<option-menu name='Level' title='T' symbol='x' rect='0,0,100,50'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Symbol#8{74/75/76} Value#4{0/0 j0x1 71/72} OptionMenuWidget#6)"},
	    {"<option-menu name='Level' title='T' symbol='x' rect='0,0,75,50'/>",
	     "GadgetSymbol OptionMenu -0x200: ValueGadget#5(Symbol#8{74/75/76})"},
	    {"<option-tree name='Level' custom-draw='dots' gadget-color='red' rect='0,0,75,50'/>",
	     "GadgetSymbol OptionTree: ValueGadget#5(CustomDots#5)"},
	    {"<option-menu name='Steps' value-just='right' rect='0,0,75,50'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Value#4{0/0 j0x2 71/72} OptionMenuValueUpDownWidget#6)"},
	    // Custom drawing in the full form replaces symbol and value text but keeps the arrow.
	    {"<option-menu name='Level' symbol='x' custom-draw='dots' rect='0,0,100,50'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(CustomDots#5 OptionMenuWidget#6)"},
	    // The label rule: inside the gadget with a title (value right), else the plain variant.
	    {"<label-option-menu name='Level' title='T' rect='0,0,100,50'/>",
	     "GadgetOptSymbolOptTitleValueWidget OptionMenu -0x200: "
	     "ValueGadget#5(Title#3{0/0 j0x1 73/31} Value#4{0/0 j0x2 71/72} OptionMenuWidget#6)"},
	    {"<label-option-custom name='Level' title-value='Unknown' rect='0,0,100,50'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionCustom -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Value#4{0/0 j0x1 71/72} OptionMenuWidget#6)"},
	    // Strip sliders: 1.0 vertical, 2.0 horizontal; two handles only over two values.
	    {"<strip-value-slider name='Level' title='T' symbol='x' rect='0,0,50,50'/>",
	     "OptTitleGadgetWidgetOverOptSymbol ValueVertiScaler: Title#3{0/0 j0x0 30/31 f1.00} "
	     "ValueGadget#5(Symbol#8{137/138/139} SlimSliderStripVertiWidget#6[0])"},
	    {"<label-strip-value-slider name='Level' title-value='Name' rect='0,0,50,50'/>",
	     "OptTitleGadgetWidgetOverOptSymbol ValueVertiScaler: "
	     "ValueGadget#5(AuxStateTitle#3{0/0 j0x0 73/31 f1.00} SlimSliderStripVertiWidget#6[0])"},
	    {"<strip-value-slider name='Level' title='T' rect='0,0,100,50'/>",
	     "OptTitleGadgetOptSymbolWidgetOptValue ValueHorizScaler: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Value#4{0/0 j0x2 30/31} SlimSliderStripHorizWidget#6[0])"},
	    {"<strip-value-slider name='Level' aux-value='Pan' rect='0,0,100,50'/>",
	     "OptTitleGadgetOptSymbolWidgetOptValue ValueDuoHorizScaler: ValueGadget#5(SlimSliderDuoStripHorizWidget#6[0])"},
	    {"<label-strip-value-slider name='Level' aux-value='Level' title='T' rect='0,0,100,50'/>",
	     "OptTitleGadgetOptSymbolWidgetOptValue ValueHorizScaler: "
	     "ValueGadget#5(Title#3{0/0 j0x1 73/31} Value#4{0/0 j0x2 30/31} SlimSliderStripHorizWidget#6[0])"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(dump(build(c.element).get()), c.built) << c.element;
}

// The custom-draw text up to the first '|' names the colour component: 'hue|x' works like 'hue',
// whereas '|hue' has an empty name and is reported. The same report appears when the name is
// missing, when the controller does not know it, as with 'lightness', and when the controller is
// no provider at all.
TEST_F(ControlCompositionTest, AColourComponentSliderNeedsTheProvidersValue)
{
	const struct
	{
		const char* element;
		// Chooses the controller: true takes the HueController, false the plain skin controller.
		bool provider;
		const char* built;
	} cases[] = {
	    {"<color-component-slider custom-draw='hue|x' title='H' symbol='s'/>", true,
	     "OptTitleGadgetOptSymbolWidgetOptValue ValueHorizScaler: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Symbol#8{137/138/139} Value#4{0/0 j0x2 30/31} ColorComponentWidget#6[0])"},
	    {"<label-color-component-slider custom-draw='hue' title-value='Name'/>", true,
	     "OptTitleGadgetOptSymbolWidgetOptValue ValueHorizScaler: "
	     "ValueGadget#5(AuxStateTitle#3{0/0 j0x1 73/31} Value#4{0/0 j0x2 30/31} ColorComponentWidget#6[0])"},
	    {"<color-component-slider custom-draw='hue'/>", false, "report: No Custom Draw ID?"},
	    {"<color-component-slider title='H'/>", true, "report: No Custom Draw ID?"},
	    {"<color-component-slider custom-draw='|hue'/>", true, "report: No Custom Draw ID?"},
	    {"<color-component-slider custom-draw='lightness'/>", true, "report: No Custom Draw ID?"},
	};
	for(const auto& c : cases)
	{
		// Both branches of the conditional need a common type, so one pointer is cast to
		// IController explicitly and the other converts to it.
		IPtr<UView> view = build(c.element, c.provider ? static_cast<IController*>(colors.get()) : skinController.get());
		EXPECT_EQ(dump(view.get()), c.built) << c.element;
		// rfind with position 0 tests only the beginning of the text, so this skips the rows that
		// expect a report and have no slider to inspect.
		if(c.provider && std::string(c.built).rfind("report", 0) != 0)
		{
			auto* control = castTo<UControl>(view.get());
			ASSERT_TRUE(control);
			// These nodes have no name attribute, so the slider's value must be the provider's own
			// hue object. It sits behind a proxy, which has to be unwrapped before the pointers
			// are compared.
			EXPECT_EQ(Values::unwrapValueProxy(control->getValue()), colors->hue.get()) << c.element;
		}
	}
}

// Every path gives back what it took of the controller's values, the report paths included.
TEST_F(ControlCompositionTest, TheValuesAreReleasedOnEveryPath)
{
	// The list mixes complete controls with nodes that end in a report, such as the push switch
	// without title or symbol, since a creator that gives up early must also return the values it
	// has already fetched.
	const char* elements[] = {
	    "<check-box name='Level' title-value='Name'/>",
	    "<check-box-block name='Level' title-value='Name'/>",
	    "<push-switch name='Level' title-value='Name'/>",
	    "<push-switch name='Level'/>",
	    "<option-menu name='Level' title-value='Name' symbol='x' rect='0,0,50,50'/>",
	    "<label-option-menu name='Level' title-value='Name' rect='0,0,100,50'/>",
	    "<strip-value-slider name='Level' aux-value='Pan' title-value='Name' rect='0,0,100,50'/>",
	    "<label-strip-value-slider name='Level' title-value='Name' rect='0,0,50,50'/>",
	    "<color-component-slider name='Level' custom-draw='hue' title-value='Name'/>",
	    "<color-component-slider name='Level' custom-draw='sat' title-value='Name'/>",
	};
	// Gives the reference counts of Level, Pan, Name and hue as one text, so a mismatch shows at
	// once which value was kept. The values are read in place, without taking a further reference.
	auto counts = [&] {
		return std::to_string(skinController->values["Level"]->getRefCount()) + " " +
		       std::to_string(skinController->values["Pan"]->getRefCount()) + " " +
		       std::to_string(skinController->values["Name"]->getRefCount()) + " " +
		       std::to_string(colors->hue->getRefCount());
	};
	// The starting counts are recorded instead of assumed, because both controllers hold the
	// values and contribute to them.
	const std::string before = counts();
	for(const char* element : elements)
	{
		IPtr<UView> view = build(element, colors.get());
		// Without a view nothing would have been taken, and the comparison below would prove
		// nothing.
		ASSERT_TRUE(view) << element;
		// The view must be destroyed before counting, since a living control rightly holds its
		// values.
		view.reset();
		EXPECT_EQ(counts(), before) << element;
	}
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
