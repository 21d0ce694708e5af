// The Key Commands dialog's controller on the headless platform: one dialog at a time, the
// built-in template, its settings, presets in selection-storage mode, and the ways the dialog
// can end while work for it or its copies is still pending.

#include "KeyCommandsDialogTestSupport.h"

#include "archive/FAttributes.h"
#include "gui/app/UController.h"
#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"
#include "gui/commands/keycommandsdialog/UQwertyViewController.h"
#include "gui/controls/UPresetController.h"
#include "gui/skin/UIDescription.h"

#include <filesystem>

namespace Quillmark::WindowTesting {

using namespace KeyCommandsDialogTesting;

using KeyCommandEditControllerTest = DialogFixture;

TEST_F(KeyCommandEditControllerTest, TheFullSkinOpensOneDialogWithTreesAndKeyboard)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	ASSERT_NE(edit->getCommandTree(), nullptr);
	ASSERT_NE(edit->getMacroTree(), nullptr);
	ASSERT_NE(edit->getKeyboard(), nullptr);
	EXPECT_TRUE(edit->getKeyboard()->isShown());
	EXPECT_EQ(edit->getKeyboard()->getTemplateName(), "QwertyKeyboardBase");
	EXPECT_TRUE(edit->getFlag("macroCommands"));
	EXPECT_TRUE(edit->isKeyboardHookInstalled());
	EXPECT_EQ(UIWizard::getInstance()->getDescription()->getTemplate("KeyCommands")->getAttributeText("title"),
	          std::string("Key Commands"));

	manager.openKeyCommandsDialog("KeyCommands");
	EXPECT_EQ(desktop->getWindowsByControllerId("GCommandEditController").size(), 1u);
}

TEST_F(KeyCommandEditControllerTest, TheBuiltInTemplateWorksWithItsControlsOnly)
{
	GCommandEditController* edit = open("<skin><templates></templates></skin>");
	ASSERT_NE(edit, nullptr);
	ASSERT_NE(edit->getCommandTree(), nullptr);
	EXPECT_EQ(edit->getMacroTree(), nullptr);
	EXPECT_EQ(edit->getKeyboard(), nullptr);

	edit->getValue("expandAll")->performEdit(1);
	const uint32 openRow = rowOf(*edit, "File", "Open");
	EXPECT_TRUE(edit->getCommandTree()->getCell(openRow)->visible);
	edit->getValue("searchText")->fromString(u"cop");
	edit->getValue("searchText")->commit();
	EXPECT_FALSE(edit->getCommandTree()->getCell(openRow)->visible);
	EXPECT_TRUE(edit->getCommandTree()->getCell(rowOf(*edit, "Edit", "Copy"))->visible);
	edit->getValue("clearSearch")->performEdit(1);
	EXPECT_EQ(stringOf(*edit, "searchText"), u"");
	// Macro and set actions without their parts do nothing.
	for(const char8* name : {"newMacro", "deleteMacro", "addToMacro", "deleteAlternateSet"})
		edit->getValue(name)->performEdit(1);
	EXPECT_TRUE(alerts.asked.empty());
}

TEST_F(KeyCommandEditControllerTest, SettingsMissingStayAsTheyAreAndBothAreStoredAtClosing)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->getValues()->getNamedValue("showKeyBoard"), 0);
	edit->getValue("showKeyBoard")->performEdit(1);
	closeDialog();
	FDefaults* settings = FGlobalDefaultPool::instance().getDefaults(GCommandEditController::kSettingsGroup, 0, false);
	ASSERT_NE(settings, nullptr);
	int32 stored = -1;
	EXPECT_TRUE(settings->getInt("ShowMacros", stored));
	EXPECT_TRUE(settings->getInt("ShowKeyboard", stored));
	EXPECT_EQ(stored, 1);

	edit = open();
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->getValues()->getNamedValue("showKeyBoard"), 1);
}

TEST_F(KeyCommandEditControllerTest, TheSelectedCommandIsSelectedAgainAtTheNextOpening)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	select(*edit, "Edit", "Undo");
	closeDialog();
	EXPECT_EQ(std::string(GCommandManager::getLastCommand()->getName().text8()), "Undo");
	// Not from the stored tree state: the remembered command alone selects it.
	std::filesystem::remove(Command::GCommandUISerializer::getStateFilePath(GCommandEditController::kCommandTreeStorageID));
	edit = open();
	ASSERT_NE(edit, nullptr);
	ASSERT_NE(edit->getSelectedCommand(), nullptr);
	EXPECT_EQ(std::string(edit->getSelectedCommand()->getName().text8()), "Undo");
}

TEST_F(KeyCommandEditControllerTest, PresetsInSelectionStorageModeHoldOnlyTheMarkedCommands)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	manager.addMacro("Mine", u"Mine");
	manager.addMacro("Other", u"Other");
	manager.assignKey("Macro", "Mine", CommandTesting::ctrl(u'm'));
	edit->getValue("storageFilter")->performEdit(1);
	GCommandEditTreeContext* tree = edit->getCommandTree();
	ASSERT_TRUE(tree->withCheckBoxes);
	// Nothing marked: no preset is made.
	tree->clearCellMarks();
	EXPECT_EQ(edit->createPresetData(nullptr), nullptr);

	for(const auto& [category, name] : {std::pair{"Macro", "Mine"}, {"File", "Open"}, {"File", "Close"}})
		tree->setCellMark(rowOf(*edit, category, name), true);
	IPtr<FObject> data = owned(edit->createPresetData(nullptr));
	auto* written = castTo<FAttributes>(static_cast<CmObject*>(data.get()));
	ASSERT_NE(written, nullptr);
	// Read into a fresh state, the preset gives back exactly the marked commands' keys.
	manager.clearKeyCommands();
	manager.readAttributes(*written);
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{CommandTesting::ctrl(u'o')});
	EXPECT_EQ(keysOf("Macro", "Mine"), std::vector<UKeyCode>{CommandTesting::ctrl(u'm')});
	EXPECT_TRUE(keysOf("Edit", "Undo").empty());
	// Category order is the tree's, one entry per category; only the marked macro is written.
	IPtr<FObject> again = owned(edit->createPresetData(nullptr));
	auto* tree2 = castTo<FAttributes>(static_cast<CmObject*>(again.get()));
	std::vector<std::string> categories;
	while(FAttributes* category = tree2->nextFromSubList("Categories"))
	{
		String name;
		category->getString("Name", name);
		categories.push_back(name.text8());
		category->release();
	}
	EXPECT_EQ(categories, (std::vector<std::string>{"File", "Macro"}));
	int32 macros = 0;
	while(FAttributes* entry = tree2->nextFromSubList("Macros"))
	{
		String name;
		entry->getString("Name", name);
		EXPECT_EQ(std::string(name.text8()), "Mine");
		entry->release();
		macros++;
	}
	EXPECT_EQ(macros, 1);
	// The preset controller is published once and answers the same face.
	EXPECT_NE(edit->getObject("Preset"), nullptr);
	EXPECT_EQ(edit->getObject("Preset"), edit->getObject("Preset"));
}

TEST_F(KeyCommandEditControllerTest, ClosingWithTheKeySearchOnLeavesNoCaptureAndNoHook)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	edit->getValue("searchKey")->performEdit(1);
	EXPECT_NE(controller->getKeyboardCapture(), nullptr);
	closeDialog();
	EXPECT_EQ(controller->getKeyboardCapture(), nullptr);
	// No hook is left: a key goes by untouched.
	EXPECT_FALSE(UController::instance().dispatchKeyDown(CommandTesting::ctrl(u'q')));
}

TEST_F(KeyCommandEditControllerTest, AControllerWithoutViewsRebuildsNothing)
{
	IPtr<GCommandEditController> edit = owned(new GCommandEditController(&manager));
	edit->rebuildCommandTree(true);
	edit->rebuildMacroTree(true);
	edit->updateAllCommands(nullptr);
	controller->flush();
	EXPECT_EQ(edit->getCommandTree(), nullptr);
	EXPECT_TRUE(edit->isChanged());
	edit->getValue("expandAll")->performEdit(1);
	edit->getValue("filterCommands")->performEdit(2);
	EXPECT_EQ(edit->getCommandTree(), nullptr);
}

TEST_F(KeyCommandEditControllerTest, WorkPendingWhenTheDialogEndsTouchesNothing)
{
	// A rebuild posted just before the dialog closed.
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	edit->updateAllCommands(nullptr);
	closeDialog();

	// Copies have values, zones and no views of their own; either may go first.
	edit = open();
	ASSERT_NE(edit, nullptr);
	edit->getValue("showKeyBoard")->performEdit(1);
	edit->getValue("searchKey")->performEdit(1);
	{
		IPtr<GCommandEditController> copy = owned(static_cast<GCommandEditController*>(edit->clone()));
		EXPECT_EQ(copy->getValues()->getNamedValue("showKeyBoard"), 1);
		EXPECT_EQ(copy->getCommandTree(), nullptr);
		copy->getValue("showMacros")->performEdit(1);
		EXPECT_EQ(edit->getValues()->getNamedValue("showMacros"), 0);
	}
	EXPECT_NE(controller->getKeyboardCapture(), nullptr) << "the copy leaves the original's capture";
	edit->getValue("searchKey")->performEdit(0);
	IPtr<GCommandEditController> survivor = owned(static_cast<GCommandEditController*>(edit->clone()));
	closeDialog();
	survivor->updateAllCommands(nullptr);
	controller->flush();
	survivor = nullptr;

	// A controller that saw "Before Open" but never "Before Close", as when its window is
	// destroyed unclosed: the hook and the capture go with it.
	IPtr<GCommandEditController> unclosed = owned(new GCommandEditController(&manager));
	IPtr<FMessage> opening = owned(new FMessage("Before Open"));
	unclosed->notify(opening);
	ASSERT_TRUE(unclosed->isKeyboardHookInstalled());
	unclosed->getValue("searchKey")->performEdit(1);
	EXPECT_TRUE(UController::instance().dispatchKeyDown(CommandTesting::ctrl(u'o'))) << "searching takes every key";
	unclosed = nullptr;
	EXPECT_EQ(controller->getKeyboardCapture(), nullptr);
	EXPECT_FALSE(UController::instance().dispatchKeyDown(CommandTesting::ctrl(u'o')));
}

} // namespace Quillmark::WindowTesting
