// The value-text compositions built from skin nodes: value and wheel boxes, text values and the
// body of text entries, read back through the one-line dump, and the room a wheel box leaves.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/controls/TextEntry.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Makes a text entry the way the registered creators do, so a skin line can reach it. The behavior
// is set on the builder first, buildTextEntryBody then adds the parts, and the control is taken
// last, when both are in place. `label` decides where a title goes: in the cases below false
// leaves it beside the gadget and true puts it inside.
UControl* buildTextEntry(const CreatorParams& params, bool label)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::TextEntry>(TextCapture::Params()).get());
	buildTextEntryBody(params, builder, label);
	return asCreatedControl(builder.getControl());
}

// Binds test element names to fixed flag pairs of the creators, so the element name in a skin line
// picks the variant and its attributes supply the rest.
class ValueTextCompositionTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		// The base fixture goes first, because the lines below already use skinController and
		// registerTypes.
		CreatorTest::SetUp();
		// For createValueBoxControl the first flag asks for the label rule and the second for the
		// stepper, so "wheel-box" is false, false. For createTextValueControl the first flag gives
		// wrapped lines and the second bold: "text-value-block" dumps as ValueLines,
		// "text-value-bold" as 1/1 instead of 0/0.
		registerTypes({
		    {"value-box", [](const CreatorParams& p) { return createValueBoxControl(p, false, true); }},
		    {"label-value-box", [](const CreatorParams& p) { return createValueBoxControl(p, true, true); }},
		    {"wheel-box", [](const CreatorParams& p) { return createValueBoxControl(p, false, false); }},
		    {"label-wheel-box", [](const CreatorParams& p) { return createValueBoxControl(p, true, false); }},
		    {"text-value", [](const CreatorParams& p) { return createTextValueControl(p, false, false); }},
		    {"text-value-block", [](const CreatorParams& p) { return createTextValueControl(p, true, false); }},
		    {"text-value-bold", [](const CreatorParams& p) { return createTextValueControl(p, false, true); }},
		    {"text-entry", [](const CreatorParams& p) { return buildTextEntry(p, false); }},
		    {"label-text-entry", [](const CreatorParams& p) { return buildTextEntry(p, true); }},
		});
		// The skin lines refer to these by key: name='Level' is the value shown,
		// title-value='Name' the value that serves as title. The cast makes the owned pointer one
		// to the base class.
		skinController->values["Level"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 100)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
	}
};

TEST_F(ValueTextCompositionTest, TheNodeChoosesTheComposition)
{
	// Whole dumps are compared, so a changed order, nesting or option of a part fails. Parentheses
	// hold what lies inside the gadget. The j field follows the justification attributes:
	// title-just='right' turns the title's j0x1 into j0x2, value-just='left' turns the value's
	// j0x2 into j0x1, and 'center' gives j0x0.
	const struct
	{
		const char* element;
		const char* built;
	} cases[] = {
	    {"<value-box name='Level' title='T' symbol='x'/>",
	     "OptTitleGadgetOptSymbolValueWidget ValueBox -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Symbol#8{74/75/76} Value#4{0/0 j0x2 71/72} ValueUpDownWidget#6)"},
	    {"<wheel-box name='Level' title-just='right' value-just='left'/>",
	     "OptTitleGadgetOptSymbolValueWidget ValueBox -0x200: Title#3{0/0 j0x2 30/31} "
	     "ValueGadget#5(Value#4{0/0 j0x1 71/72})"},
	    // The label rule: the title inside the gadget, the value right whatever "value-just"
	    // says; without a title or title value the plain variant.
	    {"<label-value-box name='Level' title-value='Name' value-just='left'/>",
	     "GadgetOptSymbolOptTitleValueWidget ValueBox -0x200: "
	     "ValueGadget#5(AuxStateTitle#3{0/0 j0x1 73/31} Value#4{0/0 j0x2 71/72} ValueUpDownWidget#6)"},
	    {"<label-value-box name='Level'/>",
	     "OptTitleGadgetOptSymbolValueWidget ValueBox -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Value#4{0/0 j0x2 71/72} ValueUpDownWidget#6)"},
	    {"<label-wheel-box name='Level' title='T'/>",
	     "GadgetOptSymbolOptTitleValueWidget ValueBox -0x200: ValueGadget#5(Title#3{0/0 j0x1 73/31} Value#4{0/0 j0x2 71/72})"},
	    {"<text-value name='Level' title='ignored'/>", "Value EmptyBehavior: Value#4{0/0 j0x2 71/72}"},
	    {"<text-value-bold name='Level' value-just='center'/>", "Value EmptyBehavior: Value#4{1/1 j0x0 71/72}"},
	    {"<text-value-block name='Level'/>", "Value EmptyBehavior +0x80000: ValueLines#4{0/0 j0x42 71/72}"},
	    // A text entry without a title still has its (empty) title beside the gadget.
	    {"<text-entry name='Level'/>",
	     "OptTitleGadgetOptSymbolValueWidget TextEntry -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Value#4{0/0 j0x1 30/31})"},
	    {"<label-text-entry name='Level' title='T' symbol='x'/>",
	     "GadgetOptSymbolOptTitleValueWidget TextEntry -0x200: "
	     "ValueGadget#5(Title#3{0/0 j0x1 73/31} Symbol#8{137/138/139} Value#4{0/0 j0x2 30/31})"},
	};
	// The built view is a temporary that lives to the end of the statement, long enough for dump
	// to read it through the plain pointer.
	for(const auto& c : cases)
		EXPECT_EQ(dump(build(c.element).get()), c.built) << c.element;
}

// The stepper takes the right of a value box; a wheel box gives that room to its value.
TEST_F(ValueTextCompositionTest, AWheelBoxKeepsNoRoomForSteppers)
{
	struct Parts
	{
		Rect value, widget;
	};
	// Builds one element, opens it and reads two part rectangles. When no control is found the
	// default rectangles come back, and the expectations below have to catch that.
	auto partsOf = [&](const char* element) {
		Parts parts;
		IPtr<UView> view = build(element);
		Controls::UniControl* control = uniControlOf(view.get());
		if(!control)
			return parts;
		// An extra reference for the time in the window; the smart pointer still releases its own
		// when the lambda ends.
		view->addRef();
		// The window size repeats the 100 by 25 of the rect attribute. The part rectangles are
		// read while the window is open, hence before closeWindow.
		openInWindow(control, 100, 25);
		control->getPartRect(Renderers::kValuePart, parts.value);
		control->getPartRect(Renderers::kWidgetPart, parts.widget);
		closeWindow();
		return parts;
	};
	const Parts box = partsOf("<value-box name='Level' rect='0,0,100,25'/>");
	const Parts wheel = partsOf("<wheel-box name='Level' rect='0,0,100,25'/>");
	EXPECT_FALSE(box.widget.isEmpty()) << "the value box's stepper";
	// Less or equal, so a gap between value and stepper is allowed but an overlap is not.
	EXPECT_LE(box.value.right, box.widget.left) << "the value ends where the stepper begins";
	EXPECT_TRUE(wheel.widget.isEmpty()) << "no stepper";
	// Both boxes have the same outer size, so a value reaching further right can come only from
	// the room the stepper would have taken.
	EXPECT_GT(wheel.value.right, box.value.right) << "the wheel box's value reaches further";
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
