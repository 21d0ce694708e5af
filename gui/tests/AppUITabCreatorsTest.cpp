// The navigation tab and zone creators built from skin nodes and read back through the one-line
// dump: the title and symbol each tab shows, the errors of a node without them, the zone tab's
// auto width and its menu arrow over an aux-value proxy, and the zone option menu's compact and
// full forms with custom drawing, "gadget-color", a title value and a stepped value.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/TabCreators.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// The element name in a test's markup picks one of the creators registered here, and its name and
// title-value attributes refer to the values stored in skinController, so a row can only use Page,
// Name or Steps.
class TabCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"nav-tab-top", &createNavTabTop},
		               {"nav-tab-side", &createNavTabSide},
		               {"zone-tab-handle", &createZoneTabHandle},
		               {"zone-option-menu", &createZoneOptionMenu}});
		skinController->provides = true;
		skinController->values["Page"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 3)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
		// Steps has the same range as Page, 0 to 3, and differs from it by this flag. The row
		// bound to Steps expects OptionMenuValueUpDownWidget where the full forms bound to Page
		// expect OptionMenuWidget.
		auto* stepped = new Binding::IntValue(0, 3);
		stepped->setClientFlagA(true);
		skinController->values["Steps"] = owned(static_cast<Binding::Value*>(stepped));
	}
};

// A refused node also ends up as text, so good and bad nodes share one table. A title-value does
// not count as a title for the side tab or the zone tab, but the top tab accepts it and then shows
// no symbol.
TEST_F(TabCreatorsTest, TheNodeChoosesWhatEachTabAndZoneControlShows)
{
	// For the zone option menu at 75 x 50, a symbol or custom drawing without a title gives the
	// compact GadgetSymbol, while a title gives the full form. At 175 x 100 a symbol alone gives
	// the full form too. Where both symbol and custom-draw are set, the compact row shows the
	// symbol and the "gadget-color" row shows the dots.
	const struct
	{
		const char* element;
		// The number after # is the part: 3 title, 4 value, 5 gadget or custom drawing, 6 widget,
		// 8 symbol. The j field is the justification: title-just='right' turns 0x1 into 0x2 on the
		// option menu but leaves the side tab at 0x1.
		const char* built;
	} cases[] = {
	    {"<nav-tab-top name='Page' title='Mix' symbol='x' size='0,0,100,30'/>",
	     "NavTabTopLayout OnSwitch: NavTabTopGadget#5(Title#3{0/1 j0x1 30/31 80%} Symbol#8{62/63/64}) "
	     "NavTabTopWidget#6"},
	    {"<nav-tab-top name='Page' symbol='x' title-value='Name'/>",
	     "NavTabTopLayout EmptyBehavior: NavTabTopGadget#5(Title#3{0/1 j0x1 30/31 80%}) NavTabTopWidget#6"},
	    {"<nav-tab-side name='Page' title='Mix' symbol='x'/>",
	     "NavTabSideLayout OnSwitch: NavTabSideGadget#5(Symbol#8{62/63/64} Title#3{0/1 j0x1 30/31 100%})"},
	    {"<nav-tab-side name='Page' symbol='x'/>", "NavTabSideLayout OnSwitch: NavTabSideGadget#5(Symbol#8{62/63/64})"},
	    {"<nav-tab-side name='Page' title='Mix' title-just='right'/>",
	     "NavTabSideLayout OnSwitch: NavTabSideGadget#5(Title#3{0/1 j0x1 30/31 100%})"},
	    {"<nav-tab-side name='Page' title-value='Name'/>", "report: No Title? No Symbol?"},
	    {"<zone-tab-handle name='Page' title='Mix' symbol='x' title-just='left'/>",
	     "GadgetSymbolTitleWidget ZoneTabSwitch +0x40000: ZoneTabGadget#5(Title#3{0/0 j0x0 30/31} Symbol#8{137/138/139})"},
	    {"<zone-tab-handle name='Page' title='Mix'><property name='aux-value' value='1'/></zone-tab-handle>",
	     "GadgetSymbolTitleWidget ZoneTabSwitch +0x40000: ZoneTabGadget#5(Title#3{0/0 j0x0 30/31} OptionMenuWidget#6)"},
	    {"<zone-tab-handle name='Page' title-value='Name' symbol='x'/>", "report: No Title?"},
	    {"<zone-option-menu name='Page' symbol='x' custom-draw='dots' size='0,0,75,50'/>",
	     "GadgetSymbol OptionMenu -0x200: ZoneControlGadget#5(Symbol#8{74/75/76})"},
	    {"<zone-option-menu name='Page' custom-draw='dots' size='0,0,75,50'/>",
	     "GadgetSymbol OptionMenu -0x200: ZoneControlGadget#5(CustomDots#5)"},
	    {"<zone-option-menu name='Page' title='Out' size='0,0,75,50'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu -0x200: Title#3{0/0 j0x1 30/31} "
	     "ZoneControlGadget#5(Value#4{0/0 j0x1 71/72} OptionMenuWidget#6)"},
	    {"<zone-option-menu name='Page' symbol='x' size='0,0,175,100'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu -0x200: Title#3{0/0 j0x1 30/31} "
	     "ZoneControlGadget#5(Symbol#8{74/75/76} Value#4{0/0 j0x1 71/72} OptionMenuWidget#6)"},
	    {"<zone-option-menu name='Page' symbol='x' custom-draw='dots' gadget-color='blue' size='0,0,175,100'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu: Title#3{0/0 j0x1 30/31} "
	     "ZoneControlGadget#5(CustomDots#5 OptionMenuWidget#6)"},
	    {"<zone-option-menu name='Steps' title-value='Name' title-just='right' value-just='center'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionMenu -0x200: AuxStateTitle#3{0/0 j0x2 30/31} "
	     "ZoneControlGadget#5(Value#4{0/0 j0x0 71/72} OptionMenuValueUpDownWidget#6)"},
	};
	// The rows have no label, so the markup itself is printed to identify a failing one, and the
	// loop goes on to the rest.
	for(const auto& c : cases)
		EXPECT_EQ(dump(build(c.element).get()), c.built) << c.element;
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
