// The caption, heading and toggle creators from skin nodes: the renderers side by side at the
// root, the fixed caption text style, the title value each of them binds or not, the toggle's
// layout by the locale's gadget alignment, and pictures of a caption collapsed and expanded and
// of a toggle off and on, which a click toggles.

#include "AppUICreatorTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/CaptionCreators.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Binds the five creators to element names and offers them the values Open and Name, so that a
// test only writes an element string and inspects the view built from it. One test reads each
// view's structure; the other compares pictures taken at different values of Open.
class CaptionCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"expand-caption", &createExpandCaption},
		               {"expand-caption-legacy", &createExpandCaptionLegacy},
		               {"expand-caption-transit", &createExpandCaptionTransit},
		               {"expand-heading", &createExpandHeading},
		               {"toggle-switch", &createToggleSwitch}});
		// The casts make owned() yield a pointer to the base class Binding::Value, which the map
		// holds. Open runs from 0 to 1, so one click on a toggle carries it from one end to the
		// other.
		skinController->values["Open"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
	}
	// Compares by identity: a control whose own value merely equals Open gives false, and so does
	// a view that is no UControl.
	bool boundToOpen(UView* view)
	{
		auto* control = castTo<UControl>(view);
		return control && control->getValue() == skinController->values["Open"].get();
	}
};

TEST_F(CaptionCreatorsTest, TheFiveCreators)
{
	const struct
	{
		const char* element;
		const char* built;
		const char* behavior;
		// A fixed text style ignores title-just: the first row asks for 'right' and gets the same
		// j1 as the rows without it.
		const char* styles;
		// True where the control holds the Open object itself. With title-value the
		// expand-caption, expand-heading and toggle-switch rows expect another value; the legacy
		// caption keeps Open despite its title-value and draws a plain Title.
		bool plainValue;
	} cases[] = {
	    {"<expand-caption name='Open' title='Mix' title-value='Name' title-just='right'/>",
	     "WidgetTitleGadget: Hilite ExpandTriangleWidget AuxStateTitle CaptionGadget", "OnOffSwitchImmediate",
	     "AuxStateTitle 1/1 j1 140/31", false},
	    {"<expand-caption-legacy name='Open' title='Mix' title-value='Name'/>",
	     "WidgetTitleGadget: Hilite ExpandTriangleWidget Title CaptionGadget", "OnOffSwitchImmediate",
	     "Title 1/1 j1 140/31", true},
	    {"<expand-caption-transit name='Open' title='Mix' persistence='Mixer/Open'/>",
	     "WidgetTitleGadget: Hilite ExpandTriangleWidget Title CaptionGadget", "ExpandCaptionTransitBehavior",
	     "Title 1/1 j1 140/31", true},
	    {"<expand-heading name='Open' title='Mix' title-value='Name'/>",
	     "WidgetTitleGadget: Hilite ExpandTriangleWidget AuxStateTitle", "OnOffSwitchImmediate", "AuxStateTitle 1/1 j1 140/31",
	     false},
	    {"<expand-heading title='Mix'/>", "WidgetTitleGadget: Title", "EmptyBehavior", "Title 1/1 j1 140/31", false},
	    {"<toggle-switch name='Open' title='Loop' title-just='right'/>", "TitleWidget: Hilite ToggleWidget Title",
	     "OnOffSwitch", "Title 0/0 j1 30/31", true},
	    {"<locale gadget-alignment='left'><toggle-switch name='Open' title-value='Name'/></locale>",
	     "WidgetTitle: Hilite ToggleWidget AuxStateTitle", "OnOffSwitch", "AuxStateTitle 0/0 j1 30/31", false},
	    {"<locale gadget-alignment='right'><toggle-switch name='Open'/></locale>", "TitleWidget: Hilite ToggleWidget Title",
	     "OnOffSwitch", "Title 0/0 j1 30/31", true},
	    {"<locale gadget-alignment='top'><toggle-switch name='Open'/></locale>", "TitleWidget: Hilite ToggleWidget Title",
	     "OnOffSwitch", "Title 0/0 j1 30/31", true},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(c.element);
		EXPECT_EQ(describe(view.get()), c.built) << c.element;
		EXPECT_EQ(behaviorOf(view.get()), c.behavior) << c.element;
		EXPECT_EQ(styles(view.get()), c.styles) << c.element;
		// Leaves out the heading without a name, which has nothing to bind, so its plainValue is
		// not examined.
		if(std::string(c.element).find("name='Open'") != std::string::npos)
			EXPECT_EQ(boundToOpen(view.get()), c.plainValue) << c.element;
	}
}

// A caption collapsed and expanded differs in its triangle only; a click toggles the toggle
// switch, whose knob then stands elsewhere.
TEST_F(CaptionCreatorsTest, ACaptionAndAToggleDrawTheirState)
{
	// A plain pointer is enough, as the controller's map keeps the value alive through the test.
	Binding::Value* open = skinController->values["Open"];
	auto pictureOf = [&](const std::string& element, int32 width, const char* name) {
		IPtr<UView> view = build(element);
		EXPECT_TRUE(uniControlOf(view.get())) << element;
		// The local pointer drops its reference when the lambda returns; this extra one is for the
		// window, which still shows the view afterwards and takes the click below.
		view->addRef();
		closeWindow();
		openInWindow(view.get(), width, 25);
		return picture(name);
	};
	// Counts the differing pixels of the columns from left up to but not including right, over the
	// window's 25 rows. The ranges 0 to 25 and 25 to 200 thus cover a caption without sharing a
	// column.
	auto differing = [](UBitmap& one, UBitmap& other, int32 left, int32 right) {
		int32 count = 0;
		for(int32 x = left; x < right; x++)
			for(int32 y = 0; y < 25; y++)
				count += ViewTesting::pixelOf(one, x, y) != ViewTesting::pixelOf(other, x, y);
		return count;
	};
	const std::string caption = "<expand-caption name='Open' title='Mixer' rect='0,0,200,25'/>";
	IPtr<UBitmap> collapsed = pictureOf(caption, 200, "caption-collapsed");
	// Set before the second view is built, so that the view comes up expanded without a click.
	open->setValue(1);
	IPtr<UBitmap> expanded = pictureOf(caption, 200, "caption-expanded");
	ASSERT_TRUE(collapsed && expanded);
	EXPECT_GT(differing(*collapsed, *expanded, 0, 25), 5) << "the triangle turned";
	EXPECT_EQ(differing(*collapsed, *expanded, 25, 200), 0) << "title and caption stay";

	// Back to 0 after the expanded picture; otherwise the toggle would start switched on and the
	// click would lead to 0.
	open->setValue(0);
	// Left alignment puts the widget before the title, which is why the click at x = 20 and the
	// compared columns 0 to 45 meet the toggle.
	IPtr<UBitmap> off = pictureOf("<locale gadget-alignment='left'><toggle-switch name='Open' title='Loop' rect='0,0,120,25'/></locale>",
	                              120, "toggle-off");
	press(20, 12);
	mouse(Record::kUp, 20, 12, 0);
	// y = 40 lies below the 25 high window: the pointer is away again before the second picture,
	// as it was for the first, so a highlight under the pointer does not count as a difference.
	mouse(Record::kMove, 115, 40, 0);
	EXPECT_EQ(open->getValue(), 1) << "the click toggled the value";
	// Taken from the window still open, since pictureOf would build a new view and not show the
	// one that was clicked.
	IPtr<UBitmap> on = picture("toggle-on");
	ASSERT_TRUE(off && on);
	EXPECT_GT(differing(*off, *on, 0, 45), 20) << "the toggle switched";
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
