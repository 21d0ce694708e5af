/*
 * Tests a value that stands for the chosen item of a menu, read either as the item's index or, in
 * tag mode, as its tag. The tests step it, set it from text and compare steps taken at once with
 * the same number of single ones. They also go the other way, building a menu from an integer
 * value's range and writing a popup's choice back to that value. Popups are answered by a headless
 * menu, and a popup without an answer counts as cancelled.
 */
#include "MenuTestSupport.h"
#include "ValueTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/values/ValueProxy.h"
#include "gui/window/UWindow.h"

#include <functional>

namespace Quillmark::MenuTesting {
namespace {

std::u16string textOf(Binding::Value& value)
{
	// The text is made wide before text16 reads it. A null result becomes an empty string, because
	// building a std::u16string from null is undefined.
	String text;
	value.toString(text);
	text.toWideString();
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

// Hears the popup messages of a value.
class PopupListenerLog : public CmObject
{
public:
	// Keeps the names in the order they arrive, which is what the order test compares.
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		return 1;
	}
	std::vector<std::string> names;
};

// An integer value whose texts are "~-~", "word", "~-~" for 1, 2, 3.
class SeparatorValue : public Binding::IntValue
{
public:
	SeparatorValue() : IntValue(1, 3) {}
	// The text depends on the current value, so the texts of a whole range can be read only by
	// moving the value through it. That is why a test below checks that it is back at 2
	// afterwards.
	void toString(String& text) override { text.assign(value == 2 ? u"word" : u"~-~"); }
};

class MenuValueTest : public MenuTest
{
protected:
	// A, separator, B, C, separator with tags 10, 0, 20, 30, 0.
	IPtr<UMenu> makeMenu()
	{
		IPtr<UMenu> menu = owned(new UMenu(u"Values"));
		menu->addCommandItem(u"A", 10);
		menu->addSeparator();
		menu->addCommandItem(u"B", 20);
		menu->addCommandItem(u"C", 30);
		menu->addSeparator();
		return menu;
	}
};

TEST_F(MenuValueTest, RangeStepsAndTextsFollowTheMenu)
{
	IPtr<UMenuValue> value = owned(new UMenuValue(makeMenu()));
	// Separators count as indexes too, so five entries give the range 0 to 4.
	EXPECT_EQ(value->getMin(), 0);
	EXPECT_EQ(value->getMax(), 4);
	EXPECT_TRUE(value->getMenu()->hasFlag(UMenuItem::kPlatformOption));

	struct Case
	{
		int32 start;
		bool up;
		int32 expected;
	};
	// Separators are passed over, disabled items too, and nothing wraps.
	const Case cases[] = {{0, true, 2}, {2, false, 0}, {0, false, 0}, {3, true, 3}, {2, true, 3}};
	for(const Case& c : cases)
	{
		value->setValue(c.start);
		c.up ? value->increment() : value->decrement();
		EXPECT_EQ(value->getValue(), c.expected) << c.start << c.up;
	}
	// With B disabled, one step from 0 passes both the separator at 1 and B at 2 and lands on C at
	// 3.
	value->getMenu()->getItem(2)->setEnabled(false);
	value->setValue(0);
	value->increment();
	EXPECT_EQ(value->getValue(), 3);

	// Index 1 is a separator and reads " - ". Text is matched with regard to case: "a" finds no
	// item and leaves the value at 3, while "A" finds item 0.
	value->setValue(1);
	EXPECT_EQ(textOf(*value), u" - ");
	value->setValue(3);
	EXPECT_EQ(textOf(*value), u"C");
	value->fromString(u"a");
	EXPECT_EQ(value->getValue(), 3);
	value->fromString(u"A");
	EXPECT_EQ(value->getValue(), 0);

	// A value without a menu has the maximum -1, an empty range. Setting and reading its text must
	// still work.
	IPtr<UMenuValue> empty = owned(new UMenuValue);
	EXPECT_EQ(empty->getMax(), -1);
	empty->fromString(u"");
	EXPECT_EQ(textOf(*empty), u" - ");
}

// Several steps pass over separators and disabled items as that many single steps do, and stop
// at the last item that can be chosen, in index and in tag mode.
TEST_F(MenuValueTest, SeveralStepsEqualAsManySingleSteps)
{
	for(bool tags : {false, true})
		for(int32 start : {0, 2, 3})
			for(int32 n : {1, -1, 2, -2, 3, -3, INT32_MAX, INT32_MIN})
			{
				SCOPED_TRACE(std::to_string(tags) + " from " + std::to_string(start) + " by " + std::to_string(n));
				IPtr<UMenuValue> several = owned(new UMenuValue(makeMenu(), tags ? UMenuValue::kTagMode : 0));
				IPtr<UMenuValue> singles = owned(new UMenuValue(makeMenu(), tags ? UMenuValue::kTagMode : 0));
				for(UMenuValue* value : {several.get(), singles.get()})
				{
					// With C disabled, only A and B can be chosen. The start at 3 therefore stands
					// on an item that no step could reach.
					value->getMenu()->getItem(3)->setEnabled(false);
					value->setValue(tags ? int32(value->getMenu()->getItem(start)->getTag()) : start);
				}
				several->stepBy(n);
				// Ten single steps are enough for any larger count, as the menu has five entries
				// and the value has come to rest by then. The count is widened first because the
				// absolute value of INT32_MIN does not fit in 32 bits.
				for(int32 i = 0; i < std::min(std::abs(int64(n)), int64(10)); i++)
					n < 0 ? singles->decrement() : singles->increment();
				EXPECT_EQ(several->getValue(), singles->getValue());
			}
}

// Several steps are one edit, committed once when a step moved, that ends where as many single
// steps end, for the largest counts too: on a long menu at its last item that can be chosen, and
// in tag mode, where a tag repeated further down sends the steps round between its first item
// and the one after its repeat, on the tag an odd or even count leaves.
TEST_F(MenuValueTest, SeveralStepsAreOneEditEndingWhereSingleStepsEnd)
{
	auto singleSteps = [](UMenuValue& value, int64 n) {
		for(int64 i = 0; i < (n < 0 ? -n : n); i++)
			n < 0 ? value.decrement() : value.increment();
		return value.getValue();
	};
	// 3,000 items, every fifth disabled and a separator after every seventh.
	auto longMenu = [] {
		// Item i stands at index i + i / 7 because of the separators before it. Item 2999 is
		// disabled, so the last one that can be chosen is 2998, at index 2998 + 428 = 3426 and
		// with tag 100 + 2998 = 3098. These are the ends the cases expect.
		IPtr<UMenu> menu = owned(new UMenu(u"Long"));
		for(int32 i = 0; i < 3000; i++)
		{
			UMenuItem* item = menu->addCommandItem(u"item", 100 + i);
			if(i % 5 == 4)
				item->setEnabled(false);
			if(i % 7 == 6)
				menu->addSeparator();
		}
		return menu;
	};
	// Tags 5, 7, 5, 9: from 5 up lands on 7, from 7 on the second 5, which steps on from the first.
	auto repeatedTags = [] {
		IPtr<UMenu> menu = owned(new UMenu(u"Tags"));
		for(int32 tag : {5, 7, 5, 9})
			menu->addCommandItem(u"tag", tag);
		return menu;
	};
	struct Case
	{
		const char* what;
		std::function<IPtr<UMenu>()> menu;
		uint32 flags;
		int32 start;
		int32 steps;
		// Read only for counts beyond 1000 either way. The smaller cases leave it at 0 and take
		// their result from real single steps.
		int32 expected; // where single steps too many to take end
	};
	const Case cases[] = {
	    {"a long menu up 1000", longMenu, 0, 0, 1000, 0},
	    {"a long menu down 999", longMenu, 0, 3400, -999, 0},
	    {"a long menu up to its last item", longMenu, 0, 3, INT32_MAX, 3426},
	    {"a long menu down to its first", longMenu, 0, 3426, INT32_MIN, 0},
	    {"a long menu by tags", longMenu, UMenuValue::kTagMode, 2000, INT32_MAX, 3098},
	    {"round a repeated tag, odd", repeatedTags, UMenuValue::kTagMode, 5, 7, 0},
	    {"round a repeated tag, even", repeatedTags, UMenuValue::kTagMode, 5, 10, 0},
	    {"round a repeated tag, the largest odd count", repeatedTags, UMenuValue::kTagMode, 5, INT32_MAX, 7},
	    {"round a repeated tag, from 7", repeatedTags, UMenuValue::kTagMode, 7, INT32_MAX - 1, 7},
	    {"a repeated tag down", repeatedTags, UMenuValue::kTagMode, 7, INT32_MIN, 5},
	    {"a tag no item has stays", repeatedTags, UMenuValue::kTagMode, 6, INT32_MAX, 6},
	    {"the last tag stays", repeatedTags, UMenuValue::kTagMode, 9, INT32_MAX, 9},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<UMenuValue> several = owned(new UMenuValue(c.menu(), c.flags));
		several->setValue(c.start);
		Testing::RecordingListener listener;
		// Attached after the start value is set, so that only the commits of stepBy are counted.
		several->setListener(&listener, 0, false);
		several->stepBy(c.steps);
		IPtr<UMenuValue> singles = owned(new UMenuValue(c.menu(), c.flags));
		singles->setValue(c.start);
		const bool countable = c.steps >= -1000 && c.steps <= 1000;
		const int32 expected = countable ? singleSteps(*singles, c.steps) : c.expected;
		EXPECT_EQ(several->getValue(), expected);
		// A third value takes one step to tell whether stepping moves at all from this start.
		// Comparing start and end would not do: ten steps from tag 5 end on 5 again and still
		// commit once, while tag 9 stays put and commits nothing.
		IPtr<UMenuValue> once = owned(new UMenuValue(c.menu(), c.flags));
		once->setValue(c.start);
		c.steps > 0 ? once->increment() : once->decrement();
		EXPECT_EQ(listener.commits, once->getValue() != c.start ? 1 : 0);
		// The listener is declared after the value and so is destroyed before it. It must be
		// detached first, or the value would be left with a dangling pointer.
		several->setListener(nullptr, 0, false);
	}
}

TEST_F(MenuValueTest, TagModeTakesAnyIntegerAndStepsByTags)
{
	IPtr<UMenu> menu = owned(new UMenu(u"Tags"));
	for(int32 tag : {10, 20, 30})
		menu->addCommandItem(tag == 10 ? u"ten" : tag == 20 ? u"twenty" : u"thirty", tag);
	IPtr<UMenuValue> value = owned(new UMenuValue(menu, UMenuValue::kTagMode));
	EXPECT_EQ(value->getMin(), 10);
	EXPECT_EQ(value->getMax(), 30);
	// 15 lies between the tags but belongs to no item. It is kept as set, reads as " - ", and has
	// no place in the menu to step from, so increment leaves it alone.
	value->setValue(15);
	EXPECT_EQ(value->getValue(), 15);
	EXPECT_EQ(textOf(*value), u" - ");
	value->increment();
	EXPECT_EQ(value->getValue(), 15);
	value->setValue(20);
	value->increment();
	EXPECT_EQ(value->getValue(), 30);
	value->fromString(u"ten");
	EXPECT_EQ(value->getValue(), 10);

	// Found through a proxy.
	IPtr<Binding::ValueProxy> proxy = owned(new Binding::ValueProxy(value));
	EXPECT_EQ(UMenuValue::fromValue(proxy), value.get());
	IPtr<Binding::IntValue> plain = owned(new Binding::IntValue(0, 3));
	EXPECT_EQ(UMenuValue::fromValue(plain), nullptr);
}

TEST_F(MenuValueTest, PopupMessagesComeInOrderOnlyWithAListener)
{
	IPtr<UMenuValue> value = owned(new UMenuValue(makeMenu(), UMenuValue::kPopupMessages));
	{
		// This guard runs without a listener and must pass quietly. The guards below send one
		// message when they are made and the other when their scope ends, so the log is read once
		// inside the scope and once after it.
		UMenuValue::PopupGuard guard(value);
	}
	IPtr<PopupListenerLog> log = owned(new PopupListenerLog);
	value->setListener(log, 0, false);
	{
		UMenuValue::PopupGuard guard(value);
		EXPECT_EQ(log->names, std::vector<std::string>{"MenuValueBeforePopup"});
	}
	EXPECT_EQ(log->names, (std::vector<std::string>{"MenuValueBeforePopup", "MenuValueAfterPopup"}));
	value->setListener(nullptr, 0, false);
}

TEST_F(MenuValueTest, MakeMenuBuildsOneItemPerIntegerWithinBounds)
{
	IPtr<SeparatorValue> separators = owned(new SeparatorValue);
	separators->setValue(2);
	// makeMenu hands its caller a new menu to own. Item 0 stands for the integer 1, so the current
	// value 2 is checked at index 1 and carries the tag 2.
	IPtr<UMenu> menu = owned(UMenuValue::makeMenu(separators, nullptr, 0, false));
	ASSERT_NE(menu, nullptr);
	ASSERT_EQ(menu->countItems(), 3);
	EXPECT_TRUE(menu->getItem(0)->isHidden());
	EXPECT_FALSE(menu->getItem(1)->isHidden());
	EXPECT_TRUE(menu->getItem(2)->isHidden());
	EXPECT_TRUE(menu->getItem(1)->isChecked());
	EXPECT_EQ(menu->getItem(1)->getTag(), 2);
	EXPECT_EQ(separators->getValue(), 2);

	struct Case
	{
		int32 low;
		int32 high;
		int32 columns;
		int32 items; // -1: no menu
	};
	// Ranges of 2^31 integers or more give no menu, while 10000 items are still built. The range 5
	// to 4 is empty and gives a menu without items, not null. The last two lie at the ends of
	// int32, where a 32-bit counter stepping past the bound would overflow.
	const Case cases[] = {{0, 2147483647, 0, -1}, {INT32_MIN, INT32_MAX, 0, -1}, {1, 10000, 0, 10000},
	                      {5, 4, 0, 0},           {0, 5, 3, 6},
	                      {INT32_MIN, INT32_MIN + 3, 0, 4}, {INT32_MAX - 3, INT32_MAX, 0, 4}};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> range = owned(new Binding::IntValue(c.low, c.high));
		IPtr<UMenu> built = owned(UMenuValue::makeMenu(range, nullptr, c.columns, true));
		if(c.items < 0)
		{
			EXPECT_EQ(built, nullptr) << c.low << ".." << c.high;
			continue;
		}
		ASSERT_NE(built, nullptr);
		EXPECT_EQ(built->countItems(), c.items);
		if(c.columns == 3)
		{
			EXPECT_FALSE(built->getItem(1)->hasFlag(UMenuItem::kColumnBreak));
			EXPECT_TRUE(built->getItem(3)->hasFlag(UMenuItem::kColumnBreak));
		}
	}
	EXPECT_EQ(UMenuValue::makeMenu(nullptr, nullptr, 0, false), nullptr);
}

TEST_F(MenuValueTest, APopupOfAValueWritesTheChoice)
{
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 200, 200), 0, u"values"));
	window->open();
	UDesktop::getInstance()->setMainWindow(window);

	IPtr<Binding::IntValue> range = owned(new Binding::IntValue(5, 8));
	// The answer serves one popup. It picks the third item of the range 5 to 8, so the index
	// returned is 2 and the value becomes 5 + 2 = 7. The second popup gets no answer, returns -1
	// and leaves the 7 alone.
	factory().answerPopup([](HeadlessMenu& native) { native.choose(native.getItems()[2].tag); });
	EXPECT_EQ(UOptionMenu::popupValueMenu(Point(10, 10), range, 0, false), 2);
	EXPECT_EQ(range->getValue(), 7);
	EXPECT_EQ(UOptionMenu::popupValueMenu(Point(10, 10), range, 0, false), -1);
	EXPECT_EQ(range->getValue(), 7);

	// No menu is built for a range this large, so there is nothing to pop up and the result is the
	// same -1 as for a cancelled popup.
	IPtr<Binding::IntValue> huge = owned(new Binding::IntValue(0, 2147483647));
	EXPECT_EQ(UOptionMenu::popupValueMenu(Point(10, 10), huge, 0, false), -1);

	// The desktop lets go of the window before it is closed, so that it does not keep a closed one
	// as its main window.
	UDesktop::getInstance()->setMainWindow(nullptr);
	window->closeAndRelease();
}

} // namespace
} // namespace Quillmark::MenuTesting
