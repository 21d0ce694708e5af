// The switch types that are instances of the switch creator, and the types that forward their
// node to a shared recipe with fixed options, each row read back through the one-line dump.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/core/Startup.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace SwitchForwardingTesting {

using namespace Controls;

// Builds elements by type name through the start-up registration, and can also call a recipe
// directly for comparison. Both ways end in the same one-line dump.
class SwitchForwardingTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		// No type is registered by hand in this fixture, so the pre-initializers must have run
		// before an element is built. If they fail, the fatal assertion in SetUp keeps the test
		// body from running.
		ASSERT_TRUE(runPreInitializers());
		skinController->values["Ok"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
	}
	// Goes round the type name and hands the parsed node straight to the creator, with the same
	// controller that holds "Ok" and "Name". A body that does not parse gives "no node", which
	// cannot be mistaken for the dump of a control.
	std::string dumpOf(const std::function<UControl*(const CreatorParams&)>& creator, const std::string& body)
	{
		FTagNode* node = parse(body);
		if(!node)
			return "no node";
		CreatorParams params(node, skinController.get());
		return dump(owned(static_cast<UView*>(creator(params))).get());
	}
};

TEST_F(SwitchForwardingTest, EachSwitchInstanceFixesItsBehaviourGadgetAndSymbolColours)
{
	// Only the two types ending in "-symbol" differ in gadget and colours; the other rows share
	// SwitchGadget and 62/63/64. A new instance of the switch creator needs its own row here.
	const struct
	{
		const char* type;
		const char* behavior;
		const char* gadget;
		const char* symbolColors;
	} instances[] = {
	    {"increment-switch", "IncrementSwitch", "SwitchGadget", "62/63/64"},
	    {"notify-switch", "NotifySwitch", "SwitchGadget", "62/63/64"},
	    {"off-immediate-switch", "OffSwitchImmediate", "SwitchGadget", "62/63/64"},
	    {"off-switch", "OffSwitch", "SwitchGadget", "62/63/64"},
	    {"on-immediate-switch", "OnSwitchImmediate", "SwitchGadget", "62/63/64"},
	    {"onoff-hold-switch", "OnOffHoldSwitch", "SwitchGadget", "62/63/64"},
	    {"onoff-immediate-hold-switch", "OnOffImmediateHoldSwitch", "SwitchGadget", "62/63/64"},
	    {"onoff-immediate-hold-latch-switch", "OnOffImmediateHoldLatchSwitch", "SwitchGadget", "62/63/64"},
	    {"onoff-immediate-switch", "OnOffSwitchImmediate", "SwitchGadget", "62/63/64"},
	    {"onoff-switch", "OnOffSwitch", "SwitchGadget", "62/63/64"},
	    {"onoff-symbol", "OnOffSwitch", "SymbolSwitchGadget", "115/114/116"},
	    {"on-switch", "OnSwitch", "SwitchGadget", "62/63/64"},
	    {"push-immediate-switch", "PushSwitchImmediate", "SwitchGadget", "62/63/64"},
	    {"push-switch-custom", "PushSwitchCustom", "SwitchGadget", "62/63/64"},
	    {"push-symbol", "PushSwitch", "SymbolSwitchGadget", "115/114/116"},
	};
	for(const auto& c : instances)
	{
		SCOPED_TRACE(c.type);
		const std::string type = c.type;
		// The expected text is put together from the row. For "push-symbol" it reads
		// "GadgetSymbolAndTitle PushSwitch +0x10000: SymbolSwitchGadget#5(Title#3{0/0 j0x0 30/31}
		// Symbol#8{115/114/116})". The "+0x10000" part comes from the aux-command, which is why
		// the next expectation, built without one, has no such part.
		EXPECT_EQ(dump(build("<" + type + " name='Ok' title='Go' symbol='x' aux-command='Edit|Copy'/>").get()),
		          std::string("GadgetSymbolAndTitle ") + c.behavior + " +0x10000: " + c.gadget +
		              "#5(Title#3{0/0 j0x0 30/31} Symbol#8{" + c.symbolColors + "})");
		// The switch creator's own choices and errors hold for every instance.
		EXPECT_EQ(dump(build("<" + type + " name='Ok' title-value='Name' align='right'/>").get()),
		          std::string("SpaceGadgetTitle ") + c.behavior + ": " + c.gadget + "#5(AuxStateTitle#3{0/0 j0x0 30/31})");
		// A name alone is not enough to draw anything, so the dump is the creator's error report
		// instead of a control.
		EXPECT_EQ(dump(build("<" + type + " name='Ok'/>").get()), "report: No Title? No Symbol? No Custom Draw ID?");
	}
}

// The expected side is not a fixed text but the dump of the recipe called directly, so a change
// inside a recipe moves both sides together. What stays pinned is the choice of recipe and the
// options passed to it.
TEST_F(SwitchForwardingTest, EachForwardingTypeHandsItsNodeAndOptionsToItsRecipe)
{
	using Creator = std::function<UControl*(const CreatorParams&)>;
	const struct
	{
		const char* type;
		// A std::function holds both the plain creators and the lambdas that bind the label and
		// box options.
		Creator recipe;
		// Starts with a space and closes the element, because it is appended directly to "<" and
		// the type name.
		const char* attributes;
	} rows[] = {
	    {"hyperlink-switch", &createPushSwitchControl, " name='Ok' title='Go' symbol='x'/>"},
	    {"push-button", &createPushSwitchControl, " name='Ok' title='Go' symbol='x'/>"},
	    {"push-switch", &createPushSwitchControl, " name='Ok' title='Go' symbol='x'/>"},
	    {"label-strip-value-slider", [](const CreatorParams& p) { return createStripValueSliderControl(p, true); },
	     " name='Ok' title='Level' size='8,1'/>"},
	    {"label-option-custom", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionCustom>(p, true); },
	     " name='Ok' title='Mode'/>"},
	    {"label-option-menu", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionMenu>(p, true); },
	     " name='Ok' title='Mode'/>"},
	    {"label-option-tree", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionTree>(p, true); },
	     " name='Ok' title='Mode'/>"},
	    {"label-value-box", [](const CreatorParams& p) { return createValueBoxControl(p, true, true); },
	     " name='Ok' title='Gain'/>"},
	    {"label-wheel-box", [](const CreatorParams& p) { return createValueBoxControl(p, true, false); },
	     " name='Ok' title='Gain'/>"},
	    {"option-custom", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionCustom>(p, false); },
	     " name='Ok' title='Mode'/>"},
	    {"option-menu", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionMenu>(p, false); },
	     " name='Ok' title='Mode'/>"},
	    {"option-tree", [](const CreatorParams& p) { return createOptionControl<Behaviors::OptionTree>(p, false); },
	     " name='Ok' title='Mode'/>"},
	};
	for(const auto& row : rows)
	{
		SCOPED_TRACE(row.type);
		const std::string element = std::string("<") + row.type + row.attributes;
		const std::string built = dump(build(element).get());
		// rfind with position 0 matches only at the start, so this rejects a dump that begins with
		// "report". Without it, two identical error reports would pass the comparison that
		// follows.
		EXPECT_EQ(built.rfind("report", 0), std::string::npos) << built;
		EXPECT_EQ(built, dumpOf(row.recipe, element));
	}
	// The label option is the only difference between the two option menus, the box option the
	// only one between the two labelled boxes.
	EXPECT_NE(dump(build("<label-option-menu name='Ok' title='Mode'/>").get()),
	          dump(build("<option-menu name='Ok' title='Mode'/>").get()));
	// The two boxes differ only in the last argument, true against false. If the dump did not show
	// that option, the table above could not notice a type that passes the wrong one.
	EXPECT_NE(dump(build("<label-value-box name='Ok' title='Gain'/>").get()),
	          dump(build("<label-wheel-box name='Ok' title='Gain'/>").get()));
}

} // namespace SwitchForwardingTesting
} // namespace Quillmark::AppUI::CreatorTesting
