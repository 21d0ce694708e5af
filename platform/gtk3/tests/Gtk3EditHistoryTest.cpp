// The Edit History on the GTK platform: opened over a small branched history from an owner
// window, it is a utility window transient for its owner, titled after it, and shows the list
// with the execution line and the branch tree with its two rows; its screenshot is kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "gui/app/UDesktop.h"
#include "gui/app/UWindowFilters.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GActionBranchView.h"
#include "gui/undo/GUndoManager.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/window/UWindow.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

namespace Quillmark::Gtk3EditHistoryTesting {

using std::chrono::milliseconds;

class Step : public GActionTarget
{
public:
	bool doAction() override { return true; }
	bool undoAction() override { return true; }
	bool redoAction() override { return true; }
};

class Gtk3EditHistoryTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void SetUp() override
	{
		Gtk3DesktopTest::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		wasBranching = GUndoManager::isBranchingOn();
		GUndoManager::setBranchingOn(true);
	}
	void closeWindows() override
	{
		for(UWindow* window : {dialog, owner.get()})
			if(window)
				window->closeAndRelease();
		owner.reset();
		manager.reset();
	}
	void releaseModels() override
	{
		GUndoManager::setBranchingOn(wasBranching);
	}

	void record(const char8* name)
	{
		IPtr<GAction> action = owned(new GAction(nullptr, name));
		action->addTarget(new Step, false);
		ASSERT_TRUE(manager->performAction(action, nullptr));
	}
	static GtkWidget* widgetOf(UWindow* window)
	{
		void* native = window ? window->getNativeWindow() : nullptr;
		return native ? GTK_WIDGET(native) : nullptr;
	}
	// Waits until the window shows on the screen, and gives its first drawing a moment.
	static bool waitShown(UWindow* window)
	{
		GtkWidget* widget = widgetOf(window);
		if(!widget)
			return false;
		const bool shown = Gtk3Testing::pumpUntil([&] {
			GdkWindow* own = gtk_widget_get_window(widget);
			return own && gdk_window_is_viewable(own);
		});
		Gtk3Testing::pumpFor(milliseconds(300));
		return shown;
	}
	static int64 rgb(uint16 id) { return int64(AppUI::Colors::AppColor(id).toARGB() & 0xFFFFFF); }

	IPtr<UWindow> owner;
	UWindow* dialog = nullptr;
	IPtr<GUndoManager> manager;
	bool wasBranching = false;
};

TEST_F(Gtk3EditHistoryTest, TheDialogOpensOverABranchedHistoryAsAUtilityWindowOfItsOwner)
{
	manager = owned(new GUndoManager);
	for(const char8* name : {"Move", "Size", "Rename"})
		record(name);
	manager->undo();
	manager->undo();
	record("Colour");
	owner = owned(new UWindow(Rect(80, 80, 680, 480), 0, u"Sounds"));
	owner->open();
	ASSERT_TRUE(waitShown(owner));

	ASSERT_TRUE(GUndoRedoController::showEditHistory(manager, owner));
	UWindowModelFilter filter(manager, "ModelPtr");
	dialog = desktop->findWindow(filter);
	ASSERT_NE(dialog, nullptr);
	ASSERT_TRUE(waitShown(dialog));
	GtkWidget* shown = widgetOf(dialog);
	ASSERT_NE(shown, nullptr);
	EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(shown)), "Edit History - Sounds");
	EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(shown)), GTK_WINDOW(widgetOf(owner)));
	EXPECT_EQ(gtk_window_get_type_hint(GTK_WINDOW(shown)), GDK_WINDOW_TYPE_HINT_UTILITY);
	EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(shown)));

	// The branch tree: box 1 of the first row, the connector down from it to the second row,
	// whose executed box and band show the active branch.
	auto* branches = castTo<GActionBranchView>(dialog->findDeepestFirstViewIf(
	    [](const UView* view) { return castTo<GActionBranchView>(const_cast<UView*>(view)) != nullptr; }));
	ASSERT_NE(branches, nullptr);
	EXPECT_EQ(branches->getRowBranches(), (std::vector<int32>{0, 1}));
	Point origin;
	branches->localToWindow(origin);
	auto at = [&](int32 x, int32 y) { return Gtk3Testing::pixelAt(shown, origin.x + x, origin.y + y); };
	EXPECT_EQ(at(16 + 3, 5), rgb(52)) << "the first action's box";
	EXPECT_EQ(at(27, 36), rgb(196)) << "the connector below it";
	EXPECT_EQ(at(54 + 3, 35 + 5), rgb(52)) << "the new branch's executed box";
	EXPECT_EQ(at(300, 35 + 24), rgb(186)) << "the active branch's band";
	Gtk3Testing::screenshot(shown, "edit-history");

	// "Edit"/"History" once more brings the same window to the front.
	ASSERT_TRUE(GUndoRedoController::showEditHistory(manager, owner));
	EXPECT_EQ(desktop->findWindow(filter), dialog);
}

} // namespace Quillmark::Gtk3EditHistoryTesting
