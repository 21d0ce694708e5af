// Removing, moving and inserting entries with and without the informer's consent, and the
// walker with its visiting flags and the whole-tree operations, on one fixture tree:
//   r ─ a ─ a1
//     │   └ a2 ─ a21
//     ├ b (hidden by the informer) ─ b1
//     └ c (collapsed) ─ c1
// every entry loaded from the informer, a, a2 and b expanded.

#include "TreeTestSupport.h"

namespace Quillmark {

using namespace TreeTesting;

namespace TreeEditTesting {

class TreeEdits : public ::testing::Test
{
protected:
	void SetUp() override
	{
		UpdateHandler::instance();
		rootData = owned(new NamedObject(u"r", true));
		NamedObject* a = rootData->add(u"a", true);
		a->add(u"a1");
		a->add(u"a2", true)->add(u"a21");
		rootData->add(u"b", true)->add(u"b1");
		rootData->add(u"c", true)->add(u"c1");
		tree = owned(new GTree(nullptr, rootData, 0));
		informer = owned(new TestInformer(tree));
		tree->loadAll();
		for(const char16* name : {u"r", u"a", u"a2", u"b"})
			tree->setExpanded(entry(name), true);
		informer->hidden = {u"b"};
	}

	GTreeEntry* entry(const char16* name)
	{
		for(GTreeIterator walk(tree, 9); !walk.isDone(); walk.next())
			if(narrow(tree->getEntryName(walk.current())) == narrow(name))
				return walk.current();
		return nullptr;
	}
	std::string walk(int32 flags, bool backwards = false) { return walkNames(*tree, GTreeIterator(tree, flags), backwards); }

	IPtr<NamedObject> rootData;
	IPtr<GTree> tree;
	IPtr<TestInformer> informer;
};

class NameFilter : public GTreeFilter
{
public:
	bool accepts(GTreeEntry* entry) override { return !entry->hasFlag(GTreeEntry::kFolder); }
};

} // namespace TreeEditTesting

using namespace TreeEditTesting;

TEST_F(TreeEdits, WalksFollowTheirVisitingFlags)
{
	struct Walk
	{
		int32 flags;
		bool backwards;
		const char* names;
	};
	const Walk walks[] = {
	    {9, false, "r a a1 a2 a21 b b1 c c1"},
	    {0x39, false, "r a a1 a2 a21 c"},
	    // A collapsed folder is a row, its sub-entries are not; a hidden one takes its subtree.
	    {0x3A, false, "r a a2 c"},
	    // Without 0x20 only the hidden entry's visibility is not asked.
	    {0x0A, false, "r a a2 b c"},
	    // Backwards the visible sub-entries of the hidden entry are visited.
	    {0x39, true, "c b1 a21 a2 a1 a r"},
	    {9, true, "c1 c b1 b a21 a2 a1 a r"},
	};
	for(const Walk& each : walks)
		EXPECT_EQ(walk(each.flags, each.backwards), each.names) << each.flags << " " << each.backwards;

	// Refused by 0x4 without 0x20: an entry without data is skipped alone, not its subtree.
	IPtr<NamedObject> leaf = owned(new NamedObject(u"leaf"));
	GTreeEntry* own = tree->addEntry(entry(u"c1"), u"own", nullptr, -1);
	tree->addEntry(own, nullptr, leaf, -1);
	EXPECT_EQ(walk(12), "r a a1 a2 a21 b b1 c c1 leaf");
	tree->removeEntry(own);

	GTreeIterator flat(tree, 1);
	EXPECT_EQ(flat.last(), entry(u"c1")) << "last descends even without 0x8";
	EXPECT_EQ(flat.getDepth(), 2);
	GTreeIterator below(tree, entry(u"a"), 1);
	EXPECT_EQ(walkNames(*tree, GTreeIterator(tree, entry(u"a"), 1)), "a1 a2");
	EXPECT_EQ(below.getDepth(), 0);
	EXPECT_EQ(walkNames(*tree, GTreeIterator(tree, entry(u"a"), 9)), "a1 a2 a21");
	GTreeIterator fromRoot(tree, 9);
	EXPECT_EQ(fromRoot.current(), tree->getRoot());
	EXPECT_EQ(fromRoot.getDepth(), 0);
	EXPECT_TRUE(GTreeIterator(tree, entry(u"a1"), 9).isDone());
}

TEST_F(TreeEdits, WholeTreeOperationsAreWalks)
{
	GTreeEntry* c1 = entry(u"c1");
	GTreeEntry* a21 = entry(u"a21");
	EXPECT_EQ(tree->getEntryIndex(c1, 0x39), -1) << "below a collapsed parent";
	EXPECT_EQ(tree->getEntryIndex(a21, 0x39), 4);
	EXPECT_EQ(tree->getEntryAt(4, 0x39), a21);
	EXPECT_EQ(tree->getEntryAt(6, 0x39), nullptr);
	EXPECT_EQ(tree->getObjectAt(5, 0x39), entry(u"c")->getData());
	EXPECT_EQ(tree->getObjectIndex(c1->getData(), 9), 8);
	EXPECT_EQ(tree->countEntries(0x3A), 4);
	EXPECT_EQ(tree->findEntry(a21->getData()), a21);
	NamedObject equal(u"a21");
	EXPECT_EQ(tree->findEqualEntry(&equal), a21);
	EXPECT_EQ(tree->findEqualParent(&equal), entry(u"a2"));
	EXPECT_TRUE(tree->containsEqual(&equal));
	EXPECT_EQ(tree->findEntryByID(a21->getID()), a21);
	NameFilter leaves;
	CmLinkedList found;
	EXPECT_TRUE(tree->findEntries(leaves, found));
	EXPECT_EQ(found.count(), 4);

	tree->renumber(false);
	EXPECT_EQ(entry(u"a")->getID(), 1);
	EXPECT_EQ(entry(u"c")->getID(), 3);
	EXPECT_EQ(entry(u"a1")->getID(), 4);
	EXPECT_EQ(entry(u"a21")->getID(), 6) << "a's sub-entries first, then a2's";
	EXPECT_EQ(entry(u"b1")->getID(), 7);
	entry(u"b")->setID(40);
	tree->renumber(true);
	EXPECT_EQ(entry(u"b")->getID(), 40) << "the root's sub-entries keep theirs";
	EXPECT_EQ(entry(u"a1")->getID(), 41);
	EXPECT_EQ(tree->getLastID(), 45);

	EXPECT_TRUE(tree->expandAll(false));
	EXPECT_TRUE(tree->getRoot()->hasFlag(GTreeEntry::kExpanded)) << "the root keeps its state";
	EXPECT_EQ(walk(0x39), "r a c");
	tree->getRoot()->setSortKey(-1);
	entry(u"a")->setFlag(GTreeEntry::kSorted, true);
	tree->sortAll();
	EXPECT_EQ(entry(u"a1")->getParentEntry()->getSortKey(), -1);

	// Loaded entries go with an unload and come back with a load.
	tree->unloadAll();
	EXPECT_EQ(walk(9), "r");
	tree->loadAll();
	EXPECT_EQ(walk(9), "r a a1 a2 a21 b b1 c c1");
}

TEST_F(TreeEdits, RemovalsAskTheInformerAndRefuseTheRoot)
{
	EXPECT_FALSE(tree->removeEntry(tree->getRoot()));
	CmLinkedList withRoot;
	withRoot.addLast(entry(u"a1"));
	withRoot.addLast(tree->getRoot());
	EXPECT_FALSE(tree->removeEntries(withRoot));
	EXPECT_NE(entry(u"a1"), nullptr);
	CmLinkedList mixed;
	mixed.addLast(entry(u"a1"));
	mixed.addLast(entry(u"b1"));
	EXPECT_FALSE(tree->removeEntries(mixed));

	tree->setModified(false);
	informer->allowsRemoval = false;
	EXPECT_FALSE(tree->removeEntry(entry(u"a1")));
	informer->allowsRemoval = true;
	EXPECT_TRUE(tree->removeEntry(entry(u"a1")));
	EXPECT_FALSE(tree->isModified()) << "the informer decided";
	GTreeEntry* own = tree->addEntry(entry(u"a"), u"own", nullptr, -1);
	tree->setModified(false);
	EXPECT_TRUE(tree->removeEntry(own));
	EXPECT_TRUE(tree->isModified()) << "no data object: the tree's own removal";

	// The whole subtree must be removable with an informer; without one only the entry.
	informer->refusedRemovals = {u"a21"};
	EXPECT_FALSE(tree->canRemoveEntry(entry(u"a"), false));
	informer->refusedRemovals.clear();
	entry(u"a21")->setFlag(GTreeEntry::kMovable, false);
	EXPECT_FALSE(tree->canRemoveEntry(entry(u"a"), false));
	EXPECT_FALSE(tree->canRemoveEntry(tree->getRoot(), false));
	GTreeEntry* a = entry(u"a");
	tree->setInformer(nullptr);
	EXPECT_TRUE(tree->canRemoveEntry(a, false));
	tree->setInformer(informer);

	CmLinkedList none;
	EXPECT_FALSE(tree->insertObjects(entry(u"a"), none));
	// An entry named twice is removed once, and never reached after its removal freed it.
	CmLinkedList twice;
	twice.addLast(entry(u"c1"));
	twice.addLast(entry(u"c1"));
	EXPECT_TRUE(tree->removeEntries(twice));
	EXPECT_EQ(entry(u"c1"), nullptr);
}

TEST_F(TreeEdits, MovesAskTheInformerAndStayOutsideTheOwnSubtree)
{
	GTreeEntry* a = entry(u"a");
	GTreeEntry* a2 = entry(u"a2");
	CmLinkedList intoOwn;
	intoOwn.addLast(a);
	EXPECT_FALSE(tree->moveEntries(intoOwn, entry(u"a21")));
	EXPECT_FALSE(tree->moveEntries(intoOwn, a));
	CmLinkedList apart;
	apart.addLast(entry(u"a1"));
	apart.addLast(entry(u"b1"));
	EXPECT_FALSE(tree->moveEntries(apart, entry(u"c")));
	EXPECT_EQ(walk(9), "r a a1 a2 a21 b b1 c c1");

	EXPECT_FALSE(tree->canMoveEntry(a2, a, true)) << "its own parent, excluded";
	EXPECT_TRUE(tree->canMoveEntry(a2, a, false));
	EXPECT_FALSE(tree->canMoveEntry(a, a2, false)) << "into its own subtree";
	informer->accepts = false;
	EXPECT_FALSE(tree->canMoveEntry(a2, entry(u"c"), false));
	EXPECT_FALSE(tree->canMoveInto(a2, entry(u"c")));
	EXPECT_FALSE(tree->canInsertInto(entry(u"c"), a2->getData()));
	informer->accepts = true;
	informer->setFlags(GTreeInformer::kNoMoves);
	EXPECT_FALSE(tree->canMoveEntry(a2, entry(u"c"), false));
	informer->setFlags(0);
	EXPECT_TRUE(tree->canMoveInto(a2, entry(u"c")));

	informer->allowsMoves = false;
	EXPECT_FALSE(tree->moveEntry(a2, entry(u"c"), -1));
	informer->allowsMoves = true;
	// Both ends loaded: the informer reloads them instead of the tree moving entries (the
	// reloaded a2 loads its own sub-entries again when asked).
	CmLinkedList one;
	one.addLast(a2);
	EXPECT_TRUE(tree->moveEntries(one, entry(u"c")));
	EXPECT_EQ(walk(9), "r a a1 a2 b b1 c c1") << "the informer's data did not change";
	EXPECT_TRUE(tree->moveEntry(entry(u"a2"), entry(u"c"), -1));
	EXPECT_EQ(walk(9), "r a a1 b b1 c c1 a2");
}

TEST(TreeEdit, AFailedMoveWithoutInformerPutsTheEntryBack)
{
	IPtr<GTree> tree = owned(new GTree(u"r", nullptr, 0));
	GTreeEntry* x = addPath(*tree, u"p/x");
	addPath(*tree, u"p/y");
	GTreeEntry* q = addPath(*tree, u"q");
	tree->setModified(false);
	EXPECT_FALSE(tree->moveEntry(x, q, 3));
	EXPECT_EQ(x->getParentEntry(), addPath(*tree, u"p"));
	EXPECT_EQ(subNames(*tree, addPath(*tree, u"p")), "y x") << "back at the end";
	CmLinkedList both;
	both.addLast(x);
	both.addLast(addPath(*tree, u"p/y"));
	EXPECT_TRUE(tree->moveEntries(both, q));
	EXPECT_EQ(subNames(*tree, q), "x y");
	EXPECT_EQ(addPath(*tree, u"p")->getSubEntryList(), nullptr);
	EXPECT_TRUE(tree->isModified());
}

} // namespace Quillmark
