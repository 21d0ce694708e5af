// The tree viewer base over a flat test viewer: the option words, the purge after a tree change,
// centring a row, fitting stretch columns, inverting the selection, hover tracking, the message
// "Entry Selected", and the inline edit that outlives the frame that opened it or the viewer.

#include "gui/tests/TreeViewerBaseTestSupport.h"

#include "base/values/Value.h"
#include "gui/controls/UControl.h"
#include "gui/lists/UColumnList.h"
#include "gui/menus/UKeyCode.h"
#include "gui/trees/GTreeCommand.h"
#include "gui/view/UScrollView.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

using namespace TreeViewerTesting;

// Matching is by substring with no separator needed, so "hideRootmultiSelect" yields two flags,
// while "hideroot MultiSelect" yields none because both words differ in case from the known ones.
// The word "hideLeaves" sets the bit called kShowLeaves. Null and empty text are valid input and
// add no flag.
TEST(TreeViewerOptionsTest, TheOptionWordsAreCaseSensitiveSubstrings)
{
	struct Case
	{
		const char8* text;
		int32 flags;
	};
	const Case cases[] = {
	    {nullptr, 0},
	    {"", 0},
	    {"hideRootmultiSelect", GTreeViewerBase::kHideRoot | GTreeViewerBase::kMultiSelect},
	    {"hideLeaves transparent", GTreeViewerBase::kShowLeaves | GTreeViewerBase::kTransparent},
	    {"rubberSelect,DoubleClickNameExpand,AllowDropOnParent",
	     GTreeViewerBase::kRubberSelect | GTreeViewerBase::kDoubleClickNameExpand | GTreeViewerBase::kAllowDropOnParent},
	    {"hideroot MultiSelect", 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "null");
		// Starting from a preset bit rather than zero catches a parser that assigns the result
		// instead of adding to it. For the null row the value has to come out as exactly 0x80.
		int32 flags = 0x80;
		GTreeViewerBase::parseOptions(c.text, flags);
		EXPECT_EQ(flags, 0x80 | c.flags) << "the flags given stay";
	}
}

class TreeViewerTest : public TreeViewerBaseTest
{
};

// Two purges are compared: first a selected entry leaves the tree, then an entry that only has the
// focus. The selection and the focus are cleaned up independently of each other.
TEST_F(TreeViewerTest, ATreeChangeThatTakesOneSelectedEntryEmptiesTheWholeSelection)
{
	FlatViewer* viewer = open();
	EXPECT_EQ(informer->countViewers(), 1);
	EXPECT_TRUE(viewer->getSelection()->isA("GTreeSelection"));
	auto insert = owned(new GTreeInsertCommand(tree, tree->getRoot(), nullptr, u"new", false));
	ASSERT_TRUE(insert->doAction());
	// The insertion is still a pending update here. It is delivered before anything is selected,
	// so that the purge checked further down can come only from the undo.
	drain();
	GTreeSelection* selection = viewer->getTreeSelection();
	selection->add(insert->getInserted());
	selection->add(entries[0]);
	viewer->setFocusEntry(entries[2]);
	drain();

	// The command is run by hand, without an undo manager, so the test also sets the resulting
	// state itself. The viewer's reaction is checked only after the following drain, since it
	// follows the tree through deferred updates.
	ASSERT_TRUE(insert->undoAction());
	insert->setState(IActionTarget::kUndone);
	drain();
	EXPECT_EQ(viewer->selected(), "") << "one entry gone empties all";
	EXPECT_EQ(viewer->getFocusEntry(), entries[2]) << "the focus entry is still in the tree";

	// Now "c" is removed while only "a" is selected. The focus was on "c" and becomes null, but no
	// selected entry has gone, so the selection is left alone.
	selection->add(entries[0]);
	auto remove = owned(new GTreeRemoveCommand(tree, entries[2], false));
	ASSERT_TRUE(remove->doAction());
	remove->setState(IActionTarget::kExecuted);
	drain();
	EXPECT_EQ(viewer->getFocusEntry(), nullptr);
	EXPECT_EQ(viewer->selected(), "a") << "a selection still in the tree stays";
}

// One viewer is taken through all steps, so each expectation builds on the selection left by the
// one before it.
TEST_F(TreeViewerTest, SelectingInvertingAndTellingTheWindow)
{
	FlatViewer* viewer = open();
	viewer->invertSelection();
	EXPECT_EQ(viewer->selected(), "a b c d") << "an empty selection inverts to every row";
	// Taking "b" out of "a b c d" leaves "a c d". The inversion then gives "b", and the next one
	// gives "a c d" again.
	viewer->getSelection()->remove(entries[1]);
	viewer->invertSelection();
	EXPECT_EQ(viewer->selected(), "b");
	viewer->invertSelection();
	EXPECT_EQ(viewer->selected(), "a c d") << "twice gives the first set back";

	viewer->selectAll(false);
	EXPECT_EQ(viewer->selected(), "");
	viewer->selectAll(true);
	EXPECT_EQ(viewer->selected(), "a b c d");

	// Rows by index and by entry; "Entry Selected" only with flag 0x4.
	EXPECT_TRUE(viewer->selectRowIndex(2, true));
	EXPECT_EQ(viewer->selected(), "c");
	// Only rows 0 to 3 exist. The refused call must also leave the selection alone, which the
	// check for "c" after the next call confirms.
	EXPECT_FALSE(viewer->selectRowIndex(9, true));
	viewer->selectEntry(entries[3], false, false, false);
	EXPECT_EQ(viewer->getFocusEntry(), entries[3]) << "the focus moves, the selection stays";
	EXPECT_EQ(viewer->selected(), "c");
	EXPECT_TRUE(window()->heard.empty());
	// Rows were selected before this point and the window heard nothing, because the flag was not
	// set. From here the same kind of call is reported with the entry's name.
	viewer->setFlags(GViewer::kSendsEntrySelected);
	viewer->selectEntry(entries[0], false, true, true);
	EXPECT_EQ(window()->heard, (std::vector<std::string>{"Entry Selected a"}));
	EXPECT_EQ(viewer->selected(), "a");
	// A null entry is valid input and clears the focus.
	viewer->selectEntry(nullptr, true, false, true);
	EXPECT_EQ(viewer->getFocusEntry(), nullptr);
	EXPECT_EQ(viewer->getRowOfEntry(tree->getRoot()), -1) << "not shown";
}

// The selection's iterator hands out data objects, passed through the informer, in the order in
// which the entries were added.
TEST_F(TreeViewerTest, TheSelectionHandsOutWhatTheInformerMapsTheDataObjectsTo)
{
	FlatViewer* viewer = open();
	auto data = owned(new TreeTesting::NamedObject(u"data"));
	GTreeEntry* withData = tree->addEntry(tree->getRoot(), u"e", data, -1);
	GTreeSelection* selection = viewer->getTreeSelection();
	selection->add(withData);
	selection->add(entries[0]);
	informer->mapped = owned(new TreeTesting::NamedObject(u"mapped"));
	std::unique_ptr<CmIterator> walk(selection->newIterator());
	EXPECT_EQ(walk->next(), informer->mapped.get());
	// mapObject answers with the mapped object whatever it is given. Getting entries[0] back
	// therefore shows that an entry without data is not put through the mapping at all.
	EXPECT_EQ(walk->next(), static_cast<CmObject*>(entries[0])) << "an entry without data is itself";
	informer->mapped.reset();
	// The same iterator is rewound after the mapping is gone and now yields the plain data object.
	// The mapping is thus applied at each step and not stored when the iterator is made.
	walk->first();
	EXPECT_EQ(walk->next(), data.get());
	// The informer collects the entries, not what they map to.
	CmLinkedList collected;
	EXPECT_TRUE(informer->collectSelected(collected, 0, viewer));
	EXPECT_EQ(collected.count(), 2);
	collected.removeAll();
}

// The tree gets 64 rows and the viewer is far taller than the scroll view around it, so there is
// room to scroll the row to the middle.
TEST_F(TreeViewerTest, AFocusEntryOutsideTheViewIsCentred)
{
	auto* viewer = new FlatViewer(Rect(0, 0, 200, 1000), informer);
	for(int32 i = 0; i < 60; i++)
		tree->addEntry(tree->getRoot(), u"more", nullptr, -1);
	auto* scroller = new UScrollView(Rect(0, 0, 200, 100), viewer, UScrollView::kVScroll, 0);
	host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
	host->addView(scroller);
	host->open();
	controller->flush();
	ASSERT_EQ(viewer->getTreeScheme()->getRowHeight(), 16);
	Rect visible = viewer->getVisibleClientRect();
	ASSERT_EQ(visible.getHeight(), 100);
	// Row 5 reaches below the visible part.
	const int32 row = 5;
	// Row 5 spans 6 + 5 × 16 = 86 to 102 and the visible part ends at 100. The row begins inside
	// but is cut off by 2 pixels, so a partly visible row must count as outside.
	ASSERT_LT(viewer->getRowTop(row), visible.bottom);
	ASSERT_GT(viewer->getRowTop(row) + 16, visible.bottom);
	viewer->scrollToRow(row);
	// The scroll position is read again only after the deferred updates have run.
	UpdateHandler::instance()->triggerDeferredUpdates();
	visible = viewer->getVisibleClientRect();
	// The row's top is at 86, so the visible part now starts at 44 and the row lies 42 pixels
	// below that.
	EXPECT_EQ(viewer->getRowTop(row) - visible.top, 42) << "(100 - 16) / 2";
	// A visible row stays where it is.
	viewer->scrollToRow(row);
	EXPECT_EQ(viewer->getVisibleClientRect().top, visible.top);
}

// The widths are 100, 50 and 100, together 250, for 200 pixels of room. The first column can give
// 40 before it reaches its minimum of 60, which leaves 10 for the third one.
TEST_F(TreeViewerTest, StretchColumnsGiveUpWidthDownToTheirMinimumInListOrder)
{
	informer->columns = [](UColumnList* list) {
		for(auto [width, minimum] : {std::pair{100, 60}, {50, 50}, {100, 80}})
			list->addColumn(width, u"column", minimum);
		// Just the first and last columns are made flexible; the flag is added to those already
		// set. The middle one keeps its 50 pixels.
		for(int32 position : {0, 2})
		{
			UColumn* column = list->getColumnAtPosition(position);
			list->setColumnFlags(column->getNumber(), column->getFlags() | UColumn::kFlexible);
		}
		return true;
	};
	// In a parent as wide as the viewer, 50 pixels short of the columns.
	host = owned(new RecordingWindow);
	auto* parent = new UView(Rect(0, 0, 200, 150), nullptr);
	host->addView(parent);
	auto* viewer = new FlatViewer(Rect(0, 0, 200, 150), informer);
	parent->addView(viewer);
	host->open();
	UColumnList* list = viewer->getColumnList();
	ASSERT_TRUE(list);
	ASSERT_EQ(list->getTotalWidth(), 250);
	viewer->updateSize(false, true);
	EXPECT_EQ(list->getColumnAtPosition(0)->getWidth(), 60) << "down to its minimum";
	EXPECT_EQ(list->getColumnAtPosition(1)->getWidth(), 50);
	EXPECT_EQ(list->getColumnAtPosition(2)->getWidth(), 90) << "the rest of the shortfall";
	// With the first column cut to 60, x = 65 falls into the second. At the old width of 100 it
	// would still hit the first, so this also checks that hit testing uses the new widths.
	EXPECT_EQ(viewer->getColumnAt(65), list->getColumnAtPosition(1)->getNumber());
	// The columns now end at 200, and a position past the last one gives -1.
	EXPECT_EQ(viewer->getColumnAt(500), -1);
	// The frame grows to the parent's client size.
	EXPECT_EQ(viewer->getHeight(), 150);
	EXPECT_EQ(viewer->getWidth(), 200);
}

TEST_F(TreeViewerTest, HoverTrackingReportsTheLastRowAndColumnWhenTheMouseLeaves)
{
	informer->columns = [](UColumnList* list) {
		list->addColumn(80, u"name");
		list->addColumn(80, u"size");
		return true;
	};
	FlatViewer* viewer = open();
	viewer->setOptions(GTreeViewerBase::kHoverTracking);
	const int32 size = viewer->getColumnList()->getColumnAtPosition(1)->getNumber();
	// Row 2 starts at 6 + 2 × 16.
	viewer->onMouseMoved(Point(100, 40));
	EXPECT_EQ(viewer->getHoverRow(), 2);
	EXPECT_EQ(viewer->getHoverColumn(), size);
	// Forget what the first move invalidated, so the next check sees the change from row 2 to row
	// 3 alone.
	viewer->invalidated.clear();
	viewer->onMouseMoved(Point(10, 60));
	EXPECT_EQ(viewer->invalidated, (std::vector<int32>{2, 3})) << "the old row and the new one";
	// At y = 140 the row works out as (140 - 6) / 16 = 8, beyond the four existing rows. The
	// informer is still told the number 8, with a null entry.
	viewer->onMouseMoved(Point(10, 140));
	viewer->onMouseExit(Point(10, 140));
	// Three moves and one exit give four reports. The exit repeats the last pair, 8 and 0, and
	// only afterwards are the viewer's own row and column set to -1.
	EXPECT_EQ(informer->log, (std::vector<std::string>{"hover c 2," + std::to_string(size), "hover d 3,0",
	                                                   "hover none 8,0", "hover none 8,0"}));
	EXPECT_EQ(viewer->getHoverRow(), -1);
	EXPECT_EQ(viewer->getHoverColumn(), -1);
	// A key clears the pair too (no tracking report then).
	viewer->onMouseMoved(Point(10, 20));
	informer->log.clear();
	viewer->onKeyDown(UKeyCode(u'x', 0, 0));
	EXPECT_EQ(viewer->getHoverRow(), -1);
	// The log has to be wholly empty, so the key did not get to handleEntryKey either, which would
	// have added a "key" line.
	EXPECT_EQ(informer->log.size(), 0u);
}

// An edit control with a value of its own.
UControl* newEditControl()
{
	// The local reference ends with this function. Afterwards the value is reached through the
	// control's getValue().
	auto value = owned(new Binding::Value);
	return new UControl(Rect(10, 20, 110, 36), u"edit", value, 0);
}

// The rect is a local that dies when this function returns. If the viewer kept its address instead
// of a copy, the later commit would read a dead stack frame.
void openEditFromAFrameThatReturns(FlatViewer& viewer)
{
	const Rect local(4, 22, 104, 38);
	viewer.setEditControlAt(newEditControl(), local, GTreeViewerBase::kEditOpen);
}

TEST_F(TreeViewerTest, AnEditOpenedWithARectOfAReturnedFrameCommitsWithTheViewersCopy)
{
	FlatViewer* viewer = open();
	viewer->setEditTarget(entries[1], 0);
	openEditFromAFrameThatReturns(*viewer);
	ASSERT_TRUE(viewer->getEditControl());
	EXPECT_EQ(viewer->getEditState(), GTreeViewerBase::kEditOpen);
	EXPECT_EQ(viewer->getFocusable(), nullptr) << "focus stays in the editor";
	// Replacing the editor by null is what commits it: the informer gets the cell value for the
	// entry and column set by setEditTarget.
	viewer->setEditControl(nullptr);
	EXPECT_EQ(informer->log, (std::vector<std::string>{"cell b 0 viewers 1"}));
	// The address must be that of the viewer's own rect, and the two values below must be those of
	// the local rect, so it was copied.
	EXPECT_EQ(informer->cellRect, static_cast<const void*>(&viewer->getEditRect()));
	EXPECT_EQ(informer->cellRectSeen.top, 22);
	EXPECT_EQ(informer->cellRectSeen.right, 104);
	EXPECT_EQ(viewer->getEditControl(), nullptr);
	EXPECT_EQ(viewer->getEditState(), -1);
	EXPECT_NE(viewer->getFocusable(), nullptr);

	// A disabled value commits nothing.
	informer->log.clear();
	UControl* control = newEditControl();
	viewer->setEditControlAt(control, Rect(0, 0, 1, 1), GTreeViewerBase::kEditOpen);
	// Disabling the value marks the edit as cancelled, so closing the editor no longer calls
	// setCellValue.
	control->getValue()->setEnabled(false);
	viewer->setEditControl(nullptr);
	EXPECT_TRUE(informer->log.empty());
}

// The commit needs the informer while the viewer is still registered with it, so the order inside
// the viewer's destruction matters.
TEST_F(TreeViewerTest, AViewerDestroyedWithAnOpenEditCommitsItBeforeLeavingTheInformer)
{
	auto viewer = owned(new FlatViewer(Rect(0, 0, 100, 100), informer));
	viewer->setEditTarget(entries[0], 3);
	viewer->setEditControlAt(newEditControl(), Rect(0, 0, 50, 16), GTreeViewerBase::kEditOpen);
	// The informer also serves a second viewer meanwhile.
	auto other = owned(new FlatViewer(Rect(0, 0, 100, 100), informer));
	viewer.reset();
	// The count of 2 is taken inside setCellValue and includes the viewer being destroyed. Had it
	// left the informer first, the line would say 1.
	EXPECT_EQ(informer->log, (std::vector<std::string>{"cell a 3 viewers 2"}));
	EXPECT_EQ(informer->countViewers(), 1);
}

TEST_F(TreeViewerTest, ColumnAndRowLinesTakeTheMarginsAway)
{
	FlatViewer* viewer = open();
	// The scheme is fetched once and read after each reattachment, so the viewer has to keep the
	// same scheme object while it moves out of the window and back.
	ITreeScheme* scheme = viewer->getTreeScheme();
	ASSERT_TRUE(scheme);
	EXPECT_EQ(scheme->getTopMargin(), 6);
	// Taken out, the window's reference comes back, and goes in again with the view.
	auto reattach = [&](int32 options) {
		host->removeView(viewer);
		viewer->setOptions(options);
		host->addView(viewer);
	};
	reattach(GTreeViewerBase::kColumnLines);
	EXPECT_EQ(scheme->getTopMargin(), 6) << "one of the two is not enough";
	reattach(GTreeViewerBase::kColumnLines | GTreeViewerBase::kRowLines);
	EXPECT_EQ(scheme->getTopMargin(), 0);
	EXPECT_EQ(scheme->getLeftMargin(), 0);
}

} // namespace
} // namespace Quillmark
