// The colour control creators from skin nodes: the title before or after the gadget by the
// locale's gadget alignment, the colour menu mark and the custom-drawn renderer inside the
// colour gadget, and the behaviour of each menu type.

#include "AppUICreatorTestSupport.h"

#include "gui/appui/builder/ColorCreators.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Each test turns skin node strings into views and compares short text descriptions of the result:
// the layout with its renderers, the behaviour's name and the text styles. SetUp ties five element
// names to their creators and stores a UColorValue as "Tint", the name that the nodes below refer
// to.
class ColorCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"color-display", &createColorDisplay},
		               {"color-swatch", &createColorSwatch},
		               {"color-selector", &createColorSelector},
		               {"color-selector-custom", &createColorSelectorCustom},
		               {"color-adjuster", &createColorAdjuster}});
		// The cast makes owned return a pointer to the base type Binding::Value rather than to
		// UColorValue.
		skinController->values["Tint"] = owned(static_cast<Binding::Value*>(new UColorValue));
		skinController->provides = true;
	}
};

TEST_F(ColorCreatorsTest, AlignmentTitleAndCustomDraw)
{
	// With a title, 'left' puts the gadget first, while 'right' and 'bottom' put the title first.
	// Untitled nodes get a layout without a title part. For custom drawing, 'dots' adds CustomDots
	// behind the menu mark, but 'stripes' adds no renderer and raises no report.
	const struct
	{
		const char* element;
		const char* built;
		const char* behavior;
	} cases[] = {
	    {"<locale gadget-alignment='left'><color-display name='Tint' title='Ink'/></locale>",
	     "EmptyGadgetTitle: Title ColorGadget", "EmptyBehavior"},
	    {"<locale gadget-alignment='right'><color-display name='Tint' title='Ink'/></locale>",
	     "TitleEmptyGadget: Title ColorGadget", "EmptyBehavior"},
	    {"<locale gadget-alignment='bottom'><color-swatch name='Tint' title='Ink'/></locale>",
	     "TitleEmptyGadget: Title ColorSwatchGadget", "EmptyBehavior"},
	    {"<color-swatch name='Tint'/>", "Gadget: ColorSwatchGadget", "EmptyBehavior"},
	    {"<color-selector name='Tint'/>", "GadgetValueWidget: ColorGadget(ColorMenuWidget)", "OptionColorSelector"},
	    {"<locale gadget-alignment='left'><color-selector-custom name='Tint' title='Ink'/></locale>",
	     "GadgetWidgetTitle: Title ColorGadget(ColorMenuWidget)", "OptionCustom"},
	    {"<color-adjuster name='Tint' title='Ink' custom-draw='dots'/>",
	     "TitleGadgetWidget: Title ColorGadget(ColorMenuWidget CustomDots)", "OptionColorAdjuster"},
	    {"<color-adjuster name='Tint' custom-draw='stripes'/>", "GadgetValueWidget: ColorGadget(ColorMenuWidget)",
	     "OptionColorAdjuster"},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(c.element);
		EXPECT_EQ(describe(view.get()), c.built) << c.element;
		EXPECT_EQ(behaviorOf(view.get()), c.behavior) << c.element;
	}
	// Without title-just the title is drawn with j1; 'right' turns that into j2 and leaves the
	// colours 30/31 alone.
	EXPECT_EQ(styles(build("<color-display name='Tint' title='Ink'/>").get()), "Title 0/0 j1 30/31");
	EXPECT_EQ(styles(build("<color-selector name='Tint' title='Ink' title-just='right'/>").get()), "Title 0/0 j2 30/31");
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
