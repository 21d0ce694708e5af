// The command menu creator from skin nodes: the narrow and the wide shape by the aspect ratio
// (1.75 and a ratio that is no number are wide), the state it forces, the error of a wide menu
// with title and symbol, and both shapes drawn.

#include "AppUICreatorTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/CommandMenuCreator.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// The tests build command-menu nodes on one integer value, "Pick", with the range 0 to 5. One test
// reads the composition back as text over a range of aspect ratios, the other draws a wide and a
// narrow menu into one bitmap and counts the pixels that differ from the body.
class CommandMenuCreatorTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"command-menu", &createCommandMenu}});
		skinController->values["Pick"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 5)));
	}
};

// The ratio is width by height of unit-rect: 1.5 by 1 is narrow, 1.75 by 1 is already wide, and a
// height of 0 counts as wide too. A node without unit-rect gets the narrow shape. The narrow shape
// drops the title, so title and symbol together are refused only when wide.
TEST_F(CommandMenuCreatorTest, RatioTitleAndSymbolChooseTheShape)
{
	const struct
	{
		const char* attributes;
		const char* built;
	} cases[] = {
	    {"unit-rect='0,0,2,1' title='Tools'", "TitleGadgetValueWidget: Title ValueGadget(Value OptionMenuWidget)"},
	    {"unit-rect='0,0,1.5,1' symbol='x' title='Tools'", "GadgetSymbol: ValueGadget(Symbol)"},
	    {"unit-rect='0,0,1.5,1' title='Tools'", "GadgetSpaceWidget: ValueGadget(OptionMenuWidget)"},
	    {"unit-rect='0,0,1.75,1'", "GadgetValueWidget: ValueGadget(Value OptionMenuWidget)"},
	    {"unit-rect='0,0,1.75,1' symbol='x'", "OptTitleGadgetOptSymbolValueWidget: ValueGadget(Value Symbol OptionMenuWidget)"},
	    {"unit-rect='0,0,2,0'", "GadgetValueWidget: ValueGadget(Value OptionMenuWidget)"},
	    {"", "GadgetSpaceWidget: ValueGadget(OptionMenuWidget)"},
	    {"unit-rect='0,0,3,1' symbol='x' title='Tools'", "report: Symbol AND title? - not allowed!"},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(std::string("<command-menu name='Pick' ") + c.attributes + "/>");
		EXPECT_EQ(describe(view.get()), c.built) << c.attributes;
		// The refused row yields a report instead of a control, so uniControlOf gives null and the
		// state checks are left out for it.
		if(Controls::UniControl* control = uniControlOf(view.get()))
		{
			EXPECT_EQ(behaviorOf(view.get()), "CommandMenu");
			EXPECT_TRUE(control->hasForcedOn(kStateForced2)) << c.attributes;
			EXPECT_TRUE(control->hasForcedOff(kStateValueOn)) << c.attributes;
		}
	}
	// Title and value are justified separately: value-just='right' gives the value j2 while the
	// title stays at j1.
	EXPECT_EQ(styles(build("<command-menu name='Pick' unit-rect='0,0,4,1' title='Tools' value-just='right'/>").get()),
	          "Title 0/0 j1 30/31 Value 0/0 j2 30/31");
	EXPECT_EQ(styles(build("<command-menu name='Pick' unit-rect='0,0,1,1' symbol='x'/>").get()), "Symbol 137/138/139");
}

TEST_F(CommandMenuCreatorTest, BothShapesDraw)
{
	auto* box = new UView(Rect(0, 0, 200, 30), nullptr);
	IPtr<UView> wide = build("<command-menu name='Pick' rect='0,0,100,25' placeholder='Choose'/>");
	IPtr<UView> narrow = build("<command-menu name='Pick' rect='120,0,25,25'/>");
	ASSERT_TRUE(uniControlOf(wide.get()) && uniControlOf(narrow.get()));
	box->addView(wide.get());
	// Adding a view hands one reference to the box. The addRef calls below supply another for the
	// IPtr, which still releases its own at the end of the test.
	box->addView(narrow.get());
	wide->addRef();
	narrow->addRef();
	openInWindow(box, 200, 30);
	IPtr<UBitmap> bitmap = picture("command-menus");
	ASSERT_TRUE(bitmap);
	// The body colour is sampled once, two pixels in from the left edge on row 12. Counting then
	// starts three pixels in and covers rows 4 to 20, which keeps the frame of the 25 pixel high
	// menu out of the result.
	auto ink = [&](int32 left, int32 right) {
		const uint32 body = ViewTesting::pixelOf(*bitmap, left + 2, 12);
		int32 count = 0;
		for(int32 x = left + 3; x < right - 3; x++)
			for(int32 y = 4; y < 21; y++)
				count += ViewTesting::pixelOf(*bitmap, x, y) != body;
		return count;
	};
	EXPECT_GT(ink(0, 70), 20) << "the placeholder text";
	EXPECT_GT(ink(75, 100), 5) << "the wide menu's mark";
	EXPECT_GT(ink(120, 145), 5) << "the narrow menu's mark";
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
