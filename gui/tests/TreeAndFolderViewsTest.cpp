// The scroll views that host tree and folder viewers, the folder title line and the two-pane
// explorer.

#include "gui/tests/GTreeViewerTestSupport.h"

#include "gui/controls/USeparatorView.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GExplorerView.h"
#include "gui/trees/GFolderTitleView.h"
#include "gui/trees/GFolderView.h"
#include "gui/trees/GFolderViewer.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeView.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

using TreeAndFolderViewsTest = GTreeViewerTest;

// The trees drawn here show no built-in folder icons: the first one drawn fixes the process's
// standard icons for every later test.
constexpr int32 kNoIcons = GTreeViewerBase::kNoIcons;

TEST_F(TreeAndFolderViewsTest, TheHeaderTheColumnListAndTheStyleBitsOfATreeView)
{
	struct Case
	{
		const char* what;
		int32 viewerFlags;
		bool header;
		uint64 styleSet;
		uint64 styleClear;
	} cases[] = {
	    {"plain", 0, false, 0x80, 0x4 | 0x800},
	    {"header", GTreeView::kWithHeader, true, 0x80 | 0x4 | 0x40, 0x800},
	    {"transparent", GTreeViewerBase::kTransparent, false, 0x80 | 0x800, 0x4},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		IPtr<GTreeView> view = owned(new GTreeView(Rect(0, 0, 200, 100), informer, each.viewerFlags, 0x2, 16));
		GTreeViewer* viewer = view->getTreeViewer();
		ASSERT_TRUE(viewer);
		// Masking with both sets and comparing with styleSet checks on and off bits at once; a bit
		// in neither set is ignored. With a header the mask is 0x8C4 and the result must be 0xC4,
		// so a set 0x800 fails just as a missing 0x40 does.
		EXPECT_EQ(view->getStyle() & (each.styleSet | each.styleClear), each.styleSet);
		EXPECT_EQ(view->getTitleView() != nullptr, each.header);
		// The header flag is spent by the scroll view, which has the title; the viewer inside must
		// not carry it as an option.
		EXPECT_FALSE(viewer->hasOption(GTreeView::kWithHeader));
		EXPECT_EQ(view->getFocusableView(), viewer);
		if(!each.header)
		{
			EXPECT_FALSE(viewer->getColumnList());
			continue;
		}
		// The informer set up no columns: the viewer has an empty list of its own.
		UColumnList* list = viewer->getColumnList();
		ASSERT_TRUE(list);
		EXPECT_EQ(list->getCount(), 0);
		EXPECT_EQ(list->getFlags(), uint32(UColumnList::kMove | UColumnList::kSize));
	}
}

TEST_F(TreeAndFolderViewsTest, ResizingBeforeAPlatformWindowLeavesTheViewerAlone)
{
	IPtr<GTreeView> view = owned(new GTreeView(Rect(0, 0, 200, 100), informer, kNoIcons, 0x2, 16));
	GTreeViewer* viewer = view->getTreeViewer();
	const int32 measured = informer->measured;
	view->setFrameRect(Rect(0, 0, 260, 140));
	EXPECT_EQ(informer->measured, measured);
	// The frame grew to 260, yet the viewer keeps the 200 it was built with: without a platform
	// window the new size is not passed on to it.
	EXPECT_EQ(viewer->getWidth(), 200);

	host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
	// The test still owns view through its IPtr, so the window is given a counted pointer; the
	// other window tests hand over a raw new and keep no reference.
	host->addView(IPtr<UView>(view));
	host->open();
	controller->flush();
	view->setFrameRect(Rect(0, 0, 280, 180));
	EXPECT_GT(informer->measured, measured);
}

TEST_F(TreeAndFolderViewsTest, HitEntryAndClickExpanderThroughTheScrollView)
{
	host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
	auto* view = new GTreeView(Rect(10, 20, 210, 220), informer, kNoIcons, 0x2, 16);
	host->addView(view);
	host->open();
	controller->flush();
	GTreeViewer* viewer = view->getTreeViewer();
	// Four pixels below the row's top keeps the point off the row's edge. Points are relative to
	// the scroll view, so its origin (10, 20) in the window is not added.
	const int32 y = viewer->getRowTop(1) + 4;
	GTreeEntry* hit = nullptr;
	int32 row = -1;
	ASSERT_TRUE(view->hitEntry(Point(30, y), &hit, &row));
	EXPECT_EQ(hit, entry(u"A"));
	EXPECT_EQ(row, 1);
	// Below the rows and outside the viewer the outputs stay as they were.
	hit = nullptr;
	EXPECT_FALSE(view->hitEntry(Point(30, viewer->getRowTop(9)), &hit, &row));
	// x -5 is left of the view although y still meets row 1. The row pointer may be null when the
	// caller wants no row.
	EXPECT_FALSE(view->hitEntry(Point(-5, y), &hit, nullptr));
	EXPECT_FALSE(hit);
	EXPECT_EQ(row, 1);
	// A's expander lies left of its label.
	const Rect box = viewer->getExpanderBox(viewer->getDepthX(1), viewer->getRowTop(1));
	const Point center((box.left + box.right) / 2, (box.top + box.bottom) / 2);
	EXPECT_TRUE(view->clickExpander(center));
	EXPECT_TRUE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));
	EXPECT_FALSE(view->clickExpander(Point(center.x, viewer->getRowTop(20))));
}

TEST_F(TreeAndFolderViewsTest, TheExplorerSplitsItsWidth)
{
	// The separator then takes its gap from both sides of the split.
	struct Case
	{
		const char* what;
		int32 width, split;
		// Expected sizes before the separator takes its gap. Width 301 without a split halves to
		// 150, leaving 151 for the pane and 150 for its contents; split 100 leaves 201; split 400
		// is cut to 301, leaving 0.
		int32 treeWidth, paneLeft, folderWidth;
	} cases[] = {
	    {"no split, odd width: the contents are a pixel narrower", 301, 0, 150, 150, 150},
	    {"a split", 301, 100, 100, 100, 201},
	    {"a split beyond the width is clamped", 301, 400, 301, 301, 0},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		IPtr<GExplorerView> explorer = owned(new GExplorerView(Rect(0, 0, each.width, 200), informer, nullptr, false, each.split, 16));
		const int32 gap = explorer->getSeparator()->getFrameRect().getWidth();
		// Integer division gives an odd pixel to the pane's side. With a gap of 5, half is 2: in
		// the first case the tree is 148 wide, the pane starts at 150 - 2 + 5 = 153 and the folder
		// view gets 150 - 3 = 147.
		const int32 half = gap / 2;
		EXPECT_EQ(explorer->getTreeView()->getFrameRect(), Rect(0, 0, each.treeWidth - half, 200));
		UView* pane = explorer->getFolderView()->getParent();
		ASSERT_TRUE(pane);
		EXPECT_EQ(pane->getFrameRect(), Rect(each.paneLeft - half + gap, 0, each.width, 200));
		// The separator's own gap is left out where the pane is empty.
		if(each.folderWidth > 0)
			EXPECT_EQ(explorer->getFolderView()->getFrameRect().getWidth(), each.folderWidth - (gap - half));
	}
}

TEST_F(TreeAndFolderViewsTest, TheExplorerWithAndWithoutTitles)
{
	IPtr<GExplorerView> plain = owned(new GExplorerView(Rect(0, 0, 300, 200), informer, nullptr, false, 0, 16));
	GFolderView* folderView = plain->getFolderView();
	// The mask compares the low 17 bits alone: 0x91 must be set there and nothing else; higher
	// bits are ignored.
	EXPECT_EQ(folderView->getStyle() & 0x1FFFF, uint64(0x11 | 0x80));
	EXPECT_EQ(folderView->getFrameRect().left, 0);
	EXPECT_EQ(folderView->getFrameRect().top, 0);
	EXPECT_FALSE(plain->getTitleView());
	EXPECT_FALSE(plain->getTreeView()->getTitleView());
	EXPECT_FALSE(plain->getTreeView()->getTreeViewer()->hasOption(GTreeViewerBase::kShowLeaves));
	EXPECT_EQ(plain->getSeparator()->getParent(), plain.get());
	EXPECT_EQ(folderView->getTreeViewer(), plain->getTreeView()->getTreeViewer());

	IPtr<GExplorerView> titled = owned(new GExplorerView(Rect(0, 0, 300, 200), informer, u"Folders", true, 0, 16));
	EXPECT_EQ(narrow(titled->getName().text16()), "Folders");
	EXPECT_TRUE(titled->getTreeView()->getTitleView());
	EXPECT_TRUE(titled->getFolderView()->getTitleView());
	UColumnList* list = titled->getTreeView()->getTreeViewer()->getColumnList();
	ASSERT_TRUE(list);
	ASSERT_EQ(list->getCount(), 1);
	EXPECT_EQ(list->getColumnAtIndex(0)->getWidth(), 50);
	ASSERT_TRUE(titled->getTitleView());
	EXPECT_EQ(titled->getTitleView()->getFrameRect().top, 0);
	EXPECT_EQ(titled->getTitleView()->getFrameRect().getHeight(), 20);
	// Not attached at the bottom, the title keeps its 20 pixels when the pane grows, while the
	// folder view below it, attached with the full mask, takes up the difference.
	EXPECT_EQ(titled->getTitleView()->getAttachFlags(), uint32(UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight));
	EXPECT_EQ(titled->getFolderView()->getFrameRect().top, 20);
	EXPECT_EQ(titled->getFolderView()->getAttachFlags(), uint32(UView::kAttachMask));
}

TEST_F(TreeAndFolderViewsTest, TheTitleFollowsTheOpenedEntryOfTheTreeAndIsDrawn)
{
	host = owned(new UWindow(Rect(100, 100, 500, 300), 0, u"explorer"));
	auto* explorer = new GExplorerView(Rect(0, 0, 400, 200), informer, nullptr, true, 0, 16);
	// The explorer's constructor is given no viewer flags, so icons are switched off on both
	// viewers here, before open() and flush() can paint and fix the standard icons.
	for(GTreeViewerBase* each : {static_cast<GTreeViewerBase*>(explorer->getTreeView()->getTreeViewer()),
	                             static_cast<GTreeViewerBase*>(explorer->getFolderView()->getFolderViewer())})
		each->setOptions(each->getOptions() | kNoIcons);
	host->addView(explorer);
	host->open();
	controller->flush();
	GFolderTitleView* title = explorer->getTitleView();
	ASSERT_TRUE(title);
	EXPECT_EQ(narrow(title->getName().text16()), "");
	// Attaching and sizing the pane re-inset the client; it stays a fixed inset from the frame.
	const Point frame = title->getFrameSize();
	// The inset is 2 pixels on the left, top and bottom but 1 on the right: a 200 by 20 frame
	// gives Rect(2, 2, 199, 18).
	EXPECT_EQ(title->getClientRect(), Rect(2, 2, frame.x - 1, frame.y - 2));
	GTreeViewer* treeViewer = explorer->getTreeView()->getTreeViewer();
	treeViewer->selectEntry(entry(u"A/S"), false, false, true);
	drain();
	EXPECT_EQ(narrow(title->getName().text16()), "root\\A\\S");
	// The folder viewer's own shown folder does not decide the title: the tree's opened entry does.
	explorer->getFolderView()->getFolderViewer()->showFolder(entry(u"B"));
	EXPECT_EQ(narrow(title->getName().text16()), "root\\A\\S");

	host->invalid();
	controller->flush();
	HeadlessTesting::HeadlessTest::savePicture(platformOf(*host), "explorer-title");
	Point origin(0, 0);
	title->localToWindow(origin);
	// Counts pixels of the 150 by 16 strip inside the title whose low byte, the blue part of the
	// colour, is below 0x60. More than 20 of 2400 is enough to show that text was drawn without
	// depending on the glyph shapes.
	int32 dark = 0;
	for(int32 x = 0; x < 150; x++)
		for(int32 y = 2; y < 18; y++)
			if((platformOf(*host)->pixelAt(origin.x + x, origin.y + y) & 0xFF) < 0x60)
				dark++;
	EXPECT_GT(dark, 20);
}

} // namespace

} // namespace Quillmark
