/*
 * Runs the array and hash containers through add, lookup, removal and iteration. They share the
 * TContainer interface, so one helper can walk any of them with an iterator the caller owns. Reads
 * outside the range return a zero element, and refused changes return false and leave the contents
 * alone. Much of the checking concerns order: insertion order for equal elements in the sorted
 * array, bucket order in the hash table, and the first match winning on lookup and removal.
 */
#include "base/FUnknown.h"
#include "base/TArray.h"
#include "base/THashTable.h"
#include "base/TOrderedArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quillmark;

namespace {

// Starts with one reference and only counts: release() never deletes, so objects can live on the
// stack and be inspected after the container has let go of them.
class Counted : public FUnknown
{
public:
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return ++refs; }
	uint32 release() override { return --refs; }
	int32 refs = 1;
};

// Ordered by `order` alone; `tag` tells equal elements apart.
struct Item
{
	int32 order = 0;
	int32 tag = 0;
	bool operator==(const Item& other) const { return order == other.order; }
	bool operator<(const Item& other) const { return order < other.order; }
};

// Maps a non-negative value to 0..buckets-1, for example 14 with 4 buckets to bucket 2. A negative
// value can give a negative result, which is not a bucket.
int32 modHash(const int32& value, int32 buckets)
{
	return value % buckets;
}

// A new iterator stands on the first element and next() returns the current element before
// advancing, so the result is in iteration order. The unique_ptr frees the iterator.
template <class T>
std::vector<T> collect(TContainer<T>& container)
{
	std::vector<T> result;
	std::unique_ptr<TIterator<T>> it(container.newIterator());
	while(!it->done())
		result.push_back(it->next());
	return result;
}

} // namespace

TEST(TArray, GrowsByItsStepAndReturnsTheNullElementOutside)
{
	TArray<int32> array;
	EXPECT_EQ(array.capacity(), 0);
	array.add(1);
	// The first add reserves 10 places, and the eleventh element makes it 20.
	EXPECT_EQ(array.capacity(), 10);
	for(int32 i = 2; i <= 11; i++)
		array.add(i);
	EXPECT_EQ(array.capacity(), 20);
	EXPECT_EQ(array.total(), 11);
	EXPECT_EQ(array.at(-1), 0);
	EXPECT_EQ(array.at(11), 0);
	EXPECT_EQ(array.at(10), 11);
	EXPECT_EQ(array.indexOf(7), 6);
	// With 11 elements, position 12 would leave a gap and is refused.
	EXPECT_FALSE(array.insertAt(12, 5));
	EXPECT_FALSE(array.insertAt(-1, 5));
	EXPECT_TRUE(array.insertAt(0, 42));
	EXPECT_EQ(array.at(0), 42);
	EXPECT_EQ(array.at(1), 1);
}

TEST(TArray, GrowStepSettings)
{
	struct Case
	{
		int32 growStep;
		int32 adds;
		int32 expectedCapacity;
		int32 expectedCount;
	};
	// Step -1 doubles: 10, then 20 at the 11th element, then 40 at the 21st. Step 3 goes 3, 6.
	// With steps 0 and -2 an array that starts at capacity 0 cannot grow, so the adds store
	// nothing.
	const Case cases[] = {
	    {-1, 1, 10, 1}, {-1, 11, 20, 11}, {-1, 21, 40, 21}, {3, 4, 6, 4}, {0, 5, 0, 0}, {-2, 5, 0, 0},
	};
	for(const Case& c : cases)
	{
		TArray<int32> array(0, c.growStep);
		for(int32 i = 0; i < c.adds; i++)
			array.add(i);
		EXPECT_EQ(array.capacity(), c.expectedCapacity) << c.growStep << "/" << c.adds;
		EXPECT_EQ(array.total(), c.expectedCount) << c.growStep << "/" << c.adds;
	}

	// A full array that may not grow rejects add and keeps its elements.
	TArray<int32> fixed(2, 0);
	EXPECT_TRUE(fixed.add(1));
	EXPECT_TRUE(fixed.add(2));
	EXPECT_FALSE(fixed.add(3));
	EXPECT_EQ(fixed.total(), 2);
	EXPECT_EQ(fixed.at(1), 2);
}

TEST(TArray, IPtrElementsHoldTheirReferences)
{
	Counted a, b, c;
	{
		TArray<IPtr<Counted>> array;
		array.add(&a);
		array.add(&b);
		array.add(&c);
		// One reference belongs to the test and one to the array.
		EXPECT_EQ(a.refs, 2);
		// Removing the first element shifts b and c down. Their counts must stay at 2, so the
		// shift may neither drop nor duplicate a reference.
		EXPECT_TRUE(array.removeAt(0));
		EXPECT_EQ(a.refs, 1);
		EXPECT_EQ(b.refs, 2);
		EXPECT_EQ(c.refs, 2);
		ASSERT_EQ(array.total(), 2);
		EXPECT_EQ(array.at(0).get(), &b);
		EXPECT_EQ(array.at(1).get(), &c);

		// Releases the elements but keeps the 10 reserved places.
		array.removeAll();
		EXPECT_EQ(b.refs, 1);
		EXPECT_EQ(c.refs, 1);
		EXPECT_EQ(array.capacity(), 10);

		// Added again so that the end of the scope tests the array's destructor, which must bring
		// the count back to 1.
		array.add(&a);
	}
	EXPECT_EQ(a.refs, 1);
}

TEST(TArray, IteratorWalksBothWays)
{
	TArray<int32> array;
	for(int32 i = 1; i <= 3; i++)
		array.add(i);
	EXPECT_EQ(collect<int32>(array), (std::vector<int32>{1, 2, 3}));

	std::unique_ptr<TIterator<int32>> it(array.newIterator());
	it->last();
	std::vector<int32> backwards;
	// previous() returns the current element and then steps back. Once it has passed the front,
	// done() is true and current() gives the zero element.
	while(!it->done())
		backwards.push_back(it->previous());
	EXPECT_EQ(backwards, (std::vector<int32>{3, 2, 1}));
	EXPECT_EQ(it->current(), 0);

	it->first();
	EXPECT_TRUE(array.removeCurrent(*it));
	EXPECT_EQ(collect<int32>(array), (std::vector<int32>{2, 3}));
}

TEST(TOrderedArray, EqualElementsKeepTheirOrderOfAddition)
{
	TOrderedArray<Item> array;
	// Sorted, these become 1, 3, 5, 5 with the tags 1, 3, 0, 2: the 5 added first stays ahead of
	// the later one.
	const int32 orders[] = {5, 1, 5, 3};
	for(int32 i = 0; i < 4; i++)
		array.add(Item{orders[i], i});
	ASSERT_EQ(array.total(), 4);
	EXPECT_EQ(array.at(0).order, 1);
	EXPECT_EQ(array.at(1).order, 3);
	EXPECT_EQ(array.at(2).tag, 0);
	EXPECT_EQ(array.at(3).tag, 2);
	// The search compares order only, so tag 99 does not matter, and it returns the first of the
	// two 5s.
	EXPECT_EQ(array.indexOf(Item{5, 99}), 2);
	EXPECT_EQ(array.indexOf(Item{4, 0}), -1);
}

TEST(TOrderedArray, StaysSortedAndStableOverManyInserts)
{
	TOrderedArray<Item> array;
	// A fixed seed with wrapping unsigned arithmetic gives the same sequence on every run. Drawing
	// 500 items from 40 values makes duplicates certain.
	uint32 seed = 12345;
	std::vector<Item> added;
	for(int32 i = 0; i < 500; i++)
	{
		seed = seed * 1103515245u + 12345u;
		Item item{int32((seed >> 16) % 40), i};
		added.push_back(item);
		array.add(item);
	}
	ASSERT_EQ(array.total(), 500);
	for(int32 i = 1; i < 500; i++)
	{
		const Item& before = array.at(i - 1);
		const Item& after = array.at(i);
		// Neighbours must rise in order, or in tag where the order is equal, since tags were
		// handed out in the sequence of addition.
		ASSERT_TRUE(before.order < after.order || (before.order == after.order && before.tag < after.tag)) << i;
	}
	// indexOf finds the first of a run of equal elements.
	for(int32 order = 0; order < 40; order++)
	{
		// A negative index means that this value was never drawn.
		int32 index = array.indexOf(Item{order, 0});
		if(index < 0)
			continue;
		EXPECT_EQ(array.at(index).order, order);
		EXPECT_TRUE(index == 0 || array.at(index - 1).order < order);
	}
}

TEST(TAssociationArray, FindsByKeyAlone)
{
	TAssociationArray<int32, const char*> array;
	array.add(1, "one");
	array.add(2, "two");
	array.add(2, "second two");
	// An association built from a key alone is enough to search with, because the value takes no
	// part in the comparison.
	EXPECT_EQ(array.indexOf(TAssociation<int32, const char*>(2)), 1);
	EXPECT_STREQ(array.lookup(TAssociation<int32, const char*>(2)).value, "two");
	ASSERT_NE(array.findValue(1), nullptr);
	EXPECT_STREQ(*array.findValue(1), "one");
	// A null pointer marks an absent key.
	EXPECT_EQ(array.findValue(3), nullptr);
	// Only the first pair with key 2 goes, which uncovers the second one.
	EXPECT_TRUE(array.remove(TAssociation<int32, const char*>(2)));
	EXPECT_STREQ(*array.findValue(2), "second two");
}

TEST(THashTable, EqualElementsAreKeptAndRemovedFirstFirst)
{
	THashTable<Item> table([](const Item& item, int32 buckets) { return item.order % buckets; }, 5);
	// Both 7 and 2 fall into bucket 2 of 5, so matching has to compare the elements and not just
	// their bucket.
	table.add(Item{7, 1});
	table.add(Item{2, 2});
	table.add(Item{7, 3});
	EXPECT_EQ(table.countMatches(Item{7, 0}), 2);
	EXPECT_EQ(table.lookup(Item{7, 0}).tag, 1);
	EXPECT_TRUE(table.remove(Item{7, 0}));
	EXPECT_EQ(table.countMatches(Item{7, 0}), 1);
	EXPECT_EQ(table.lookup(Item{7, 0}).tag, 3);
	EXPECT_EQ(table.total(), 2);
	EXPECT_FALSE(table.remove(Item{4, 0}));
}

TEST(THashTable, IteratesBucketByBucketInBothDirections)
{
	THashTable<int32> table(modHash, 4);
	for(int32 value : {5, 2, 9, 14, 3, 1})
		table.add(value);
	// Buckets: 0 {}, 1 {5, 9, 1}, 2 {2, 14}, 3 {3}.
	const std::vector<int32> order{5, 9, 1, 2, 14, 3};
	EXPECT_EQ(collect<int32>(table), order);
	for(int32 i = 0; i < 6; i++)
		EXPECT_EQ(table.at(i), order[i]);
	EXPECT_EQ(table.at(6), 0);
	EXPECT_EQ(table.at(-1), 0);

	std::unique_ptr<TIterator<int32>> it(table.newIterator());
	it->last();
	std::vector<int32> backwards;
	while(!it->done())
		backwards.push_back(it->previous());
	EXPECT_EQ(backwards, (std::vector<int32>{3, 14, 2, 1, 9, 5}));

	// Index 4 is 14 and index 2 is then 1, each the last in its bucket. Four elements remain, so a
	// second removal at index 4 fails.
	EXPECT_TRUE(table.removeAt(4));
	EXPECT_TRUE(table.removeAt(2));
	EXPECT_FALSE(table.removeAt(4));
	EXPECT_EQ(collect<int32>(table), (std::vector<int32>{5, 9, 2, 3}));
	// The bucket's tail pointer follows removals: appending still lands at the end.
	table.add(13);
	EXPECT_EQ(collect<int32>(table), (std::vector<int32>{5, 9, 13, 2, 3}));

	table.removeAll();
	EXPECT_TRUE(table.isEmpty());
	// The buckets survive removeAll(); only the elements go.
	EXPECT_EQ(table.capacity(), 4);
	EXPECT_TRUE(collect<int32>(table).empty());
}

TEST(THashTable, WithoutAUsableHashNothingIsStored)
{
	THashTable<int32> noHash;
	EXPECT_FALSE(noHash.add(1));
	EXPECT_EQ(noHash.total(), 0);

	// The hash returns the value itself, so with 3 buckets only 0 to 2 are usable. Both -1 and 3
	// are refused, and searching for -1 simply finds nothing.
	THashTable<int32> badHash([](const int32& value, int32) { return value; }, 3);
	EXPECT_TRUE(badHash.add(2));
	EXPECT_FALSE(badHash.add(-1));
	EXPECT_FALSE(badHash.add(3));
	EXPECT_FALSE(badHash.contains(-1));

	std::unique_ptr<TContainer<int32>> fresh(badHash.newInstance());
	// The new instance has 10 buckets instead of the 3 of its source, so the same hash now accepts
	// 7.
	EXPECT_EQ(fresh->capacity(), 10);
	EXPECT_TRUE(fresh->add(7));
}
