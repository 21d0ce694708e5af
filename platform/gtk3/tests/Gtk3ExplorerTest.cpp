// The explorer and the Windows browser on the GTK platform: an explorer over a small tree with
// a folder opened and its title line, and the browser listing two open windows; the
// screenshots are kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "gui/app/UApplication.h"
#include "gui/app/UDesktop.h"
#include "gui/trees/GExplorerView.h"
#include "gui/trees/GFolderTitleView.h"
#include "gui/trees/GFolderView.h"
#include "gui/trees/GFolderViewer.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/window/UWindow.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <vector>

namespace Quillmark::Gtk3ExplorerTesting {

using std::chrono::milliseconds;

// Both tests share these members and clean-up hooks: a test puts its windows in the list and its
// models in the pointers, so that a test ending early at a failed ASSERT still has them taken
// down.
class Gtk3ExplorerTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void closeWindows() override
	{
		// A window that has already gone is skipped, so it is not closed a second time. Clearing
		// the list afterwards drops the references held here.
		for(IPtr<UWindow>& each : windows)
			if(each->isWindowLive())
				each->closeAndRelease();
		windows.clear();
		// The Windows browser is made by the application and not by the test, so it is not in the
		// list and has to be looked up by its id. Finding none is normal: the explorer test opens
		// no browser.
		if(UWindow* browser = desktop->findWindowByDefaultIdAndModel("WindowsBrowser", nullptr))
			IPtr<UWindow>(browser)->closeAndRelease();
	}
	void releaseModels() override
	{
		// The informer was made over the tree, so it goes before it.
		informer.reset();
		tree.reset();
	}
	// Returns the new entry so that calls can be nested: the inner call makes "Toms" under
	// "Drums", and the outer one puts "Floor Tom" into it.
	GTreeEntry* add(GTreeEntry* parent, const char16* name, bool folder)
	{
		GTreeEntry* entry = tree->addEntry(parent, name, nullptr, -1);
		entry->setFlag(GTreeEntry::kFolder, folder);
		return entry;
	}

	std::vector<IPtr<UWindow>> windows;
	IPtr<GTree> tree;
	IPtr<GTreeInformer> informer;
};

TEST_F(Gtk3ExplorerTest, AnExplorerWithAnOpenedFolderAndItsTitleLine)
{
	tree = owned(new GTree(u"Sounds", nullptr, 0));
	GTreeEntry* drums = add(tree->getRoot(), u"Drums", true);
	add(drums, u"Kick", false);
	add(drums, u"Snare", false);
	add(add(drums, u"Toms", true), u"Floor Tom", false);
	add(add(tree->getRoot(), u"Keys", true), u"Piano", false);
	informer = owned(new GTreeInformer(tree, 2));

	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 520, 400), 0, u"Explorer"));
	windows.push_back(window);
	auto* explorer = new GExplorerView(Rect(0, 0, 420, 300), informer, nullptr, true, 160, 16);
	window->addView(explorer);
	GtkWidget* shown = showAndWait(window);
	ASSERT_NE(shown, nullptr);
	// Selecting in the tree on the left is what fills the other two views. "Drums" holds Kick,
	// Snare and Toms, which makes 3 rows; "Floor Tom" lies one level deeper and does not count.
	// The title is the path from the root, with the root's own name in it.
	explorer->getTreeView()->getTreeViewer()->selectEntry(drums, false, true, true);
	Gtk3Testing::pumpFor(milliseconds(400));
	EXPECT_EQ(explorer->getFolderView()->getFolderViewer()->getRowCount(), 3);
	EXPECT_EQ(explorer->getTitleView()->getName().compare(String(u"Sounds\\Drums")), 0);
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "explorer").empty());
}

TEST_F(Gtk3ExplorerTest, TheWindowsBrowserOverTwoWindows)
{
	for(const char16* title : {u"Library", u"Sounds"})
	{
		IPtr<UWindow> window = owned(new UWindow(Rect(60, 60, 360, 260), 0, title));
		window->setName(title);
		windows.push_back(window);
		ASSERT_NE(showAndWait(window), nullptr);
	}
	UApplication::openWindowsDialog();
	Gtk3Testing::pumpFor(milliseconds(600));
	UWindow* browser = desktop->findWindowByDefaultIdAndModel("WindowsBrowser", nullptr);
	ASSERT_TRUE(browser);
	auto* shown = static_cast<GtkWidget*>(browser->getNativeWindow());
	ASSERT_NE(shown, nullptr);
	// The browser was not opened through showAndWait, so the test itself waits until it is
	// viewable, then has it drawn again before the picture is taken.
	Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	});
	browser->invalid();
	browser->updateWindow();
	Gtk3Testing::pumpFor(milliseconds(800));
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "windows-browser").empty());
}

} // namespace Quillmark::Gtk3ExplorerTesting
