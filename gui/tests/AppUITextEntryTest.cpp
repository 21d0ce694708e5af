// Text entries and search fields on the headless platform: the edit that the focus starts and
// commits, the focus actions, the clear widget while typing and over an aux-value proxy, the
// edit field's text offset, "prime" and the clear widget's tip.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/appui/controls/SearchField.h"
#include "gui/appui/controls/TextEntry.h"
#include "gui/appui/core/FocusPrimer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/plugview/UPlugView.h"
#include "platform/headless/HeadlessControls.h"
#include "ui/platform/IPlugView.h"

#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace TextEntryTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;
using StandIn = UI::Platform::Headless::StandInTextField;
using Log = std::vector<std::string>;

// Passed to key() as the virtual key, with character 0, to end an edit the way the Return key
// does.
constexpr uint8 kReturn = 4;

// A text that logs each commit with the text it commits.
class LoggingString : public Binding::StringValue
{
public:
	// The line is logged before the base class commits, so it holds the text as it stood when the
	// commit was asked for.
	void commit() override
	{
		std::string utf8;
		// Each UTF-16 unit is cut to one char, which is right for the ASCII texts typed here and
		// for nothing else. An empty text, null or not, logs "commit " with its trailing space.
		for(const char16* unit = getText().text16(); unit && *unit; ++unit)
			utf8 += char(*unit);
		log.push_back("commit " + utf8);
		StringValue::commit();
	}
	Log log;
};

// The edits and plain sets of a trigger value.
class PulseLog : public Binding::IntValue
{
public:
	// The range 0 to 1 makes 1 the maximum, which is the value a pulse edits to.
	PulseLog() : IntValue(0, 1) {}
	// Logged before the base call, because the base then calls the overridden setValue: one edit
	// to 1 reads "edit 1", "set 1". A plain set leaves a "set" line alone, which is how the two
	// are told apart.
	void performEdit(int32 value) override
	{
		log.push_back("edit " + std::to_string(value));
		IntValue::performEdit(value);
	}
	void setValue(int32 value) override
	{
		log.push_back("set " + std::to_string(value));
		IntValue::setValue(value);
	}
	Log log;
};

// The control is 200 × 20 at (10, 10); the clear widget is its right 20 pixels.
class AppUITextEntryTest : public ValueBehaviorTest
{
protected:
	void SetUp() override
	{
		ValueBehaviorTest::SetUp();
		Model::registerDefaultEventQueue(*application, Model::getNoQueueWorker());
	}
	// The window closes before the fixture lets go of the behavior that its control uses. The
	// primer is a shared instance and is emptied so that no primed entry reaches the next test.
	// The base class comes last, since the queue is still to be removed from its application.
	void TearDown() override
	{
		closeWindow();
		behavior.reset();
		Helpers::FocusPrimer::instance().clear();
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		ValueBehaviorTest::TearDown();
	}
	// Made is the behavior class under test. Part rectangles are relative to the control, so with
	// the default map a point at x = 190 hits the clear widget and one at x = 50 misses it.
	template <class Made>
	UniControl* open(Binding::Value* value, uint8 options = 0, std::map<uint8, Rect> parts = {{6, Rect(180, 0, 200, 20)}})
	{
		TextCapture::Params params;
		params.options = options;
		// This drops the fixture's reference to the previous behavior, so a test that opens a
		// second control calls closeWindow first.
		behavior = Core::ReferencePtr<BehaviorCommon>::adopt(new Made(params));
		return openControl(value, behavior, Rect(0, 0, 200, 20), parts);
	}
	// An open edit shows up as a UPlugView somewhere in the window, so 0 means no edit and 1 means
	// exactly one.
	size_t editors() { return controlWindow->findViewsOfClass("UPlugView", true).size(); }
	// Returns null when no edit is open. The reference that queryInterface adds is given back at
	// once, so the pointer is borrowed and must not be kept once the edit closes.
	StandIn* field()
	{
		auto found = controlWindow->findViewsOfClass("UPlugView", true);
		if(found.empty())
			return nullptr;
		void* object = nullptr;
		auto* plug = static_cast<UPlugView*>(found.front().get())->getPlugView();
		if(!plug || plug->queryInterface(UI::Platform::ITextEditField::iid, &object) != ResultOk)
			return nullptr;
		auto* face = static_cast<UI::Platform::ITextEditField*>(object);
		face->release();
		// The downcast relies on the headless platform, whose text fields are StandInTextField
		// objects.
		return static_cast<StandIn*>(face);
	}
	void key(char16 character, uint8 virtualKey = 0)
	{
		auto found = controlWindow->findViewsOfClass("UPlugView", true);
		// A fatal assertion leaves only this function, so a test that types without an open edit
		// fails here and then carries on.
		ASSERT_FALSE(found.empty());
		static_cast<UPlugView*>(found.front().get())->getPlugView()->handleKeyDown(character, virtualKey, 0);
	}
	void type(const std::u16string& text)
	{
		for(char16 unit : text)
			key(unit);
	}

	Core::ReferencePtr<BehaviorCommon> behavior;
};

// The behavior passes through three states: at rest and while editing it offers no focus action,
// and with the focus but no open edit it offers action 3.
TEST_F(AppUITextEntryTest, TheFocusEditsAndCommits)
{
	for(bool search : {false, true})
	{
		SCOPED_TRACE(search ? "search field" : "text entry");
		IPtr<LoggingString> text = owned(new LoggingString);
		search ? open<SearchField>(text) : open<TextEntry>(text);
		EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{});
		EXPECT_EQ(behavior->performFocusAction(3, 0), 1) << "at rest nothing is done";

		behavior->focusGained(0);
		EXPECT_EQ(editors(), 1u) << "the focus edits at once";
		EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{}) << "none while editing";
		type(u"ab");
		key(0, kReturn);
		EXPECT_EQ(editors(), 0u);
		EXPECT_EQ(text->log, Log{"commit ab"});
		EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{3});
		// The result is 1 for an action that was not taken and 0 for one that was.
		EXPECT_EQ(behavior->performFocusAction(4, 0), 1);
		EXPECT_EQ(behavior->performFocusAction(3, 0), 0);
		EXPECT_EQ(editors(), 1u) << "action 3 edits again";
		key(0, kReturn);
		// The point lies on the search field's clear widget, where a press alone does nothing. For
		// the text entry it is ordinary area and starts the edit.
		down(*behavior, 190, 10);
		EXPECT_EQ(editors(), search ? 0u : 1u) << "a press edits again, not on the clear widget";
		// The text entry is already editing at this point, so the count of 1 also shows that a
		// second press opens no second field.
		down(*behavior, 50, 10);
		EXPECT_EQ(editors(), 1u);
		type(u"c");
		behavior->focusLost(0);
		EXPECT_EQ(editors(), 0u);
		// Return commits also an unchanged text; a new edit starts with its text selected.
		EXPECT_EQ(text->log, (Log{"commit ab", "commit ab", "commit c"})) << "the lost focus commits";
		EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{}) << "at rest again";
		closeWindow();
	}
}

TEST_F(AppUITextEntryTest, TheClearWidgetCommitsEmptiesAndEditsOn)
{
	IPtr<LoggingString> text = owned(new LoggingString);
	open<SearchField>(text);
	behavior->focusGained(0);
	type(u"abc");
	// "abc" is still uncommitted when the widget is released. The running edit is committed first,
	// then the emptied text, and only then does the new edit begin.
	up(*behavior, 190, 10);
	EXPECT_EQ(text->log, (Log{"commit abc", "commit "}));
	EXPECT_EQ(editors(), 1u) << "a new edit";
	ASSERT_NE(field(), nullptr);
	EXPECT_EQ(field()->contents(), u"");
	up(*behavior, 50, 10);
	EXPECT_EQ(text->log.size(), 2u) << "a release elsewhere clears nothing";
	closeWindow();

	// Over an aux-value proxy the first aux value is pulsed instead.
	IPtr<Binding::IntValue> main = owned(new Binding::IntValue(0, 1));
	IPtr<PulseLog> trigger = owned(new PulseLog);
	IPtr<Values::AuxValueProxy> proxy =
	    Values::createAuxValueProxy(Values::AuxValueSpec(main), Values::AuxValueSpec(trigger, "clear"));
	open<SearchField>(proxy);
	behavior->focusGained(0);
	up(*behavior, 190, 10);
	EXPECT_EQ(trigger->log, (Log{"edit 1", "set 1", "set 0"})) << "an edit to the maximum (which sets), then a plain set";
	EXPECT_EQ(main->getValue(), 0);
	EXPECT_EQ(editors(), 1u);
}

// The control is 20 high, so the plain offset is 20 / 4 = 5. A symbol at the left edge or a
// separate text-entry part brings it to 0, while a symbol at the right edge changes nothing.
TEST_F(AppUITextEntryTest, TheTextOffsetIsAQuarterOfTheHeightUnlessASymbolCutsTheLeft)
{
	struct Case
	{
		const char* what;
		std::map<uint8, Rect> parts;
		int32 offset;
	};
	const Case cases[] = {
	    {"no symbol", {}, 5},
	    {"a symbol on the right", {{8, Rect(180, 0, 200, 20)}}, 5},
	    {"a symbol on the left", {{8, Rect(0, 0, 20, 20)}}, 0},
	    {"a text-entry part", {{10, Rect(30, 0, 150, 20)}}, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::StringValue> text = owned(new Binding::StringValue);
		open<TextEntry>(text, 0, c.parts);
		behavior->focusGained(0);
		ASSERT_NE(field(), nullptr);
		EXPECT_EQ(field()->getHorizontalOffset(), c.offset);
		closeWindow();
	}
}

TEST_F(AppUITextEntryTest, APrimedEntryTakesTheFocusWhenItsWindowBecomesKey)
{
	IPtr<Binding::StringValue> text = owned(new Binding::StringValue);
	UniControl* control = open<TextEntry>(text, TextCapture::Params::kPrime);
	// The window is deactivated first so that the activation after it is a real change. Both are
	// only posted and take effect in processAll.
	controller->postActivation(platform, false);
	controller->processAll();
	controller->postActivation(platform, true);
	controller->processAll();
	// Runs until a pass handles no job, since one job may queue another.
	while(Threading::getJobQueue().processAll() > 0)
	{
	}
	EXPECT_TRUE(control->isFocusView() || editors() == 1u);
	EXPECT_EQ(editors(), 1u) << "and edits";
}

TEST_F(AppUITextEntryTest, TheClearTipShowsOnlyOverTheWidget)
{
	IPtr<Binding::StringValue> text = owned(new Binding::StringValue);
	open<SearchField>(text);
	String tip;
	EXPECT_FALSE(behavior->getTooltip(tip, Point(50, 10)));
	ASSERT_TRUE(behavior->getTooltip(tip, Point(190, 10)));
	EXPECT_EQ(std::u16string(tip.text16()), u"Clear Search");
	// This query takes no point, so it is true for the behavior as a whole even though the tip
	// itself depends on the position.
	EXPECT_TRUE(behavior->hasTooltip());
}

} // namespace TextEntryTesting
} // namespace Quillmark::AppUI::Controls
