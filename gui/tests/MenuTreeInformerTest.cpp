// Menu trees: the filter's terms and what each text shows, the marks going with the informer,
// the initial expansion by the number of branches, and which entries Return, a double click or
// the selection choose while the owner agrees or refuses.

#include "MenuTreeTestSupport.h"

#include "base/values/Value.h"
#include "gui/menus/UKeyCode.h"
#include "ui/context/UIEvents.h"

namespace Quillmark {

using namespace MenuTrees;
using TreeTesting::narrow;
using namespace MenuTreeTesting;

namespace {

// Packs the virtual key and the modifiers into the raw code that handleEntryKey receives. No other
// field of the event is set here.
UI::KeyEvent key(uint8 virtualKey, uint8 modifiers = 0)
{
	UI::KeyEvent event;
	event.keyCode = UKeyCode(0, virtualKey, modifiers).getRaw();
	return event;
}

} // namespace

TEST(MenuTreeInformerTest, SplitsFilterTextsIntoTerms)
{
	struct Case
	{
		std::u16string text;
		std::vector<std::u16string> terms;
	};
	// Both " OR " and the bar separate terms, and they can be mixed in one text. In "a||b" the
	// first bar splits after "a"; the second then stands at the start of the remaining piece, so
	// it stays there as "|b".
	const std::vector<Case> cases = {
	    {u"Piano OR Drums", {u"Piano", u"Drums"}},
	    {u"Piano|Drums", {u"Piano", u"Drums"}},
	    {u"a OR b|c", {u"a", u"b", u"c"}},
	    // A separator at a piece's start does not split.
	    {u"|Piano", {u"|Piano"}},
	    {u" OR Piano", {u" OR Piano"}},
	    {u"a||b", {u"a", u"|b"}},
	    // Trimmed only when something was split.
	    {u" Piano ", {u" Piano "}},
	    {u" Piano |\tDrums\r\n", {u"Piano", u"Drums"}},
	    {u"Piano| |Drums", {u"Piano", u"", u"Drums"}},
	};
	for(const Case& each : cases)
		EXPECT_EQ(UMenuTreeInformer::splitFilterTerms(each.text), each.terms) << narrow(each.text.c_str());

	// Each term is cut by itself, not the text as a whole: two terms of 1000 characters must both
	// come back at the maximum length, which an early cut of the joined text would not give.
	const std::u16string longTerm(1000, u'x');
	const std::vector<std::u16string> cut = UMenuTreeInformer::splitFilterTerms(longTerm + u"|" + longTerm);
	// An assertion rather than an expectation, because the next lines index both terms.
	ASSERT_EQ(cut.size(), 2u);
	EXPECT_EQ(cut[0].size(), size_t(UMenuTreeInformer::kMaxTermLength));
	EXPECT_EQ(cut[1].size(), size_t(UMenuTreeInformer::kMaxTermLength));
}

TEST(MenuTreeInformerTest, FilterShowsMatchesTheirBranchesAndTheDirectItemsOfAMatchingBranch)
{
	UpdateHandler::instance();
	SoundMenu menu;
	auto informer = owned(new UMenuTreeInformer(menu.root, nullptr));
	informer->getTree()->expandAll(true);
	const std::string everything = "Bass, Finger Bass, Slap Bass, Synth, Acid Line, Wobble, Keys, Piano, Organ, Drums";
	EXPECT_EQ(shown(*informer), everything) << "hidden and disabled items have no entry";

	struct Case
	{
		const char16* filter;
		std::string shown;
	};
	// All cases run on one informer, one after the other, so every filter also has to undo the
	// marks of the one before it. The empty filter comes last and must bring back the full list.
	// "Pad" and "Lead" occur only in the titles of the hidden and the disabled item, which have no
	// entry to find.
	const std::vector<Case> cases = {
	    {u"Piano OR Drums", "Keys, Piano, Drums"},
	    {u"Piano|Drums", "Keys, Piano, Drums"},
	    {u" Piano | Drums ", "Keys, Piano, Drums"},
	    {u"Wobble", "Bass, Synth, Wobble"},
	    // Synth's items need a match of their own.
	    {u"Bass", "Bass, Finger Bass, Slap Bass, Synth"},
	    {u"Synth", "Bass, Synth, Acid Line, Wobble"},
	    // An empty term would match every title.
	    {u"Piano| |Drums", "Keys, Piano, Drums"},
	    {u"|Piano", ""},
	    {u"Piano ", ""},
	    {u"Pad", ""},
	    {u"Lead", ""},
	    {u"", everything},
	};
	for(const Case& each : cases)
	{
		informer->setFilter(each.filter);
		EXPECT_EQ(shown(*informer), each.shown) << narrow(each.filter);
	}

	// The informer is dropped while a filter is still set, so there are marks to take away. The
	// menu outlives it and may keep none of them: the titles cover matches such as Finger Bass, a
	// branch shown for its item (Keys), and items the filter hides (Organ, Drums).
	informer->setFilter(u"Piano OR Bass");
	informer.reset();
	for(const char16* title : {u"Bass", u"Finger Bass", u"Acid Line", u"Keys", u"Piano", u"Organ", u"Drums"})
	{
		EXPECT_FALSE(menu.find(title)->find(UMenuTreeInformer::kMatchMark)) << narrow(title);
		EXPECT_FALSE(menu.find(title)->find(UMenuTreeInformer::kHiddenMark)) << narrow(title);
	}
}

TEST(MenuTreeInformerTest, ASearchListRebuiltUnderAFilterSearchesEveryItemAndForgetsOldMatches)
{
	UpdateHandler::instance();
	SoundMenu menu;
	auto informer = owned(new UMenuTreeInformer(menu.root, nullptr));
	informer->setFilter(u"Piano");
	ASSERT_EQ(shown(*informer), "Keys, Piano");
	// Dropped while "Piano" still hides Drums. If the new list were built from the entries that
	// show, the next filter could not find Drums; if the old matches were forgotten without
	// clearing their marks, Piano would keep its mark.
	informer->dropSearchList();
	informer->setFilter(u"Drums");
	EXPECT_EQ(shown(*informer), "Drums");
	EXPECT_FALSE(menu.find(u"Piano")->find(UMenuTreeInformer::kMatchMark));
}

// Runs an informer inside a live window. A test builds its menu, calls openMenu once, and then
// drives the informer directly through its entries, reading the results from the callback, the
// chosen item and the posted close message.
class MenuTreeInformerViewerTest : public TreeViewerTesting::TreeViewerBaseTest
{
protected:
	// The informer over the menu in a viewer of a window.
	MenuViewer* openMenu(UMenu* menu, Binding::Value* choose = nullptr)
	{
		// The callback is set and the root expanded before the viewer exists, so its first rows
		// already stand for the root's items. The flush after opening handles what is pending
		// before the test goes on.
		menuInformer = owned(new UMenuTreeInformer(menu, choose));
		menuInformer->setSelectCallback(callback);
		// The root's items are rows, as in any tree view.
		menuInformer->getTree()->setExpanded(menuInformer->getTree()->getRoot(), true);
		host = owned(new TreeViewerTesting::RecordingWindow);
		auto* viewer = new MenuViewer(Rect(10, 10, 210, 300), menuInformer);
		host->addView(viewer);
		host->open();
		controller->flush();
		return viewer;
	}
	// The titles of the selected items.
	std::string selected(MenuViewer* viewer)
	{
		// Titles are joined by a single space, so a title of two words could not be told from two
		// items. The tests that call this select items with one-word titles.
		CmLinkedList items;
		menuInformer->collectSelected(items, 1, viewer);
		std::string titles;
		for(int32 i = 0; i < items.count(); i++)
			if(auto* item = dynamic_cast<UMenuItem*>(items.at(i)))
				titles += (titles.empty() ? "" : " ") + narrow(item->getTitle().text16());
		return titles;
	}
	// Looks the entry up by its menu item, so it gives nothing for an item the tree left out, such
	// as a disabled one that is not checked.
	GTreeEntry* entryOf(UMenuItem* item) { return menuInformer->getTree()->findEntry(item); }
	// The window was asked to close later.
	bool windowClosed() { return FMessenger::instance()->hasMessages(host->asUnknown(), "closeWindow"); }
	void TearDown() override
	{
		// The window goes first, as its viewer was made with the informer, and the base class
		// tears down last. A test that never opened a window has no host, hence the null check.
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		menuInformer.reset();
		TreeViewerBaseTest::TearDown();
	}

	// adopt takes over the reference that new created. The fixture keeps its own, so a test can
	// still read what was heard after a choice has asked the window to close.
	Core::ReferencePtr<RecordingCallback> callback = Core::ReferencePtr<RecordingCallback>::adopt(new RecordingCallback);
	IPtr<UMenuTreeInformer> menuInformer;
};

TEST_F(MenuTreeInformerViewerTest, ThreeBranchesOpenExpandedWithTheCheckedItemSelected)
{
	SoundMenu menu;
	MenuViewer* viewer = openMenu(menu.root);
	// Synth lies inside Bass and still counts as a branch, which makes three with Keys. Organ is
	// the item SoundMenu checks, and it can be selected because Keys is expanded.
	menuInformer->showInitialState();
	for(const char16* branch : {u"Bass", u"Synth", u"Keys"})
		EXPECT_TRUE(entryOf(menu.find(branch))->hasFlag(GTreeEntry::kExpanded)) << narrow(branch);
	EXPECT_EQ(selected(viewer), "Organ");
}

TEST_F(MenuTreeInformerViewerTest, FourBranchesStayCollapsed)
{
	SoundMenu menu;
	// Pads is the fourth branch, one more than the count that still opens expanded.
	auto* pads = static_cast<UMenu*>(menu.root->addItem(new UMenu(u"Pads")));
	pads->addCommandItem(u"Warm", 10);
	// The check moves from Organ, which would lie inside the collapsed Keys, to Drums, which is a
	// row of its own even when no branch is expanded.
	menu.find(u"Organ")->setFlag(UMenuItem::kChecked, false);
	menu.find(u"Drums")->setFlag(UMenuItem::kChecked, true);
	MenuViewer* viewer = openMenu(menu.root);
	menuInformer->showInitialState();
	for(const char16* branch : {u"Bass", u"Synth", u"Keys", u"Pads"})
		EXPECT_FALSE(entryOf(menu.find(branch))->hasFlag(GTreeEntry::kExpanded)) << narrow(branch);
	EXPECT_EQ(selected(viewer), "Drums");
}

TEST_F(MenuTreeInformerViewerTest, ReturnChoosesLeavesAndFlatSubmenusOnly)
{
	SoundMenu menu;
	MenuViewer* viewer = openMenu(menu.root);
	menuInformer->getTree()->expandAll(true);

	// Return on an ordinary branch counts as handled and still chooses nothing. With a modifier
	// the key is not handled at all, even on a leaf.
	EXPECT_TRUE(menuInformer->handleEntryKey(entryOf(menu.find(u"Keys")), viewer, key(UKeyCode::kReturn)));
	EXPECT_TRUE(callback->heard.empty());
	EXPECT_FALSE(menuInformer->getChosenItem());
	EXPECT_FALSE(menuInformer->handleEntryKey(entryOf(menu.find(u"Piano")), viewer, key(UKeyCode::kReturn, 1)));
	EXPECT_TRUE(callback->heard.empty());

	// The flat flag lets a submenu be chosen like a leaf. The callback hears 0 for Return, where
	// activate below gives 1 and chooseSelected gives 4.
	menu.find(u"Keys")->setFlag(UMenuItem::kFlatEntry, true);
	EXPECT_TRUE(menuInformer->handleEntryKey(entryOf(menu.find(u"Keys")), viewer, key(UKeyCode::kReturn)));
	EXPECT_EQ(callback->heard, std::vector<std::string>{"Keys 0"});
	EXPECT_EQ(menuInformer->getChosenItem(), menu.find(u"Keys"));
	EXPECT_TRUE(windowClosed());
}

TEST_F(MenuTreeInformerViewerTest, DisabledItemsAndRefusalsChooseNothing)
{
	SoundMenu menu;
	// Checked, so it has an entry although it is disabled.
	menu.find(u"Disabled Lead")->setFlag(UMenuItem::kChecked, true);
	MenuViewer* viewer = openMenu(menu.root);
	menuInformer->getTree()->expandAll(true);
	ASSERT_TRUE(entryOf(menu.find(u"Disabled Lead")));
	// A disabled item is turned down before the callback is asked: activate returns false and
	// nothing is heard.
	EXPECT_FALSE(menuInformer->activate(entryOf(menu.find(u"Disabled Lead")), Rect(), 0, viewer, 1));
	EXPECT_TRUE(callback->heard.empty());

	// A refusal differs from a disabled item: activate returns true, but no item is chosen and no
	// close is posted. The callback records before it answers, so the refused attempt is heard as
	// well, which is why "Piano 1" appears twice further down.
	callback->agrees = false;
	EXPECT_TRUE(menuInformer->activate(entryOf(menu.find(u"Piano")), Rect(), 0, viewer, 1));
	EXPECT_FALSE(menuInformer->getChosenItem());
	EXPECT_FALSE(windowClosed()) << "a refused choice keeps the window open";

	callback->agrees = true;
	EXPECT_TRUE(menuInformer->activate(entryOf(menu.find(u"Piano")), Rect(), 0, viewer, 1));
	EXPECT_EQ(callback->heard, (std::vector<std::string>{"Piano 1", "Piano 1"}));
	EXPECT_EQ(menuInformer->getChosenItem(), menu.find(u"Piano"));
	EXPECT_TRUE(windowClosed());
}

TEST_F(MenuTreeInformerViewerTest, TheSelectionEnablesTheChooseValueAndIsChosen)
{
	SoundMenu menu;
	auto choose = owned(new Binding::Value);
	MenuViewer* viewer = openMenu(menu.root, choose);
	menuInformer->getTree()->expandAll(true);

	// Keys is a branch without the flat flag, so selecting it must leave the choose value disabled
	// and chooseSelected without effect. The test calls selectionChanged itself after each
	// selection to bring the value up to date.
	viewer->selectEntry(entryOf(menu.find(u"Keys")), false, false, true);
	menuInformer->selectionChanged(viewer);
	EXPECT_FALSE(choose->isEnabled());
	menuInformer->chooseSelected();
	EXPECT_FALSE(menuInformer->getChosenItem());
	EXPECT_TRUE(callback->heard.empty());

	viewer->selectEntry(entryOf(menu.find(u"Piano")), false, false, true);
	menuInformer->selectionChanged(viewer);
	EXPECT_TRUE(choose->isEnabled());
	menuInformer->chooseSelected();
	EXPECT_EQ(callback->heard, std::vector<std::string>{"Piano 4"});
	EXPECT_EQ(menuInformer->getChosenItem(), menu.find(u"Piano"));
}

} // namespace Quillmark
