// Keys in the Key Commands dialog: the key stroke rule, key edits in the command tree with the
// reassignment question, replacing against adding, the row icons, resetting and clearing, the
// filters and the text search; then the search by a pressed key through the platform's capture.

#include "KeyCommandsDialogTestSupport.h"

#include "base/FMessage.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark::WindowTesting {

using namespace KeyCommandsDialogTesting;

namespace KeyCommandAssignmentTesting {

constexpr UKeyCode kShiftAlone(0, UKeyCode::kShiftKey, UKeyCode::kShift);
constexpr UKeyCode kF1(0, 40, 0);
constexpr UKeyCode kShiftF1(0, 40, UKeyCode::kShift);
constexpr UKeyCode kEscape(0, UKeyCode::kEscape, 0);
constexpr UKeyCode kReturn(0, UKeyCode::kReturn, 0);

class KeyAssignmentTest : public DialogFixture
{
protected:
	void SetUp() override
	{
		DialogFixture::SetUp();
		edit = open();
		ASSERT_NE(edit, nullptr);
		edit->getValue("expandAll")->performEdit(1);
		controller->flush();
	}
	// Opens the replacing key edit of a command by a click in its key column, and types.
	bool typeInto(const char8* category, const char8* name, const UKeyCode& key)
	{
		select(*edit, category, name);
		click(*edit->getCommandTree(), *edit, rowOf(*edit, category, name), TreeView::Column::kTextColumn, 1);
		return typeKey(edit->getCommandView(), key);
	}
	GCommandEditController* edit = nullptr;
};

} // namespace KeyCommandAssignmentTesting

using KeyCommandAssignmentTesting::KeyAssignmentTest;
using namespace KeyCommandAssignmentTesting;

TEST(KeyCommandRule, AModifierAloneIsRefusedAndF1AndTheModifiersNeedAModifier)
{
	struct Case
	{
		UKeyCode key;
		bool allowed;
	} cases[] = {
	    {kShiftAlone, false},
	    {UKeyCode(0, UKeyCode::kCommandKey, 0), false},
	    {UKeyCode(0, UKeyCode::kSuperKey, UKeyCode::kControl), false},
	    {kF1, false},
	    {kShiftF1, true},
	    {UKeyCode(0, UKeyCode::kOptionKey, 0), false},
	    {UKeyCode(u'a', UKeyCode::kShiftKey, 0), false},
	    {kEscape, true},
	    {kReturn, true},
	    {UKeyCode(u'a', 0, 0), true},
	    {UKeyCode(0, 41, 0), true},
	    {UKeyCode(0, 78, 0), true},
	};
	for(const Case& test : cases)
		EXPECT_EQ(GCommandEditController::isKeyCommandAllowed(test.key), test.allowed)
		    << int(test.key.character) << "/" << int(test.key.virtualKey) << "/" << int(test.key.modifiers);
}

TEST_F(KeyAssignmentTest, KeyEditsTakeOnlyAllowedKeysAndEscapeAndReturnAreKeysLikeAnyOther)
{
	struct Case
	{
		UKeyCode typed;
		bool taken;
	} cases[] = {{kShiftAlone, false},
	             {kF1, false},
	             {kShiftF1, true},
	             {kEscape, true},
	             // Keys whose stored text would bring back another key (Command+X of File/Close for
	             // virtual key 200), or none: the command keeps its key and the others theirs.
	             {UKeyCode(0, 200, UKeyCode::kCommand), false},
	             {UKeyCode(u'a', 0, UKeyCode::kCommand | 0x10), false},
	             {UKeyCode(0, 62, UKeyCode::kControl), false},
	             {UKeyCode(char16(0xD9AB), 0, UKeyCode::kControl), false},
	             {kReturn, true}};
	manager.assignKey("File", "Close", UKeyCode(u'x', 0, UKeyCode::kCommand));
	for(const Case& test : cases)
	{
		const std::vector<UKeyCode> before = keysOf("Edit", "Copy");
		ASSERT_TRUE(typeInto("Edit", "Copy", test.typed));
		EXPECT_EQ(editing(edit->getCommandView()), !test.taken) << int(test.typed.virtualKey);
		if(test.taken)
			EXPECT_EQ(keysOf("Edit", "Copy"), std::vector<UKeyCode>{test.typed}) << "the one key is replaced";
		else
			EXPECT_EQ(keysOf("Edit", "Copy"), before);
		edit->getCommandView()->endTextEditSession();
	}
	EXPECT_EQ(keysOf("File", "Close"), (std::vector<UKeyCode>{CommandTesting::ctrl(u'w'), UKeyCode(u'x', 0, UKeyCode::kCommand)}));
	EXPECT_TRUE(alerts.asked.empty());
	EXPECT_EQ(keyColumn(*edit, rowOf(*edit, "Edit", "Copy")), text16(kReturn.makeDisplayString(true)));
}

TEST_F(KeyAssignmentTest, AKeyOfAnotherCommandIsReassignedOnlyWhenTheUserAgrees)
{
	const UKeyCode openKey = CommandTesting::ctrl(u'o');
	alerts.answers = {2};
	ASSERT_TRUE(typeInto("Edit", "Copy", openKey));
	ASSERT_EQ(alerts.asked.size(), 1u);
	EXPECT_EQ(alerts.asked[0], u"\"" + text16(openKey.makeDisplayString(true)) +
	                               u"\" is already used as key command by \"File->Open\".\nDo you want to reassign this "
	                               u"existing key command?");
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{openKey});
	EXPECT_TRUE(keysOf("Edit", "Copy").empty());
	EXPECT_EQ(keyColumn(*edit, rowOf(*edit, "Edit", "Copy")), u"");

	alerts.answers = {1};
	ASSERT_TRUE(typeInto("Edit", "Copy", openKey));
	EXPECT_TRUE(keysOf("File", "Open").empty());
	EXPECT_EQ(keysOf("Edit", "Copy"), std::vector<UKeyCode>{openKey});
	EXPECT_EQ(keyColumn(*edit, rowOf(*edit, "File", "Open")), u"");

	// The question comes also for the command's own key.
	alerts.asked.clear();
	alerts.answers = {1};
	ASSERT_TRUE(typeInto("Edit", "Copy", openKey));
	EXPECT_EQ(alerts.asked.size(), 1u);
	EXPECT_EQ(keysOf("Edit", "Copy"), std::vector<UKeyCode>{openKey});
}

TEST_F(KeyAssignmentTest, OneKeyIsReplacedTwoKeysKeepBothAndThePlusIconAdds)
{
	const UKeyCode second = CommandTesting::ctrl(u'2');
	const UKeyCode third = CommandTesting::ctrl(u'3');
	manager.assignKey("File", "Close", second);
	ASSERT_TRUE(typeInto("File", "Close", third));
	EXPECT_EQ(keysOf("File", "Close").size(), 3u);

	alerts.answers = {1};
	ASSERT_TRUE(typeInto("File", "Open", third));
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{third});

	// Adding needs the option: without it the plus icon is no action.
	const uint32 openRow = rowOf(*edit, "File", "Open");
	EXPECT_EQ(edit->getCommandTree()->getCell(openRow)->icons.size(), 2u);
	click(*edit->getCommandTree(), *edit, openRow, TreeView::Column::kIconColumn, 2);
	EXPECT_FALSE(editing(edit->getCommandView()));
	manager.setAdditionalKeysOption(true);
	edit->rebuildCommandTree(true);
	select(*edit, "File", "Open");
	EXPECT_EQ(edit->getCommandTree()->getCell(openRow)->icons.size(), 3u);
	click(*edit->getCommandTree(), *edit, openRow, TreeView::Column::kIconColumn, 2);
	ASSERT_TRUE(typeKey(edit->getCommandView(), CommandTesting::ctrl(u'4')));
	EXPECT_EQ(keysOf("File", "Open"), (std::vector<UKeyCode>{third, CommandTesting::ctrl(u'4')}));

	// With the manager's 0x10 the key column opens no edit.
	manager.setOption(GCommandManager::kNoRowActions, true);
	click(*edit->getCommandTree(), *edit, openRow, TreeView::Column::kTextColumn, 1);
	EXPECT_FALSE(editing(edit->getCommandView()));
}

TEST_F(KeyAssignmentTest, TheTrashAndUndoIconsRemoveAndRestoreTheDefaultKeys)
{
	const uint32 openRow = rowOf(*edit, "File", "Open");
	select(*edit, "File", "Open");
	alerts.answers = {2};
	click(*edit->getCommandTree(), *edit, openRow, TreeView::Column::kIconColumn, 0);
	EXPECT_EQ(keysOf("File", "Open").size(), 1u) << "cancelled";
	alerts.answers = {1};
	click(*edit->getCommandTree(), *edit, openRow, TreeView::Column::kIconColumn, 0);
	EXPECT_TRUE(keysOf("File", "Open").empty());
	EXPECT_EQ(alerts.asked.back(), u"Do you want to remove this key command\n\"" +
	                                   text16(CommandTesting::ctrl(u'o').makeDisplayString(true)) + u"\" ?");
	// The default key comes back, taken from the command that held it meanwhile.
	manager.assignKey("Edit", "Copy", CommandTesting::ctrl(u'o'));
	select(*edit, "File", "Open");
	click(*edit->getCommandTree(), *edit, openRow, TreeView::Column::kIconColumn, 1);
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{CommandTesting::ctrl(u'o')});
	EXPECT_TRUE(keysOf("Edit", "Copy").empty());
	EXPECT_FALSE(edit->differsFromDefault(manager.findCommand("File", "Open"), {manager.findKeyCommand(CommandTesting::ctrl(u'o'))}));
	// A command without default keys differs once it has one.
	EXPECT_FALSE(edit->differsFromDefault(manager.findCommand("Edit", "Copy"), {}));
}

TEST_F(KeyAssignmentTest, ResetAllAndClearAllAskFirst)
{
	manager.assignKey("Edit", "Copy", CommandTesting::ctrl(u'c'));
	alerts.answers = {2, 1};
	edit->getValue("clearAll")->performEdit(1);
	EXPECT_FALSE(manager.getKeyCommands().empty());
	edit->getValue("clearAll")->performEdit(1);
	controller->flush();
	EXPECT_TRUE(manager.getKeyCommands().empty());
	for(uint32 row = 0; row < edit->getCommandTree()->getCellCount(); row++)
		if(edit->getCommandTree()->getCommandAt(row))
			EXPECT_EQ(keyColumn(*edit, row), u"") << row;
	EXPECT_EQ(alerts.asked.back(), u"Do you want to clear all key commands?");

	alerts.answers = {1};
	edit->getValue("resetAll")->performEdit(1);
	controller->flush();
	EXPECT_EQ(alerts.asked.back(), u"Do you want to reset all key commands?");
	EXPECT_EQ(keysOf("File", "Close"), std::vector<UKeyCode>{CommandTesting::ctrl(u'w')});
	EXPECT_TRUE(keysOf("Edit", "Copy").empty());
}

TEST_F(KeyAssignmentTest, TheFourFiltersAndTheCaseInsensitiveSearch)
{
	manager.assignKey("Edit", "Copy", CommandTesting::ctrl(u'c'));
	manager.unassignKey(CommandTesting::ctrl(u'z'));
	edit->rebuildCommandTree(false);
	auto shown = [this](const char8* category, const char8* name) {
		return edit->getCommandTree()->getCell(rowOf(*edit, category, name))->visible;
	};
	struct Case
	{
		int32 filter;
		bool open, copy, undo;
	} cases[] = {{1, true, true, false}, {2, false, true, false}, {3, false, false, true}, {0, true, true, true}};
	edit->getValue("expandAll")->performEdit(1);
	for(const Case& test : cases)
	{
		edit->getValue("filterCommands")->performEdit(test.filter);
		EXPECT_EQ(shown("File", "Open"), test.open) << test.filter;
		EXPECT_EQ(shown("Edit", "Copy"), test.copy) << test.filter;
		EXPECT_EQ(shown("Edit", "Undo"), test.undo) << test.filter;
	}

	// A search clears the marks, expands every category, matches without case and sets the
	// filter back to all.
	edit->getValue("filterCommands")->performEdit(3);
	edit->getCommandTree()->collapseAll();
	edit->getCommandTree()->setCellMark(rowOf(*edit, "Edit", "Undo"), true);
	edit->setSearchText(u"OPE");
	EXPECT_EQ(edit->getValues()->getNamedValue("filterCommands"), 0);
	EXPECT_TRUE(shown("File", "Open"));
	EXPECT_FALSE(shown("Edit", "Undo"));
	EXPECT_FALSE(edit->getCommandTree()->getCell(rowOf(*edit, "Edit", "Undo"))->marked);
	EXPECT_TRUE(edit->hasVisibleCommands());
	edit->setSearchText(u"");
	EXPECT_EQ(stringOf(*edit, "searchText"), u"");
	EXPECT_TRUE(shown("Edit", "Undo")) << "the cleared search shows every row again";
}

TEST_F(KeyAssignmentTest, TheFocusedRowBecomesTheSelectionWithoutMarks)
{
	GCommandEditTreeContext* tree = edit->getCommandTree();
	Core::ReferencePtr<TreeView::IFocusHandler> focus = tree->getFocusHandler();
	ASSERT_TRUE(focus);
	const uint32 copy = rowOf(*edit, "Edit", "Copy");
	const uint32 open = rowOf(*edit, "File", "Open");
	tree->setCellMark(open, true);
	focus->focusRowChanged(nullptr, copy, true);
	EXPECT_EQ(edit->getSelectedCommand(), manager.findCommand("Edit", "Copy"));
	EXPECT_FALSE(tree->getCell(open)->marked);
	// The first row offers no page up, the last no page down.
	focus->focusRowChanged(nullptr, 0, true);
	EXPECT_EQ(focus->getExtraFocusActions(nullptr), (Structures::UInt32List{3, 8}));
	focus->focusRowChanged(nullptr, tree->getCellCount() - 1, true);
	EXPECT_EQ(focus->getExtraFocusActions(nullptr), (Structures::UInt32List{3, 7}));
	EXPECT_EQ(focus->performFocusAction(99, 0), 1);
	edit->getValue("collapseAll")->performEdit(1);
	EXPECT_FALSE(focus->canFocusRow(nullptr, copy)) << "a hidden row takes no focus";
}

// ---- search by key ----

TEST_F(KeyAssignmentTest, WhileSearchingByKeyEveryKeyIsCapturedAndItsCommandShown)
{
	using UI::Platform::KeyEventRecord;
	edit->getValue("searchKey")->performEdit(1);
	EXPECT_EQ(stringOf(*edit, "searchKeyResult"), u"Press Key to Search Command");
	UI::Platform::IKeyboardCaptureHandler* capture = controller->getKeyboardCapture();
	ASSERT_NE(capture, nullptr);

	// Through the platform, a key down selects; key ups are taken too.
	controller->postKeyStroke(CommandTesting::ctrl(u'o').getRaw());
	controller->processAll();
	ASSERT_NE(edit->getSelectedCommand(), nullptr);
	EXPECT_EQ(std::string(edit->getSelectedCommand()->getName().text8()), "Open");
	EXPECT_EQ(stringOf(*edit, "searchKeyResult"), u"File - Open");
	for(int32 kind : {int32(KeyEventRecord::kDown), int32(KeyEventRecord::kUp), 7})
	{
		bool handled = false;
		capture->onCapturedKey(KeyEventRecord{kind, CommandTesting::ctrl(u'k').getRaw(), 0}, handled);
		EXPECT_TRUE(handled) << kind;
	}
	EXPECT_EQ(stringOf(*edit, "searchKeyResult"),
	          u"Key not in use - " + text16(CommandTesting::ctrl(u'k').makeDisplayString(true)));
	// A modifier alone names only the modifiers held.
	EXPECT_TRUE(edit->onKeyDown(UKeyCode(0, UKeyCode::kCommandKey, UKeyCode::kControl | UKeyCode::kShift)));
	EXPECT_EQ(stringOf(*edit, "searchKeyResult"),
	          u"Key not in use - " + text16(UKeyCode(0, 0, UKeyCode::kControl | UKeyCode::kShift).makeDisplayString(true, true)));

	// The window going to the background ends the search and the capture.
	IPtr<FMessage> deactivated = owned(new FMessage("MsgWindowOnActivate"));
	deactivated->setInt("State", 0);
	edit->notify(deactivated);
	EXPECT_EQ(edit->getValues()->getNamedValue("searchKey"), 0);
	EXPECT_EQ(controller->getKeyboardCapture(), nullptr);
	EXPECT_FALSE(edit->onKeyDown(CommandTesting::ctrl(u'o')));
}

} // namespace Quillmark::WindowTesting
