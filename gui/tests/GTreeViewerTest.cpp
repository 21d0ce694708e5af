// The tree viewer: creation flags, row geometry, selection and the opened entry, expansion by
// keys, "Select All", reloads, name tooltips, new folders and copies of a viewer.

#include "gui/tests/GTreeViewerTestSupport.h"

#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/undo/GAction.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

using Viewer = GTreeViewerBase;

// Each viewer here is built directly, with no window, and all of them share the fixture's informer
// and thus its tree. Expansion done by one viewer therefore shows up in the checks made for the
// next.
TEST_F(GTreeViewerTest, CreationFlagsBecomeOptionsAndDecideTheTreeLines)
{
	struct Case
	{
		const char* what;
		int32 flags;
		// Option bits that must be on in the finished viewer.
		int32 set;
		// Option bits that must be off. Bits in neither mask are not compared, so a row states
		// just what it is about.
		int32 clear;
	} cases[] = {
	    {"plain: leaves shown, icons on, so no lines", 0, Viewer::kShowLeaves | Viewer::kNoTreeLines, 0},
	    {"hideLeaves", 0x1, Viewer::kNoTreeLines, Viewer::kShowLeaves},
	    {"noIcons draws lines", Viewer::kNoIcons, Viewer::kShowLeaves | Viewer::kNoIcons, Viewer::kNoTreeLines},
	    {"noIcons with noTreeLines", Viewer::kNoIcons | Viewer::kNoTreeLines, Viewer::kNoIcons | Viewer::kNoTreeLines, 0},
	    {"later bits", Viewer::kFullRowWidth | Viewer::kDragFromRow | Viewer::kClosedLastColumn,
	     Viewer::kFullRowWidth | Viewer::kDragFromRow | Viewer::kClosedLastColumn, 0},
	    {"noEnterHandling is not a creation flag", Viewer::kNoEnterHandling, 0, Viewer::kNoEnterHandling},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		IPtr<GTreeViewer> made = owned(new GTreeViewer(Rect(0, 0, 100, 100), informer, each.flags));
		// Masking with both sets and comparing with the first checks the two at once. For
		// "hideLeaves", kNoTreeLines must survive the mask and kShowLeaves must not: creation bit
		// 0x1 turns an option off instead of on.
		EXPECT_EQ(made->getOptions() & (each.set | each.clear), each.set);
		EXPECT_FALSE(made->getKeySelector());
	}
	IPtr<GTreeViewer> typing = owned(new GTreeViewer(Rect(0, 0, 100, 100), informer, Viewer::kTypeAhead));
	EXPECT_TRUE(typing->getKeySelector());
	// The viewers made so far opened the root and nothing below it. This has to be checked before
	// the next viewer, whose kAlwaysExpanded unfolds the shared tree down to S.
	EXPECT_TRUE(tree->getRoot()->hasFlag(GTreeEntry::kExpanded));
	EXPECT_FALSE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));
	IPtr<GTreeViewer> expanded = owned(new GTreeViewer(Rect(0, 0, 100, 100), informer, Viewer::kAlwaysExpanded));
	EXPECT_TRUE(entry(u"A/S")->hasFlag(GTreeEntry::kExpanded));
}

// Row r starts at 6 + 16 r, so row 2 starts at 38. Hiding the root shifts the rows up by one but
// leaves depths alone: A becomes row 0 and is still at depth 1.
TEST_F(GTreeViewerTest, RowsGeometryAndTheHiddenRoot)
{
	open();
	ASSERT_EQ(rowHeight(), 16);
	ASSERT_EQ(topMargin(), 6);
	EXPECT_EQ(rows(), "root A B c");
	EXPECT_EQ(viewer->getRowCount(), 4);
	// Truncation towards zero: y from -9 to 21 is row 0.
	for(int32 y : {-9, 0, 6, 21})
		EXPECT_EQ(viewer->getRowAt(y), 0) << y;
	// (22 - 6) / 16 is 1. For -10 the quotient is -16 / 16, the first y above the view that yields
	// -1; -9 still gives -15 / 16, which truncates to 0.
	EXPECT_EQ(viewer->getRowAt(22), 1);
	EXPECT_EQ(viewer->getRowAt(-10), -1);
	EXPECT_EQ(viewer->getRowTop(2), 38);

	viewer->setOptions(viewer->getOptions() | Viewer::kHideRoot);
	expand(u"A");
	EXPECT_EQ(rows(), "A a1 a2 S B c");
	EXPECT_EQ(viewer->getRowCount(), 6);
	// findRow completes a RowInfo from whichever part is given. Here the row number is set and the
	// entry and depth are filled in; other tests set the entry and get its row.
	Viewer::RowInfo first;
	first.row = 0;
	ASSERT_TRUE(viewer->findRow(first));
	EXPECT_EQ(informer->name(first.entry), "A");
	EXPECT_EQ(first.depth, 1);
	Rect label;
	ASSERT_TRUE(viewer->getEntryRect(first, label));
	const ITreeScheme& scheme = *informer->getScheme();
	// One indent for depth 1, even though the root that accounts for it is not shown.
	EXPECT_EQ(label.left, scheme.getLeftMargin() + scheme.getIndent());
	EXPECT_EQ(label.top, topMargin());
	EXPECT_EQ(label.getWidth(),
	          viewer->getIconWidth(first.entry) + informer->getTextWidth(u"A") + 2 * scheme.getTextPadding());

	// Leaves are no rows without showLeaves.
	viewer->setOptions(viewer->getOptions() & ~Viewer::kShowLeaves);
	EXPECT_EQ(rows(), "A S B");
}

// The focus, the selection and the opened entry are three separate things, and the steps build on
// each other: each selectEntry starts from the focus and the expansion the previous one left.
TEST_F(GTreeViewerTest, SelectingOpensFoldersAndTheParentsOfLeaves)
{
	open();
	// A is still collapsed, so selecting a1 also has to expand A. As a leaf cannot be opened, its
	// parent A becomes the opened entry.
	viewer->selectEntry(entry(u"A/a1"), false, true, true);
	EXPECT_EQ(selected(), "a1");
	EXPECT_EQ(focus(), "a1");
	EXPECT_EQ(opened(), "A");
	EXPECT_TRUE(entry(u"A")->hasFlag(GTreeEntry::kOpened));
	EXPECT_TRUE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));

	// A folder opens itself; the old opened entry loses its flag, and collapseOldPath folds the
	// focus entry's ancestors below the root.
	viewer->selectEntry(entry(u"A/S/s1"), false, false, true);
	EXPECT_EQ(opened(), "S");
	// The second argument asks for the old path to be folded. The focus was s1, so S and A
	// collapse, while the root stays expanded.
	viewer->selectEntry(entry(u"B"), true, false, true);
	EXPECT_EQ(opened(), "B");
	EXPECT_FALSE(entry(u"A/S")->hasFlag(GTreeEntry::kOpened));
	EXPECT_FALSE(entry(u"A/S")->hasFlag(GTreeEntry::kExpanded));
	EXPECT_FALSE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));
	EXPECT_TRUE(tree->getRoot()->hasFlag(GTreeEntry::kExpanded));

	// The focus entry once more changes nothing at all.
	viewer->getTreeSelection()->removeAll();
	// B kept the focus when the selection was emptied, so this call ends early and does not select
	// B again. The empty selection is the proof.
	viewer->selectEntry(entry(u"B"), false, true, true);
	EXPECT_EQ(selected(), "");

	// Null releases the opened entry that is the focus entry, the tree's flag stays.
	viewer->selectEntry(nullptr, false, false, false);
	EXPECT_EQ(focus(), "none");
	EXPECT_EQ(opened(), "none");
	EXPECT_TRUE(entry(u"B")->hasFlag(GTreeEntry::kOpened));
}

// Selected entries must share a parent until kFreeSelection is set on the informer. Adding an
// entry under another parent then replaces the selection instead of failing.
TEST_F(GTreeViewerTest, ASelectionSpansTwoParentsOnlyWhereTheInformerAllowsIt)
{
	open(Viewer::kMultiSelect);
	expand(u"A");
	expand(u"B");
	viewer->selectEntry(entry(u"A/a1"), false, false, true);
	// Adds an entry to the selection by way of its row, so the entry must be shown: A and B are
	// expanded above for that reason. A failed ASSERT leaves just the lambda, not the test.
	const auto add = [&](const char16* path) {
		Viewer::RowInfo info;
		info.entry = entry(path);
		ASSERT_TRUE(viewer->findRow(info));
		viewer->selectRowEntry(info, Rect(), false);
	};
	add(u"A/a2");
	EXPECT_EQ(selected(), "a1 a2");
	// b1 lies under B and the selected a1 and a2 under A, so b1 replaces both.
	add(u"B/b1");
	EXPECT_EQ(selected(), "b1");
	EXPECT_EQ(focus(), "b1");
	informer->setFlags(informer->getFlags() | GTreeInformer::kFreeSelection);
	add(u"A/a1");
	// Names come in the order of selection, not of rows: b1 was there first, although a1 is higher
	// up in the tree.
	EXPECT_EQ(selected(), "b1 a1");
	// The focus entry, selected with others, becomes the only one.
	Viewer::RowInfo info;
	info.entry = entry(u"B/b1");
	viewer->findRow(info);
	viewer->selectRowEntry(info, Rect(), true);
	EXPECT_EQ(selected(), "b1");
}

TEST_F(GTreeViewerTest, ArrowKeysExpandCollapseAndWalkTheTree)
{
	open();
	// The cases run in order on one tree, and expansion carries over. The first expands A, the
	// second needs it expanded to step to a1, and the fifth collapses it again. Moving a case
	// changes what the others test.
	struct Case
	{
		const char* what;
		const char16* start;
		int32 code;
		const char* focus;
		bool expanded; // the start entry afterwards
	} cases[] = {
	    {"right expands a collapsed folder", u"A", 8, "A", true},
	    {"right on an expanded folder goes to its first sub-entry", u"A", 8, "a1", true},
	    {"right on a leaf goes to the next row", u"A/a1", 8, "a2", false},
	    {"left on a leaf selects its parent", u"A/a2", 7, "A", false},
	    {"left collapses an expanded folder", u"A", 7, "A", false},
	    {"left on a collapsed folder selects its parent", u"B", 7, "root", false},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		// Resets just the focus and selection to the start entry.
		viewer->selectEntry(entry(each.start), false, false, true);
		EXPECT_EQ(viewer->navigate(each.code), 0);
		EXPECT_EQ(focus(), each.focus);
		EXPECT_EQ(entry(each.start)->hasFlag(GTreeEntry::kExpanded), each.expanded);
	}
	// "+" and "-" expand and collapse the focus entry; the root never folds.
	viewer->selectEntry(entry(u"B"), false, false, true);
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(u'+', 0, 0)));
	EXPECT_TRUE(entry(u"B")->hasFlag(GTreeEntry::kExpanded));
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(u'-', 0, 0)));
	EXPECT_FALSE(entry(u"B")->hasFlag(GTreeEntry::kExpanded));
	viewer->selectEntry(tree->getRoot(), false, false, true);
	EXPECT_FALSE(viewer->toggleFocusExpanded());
}

// The result of selectAll(true) depends on the first selected entry. An entry with data, like a2,
// selects its parent's sub-entries; s1 stays out, being one level deeper.
TEST_F(GTreeViewerTest, SelectAllSelectsTheSiblingsOfTheFirstSelectedEntry)
{
	open(Viewer::kMultiSelect);
	expand(u"A");
	viewer->selectEntry(entry(u"A/a2"), false, false, true);
	viewer->selectAll(true);
	EXPECT_EQ(selected(), "a1 a2 S");
	// A selected folder without data selects its sub-entries, expanding it.
	GTreeEntry* plain = tree->addEntry(tree->getRoot(), u"plain", nullptr, -1);
	tree->addEntry(plain, u"p1", nullptr, -1);
	tree->addEntry(plain, u"p2", nullptr, -1);
	viewer->selectEntry(plain, false, false, true);
	// "plain" was added with a null data object, so its own sub-entries are selected rather than
	// its siblings, and the focus moves to the first of them.
	viewer->selectAll(true);
	EXPECT_EQ(selected(), "p1 p2");
	EXPECT_EQ(focus(), "p1");
	viewer->selectAll(false);
	EXPECT_EQ(selected(), "");
	// Across the tree where the informer lets selections span parents.
	informer->setFlags(informer->getFlags() | GTreeInformer::kFreeSelection);
	viewer->selectAll(true);
	// The two strings match only if every shown row is selected, the root included, and in row
	// order.
	EXPECT_EQ(selected(), rows());
}

// Reloading A replaces what lies below it, so the opened S cannot stay. The viewer falls back to
// the reloaded folder.
TEST_F(GTreeViewerTest, AReloadOfTheFolderAroundTheOpenedEntryMakesItFocusOpenedAndSelected)
{
	open();
	viewer->selectEntry(entry(u"A/S"), false, false, true);
	ASSERT_EQ(opened(), "S");
	// Holds the folder across the reload, so the pointer comparison at the end is with a live
	// object.
	IPtr<GTreeEntry> folder(entry(u"A"));
	informer->entryChanged(folder, true, true);
	EXPECT_EQ(focus(), "A");
	EXPECT_EQ(opened(), "A");
	EXPECT_EQ(selected(), "A");
	EXPECT_EQ(viewer->getOpenedEntry(), folder.get());
}

// Plays a reload in separate steps: announced for A, A removed from the tree, then an update for
// the unrelated B. That last update completes the pending reload.
TEST_F(GTreeViewerTest, ThePendingReloadEntryIsHeldUntilTheNextChange)
{
	open();
	viewer->selectEntry(entry(u"A/S"), false, false, true);
	GTreeEntry* folder = entry(u"A");
	// The reload starts, and the folder leaves the tree before it ends.
	folder->setFlag(GTreeEntry::kReloading, true);
	// The focus was on S, inside the reloading folder, and is given up now; A takes over only with
	// the next update.
	viewer->update(folder, GTreeInformer::kReloadPending);
	folder->setFlag(GTreeEntry::kReloading, false);
	EXPECT_EQ(focus(), "none");
	tree->removeEntry(folder);
	viewer->update(entry(u"B"), GTreeInformer::kEntryChanged);
	// A is out of the tree by now, and reading its name still works because the viewer holds the
	// entry.
	EXPECT_EQ(focus(), "A");
	EXPECT_EQ(opened(), "A");
	// The removal reaches the viewer, which lets the entry go.
	tree->changed(1);
	EXPECT_EQ(focus(), "none");
	EXPECT_EQ(opened(), "none");
}

TEST_F(GTreeViewerTest, TheNameTooltipOnlyWhereTheNameColumnIsTooNarrow)
{
	// Set before open(), because the viewer asks the informer for its columns while it is being
	// set up.
	informer->columns = [](UColumnList* list) {
		list->addColumn(80, u"Name");
		list->addColumn(100, u"Size");
		return true;
	};
	open(Viewer::kNameTooltips);
	ASSERT_TRUE(viewer->hasTooltip());
	// nameTooltips keeps the name column as wide as it was made.
	int32 left = 0, right = 0;
	ASSERT_TRUE(viewer->getColumnList()->getColumnEdgesByID(0, left, right));
	EXPECT_EQ(right, 80);
	String text;
	// A y position, not an entry: 6 + 16 + 2 = 24. It is on A now and on the long name once that
	// is inserted as the root's first sub-entry.
	const int32 y = viewer->getRowTop(1) + 2;
	// "B" fits 80 pixels; a long name does not; the size column has no tooltip.
	EXPECT_FALSE(viewer->getTooltip(Point(10, viewer->getRowTop(2) + 2), text));
	tree->addEntry(tree->getRoot(), u"a rather long name", nullptr, 0);
	EXPECT_TRUE(viewer->getTooltip(Point(10, y), text));
	EXPECT_EQ(narrow(text.text16()), "a rather long name");
	// The name column ends at 80, so x = 100 is in the size column of the same row.
	EXPECT_FALSE(viewer->getTooltip(Point(100, y), text));
	viewer->setOptions(viewer->getOptions() & ~Viewer::kNameTooltips);
	EXPECT_FALSE(viewer->hasTooltip());
}

// A new folder arrives selected, with its editor open and an undo action recorded. With a null
// parent nothing is recorded.
TEST_F(GTreeViewerTest, NewFolderInsertsAnUndoableFolderWithItsNameOpenForEditing)
{
	GTreeEntry* plain = tree->addEntry(tree->getRoot(), u"plain", nullptr, -1);
	tree->addEntry(plain, u"p1", nullptr, -1);
	open();
	expand(u"plain");
	viewer->newFolder(nullptr);
	EXPECT_FALSE(manager->getUndoAction());
	viewer->newFolder(plain);
	GTreeEntry* made = entry(u"plain/New Folder");
	ASSERT_TRUE(made);
	EXPECT_EQ(selected(), "New Folder");
	ASSERT_TRUE(castTo<UTextEdit>(viewer->getEditControl()));
	EXPECT_EQ(viewer->getEditEntry(), made);
	ASSERT_TRUE(manager->getUndoAction());
	EXPECT_EQ(narrow(manager->getUndoAction()->getDescriptionText().text16()), "Create Folder");
	// Even a short name gets an editor 60 pixels wide.
	EXPECT_GE(viewer->getEditControl()->getWidth(), 60);
}

TEST_F(GTreeViewerTest, TheRenameEditorReachesTheNameColumnAndIsNeverNarrowerThan60)
{
	// nameTooltips keeps the name column's width through the refits.
	open(Viewer::kNameTooltips);
	ASSERT_TRUE(viewer->renameEntry(entry(u"c")));
	// Copied by value, since the editor is closed just below.
	const Rect shortName = viewer->getEditControl()->getFrameRect();
	EXPECT_EQ(shortName.getWidth(), 60);
	viewer->setEditControl(nullptr);
	informer->columns = [](UColumnList* list) {
		list->addColumn(150, u"Name");
		list->addColumn(100, u"Size");
		return true;
	};
	// The viewer is already open and does not ask for columns again, so the list is filled through
	// the informer and handed over by hand. The release gives up the reference from new.
	auto* columns = new UColumnList;
	informer->setupColumns(nullptr, columns, 0);
	viewer->setColumnList(columns);
	columns->release();
	ASSERT_TRUE(viewer->renameEntry(entry(u"c")));
	// The editor now stretches to the right edge of the 150 pixel name column instead of stopping
	// at the 60 pixel minimum.
	EXPECT_EQ(viewer->getEditControl()->getFrameRect().right, 150);
}

// Original and copy are released in both orders: a reference shared by mistake would show up when
// the second one goes.
TEST_F(GTreeViewerTest, ACopiedViewerHasReferencesOfItsOwn)
{
	open(Viewer::kMultiSelect | Viewer::kTypeAhead);
	viewer->selectEntry(entry(u"A"), false, false, true);
	// The baseline already counts the viewer in the open window.
	const int32 viewers = informer->countViewers();
	for(bool copyFirst : {true, false})
	{
		SCOPED_TRACE(copyFirst);
		auto* original = new GTreeViewer(Rect(0, 0, 100, 100), informer, Viewer::kTypeAhead);
		original->selectEntry(entry(u"B"), false, false, true);
		auto* copy = castTo<GTreeViewer>(original->clone());
		ASSERT_TRUE(copy);
		EXPECT_EQ(copy->getOptions(), original->getOptions());
		EXPECT_EQ(copy->getOpenedEntry(), original->getOpenedEntry());
		EXPECT_TRUE(copy->getKeySelector());
		EXPECT_NE(copy->getKeySelector(), original->getKeySelector());
		// The opened entry is copied, the focus is not.
		EXPECT_FALSE(copy->getFocusEntry());
		EXPECT_EQ(informer->countViewers(), viewers + 2);
		(copyFirst ? copy : original)->release();
		(copyFirst ? original : copy)->release();
		EXPECT_EQ(informer->countViewers(), viewers);
	}
}

} // namespace

} // namespace Quillmark
