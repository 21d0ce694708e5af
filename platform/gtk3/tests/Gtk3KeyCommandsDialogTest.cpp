// The Key Commands dialog on GTK: opened from a test skin that binds every value, a key given to
// a command by a stroke the display delivers into the key edit, and a macro made; the window's
// screenshot is kept.

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "base/values/Value.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "gui/lists/tree/TreeViewTextEditSession.h"
#include "gui/lists/tree/View.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "gui/tests/KeyCommandsDialogSkin.h"
#include "gui/tests/TemporaryHome.h"
#include "gui/window/UWindow.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

namespace Quillmark {

// The home is a member, so it is constructed before the test body runs and destroyed after the
// body has closed the dialog.
class Gtk3KeyCommandsDialog : public Gtk3Testing::Gtk3ToolkitTest
{
protected:
	Testing::TemporaryHome home{"SwGtkKeyCommands", true};
};

TEST_F(Gtk3KeyCommandsDialog, AKeyStrokeAssignsAKeyAndAMacroIsMade)
{
	UKeyCode::initKeyNames();
	GCommandManager& manager = GCommandManager::instance();
	// The manager is one instance for the process, so commands registered earlier would show up in
	// the dialog's tree; the end of the test clears it again for the same reason.
	manager.removeAllCommands();
	manager.setMacrosEnabled(true);
	const UKeyCode open(u'o', 0, UKeyCode::kControl);
	manager.addCommand("File", "Open", u"Open", &open, nullptr);
	// Copy is registered without a key, unlike Open, so a key found for it later can only come
	// from the stroke.
	manager.addCommand("Edit", "Copy", u"Copy");
	// Deleted before the parse so that the dialog is built from the test skin alone.
	UIWizard::deleteInstance();
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(WindowTesting::KeyCommandsDialogTesting::fullSkin()));
	manager.openKeyCommandsDialog("KeyCommands");
	UWindow* dialog = desktop->findWindowByControllerId("GCommandEditController");
	ASSERT_NE(dialog, nullptr);
	auto* window = static_cast<GtkWidget*>(dialog->getNativeWindow());
	ASSERT_NE(window, nullptr);
	Gtk3Testing::pumpUntil([window] { return gtk_widget_get_mapped(window); });
	auto* edit = castTo<GCommandEditController>(CmObject::fromUnknown(dialog->getController()));
	ASSERT_NE(edit, nullptr);

	// The key column of Edit/Copy opens its edit; the display delivers K into it.
	edit->getValue("expandAll")->performEdit(1);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	GCommandEditTreeContext* tree = edit->getCommandTree();
	// Looked up after the expansion has been pumped through, since a row number holds only for the
	// tree as it is expanded now.
	const uint32 row = tree->findCommandRow(String("Edit"), String("Copy"));
	tree->setSelectedRow(row, false, false);
	// The click is made by hand and given to the controller, so no pointer position is needed;
	// column 1 is the key column.
	TreeView::ColumnCellClickEvent click;
	click.row = int32(row);
	click.columnType = TreeView::Column::kTextColumn;
	click.column = 1;
	click.clickCount = 1;
	edit->onCommandCellClick(click);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	// Without an open edit session the stroke below would have nothing to land in.
	ASSERT_NE(edit->getCommandView()->getSession(), nullptr);
	// The display sends keys to the active window, so the stroke has to wait for the activation.
	gtk_window_present(GTK_WINDOW(window));
	Gtk3Testing::pumpUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)); });
	Gtk3Testing::fakeKey(GDK_KEY_k, true);
	Gtk3Testing::fakeKey(GDK_KEY_k, false);
	std::vector<GKeyCommand*> keys;
	Gtk3Testing::pumpUntil([&] {
		// Emptied at each poll, so the size checked below counts one collection and not the sum of
		// several.
		keys.clear();
		return manager.collectKeys("Edit", "Copy", keys);
	});
	ASSERT_EQ(keys.size(), 1u);
	// Compared in upper case: the stroke is an unshifted k, and either case of the stored
	// character is accepted.
	EXPECT_EQ(ConstString::toUpper16(keys.front()->getKey().character), u'K');

	edit->getValue("showMacros")->performEdit(1);
	edit->getValue("newMacro")->performEdit(1);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(500));
	EXPECT_NE(manager.findCommand("Macro", "New Macro"), nullptr);
	EXPECT_FALSE(Gtk3Testing::screenshot(window, "key-commands-dialog").empty());

	// The dialog goes first, while the commands it lists still exist.
	dialog->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	UIWizard::deleteInstance();
	manager.removeAllCommands();
	manager.setMacrosEnabled(false);
}

} // namespace Quillmark
