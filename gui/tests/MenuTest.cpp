/*
 * Tests the menu tree itself: building, tidying, numbering, searching, enabling, cloning and
 * mirroring into native menus. A clone shares its master's items and has sub-clones for the
 * submenus, so changes are made on the master and looked for in the clones and their native menus.
 * Enabling goes the other way, from the recording target's answer up to the items and menus. A
 * menu owns what is added to it, so the raw item pointers used throughout are borrowed from a menu
 * that must stay alive.
 */
#include "MenuTestSupport.h"

#include "base/CmArray.h"

#include <pthread.h>

namespace Quillmark::MenuTesting {
namespace {

class MenusTest : public MenuTest
{
protected:
	// Items of a menu by title, "-" for a separator, hidden ones left out.
	static std::vector<std::u16string> visibleTitles(const UMenu& menu)
	{
		std::vector<std::u16string> result;
		for(const auto& item : menu.getItems())
			if(!item->isHidden())
				result.push_back(item->isSeparator() ? u"-" : std::u16string(item->getTitle().text16()));
		return result;
	}
	static UMenu* submenu(UMenu& parent, const char16* title)
	{
		// The parent takes over the new menu's reference; the returned pointer is borrowed from
		// it.
		auto* menu = new UMenu(title);
		parent.addItem(menu);
		return menu;
	}
};

TEST_F(MenusTest, BuildingIsRefusedOnClonesAndNegativeIndicesAppend)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	menu->addCommandItem(u"A", 1);
	IPtr<UCommandMenuItem> item = owned(new UCommandMenuItem(u"B", 2));
	// insertItem takes over a reference, so the test adds one to keep its own.
	item->addRef();
	EXPECT_EQ(menu->insertItem(item, -5), item.get());
	// The index -5 counts as "at the end", which puts B after A at 1.
	EXPECT_EQ(menu->indexOf(item), 1);
	EXPECT_EQ(item->getParentMenu(), menu.get());

	IPtr<UMenu> clone = owned(menu->createClone());
	IPtr<UCommandMenuItem> refused = owned(new UCommandMenuItem(u"C", 3));
	// A refused insertion leaves the reference with the caller, so no addRef is needed before it
	// and the item can be offered again below.
	EXPECT_EQ(clone->insertItem(refused, 0), nullptr);
	EXPECT_EQ(clone->addCommandItem(u"D", 4), nullptr);
	EXPECT_FALSE(clone->removeItem(item));
	EXPECT_FALSE(clone->removeAll());
	// The clone shows the master's A and B, and the refused calls changed neither.
	EXPECT_EQ(clone->countItems(), 2);
	// Through the interface the plug-in keeps its item.
	EXPECT_EQ(clone->addItem(static_cast<IMenuItem*>(refused.get()), 0), ResultFalse);
	EXPECT_EQ(clone->removeItem(static_cast<IMenuItem*>(item.get())), ResultFalse);
}

TEST_F(MenusTest, AMenuIsNeverInsertedBelowItself)
{
	IPtr<UMenu> top = owned(new UMenu(u"Top"));
	UMenu* middle = submenu(*top, u"Middle");
	UMenu* bottom = submenu(*middle, u"Bottom");

	EXPECT_EQ(top->insertItem(top, -1), nullptr);
	// Covers the reference an accepted insertion would take over. The refusal leaves it here, so
	// it is released again below.
	top->addRef();
	EXPECT_EQ(bottom->insertItem(top, -1), nullptr);
	EXPECT_EQ(bottom->addItem(static_cast<IMenuItem*>(middle), -1), ResultInvalidArgument);
	top->release();
	// A clone shares its master's items: inside its master it would hold itself too.
	UMenu* clone = middle->createClone();
	EXPECT_EQ(bottom->insertItem(clone, -1), nullptr);
	// Top is not inside Middle, so the same clone is welcome here, and it still has its reference
	// after the refusal above.
	EXPECT_EQ(top->insertItem(clone, -1), clone);
	// Middle and its Bottom make two, the clone and the Bottom it shares make two more.
	EXPECT_EQ(top->countItemsDeep(), 4);
	String path;
	EXPECT_FALSE(bottom->getMenuPath(path));
}

TEST_F(MenusTest, TidyUpHidesStraySeparatorsAndEmptySubmenus)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	menu->addSeparator();
	menu->addCommandItem(u"A", 1);
	menu->addSeparator();
	menu->addSeparator();
	menu->addCommandItem(u"B", 2);
	UMenu* empty = submenu(*menu, u"Empty");
	// The submenu's single item is hidden, so for tidying it is as good as empty.
	empty->addCommandItem(u"gone", 3)->setHidden(true);
	UMenu* kept = submenu(*menu, u"Kept");
	// Exempts the submenu from tidying: its leading separator must survive.
	kept->setFlag(UMenuItem::kNoTidyUp, true);
	kept->addSeparator();
	kept->addCommandItem(u"K", 4);
	menu->addSeparator();

	EXPECT_TRUE(menu->tidyUp());
	// The first and last separators border on nothing, and of the two between A and B one is
	// enough. The submenu without visible items goes as well.
	EXPECT_EQ(visibleTitles(*menu), (std::vector<std::u16string>{u"A", u"-", u"B", u"Kept"}));
	EXPECT_TRUE(empty->isHidden());
	EXPECT_EQ(visibleTitles(*kept), (std::vector<std::u16string>{u"-", u"K"}));

	// Separators come back with their items; the submenu hidden by tidy-up stays hidden.
	empty->getItem(0)->setHidden(false);
	// Items 1 and 4 are A and B; the added separators and submenus count in these indices. With
	// both hidden, Kept is the sole visible item and no separator has anything to divide.
	menu->getItem(1)->setHidden(true);
	menu->getItem(4)->setHidden(true);
	menu->tidyUp();
	EXPECT_EQ(visibleTitles(*menu), (std::vector<std::u16string>{u"Kept"}));
	EXPECT_TRUE(empty->isHidden());
	IPtr<UMenu> clone = owned(menu->createClone());
	// Tidying changes the shared items, so a clone refuses it like the building calls.
	EXPECT_FALSE(clone->tidyUp());
}

TEST_F(MenusTest, FlatNumbersWalkIntoSubmenus)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UMenuItem* a = menu->addCommandItem(u"A", 1);
	UMenu* s = submenu(*menu, u"S");
	UMenuItem* x = s->addCommandItem(u"X", 2);
	UMenuItem* y = s->addCommandItem(u"Y", 3);
	UMenuItem* b = menu->addCommandItem(u"B", 4);
	IPtr<UCommandMenuItem> elsewhere = owned(new UCommandMenuItem(u"E"));

	struct Case
	{
		bool flatEntry;
		std::vector<UMenuItem*> order;
	};
	// Normally a submenu is passed over and its items are numbered in its place: A 0, X 1, Y 2, B
	// 3. With kFlatEntry it takes 1 itself, which moves X to 2 and B to 4.
	const Case cases[] = {{false, {a, x, y, b}}, {true, {a, s, x, y, b}}};
	for(const Case& c : cases)
	{
		s->setFlag(UMenuItem::kFlatEntry, c.flatEntry);
		ASSERT_EQ(menu->countFlat(), int32(c.order.size()));
		for(size_t i = 0; i < c.order.size(); ++i)
		{
			EXPECT_EQ(menu->getItemByFlatIndex(int32(i)), c.order[i]) << c.flatEntry << i;
			EXPECT_EQ(menu->getFlatIndex(c.order[i]), int32(i));
		}
		// The count is one past the last valid flat index and answers null, not the last item.
		EXPECT_EQ(menu->getItemByFlatIndex(int32(c.order.size())), nullptr);
		EXPECT_EQ(menu->getFlatIndex(elsewhere), -1);
	}
}

TEST_F(MenusTest, LookupsFollowTheirOwnRules)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UMenu* s = submenu(*menu, u"S");
	s->addCommandItem(u"deep", 7);
	UMenuItem* direct = menu->addCommandItem(u"direct", 7);
	direct->setName("File");
	s->getItem(0)->setName("Deep");

	// Both items have tag 7. The menu's own item wins although the submenu stands before it.
	EXPECT_EQ(menu->findItemByTag(7), direct);
	EXPECT_EQ(menu->findItemByName("file"), direct);
	// The plain name search ignores case, but the deep one does not: "file" misses the item named
	// "File".
	EXPECT_EQ(menu->findItemByNameDeep("file"), nullptr);
	EXPECT_EQ(menu->findItemByNameDeep("Deep"), s->getItem(0));
	EXPECT_EQ(menu->findItemByTitle(u"direct"), direct);
	EXPECT_EQ(menu->findItemByTitle(u"Direct"), nullptr);

	const int32 deepId = s->getItem(0)->getId();
	EXPECT_EQ(menu->findItemById(0, deepId), s->getItem(0));
	s->setHidden(true);
	// The search by ID does not enter a hidden submenu; the deep one in the next line does.
	EXPECT_EQ(menu->findItemById(0, deepId), nullptr);
	EXPECT_EQ(menu->findItemByIdDeep(deepId), s->getItem(0));
	EXPECT_EQ(menu->findItemByIdDeep(s->getId()), s);
	// Hiding the submenu does not mark its items as hidden, so "deep" still counts beside
	// "direct".
	EXPECT_EQ(menu->countVisibleLeaves(), 2);
}

TEST_F(MenusTest, RepeatedSearchesByTagFollowEveryChange)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UMenu* s = submenu(*menu, u"S");
	UMenuItem* deep = s->addCommandItem(u"deep", 7);
	UMenuItem* other = menu->addCommandItem(u"other", 8);
	// Repeated searches answer from an index; each change below must reach it.
	auto find = [&menu](int32 tag) {
		// Three searches in a row: the first two must agree, and the third gives the answer, so a
		// stale index would show up after a change.
		UMenuItem* first = menu->findItemByTag(tag);
		EXPECT_EQ(menu->findItemByTag(tag), first);
		return menu->findItemByTag(tag);
	};
	EXPECT_EQ(find(7), deep);
	EXPECT_EQ(find(9), nullptr);

	UMenuItem* direct = menu->addCommandItem(u"direct", 7);
	// The new direct item must displace the remembered nested one.
	EXPECT_EQ(find(7), direct);
	other->setTag(9);
	EXPECT_EQ(find(9), other);
	EXPECT_EQ(find(8), nullptr);
	// The separator title turns the item into a separator, which the tag search skips, so the
	// nested item with tag 7 is the answer again.
	direct->setTitle(UCommandMenuItem::kSeparatorTitle);
	EXPECT_EQ(find(7), deep);
	s->removeItem(deep);
	// The change was made in the submenu, yet the search starts at the outer menu, so it must
	// reach that menu's index too.
	EXPECT_EQ(find(7), nullptr);
	s->addCommandItem(u"again", 7);
	EXPECT_EQ(find(7), s->getItem(0));
	s->removeAll();
	EXPECT_EQ(find(7), nullptr);
}

TEST_F(MenusTest, TheEnableRefreshAsksTheTargetsUnlessEnablingIsManual)
{
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UMenuItem* item = menu->addCommandItem(u"A", 1, target);
	UMenu* s = submenu(*menu, u"S");
	s->addCommandItem(u"X", 2, target);

	target->canSelectAnswer = 0;
	// The menu answers true although the target refuses both items; the empty menu at the end
	// answers false.
	EXPECT_TRUE(menu->canSelect());
	EXPECT_FALSE(item->isEnabled());
	// A submenu keeps its state; it refreshes itself.
	EXPECT_TRUE(s->isEnabled());
	EXPECT_FALSE(s->getItem(0)->isEnabled());

	target->canSelectAnswer = 1;
	menu->setFlag(UMenuItem::kManualEnable, true);
	// With manual enabling the refresh must ask no target, so the number of recorded calls stays
	// as it is and the item remains disabled even though the target would now say yes.
	const size_t asked = target->calls.size();
	EXPECT_TRUE(menu->canSelect());
	EXPECT_FALSE(item->isEnabled());
	EXPECT_EQ(target->calls.size(), asked);
	// The submenu was never given the flag; it follows its parent's.
	EXPECT_TRUE(s->isManualEnable());

	IPtr<UMenu> empty = owned(new UMenu(u"E"));
	EXPECT_FALSE(empty->canSelect());
}

TEST_F(MenusTest, HasSelectableItemAsksItemsThenSubmenus)
{
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	menu->addCommandItem(u"A", 1, target);
	// A manually enabled submenu answers with its own state, both as an item and as a menu.
	UMenu* s = submenu(*menu, u"S");
	s->addCommandItem(u"X", 2, target);
	s->setFlag(UMenuItem::kManualEnable, true);
	s->setEnabled(false);

	target->canSelectAnswer = 0;
	// The target refuses A, and the submenu's own state is off, so nothing can be chosen.
	EXPECT_FALSE(menu->hasSelectableItem());
	s->setEnabled(true);
	// The submenu's state alone suffices: the target still refuses X inside it.
	EXPECT_TRUE(menu->hasSelectableItem());
	s->setEnabled(false);
	target->canSelectAnswer = 1;
	EXPECT_TRUE(menu->hasSelectableItem());
	menu->setFlag(UMenuItem::kHidden, true);
	// A hidden menu, or below one disabled by the menu bar, has nothing selectable whatever its
	// items answer.
	EXPECT_FALSE(menu->hasSelectableItem());
	menu->setFlag(UMenuItem::kHidden, false);
	menu->setFlag(UMenuItem::kDisabledByMenuBar, true);
	EXPECT_FALSE(menu->hasSelectableItem());
}

// Runs the function on a thread with a small stack, so that a walk that recurses once per
// nesting level overflows at a modest depth.
void runOnSmallStack(std::function<void()> function)
{
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, 1024 * 1024);
	pthread_t thread;
	// pthread_create needs a plain function pointer, which a lambda without captures converts to.
	// The function travels as the argument; its address stays valid because the thread is joined
	// before this call returns.
	auto run = [](void* argument) -> void* {
		(*static_cast<std::function<void()>*>(argument))();
		return nullptr;
	};
	// A failed assertion leaves just this helper, not the test that called it, so callers check
	// the results themselves.
	ASSERT_EQ(pthread_create(&thread, &attributes, run, &function), 0);
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attributes);
}

TEST_F(MenusTest, ADeepMenuIsRefreshedSearchedClonedAndReleasedWithoutNesting)
{
	// One MiB over 30000 levels leaves about 35 bytes for each, too little for a recursive call
	// per level.
	constexpr int kDepth = 30000;
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UMenu> top = owned(new UMenu(u"Top"));
	std::vector<UMenu*> chain{top.get()};
	for(int level = 0; level < kDepth; ++level)
		chain.push_back(submenu(*chain.back(), u"Level"));
	UMenuItem* leaf = chain.back()->addCommandItem(u"Leaf", 7, target);

	// Both start as false, so they become true just when the walks have run on the thread.
	bool refreshed = false;
	bool selectable = false;
	runOnSmallStack([&] {
		refreshed = top->canSelect();
		selectable = top->hasSelectableItem();
	});
	EXPECT_TRUE(refreshed);
	EXPECT_TRUE(selectable);
	EXPECT_TRUE(leaf->isEnabled());
	EXPECT_TRUE(chain[kDepth / 2]->isEnabled());

	// Submenus that hold items stay enabled; only the leaf follows its target.
	target->canSelectAnswer = 0;
	runOnSmallStack([&] { refreshed = top->canSelect(); });
	EXPECT_TRUE(refreshed);
	EXPECT_FALSE(leaf->isEnabled());
	// The innermost submenu holds nothing but the refused leaf and still stays enabled.
	EXPECT_TRUE(chain.back()->isEnabled());


	// Cloning the chain and letting both go nest no deeper either.
	runOnSmallStack([&] {
		IPtr<UMenu> clone = owned(top->createClone());
		// Each level has a single submenu, so following the first sub-clone leads to the bottom of
		// the chain.
		const UMenu* deepest = clone;
		while(!deepest->getSubClones().empty())
			deepest = deepest->getSubClones().front();
		EXPECT_EQ(deepest->getMaster(), chain.back());
		// The clone goes first, then the raw pointers, which would dangle once the top menu is
		// released. All of it happens here so that the releases run on the small stack too.
		clone.reset();
		chain.clear();
		top.reset();
	});
	EXPECT_EQ(top.get(), nullptr);
}

TEST_F(MenusTest, FilteredCopiesAndKeys)
{
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UMenuItem* a = menu->addCommandItem(u"A", 1, target);
	a->setChecked(true);
	menu->addCommandItem(u"hidden", 2)->setHidden(true);
	UMenu* s = submenu(*menu, u"S");
	s->addCommandItem(u"X", 3, target)->setKey(UKeyCode(u'X', 0, UKeyCode::kCommand));

	IPtr<UMenu> copy = owned(menu->createFilteredCopy(0, 0, nullptr));
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(visibleTitles(*copy), (std::vector<std::u16string>{u"A", u"S"}));
	EXPECT_TRUE(copy->getItem(0)->isChecked());
	EXPECT_EQ(copy->getItem(0)->getTarget(), target.get());
	EXPECT_EQ(copy->getItem(1)->getSubMenu()->countItems(), 1);

	IPtr<UMenu> allHidden = owned(new UMenu(u"H"));
	allHidden->addCommandItem(u"h", 1)->setHidden(true);
	// When nothing is left after filtering, the answer is null and not an empty menu.
	EXPECT_EQ(allHidden->createFilteredCopy(0, 2, nullptr), nullptr);

	CmArray titles;
	titles.setOwnership(CmContainer::kOwned);
	EXPECT_TRUE(menu->collectTitles(titles, 2, nullptr));
	EXPECT_EQ(titles.count(), 3);

	// Keys are found depth-first whatever the state; the message carries no key.
	s->getItem(0)->setEnabled(false);
	// The lower-case x matches the key set as X, and the item is reached although it has just been
	// disabled.
	EXPECT_TRUE(menu->handleKey(UKeyCode(u'x', 0, UKeyCode::kCommand)));
	ASSERT_EQ(target->count("MenuSelect"), 1);
	EXPECT_FALSE(target->calls.back().hasKey);
	EXPECT_FALSE(menu->handleKey(UKeyCode(u'y', 0, UKeyCode::kCommand)));
}

TEST_F(MenusTest, ClonesFollowTheirMasterIntoTheirOwnNativeMenus)
{
	IPtr<UMenu> master = owned(new UMenu(u"Edit"));
	UMenuItem* copyItem = master->addCommandItem(u"Copy", 1);
	IPtr<UMenu> first = owned(master->createClone());
	IPtr<UMenu> second = owned(master->createClone());
	HeadlessMenu* firstNative = mirror(*first);
	HeadlessMenu* secondNative = mirror(*second);

	copyItem->setTitle(u"Copy Text");
	// The clones share the item, so its one ID finds it in both native menus.
	for(HeadlessMenu* native : {firstNative, secondNative})
		EXPECT_EQ(native->findItem(copyItem->getId())->title, u"Copy Text");

	// A submenu added to the master shows in each clone as a sub-clone of its own.
	auto* more = new UMenu(u"More");
	more->addCommandItem(u"Paste", 2);
	master->addItem(more);
	for(UMenu* clone : {first.get(), second.get()})
		ASSERT_EQ(clone->getSubClones().size(), 1u);
	UMenu* firstSub = first->getSubClones()[0];
	UMenu* secondSub = second->getSubClones()[0];
	EXPECT_NE(firstSub, secondSub);
	// In the native menu a submenu is listed under the ID of that clone's own sub-clone, not under
	// the ID of the master's submenu.
	const HeadlessMenu::Item* shown = firstNative->findItem(firstSub->getId());
	ASSERT_NE(shown, nullptr);
	ASSERT_NE(shown->submenu, nullptr);
	EXPECT_EQ(titlesOf(*shown->submenu), std::vector<std::u16string>{u"Paste"});
	EXPECT_NE(secondNative->findItem(secondSub->getId()), nullptr);

	// A choice in a clone's native menu reaches the shared item.
	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	static_cast<UCommandMenuItem*>(copyItem)->setTarget(target, false);
	// Choosing in the second clone suffices: the target belongs to the shared item.
	EXPECT_TRUE(secondNative->choose(copyItem->getId()));
	EXPECT_EQ(target->count("MenuSelect"), 1);

	// Removing the submenu drops the sub-clones and their native entries.
	master->removeItem(more);
	EXPECT_TRUE(first->getSubClones().empty());
	EXPECT_EQ(firstNative->getItems().size(), 1u);

	// A hidden master hides its clones.
	master->setHidden(true);
	EXPECT_TRUE(first->isHidden());
}

TEST_F(MenusTest, AShownItemLandsBeforeTheNextItemTheNativeMenuHolds)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UMenuItem* a = menu->addCommandItem(u"A", 1);
	UMenuItem* b = menu->addCommandItem(u"B", 2);
	UMenuItem* c = menu->addCommandItem(u"C", 3);
	IPtr<RecordingNativeMenu> native = record(*menu);
	// Out of the native menu (as a platform without hidden items has them).
	native->removeItem(a->getId());
	native->removeItem(b->getId());
	// The native menu was changed behind the menu's back, so the flags are brought in line by
	// hand. Otherwise B would be named as the next item, and the recorder refuses an unknown one.
	a->setFlag(UMenuItem::kRealized, false);
	b->setFlag(UMenuItem::kRealized, false);
	native->inserts.clear();

	menu->realizePlatform(a, true);
	ASSERT_EQ(native->inserts.size(), 1u);
	// B follows A in the menu but is not in the native one, so the search goes on to C.
	EXPECT_EQ(native->inserts[0].second, c->getId());
	EXPECT_EQ(native->tags, (std::vector<int32>{a->getId(), c->getId()}));

	// With C gone as well, nothing after B is left to insert before, so B is appended behind A.
	c->setFlag(UMenuItem::kRealized, false);
	native->removeItem(c->getId());
	menu->realizePlatform(b, true);
	EXPECT_EQ(native->tags, (std::vector<int32>{a->getId(), b->getId()}));
}

TEST_F(MenusTest, ACloneOutlivingItsMasterStaysUsable)
{
	IPtr<UMenu> clone;
	{
		// The test's hold on the master ends with this block, while the clone is still mirrored in
		// a native menu.
		IPtr<UMenu> master = owned(new UMenu(u"M"));
		master->addCommandItem(u"A", 1);
		clone = owned(master->createClone());
		mirror(*clone);
	}
	clone->setHidden(true);
	clone->updatePlatform(UI::Platform::kUpdateAll);
	clone->releasePlatform();
	EXPECT_EQ(clone->countItems(), 1);
	// The clone keeps its master reachable, and hiding the clone was passed on to that master.
	EXPECT_TRUE(clone->getMaster()->isHidden());
}

} // namespace
} // namespace Quillmark::MenuTesting
