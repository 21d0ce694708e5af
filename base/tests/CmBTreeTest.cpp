/*
 * Exercises the B-tree container and the dictionary built on it, through their public calls and by
 * walking the nodes. The fixture holds a reference to the elements it makes until the test ends,
 * so a tree can drop them while raw pointers stay usable. A recursive walk from the root checks
 * the structure; iterators run both ways check the contents against lists or a std::multiset.
 * Ownership is read off reference counts, after the test has added a reference for the tree to
 * take over.
 */
#include "base/CmBTree.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

class CmBTreeTest : public testing::Test
{
protected:
	// A plain tree takes no reference of its own, so this vector is what keeps elements and probes
	// alive, and what frees them.
	std::vector<IPtr<CmTestValue>> values;

	CmTestValue* make(int32 value)
	{
		values.push_back(owned(new CmTestValue(value)));
		return values.back();
	}

	static int32 valueOf(CmObject* object) { return static_cast<CmTestValue*>(object)->value; }

	static std::vector<int32> forward(const CmContainer& tree)
	{
		std::vector<int32> result;
		std::unique_ptr<CmIterator> iterator(tree.newIterator());
		while(!iterator->done())
			result.push_back(valueOf(iterator->next()));
		return result;
	}

	static std::vector<int32> backward(const CmContainer& tree)
	{
		std::vector<int32> result;
		std::unique_ptr<CmIterator> iterator(tree.newIterator());
		iterator->last();
		while(!iterator->done())
			result.push_back(valueOf(iterator->previous()));
		return result;
	}

	// Checks order, fill, depth and parent links below a node; answers the depth of its leaves.
	static int32 check(const CmBTree& tree, const CmBTreeNode* node, const CmBTreeNode* parent, int32& keys)
	{
		EXPECT_EQ(node->parent, parent);
		EXPECT_LE(node->count, tree.getOrder() - 1);
		// The root may go down to one key; other nodes must keep the minimum, which a removal has
		// to restore by borrowing or merging.
		EXPECT_GE(node->count, parent ? tree.minimumKeys() : 1);
		keys += node->count;
		for(int32 i = 1; i < node->count; i++)
			EXPECT_LE(node->keys[i - 1]->compare(node->keys[i]), 0);
		if(node->isLeaf())
		{
			for(int32 i = 0; i <= node->count; i++)
				EXPECT_EQ(node->children[i], nullptr);
			return 1;
		}
		// -1 means no child has been measured yet; from the second child on, the depth must equal
		// the one before.
		int32 depth = -1;
		for(int32 i = 0; i <= node->count; i++)
		{
			const CmBTreeNode* child = node->children[i];
			if(!child)
			{
				ADD_FAILURE() << "missing child";
				return 0;
			}
			if(i > 0)
			{
				// Child i lies between keys i - 1 and i. Equality passes on both sides because
				// equal elements can sit left and right of a separator: three 7s at order 3 give
				// root [7] over [7] and [7].
				EXPECT_GE(child->keys[0]->compare(node->keys[i - 1]), 0);
			}
			if(i < node->count)
			{
				EXPECT_LE(child->keys[child->count - 1]->compare(node->keys[i]), 0);
			}
			int32 d = check(tree, child, node, keys);
			if(depth >= 0)
			{
				EXPECT_EQ(d, depth) << "leaves at different depths";
			}
			depth = d;
		}
		return depth + 1;
	}

	static void checkTree(const CmBTree& tree)
	{
		int32 keys = 0;
		if(tree.getRoot())
		{
			EXPECT_EQ(check(tree, tree.getRoot(), nullptr, keys), tree.height());
		}
		EXPECT_EQ(keys, tree.count());
	}
};

} // namespace

TEST_F(CmBTreeTest, OrderIsAtLeastThree)
{
	for(int32 order : {0, 1, 2, 3})
		EXPECT_EQ(CmBTree(order).getOrder(), 3) << order;
	CmBTree four(4);
	EXPECT_EQ(four.getOrder(), 4);
	four.add(make(1));
	four.add(make(2));
	four.add(make(3));
	EXPECT_EQ(four.height(), 1);
	// Order 4 allows three keys in a node, so 1, 2 and 3 fit in the root and the fourth add splits
	// it.
	four.add(make(4));
	EXPECT_EQ(four.height(), 2);
	checkTree(four);
}

TEST_F(CmBTreeTest, ThreeElementsMakeARootAndTwoLeaves)
{
	CmBTree tree;
	EXPECT_EQ(tree.height(), 0);
	tree.add(make(1));
	tree.add(make(2));
	// The default order 3 allows two keys, so this add overfills [1 2] and the middle key 2 moves
	// up into a new root over [1] and [3].
	tree.add(make(3));
	ASSERT_NE(tree.getRoot(), nullptr);
	EXPECT_EQ(tree.height(), 2);
	const CmBTreeNode* root = tree.getRoot();
	ASSERT_EQ(root->count, 1);
	EXPECT_EQ(valueOf(root->keys[0]), 2);
	EXPECT_EQ(valueOf(root->children[0]->keys[0]), 1);
	EXPECT_EQ(valueOf(root->children[1]->keys[0]), 3);
	EXPECT_EQ(tree.count(), 3);
	EXPECT_EQ(tree.getSize(), 3);
	checkTree(tree);
}

TEST_F(CmBTreeTest, EqualElementsKeepTheirOrder)
{
	CmBTree tree;
	CmTestValue* a = make(7);
	CmTestValue* b = make(7);
	CmTestValue* c = make(7);
	tree.add(a);
	tree.add(b);
	tree.add(c);
	std::unique_ptr<CmIterator> iterator(tree.newIterator());
	EXPECT_EQ(iterator->next(), a);
	EXPECT_EQ(iterator->next(), b);
	EXPECT_EQ(iterator->next(), c);
	EXPECT_TRUE(iterator->done());
	// The third 7 caused a split that put the middle one, b, in the root, where the search meets
	// it first. find answers an equal element, not necessarily the earliest.
	EXPECT_EQ(tree.find(make(7)), b);
	EXPECT_EQ(tree.countEqual(make(7)), 3);
	EXPECT_TRUE(tree.containsEqual(make(7)));
	EXPECT_FALSE(tree.containsEqual(make(8)));
}

TEST_F(CmBTreeTest, AgreesWithAMultisetOverRandomOperations)
{
	for(int32 order : {3, 4, 5, 8})
	{
		std::mt19937 random(static_cast<uint32>(order));
		CmBTree tree(order);
		std::multiset<int32> expected;
		for(int32 step = 0; step < 1000; step++)
		{
			int32 value = static_cast<int32>(random() % 100);
			switch(random() % 3)
			{
				case 0:
				case 1:
					EXPECT_TRUE(tree.add(make(value)));
					expected.insert(value);
					break;
				default:
				{
					// Looked up before the removal, since it is the expected answer. Erasing
					// through the iterator takes out one entry, as the tree does; erasing by value
					// would drop all equal ones.
					auto found = expected.find(value);
					EXPECT_EQ(tree.remove(make(value)), found != expected.end()) << value;
					if(found != expected.end())
						expected.erase(found);
				}
			}
			ASSERT_EQ(tree.count(), static_cast<int32>(expected.size()));
			EXPECT_EQ(tree.containsEqual(make(value)), expected.count(value) > 0);
			if(step % 50 == 0)
				checkTree(tree);
		}
		checkTree(tree);
		std::vector<int32> sorted(expected.begin(), expected.end());
		EXPECT_EQ(forward(tree), sorted) << "order " << order;
		std::reverse(sorted.begin(), sorted.end());
		EXPECT_EQ(backward(tree), sorted) << "order " << order;
		for(int32 v = 0; v < 100; v++)
			ASSERT_EQ(tree.countEqual(make(v)), static_cast<int32>(expected.count(v)));
	}
}

TEST_F(CmBTreeTest, RemovingEverythingLeavesAnEmptyTree)
{
	for(int32 order : {3, 4, 6})
	{
		std::mt19937 random(99);
		CmBTree tree(order);
		std::vector<CmTestValue*> added;
		for(int32 i = 0; i < 300; i++)
		{
			// 300 draws from 50 values must repeat some, so removal also meets equal keys.
			added.push_back(make(static_cast<int32>(random() % 50)));
			tree.add(added.back());
		}
		std::shuffle(added.begin(), added.end(), random);
		for(CmTestValue* value : added)
		{
			ASSERT_TRUE(tree.remove(value));
			checkTree(tree);
		}
		EXPECT_EQ(tree.getRoot(), nullptr);
		EXPECT_EQ(tree.count(), 0);
		std::unique_ptr<CmIterator> iterator(tree.newIterator());
		EXPECT_TRUE(iterator->done());
		EXPECT_FALSE(tree.remove(make(1)));
	}
}

TEST_F(CmBTreeTest, RemovalBorrowsOrMerges)
{
	// Order 3, built as root [2 4] over leaves [1] [3] [5 6].
	CmBTree tree;
	for(int32 v : {1, 2, 3, 4, 5, 6})
		tree.add(make(v));
	checkTree(tree);
	// The left leaf borrows from a right sibling with more than the minimum...
	CmBTree borrow;
	for(int32 v : {1, 2, 3, 4})
		borrow.add(make(v));
	// ...root [2] over [1] and [3 4]: removing 1 takes 2 down and 3 up.
	ASSERT_TRUE(borrow.remove(make(1)));
	ASSERT_EQ(borrow.getRoot()->count, 1);
	EXPECT_EQ(valueOf(borrow.getRoot()->keys[0]), 3);
	EXPECT_EQ(forward(borrow), (std::vector<int32>{2, 3, 4}));
	// A last child borrows from its left sibling.
	CmBTree left;
	// 3, 4 and 5 split into root [4] over [3] and [5]; the 1 then gives the left leaf a key to
	// lend.
	for(int32 v : {3, 4, 5, 1})
		left.add(make(v));
	// root [4] over [1 3] and [5]: removing 5 takes 4 down and 3 up.
	ASSERT_TRUE(left.remove(make(5)));
	EXPECT_EQ(valueOf(left.getRoot()->keys[0]), 3);
	EXPECT_EQ(forward(left), (std::vector<int32>{1, 3, 4}));
	// Merging the only two leaves lowers the tree.
	CmBTree merge;
	// Builds root [2] over [1] and [3]. Removing 3 empties its leaf and [1] has no key to spare,
	// so 2 comes down to join 1 and the root, now without keys, goes away.
	for(int32 v : {1, 2, 3})
		merge.add(make(v));
	ASSERT_TRUE(merge.remove(make(3)));
	EXPECT_EQ(merge.height(), 1);
	EXPECT_EQ(forward(merge), (std::vector<int32>{1, 2}));
	checkTree(merge);
}

TEST_F(CmBTreeTest, RemoveByPositionAndIterator)
{
	CmBTree tree;
	for(int32 v : {5, 1, 4, 2, 3})
		tree.add(make(v));
	EXPECT_TRUE(tree.removeAt(1));
	EXPECT_EQ(forward(tree), (std::vector<int32>{1, 3, 4, 5}));
	EXPECT_FALSE(tree.removeAt(4));
	EXPECT_EQ(valueOf(tree.at(3)), 5);

	std::unique_ptr<CmIterator> iterator(tree.newIterator());
	iterator->next();
	// After one next() the iterator stands before the 3, so the 3 goes, not the 1 already handed
	// out.
	EXPECT_TRUE(tree.remove(*iterator));
	EXPECT_EQ(forward(tree), (std::vector<int32>{1, 4, 5}));
	iterator->first();
	EXPECT_EQ(tree.indexOf(make(5)), 2);
	EXPECT_EQ(tree.indexOf(nullptr), -1);
	EXPECT_FALSE(tree.add(nullptr));
	EXPECT_FALSE(tree.remove(static_cast<CmObject*>(nullptr)));
	EXPECT_EQ(tree.find(nullptr), nullptr);
	EXPECT_EQ(tree.countEqual(nullptr), 0);
	EXPECT_TRUE(tree.isTypeOf("CmContainer"));
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createInstance("CmBTree"));
	auto* fromRegistry = static_cast<CmBTree*>(CmObject::fromUnknown(made));
	ASSERT_NE(fromRegistry, nullptr);
	EXPECT_EQ(fromRegistry->getOrder(), 3);
}

TEST_F(CmBTreeTest, OwnershipAndCopies)
{
	CmBTree owning(5);
	owning.setOwnership(CmContainer::kOwned);
	CmTestValue* kept = make(3);
	// The fixture keeps the first reference; this one is for the owning tree, whose add takes over
	// a reference instead of adding one.
	kept->addRef();
	owning.add(kept);
	owning.add(new CmTestValue(1));
	owning.add(new CmTestValue(2));
	CmBTree copy(owning);
	EXPECT_EQ(copy.getOrder(), 5);
	EXPECT_EQ(forward(copy), (std::vector<int32>{1, 2, 3}));
	// Copying an owning tree clones the elements: the copy finds an equal object that is not kept,
	// whose count stays at 2.
	EXPECT_NE(copy.find(kept), kept);
	EXPECT_EQ(kept->getRefCount(), 2);
	owning.remove(kept);
	EXPECT_EQ(kept->getRefCount(), 1);
	owning.removeAll();
	EXPECT_EQ(owning.getRoot(), nullptr);

	CmBTree shared;
	shared.setOwnership(CmContainer::kShared);
	shared.add(kept);
	EXPECT_EQ(kept->getRefCount(), 2);
	// The old contents go under the old mode first, which gives back the shared reference to kept;
	// elements and ownership mode then come from copy.
	shared = copy;
	EXPECT_EQ(kept->getRefCount(), 1);
	EXPECT_EQ(shared.getOwnership(), CmContainer::kOwned);
	EXPECT_EQ(forward(shared), (std::vector<int32>{1, 2, 3}));
	IPtr<CmBTree> cloned = owned(static_cast<CmBTree*>(shared.clone()));
	EXPECT_EQ(forward(*cloned), (std::vector<int32>{1, 2, 3}));
}

TEST_F(CmBTreeTest, Dictionary)
{
	CmBTreeDictionary dictionary;
	CmTestValue* key = make(1);
	CmTestValue* value = make(10);
	EXPECT_TRUE(dictionary.put(key, value));
	EXPECT_FALSE(dictionary.put(make(1), make(11)));
	EXPECT_TRUE(dictionary.put(make(2), make(20)));
	EXPECT_EQ(dictionary.get(make(1)), value);
	EXPECT_EQ(dictionary.get(make(3)), nullptr);
	EXPECT_EQ(dictionary.find(make(1)), key);
	EXPECT_TRUE(dictionary.containsEqual(make(2)));
	EXPECT_EQ(dictionary.countEqual(make(2)), 1);
	EXPECT_FALSE(dictionary.add(make(3)));
	// Its key equals the stored 2, so it is refused; being on the stack, it must not stay in the
	// dictionary.
	CmAssociation duplicate(make(2), nullptr);
	EXPECT_FALSE(dictionary.add(&duplicate));
	EXPECT_TRUE(dictionary.setValue(make(2), make(22)));
	EXPECT_EQ(valueOf(dictionary.get(make(2))), 22);
	EXPECT_FALSE(dictionary.setValue(make(9), make(22)));

	CmAssociation* association = dictionary.findAssociation(key);
	ASSERT_NE(association, nullptr);
	// With this extra reference the association outlives the removal, and a count of 1 afterwards
	// shows the dictionary gave up its own.
	association->addRef();
	EXPECT_TRUE(dictionary.remove(make(1)));
	// A plain dictionary gives back its association and leaves key and value to the caller.
	EXPECT_EQ(association->getRefCount(), 1);
	association->release();
	EXPECT_EQ(key->getRefCount(), 1);
	EXPECT_EQ(value->getRefCount(), 1);
	EXPECT_FALSE(dictionary.remove(make(1)));
	EXPECT_TRUE(dictionary.isTypeOf("CmBTree"));
}

TEST_F(CmBTreeTest, OwningDictionaryReleasesKeysAndValues)
{
	CmTestValue* key = make(1);
	CmTestValue* value = make(10);
	CmTestValue* otherKey = make(2);
	CmTestValue* otherValue = make(20);
	for(CmTestValue* v : {key, value, otherKey, otherValue})
		v->addRef();
	{
		CmBTreeDictionary dictionary;
		dictionary.setOwnership(CmContainer::kOwned);
		dictionary.put(key, value);
		dictionary.put(otherKey, otherValue);
		EXPECT_TRUE(dictionary.remove(make(1)));
		EXPECT_EQ(key->getRefCount(), 1);
		EXPECT_EQ(value->getRefCount(), 1);

		// Assignment clears the target as a dictionary first.
		CmBTreeDictionary empty;
		dictionary = empty;
		EXPECT_EQ(otherKey->getRefCount(), 1);
		EXPECT_EQ(otherValue->getRefCount(), 1);
		EXPECT_EQ(dictionary.count(), 0);
		EXPECT_EQ(dictionary.getOwnership(), CmContainer::kPlain);
	}
	CmTestValue* last = make(3);
	last->addRef();
	{
		CmBTreeDictionary dictionary;
		dictionary.setOwnership(CmContainer::kOwned);
		// A null value is allowed, and the destructor at the end of this block must still release
		// the key.
		dictionary.put(last, nullptr);
	}
	EXPECT_EQ(last->getRefCount(), 1);
}
