// The labelled text entries and the info text built from skin nodes: the behaviour each entry
// gets with the text options its "focus" words give (the immediate one always updating while
// typing, the custom one reading none), and the info text's italic value in its justification
// and colours, without a title.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/appui/controls/IBehavior.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/core/Startup.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace LabelTextEntryTesting {

class LabelTextEntryTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		ASSERT_TRUE(runPreInitializers());
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::StringValue));
	}
	// The text options of the control's behaviour, -1 for a control without a behaviour or options.
	static int32 textOptionsOf(UView* view)
	{
		Controls::UniControl* control = uniControlOf(view);
		const TextCapture::Params* options =
		    control && control->getBehavior() ? control->getBehavior()->getTextOptions() : nullptr;
		return options ? options->options : -1;
	}
};

TEST_F(LabelTextEntryTest, EachEntryGetsItsBehaviourAndTheTextOptionsItReads)
{
	const struct
	{
		const char* element;
		const char* behavior;
		int32 options;
	} cases[] = {
	    {"<label-text-entry name='Name' title='Name'/>", "TextEntry", 0},
	    {"<label-text-entry name='Name' title='Name' focus='prime password close-window'/>", "TextEntry", 0x62},
	    {"<label-text-entry name='Name' focus='double-click|always-update immediate-update'/>", "TextEntry", 0x1C},
	    {"<label-text-entry-immediate name='Name' title='Name'/>", "TextEntry", 0x08},
	    {"<label-text-entry-immediate name='Name' focus='prime'/>", "TextEntry", 0x0A},
	    {"<label-text-entry-immediate name='Name' focus='immediate-update'/>", "TextEntry", 0x08},
	    {"<label-text-entry-custom name='Name' title='Name' focus='prime password'/>", "OptionCustom", 0},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		IPtr<UView> view = build(c.element);
		ASSERT_TRUE(uniControlOf(view.get())) << dump(view.get());
		EXPECT_EQ(behaviorOf(view.get()), c.behavior);
		EXPECT_EQ(textOptionsOf(view.get()), c.options);
	}
}

// The three entries share one body: with the same node only the behaviour differs.
TEST_F(LabelTextEntryTest, TheEntriesShareTheLabelledBody)
{
	for(const char* attributes : {" name='Name' title='Name' symbol='x'/>", " name='Name'/>"})
	{
		SCOPED_TRACE(attributes);
		std::string body = dump(build(std::string("<label-text-entry") + attributes).get());
		ASSERT_EQ(body.rfind("report", 0), std::string::npos) << body;
		const size_t behaviour = body.find(" TextEntry");
		ASSERT_NE(behaviour, std::string::npos) << body;
		EXPECT_EQ(dump(build(std::string("<label-text-entry-immediate") + attributes).get()), body);
		body.replace(behaviour, 10, " OptionCustom");
		EXPECT_EQ(dump(build(std::string("<label-text-entry-custom") + attributes).get()), body);
	}
}

TEST_F(LabelTextEntryTest, TheInfoTextShowsItsValueInItalicsWithoutATitle)
{
	const struct
	{
		const char* element;
		const char* built;
	} cases[] = {
	    {"<info-text name='Name'/>", "Info EmptyBehavior: Value#4{2/2 j0x2 141/31}"},
	    {"<info-text name='Name' title='Hidden' symbol='x' value-just='left'/>", "Info EmptyBehavior: Value#4{2/2 j0x1 141/31}"},
	    {"<info-text name='Name' value-just='center'/>", "Info EmptyBehavior: Value#4{2/2 j0x0 141/31}"},
	    {"<info-text/>", "Info EmptyBehavior: Value#4{2/2 j0x2 141/31}"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(dump(build(c.element).get()), c.built) << c.element;
}

} // namespace LabelTextEntryTesting
} // namespace Quillmark::AppUI::CreatorTesting
