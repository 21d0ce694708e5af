// The folder viewer beside a tree viewer: the shown folder follows the tree's opened entry,
// sorting by the column list, reloads, the cell editor's walk, clicks and copies.

#include "gui/tests/GTreeViewerTestSupport.h"

#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GFolderViewer.h"
#include "gui/trees/GTree.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

// Puts a GFolderViewer beside the GTreeViewer it is linked to, both fed by one informer, and
// compares rows, focus and selection as strings of entry names. A test calls openBoth first, then
// openInTree, which selects an entry in the tree and drains the queued work so that the folder
// viewer shows the matching folder. After that, focusCell and click act on the folder viewer
// alone. What the viewers asked of the informer is read from its log, and the static reload state
// of GFolderViewer is checked to be empty after reloads.
class GFolderViewerTest : public GTreeViewerTest
{
protected:
	void SetUp() override
	{
		GTreeViewerTest::SetUp();
		// Emptying the list first keeps it at three columns however often this runs. Their widths
		// add up to 80 + 60 + 60 = 200, which is the content width expected later, and the last
		// column has index 2.
		informer->columns = [](UColumnList* list) {
			list->removeAll();
			list->addColumn(80, u"Name");
			list->addColumn(60, u"Size");
			list->addColumn(60, u"Kind");
			return true;
		};
	}
	// The tree on the left, the folder viewer on the right of a 400 x 200 window.
	void openBoth()
	{
		host = owned(new UWindow(Rect(100, 100, 500, 300), 0, u"browser"));
		viewer = new GTreeViewer(Rect(0, 0, 150, 200), informer, 0);
		host->addView(new UScrollView(Rect(0, 0, 150, 200), viewer, UScrollView::kVScroll, 0));
		// The folder viewer takes the tree viewer in its constructor, so the tree viewer has to
		// exist first.
		folder = new GFolderViewer(Rect(0, 0, 250, 200), viewer);
		host->addView(new UScrollView(Rect(150, 0, 400, 200), folder, UScrollView::kVScroll, 0));
		host->open();
		controller->flush();
	}
	void openInTree(const char16* path)
	{
		viewer->selectEntry(entry(path), false, false, true);
		drain();
	}
	// Names come in display order with one blank between them. A null iterator counts as no rows
	// and gives an empty string.
	std::string folderRows()
	{
		std::string text;
		std::unique_ptr<GTreeIterator> walk(folder->newRowIterator());
		for(; walk && !walk->isDone(); walk->next())
			text += (text.empty() ? "" : " ") + informer->name(walk->current());
		return text;
	}
	std::string folderFocus() { return informer->name(folder->getFocusEntry()); }
	std::string folderSelected()
	{
		std::string names;
		// This iterator is used differently from the row iterator above: next() hands back an
		// entry and moves on in one step, so it must be called once per pass.
		std::unique_ptr<CmIterator> walk(folder->getTreeSelection()->newEntryIterator());
		while(walk && !walk->done())
			names += (names.empty() ? "" : " ") + informer->name(castTo<GTreeEntry>(walk->next()));
		return names;
	}
	// Puts the focus on a row and the edit column on a cell without opening an editor. The ASSERT
	// leaves this helper alone when the row is not found; the calling test records the failure but
	// runs on.
	void focusCell(int32 row, int32 column)
	{
		GTreeViewerBase::RowInfo info;
		info.row = row;
		ASSERT_TRUE(folder->findRow(info));
		folder->setFocusEntry(info.entry);
		folder->setEditTarget(nullptr, column);
	}
	// A click in window coordinates on the folder viewer's row, with the click count given.
	void click(int32 row, int32 x, uint32 clicks)
	{
		// Four units below the row's top keeps the point inside the row. It starts in the viewer's
		// own coordinates and must be converted, because dispatchMouse is given window
		// coordinates.
		Point point(x, folder->getRowTop(row) + 4);
		folder->localToWindow(point);
		// The count goes with both events, so a count of 2 arrives as a double click without a
		// single click before it.
		host->dispatchMouse(UWindow::kMouseDown, {double(point.x), double(point.y)}, 1, 0, clicks, 0);
		host->dispatchMouse(UWindow::kMouseUp, {double(point.x), double(point.y)}, 0, 0, clicks, 0);
	}
	// Picks the activation lines out of the log in the order they were written. In the tests below
	// such a line holds the entry's name, the column and a last number, which is 2 from the cell
	// editor's walk and 1 from a double click.
	std::vector<std::string> activations()
	{
		std::vector<std::string> found;
		for(const std::string& line : informer->log)
			if(line.rfind("activate", 0) == 0)
				found.push_back(line);
		return found;
	}

	// Null until openBoth has run, and the helpers above use it unchecked.
	GFolderViewer* folder = nullptr;
};

TEST_F(GFolderViewerTest, ShowsTheOpenedFolderOfTheTreeFromRowZero)
{
	openBoth();
	// Nothing has been opened in the tree yet, so there are neither rows nor a content size.
	EXPECT_EQ(folderRows(), "");
	Rect size;
	folder->calcRodaridSize(size);
	EXPECT_TRUE(size.isEmpty());
	openInTree(u"A");
	EXPECT_EQ(folder->getCurrentFolder(), entry(u"A"));
	EXPECT_EQ(folderRows(), "a1 a2 S");
	EXPECT_EQ(folderFocus(), "a1");
	EXPECT_EQ(folderSelected(), "");
	EXPECT_EQ(folder->getEditColumn(), 0);
	// The rows start at 0, yet the content adds the top margin twice.
	EXPECT_EQ(folder->getRowTop(1), rowHeight());
	// The last unit of the first row still belongs to row 0; one further down, row 1 begins.
	EXPECT_EQ(folder->getRowAt(rowHeight() - 1), 0);
	folder->calcRodaridSize(size);
	EXPECT_EQ(size, Rect(0, 0, 200, 3 * rowHeight() + 2 * topMargin()));
	// A leaf selected in the tree opens its parent.
	openInTree(u"B/b1");
	EXPECT_EQ(folderRows(), "b1");
}

TEST_F(GFolderViewerTest, AColumnClickResortsTheShownFolderAndTheReverseFlagOnlyReverses)
{
	// Out flag 0x1: the loaded entries are kept sorted.
	informer->outFlags = 1;
	GTreeEntry* b = entry(u"B");
	for(const char16* name : {u"x2", u"x10", u"x1"})
		static_cast<NamedObject*>(b->getData())->add(name);
	openBoth();
	UColumnList* columns = folder->getColumnList();
	// The sorted flag is set before the folder is opened, so the first rows read are already in
	// order.
	columns->setFlags(columns->getFlags() | UColumnList::kSorted);
	openInTree(u"B");
	// Numbers inside names compare by value: x2 comes before x10, where a plain character
	// comparison would give x1, x10, x2.
	EXPECT_EQ(folderRows(), "b1 x1 x2 x10");
	EXPECT_EQ(b->getSortKey(), 1);
	// The new flags are added to the old ones, so kSorted stays set. The rows are read straight
	// afterwards without a drain, so the new order must be in place when setFlags returns.
	columns->setFlags(columns->getFlags() | UColumnList::kSortChanged | UColumnList::kSortInverse);
	EXPECT_EQ(folderRows(), "x10 x2 x1 b1");
	// ~0 is -1, the opposite sign of the key 1 seen before the inverse flag was set.
	EXPECT_EQ(b->getSortKey(), ~0);
	// The reverse-only flag turns the order round whatever the sort column says.
	columns->setFlags(columns->getFlags() | UColumnList::kSortChanged | UColumnList::kSortToggled);
	EXPECT_EQ(folderRows(), "b1 x1 x2 x10");
}

TEST_F(GFolderViewerTest, AReloadRestoresFocusByRowAndEndsWithNothingHeld)
{
	openBoth();
	openInTree(u"A");
	focusCell(1, 0);
	folder->getTreeSelection()->add(folder->getFocusEntry());
	// The reference keeps the folder's entry alive while the change and the drained work run.
	IPtr<GTreeEntry> a(entry(u"A"));
	informer->entryChanged(a, true, true);
	drain();
	EXPECT_EQ(folderRows(), "a1 a2 S");
	// The focus was in row 1 before the reload, and row 1 holds a2 again afterwards.
	EXPECT_EQ(folderFocus(), "a2");
	EXPECT_EQ(folderSelected(), "a2");
	// Both calls need no viewer: this state belongs to the class, so anything left behind would be
	// seen by the next viewer or test.
	EXPECT_FALSE(GFolderViewer::getPendingReloadFolder());
	EXPECT_EQ(GFolderViewer::countSavedObjects(), 0);
}

TEST_F(GFolderViewerTest, APendingReloadHoldsItsFolderUntilTheReloadEnds)
{
	openBoth();
	openInTree(u"A");
	GTreeEntry* a = entry(u"A");
	// The reloading flag is up just for the update call. The folder stays recorded as pending
	// after the flag is down again, until a later update ends the reload.
	a->setFlag(GTreeEntry::kReloading, true);
	folder->update(a, GTreeInformer::kReloadPending);
	a->setFlag(GTreeEntry::kReloading, false);
	EXPECT_EQ(GFolderViewer::getPendingReloadFolder(), a);
	// The folder leaves the tree before the reload ends: the state still names a live entry.
	tree->removeEntry(a);
	folder->update(entry(u"B"), GTreeInformer::kEntryChanged);
	EXPECT_FALSE(GFolderViewer::getPendingReloadFolder());
}

// The informer hands out the selection's objects as saved and takes them back.
class SavingInformer : public ViewerInformer
{
public:
	using ViewerInformer::ViewerInformer;
	// Saves new objects that carry the names, not the entries themselves, so the selection can be
	// matched again by name even if the reload replaces the entries. The count is read while
	// saving is still under way, which shows that the saved objects are already held by then.
	void saveSelection(CmContainer* selection, CmLinkedList& out) override
	{
		std::unique_ptr<CmIterator> walk(static_cast<GTreeSelection*>(selection)->newEntryIterator());
		while(walk && !walk->done())
			if(auto* each = castTo<GTreeEntry>(walk->next()))
				out.add(owned(new NamedObject(static_cast<NamedObject*>(each->getData())->name)));
		savedDuring = GFolderViewer::countSavedObjects();
	}
	// Looks through the folder's direct children for each saved name. The search does not stop at
	// a match, so several children of the same name would all be selected.
	void restoreSelection(GTreeEntry* folder, CmContainer* selection, CmLinkedList& saved) override
	{
		std::unique_ptr<CmIterator> walk(saved.newIterator());
		while(walk && !walk->done())
			if(auto* named = dynamic_cast<NamedObject*>(walk->next()))
				for(GTreeEntry* sub = folder->getFirstSubEntry(); sub; sub = sub->getNextSibling())
					if(static_cast<NamedObject*>(sub->getData())->name == named->name)
						selection->add(sub);
	}
	// Starts at -1 to tell "never asked to save" from "asked, but nothing was held".
	int32 savedDuring = -1;
};

TEST_F(GFolderViewerTest, TheSavedSelectionIsHeldThroughTheReloadAndRestored)
{
	// The old informer leaves the tree before the new one joins it.
	informer.reset();
	// The new informer must be in place before openBoth, which passes it to the tree viewer. The
	// columns function from SetUp was set on the old informer and is not set again, so this test
	// keeps to column 0.
	informer = owned(new SavingInformer(tree));
	openBoth();
	openInTree(u"A");
	focusCell(0, 0);
	// The focus stays on a1, which is not selected, so a restore that mixed up focus and selection
	// would show.
	for(const char16* path : {u"A/a2", u"A/S"})
		folder->getTreeSelection()->add(entry(path));
	informer->entryChanged(entry(u"A"), true, true);
	drain();
	EXPECT_EQ(static_cast<SavingInformer*>(informer.get())->savedDuring, 2);
	EXPECT_EQ(folderSelected(), "a2 S");
	EXPECT_EQ(folderFocus(), "a1");
	EXPECT_EQ(GFolderViewer::countSavedObjects(), 0);
}

TEST_F(GFolderViewerTest, TheCellEditorWalksTheCellsAndWraps)
{
	openBoth();
	openInTree(u"A");
	// The informer now accepts the cell it is offered, so a move ends at its first try and logs
	// one activation.
	informer->activates = true;
	// Folder A has three rows and three columns. Next from row 0, column 2 would be column 3, so
	// it becomes row 1, column 0, which is a2; next from row 2, column 2 runs past the last row
	// and comes back to a1, column 0. Up and down keep the column and wrap by row.
	struct Case
	{
		const char* what;
		int32 row, column, direction;
		const char* activated;
	} cases[] = {
	    {"next in the row", 0, 0, 1, "activate a1 1 2"},
	    {"next from the last cell of a row", 0, 2, 1, "activate a2 0 2"},
	    {"next from the last cell wraps to the first", 2, 2, 1, "activate a1 0 2"},
	    {"previous from the first column", 1, 0, 0, "activate a1 2 2"},
	    {"previous from the first cell wraps to the last", 0, 0, 0, "activate S 2 2"},
	    {"up from the first row wraps", 0, 1, 2, "activate S 1 2"},
	    {"down", 1, 2, 3, "activate S 2 2"},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		focusCell(each.row, each.column);
		// Cleared after the focus is set and before the move, so the log holds the move alone.
		informer->log.clear();
		folder->moveCellEditor(each.direction);
		ASSERT_EQ(activations().size(), 1u);
		EXPECT_EQ(activations()[0], each.activated);
	}
	// Page Up and Page Down do not move.
	focusCell(1, 1);
	informer->log.clear();
	folder->moveCellEditor(4);
	EXPECT_TRUE(activations().empty());
	EXPECT_EQ(folder->getEditColumn(), 1);
}

TEST_F(GFolderViewerTest, TabWhereNoCellTakesAnEditorTriesEachCellOnceAndEnds)
{
	openBoth();
	openInTree(u"A");
	focusCell(0, 0);
	ASSERT_TRUE(folder->renameEntry(folder->getFocusEntry()));
	ASSERT_TRUE(folder->getEditControl());
	// Renaming is switched off after the editor has opened: the walk needs an open editor to start
	// from, and then no cell that takes one.
	folder->setRenameEnabled(false);
	informer->log.clear();
	EXPECT_EQ(folder->navigate(1), 0);
	EXPECT_FALSE(folder->getEditControl());
	// Three rows times three columns are nine cells, the starting cell included. The walk
	// therefore ends back in column 0, and without this bound it would circle for ever.
	EXPECT_EQ(activations().size(), 9u);
	EXPECT_EQ(folder->getEditColumn(), 0);
	EXPECT_FALSE(folder->hasOption(GTreeViewerBase::kEditSwitching));
}

TEST_F(GFolderViewerTest, PageUpWhileEditingEndsTheEditWhereItIs)
{
	openBoth();
	openInTree(u"A");
	focusCell(1, 0);
	ASSERT_TRUE(folder->renameEntry(folder->getFocusEntry()));
	// The edit ends, but the focus stays in row 1 and moves no page.
	EXPECT_EQ(folder->navigate(13), 0);
	EXPECT_FALSE(folder->getEditControl());
	EXPECT_EQ(folderFocus(), "a2");
}

TEST_F(GFolderViewerTest, LeftInTheFirstColumnGoesToTheLastColumnOfThePreviousRow)
{
	openBoth();
	openInTree(u"A");
	focusCell(1, 0);
	// From row 1, column 0 the step left lands on row 0, column 2; the step right from there
	// passes the last column and returns to the starting cell.
	folder->navigateHorizontally(true);
	EXPECT_EQ(folderFocus(), "a1");
	EXPECT_EQ(folder->getEditColumn(), 2);
	folder->navigateHorizontally(false);
	EXPECT_EQ(folderFocus(), "a2");
	EXPECT_EQ(folder->getEditColumn(), 0);
	// Tab and Shift+Tab are the viewer's too.
	const Structures::UInt32List codes = folder->getNavigationDirections();
	EXPECT_NE(std::find(codes.begin(), codes.end(), 1u), codes.end());
	EXPECT_NE(std::find(codes.begin(), codes.end(), 2u), codes.end());
}

TEST_F(GFolderViewerTest, AHandledDoubleClickIgnoresTheNextClickOnAnotherRowOnce)
{
	openBoth();
	openInTree(u"A");
	informer->activates = true;
	informer->setFlags(informer->getFlags() | GTreeInformer::kReadOnlyNames);
	// x = 20 is in the first column, which is 80 wide, hence column 0 in the log line.
	click(0, 20, 2);
	ASSERT_FALSE(activations().empty());
	EXPECT_EQ(activations().back(), "activate a1 0 1");
	EXPECT_EQ(folder->getLastActivationRow(), 0);
	EXPECT_EQ(folderSelected(), "a1");
	informer->log.clear();
	// x = 100 is in the second column. This click arrives just after the handled double click and
	// on another row, so it neither activates nor selects; the same click repeated selects a2, as
	// the block lasts for one click.
	click(1, 100, 1);
	EXPECT_TRUE(activations().empty());
	EXPECT_EQ(folderSelected(), "a1");
	click(1, 100, 1);
	EXPECT_EQ(folderSelected(), "a2");
}

TEST_F(GFolderViewerTest, ADoubleClickOnAFolderRowOpensItInTheTree)
{
	openBoth();
	openInTree(u"A");
	informer->setFlags(informer->getFlags() | GTreeInformer::kStatic);
	// Row 2 is the subfolder S. The folder viewer changes by way of the tree viewer, so the queued
	// work must be drained before the rows are read.
	click(2, 20, 2);
	drain();
	EXPECT_EQ(opened(), "S");
	EXPECT_EQ(folderRows(), "s1");
	EXPECT_TRUE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));
}

TEST_F(GFolderViewerTest, CopiesHoldTheLinkedViewerAndGoInEitherOrder)
{
	openBoth();
	openInTree(u"A");
	// Counted first because the two open viewers are registered already; the original and its copy
	// must add exactly two and take them away again.
	const int32 viewers = informer->countViewers();
	for(bool copyFirst : {true, false})
	{
		SCOPED_TRACE(copyFirst);
		// Neither object is put into a window, so the test releases both by hand. Going in both
		// orders shows that the first to leave does not take the other's registration or link
		// along.
		auto* original = new GFolderViewer(Rect(0, 0, 100, 100), viewer);
		auto* copy = castTo<GFolderViewer>(original->clone());
		ASSERT_TRUE(copy);
		EXPECT_EQ(copy->getLinkedViewer(), viewer);
		EXPECT_EQ(copy->getCurrentFolder(), entry(u"A"));
		EXPECT_EQ(informer->countViewers(), viewers + 2);
		(copyFirst ? copy : original)->release();
		(copyFirst ? original : copy)->release();
		EXPECT_EQ(informer->countViewers(), viewers);
	}
	// The copies left the linked viewer's dependents: a change reaches no freed viewer.
	openInTree(u"B");
	EXPECT_EQ(folderRows(), "b1");
}

} // namespace

} // namespace Quillmark
