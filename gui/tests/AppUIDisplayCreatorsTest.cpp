// The display and text-entry creators built from skin nodes: state symbols and texts, status-line
// displays, value displays, text entries and the search field, read back through the one-line
// dump; the search field's defaults written into its node; the text options of the entries.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/appui/builder/DisplayCreators.h"
#include "gui/appui/controls/IBehavior.h"
#include "gui/appui/controls/TextCaptureParams.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

class DisplayCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({
		    {"state-symbol", &createStateSymbol},
		    {"state-text-value", &createStateTextValue},
		    {"status-line-display", &createStatusLineDisplay},
		    {"status-line-onoff-display", &createStatusLineOnoffDisplay},
		    {"text-display", &createTextDisplay},
		    {"text-display-block", &createTextDisplayBlock},
		    {"text-display-markdown-block", &createTextDisplayMarkdownBlock},
		    {"text-entry", &createTextEntry},
		    {"text-entry-custom", &createTextEntryCustom},
		    {"text-entry-immediate", &createTextEntryImmediate},
		    {"text-search", &createTextSearch},
		});
		skinController->values["Level"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 100)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
		auto text = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"on air")));
		text->setType(3);
		skinController->values["Text"] = text;
		CmVariant nothing;
		nothing.setString8("", true);
		auto* empty = new UIWizardVariable("[e]", nothing);
		wizard.pushVariable(empty);
		empty->release();
	}
	void TearDown() override
	{
		wizard.popVariable();
		CreatorTest::TearDown();
	}
};

TEST_F(DisplayCreatorsTest, TheNodeChoosesTheComposition)
{
	const struct
	{
		const char* element;
		const char* built;
	} cases[] = {
	    // State symbols: the title beside the symbol, a text value's own text in its place, the
	    // symbol alone when the title expands to nothing; the spacer state also on an error.
	    {"<state-symbol name='Level' symbol='x' title='Rec' title-just='right'/>",
	     "SymbolTitle EmptyBehavior +0x8000: Symbol#8{134/135/136} Title#3{2/2 j0x2 30/31}"},
	    {"<state-symbol name='Text' symbol='x' title='Rec'/>",
	     "SymbolTitle EmptyBehavior +0x8000: Symbol#8{134/135/136} Value#4{2/2 j0x1 30/31}"},
	    {"<state-symbol name='Level' symbol='x' title='[e]'/>", "Symbol EmptyBehavior +0x8000: Symbol#8{134/135/136}"},
	    {"<state-symbol name='Text' title='Rec'/>", "report: No Symbol?"},
	    {"<state-text-value name='Level' title='ignored'/>", "Value EmptyBehavior: StateValue#4{0/0 j0x2 71/72}"},
	    // Status lines: the bold state text takes "string-color" only without a symbol; only
	    // the push variant keeps the value-not-0 look off; a symbol alone is not enough.
	    {"<status-line-display name='Level' title='T' symbol='x' string-color='red|blue' title-just='right'/>",
	     "GadgetSymbolTitleValue PushSwitch -0x200: "
	     "SwitchGadget#5(Title#3{0/0 j0x1 30/31} StateValue#4{1/1 j0x1 30/31} Symbol#8{137/138/139})"},
	    {"<status-line-onoff-display name='Level' title='T' string-color='red|blue'/>",
	     "GadgetTitleValue OnOffSwitch: SwitchGadget#5(Title#3{0/0 j0x1 30/31} StateValue#4{1/1 j0x1 30/31 c2})"},
	    {"<status-line-display name='Level' title-value='Name'/>",
	     "GadgetTitleValue PushSwitch -0x200: SwitchGadget#5(AuxStateTitle#3{0/0 j0x1 30/31} StateValue#4{1/1 j0x1 30/31})"},
	    {"<status-line-onoff-display name='Level' symbol='x'/>", "report: No Symbols? No Title?"},
	    // Displays.
	    {"<text-display name='Level'/>",
	     "OptTitleGadgetOptSymbolValueWidget EmptyBehavior: DisplayValueGadget#5(Value#4{0/0 j0x1 30/31})"},
	    {"<text-display name='Level' title-value='Name' symbol='x' title-just='right' value-just='right'/>",
	     "OptTitleGadgetOptSymbolValueWidget EmptyBehavior: AuxStateTitle#3{0/0 j0x2 30/31} "
	     "DisplayValueGadget#5(Symbol#8{137/138/139} Value#4{0/0 j0x2 30/31})"},
	    {"<text-display-block name='Level' value-just='right'/>",
	     "ValueBlock EmptyBehavior +0x1000: DisplayValueGadget#5(ValueLines#4{0/0 j0x50 30/31})"},
	    {"<text-display-block name='Level' title-just='right'/>",
	     "ValueBlock EmptyBehavior +0x1000: DisplayValueGadget#5(ValueLines#4{0/0 j0x12 30/31})"},
	    {"<text-display-markdown-block name='Level'/>", "ValueBlock none +0x8: ValueMarkdown#4{0/0 j0x1 30/31}"},
	    // Entries: an (empty) title beside the gadget.
	    {"<text-entry name='Text'/>",
	     "OptTitleGadgetOptSymbolValueWidget TextEntry -0x200: Title#3{0/0 j0x1 30/31} ValueGadget#5(Value#4{0/0 j0x1 30/31})"},
	    {"<text-entry-custom name='Text' title='T' symbol='x'/>",
	     "OptTitleGadgetOptSymbolValueWidget OptionCustom -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Symbol#8{137/138/139} Value#4{0/0 j0x1 30/31})"},
	    {"<text-search name='Text'/>",
	     "OptTitleGadgetOptSymbolValueWidget SearchField -0x200: Title#3{0/0 j0x1 30/31} "
	     "ValueGadget#5(Symbol#8{137/138/139} Value#4{0/0 j0x1 30/31} TextEntryNullRenderer#10) RemoveWidget#6"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(dump(build(c.element).get()), c.built) << c.element;
}

TEST_F(DisplayCreatorsTest, TheSearchFieldWritesItsDefaultsIntoItsNode)
{
	const struct
	{
		const char* element;
		const char* symbol;
		const char* placeholder;
		const char* symbolColor;
	} cases[] = {
	    {"<text-search name='Text'/>", "widgetSearchGlyph%80", "Search", "none|sequencer.warning"},
	    {"<text-search name='Text' symbol='lens' placeholder='Find' symbol-color='red'/>", "lens", "Find", "red"},
	    {"<text-search name='Text' symbol='' placeholder=''/>", "widgetSearchGlyph%80", "Search",
	     "none|sequencer.warning"},
	};
	for(const auto& c : cases)
	{
		FTagNode* node = parse(c.element);
		ASSERT_TRUE(node);
		IPtr<UView> view = owned(static_cast<UView*>(createTextSearch(CreatorParams(node, skinController.get()))));
		EXPECT_TRUE(uniControlOf(view.get())) << c.element;
		EXPECT_STREQ(node->getAttributeText("symbol"), c.symbol) << c.element;
		EXPECT_STREQ(node->getAttributeText("placeholder"), c.placeholder) << c.element;
		EXPECT_STREQ(node->getAttributeText("symbol-color"), c.symbolColor) << c.element;
	}
}

// The immediate entry always updates while typing; the search field too; the custom entry has
// a popup and reads no "focus" at all.
TEST_F(DisplayCreatorsTest, TheEntriesTextOptions)
{
	auto options = [&](const char* element) {
		IPtr<UView> view = build(element);
		Controls::UniControl* control = uniControlOf(view.get());
		if(!control || !control->getBehavior())
			return -1;
		const TextCapture::Params* params = control->getBehavior()->getTextOptions();
		return params ? int32(params->options & (TextCapture::Params::kImmediateUpdate | TextCapture::Params::kPassword))
		              : -2;
	};
	EXPECT_EQ(options("<text-entry name='Text'/>"), 0);
	EXPECT_EQ(options("<text-entry name='Text' focus='immediate-update'/>"), 8);
	EXPECT_EQ(options("<text-entry-immediate name='Text'/>"), 8);
	EXPECT_EQ(options("<text-entry-immediate name='Text' focus='password'/>"), 8 | 64);
	EXPECT_EQ(options("<text-search name='Text'/>"), 8);
	EXPECT_EQ(options("<text-entry-custom name='Text' focus='password'/>"), 0);
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
