// The tree viewer's keys: focus navigation codes and what each does to focus and selection,
// the key-down handling of "+"/"-", Return, Escape and Command-Up/Down, and type-ahead over the
// rows, on the flat test viewer in a headless window.

#include "gui/tests/TreeViewerBaseTestSupport.h"

#include "gui/menus/UKeyCode.h"
#include "gui/trees/GTree.h"
#include "gui/window/UPopupWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

// Rows from the root itself into expanded entries, past the root with "hideRoot", as a tree
// viewer walks them.
class RootedViewer : public FlatViewer
{
public:
	using FlatViewer::FlatViewer;
	GTreeIterator* newRowIterator() override
	{
		auto* walk = new GTreeIterator(getTree(), GTreeIterator::kAll | GTreeIterator::kDescend | GTreeIterator::kExpandedOnly);
		if(hasOption(kHideRoot))
			walk->next();
		return walk;
	}
	int32 getRowCount() override
	{
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		int32 rows = 0;
		for(; !walk->isDone(); walk->next())
			rows++;
		return rows;
	}
};

class TreeViewerKeysTest : public TreeViewerBaseTest
{
protected:
	void SetUp() override
	{
		TreeViewerBaseTest::SetUp();
		// Twelve rows a..l; a page of the 150-pixel viewer is 150 / 16 = 9 rows.
		for(const char16* name : {u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l"})
			entries.push_back(tree->addEntry(tree->getRoot(), name, nullptr, -1));
	}
	FlatViewer* openAt(int32 row, int32 options = 0)
	{
		FlatViewer* viewer = open();
		viewer->setOptions(options);
		if(row >= 0)
			viewer->selectRowIndex(row, true);
		return viewer;
	}
	static std::string focus(FlatViewer* viewer)
	{
		return viewer->getFocusEntry() ? narrow(viewer->getFocusEntry()->getOwnName().text16()) : "none";
	}
};

TEST_F(TreeViewerKeysTest, NavigationCodesMoveFocusAndSelectionAsTheTableSays)
{
	const int32 multi = GTreeViewerBase::kMultiSelect;
	struct Case
	{
		const char* what;
		int32 start;
		int32 options;
		std::vector<int32> codes;
		int32 answer; // of the last code
		const char* selected;
		const char* focused;
	} cases[] = {
	    {"down on the last row", 11, 0, {10}, 0, "l", "l"},
	    {"up from row 0", 0, 0, {9}, 0, "a", "a"},
	    {"down", 3, 0, {10}, 0, "e", "e"},
	    {"page down near the end selects the last row", 8, 0, {14}, 0, "l", "l"},
	    {"page up from row 3 stops at row 0", 3, 0, {13}, 0, "a", "a"},
	    {"page up from row 0", 0, 0, {13}, 0, "a", "a"},
	    {"top", 5, 0, {11}, 0, "a", "a"},
	    {"bottom", 5, 0, {12}, 0, "l", "l"},
	    {"no focus: the first row", -1, 0, {10}, 0, "a", "a"},
	    {"left without focus: the first row", -1, 0, {7}, 0, "a", "a"},
	    {"shift-down twice then shift-up", 1, multi, {18, 18, 17}, 0, "b c", "c"},
	    {"shift-up grows upwards", 2, multi, {17, 17}, 0, "c b a", "a"},
	    {"shift-up at the top changes nothing", 0, multi, {17}, 0, "a", "a"},
	    {"shift-down then back shrinks to the anchor", 4, multi, {18, 17}, 0, "e", "e"},
	    {"hit is the subclass's", 2, 0, {3}, 1, "c", "c"},
	    {"tab is not the viewer's", 2, 0, {1}, 1, "c", "c"},
	    {"add left is not the viewer's", 2, multi, {15}, 1, "c", "c"},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		FlatViewer* viewer = openAt(each.start, each.options);
		int32 answer = -1;
		for(int32 code : each.codes)
			answer = viewer->navigate(code);
		EXPECT_EQ(answer, each.answer);
		EXPECT_EQ(viewer->selected(), each.selected);
		EXPECT_EQ(focus(viewer), each.focused);
		host->closeAndRelease();
		host.reset();
	}
}

TEST_F(TreeViewerKeysTest, APageIsTheVisibleHeightDividedByTheRowHeight)
{
	for(int32 i = 0; i < 30; i++)
		tree->addEntry(tree->getRoot(), u"more", nullptr, -1);
	FlatViewer* viewer = openAt(0);
	const int32 page = viewer->getVisibleClientRect().getHeight() / informer->getScheme()->getRowHeight();
	ASSERT_GT(page, 1);
	EXPECT_EQ(viewer->navigate(14), 0);
	EXPECT_EQ(viewer->getRowOfEntry(viewer->getFocusEntry()), page);
	EXPECT_EQ(viewer->navigate(13), 0);
	EXPECT_EQ(focus(viewer), "a");
}

TEST_F(TreeViewerKeysTest, TheOfferedCodesFollowFocusReadOnlyNamesAndMultiSelect)
{
	FlatViewer* viewer = openAt(-1);
	using List = Structures::UInt32List;
	const List moves{7, 8, 9, 10, 11, 12, 13, 14};
	EXPECT_EQ(viewer->getNavigationDirections(), moves);
	EXPECT_EQ(viewer->getFocusActions(), moves);
	viewer->selectRowIndex(0, true);
	List withEdit = moves;
	withEdit.push_back(4);
	EXPECT_EQ(viewer->getNavigationDirections(), withEdit);
	informer->setFlags(informer->getFlags() | GTreeInformer::kReadOnlyNames);
	viewer->setOptions(GTreeViewerBase::kMultiSelect);
	List withHit = moves;
	withHit.insert(withHit.end(), {3, 17, 18});
	EXPECT_EQ(viewer->getNavigationDirections(), withHit);
	// The focus adapter reports handled codes as done.
	EXPECT_EQ(viewer->handleFocusAction(10), ResultOk);
	EXPECT_EQ(focus(viewer), "b");
	EXPECT_EQ(viewer->handleFocusAction(3), ResultFalse);
}

TEST_F(TreeViewerKeysTest, KeyDownServesItsOwnKeysAndHandsTheRestToTheInformer)
{
	FlatViewer* viewer = openAt(11, GTreeViewerBase::kMultiSelect);
	const auto keyLog = [&](const UKeyCode& key) {
		return "key l " + std::to_string(key.getRaw());
	};

	// Command-Down on the last row: the focus stays, the selection is untouched.
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, UKeyCode::kCommand)));
	EXPECT_EQ(focus(viewer), "l");
	// Command-Up moves the focus only.
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, UKeyCode::kCommand)));
	EXPECT_EQ(focus(viewer), "k");
	EXPECT_EQ(viewer->selected(), "l");
	EXPECT_TRUE(informer->log.empty());
	viewer->selectRowIndex(11, true);
	EXPECT_EQ(viewer->selected(), "l");

	// "+" with Command is no expand: the informer decides, and here refuses.
	const UKeyCode commandPlus(u'+', 0, UKeyCode::kCommand);
	EXPECT_FALSE(viewer->onKeyDown(commandPlus));
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(u'+', 0, 0)));
	ASSERT_EQ(informer->log.size(), 1u);
	EXPECT_EQ(informer->log[0], keyLog(commandPlus));

	// Escape outside a popup window, and plain Down, go to the informer as well.
	informer->keysTaken = true;
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0)));
	EXPECT_EQ(informer->log.back(), keyLog(UKeyCode(0, UKeyCode::kEscape, 0)));

	// Without a focus entry nothing is handled, and the informer is not asked.
	viewer->selectEntry(nullptr, false, false, false);
	informer->log.clear();
	EXPECT_FALSE(viewer->onKeyDown(UKeyCode(u'x', 0, UKeyCode::kCommand)));
	EXPECT_TRUE(informer->log.empty());
}

TEST_F(TreeViewerKeysTest, ReturnConfirmsWithConfirmOnDoubleClickAndStillReachesTheInformer)
{
	FlatViewer* viewer = openAt(0, GTreeViewerBase::kConfirmOnDoubleClick);
	EXPECT_FALSE(viewer->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0)));
	EXPECT_EQ(window()->heard, std::vector<std::string>{"value 1"});
	EXPECT_EQ(informer->log, std::vector<std::string>{"key a " + std::to_string(UKeyCode(0, UKeyCode::kReturn, 0).getRaw())});
}

TEST_F(TreeViewerKeysTest, EscapeClosesThePopupWindowTheViewerLiesIn)
{
	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(100, 100, 300, 300), 0, u"popup"));
	auto* viewer = new FlatViewer(Rect(0, 0, 200, 200), informer);
	popup->addView(viewer);
	popup->open();
	controller->flush();
	viewer->selectRowIndex(0, true);
	ASSERT_TRUE(popup->isOpen());
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(0, UKeyCode::kEscape, UKeyCode::kShift)));
	EXPECT_FALSE(popup->isOpen());
	EXPECT_TRUE(informer->log.empty());
}

TEST_F(TreeViewerKeysTest, TypeAheadFindsRowsWrapsAroundAndNeverTheHiddenRoot)
{
	entries[1]->setName(u"rb");
	tree->setExpanded(tree->getRoot(), true);
	host = owned(new RecordingWindow);
	auto* viewer = new RootedViewer(Rect(10, 10, 210, 160), informer);
	host->addView(viewer);
	host->open();
	controller->flush();
	viewer->setOptions(GTreeViewerBase::kHideRoot);
	viewer->setTypeAhead(true);
	ASSERT_TRUE(viewer->getKeySelector());
	EXPECT_TRUE(viewer->hasOption(GTreeViewerBase::kTypeAhead));

	// Without a focus entry the search starts at the first row.
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(u'c', 0, 0)));
	EXPECT_EQ(viewer->selected(), "c");
	// From the last row the walk wraps past the hidden root, named "root", to "rb". A new
	// selector forgets the text typed so far.
	viewer->setTypeAhead(false);
	viewer->setTypeAhead(true);
	viewer->selectRowIndex(11, true);
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(u'r', 0, 0)));
	EXPECT_EQ(viewer->selected(), "rb");
	// Nothing matches: the selection stays.
	EXPECT_TRUE(viewer->onKeyDown(UKeyCode(u'q', 0, 0)));
	EXPECT_EQ(viewer->selected(), "rb");

	viewer->setTypeAhead(false);
	EXPECT_FALSE(viewer->getKeySelector());
	EXPECT_FALSE(viewer->hasOption(GTreeViewerBase::kTypeAhead));
	EXPECT_FALSE(viewer->onKeyDown(UKeyCode(u'c', 0, 0)));
}

} // namespace

} // namespace Quillmark
