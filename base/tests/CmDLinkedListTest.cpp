/*
 * Checks the doubly linked list by building small lists of numbers and reading them back from both
 * ends, so that a wrong next or previous link shows up as a wrong sequence. Objects made through
 * the fixture stay referenced by it, which lets lists without ownership store bare pointers. The
 * later tests change the ownership mode instead and follow reference counts through removal,
 * cloning and assignment.
 */
#include "base/CmDLinkedList.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

std::vector<int32> forwards(const CmContainer& list)
{
	std::vector<int32> result;
	std::unique_ptr<CmIterator> it(list.newIterator());
	while(!it->done())
		result.push_back(static_cast<CmTestValue*>(it->next())->value);
	return result;
}

std::vector<int32> backwards(const CmContainer& list)
{
	std::vector<int32> result;
	std::unique_ptr<CmIterator> it(list.newIterator());
	// last() must come first, since a new iterator stands at the front. previous() returns the
	// current element and then steps back, and done() turns true once it has stepped past the
	// first.
	it->last();
	while(!it->done())
		result.push_back(static_cast<CmTestValue*>(it->previous())->value);
	return result;
}

class CmDLinkedListTest : public testing::Test
{
protected:
	std::vector<IPtr<CmTestValue>> keep;
	CmTestValue* value(int32 n)
	{
		keep.push_back(owned(new CmTestValue(n)));
		return keep.back();
	}
};

} // namespace

TEST_F(CmDLinkedListTest, Insertions)
{
	CmDLinkedList list;
	EXPECT_FALSE(list.insertAt(1, value(9)));
	EXPECT_TRUE(list.insertAt(0, value(2)));
	EXPECT_TRUE(list.insertAt(1, value(4)));
	EXPECT_FALSE(list.insertAt(3, value(9)));
	EXPECT_TRUE(list.insertAt(1, value(3)));
	EXPECT_TRUE(list.addFirst(value(1)));
	EXPECT_FALSE(list.add(nullptr));
	EXPECT_FALSE(list.insertAt(0, nullptr));
	EXPECT_EQ(forwards(list), (std::vector<int32>{1, 2, 3, 4}));

	// probe is never stored; it merely compares equal to the stored 3, so insertAfter and
	// insertBefore must locate their anchor by equality.
	CmTestValue probe(3);
	EXPECT_TRUE(list.insertAfter(&probe, value(35)));
	EXPECT_TRUE(list.insertBefore(&probe, value(25)));
	CmTestValue absent(99);
	EXPECT_FALSE(list.insertAfter(&absent, value(0)));
	EXPECT_FALSE(list.insertBefore(nullptr, value(0)));
	EXPECT_EQ(forwards(list), (std::vector<int32>{1, 2, 25, 3, 35, 4}));
	EXPECT_EQ(backwards(list), (std::vector<int32>{4, 35, 3, 25, 2, 1}));

	CmDLinkedListIterator it(list);
	// The iterator stays on the 4 while 5 goes in behind it and 38 in front, so its index becomes
	// 6: 1, 2, 25, 3, 35 and 38 precede it.
	it.last();
	EXPECT_TRUE(list.insertAfter(it, value(5)));
	EXPECT_TRUE(list.insertBefore(it, value(38)));
	EXPECT_EQ(static_cast<CmTestValue*>(it.current())->value, 4);
	EXPECT_EQ(forwards(list), (std::vector<int32>{1, 2, 25, 3, 35, 38, 4, 5}));
	EXPECT_EQ(backwards(list).front(), 5);
	EXPECT_EQ(list.indexOf(it), 6);
	EXPECT_EQ(list.indexOfEqual(&probe), 3);
	EXPECT_EQ(list.indexOf(&probe), 3);
	EXPECT_EQ(list.countEqual(&probe), 1);
	EXPECT_TRUE(list.containsEqual(&probe));
	EXPECT_FALSE(list.contains(&probe));

	CmDLinkedListIterator doneIterator(list);
	doneIterator.last();
	// Stepping on from the last element leaves the iterator done, with no current link to insert
	// behind.
	doneIterator.next();
	EXPECT_FALSE(list.insertAfter(doneIterator, value(0)));

	EXPECT_TRUE(list.replaceAt(0, value(0)));
	EXPECT_FALSE(list.replaceAt(8, value(0)));
	EXPECT_EQ(forwards(list).front(), 0);
	list.removeAll();
}

TEST_F(CmDLinkedListTest, RemovalsAreByAddress)
{
	CmTestValue* a = value(1);
	CmTestValue* b = value(2);
	CmDLinkedList list;
	list.add(a);
	list.add(b);
	list.add(a);
	list.add(b);
	CmTestValue equal(1);
	EXPECT_FALSE(list.remove(&equal));
	EXPECT_EQ(list.count(), 4);

	// The first link, then the last link, is tested before walking: of b stored twice, the
	// copy at the end goes first.
	EXPECT_TRUE(list.remove(b));
	EXPECT_EQ(list.count(), 3);
	EXPECT_EQ(list.at(2), a);
	EXPECT_TRUE(list.remove(a));
	EXPECT_EQ(list.at(0), b);

	CmDLinkedList one;
	one.add(a);
	EXPECT_EQ(one.removeFirst(), a);
	EXPECT_TRUE(one.isEmpty());
	EXPECT_TRUE(std::unique_ptr<CmIterator>(one.newIterator())->done());
	EXPECT_EQ(one.removeFirst(), nullptr);
	EXPECT_EQ(one.removeLast(), nullptr);
	// Adding after the list has run empty shows that removal cleared both ends.
	one.add(b);
	EXPECT_EQ(one.at(0), b);
	EXPECT_EQ(one.removeLast(), b);
	EXPECT_FALSE(one.removeAt(0));
	list.removeAll();
}

TEST_F(CmDLinkedListTest, RemoveIfReleasesUnderOwnership)
{
	auto* kept = new CmTestValue(1);
	CmDLinkedList list;
	list.setOwnership(CmContainer::kOwned);
	for(int32 n = 0; n < 6; n++)
		list.add(new CmTestValue(n));
	// The list adopts one reference per element. This extra one keeps the object alive after
	// removal, so its count can be read as 1.
	kept->addRef();
	list.add(kept);
	list.removeIf([](CmObject* object) { return static_cast<CmTestValue*>(object)->value % 2 == 0; });
	EXPECT_EQ(forwards(list), (std::vector<int32>{1, 3, 5, 1}));
	list.removeIf([](CmObject*) { return true; });
	EXPECT_TRUE(list.isEmpty());
	EXPECT_EQ(kept->getRefCount(), 1);

	std::function<bool(CmObject*)> unset;
	// An element is needed so that the predicate gets called; calling an empty std::function
	// throws.
	list.add(new CmTestValue(1));
	EXPECT_THROW(list.removeIf(unset), std::bad_function_call);
	kept->release();
}

TEST_F(CmDLinkedListTest, CopiesAndSharing)
{
	CmTestValue* a = value(1);
	CmDLinkedList shared;
	shared.setOwnership(CmContainer::kShared);
	shared.add(a);
	shared.addFirst(a);
	EXPECT_EQ(a->getRefCount(), 3);
	// removeLast hands the link's reference to the caller, so the count stays 3 until taken is
	// released.
	CmObject* taken = shared.removeLast();
	EXPECT_EQ(a->getRefCount(), 3);
	taken->release();

	std::unique_ptr<CmDLinkedList> copy(static_cast<CmDLinkedList*>(shared.clone()));
	EXPECT_EQ(copy->getOwnership(), CmContainer::kShared);
	EXPECT_EQ(copy->at(0), a);
	EXPECT_EQ(a->getRefCount(), 3);
	// The copy is reference counted, so the unique_ptr gives it up and release() ends it instead
	// of delete.
	copy.release()->release();

	CmDLinkedList assigned;
	assigned.add(value(5));
	assigned = shared;
	EXPECT_EQ(forwards(assigned), (std::vector<int32>{1}));
	assigned = *&assigned; // assigned to itself
	EXPECT_EQ(assigned.count(), 1);
	assigned.appendAll(shared);
	EXPECT_EQ(assigned.count(), 2);
	assigned.removeAll();
	shared.removeAll();
	EXPECT_EQ(a->getRefCount(), 1);
}
