// The tree viewer's drawing read at chosen pixels of the headless back buffer (tree lines,
// expanders, cells of other columns, a branch longer than the row-count cache) and the content
// size with its sampling of names in large trees.

#include "gui/tests/GTreeViewerTestSupport.h"

#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

using Viewer = GTreeViewerBase;

constexpr uint32 kWhite = 0xFFFFFFFF;
constexpr uint32 kLine = 0xFFFF0000;
constexpr uint32 kExpanderFill = 0xFF0000FF;
constexpr uint32 kCell = 0xFF00FF00;

// Metrics of the default scheme: row height 16, top and left margin 6, indent and expander
// width 20. Row r starts at 6 + 16 r; an entry at depth d starts at 6 + 20 d, its vertical line
// runs at 16 + 20 d.
class GTreeViewerDrawingTest : public GTreeViewerTest
{
protected:
	GTreeViewer* show(int32 flags)
	{
		open(flags);
		ITreeScheme* scheme = informer->getScheme();
		scheme->setBackgroundColor(GTK::Color(kWhite));
		scheme->setLineColor(GTK::Color(kLine));
		scheme->setSeparatorColor(GTK::Color(kExpanderFill));
		redraw();
		return viewer;
	}
	void redraw()
	{
		viewer->updateSize(true, true);
		viewer->invalid();
		controller->flush();
	}
	uint32 pixel(int32 x, int32 y) { return platformOf(*host)->pixelAt(x, y); }
	static int32 top(int32 row) { return 6 + 16 * row; }
	// The expander fill in the expander cell of a row at a depth.
	int32 expanderFill(int32 row, int32 depth)
	{
		int32 n = 0;
		for(int32 x = std::max(0, 20 * depth - 14); x < 6 + 20 * depth; x++)
			for(int32 y = top(row); y < top(row + 1); y++)
				n += pixel(x, y) == kExpanderFill;
		return n;
	}
};

TEST_F(GTreeViewerDrawingTest, VerticalLinesEndInTheMiddleOfTheLastShownSubEntry)
{
	expand(u"A");
	expand(u"A/S");
	show(Viewer::kNoIcons);
	ASSERT_EQ(rows(), "root A a1 a2 S s1 B c");
	savePicture(platformOf(*host), "tree-lines.png");
	// A's line ends in the middle of S (row 4) although S is expanded: s1's row has none.
	EXPECT_EQ(pixel(36, top(3) + 12), kLine);
	EXPECT_EQ(pixel(36, top(5) + 4), kWhite);
	// The root's line reaches the middle of c, the last row, past A's subtree.
	EXPECT_EQ(pixel(16, top(7) + 3), kLine);
	EXPECT_EQ(pixel(16, top(7) + 12), kWhite);
	// Horizontal connectors at half the row height.
	EXPECT_EQ(pixel(22, top(7) + 8), kLine);
	EXPECT_EQ(tree->getRoot()->getRowCount(), 7);
}

TEST_F(GTreeViewerDrawingTest, TheHiddenRootsLineStartsAboveTheTopMargin)
{
	show(Viewer::kNoIcons);
	EXPECT_EQ(pixel(16, 2), kWhite);
	host->closeAndRelease();
	show(Viewer::kNoIcons | Viewer::kHideRoot);
	ASSERT_EQ(rows(), "A B c");
	EXPECT_EQ(pixel(16, 2), kLine);
}

TEST_F(GTreeViewerDrawingTest, ExpandersOnlyBelowTheRootForEntriesWithShownSubEntries)
{
	struct Case
	{
		const char* what;
		int32 flags;
		const char* rows;
		int32 aFill, bFill; // expander fill in the rows of A and B
	} cases[] = {
	    {"all entries", Viewer::kNoIcons, "root A B c", 1, 1},
	    {"leaf-only: B holds only a leaf", Viewer::kNoIcons | 0x1, "root A B", 1, 0},
	    {"alwaysExpanded draws none", Viewer::kNoIcons | Viewer::kAlwaysExpanded, "root A a1 a2 S s1 B b1 c", 0, 0},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		show(each.flags);
		ASSERT_EQ(rows(), each.rows);
		EXPECT_EQ(expanderFill(0, 0), 0) << "none at depth 0";
		EXPECT_EQ(expanderFill(1, 1) > 0, each.aFill > 0);
		const int32 bRow = each.flags & Viewer::kAlwaysExpanded ? 6 : 2;
		EXPECT_EQ(expanderFill(bRow, 1) > 0, each.bFill > 0);
		host->closeAndRelease();
		tree->expandAll(false);
	}
	// The lines stay with alwaysExpanded.
	show(Viewer::kNoIcons | Viewer::kAlwaysExpanded);
	EXPECT_EQ(pixel(16, top(2) + 2), kLine);
}

TEST_F(GTreeViewerDrawingTest, CellsOfOtherColumnsStayEmptyUnlessTheInformerDrawsThem)
{
	informer->columns = [](UColumnList* list) {
		list->addColumn(100, u"Name");
		list->addColumn(100, u"Size");
		return true;
	};
	show(Viewer::kNoIcons | Viewer::kNameTooltips);
	const int32 x = 150, y = top(1) + 8;
	EXPECT_EQ(pixel(x, y), kWhite);
	EXPECT_NE(std::find(informer->log.begin(), informer->log.end(), "cell A 1 1"), informer->log.end());
	informer->drawsCells = [](GTreeEntry*, GTK::IDevice& port, const Rect& cell, int32) {
		port.setBrush(GTK::Brush(GTK::Color(kCell)));
		port.fillRect(cell);
		return true;
	};
	redraw();
	EXPECT_EQ(pixel(x, y), kCell);
	// The tree stays in the name column.
	EXPECT_EQ(pixel(16, top(3) + 3), kLine);
}

TEST_F(GTreeViewerDrawingTest, ABranchLongerThanTheRowCountCacheIsCountedEachTimeNotWrapped)
{
	GTreeEntry* big = tree->addEntry(tree->getRoot(), u"big", nullptr, 0);
	for(int32 i = 0; i < 40000; i++)
		tree->addEntry(big, u"leaf", nullptr, -1)->setFlag(GTreeEntry::kFolder, false);
	tree->setExpanded(big, true);
	show(Viewer::kNoIcons);
	for(int32 pass = 0; pass < 2; pass++)
	{
		SCOPED_TRACE(pass);
		EXPECT_EQ(big->getRowCount(), -1);
		EXPECT_EQ(viewer->countLineRows(big, true), 40000);
		// big is row 1 at depth 1: its line runs down the whole view.
		EXPECT_EQ(pixel(36, 186), kLine);
		redraw();
	}
}

TEST_F(GTreeViewerDrawingTest, LargeTreesMeasureOnlyTheLongestNamesOfTheMostPopulousDepth)
{
	// root, F, and the leaves below F at depth 2; one name is much longer than the others.
	const auto build = [&](int32 leaves) {
		tree = owned(new GTree(u"root", nullptr, 0));
		informer = owned(new ViewerInformer(tree));
		GTreeEntry* folder = tree->addEntry(tree->getRoot(), u"F", nullptr, -1);
		for(int32 i = 0; i < leaves; i++)
			tree->addEntry(folder, i == 1234 ? u"a name far longer than all the others" : (i % 2 ? u"ab" : u"abc"), nullptr, -1)
			    ->setFlag(GTreeEntry::kFolder, false);
		tree->setExpanded(folder, true);
		host.reset();
		viewer = nullptr;
		return owned(new GTreeViewer(Rect(0, 0, 100, 100), informer, Viewer::kNoIcons));
	};
	const ITreeScheme* scheme = nullptr;
	struct Case
	{
		int32 leaves;
		int32 measured;
		bool sampled;
	} cases[] = {{2998, 3000, false}, {2999, 300, true}};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.leaves);
		IPtr<GTreeViewer> made = build(each.leaves);
		scheme = informer->getScheme();
		bool sampled = false;
		int32 depth = -1;
		std::vector<int32> samples;
		made->collectNameSamples(sampled, depth, samples);
		EXPECT_EQ(sampled, each.sampled);
		if(sampled)
		{
			EXPECT_EQ(depth, 2);
			ASSERT_EQ(samples.size(), 300u);
			EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end()));
			EXPECT_NE(std::find(samples.begin(), samples.end(), 1234 + 2), samples.end());
		}
		informer->measured = 0;
		Rect size;
		made->calcRodaridSize(size);
		EXPECT_EQ(informer->measured, each.measured);
		const int32 longest = informer->getTextWidth(u"a name far longer than all the others");
		EXPECT_EQ(size.right, 2 * scheme->getIndent() + scheme->getLeftMargin() + longest + 2 * scheme->getTextPadding());
		EXPECT_EQ(size.bottom, (each.leaves + 2) * 16 + 12);
	}

	// 3001 entries, 300 at each depth: no depth has more than 300 rows, so every name counts.
	tree = owned(new GTree(u"root", nullptr, 0));
	informer = owned(new ViewerInformer(tree));
	GTreeEntry* parent = tree->getRoot();
	for(int32 depth = 1; depth <= 10; depth++)
	{
		GTreeEntry* first = nullptr;
		for(int32 i = 0; i < 300; i++)
		{
			GTreeEntry* made = tree->addEntry(parent, u"n", nullptr, -1);
			first = first ? first : made;
		}
		tree->setExpanded(parent, true);
		parent = first;
	}
	ASSERT_EQ(tree->countEntries(GTreeIterator::kAll | GTreeIterator::kDescend), 3001);
	IPtr<GTreeViewer> spread = owned(new GTreeViewer(Rect(0, 0, 100, 100), informer, Viewer::kNoIcons));
	bool sampled = true;
	int32 depth = -1;
	std::vector<int32> samples;
	spread->collectNameSamples(sampled, depth, samples);
	EXPECT_FALSE(sampled);
	informer->measured = 0;
	Rect size;
	spread->calcRodaridSize(size);
	EXPECT_EQ(informer->measured, 3001);
}

} // namespace

} // namespace Quillmark
