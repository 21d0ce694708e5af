#pragma once
// The Key Commands dialog on the headless platform as its tests share it: a command manager with
// a few commands, default keys and macros on, a home of the test's own (tree states, presets and
// key sets go there), scripted alerts, and the dialog opened through the manager's opener over a
// test skin that binds every value of the dialog.

#include "CommandTestSupport.h"
#include "KeyCommandsDialogSkin.h"
#include "ScriptedAlerts.h"
#include "TemporaryHome.h"
#include "WindowTestSupport.h"

#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "core/AlertDialog.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandMacroTreeContext.h"
#include "gui/controls/UValueContainer.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "gui/lists/tree/TreeViewTextEditSession.h"
#include "gui/lists/tree/View.h"
#include "gui/skin/UIWizard.h"
#include "ui/platform/IPlugView.h"

#include <string>
#include <vector>

namespace Quillmark::WindowTesting::KeyCommandsDialogTesting {

inline std::u16string text16(const String& text)
{
	String copy(text);
	copy.toWideString();
	return copy.text16() ? copy.text16() : u"";
}

// File: Open (Ctrl+O registered), Close (Ctrl+W registered); Edit: Copy (no key), Undo (Ctrl+Z
// registered); macros on.
class DialogFixture : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		CommandTesting::resetCommandManager();
		UIWizard::deleteInstance();
		// Key texts are shown with the names the start-up fills.
		UKeyCode::initKeyNames();
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
		FGlobalDefaultPool::instance().removeDefaults(GCommandEditController::kSettingsGroup);
		GCommandManager::getLastCommand()->setName(String(""));
		const UKeyCode open = CommandTesting::ctrl(u'o');
		const UKeyCode close = CommandTesting::ctrl(u'w');
		const UKeyCode undo = CommandTesting::ctrl(u'z');
		manager.addCommand("File", "Open", u"Open", &open, nullptr);
		manager.addCommand("File", "Close", u"Close", &close, nullptr);
		manager.addCommand("Edit", "Copy", u"Copy");
		manager.addCommand("Edit", "Undo", u"Undo", &undo, nullptr);
		manager.setMacrosEnabled(true);
	}
	void TearDown() override
	{
		for(const auto& open : desktop->getWindowsByControllerId("GCommandEditController"))
			open->closeAndRelease();
		controller->flush();
		UIWizard::deleteInstance();
		for(int32 option : {GCommandManager::kNoRowActions, GCommandManager::kAdditionalKeysOption})
			manager.setOption(option, false);
		CommandTesting::resetCommandManager();
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
		WindowCoreTest::TearDown();
	}

	// Opens the dialog over the skin (the full test skin unless told otherwise) and answers its
	// controller.
	GCommandEditController* open(const char8* skin = fullSkin())
	{
		if(!UIWizard::getInstance()->peekDescription())
			UIWizard::getInstance()->parseDescription(skin);
		manager.openKeyCommandsDialog("KeyCommands");
		controller->flush();
		dialog = desktop->findWindowByControllerId("GCommandEditController");
		return dialog ? castTo<GCommandEditController>(CmObject::fromUnknown(dialog->getController())) : nullptr;
	}
	void closeDialog()
	{
		if(dialog)
			dialog->requestClose();
		dialog = nullptr;
		controller->flush();
	}

	// The row of a command in the dialog's command tree.
	static uint32 rowOf(GCommandEditController& edit, const char8* category, const char8* name)
	{
		return edit.getCommandTree()->findCommandRow(String(category), String(name));
	}
	static void select(GCommandEditController& edit, const char8* category, const char8* name)
	{
		edit.getCommandTree()->setSelectedRow(rowOf(edit, category, name), false, false);
	}
	std::vector<UKeyCode> keysOf(const char8* category, const char8* name)
	{
		std::vector<GKeyCommand*> found;
		manager.collectKeys(category, name, found);
		std::vector<UKeyCode> keys;
		for(GKeyCommand* keyCommand : found)
			keys.push_back(keyCommand->getKey());
		return keys;
	}
	static std::u16string keyColumn(GCommandEditController& edit, uint32 row)
	{
		const TreeView::ColumnCellData* cell = edit.getCommandTree()->getCell(row);
		return cell && cell->texts.size() > 1 ? cell->texts[1].first : u"<none>";
	}
	static void click(TreeView::ColumnTreeContext& tree, GCommandEditController& edit, uint32 row, int32 type,
	                  int32 column, int32 clicks = 1)
	{
		TreeView::ColumnCellClickEvent event;
		event.row = int32(row);
		event.columnType = type;
		event.column = column;
		event.clickCount = clicks;
		if(&tree == static_cast<TreeView::ColumnTreeContext*>(edit.getMacroTree()))
			edit.onMacroCellClick(event);
		else
			edit.onCommandCellClick(event);
	}
	// A key pressed in the running edit session of the tree view, as the platform field hands it on.
	static bool typeKey(TreeView::View* view, const UKeyCode& key)
	{
		TreeView::TreeViewTextEditSession* session = view ? view->getSession() : nullptr;
		UI::Platform::ITextEditField* field = session ? session->getField() : nullptr;
		if(!field)
			return false;
		void* object = nullptr;
		if(field->queryInterface(IPlugView::iid, &object) != ResultOk || !object)
			return false;
		auto* plugView = static_cast<IPlugView*>(object);
		plugView->handleKeyDown(key.character, key.virtualKey, key.modifiers);
		plugView->release();
		return true;
	}
	static bool editing(TreeView::View* view) { return view && view->getSession() && view->getSession()->getField(); }
	static std::u16string stringOf(GCommandEditController& edit, const char8* name)
	{
		String text;
		edit.getValue(name)->toString(text);
		return text16(text);
	}

	Testing::TemporaryHome home{"SwKeyCommandsDialog", true};
	Testing::ScriptedAlerts alerts;
	GCommandManager& manager = GCommandManager::instance();
	UWindow* dialog = nullptr;
};

} // namespace Quillmark::WindowTesting::KeyCommandsDialogTesting
