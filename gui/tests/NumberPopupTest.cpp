// The number popup: digits typed while it is open build the number, Backspace takes the last
// one off, Return, Enter and Esc close it, and it closes by itself after its time-outs; the
// result reaches the caller exactly once, however the popup closed.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "gui/views/UPopupInput.h"

#include <limits>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace NumberPopupTesting {

struct Answer
{
	bool accepted;
	int32 value;
};

// Another window that takes the keys that reach it, as its text field would.
class KeyTakingWindow : public UWindow
{
public:
	KeyTakingWindow() : UWindow(Rect(400, 100, 600, 200), 0, u"other") {}
	bool onKeyDown(const UKeyCode& key) override
	{
		if(key.character)
			typed.push_back(char(key.character));
		return true;
	}
	std::string typed;
};

class NumberPopupTest : public ControlWindowTest
{
protected:
	void TearDown() override
	{
		if(IPtr<UWindow> popup = findPopup())
			popup->closeAndRelease();
		ControlWindowTest::TearDown();
	}

	UPopupInput::NumberPopupWindow* findPopup() const
	{
		return static_cast<UPopupInput::NumberPopupWindow*>(
		    desktop->findWindowByClassAndModel(UPopupInput::NumberPopupWindow::kClassName, nullptr));
	}
	// The window manager's request: flag 1, 2500 ms at first, 700 ms after a digit.
	void ask(int32 flags = UPopupInput::NumberInputParams::kEnabledMeansEntered, int32 timeout = 2500)
	{
		UPopupInput::NumberInputParams params;
		params.title = u"Workspace";
		params.flags = flags;
		params.timeout = timeout;
		params.digitTimeout = 700;
		UPopupInput::askNumber(params, [this](bool accepted, Binding::Value* value) {
			answers.push_back({accepted, value ? value->getValue() : -1});
		});
		controller->processAll();
	}
	void key(char16 character, uint8 virtualKey = 0, uint8 modifiers = 0)
	{
		controller->postKeyStroke(UKeyCode(character, virtualKey, modifiers).getRaw());
		controller->processAll();
		Testing::deliverDeferred();
	}
	void type(const char* digits)
	{
		for(; *digits; digits++)
			key(char16(*digits));
	}
	int32 shown() const
	{
		auto* popup = findPopup();
		if(!popup)
			return -1;
		UView* row = popup->getFirstChild();
		for(int32 index = 0; row && index < row->getChildCount(); index++)
			if(auto* display = objectCast<UControl>(row->getChild(index)))
				return display->getValue()->getValue();
		return -1;
	}

	std::vector<Answer> answers;
};

} // namespace NumberPopupTesting

using namespace NumberPopupTesting;

TEST_F(NumberPopupTest, DigitsBuildTheNumberBackspaceTakesThemOffAndReturnAnswersOnce)
{
	ask();
	UPopupInput::NumberPopupWindow* popup = findPopup();
	ASSERT_NE(popup, nullptr);
	EXPECT_TRUE(popup->isOpen());
	EXPECT_EQ(platformOf(*popup), controller->getKeyWindow()) << "the popup takes the keys";
	type("123");
	EXPECT_EQ(shown(), 123);
	key(0, UKeyCode::kBackspace);
	EXPECT_EQ(shown(), 12);
	// Modifiers do not matter; keypad digits count by their key.
	key(0, UKeyCode::kPad0 + 7, UKeyCode::kShift);
	EXPECT_EQ(shown(), 127);
	key(0, UKeyCode::kDelete);
	key(0, UKeyCode::kBackspace);
	key(0, UKeyCode::kBackspace);
	EXPECT_EQ(shown(), 0);
	// Back at 0 the flag says nothing was entered, so Return does not accept.
	key(0, UKeyCode::kReturn);
	ASSERT_EQ(answers.size(), 1u);
	EXPECT_FALSE(answers[0].accepted);
	EXPECT_EQ(findPopup(), nullptr);

	ask();
	type("42");
	key(0, UKeyCode::kEnter);
	ASSERT_EQ(answers.size(), 2u);
	EXPECT_TRUE(answers[1].accepted);
	EXPECT_EQ(answers[1].value, 42);

	ask();
	type("5");
	key(0, UKeyCode::kEscape);
	ASSERT_EQ(answers.size(), 3u);
	EXPECT_FALSE(answers[2].accepted) << "Esc never accepts";
	EXPECT_EQ(answers[2].value, 5);
	// Other keys go on to the normal dispatch and change nothing.
	timers.advance(5000);
	EXPECT_EQ(answers.size(), 3u);
}

TEST_F(NumberPopupTest, TheTimeOutsCloseThePopupOnTheirOwn)
{
	// Nothing typed: the first time-out closes, not accepted under flag 1.
	ask();
	timers.advance(2499);
	EXPECT_NE(findPopup(), nullptr);
	timers.advance(1);
	EXPECT_EQ(findPopup(), nullptr);
	ASSERT_EQ(answers.size(), 1u);
	EXPECT_FALSE(answers[0].accepted);

	// A digit shortens the wait to 700 ms, Backspace lengthens it to 2500 again.
	ask();
	timers.advance(1000);
	type("3");
	timers.advance(699);
	EXPECT_NE(findPopup(), nullptr);
	timers.advance(1);
	ASSERT_EQ(answers.size(), 2u);
	EXPECT_TRUE(answers[1].accepted);
	EXPECT_EQ(answers[1].value, 3);

	ask();
	type("34");
	key(0, UKeyCode::kBackspace);
	timers.advance(2499);
	EXPECT_NE(findPopup(), nullptr);
	timers.advance(1);
	ASSERT_EQ(answers.size(), 3u);
	EXPECT_TRUE(answers[2].accepted);
	EXPECT_EQ(answers[2].value, 3);

	// Without the flag the value is always enabled: the time-out accepts even 0.
	ask(0);
	timers.advance(2500);
	ASSERT_EQ(answers.size(), 4u);
	EXPECT_TRUE(answers[3].accepted);

	// A time-out of 0 never closes.
	ask(UPopupInput::NumberInputParams::kEnabledMeansEntered, 0);
	type("8");
	timers.advance(100000);
	EXPECT_NE(findPopup(), nullptr);
	EXPECT_EQ(answers.size(), 4u);
	key(0, UKeyCode::kReturn);
	ASSERT_EQ(answers.size(), 5u);
	EXPECT_TRUE(answers[4].accepted);
}

TEST_F(NumberPopupTest, ASecondRequestClosesTheFirstAndIsNotAccepted)
{
	ask();
	type("7");
	UPopupInput::NumberPopupWindow* first = findPopup();
	ASSERT_NE(first, nullptr);
	ask();
	EXPECT_EQ(findPopup(), nullptr) << "no second popup opens";
	ASSERT_EQ(answers.size(), 2u);
	// The first popup's close answers its request with what it had; the second is refused.
	EXPECT_FALSE(answers[0].accepted);
	EXPECT_EQ(answers[0].value, 7);
	EXPECT_FALSE(answers[1].accepted);
	EXPECT_EQ(answers[1].value, 0);
	timers.advance(5000);
	EXPECT_EQ(answers.size(), 2u);
}

TEST_F(NumberPopupTest, DigitsPastTheLargestNumberStayAtTheMaximum)
{
	ask();
	type("2147483647");
	EXPECT_EQ(shown(), std::numeric_limits<int32>::max());
	type("9");
	EXPECT_EQ(shown(), std::numeric_limits<int32>::max());
	key(0, UKeyCode::kBackspace);
	EXPECT_EQ(shown(), 214748364);
	type("99999");
	EXPECT_EQ(shown(), std::numeric_limits<int32>::max());

	// A value of a smaller range stops at its own maximum.
	IPtr<Binding::IntValue> small = owned(new Binding::IntValue(0, 50));
	UPopupInput::NumberInputParams params;
	findPopup()->closeAndRelease();
	UPopupInput::askNumberForValue(params, small, [this](bool accepted, Binding::Value* value) {
		answers.push_back({accepted, value->getValue()});
	});
	type("49");
	EXPECT_EQ(small->getValue(), 49);
	type("9");
	EXPECT_EQ(small->getValue(), 50);
}

TEST_F(NumberPopupTest, APopupClosedFromOutsideLetsTheKeysGoToOtherWindows)
{
	IPtr<KeyTakingWindow> other = owned(new KeyTakingWindow);
	other->open();

	ask();
	type("12");
	findPopup()->closeAndRelease();
	ASSERT_EQ(answers.size(), 1u);
	EXPECT_FALSE(answers[0].accepted);
	EXPECT_EQ(answers[0].value, 12);

	// Neither digits, Return nor the old time-out are eaten or answered any more.
	desktop->setActiveWindow(other);
	EXPECT_TRUE(UController::instance().keyDown(UKeyCode('4', 0, 0)));
	EXPECT_TRUE(UController::instance().keyDown(UKeyCode('2', 0, 0)));
	UController::instance().keyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	timers.advance(5000);
	EXPECT_EQ(other->typed, "42");
	EXPECT_EQ(answers.size(), 1u);
	desktop->setActiveWindow(nullptr);
	other->closeAndRelease();
}

TEST_F(NumberPopupTest, ThePopupShowsTitleAndNumber)
{
	ask();
	type("42");
	UPopupInput::NumberPopupWindow* popup = findPopup();
	ASSERT_NE(popup, nullptr);
	controller->flush();
	HeadlessWindow* shownWindow = platformOf(*popup);
	ASSERT_NE(shownWindow, nullptr);
	savePicture(shownWindow, "number-popup.png");
	const Point size = popup->getSize();
	EXPECT_EQ(size.y, 31);
	EXPECT_GT(size.x, 80) << "title and the 80 pixels of the display";

	// The number display (the last 80 pixels but the margin) holds the digits' ink.
	const uint32 back = shownWindow->pixelAt(size.x - 2, 2);
	int32 inked = 0;
	for(int32 x = size.x - 85; x < size.x; x++)
		for(int32 y = 5; y < 26; y++)
			inked += shownWindow->pixelAt(x, y) != back;
	EXPECT_GT(inked, 20);
}

} // namespace Quillmark::HeadlessTesting
