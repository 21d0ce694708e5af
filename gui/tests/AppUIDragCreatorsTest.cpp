// The drag control creators from skin nodes: the drag marker and widget with the attributes they
// read (whole "mode" words only), and the layouts and renderers of the drag starter and the drag
// token by title, symbol, string value and "aux-value".

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "graphics/UCursor.h"
#include "gui/appui/builder/DragCreators.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/views/DragComponent.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Registers the four drag creators under their element names and builds views from short skin
// elements through the base fixture. Markers and widgets are checked as components by their
// attributes. Starters and tokens are compared as text that names the layout, gadgets and styles,
// or the report shown when something needed is lacking. The two values below decide which of these
// a token becomes.
class DragCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"drag-marker", &createDragMarker},
		               {"drag-widget", &createDragWidget},
		               {"drag-starter", &createDragStarter},
		               {"drag-token", &createDragToken}});
		// A number and a text: a token can show "Text" by its value, while a token on "Slot" needs
		// a title.
		skinController->values["Slot"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		skinController->values["Text"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"Kick")));
	}
};

TEST_F(DragCreatorsTest, MarkerAndWidgetTakeTheirAttributesAndOnlyTheMarkerTheTooltip)
{
	// Both types get the same attributes, so a difference in the result comes from the type alone.
	const std::string attributes = "name='Slot' unit-size='2,1' mode='allow-copy current' source='a|b' target='c' "
	                               "cursor='pointhand' tip='Move it'";
	for(const char* type : {"drag-marker", "drag-widget"})
	{
		SCOPED_TRACE(type);
		IPtr<UView> view = build("<" + std::string(type) + " " + attributes + "/>");
		auto* component = dynamic_cast<DragComponent*>(view.get());
		ASSERT_TRUE(component);
		const bool marker = std::string(type) == "drag-marker";
		EXPECT_EQ(component->isA(), std::string(marker ? "DragMarker" : "DragWidget"));
		// One unit is 25 pixels here, so 2 by 1 units give 50 × 25.
		EXPECT_EQ(component->getFrameRect(), Rect(0, 0, 50, 25)) << "the unit size in pixels";
		// The pointer must match: the component binds the controller's value itself, not a copy.
		EXPECT_EQ(component->getValue(), skinController->values["Slot"].get());
		EXPECT_EQ(component->getMode(), DragComponent::kAllowCopy | DragComponent::kCurrent);
		EXPECT_EQ(component->getSourceTags(), (std::vector<std::string>{"a", "b"}));
		EXPECT_EQ(component->getTargetTags(), (std::vector<std::string>{"c"}));
		EXPECT_EQ(component->getCursor(), UCursor::getNamedCursor("pointhand"));
		EXPECT_EQ(std::string(component->getTooltipText().text8()), marker ? "Move it" : "");
	}
	IPtr<UView> bare = build("<drag-widget/>");
	auto* component = dynamic_cast<DragComponent*>(bare.get());
	ASSERT_TRUE(component) << "missing attributes are no error";
	EXPECT_EQ(component->getMode(), 0);
	EXPECT_TRUE(component->getSourceTags().empty());
	EXPECT_EQ(component->getCursor(), UCursor::getNamedCursor("movehand"));
}

TEST_F(DragCreatorsTest, ModeWordsCountOnlyWhole)
{
	// The flags are written as numbers to pin the bit of each word. Space, bar and comma separate
	// words but a hyphen does not, so "filled-current" is one unknown word and gives 0. "unfilled"
	// and "touching" merely contain or end a known word and give 0 too.
	const struct
	{
		const char* mode;
		int32 flags;
	} cases[] = {
	    {"filled current", 0x2 | 0x8},
	    {"filled-current", 0},
	    {"unfilled", 0},
	    {"framed|neutral", 0x1 | 0x4},
	    {"ignore-touching,allow-copy", 0x10 | 0x20},
	    {"touching", 0},
	    {"", 0},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(std::string("<drag-marker mode='") + c.mode + "'/>");
		auto* component = dynamic_cast<DragComponent*>(view.get());
		ASSERT_TRUE(component);
		EXPECT_EQ(component->getMode(), c.flags) << c.mode;
	}
}

TEST_F(DragCreatorsTest, StarterAndTokenCompositions)
{
	// Given as a child property, not as an attribute. Its presence is what adds the remove widget
	// to a token.
	const std::string auxValue = "<property name='aux-value' value='1'/>";
	// A starter cannot do without a symbol, and a title is extra. A token needs a title or a
	// string value: on "Text" it shows the value with the symbol, while on "Slot" the title "Kick"
	// is shown and the symbol is left out. A symbol alone on "Slot" ends in a report.
	const struct
	{
		std::string element;
		const char* built;
		const char* styles;
	} cases[] = {
	    {"<drag-starter name='Slot' title='Pads' symbol='x'/>", "GadgetSymbolTitle: Title DragStarterGadget(Symbol)",
	     "Title 0/0 j1 30/31 Symbol 137/138/139"},
	    {"<drag-starter name='Slot' symbol='x'/>", "GadgetSymbol: DragStarterGadget(Symbol)", "Symbol 137/138/139"},
	    {"<drag-starter name='Slot' title='Pads'/>", "report: No Title? No Symbol?", ""},
	    {"<drag-token name='Text' symbol='x'>" + auxValue + "</drag-token>",
	     "GadgetOptSymbolOptTitleValueWidget: ValueGadget(Value Symbol) RemoveWidget", "Value 0/0 j1 30/31 Symbol 137/138/139"},
	    {"<drag-token name='Text' symbol='x'/>", "GadgetTitle: ValueGadget(Value Symbol)",
	     "Value 0/0 j1 30/31 Symbol 137/138/139"},
	    {"<drag-token name='Slot' title='Kick' symbol='x'>" + auxValue + "</drag-token>",
	     "GadgetTitleWidget: ValueGadget(Title) RemoveWidget", "Title 0/0 j1 30/31"},
	    {"<drag-token name='Slot' title='Kick'/>", "GadgetTitle: ValueGadget(Title)", "Title 0/0 j1 30/31"},
	    {"<drag-token name='Slot' symbol='x'>" + auxValue + "</drag-token>", "report: No Title? No String-Value?", ""},
	    {"<drag-token name='Slot' symbol='x'/>", "report: No Title? No String-Value?", ""},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		IPtr<UView> view = build(c.element);
		EXPECT_EQ(describe(view.get()), c.built);
		EXPECT_EQ(styles(view.get()), c.styles);
		// A report has no control inside, so there is no behaviour to ask for.
		if(uniControlOf(view.get()))
			EXPECT_EQ(behaviorOf(view.get()), c.element.find("starter") != std::string::npos ? "DragStarter" : "DragToken");
	}
}

TEST_F(DragCreatorsTest, ARemovableTokenWithStringValueAndSymbolKeepsTheWidgetAtTheRight)
{
	IPtr<UView> view = build("<drag-token name='Text' size='0,0,200,25' symbol='x'><property name='aux-value' value='1'/></drag-token>");
	Controls::UniControl* control = uniControlOf(view.get());
	ASSERT_TRUE(control);
	// The window has the size of the control, so the part below is measured in a layout of 200 ×
	// 25.
	openInWindow(control, 200, 25);
	picture("drag-token");
	// Starts out empty, so the comparison fails if the renderer does not fill it in.
	Rect widget;
	control->getPartRect(Renderers::kWidgetPart, widget);
	// A square as wide as the control is high, at the right edge: 200 - 25 = 175.
	EXPECT_EQ(widget, Rect(175, 0, 200, 25));
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
