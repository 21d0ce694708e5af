// The tree viewer's mouse-down with the scripted pointer of the headless platform: the expander
// hit box, modifier clicks, rename by click, double clicks, activation and clicks on empty space.

#include "gui/tests/GTreeViewerTestSupport.h"

#include "gui/app/UController.h"
#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

using Viewer = GTreeViewerBase;

constexpr int16 kShift = 0x1;
constexpr int16 kCommand = 0x4;

class GTreeViewerMouseTest : public GTreeViewerTest
{
protected:
	void SetUp() override
	{
		GTreeViewerTest::SetUp();
		UController::instance().install();
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		GTreeViewerTest::TearDown();
		UController::instance().shutDown();
	}
	// Presses and releases at a point of the viewer, once or twice.
	void click(const Point& where, int16 modifiers = 0, int32 times = 1)
	{
		Point point = where;
		viewer->localToWindow(point);
		UController::instance().setModifiers(uint32(modifiers));
		for(int32 i = 0; i < times; i++)
			controller->postClick(platformOf(*host), point.x, point.y, modifiers);
		controller->processAll();
		UController::instance().setModifiers(0);
	}
	// A point on the entry's name, right of its icon.
	Point onName(const char16* path)
	{
		Rect rect;
		labelOf(path, rect);
		return Point(rect.right - 2, rect.top + 8);
	}
	Viewer::RowInfo labelOf(const char16* path, Rect& rect)
	{
		Viewer::RowInfo info;
		info.entry = entry(path);
		EXPECT_TRUE(viewer->getRowRect(info, rect)) << narrow(path);
		return info;
	}
	void selectAlso(const char16* path) { viewer->getTreeSelection()->add(entry(path)); }
	bool editing() { return castTo<UTextEdit>(viewer->getEditControl()) != nullptr; }
};

TEST_F(GTreeViewerMouseTest, TheExpanderHitBoxLiesJustLeftOfTheLabel)
{
	expand(u"A");
	open();
	// S at depth 2; its label starts at x. The box spans x - 17 to x - 2 and the row's top to
	// its top + 15, right and bottom edges excluded.
	Rect label;
	labelOf(u"A/S", label);
	const int32 x = label.left, y = label.top;
	struct Case
	{
		const char* what;
		Point point;
		bool toggles;
	} cases[] = {
	    {"x - 17", Point(x - 17, y + 8), true},
	    {"x - 3 at the row's top", Point(x - 3, y), true},
	    {"x - 2 is outside", Point(x - 2, y + 8), false},
	    {"top + 15 is outside", Point(x - 10, y + 15), false},
	    {"20 further left", Point(x - 37, y + 8), false},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		click(each.point);
		EXPECT_EQ(entry(u"A/S")->hasFlag(GTreeEntry::kExpanded), each.toggles);
		tree->setExpanded(entry(u"A/S"), false);
	}
	// The informer may take the click itself.
	informer->takesExpanderClicks = true;
	click(Point(x - 10, y + 8));
	EXPECT_FALSE(entry(u"A/S")->hasFlag(GTreeEntry::kExpanded));
	EXPECT_EQ(informer->log.back(), "expand S");
}

TEST_F(GTreeViewerMouseTest, CollapsingOverTheFocusMakesTheEntryFocusOpenedAndOnlySelected)
{
	open(Viewer::kMultiSelect);
	viewer->selectEntry(entry(u"A/S/s1"), false, false, true);
	selectAlso(u"c");
	Rect label;
	labelOf(u"A", label);
	click(Point(label.left - 10, label.top + 8));
	EXPECT_FALSE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));
	EXPECT_EQ(focus(), "A");
	EXPECT_EQ(opened(), "A");
	EXPECT_EQ(selected(), "A");
	EXPECT_FALSE(entry(u"A/S")->hasFlag(GTreeEntry::kOpened));
}

TEST_F(GTreeViewerMouseTest, ClicksFollowTheirOrderOfTests)
{
	struct Case
	{
		const char* what;
		int32 flags;
		int32 informerFlags;
		std::vector<const char16*> before; // selected first to last; the first is the focus
		const char16* target;
		int16 modifiers;
		int32 clicks;
		const char* selected;
		const char* focus;
		bool editing;
		bool toggles; // the target's expansion
	} cases[] = {
	    {"a click selects", 0, 0, {u"c"}, u"B", 0, 1, "B", "B", false, false},
	    {"a click on the name of the only selected entry renames", 0, 0, {u"c"}, u"c", 0, 1, "c", "c", true, false},
	    {"read-only names are not renamed", 0, GTreeInformer::kReadOnlyNames, {u"c"}, u"c", 0, 1, "c", "c", false,
	     false},
	    {"a double click on a name expands with DoubleClickNameExpand", Viewer::kDoubleClickNameExpand, 0, {u"A"}, u"A",
	     0, 2, "A", "A", false, true},
	    {"informer flag 0x2 with three selected selects the clicked one alone", Viewer::kMultiSelect,
	     GTreeInformer::kSingleClickSelects, {u"A", u"B", u"c"}, u"B", 0, 1, "B", "B", false, false},
	    {"Shift-click on the same parent extends", Viewer::kMultiSelect, 0, {u"A/a1"}, u"A/S", kShift, 1, "a1 a2 S", "S",
	     false, false},
	    {"Command-click adds", Viewer::kMultiSelect, 0, {u"B"}, u"c", kCommand, 1, "B c", "c", false, false},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		informer->setFlags(2 | each.informerFlags);
		tree->expandAll(false);
		expand(u"A");
		expand(u"B");
		open(each.flags);
		for(const char16* path : each.before)
			if(path == each.before.front())
				viewer->selectEntry(entry(path), false, false, true);
			else
				selectAlso(path);
		// A is expanded for every case but the one that expands it.
		tree->setExpanded(entry(u"A"), std::u16string(each.target) != u"A");
		const bool before = entry(each.target)->hasFlag(GTreeEntry::kExpanded);
		click(onName(each.target), each.modifiers, each.clicks);
		EXPECT_EQ(selected(), each.selected);
		EXPECT_EQ(focus(), each.focus);
		EXPECT_EQ(editing(), each.editing);
		EXPECT_EQ(entry(each.target)->hasFlag(GTreeEntry::kExpanded) != before, each.toggles);
		host->closeAndRelease();
		host.reset();
	}
}

TEST_F(GTreeViewerMouseTest, TheIconOfASelectedEntryIsNoPlaceToRename)
{
	open();
	viewer->selectEntry(entry(u"A"), false, false, true);
	Rect label;
	labelOf(u"A", label);
	ASSERT_GT(viewer->getIconWidth(entry(u"A")), 2);
	click(Point(label.left + 1, label.top + 8));
	EXPECT_FALSE(editing());
	click(onName(u"A"));
	EXPECT_TRUE(editing());
}

TEST_F(GTreeViewerMouseTest, OtherColumnsActivateAndUnclickableOnesTakeModifierClicksAsPlainClicks)
{
	informer->columns = [](UColumnList* list) {
		list->addColumn(100, u"Name");
		list->addColumn(100, u"Size");
		return true;
	};
	informer->unclickableColumn = 1;
	open(Viewer::kMultiSelect | Viewer::kNameTooltips);
	viewer->selectEntry(entry(u"B"), false, false, true);
	Rect label;
	labelOf(u"c", label);
	// Command-click in the unclickable column: activated there, the selection stays.
	click(Point(150, label.top + 8), kCommand);
	EXPECT_NE(std::find(informer->log.begin(), informer->log.end(), "activate c 1 0"), informer->log.end());
	EXPECT_EQ(selected(), "B");
	// In the name column the same click adds c.
	click(onName(u"c"), kCommand);
	EXPECT_EQ(selected(), "B c");
	// With read-only names a double click in the name column activates with kind 1; refused,
	// it expands the focus entry.
	informer->setFlags(informer->getFlags() | GTreeInformer::kReadOnlyNames);
	informer->log.clear();
	viewer->selectEntry(entry(u"A"), false, false, true);
	click(onName(u"A"), 0, 2);
	EXPECT_NE(std::find(informer->log.begin(), informer->log.end(), "activate A 0 1"), informer->log.end());
	EXPECT_TRUE(entry(u"A")->hasFlag(GTreeEntry::kExpanded));
}

TEST_F(GTreeViewerMouseTest, AClickBelowTheLastRowClearsFocusAndSelectionUnlessKeepSelection)
{
	for(int32 flags : {0, int32(Viewer::kKeepSelection)})
	{
		SCOPED_TRACE(flags);
		open(flags);
		viewer->selectEntry(entry(u"B"), false, false, true);
		click(Point(40, viewer->getRowTop(6)));
		EXPECT_EQ(selected(), flags ? "B" : "");
		EXPECT_EQ(focus(), flags ? "B" : "none");
		host->closeAndRelease();
		host.reset();
	}
}

} // namespace

} // namespace Quillmark
