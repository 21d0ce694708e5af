// Trees and their entries: IDs, loading on demand with the informer's out flags, removal under
// tree flag 0x8, expanding, the sorted insert and re-sort, the tree's own order, paths; entries
// whose data object goes, moves under the own subtree, entries linked elsewhere, and a chain
// far deeper than the stack would allow a recursion.

#include "TreeTestSupport.h"

namespace Quillmark {

using namespace TreeTesting;

namespace TreeModelTesting {

// One row of the table below: the name labels failures, the function builds its own tree and
// checks it.
struct Case
{
	const char* name;
	std::function<void()> run;
};

// Entries named by their position in the list, for order checks.
std::string order(GTreeEntry* parent)
{
	// Reads the entries' own names, so it suits entries added by name; one named by its data
	// object would need the tree and its informer.
	std::string text;
	for(GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
		text += narrow(sub->getOwnName().text16()) + (sub->isLast() ? "" : " ");
	return text;
}

} // namespace TreeModelTesting

using namespace TreeModelTesting;

// The cases share no tree, so their order does not matter. A failed ASSERT leaves only the lambda
// it stands in, and the loop goes on with the next case.
TEST(TreeModel, EdgeCases)
{
	UpdateHandler::instance();
	const std::vector<Case> cases = {
	    {"a position beyond the count fails and consumes an ID",
	     [] {
		     IPtr<GTree> tree = owned(new GTree);
		     ASSERT_NE(tree->addEntry(tree->getRoot(), u"a", nullptr, -1), nullptr);
		     // Position 5 lies beyond the single entry there. The refused entry has already drawn
		     // ID 2, so the next one gets 3.
		     EXPECT_EQ(tree->addEntry(tree->getRoot(), u"b", nullptr, 5), nullptr);
		     EXPECT_EQ(tree->getRoot()->countSubEntries(false), 1);
		     EXPECT_EQ(tree->addEntry(tree->getRoot(), u"c", nullptr, -1)->getID(), 3);
	     }},
	    {"an empty load marks the entry loaded and is not asked again; reload asks",
	     [] {
		     IPtr<NamedObject> data = owned(new NamedObject(u"d", true));
		     IPtr<GTree> tree = owned(new GTree(nullptr, data, 0));
		     IPtr<TestInformer> informer = owned(new TestInformer(tree));
		     EXPECT_TRUE(tree->loadSubEntries(tree->getRoot()));
		     EXPECT_TRUE(tree->getRoot()->hasFlag(GTreeEntry::kLoaded));
		     // Having no sub-entries is not the same as not being loaded: the flag from the first
		     // call answers this one, and the load count stays at 1.
		     EXPECT_TRUE(tree->loadSubEntries(tree->getRoot()));
		     EXPECT_EQ(informer->loads, 1);
		     EXPECT_TRUE(tree->reloadEntry(tree->getRoot()));
		     EXPECT_EQ(informer->loads, 2);
	     }},
	    {"out flag 0x1 turns the tree's sorting over; 0x2 keeps the list's order",
	     [] {
		     // Tree flags 0 with out 1 sort and give "a b"; 0 with 3 mark the entry sorted but
		     // keep "b a". Tree flags 4 are turned to unsorted, so both out values give "b a".
		     for(uint32 treeFlags : {0u, 4u})
			     for(int32 out : {1, 3})
			     {
				     IPtr<NamedObject> data = owned(new NamedObject(u"d", true));
				     data->add(u"b");
				     data->add(u"a");
				     IPtr<GTree> tree = owned(new GTree(nullptr, data, treeFlags));
				     IPtr<TestInformer> informer = owned(new TestInformer(tree));
				     // Must be set before the load, which is when the informer hands its out flags
				     // over.
				     informer->outFlags = out;
				     ASSERT_TRUE(tree->loadSubEntries(tree->getRoot()));
				     const bool sorted = treeFlags == 0;
				     EXPECT_EQ(tree->getRoot()->hasFlag(GTreeEntry::kSorted), sorted) << treeFlags << " " << out;
				     const bool inOrder = out == 3 || !sorted;
				     EXPECT_EQ(subNames(*tree, tree->getRoot()), inOrder ? "b a" : "a b") << treeFlags << " " << out;
			     }
	     }},
	    {"with tree flag 0x8 removing an absent entry answers true and frees an empty list",
	     [] {
		     IPtr<GTree> tree = owned(new GTree(nullptr, nullptr, GTree::kFollowsData));
		     GTreeEntry* parent = tree->addEntry(tree->getRoot(), u"p", nullptr, -1);
		     // Belongs to the tree but is linked under no parent, so both removals below look for
		     // an entry that is not in the list.
		     IPtr<GTreeEntry> stranger = owned(new GTreeEntry(tree, u"s", nullptr, nullptr));
		     // Makes a list with nothing in it, the state in which the removal can be seen to free
		     // it.
		     parent->ensureSubEntryList();
		     EXPECT_TRUE(parent->removeSubEntry(stranger));
		     EXPECT_EQ(parent->getSubEntryList(), nullptr);
		     IPtr<GTree> plain = owned(new GTree);
		     GTreeEntry* other = plain->addEntry(plain->getRoot(), u"p", nullptr, -1);
		     other->ensureSubEntryList();
		     EXPECT_FALSE(other->removeSubEntry(stranger));
	     }},
	    {"expanding without sub-objects fails and leaves 0x10; collapsing keeps the sub-entries",
	     [] {
		     IPtr<NamedObject> data = owned(new NamedObject(u"d", true));
		     IPtr<GTree> tree = owned(new GTree(nullptr, data, 0));
		     IPtr<TestInformer> informer = owned(new TestInformer(tree));
		     EXPECT_FALSE(tree->setExpanded(tree->getRoot(), true));
		     EXPECT_FALSE(tree->getRoot()->hasFlag(GTreeEntry::kExpanded));
		     data->add(u"x");
		     // An entry that loaded empty does not ask again by itself, so the child added to the
		     // data is fetched with a reload before expanding.
		     tree->reloadEntry(tree->getRoot());
		     EXPECT_TRUE(tree->setExpanded(tree->getRoot(), true));
		     EXPECT_TRUE(tree->setExpanded(tree->getRoot(), false));
		     EXPECT_EQ(tree->getRoot()->countSubEntries(false), 1);
	     }},
	    {"sorted insert: after equal entries, before a first equal one when the last is greater",
	     [] {
		     IPtr<GTree> tree = owned(new GTree(nullptr, nullptr, GTree::kSortsEntries));
		     GTreeEntry* root = tree->getRoot();
		     tree->addEntry(root, u"b", nullptr, -1);
		     tree->addEntry(root, u"c", nullptr, -1);
		     GTreeEntry* added = tree->addEntry(root, u"b", nullptr, -1);
		     // The list was b, c. Its last entry c is greater than the new b, so the new one goes
		     // in front of the first equal entry: new b, b, c.
		     EXPECT_EQ(root->getFirstSubEntry(), added) << order(root);
		     GTreeEntry* last = tree->addEntry(root, u"c", nullptr, -1);
		     // Here the last entry is equal, not greater, so the new c is simply appended behind
		     // it.
		     EXPECT_EQ(root->getLastSubEntry(), last);
	     }},
	    {"re-sorting 40 entries equals inserting them one by one; 41 sort by name",
	     [] {
		     for(int32 count : {40, 41})
		     {
			     IPtr<GTree> tree = owned(new GTree);
			     GTreeEntry* root = tree->getRoot();
			     std::vector<GTreeEntry*> made;
			     for(int32 i = 0; i < count; i++)
			     {
				     String name;
				     // The names run a, c, e, b, d and repeat every five entries, so 40 entries
				     // hold each name eight times and the order among equals matters.
				     name.printf(u"%c", char16(u'a' + (i * 7) % 5));
				     made.push_back(tree->addEntry(root, name.text16(), nullptr, -1));
			     }
			     IPtr<GTree> expected = owned(new GTree(nullptr, nullptr, GTree::kSortsEntries));
			     // Adding in the same order gives the n-th entry the same ID in both trees, which
			     // is what lets the IDs be compared below.
			     for(GTreeEntry* entry : made)
				     expected->addEntry(expected->getRoot(), entry->getOwnName().text16(), nullptr, -1);
			     // The tree was made without sorting, so its entries still stand in the order of
			     // adding. The flag is set by hand before the sort is asked for.
			     root->setFlag(GTreeEntry::kSorted, true);
			     root->sortSubEntries(tree);
			     EXPECT_EQ(subNames(*tree, root), subNames(*expected, expected->getRoot())) << count;
			     // For 41 entries only the names are compared; which of two equal entries comes
			     // first is not promised to match there.
			     if(count == 40)
			     {
				     // The very entries, tie-break included, not merely the same names.
				     GTreeEntry* other = expected->getRoot()->getFirstSubEntry();
				     for(GTreeEntry* e = root->getFirstSubEntry(); e && other; e = e->getNextSibling())
				     {
					     EXPECT_EQ(e->getID(), other->getID());
					     other = other->getNextSibling();
				     }
			     }
		     }
	     }},
	    {"under a sorted parent leaves come before folders, unmovable before movable",
	     [] {
		     IPtr<GTree> tree = owned(new GTree(nullptr, nullptr, GTree::kSortsEntries));
		     GTreeEntry* root = tree->getRoot();
		     tree->addEntry(root, u"a-folder", nullptr, -1);
		     GTreeEntry* leaf = tree->addEntry(root, u"z-leaf", nullptr, -1);
		     // An entry added by name starts as a folder. Changing the flag does not move it, so
		     // the parent is sorted again before the order is checked.
		     leaf->setFlag(GTreeEntry::kFolder, false);
		     root->sortSubEntries(tree);
		     EXPECT_EQ(order(root), "z-leaf a-folder");
		     GTreeEntry* fixed = tree->addEntry(root, u"zz-fixed", nullptr, 0);
		     fixed->setFlag(GTreeEntry::kMovable, false);
		     fixed->setFlag(GTreeEntry::kFolder, false);
		     root->setSortKey(-1);
		     root->sortSubEntries(tree);
		     // Descending turns only the names: the fixed leaf still leads, folders still trail.
		     EXPECT_EQ(order(root), "zz-fixed z-leaf a-folder");
	     }},
	    {"a negative sort key reverses the name order",
	     [] {
		     IPtr<GTree> tree = owned(new GTree(nullptr, nullptr, GTree::kSortsEntries));
		     GTreeEntry* root = tree->getRoot();
		     // Set before the entries are added, so each insert already finds its place in
		     // descending order.
		     root->setSortKey(-1);
		     for(const char16* name : {u"a", u"c", u"b"})
			     tree->addEntry(root, name, nullptr, -1);
		     EXPECT_EQ(order(root), "c b a");
		     // The size of the key names the column and its sign the direction: -1 is column 0
		     // descending, and reversing gives 1, column 0 ascending.
		     EXPECT_EQ(root->getSortColumn(), 0);
		     // Reversing also sorts the existing entries at once; no separate sort call is needed.
		     root->reverseSortOrder();
		     EXPECT_EQ(order(root), "a b c");
		     EXPECT_EQ(root->getSortKey(), 1);
	     }},
	    {"findPath follows only the first of equal siblings",
	     [] {
		     IPtr<GTree> tree = owned(new GTree(u"r", nullptr, 0));
		     GTreeEntry* first = tree->addEntry(tree->getRoot(), u"same", nullptr, -1);
		     GTreeEntry* second = tree->addEntry(tree->getRoot(), u"same", nullptr, -1);
		     GTreeEntry* deep = tree->addEntry(second, u"x", nullptr, -1);
		     EXPECT_EQ(tree->findPath(u"r/same", u'/', nullptr, true), first);
		     // The first "same" has no sub-entry x, and the search does not go back to try its
		     // sibling, which has one.
		     EXPECT_EQ(tree->findPath(u"r/same/x", u'/', nullptr, true), nullptr);
		     // A path given with a start entry begins below it. Repeating the start's own name
		     // therefore finds nothing, while "x" does. Without a start, the path begins with the
		     // root's name.
		     EXPECT_EQ(tree->findPath(u"same/x", u'/', second, true), nullptr);
		     EXPECT_EQ(tree->findPath(u"x", u'/', second, true), deep);
		     EXPECT_EQ(tree->findPath(u"", u'/', nullptr, true), nullptr);
	     }},
	    {"getPath stops below the stop entry and leaves the text for none",
	     [] {
		     IPtr<GTree> tree = owned(new GTree(u"r", nullptr, 0));
		     GTreeEntry* a = tree->addEntry(tree->getRoot(), u"a", nullptr, -1);
		     GTreeEntry* b = tree->addEntry(a, u"b", nullptr, -1);
		     String path(u"kept");
		     EXPECT_TRUE(tree->getPath(b, path, u':', a));
		     EXPECT_EQ(narrow(path.text16()), "b");
		     EXPECT_TRUE(tree->getPath(b, path, u':', nullptr));
		     EXPECT_EQ(narrow(path.text16()), "r:a:b");
		     path.assign(u"kept");
		     // When the entry is itself the stop entry there is no step to write: the call
		     // succeeds and the text stays as it was. A null entry is treated alike.
		     EXPECT_TRUE(tree->getPath(a, path, u':', a));
		     EXPECT_TRUE(tree->getPath(nullptr, path, u':', nullptr));
		     EXPECT_EQ(narrow(path.text16()), "kept");
		     IPtr<NamedObject> data = owned(new NamedObject(u"o"));
		     GTreeEntry* withData = tree->addEntry(a, nullptr, data, -1);
		     EXPECT_FALSE(tree->getPath(withData, path, u':', nullptr)) << "no informer names it";
	     }},
	    {"the ID counter stops at the largest int32",
	     [] {
		     IPtr<GTree> tree = owned(new GTree);
		     tree->getRoot()->setID(0x7FFFFFFF);
		     // Brings the counter up to the largest ID in the tree, here the root's. The next
		     // entry cannot count further and gets that same number instead of wrapping round to a
		     // negative one.
		     tree->updateLastID();
		     EXPECT_EQ(tree->addEntry(tree->getRoot(), u"a", nullptr, -1)->getID(), 0x7FFFFFFF);
		     EXPECT_EQ(tree->getLastID(), 0x7FFFFFFF);
	     }},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.name);
		each.run();
	}
}

// The entry is the last holder of itself when its data object goes: it removes itself, and the
// reaction ends on a live entry before the parent's viewers hear of it.
TEST(TreeModel, AnEntryWhoseDataObjectGoesRemovesItselfSafely)
{
	UpdateHandler::instance();
	IPtr<NamedObject> rootData = owned(new NamedObject(u"root", true));
	IPtr<GTree> tree = owned(new GTree(nullptr, rootData, GTree::kAddsDataReference | GTree::kFollowsData));
	IPtr<TestInformer> informer = owned(new TestInformer(tree));
	RecordingViewer viewer;
	informer->addViewer(&viewer);
	IPtr<NamedObject> child = owned(new NamedObject(u"child"));
	GTreeEntry* entry = tree->addEntry(tree->getRoot(), nullptr, child, -1);
	ASSERT_NE(entry, nullptr);
	EXPECT_TRUE(entry->hasFlag(GTreeEntry::kDependent | GTreeEntry::kOwnsData));
	// Counts the test's own reference and the entry's; the test's keeps the object readable after
	// the entry is gone.
	const int32 held = child->getRefCount();
	// Only announces the destruction; the object itself lives on. From here the entry pointer must
	// not be used, since the entry has been freed.
	child->changed(FObject::kDestroyed);
	EXPECT_FALSE(tree->getRoot()->hasSubEntries());
	EXPECT_EQ(child->getRefCount(), held - 1) << "the freed entry gave its reference back";
	// Stops the test here if nothing was logged, because back() on an empty vector is undefined.
	ASSERT_FALSE(viewer.log.empty());
	EXPECT_EQ(viewer.log.back().code, GTreeInformer::kEntryChanged | GTreeInformer::kEntryReloaded);
	informer->removeViewer(&viewer);
}

TEST(TreeModel, MovesUnderTheOwnSubtreeAreRefused)
{
	IPtr<GTree> tree = owned(new GTree(u"r", nullptr, 0));
	GTreeEntry* a = addPath(*tree, u"a");
	// Creates the missing step b on the way, so the entry returned lies two levels below a.
	GTreeEntry* grandchild = addPath(*tree, u"a/b/c");
	addPath(*tree, u"d");
	// Linking a below its own grandchild would cut the branch off from the root and close it into
	// a ring. The refusal must leave both parents as they were, which the walk below confirms.
	EXPECT_FALSE(tree->moveEntry(a, grandchild, -1));
	EXPECT_FALSE(tree->moveEntry(a, a, -1));
	EXPECT_EQ(grandchild->getParentEntry()->getParentEntry(), a);
	EXPECT_EQ(a->getParentEntry(), tree->getRoot());
	EXPECT_EQ(walkNames(*tree, GTreeIterator(tree, 9)), "r a b c d");
	// The opposite direction is allowed: c moves up to the root's first position, and b stays
	// under a.
	EXPECT_TRUE(tree->moveEntry(grandchild, tree->getRoot(), 0));
	EXPECT_EQ(walkNames(*tree, GTreeIterator(tree, 9)), "r c a b d");
}

// An entry that is linked under one parent joins a second list as a copy; both lists stay whole.
TEST(TreeModel, AnEntryLinkedElsewhereArrivesAsACopy)
{
	IPtr<GTree> tree = owned(new GTree(u"r", nullptr, 0));
	GTreeEntry* a = addPath(*tree, u"a");
	GTreeEntry* only = addPath(*tree, u"a/only");
	addPath(*tree, u"a/only/deep");
	GTreeEntry* b = addPath(*tree, u"b");
	// An insert takes over a reference, even when a copy is linked in its place. Without this
	// extra one, the reference that a's list relies on would be given away.
	only->addRef();
	EXPECT_TRUE(b->insertSubEntry(tree, only, -1));
	only->addRef();
	EXPECT_TRUE(tree->insertEntry(b, only, 0));
	EXPECT_EQ(a->countSubEntries(false), 1);
	EXPECT_EQ(only->getParentEntry(), a);
	// Two copies with two entries apiece, only and deep.
	EXPECT_EQ(b->countSubEntries(true), 4);
	GTreeEntry* copy = b->getFirstSubEntry();
	EXPECT_NE(copy, only);
	EXPECT_EQ(copy->getParentEntry(), b);
	EXPECT_EQ(copy->getFirstSubEntry()->getParentEntry(), copy);
	EXPECT_EQ(walkNames(*tree, GTreeIterator(tree, 9)), "r a only deep b only deep only deep");
	// Removing the original branch leaves the copies whole, so they share no sub-entries with it.
	EXPECT_TRUE(tree->removeEntry(a));
	EXPECT_EQ(walkNames(*tree, GTreeIterator(tree, 9)), "r b only deep only deep");
}

// A chain far deeper than any recursion could go is built, counted, walked, renumbered,
// searched and destroyed.
TEST(TreeModel, AChainOfAHundredThousandLevels)
{
	constexpr int32 kLevels = 100000;
	IPtr<GTree> tree = owned(new GTree(u"r", nullptr, 0));
	// Built from the bottom up: each insert then resets row counts on a short chain only.
	GTreeEntry* deepest = new GTreeEntry(tree, u"n", nullptr, nullptr);
	GTreeEntry* top = deepest;
	for(int32 i = 1; i < kLevels; i++)
	{
		auto* above = new GTreeEntry(tree, u"n", nullptr, nullptr);
		// The insert takes over the reference to the chain so far; the loop then holds just the
		// new top.
		ASSERT_TRUE(above->insertSubEntry(tree, top, -1));
		top = above;
	}
	GTreeEntry* root = tree->getRoot();
	ASSERT_TRUE(root->insertSubEntry(tree, top, -1));
	EXPECT_EQ(root->countSubEntries(true), kLevels);
	EXPECT_EQ(root->countFolders(true), kLevels);
	// Each link of the chain counts as a folder, which leaves no plain objects.
	EXPECT_EQ(root->countObjects(true), 0);
	EXPECT_TRUE(root->isDescendant(deepest, true));
	EXPECT_FALSE(deepest->isDescendant(root, true));
	EXPECT_EQ(root->findSubEntry([deepest](GTreeEntry* e) { return e == deepest; }, true), deepest);
	int32 visited = 0;
	// Both callbacks return true so that the walk goes on; the second also counts, and its
	// comparison holds for every step.
	root->forEachSubEntry([](GTreeEntry*) { return true; }, [&visited](GTreeEntry*) { return ++visited > 0; }, true);
	EXPECT_EQ(visited, kLevels);
	EXPECT_EQ(tree->countEntries(9), kLevels + 1);
	EXPECT_EQ(deepest->getDepth(), kLevels);
	// The chain was linked without addEntry, so IDs are given here: the root gets 0, and the n-th
	// level below it n.
	tree->renumber(false);
	EXPECT_EQ(deepest->getID(), kLevels);
	EXPECT_EQ(tree->findEntryByID(kLevels), deepest);
	GTreeIterator backwards(tree, 9);
	EXPECT_EQ(backwards.last(), deepest);
	EXPECT_EQ(backwards.getDepth(), kLevels);
	// Copying must manage the full depth too, and so must the copy's destruction when the test
	// ends.
	IPtr<CmObject> copy = owned(tree->clone());
	EXPECT_EQ(static_cast<GTree*>(copy.get())->countEntries(9), kLevels + 1);
	tree->unloadRoot();
	// Setting no root leaves the tree with an empty one, so getRoot can be used right after. The
	// bare pointers into the old chain are dead by now.
	tree->setRoot(nullptr);
	EXPECT_FALSE(tree->getRoot()->hasSubEntries());
}

TEST(TreeModel, ClonesOwnTheirSubEntriesAndReferences)
{
	UpdateHandler::instance();
	IPtr<NamedObject> data = owned(new NamedObject(u"d"));
	IPtr<GTree> tree = owned(new GTree(u"r", nullptr, GTree::kAddsDataReference | GTree::kFollowsData));
	GTreeEntry* a = tree->addEntry(tree->getRoot(), nullptr, data, -1);
	tree->addEntry(a, u"b", nullptr, -1);
	// Taken after the entry has been added, so it already includes the entry's own reference.
	const int32 references = data->getRefCount();
	{
		IPtr<GTreeEntry> copy = owned(static_cast<GTreeEntry*>(a->clone()));
		EXPECT_EQ(data->getRefCount(), references + 1);
		EXPECT_EQ(copy->getParent(), nullptr);
		EXPECT_NE(copy->getFirstSubEntry(), a->getFirstSubEntry());
		EXPECT_EQ(copy->getFirstSubEntry()->getParentEntry(), copy.get());
		EXPECT_TRUE(copy->isEqual(a));
		// The tree's copy also takes a reference on the data. It and the entry's copy both go at
		// the end of this block, and the count afterwards must be back where it started.
		IPtr<CmObject> treeCopy = owned(tree->clone());
		EXPECT_EQ(static_cast<GTree*>(treeCopy.get())->getInformer(), nullptr);
		EXPECT_EQ(static_cast<GTree*>(treeCopy.get())->getRoot()->getParent(), treeCopy.get());
	}
	EXPECT_EQ(data->getRefCount(), references);
}

} // namespace Quillmark
