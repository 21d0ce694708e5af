// The Key Commands dialog's on-screen keyboard controller: keys lit and cleared, the marks of a
// key command, the command tree filtered to it, keys named by platform codes, the layout map,
// and a tree the dialog let go of.

#include "CommandTestSupport.h"

#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/commands/keycommandsdialog/PUniversalMap.h"
#include "gui/commands/keycommandsdialog/UQwertyViewController.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <cstdio>

namespace Quillmark {

using namespace CommandTesting;

namespace OnScreenKeyboardTesting {

class KeyboardFixture : public CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		const UKeyCode escape(0, UKeyCode::kEscape, 0);
		manager.addCommand("Edit", "Undo", u"Undo", &escape, nullptr);
		manager.addCommand("Edit", "Redo", u"Redo");
		keyboard = owned(new UQwertyViewController(30));
	}
	Binding::Value* value(const char8* name) { return keyboard->getKeys().getValue(name); }
	IPtr<UQwertyViewController> keyboard;
};

Core::ReferencePtr<TreeView::ColumnTreeContext> commandTree()
{
	std::vector<TreeView::ColumnCellData> cells(3);
	cells[0].texts = {{u"Edit", u""}};
	cells[0].hasChildren = true;
	for(size_t row = 1; row < 3; ++row)
	{
		cells[row].texts = {{row == 1 ? u"Undo" : u"Redo", u""}};
		cells[row].depth = 1;
	}
	auto tree = Core::ReferencePtr<TreeView::ColumnTreeContext>::adopt(new TreeView::ColumnTreeContext);
	tree->setCells(cells);
	return tree;
}

} // namespace OnScreenKeyboardTesting

using OnScreenKeyboardTesting::KeyboardFixture;

TEST_F(KeyboardFixture, EscapeLightsMarksAndClears)
{
	const UKeyCode escape(0, UKeyCode::kEscape, 0);
	ASSERT_NE(value("escape"), nullptr);
	EXPECT_EQ(value("escape")->getTag(), 6);
	EXPECT_FALSE(keyboard->onKeyDown(escape));
	EXPECT_EQ(value("escape")->getValue(), 1);
	EXPECT_FALSE(keyboard->onKeyUp(escape));
	EXPECT_EQ(value("escape")->getValue(), 0);
	// A key without a value in the picture is not consumed.
	keyboard->setConsumeKeys(true);
	EXPECT_FALSE(keyboard->onKeyDown(UKeyCode(0, 200, 0)));
	EXPECT_TRUE(keyboard->onKeyDown(escape));
}

TEST_F(KeyboardFixture, ThePressedKeysCommandFiltersTheTreeWhileTheFilterIsOn)
{
	const UKeyCode escape(0, UKeyCode::kEscape, 0);
	auto tree = OnScreenKeyboardTesting::commandTree();
	keyboard->setCommandTree(tree);
	keyboard->onKeyDown(escape);
	keyboard->onKeyUp(escape);
	EXPECT_TRUE(tree->getCells()[2].visible);

	keyboard->getValue("filterCommands")->setValue(1);
	// The dialog builds a new tree and lets the old one go: the keyboard still holds it.
	TreeView::ColumnTreeContext* held = tree.get();
	tree.reset();
	keyboard->onKeyDown(escape);
	EXPECT_TRUE(held->getCells()[1].visible);
	EXPECT_FALSE(held->getCells()[2].visible);
	keyboard->setCommandTree(nullptr);
}

TEST_F(KeyboardFixture, PlatformCodesQueriesAndCopies)
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(handler && handler->translateVirtualKey(0x32) != 0)
	{
		Binding::Value* code = keyboard->getValue("32");
		ASSERT_NE(code, nullptr);
		EXPECT_EQ(code->getTag(), 10050);
		EXPECT_EQ(keyboard->getValue("32"), code);
		const char16 expected[2] = {handler->translateVirtualKey(0x32), 0};
		EXPECT_STREQ(keyboard->getKeys().getValueName(code), String(expected).text8());
		EXPECT_EQ(keyboard->keyCodeForValue(code).character, expected[0]);
	}
	EXPECT_EQ(keyboard->getValue("0"), nullptr);
	EXPECT_EQ(keyboard->getValue("zz"), nullptr);
	EXPECT_EQ(keyboard->getValue("filterCommands")->getValue(), 0);

	EXPECT_TRUE(keyboard->getFlag("showCursorKeys"));
	auto plain = owned(new UQwertyViewController(0));
	EXPECT_FALSE(plain->getFlag("showCursorKeys"));
	EXPECT_FALSE(keyboard->getFlag("showEverything"));
	EXPECT_EQ(keyboard->getTemplateName(), "QwertyKeyboardBase");
	EXPECT_EQ(keyboard->clone(), nullptr);

	// The digit keys and the modifier byte of a clicked picture key.
	value("shift")->setValue(1);
	value("control")->setValue(1);
	const UKeyCode digit = keyboard->keyCodeForValue(value("key3"));
	EXPECT_EQ(digit.character, u'3');
	EXPECT_EQ(digit.modifiers, 1 | 4);
	EXPECT_EQ(keyboard->keyCodeForValue(value("escape")).virtualKey, UKeyCode::kEscape);
}

namespace OnScreenKeyboardTesting {

struct CountingHook : IKeyboardHook
{
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	bool onKeyDown(const UKeyCode&) override { return ++downs, false; }
	bool onKeyUp(const UKeyCode&) override { return false; }
	int downs = 0;
};

} // namespace OnScreenKeyboardTesting

TEST_F(KeyboardFixture, AsAHookItPassesKeysOnUnlessToldToConsumeThem)
{
	UController& controller = UController::instance();
	OnScreenKeyboardTesting::CountingHook later;
	controller.addKeyboardHook(&later);
	{
		auto hooked = owned(new UQwertyViewController(31));
		const UKeyCode escape(0, UKeyCode::kEscape, 0);
		controller.dispatchKeyDown(escape);
		EXPECT_EQ(hooked->getKeys().getValue("escape")->getValue(), 1);
		EXPECT_EQ(later.downs, 1);
		hooked->setConsumeKeys(true);
		controller.dispatchKeyDown(escape);
		EXPECT_EQ(later.downs, 1);
	}
	// Gone, it is no hook any more.
	controller.dispatchKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	EXPECT_EQ(later.downs, 2);
	controller.removeKeyboardHook(&later);
}

namespace OnScreenKeyboardTesting {

// On the headless platform, whose layout names the keys.
class KeyboardSkinTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		resetCommandManager();
	}
	void TearDown() override
	{
		UIWizard::deleteInstance();
		resetCommandManager();
		HeadlessTest::TearDown();
	}
};

} // namespace OnScreenKeyboardTesting

using OnScreenKeyboardTesting::KeyboardSkinTest;

// The picture made from a test skin's "QwertyKeyboardBase": each key is a switch bound by its
// node's name to the controller's key value; a key titled "??" takes the character the layout
// puts on its key, other titles stay; a pressed key lights its switch.
TEST_F(KeyboardSkinTest, TheSkinsKeysBindByNameAndShowTheLayoutsCharacters)
{
	auto keyboard = owned(new UQwertyViewController(30));
	// A typewriter key to which the layout gives a character.
	int32 typed = 0;
	for(int32 tag = 3000; tag < 3042 && !typed; tag++)
		if(keyboard->getKeyboardMap().getCharacter(tag) != 0)
			typed = tag;
	const char16 character = keyboard->getKeyboardMap().getCharacter(typed);
	ASSERT_NE(character, 0) << "the layout gives no typewriter key a character";
	char typedName[20];
	std::snprintf(typedName, sizeof typedName, "my_qwertykey%02d", int(typed - 3000));
	const std::string skin = "<skin><templates><template name='QwertyKeyboardBase' size='0,0,200,30'>"
	                         "<switch name='" + std::string(typedName) + "' title='??' size='0,0,30,30' style='onoff'/>"
	                         "<switch name='escape' title='??' size='40,0,70,30' style='onoff'/>"
	                         "<switch name='my_qwertykey06' title='Key' size='80,0,110,30' style='onoff'/>"
	                         "</template></templates></skin>";
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(skin.c_str()));
	IPtr<UView> picture = owned(UIWizard::getInstance()->createView(keyboard->getTemplateName().c_str(), keyboard, nullptr));
	ASSERT_TRUE(picture);
	ASSERT_EQ(picture->getChildCount(), 3);
	struct Case
	{
		std::string value;
		std::u16string shown;
	};
	const Case cases[] = {{typedName, std::u16string(1, character)}, {"escape", u"??"}, {"my_qwertykey06", u"Key"}};
	for(int32 index = 0; index < 3; index++)
	{
		auto* key = castTo<UControl>(picture->getChild(index));
		ASSERT_NE(key, nullptr) << cases[index].value;
		EXPECT_EQ(key->getValue(), keyboard->getKeys().getValue(cases[index].value.c_str())) << cases[index].value;
		EXPECT_EQ(std::u16string(key->getName().text16()), cases[index].shown) << cases[index].value;
	}
	const UKeyCode escape(0, UKeyCode::kEscape, 0);
	keyboard->onKeyDown(escape);
	EXPECT_EQ(castTo<UControl>(picture->getChild(1))->getValue()->getValue(), 1);
	keyboard->onKeyUp(escape);
	EXPECT_EQ(castTo<UControl>(picture->getChild(1))->getValue()->getValue(), 0);
}

// The grid names each key by its place; on the headless platform's US layout every place of the
// typewriter block gives the character printed on that key.
TEST_F(KeyboardSkinTest, EveryPlaceOfTheGridGivesTheCharacterOnItsKey)
{
	// The grid has no place for A (its code would be 0, no key).
	const char16* rows[] = {u"1234567890-=", u"qwertyuiop[]", u"sdfghjkl;'", u"zxcvbnm,."};
	for(int32 row = 1; row <= 4; row++)
	{
		std::u16string shown;
		for(int32 column = 1; column <= 17; column++)
			if(char16 character = KeyboardPosition::getCharacter({row, column}))
				shown += character;
		EXPECT_EQ(shown, std::u16string(rows[row - 1])) << "row " << row;
	}
	EXPECT_EQ(KeyboardPosition::getCharacter({2, 0}), u'\t') << "Tab";
	EXPECT_EQ(KeyboardPosition::getCharacter({0, 0}), 0) << "no key in the top row";
}

TEST(KeyboardMap, TheLaterKeyOwnsARepeatedCharacter)
{
	PUniversalMap map;
	map.mapCharacter(u'q', 3000);
	map.mapCharacter(u'w', 3001);
	map.mapCharacter(u'q', 3005);
	int32 tag = 0;
	ASSERT_TRUE(map.lookup(UKeyCode(u'q', 0, 0), tag));
	EXPECT_EQ(tag, 3005);
	EXPECT_EQ(map.getCharacter(3000), 0);
	EXPECT_EQ(map.getCharacter(3001), u'w');
	map.mapKeyCode(UKeyCode(u'w', 0, UKeyCode::kShift), 3020);
	ASSERT_TRUE(map.lookup(UKeyCode(u'w', 0, UKeyCode::kShift), tag));
	EXPECT_EQ(tag, 3020);
	EXPECT_FALSE(map.lookup(UKeyCode(u'z', 0, 0), tag));
}

} // namespace Quillmark
