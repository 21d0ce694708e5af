/*
 * Checks menu items from two sides: what an item reports about itself, and what it passes on to
 * its target and to the native menu. A test builds an item, alone or inside a UMenu, changes it,
 * then compares the getters with the calls kept by a RecordingTarget or the updates kept by the
 * recorder that record() returns. Where updates are counted, the list is cleared after the setup,
 * so the count covers the changes under test alone.
 */
#include "MenuTestSupport.h"

#include "graphics/UBitmap.h"

namespace Quillmark::MenuTesting {
namespace {

class MenuItemTest : public MenuTest
{
};

TEST_F(MenuItemTest, TitlesAreCutAfterAHundredCharactersAndARepeatedTitleSendsNoUpdate)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UCommandMenuItem* item = menu->addCommandItem(u"x", 1);
	IPtr<RecordingNativeMenu> native = record(*menu);

	const std::u16string hundred(100, u'a');
	item->setTitle(hundred.c_str());
	EXPECT_EQ(item->getTitle().length(), 100);
	// 96 + 5 = 101 characters, one over the limit. The expected title keeps the 96 b's and adds
	// three dots, 99 characters in all, so an overlong title ends shorter than the longest one
	// that is kept whole.
	const std::u16string longer = std::u16string(96, u'b') + u"cdefg";
	item->setTitle(longer.c_str());
	EXPECT_EQ(std::u16string(item->getTitle().text16()), std::u16string(96, u'b') + u"...");

	native->updates.clear();
	item->setTitle(u"Same");
	// This title is already set, so it must not reach the native menu; the one update comes from
	// the call before.
	item->setTitle(u"Same");
	ASSERT_EQ(native->updates.size(), 1u);
	EXPECT_EQ(native->updates[0].mask, uint32(UI::Platform::kUpdateTitle));
}

TEST_F(MenuItemTest, FlagsKeepTheirRules)
{
	struct Case
	{
		uint32 flags;
		bool startsEnabled;
		// The negation of isEnabled() after the item was enabled and then disabled. kAlwaysEnabled
		// alone resists the disabling; together with kDisabledByMenuBar it gives way.
		bool disabledAfterSetEnabledFalse;
	};
	const Case cases[] = {
	    {0, true, true},
	    {UMenuItem::kManualEnable, false, true},
	    {UMenuItem::kAlwaysEnabled, true, false},
	    {UMenuItem::kAlwaysEnabled | UMenuItem::kDisabledByMenuBar, true, true},
	};
	for(const Case& c : cases)
	{
		IPtr<UCommandMenuItem> item = owned(new UCommandMenuItem(u"x", 0, nullptr, {}, c.flags));
		if(c.flags & UMenuItem::kManualEnable)
			EXPECT_FALSE(item->isEnabled()) << c.flags;
		else
			EXPECT_TRUE(item->isEnabled()) << c.flags;
		// The kManualEnable row starts disabled, so without enabling first the disabling below
		// would prove nothing for it.
		item->setEnabled(true);
		item->setEnabled(false);
		EXPECT_EQ(!item->isEnabled(), c.disabledAfterSetEnabledFalse) << c.flags;
	}

	IPtr<UCommandMenuItem> fixed = owned(new UCommandMenuItem(u"x", 0, nullptr, {}, UMenuItem::kFixedHidden));
	// With kFixedHidden a request to hide is ignored and the item stays visible.
	fixed->setHidden(true);
	EXPECT_FALSE(fixed->isHidden());
}

TEST_F(MenuItemTest, SeparatorsKeysAndTheTargetsAnswersDecideWhatCanBeChosen)
{
	EXPECT_TRUE(UCommandMenuItem(u"~-~").isSeparator());
	// Only the exact title makes a separator: one trailing space turns it into an ordinary item.
	EXPECT_FALSE(UCommandMenuItem(u"~-~ ").isSeparator());
	EXPECT_FALSE(UCommandMenuItem(u"~-~").canSelect());

	// Answers to "MenuCanSelect": 1 yes, 100 the item's own state, anything else no.
	struct Case
	{
		int32 answer;
		bool itemEnabled;
		bool expected;
	};
	// A yes beats a disabled item, and a no beats an enabled one. The answer 2 shows that nonzero
	// is not enough for a yes.
	const Case cases[] = {{1, false, true}, {100, true, true}, {100, false, false}, {0, true, false}, {2, true, false}};
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	for(const Case& c : cases)
	{
		IPtr<UCommandMenuItem> item = owned(new UCommandMenuItem(u"x", 7, target));
		item->setFlag(UMenuItem::kEnabled, c.itemEnabled);
		target->canSelectAnswer = c.answer;
		EXPECT_EQ(item->canSelect(), c.expected) << c.answer;
	}
	ASSERT_FALSE(target->calls.empty());
	EXPECT_EQ(target->calls.back().tag, 7);

	UCommandMenuItem keyed(u"k");
	// The q is a marker: a getKey that returns false must leave the caller's key untouched, which
	// is checked below.
	UKeyCode out(u'q', 0, 0);
	EXPECT_FALSE(keyed.getKey(out));
	keyed.setKey(UKeyCode(0, 0, UKeyCode::kCommand));
	EXPECT_FALSE(keyed.getKey(out));
	EXPECT_EQ(out.character, u'q');
	// A modifier without a character or a virtual key is no key. Here the character is still 0,
	// but the virtual key 4 is enough.
	keyed.setKey(UKeyCode(0, 4, UKeyCode::kCommand));
	EXPECT_TRUE(keyed.getKey(out));
	EXPECT_EQ(out.virtualKey, 4);
}

TEST_F(MenuItemTest, SelectTellsTheTargetWithTheKeyOnlyWhenOneChoseTheItem)
{
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UCommandMenuItem> item = owned(new UCommandMenuItem(u"Open", 42, target));
	EXPECT_TRUE(item->select());
	const UKeyCode key(u'O', 0, UKeyCode::kCommand);
	EXPECT_TRUE(item->select(&key));
	ASSERT_EQ(target->calls.size(), 2u);
	EXPECT_EQ(target->calls[0].name, "MenuSelect");
	EXPECT_EQ(target->calls[0].tag, 42);
	EXPECT_EQ(target->calls[0].item, item.get());
	EXPECT_FALSE(target->calls[0].hasKey);
	EXPECT_TRUE(target->calls[1].hasKey);
	EXPECT_EQ(uint32(target->calls[1].key), key.getRaw());
	// Without a target there is nobody to tell, yet selecting still counts as done.
	EXPECT_TRUE(UCommandMenuItem(u"no target").select());
}

TEST_F(MenuItemTest, APathEndsInTheMenuBar)
{
	IPtr<UMenuBar> bar = owned(new UMenuBar);
	auto* file = new UMenu(u"File");
	file->setName("File");
	bar->addMenu(file);
	UCommandMenuItem* open = file->addCommandItem(u"Open", 1);
	String path;
	EXPECT_TRUE(open->getMenuPath(path));
	// The bar gets no name here, so the leading "MainMenu" comes from the bar itself.
	EXPECT_EQ(path.compare(ConstString("/MainMenu/File/Open")), 0);

	IPtr<UMenu> loose = owned(new UMenu(u"Loose"));
	String elsewhere;
	EXPECT_FALSE(loose->addCommandItem(u"Item", 1)->getMenuPath(elsewhere));
}

TEST_F(MenuItemTest, AnItemOutlivingItsMenuForgetsIt)
{
	// Declared outside the inner block so that this reference keeps the item alive after the menu
	// has gone.
	IPtr<UMenuItem> survivor;
	{
		IPtr<UMenu> menu = owned(new UMenu(u"M"));
		UCommandMenuItem* item = menu->addCommandItem(u"x", 1);
		mirror(*menu);
		survivor = item;
		menu->removeItem(item);
		// Removal keeps the parent.
		EXPECT_EQ(survivor->getParentMenu(), menu.get());
	}
	EXPECT_EQ(survivor->getParentMenu(), nullptr);
	// With a stale parent or native link these setters would reach into a destroyed menu; they
	// must work on the item alone.
	survivor->setTitle(u"changed");
	survivor->setEnabled(false);
	survivor->setHidden(true);
	String path;
	EXPECT_FALSE(survivor->getMenuPath(path));
}

TEST_F(MenuItemTest, KeysAndIconsReachTheNativeItemWithTheirOwnMask)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UCommandMenuItem* item = menu->addCommandItem(u"x", 1);
	IPtr<RecordingNativeMenu> native = record(*menu);
	native->updates.clear();

	item->setKey(UKeyCode(u'K', 0, UKeyCode::kCommand));
	item->setKey(UKeyCode(u'K', 0, UKeyCode::kCommand));
	ASSERT_EQ(native->updates.size(), 1u);
	EXPECT_EQ(native->updates[0].mask, uint32(UI::Platform::kUpdateShortcut));
	EXPECT_FALSE(native->updates[0].hasTitle);
	EXPECT_FALSE(native->updates[0].hasIcon);
	EXPECT_EQ(native->updates[0].key, UKeyCode(u'K', 0, UKeyCode::kCommand).getRaw());

	IPtr<UBitmap> bitmap = owned(new UBitmap);
	item->setIcon(UMenuItem::Icon(bitmap.get()));
	item->setIcon(UMenuItem::Icon(bitmap.get()));
	item->setIcon(UMenuItem::Icon());
	// One update for the key and two for the icon: the repeated key and the repeated bitmap add
	// none, while the empty icon counts as a change.
	ASSERT_EQ(native->updates.size(), 3u);
	EXPECT_EQ(native->updates[1].mask, uint32(UI::Platform::kUpdateIcon));
	EXPECT_TRUE(native->updates[1].hasIcon);
	EXPECT_EQ(native->updates[2].mask, uint32(UI::Platform::kUpdateIcon));
	EXPECT_FALSE(native->updates[2].hasIcon);
}

} // namespace
} // namespace Quillmark::MenuTesting
