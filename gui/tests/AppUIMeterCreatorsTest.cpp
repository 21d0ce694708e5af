// The meter and progress bar creators from skin nodes: the extent words and the behaviour they
// choose, the golden-ratio test between the narrow and the wide composition, the forced outline
// state, and a meter drawn at three levels.

#include "AppUICreatorTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/MeterCreators.h"
#include "gui/appui/widgets/MeterStripWidget.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Fixture that builds meter views from skin text and reads back what the creators made of them.
// Each test writes an element as markup and has it built by the creator registered for its name.
// The test then checks the resulting tree as text, through its widgets or from its drawn pixels.
// All views bind to one shared value named Level, so a test that changes it affects every view it
// builds afterwards.
class MeterCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		// Runs first because the steps below use the registration and the skinController inherited
		// from the base fixture.
		CreatorTest::SetUp();
		registerTypes({{"meter-display", &createMeterDisplay},
		               {"progress-bar", &createProgressBar},
		               {"progress-bar-indeterminate", &createProgressBarIndeterminate}});
		// The elements find this value by their name='Level'. The cast makes owned() yield a
		// pointer to the base type that the map is given.
		skinController->values["Level"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 100)));
	}
};

TEST_F(MeterCreatorsTest, ExtentAndProportionsChooseBehaviourAndComposition)
{
	const struct
	{
		// Markup for build(), and also the failure message that identifies the case.
		const char* element;
		// Expected composition and widget tree. The bracketed number follows the extent words:
		// 'clip' gives 9, 'clip left' gives 2. Without an extent, a progress bar gives 2 when wide
		// and 7 when narrow.
		const char* built;
		// Expected behaviour. 'clip' alone gives OffSwitch even with custom-data, while
		// custom-data beside the unknown word 'sideways' gives CustomBehavior.
		const char* behavior;
	} cases[] = {
	    {"<meter-display name='Level' extent='clip'/>", "GadgetMeter: ValueGadget(MeterStripWidget[9])", "OffSwitch"},
	    {"<meter-display name='Level' extent='clip' custom-data='tap'/>", "GadgetMeter: ValueGadget(MeterStripWidget[9])",
	     "OffSwitch"},
	    {"<meter-display name='Level' extent='clip left'/>", "GadgetMeter: ValueGadget(MeterStripWidget[2])",
	     "EmptyBehavior"},
	    {"<meter-display name='Level' extent='sideways' custom-data='tap'/>",
	     "GadgetMeter: ValueGadget(MeterStripWidget[0])", "CustomBehavior"},
	    // 4 × 1 units with a title: the title inside the gadget; 3 × 2 and untitled: the strip alone.
	    {"<meter-display name='Level' title='In' rect='0,0,100,25' extent='top'/>",
	     "TitleGadgetMeter: ValueGadget(Title MeterStripWidget[5])", "EmptyBehavior"},
	    {"<meter-display name='Level' title='In' rect='0,0,75,50'/>", "GadgetMeter: ValueGadget(MeterStripWidget[0])",
	     "EmptyBehavior"},
	    {"<meter-display name='Level' rect='0,0,100,25'/>", "GadgetMeter: ValueGadget(MeterStripWidget[0])",
	     "EmptyBehavior"},
	    // The golden ratio in single precision: 8 × 5 (1.6) is narrow, 5 × 3 (1.667) wide.
	    {"<meter-display name='Level' title='In' rect='0,0,200,125'/>", "GadgetMeter: ValueGadget(MeterStripWidget[0])",
	     "EmptyBehavior"},
	    {"<meter-display name='Level' title='In' rect='0,0,125,75'/>",
	     "TitleGadgetMeter: ValueGadget(Title MeterStripWidget[0])", "EmptyBehavior"},
	    {"<meter-display name='Level' title='In'/>", "GadgetMeter: ValueGadget(MeterStripWidget[0])", "EmptyBehavior"},
	    {"<progress-bar name='Level' title='Copying' rect='0,0,200,25' extent='right'/>",
	     "TitleGadgetValue: Title ValueGadget(MeterStripWidget[2] ValueHiddenWhenInactive)", "EmptyBehavior"},
	    {"<progress-bar name='Level' rect='0,0,200,25'/>",
	     "TitleGadgetValue: ValueGadget(MeterStripWidget[2] ValueHiddenWhenInactive)", "EmptyBehavior"},
	    {"<progress-bar name='Level' title='Copying' rect='0,0,25,100'/>", "GadgetMeter: ValueGadget(MeterStripWidget[7])",
	     "EmptyBehavior"},
	    {"<progress-bar-indeterminate name='Level' title='Busy' rect='0,0,200,25' segments='4'/>",
	     "TitleGadgetValue: ValueGadget(IndeterminateMeterStripWidget[2])", "IndeterminateMeterScaler"},
	    {"<progress-bar-indeterminate name='Level' title='Busy'/>",
	     "GadgetMeter: ValueGadget(IndeterminateMeterStripWidget[7])", "IndeterminateMeterScaler"},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(c.element);
		EXPECT_EQ(describe(view.get()), c.built) << c.element;
		EXPECT_EQ(behaviorOf(view.get()), c.behavior) << c.element;
		Controls::UniControl* control = uniControlOf(view.get());
		// Asserted rather than expected, because the next line dereferences the control.
		ASSERT_TRUE(control) << c.element;
		EXPECT_TRUE(control->hasForcedOn(kStateForced1)) << "an outline only: " << c.element;
	}

	// title-just='right' shows as j2 on the title only; the value text stays j0. The meter title
	// below has no such attribute and gets j1.
	IPtr<UView> titled = build("<progress-bar name='Level' title='Copying' rect='0,0,200,25' title-just='right'/>");
	EXPECT_EQ(styles(titled.get()), "Title 0/0 j2 30/31 ValueHiddenWhenInactive 0/0 j0 30/31");
	titled = build("<meter-display name='Level' title='In' rect='0,0,100,25'/>");
	EXPECT_EQ(styles(titled.get()), "Title 0/0 j1 30/31");
}

TEST_F(MeterCreatorsTest, SegmentsGiveTheStripItsScaleLines)
{
	// An empty segments attribute counts as none. The texts start with a space because they are
	// spliced in straight after another attribute.
	for(const auto& [segments, lines] : {std::pair<const char*, bool>{" segments='5'", true}, {" segments=''", false}, {"", false}})
	{
		IPtr<UView> view = build(std::string("<meter-display name='Level' extent='bottom'") + segments + "/>");
		Controls::UniControl* control = uniControlOf(view.get());
		ASSERT_TRUE(control) << segments;
		auto* gadget = control->getRendererRoot()->getChildren()->items[0];
		// The strip is the first child only because the element has no title; in the titled
		// composition, Title comes before it.
		auto* strip = dynamic_cast<Widgets::MeterStripWidget*>(gadget->getChildren()->items[0]);
		ASSERT_TRUE(strip) << segments;
		EXPECT_EQ(strip->getScaleLines() != nullptr, lines) << segments;
	}
}

// The filled share of a horizontal meter grows with its value.
TEST_F(MeterCreatorsTest, AMeterDrawsItsLevel)
{
	Binding::Value* level = skinController->values["Level"];
	std::vector<int32> filled;
	// Set in the first pass and compared against in the later ones, so the value 0 must stay first
	// in the list.
	uint32 empty = 0;
	for(const auto& [value, name] : {std::pair<int32, const char*>{0, "meter-empty"}, {50, "meter-half"}, {100, "meter-full"}})
	{
		level->setValue(value);
		IPtr<UView> view = build("<meter-display name='Level' rect='0,0,150,25' extent='left'/>");
		ASSERT_TRUE(uniControlOf(view.get()));
		view->addRef();
		closeWindow();
		openInWindow(view.get(), 150, 25);
		IPtr<UBitmap> bitmap = picture(name);
		ASSERT_TRUE(bitmap);
		if(value == 0)
			empty = ViewTesting::pixelOf(*bitmap, 75, 12);
		int32 count = 0;
		// Scans 142 pixels of the middle row, leaving out four at either end. Half full is
		// therefore about 71, inside the 50 to 90 checked below, and a full meter may miss up to
		// 11.
		for(int32 x = 4; x < 146; x++)
			count += ViewTesting::pixelOf(*bitmap, x, 12) != empty;
		filled.push_back(count);
	}
	EXPECT_LT(filled[0], 10) << "nothing filled at the minimum";
	EXPECT_GT(filled[1], 50);
	EXPECT_LT(filled[1], 90);
	EXPECT_GT(filled[2], 130);
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
