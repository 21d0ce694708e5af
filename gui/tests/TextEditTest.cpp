/*
 * Opens a text control's platform field in a headless window and checks which ways of ending the
 * edit carry the typed text into the bound value. Most tests follow one path: add the control to a
 * window, call showPlatformEdit, put text straight into the platform field, then end the edit by a
 * key, by focus loss or by commitEdit. The value is the shared state: the control parses into it,
 * listeners are told about it, and the tests read the result from it. The remaining tests keep the
 * field closed and look at keys, focus and clicks alone.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEdit.h"
#include "gui/menus/UKeyCode.h"
#include "gui/values/FloatValue.h"
#include "gui/view/ViewFilters.h"
#include "platform/headless/HeadlessControls.h"
#include "ui/platform/IPlugView.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace TextEditTesting {

constexpr uint8 kReturn = 4;
constexpr uint8 kEscape = 6;
constexpr uint8 kUp = 12;
constexpr uint8 kDown = 14;
constexpr uint8 kEnter = 19;

// Counts the edits a value reports to its listener.
class CommitCounter : public CmObject
{
public:
	// Counts whatever message number arrives, so a second notice for one edit would turn an
	// expected 1 into 2.
	void update(CmObject*, int32) override { commits++; }
	// The returned pointer adds no reference; the counter has to stay alive for as long as it is
	// registered.
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	int32 commits = 0;
};

std::u16string fieldText(UTextEdit& edit)
{
	String text;
	edit.getFieldText(text);
	// A null text16() becomes an empty string, because constructing a std::u16string from a null
	// pointer is undefined.
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

void type(UTextEdit& edit, const std::u16string& text)
{
	// Writes past the control, straight into the platform field; the live update test therefore
	// calls onTextChanged itself afterwards.
	edit.getField()->setText(text.c_str(), uint32(text.size()));
}

// Presses a key in the open field, the way the platform delivers it.
void pressInField(UTextEdit& edit, uint8 virtualKey)
{
	void* object = nullptr;
	// The reference obtained here is dropped before the key is sent, so a key that closes the
	// field may destroy it during handleKeyDown. Nothing may touch plugView after that call.
	ASSERT_EQ(edit.getField()->queryInterface(IPlugView::iid, &object), ResultOk);
	auto* plugView = static_cast<IPlugView*>(object);
	// Only the control and its wrapper hold the field while the key runs.
	plugView->release();
	plugView->handleKeyDown(0, virtualKey, 0);
}

} // namespace TextEditTesting

using namespace TextEditTesting;
using TextEditTest = HeadlessTest;

TEST_F(TextEditTest, CommittingFollowsTheKeyAndTheStyle)
{
	enum How
	{
		kByReturn,
		kByEscape,
		kByFocusLoss
	};
	struct Case
	{
		// Printed with each failing check, since all cases share the same lines of test code.
		const char* name;
		int32 style;
		How how;
		std::u16string typed;
		// The number of notices expected from ending the edit, followed by the number the value
		// holds afterwards.
		int32 commits;
		int32 value;
	};
	// The value starts at 5, so typing "5" is the unchanged case. Plain Return still reports it
	// once, live update reports nothing, and focus loss reports it just when kAlwaysApply is set.
	// Escape drops the typed 9 and leaves 5 with no notice.
	const std::vector<Case> cases{
	    {"Return applies an unchanged text", 0, kByReturn, u"5", 1, 5},
	    {"Return with live update skips an unchanged text", UTextEdit::kLiveUpdate, kByReturn, u"5", 0, 5},
	    {"Return applies a new text", 0, kByReturn, u"7", 1, 7},
	    {"Escape leaves the value", 0, kByEscape, u"9", 0, 5},
	    {"focus loss skips an unchanged text", 0, kByFocusLoss, u"5", 0, 5},
	    {"focus loss applies a new text", 0, kByFocusLoss, u"8", 1, 8},
	    {"always apply on focus loss", UTextEdit::kAlwaysApply, kByFocusLoss, u"5", 1, 5},
	};
	for(const Case& c : cases)
	{
		CommitCounter counter;
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
		// Set before the listener is registered, so this first change does not count as a commit.
		value->setValue(5);
		value->setListener(counter.self(), 1, false);
		auto* edit = new UTextEdit(Rect(10, 10, 110, 30), c.style | int32(UTextDisplay::kNoTitle), value, nullptr);
		window->addView(edit);
		ASSERT_TRUE(edit->showPlatformEdit()) << c.name;
		EXPECT_EQ(fieldText(*edit), u"5") << c.name;
		type(*edit, c.typed);
		if(c.how == kByReturn)
			pressInField(*edit, kReturn);
		else if(c.how == kByEscape)
			pressInField(*edit, kEscape);
		else
			edit->focusLost();
		EXPECT_FALSE(edit->isEditing()) << c.name;
		EXPECT_EQ(edit->getFirstChild(), nullptr) << c.name << ": the field's wrapper is gone";
		EXPECT_EQ(counter.commits, c.commits) << c.name;
		EXPECT_EQ(value->getValue(), c.value) << c.name;
		// When removeView succeeds, the reference to the view is left to the test, which gives it
		// up here.
		if(window->removeView(edit))
			edit->release();
		// The counter is local to this pass, so it is unregistered while it still exists.
		value->setListener(nullptr, 0, false);
	}
}

// The placeholder is drawn faded while the field is empty; the field opened over it types in
// the display's own colour, opaque.
TEST_F(TextEditTest, AFieldOpenedOverItsPlaceholderTypesInTheFullTextColour)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue);
	// The cast gives both list entries the type const char16*; a bare nullptr would keep the
	// list's element type from being deduced. The null pass opens the field with no placeholder at
	// all.
	for(const char16* placeholder : {u"Filter by name", static_cast<const char16*>(nullptr)})
	{
		auto* edit = new UTextEdit(Rect(10, 10, 210, 34), UTextDisplay::kNoTitle, value, nullptr);
		edit->setPlaceholder(placeholder);
		window->addView(edit);
		ASSERT_TRUE(edit->showPlatformEdit());
		void* object = nullptr;
		ASSERT_EQ(edit->getField()->queryInterface(UI::Platform::ITextEditField::iid, &object), ResultOk);
		auto* field = static_cast<UI::Platform::Headless::StandInTextField*>(static_cast<UI::Platform::ITextEditField*>(object));
		field->release();
		// Shifting by 24 leaves the alpha byte, and 0xFF is fully opaque. A field that took over
		// the faded placeholder colour would give less.
		EXPECT_EQ(field->getTextColor() >> 24, 0xFFu) << (placeholder ? "with" : "without") << " a placeholder";
		edit->commitEdit();
		if(window->removeView(edit))
			edit->release();
	}
}

TEST_F(TextEditTest, LiveUpdateParsesEveryChange)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	auto* edit = new UTextEdit(Rect(10, 10, 110, 30), UTextEdit::kLiveUpdate | int32(UTextDisplay::kNoTitle), value, nullptr);
	window->addView(edit);
	ASSERT_TRUE(edit->showPlatformEdit());
	type(*edit, u"4");
	// With kLiveUpdate this notice alone brings the value to 4, while the field is still open and
	// nothing has been committed.
	edit->onTextChanged(edit->getField());
	EXPECT_EQ(value->getValue(), 4);
	// A value changed from elsewhere shows in the open field.
	value->setValue(12);
	// Called directly, so that the refresh of the field does not depend on when the value's own
	// notice is delivered.
	edit->update(value, 1);
	EXPECT_EQ(fieldText(*edit), u"12");
	edit->commitEdit();
}

TEST_F(TextEditTest, ATextFinerThanTheValueShowsIsReplacedByTheValueText)
{
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0.f, 10.f));
	value->setPrecision(2);
	auto* edit = new UTextEdit(Rect(10, 10, 110, 30), UTextDisplay::kNoTitle, value, nullptr);
	window->addView(edit);
	ASSERT_TRUE(edit->showPlatformEdit());
	edit->applyText(u"1.23456");
	String shown;
	value->toString(shown);
	// Still open, the field now shows the value's own text.
	EXPECT_TRUE(edit->isEditing());
	// Compared with the value's own text rather than a literal, so the test does not fix how two
	// decimals are rounded or printed.
	EXPECT_EQ(fieldText(*edit), std::u16string(shown.text16()));
	edit->commitEdit();
	// Closed, the value is parsed once more from its text and ends at that precision.
	edit->applyText(u"2.34567");
	String after;
	value->toString(after);
	IPtr<Binding::FloatValue> reparsed = owned(new Binding::FloatValue(0.f, 10.f));
	reparsed->fromString(after.text16());
	// Both numbers come from parsing the same text, so exact equality holds. Had the value kept
	// the digits behind its precision, it would still be 2.34567 and differ.
	EXPECT_EQ(value->getFloat(), reparsed->getFloat());
}

// A window or popup that listens to its field for keys hears them while the platform's field
// edits: Return and Enter once the typed text is the value's, the arrows before the field acts.
TEST_F(TextEditTest, KeyListenersHearTheKeysTypedIntoTheOpenField)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"old"));
	auto* edit = new UTextEdit(Rect(10, 10, 110, 30), UTextEdit::kKeysCloseWindow | int32(UTextDisplay::kNoTitle), value, nullptr);
	window->addView(edit);
	std::vector<std::u16string> heard;
	bool consume = true;
	// The lambda refers to heard, consume and value by reference, and changing consume later
	// changes the listener's answer. The returned handle is reset before the control is released.
	auto listener = ViewVirtualKeyListener::create(edit, {kReturn, kEnter, kDown}, [&] {
		heard.push_back(value->getText().text16());
		return consume;
	});

	for(uint8 key : {kReturn, kEnter})
	{
		ASSERT_TRUE(edit->showPlatformEdit());
		type(*edit, u"new");
		pressInField(*edit, key);
		EXPECT_FALSE(edit->isEditing()) << int(key);
	}
	// The first entry proves the order: had the listener run before the commit, it would have read
	// "old".
	EXPECT_EQ(heard, (std::vector<std::u16string>{u"new", u"new"}));
	EXPECT_FALSE(FMessenger::instance()->hasMessages(window->asUnknown(), "closeWindow")) << "the listener took Return";

	ASSERT_TRUE(edit->showPlatformEdit());
	// Down is heard as the third key, but it commits nothing and leaves the field open for the
	// Return that follows.
	pressInField(*edit, kDown);
	EXPECT_EQ(heard.size(), 3u);
	EXPECT_TRUE(edit->isEditing());

	// A listener that lets Return pass leaves it to the field: the window closes.
	consume = false;
	pressInField(*edit, kReturn);
	EXPECT_EQ(heard.size(), 4u);
	EXPECT_TRUE(FMessenger::instance()->hasMessages(window->asUnknown(), "closeWindow"));
	// Takes the pending close request out of the messenger, so that it cannot reach the fixture's
	// window later.
	FMessenger::instance()->removeMessages(window->asUnknown());
	listener.reset();
	if(window->removeView(edit))
		edit->release();
}

TEST_F(TextEditTest, AltUpStepsAClosedNumberField)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setType(2);
	value->setValue(3);
	auto* edit = new UTextEdit(Rect(10, 10, 110, 30), UTextDisplay::kNoTitle, value, nullptr);
	window->addView(edit);
	// Alt with Up steps the value from 3 to 4 without opening a field, and the control reports the
	// key as handled.
	EXPECT_TRUE(edit->onKeyDown(UKeyCode(0, kUp, UKeyCode::kOption)));
	EXPECT_EQ(value->getValue(), 4);
	EXPECT_FALSE(edit->isEditing());
	// Without Alt a closed field leaves the key to its parent.
	edit->onKeyDown(UKeyCode(0, kUp, 0));
	EXPECT_EQ(value->getValue(), 4);
}

TEST_F(TextEditTest, RightClickOnlyFieldsIgnoreLeftClicksAndFocus)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"x"));
	auto* edit = new UTextEdit(Rect(10, 10, 110, 30), UTextEdit::kRightClickOpens | int32(UTextDisplay::kNoTitle), value, nullptr);
	window->addView(edit);
	EXPECT_FALSE(edit->isFocusEnabled());
	EXPECT_FALSE(edit->acceptsFocus(0));
	// onMouseDown receives just a position; the pressed button is state kept by the controller, so
	// it is set first and cleared again at the end.
	controller->setMouseButtons(1);
	EXPECT_FALSE(edit->onMouseDown(Point(5, 5)));
	EXPECT_FALSE(edit->isEditing());
	controller->setMouseButtons(0);
}

TEST_F(TextEditTest, AReturnThatClosesTheWindowEndsCleanly)
{
	// This test uses a window of its own, because the Return key asks for the window around the
	// field to be closed.
	IPtr<UWindow> dialog = owned(new UWindow(Rect(200, 200, 400, 300), 0, u"dialog"));
	ASSERT_TRUE(dialog->open());
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"old"));
	auto* edit = new UTextEdit(Rect(10, 10, 150, 30), UTextEdit::kKeysCloseWindow | int32(UTextDisplay::kNoTitle), value, nullptr);
	dialog->addView(edit);
	ASSERT_TRUE(edit->showPlatformEdit());
	type(*edit, u"new");
	pressInField(*edit, kReturn);
	EXPECT_EQ(std::u16string(value->getText().text16()), u"new");
	// Runs what the key left pending. The IPtr keeps the window object alive through this, so
	// close can still be called on it whatever the flush did.
	controller->flush();
	dialog->close();
}

} // namespace Quillmark::HeadlessTesting
