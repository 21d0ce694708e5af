// Type-ahead selection: search texts growing and forgotten on the test clock, refused keys, and
// targets whose walks never come back to where they began.

#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UKeySelector.h"
#include "ListTestSupport.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace KeySelectorTesting {

// A list of texts; the current item is the selected one (the first when none is). With
// `restartAt` the walk wraps to that item instead of the first, so that it may never come back
// to the start.
class ListTarget : public IKeySelector
{
public:
	explicit ListTarget(std::vector<std::u16string> items) : items(std::move(items)) {}

	bool getCurrentItem(int32& index, int64& context, String& text) override
	{
		if(items.empty())
			return false;
		index = selected < 0 ? 0 : selected;
		text = items[size_t(index)].c_str();
		return true;
	}
	bool getNextItem(int32& index, int64& context, String& text) override
	{
		steps++;
		index = index + 1 >= int32(items.size()) ? restartAt : index + 1;
		text = items[size_t(index)].c_str();
		return true;
	}
	void selectItem(int32 index, int64 context) override
	{
		calls.push_back(index);
		if(index >= 0 && index < int32(items.size()))
			selected = index;
	}

	std::vector<std::u16string> items;
	int32 selected = -1;
	int32 restartAt = 0;
	int32 steps = 0;
	std::vector<int32> calls;
};

UKeyCode letter(char16 character, uint8 modifiers = 0)
{
	return UKeyCode(character, 0, modifiers);
}

} // namespace KeySelectorTesting

class KeySelectorTest : public ListTest
{
protected:
	void idleAfter(uint64 milliseconds)
	{
		controller->advanceTime(milliseconds);
		UController::instance().sendIdle();
	}
};

TEST_F(KeySelectorTest, LettersSearchOnFromTheCurrentItemUntilASecondHasPassed)
{
	using namespace KeySelectorTesting;
	ListTarget list({u"Apple", u"Abacus", u"Banana"});
	list.selected = 0;
	IPtr<UKeySelector> selector = owned(new UKeySelector(&list));

	// A first key searches after the current item; a continued search tests it first.
	EXPECT_EQ(selector->handleKey(letter(u'a')), 1);
	EXPECT_EQ(list.selected, 1);
	EXPECT_TRUE(selector->isActive());
	EXPECT_TRUE(UController::instance().hasListener(selector.get()));
	EXPECT_EQ(selector->handleKey(letter(u'B')), 1);
	EXPECT_EQ(list.selected, 1);
	EXPECT_EQ(list.calls.back(), -1) << "the current item itself matched: nothing to select";
	EXPECT_EQ(selector->getTypedText(), "ab");

	// A key that matches nothing keeps the text and selects nothing.
	EXPECT_EQ(selector->handleKey(letter(u'z')), 1);
	EXPECT_EQ(selector->getTypedText(), "ab");
	EXPECT_EQ(list.calls.back(), -1);

	// Exactly a second later the text is kept, past it forgotten and the listening ends.
	idleAfter(1000);
	EXPECT_EQ(selector->getTypedText(), "ab");
	idleAfter(1);
	EXPECT_FALSE(selector->isActive());
	EXPECT_TRUE(selector->getTypedText().empty());
	EXPECT_FALSE(UController::instance().hasListener(selector.get()));

	// The next letter starts a new search after the current item.
	EXPECT_EQ(selector->handleKey(letter(u'b')), 1);
	EXPECT_EQ(list.selected, 2);
}

TEST_F(KeySelectorTest, RefusedKeysEndTheSearchAndAreLeftToTheView)
{
	using namespace KeySelectorTesting;
	ListTarget list({u"New Delhi", u"New York", u"Newark"});
	list.selected = 2;
	IPtr<UKeySelector> selector = owned(new UKeySelector(&list));

	EXPECT_EQ(selector->handleKey(letter(u' ')), 0) << "a space first is refused";
	for(char16 c : std::u16string(u"new y"))
		EXPECT_EQ(selector->handleKey(letter(c)), 1);
	EXPECT_EQ(list.selected, 1) << "a space inside the text matches like any character";

	// The keypad leaves the text alone; a key with Command ends the search.
	EXPECT_EQ(selector->handleKey(UKeyCode(u'1', 25, 0)), 0);
	EXPECT_EQ(selector->getTypedText(), "new y");
	EXPECT_EQ(selector->handleKey(letter(u'n', UKeyCode::kCommand)), 0);
	EXPECT_FALSE(selector->isActive());
	EXPECT_FALSE(UController::instance().hasListener(selector.get()));
	EXPECT_EQ(selector->handleKey(UKeyCode(0, 5, 0)), 0) << "no printable character";

	// Without a target and on an empty list nothing is typed ahead.
	IPtr<UKeySelector> alone = owned(new UKeySelector(nullptr));
	EXPECT_EQ(alone->handleKey(letter(u'n')), 0);
	ListTarget empty({});
	IPtr<UKeySelector> onEmpty = owned(new UKeySelector(&empty));
	EXPECT_EQ(onEmpty->handleKey(letter(u'n')), 0);
}

TEST_F(KeySelectorTest, AWalkThatNeverReturnsToItsStartEndsWhereItCameBackToItself)
{
	using namespace KeySelectorTesting;
	// The start item 0 lies outside the walk's cycle 1, 2, 3.
	ListTarget tree({u"hidden root", u"alpha", u"beta", u"gamma"});
	tree.restartAt = 1;
	IPtr<UKeySelector> selector = owned(new UKeySelector(&tree));
	EXPECT_EQ(selector->handleKey(letter(u'z')), 1);
	EXPECT_LE(tree.steps, 4);
	EXPECT_EQ(tree.calls, std::vector<int32>{-1});
	EXPECT_EQ(selector->handleKey(letter(u'g')), 1);
	EXPECT_EQ(tree.selected, 3);
}

TEST_F(KeySelectorTest, TheForgettingPauseIsMeasuredAcrossTheClocksWrap)
{
	using namespace KeySelectorTesting;
	ListTarget list({u"one", u"two"});
	IPtr<UKeySelector> selector = owned(new UKeySelector(&list));
	controller->setTime(0x7FFFFF00u);
	EXPECT_EQ(selector->handleKey(letter(u't')), 1);
	idleAfter(0x80);
	EXPECT_TRUE(selector->isActive());
	idleAfter(2000);
	EXPECT_FALSE(selector->isActive());

	controller->setTime(0xFFFFFF00u);
	EXPECT_EQ(selector->handleKey(letter(u'o')), 1);
	idleAfter(0x200);
	EXPECT_TRUE(selector->isActive()) << "0x200 ms across the wrap are not past the pause";
	idleAfter(1000);
	EXPECT_FALSE(selector->isActive());
}

TEST_F(KeySelectorTest, ACopyStartsInactiveAndAGoneSelectorStopsListening)
{
	using namespace KeySelectorTesting;
	ListTarget list({u"one", u"two"});
	IPtr<UKeySelector> selector = owned(new UKeySelector(&list));
	EXPECT_EQ(selector->handleKey(letter(u't')), 1);
	IPtr<UKeySelector> copy = owned(static_cast<UKeySelector*>(selector->clone()));
	EXPECT_FALSE(copy->isActive());
	EXPECT_EQ(copy->getTarget(), &list);
	UKeySelector* raw = selector.get();
	selector.reset();
	EXPECT_FALSE(UController::instance().hasListener(raw));
	UController::instance().sendIdle();
}

} // namespace Quillmark::HeadlessTesting
