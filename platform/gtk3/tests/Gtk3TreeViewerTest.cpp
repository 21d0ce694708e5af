// A tree viewer on the GTK platform: a window with a scroll view over a small tree, drawn with
// tree lines and expanders, one row selected and its inline rename editor open over the name;
// the screenshot is kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEdit.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::Gtk3TreeViewerTesting {

using std::chrono::milliseconds;

class Gtk3TreeViewerTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void closeWindows() override
	{
		if(window)
			window->closeAndRelease();
		window.reset();
	}
	void releaseModels() override
	{
		informer.reset();
		tree.reset();
	}
	GTreeEntry* add(GTreeEntry* parent, const char16* name, bool folder)
	{
		GTreeEntry* entry = tree->addEntry(parent, name, nullptr, -1);
		entry->setFlag(GTreeEntry::kFolder, folder);
		return entry;
	}

	IPtr<UWindow> window;
	IPtr<GTree> tree;
	IPtr<GTreeInformer> informer;
};

TEST_F(Gtk3TreeViewerTest, ATreeWithLinesExpandersASelectedRowAndTheRenameEditor)
{
	tree = owned(new GTree(u"Sounds", nullptr, 0));
	GTreeEntry* drums = add(tree->getRoot(), u"Drums", true);
	add(drums, u"Kick", false);
	GTreeEntry* snare = add(drums, u"Snare", false);
	GTreeEntry* toms = add(drums, u"Toms", true);
	add(toms, u"Floor Tom", false);
	GTreeEntry* keys = add(tree->getRoot(), u"Keys", true);
	add(keys, u"Piano", false);
	add(tree->getRoot(), u"Notes", false);
	tree->setExpanded(drums, true);
	tree->setExpanded(toms, true);
	informer = owned(new GTreeInformer(tree, 2));

	window = owned(new UWindow(Rect(100, 100, 420, 340), 0, u"Tree"));
	auto* viewer = new GTreeViewer(Rect(0, 0, 320, 240), informer, GTreeViewerBase::kNoIcons);
	window->addView(new UScrollView(Rect(0, 0, 320, 240), viewer, UScrollView::kVScroll, 0));
	window->open();
	GtkWidget* shown = static_cast<GtkWidget*>(window->getNativeWindow());
	ASSERT_NE(shown, nullptr);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	}));

	// The editor ends when its window loses the focus: the window is active first.
	gtk_window_present(GTK_WINDOW(shown));
	// On a loaded machine the window manager may take a while to activate it.
	Gtk3Testing::pumpUntil([shown] { return gtk_window_is_active(GTK_WINDOW(shown)); });
	Gtk3Testing::pumpFor(milliseconds(200));
	viewer->selectEntry(snare, false, true, true);
	ASSERT_TRUE(viewer->renameEntry(snare));
	Gtk3Testing::pumpFor(milliseconds(400));
	ASSERT_TRUE(castTo<UTextEdit>(viewer->getEditControl()));
	EXPECT_EQ(viewer->getTreeSelection()->getEntries().count(), 1);
	EXPECT_EQ(viewer->getRowOfEntry(snare), 3);

	// The root's vertical line runs left of the rows in the scheme's line colour.
	const ITreeScheme& scheme = *informer->getScheme();
	Point origin;
	viewer->localToWindow(origin);
	const int64 line = Gtk3Testing::pixelAt(shown, origin.x + scheme.getLeftMargin() + scheme.getExpanderWidth() / 2,
	                                        origin.y + viewer->getRowTop(7) + 3);
	EXPECT_EQ(line, int64(scheme.getLineColor().toARGB() & 0xFFFFFF));
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "tree-viewer").empty());
}

} // namespace Quillmark::Gtk3TreeViewerTesting
