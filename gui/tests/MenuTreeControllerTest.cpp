// Menu tree controllers: the filter value selecting the first leaf, the drop-down between the
// menus of a list with its extra items, the items a list shares with the root menu, the result
// index, and the tree's full height.

#include "MenuTreeTestSupport.h"

#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/PopupTreeFocusTraversalPolicy.h"
#include "gui/menus/trees/UMenuTreeController.h"
#include "gui/trees/GTreeView.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

using namespace MenuTrees;
using TreeTesting::narrow;
using namespace MenuTreeTesting;

namespace {

// The views belong to the concrete controllers.
class PlainController : public UMenuTreeController
{
public:
	using UMenuTreeController::UMenuTreeController;
};

// Writes down what the controller reports as text, in order, so that a test can compare both the
// kind of call and its value.
class ListCallback : public Core::ReferenceImpl<SelectCallbackAdapter>
{
public:
	void onListIndexChanged(int32 index) override { heard.push_back("index " + std::to_string(index)); }
	bool onExtraItemChosen(UMenuItem* item) override
	{
		heard.push_back("extra " + (item ? narrow(item->getTitle().text16()) : std::string("none")));
		return false;
	}
	int32 onBeforeDropDown(UMenu* menu) override
	{
		// Added each time the drop-down is about to open, behind the menus of the list: with two
		// menus this entry has index 2.
		menu->addCommandItem(u"More", 0);
		return 0;
	}
	std::vector<std::string> heard;
};

// Names the menu's direct items, hidden ones included; submenus are not entered.
std::string titles(UMenu* menu)
{
	std::string text;
	for(const IPtr<UMenuItem>& item : menu->getItems())
		text += (text.empty() ? "" : " ") + narrow(item->getTitle().text16());
	return text;
}

IPtr<UMenu> menuOf(const char16* title, std::vector<const char16*> items)
{
	auto menu = owned(new UMenu(title));
	// The items all get tag 0, so the tests tell them apart by title or index.
	for(const char16* item : items)
		menu->addCommandItem(item, 0);
	return menu;
}

// Asks the drop-down to fill itself, as its popup does.
void openDropDown(UMenuTreeController& controller)
{
	// Does nothing when the controller's drop-down value is no menu value.
	if(auto* dropDown = UMenuValue::fromValue(controller.findValue(UMenuTreeController::kDropDown)))
		dropDown->beforePopup();
}

} // namespace

class MenuTreeControllerTest : public TreeViewerTesting::TreeViewerBaseTest
{
protected:
	MenuViewer* openViewer(UMenuTreeController& controller)
	{
		host = owned(new TreeViewerTesting::RecordingWindow);
		// The window takes the viewer over, so the returned pointer is good while host lives. The
		// top of 30 returns as the viewer's offset in the height test.
		auto* viewer = new MenuViewer(Rect(10, 30, 210, 300), controller.getInformer());
		host->addView(viewer);
		host->open();
		controller.getInformer()->getTree()->setExpanded(controller.getInformer()->getTree()->getRoot(), true);
		return viewer;
	}
	void setFilter(UMenuTreeController& controller, const char16* text)
	{
		castTo<Binding::StringValue>(controller.findValue(UMenuTreeController::kFilter))->setStringAndCommit(text);
	}
	std::string selected(UMenuTreeController& controller, MenuViewer* viewer)
	{
		CmLinkedList items;
		controller.getInformer()->collectSelected(items, 1, viewer);
		// A selected object that is no menu item reads as an empty string.
		auto* item = dynamic_cast<UMenuItem*>(items.at(0));
		return item ? narrow(item->getTitle().text16()) : "";
	}
};

TEST_F(MenuTreeControllerTest, TypingSelectsTheFirstMatchingLeafAndClearingShowsAll)
{
	SoundMenu menu;
	auto controller = owned(new PlainController(menu.root));
	MenuViewer* viewer = openViewer(*controller);
	EXPECT_TRUE(controller->getFlag("hasExpanders"));
	EXPECT_FALSE(controller->getFlag("other"));

	setFilter(*controller, u"Bass");
	EXPECT_EQ(shown(*controller->getMenuInformer()), "Bass, Finger Bass, Slap Bass, Synth");
	// The submenu "Bass" matches first, but a submenu cannot be the choice, so the first matching
	// leaf below it is selected.
	EXPECT_EQ(selected(*controller, viewer), "Finger Bass");
	setFilter(*controller, u"Wobble OR Organ");
	// Either word matches; Wobble stands before Organ in the tree.
	EXPECT_EQ(selected(*controller, viewer), "Wobble");

	// The value works like a button: setting it to 1 empties the filter text and brings all
	// entries back.
	controller->findValue(UMenuTreeController::kResetFilter)->performEdit(1);
	EXPECT_TRUE(castTo<Binding::StringValue>(controller->findValue(UMenuTreeController::kFilter))->getText().isEmpty());
	EXPECT_EQ(shown(*controller->getMenuInformer()),
	          "Bass, Finger Bass, Slap Bass, Synth, Acid Line, Wobble, Keys, Piano, Organ, Drums");

	// The full height: the rows of the expanded tree, the viewer's offset and 20.
	controller->findValue(UMenuTreeController::kExpandAll)->performEdit(1);
	// Counted while everything is expanded. The tree is collapsed again before measuring, so
	// computeTreeHeight has to expand it by itself.
	const int32 rows = viewer->getRowCount();
	controller->findValue(UMenuTreeController::kCollapseAll)->performEdit(1);
	const int32 rowHeight = viewer->getTreeScheme()->getRowHeight();
	const int32 margin = viewer->getTreeScheme()->getTopMargin();
	// The margin counts at the top and the bottom; 30 is the viewer's top from openViewer.
	EXPECT_EQ(controller->computeTreeHeight(viewer->getParent()), rowHeight * rows + 2 * margin + 30 + 20);
	EXPECT_FALSE(controller->getInformer()->getTree()->findEntry(menu.find(u"Synth"))->hasFlag(GTreeEntry::kExpanded))
	    << "the tree is collapsed again after measuring";
}

TEST_F(MenuTreeControllerTest, TheDropDownSwitchesBetweenTheMenusOfTheList)
{
	IPtr<UMenu> drums = menuOf(u"Drums", {u"Kick", u"Snare"});
	IPtr<UMenu> keys = menuOf(u"Keys", {u"Piano", u"Organ"});
	auto root = owned(new UMenu);
	auto callback = Core::ReferencePtr<ListCallback>::adopt(new ListCallback);
	int32 result = -1;
	{
		// Starting at index 0 puts the items of Drums into the root at once. The controller keeps
		// the address of result for writeResult.
		auto controller = owned(new PlainController(root, {drums, keys}, 0, &result));
		controller->setSelectCallback(callback);
		openViewer(*controller);
		EXPECT_EQ(titles(root), "Kick Snare");
		// While a menu is shown, its items name the root as their parent; they get their own menu
		// back when another one is chosen.
		EXPECT_EQ(drums->getItem(0)->getParentMenu(), root.get());
		EXPECT_FALSE(controller->getFlag("hasExpanders"));

		// Set before the switch to show later that the filter outlives it.
		setFilter(*controller, u"Snare");
		openDropDown(*controller);
		auto* dropDown = UMenuValue::fromValue(controller->findValue(UMenuTreeController::kDropDown));
		EXPECT_EQ(titles(dropDown->getMenu()), "Drums Keys More");
		EXPECT_TRUE(dropDown->getMenu()->getItem(0)->isChecked());

		// An extra item is reported and the drop-down shows the current menu again.
		dropDown->performEdit(2);
		// Drums is 0 and Keys is 1, so index 2 lies past the list and is reported as an extra
		// item, not as a new index.
		EXPECT_EQ(callback->heard, std::vector<std::string>{"extra More"});
		EXPECT_EQ(dropDown->getValue(), 0);
		EXPECT_EQ(titles(root), "Kick Snare");

		dropDown->performEdit(1);
		EXPECT_EQ(titles(root), "Piano Organ");
		EXPECT_EQ(callback->heard.back(), "index 1");
		EXPECT_EQ(controller->getCurrentIndex(), 1);
		// The list's items stay in their own menu, without marks.
		EXPECT_EQ(titles(drums), "Kick Snare");
		// Leaving the menu must undo both the changed parent and the marks that the filter put on
		// the items.
		EXPECT_EQ(drums->getItem(1)->getParentMenu(), drums.get());
		EXPECT_FALSE(drums->getItem(1)->find(UMenuTreeInformer::kMatchMark));
		// Neither Piano nor Organ matches "Snare", so the tree is empty although the root holds
		// both.
		EXPECT_EQ(shown(*controller->getMenuInformer()), "") << "the filter applies to the new menu";
		EXPECT_EQ(result, -1) << "the index is written only when asked";
		controller->writeResult();
		EXPECT_EQ(result, 1);
		// Put back to -1 so that a write from the controller's end would show.
		result = -1;
		// The viewer works on the controller's informer, so the window goes before the controller
		// does.
		host->closeAndRelease();
		host.reset();
	}
	EXPECT_EQ(result, -1) << "a controller going writes through no pointer";
	// The controller takes the lent items out of the root when it ends, and Keys is their parent
	// again.
	EXPECT_EQ(titles(root), "");
	EXPECT_EQ(titles(keys), "Piano Organ");
	EXPECT_EQ(keys->getItem(0)->getParentMenu(), keys.get());
}

TEST(MenuTreeControllerListTest, AnIndexOutsideTheListShowsTheRootAsMade)
{
	IPtr<UMenu> drums = menuOf(u"Drums", {u"Kick"});
	IPtr<UMenu> root = menuOf(nullptr, {u"Own"});
	// Index 3 names no menu in a list of one, so the root keeps the item it was made with.
	auto controller = owned(new PlainController(root, {drums}, 3, nullptr));
	EXPECT_EQ(titles(root), "Own");
	// With one menu the drop-down switches nothing.
	controller->findValue(UMenuTreeController::kDropDown)->performEdit(0);
	EXPECT_EQ(titles(root), "Own");
}

// One 1000 x 1000 monitor whose work area ends at 960; the tree measures less than the normal
// share of it.
TEST_F(MenuTreeControllerTest, ThePopupOpensNearItsAnchorAndStaysOnTheScreen)
{
	// This controller is the headless platform's, from the base fixture; the menu tree controller
	// is called tree here to keep them apart.
	controller->setMonitors({{{{0, 0}, {1000, 1000}}, {{0, 0}, {1000, 960}}}});
	SoundMenu menu;
	auto tree = owned(new PlainController(menu.root));
	MenuViewer* viewer = openViewer(*tree);
	UView* container = viewer->getParent();
	// Measured first, because the expected rectangles below are built from this height.
	const int32 wanted = tree->computeTreeHeight(container);
	const int32 width = container->getWidth();
	ASSERT_LT(wanted, 288) << "the cases expect a tree shorter than the flip share";
	struct Case
	{
		const char* what;
		Point anchor;
		bool shrink;
		bool windowMonitor;
		Rect expected;
	};
	// At (100, 900) the tree would pass 960. With shrink it moves up until its bottom is at 960;
	// without, it opens above the anchor, ending at 900 - 18 = 882. At x = 990 the right edge is
	// held at 1000. Centring ignores the anchor and uses the 1000 x 960 work area.
	const Case cases[] = {
	    {"room enough", {100, 100}, true, false, {100, 100, 100 + width, 100 + wanted}},
	    {"near the bottom, moved up", {100, 900}, true, false, {100, 960 - wanted, 100 + width, 960}},
	    {"near the bottom, flipped 18 above", {100, 900}, false, false, {100, 882 - wanted, 100 + width, 882}},
	    {"at the right edge", {990, 100}, true, false, {1000 - width, 100, 1000, 100 + wanted}},
	    {"centred on the window's monitor", {990, 900}, true, true,
	     {(1000 - width) / 2, (960 - wanted) / 2, (1000 - width) / 2 + width, (960 - wanted) / 2 + wanted}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The case before left the tree expanded, so it is collapsed first; otherwise the last
		// check would prove nothing.
		tree->getInformer()->getTree()->expandAll(false);
		Rect placed;
		tree->computePopupRect(placed, container, 0, c.anchor, c.windowMonitor, host.get(), c.shrink, false);
		EXPECT_EQ(placed, c.expected);
		EXPECT_TRUE(tree->getInformer()->getTree()->findEntry(menu.find(u"Synth"))->hasFlag(GTreeEntry::kExpanded))
		    << "a tree that fits opens fully expanded";
	}

	// Compact: at most a quarter of the screen, so the tree is cut and stays collapsed.
	tree->getInformer()->getTree()->expandAll(false);
	Rect placed;
	tree->computePopupRect(placed, container, UMenuTreeController::kCompact, {100, 100}, false, host.get(), true, true);
	// A quarter of the 960 high work area is 240; a shorter tree keeps its own height.
	EXPECT_EQ(placed.getHeight(), std::min(wanted, 240));
	EXPECT_EQ(container->getAttachFlags(), uint32(UView::kAttachMask));

	// Four distinct values, so that a rectangle written to by mistake is noticed.
	Rect none(1, 2, 3, 4);
	tree->computePopupRect(none, nullptr, 0, {100, 100}, false, host.get(), true, false);
	EXPECT_EQ(none, Rect(1, 2, 3, 4)) << "no root view computes nothing";
	// There is a single monitor, at index 0, so index 1 finds none.
	EXPECT_FALSE(UMenuTreeController::getMonitorRect(1, true, none));
	// The point is on the monitor but below its work area. It is looked up in the full 1000 x 1000
	// area, and the answer is the work area ending at 960.
	EXPECT_TRUE(UMenuTreeController::getMonitorRectOfPoint({500, 990}, true, none));
	EXPECT_EQ(none, Rect(0, 0, 1000, 960));
}

TEST_F(MenuTreeControllerTest, DownArrowInTheFilterMovesTheFocusIntoTheTree)
{
	SoundMenu menu;
	auto tree = owned(new PlainController(menu.root));
	auto window = owned(new TreeViewerTesting::RecordingWindow);
	auto* filter = new UView(Rect(0, 0, 200, 20), u"filter");
	auto* treeView = new GTreeView(Rect(0, 20, 200, 220), tree->getInformer(), 0, 0x2, 16);
	auto* plain = new UView(Rect(0, 220, 200, 240), u"plain");
	window->addView(filter);
	window->addView(treeView);
	window->addView(plain);
	window->open();
	auto policy = Core::ReferencePtr<PopupTreeFocusTraversalPolicy>::adopt(new PopupTreeFocusTraversalPolicy(filter, treeView));
	EXPECT_EQ(policy->getDefaultFocusView(), filter);
	// Direction 5 is down. The answer is the view inside the tree view, as that is the one that
	// takes the focus.
	EXPECT_EQ(policy->getNextFocusView(window, 5), treeView->getClientView());
	EXPECT_EQ(policy->getNextFocusView(window, 1), nullptr) << "only down";
	EXPECT_EQ(policy->getNextFocusView(treeView, 5), nullptr) << "only from a view holding the filter";

	// The key goes straight to the filter, and the policy was not handed to the window, so the
	// move does not depend on the window's own handling.
	filter->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	EXPECT_TRUE(treeView->getClientView()->isFocusView());

	// A tree view that is no tree answers none.
	auto other = Core::ReferencePtr<PopupTreeFocusTraversalPolicy>::adopt(new PopupTreeFocusTraversalPolicy(filter, plain));
	EXPECT_EQ(other->getNextFocusView(window, 5), nullptr);

	// Removing a view gives its reference back to the caller, so the release ends it. The policy
	// must then forget the pointer and offer no next view.
	window->removeView(filter);
	filter->release();
	EXPECT_EQ(policy->getFilterView(), nullptr);
	EXPECT_EQ(policy->getNextFocusView(window, 5), nullptr);
	// The same holds for the tree view, independently of the filter.
	window->removeView(treeView);
	treeView->release();
	EXPECT_EQ(policy->getTreeView(), nullptr);
}

} // namespace Quillmark
