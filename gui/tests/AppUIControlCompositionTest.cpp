// The composition functions built from skin nodes: toggles with a title, the push switch, option
// popups, colour-component and strip sliders, each read back through the one-line dump.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/SwitchCreator.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

class ControlCompositionTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"dialog-button", &createDialogButton}});
		skinController->values["Ok"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
	}
};

// The dump names parts, styles, forced and masked state bits in drawing order.
TEST_F(ControlCompositionTest, TheDumpShowsPartsStylesAndStateBits)
{
	IPtr<UView> view = build("<dialog-button name='Ok' title='OK' symbol='x' aux-command='Edit|Copy'/>");
	ASSERT_TRUE(uniControlOf(view.get()));
	uniControlOf(view.get())->setClearedState(0x200, true);
	EXPECT_EQ(dump(view.get()), "GadgetSymbolAndTitle PushSwitch +0x10000 -0x200: "
	                            "DialogButtonGadget#5(Title#3{0/0 j0x0 30/31} Symbol#8{62/63/64})");
	EXPECT_EQ(dump(build("<dialog-button name='Ok'/>").get()), "report: No Title? No Symbol? No Custom Draw ID?");
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
