/*
 * Checks the hash table and the hash dictionary: growth, rehashing, duplicates, walking order,
 * copies and reference counts. Elements lie in chains, one per bucket, and a walk goes through the
 * buckets in order and each chain in order of insertion, which lets tests predict exact sequences.
 * Lookups such as find go by equality, so tests search with separate probe objects. The fixture
 * keeps a reference to the objects it makes, so a plain table can hold bare pointers.
 */
#include "base/CmArray.h"
#include "base/CmHashTable.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

std::vector<CmObject*> walk(const CmContainer& container)
{
	std::vector<CmObject*> result;
	std::unique_ptr<CmIterator> it(container.newIterator());
	while(!it->done())
		result.push_back(it->next());
	return result;
}

std::vector<CmObject*> walkBack(const CmContainer& container)
{
	std::vector<CmObject*> result;
	std::unique_ptr<CmIterator> it(container.newIterator());
	it->last();
	while(!it->done())
		result.push_back(it->previous());
	return result;
}

// Ignores its arguments, so elements share one chain whatever the bucket count, and chain order
// alone decides the walk.
uint32 everythingInBucketZero(CmObject*, uint32)
{
	return 0;
}

class CmHashTableTest : public testing::Test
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

TEST_F(CmHashTableTest, AutoGrowTurnsTenBucketsIntoAHundredOnTheTwentyFirstAdd)
{
	for(uint8 autoGrow : {uint8(0), uint8(1), uint8(2)})
	{
		CmHashTable table;
		// Of the three settings tried, 1 lets the table grow; 2 behaves like 0.
		table.autoGrow = autoGrow;
		for(int32 n = 0; n < 20; n++)
			table.add(value(n));
		// Twenty elements are two per bucket and still fit. The next add takes ten buckets to 100
		// at setting 1, and by 250 elements a further tenfold step has given 1000.
		EXPECT_EQ(table.getSize(), 10);
		table.add(value(20));
		EXPECT_EQ(table.getSize(), autoGrow == 1 ? 100 : 10) << int(autoGrow);
		for(int32 n = 21; n < 250; n++)
			table.add(value(n));
		EXPECT_EQ(table.getSize(), autoGrow == 1 ? 1000 : 10) << int(autoGrow);
		EXPECT_EQ(table.count(), 250);
		// Every element is found in its new bucket.
		for(int32 n = 0; n < 250; n++)
		{
			// find looks in the bucket that belongs to the current table size, so an element left
			// in its old place after growth would be missed.
			CmTestValue probe(n);
			ASSERT_NE(table.find(&probe), nullptr) << n;
		}
	}
}

TEST_F(CmHashTableTest, RehashKeepsEveryElement)
{
	CmHashTable table;
	for(int32 n = 0; n < 7; n++)
		table.add(value(n));
	for(int32 buckets : {0, -5, 3, 1})
	{
		table.rehash(buckets);
		// Requests below 1 are raised to one bucket, since a table without buckets cannot take
		// elements.
		EXPECT_EQ(table.getSize(), buckets < 1 ? 1 : buckets);
		EXPECT_EQ(table.count(), 7);
		EXPECT_EQ(walk(table).size(), 7u);
		CmTestValue probe(6);
		EXPECT_TRUE(table.containsEqual(&probe));
	}
}

TEST_F(CmHashTableTest, DuplicatesAndRemovals)
{
	CmTestValue* a = value(3);
	CmTestValue* twin = value(3);
	CmHashTable table;
	EXPECT_FALSE(table.add(nullptr));
	table.add(a);
	table.add(a);
	table.add(twin);
	EXPECT_EQ(table.count(), 3);
	CmTestValue probe(3);
	EXPECT_EQ(table.countEqual(&probe), 3);
	EXPECT_EQ(table.find(&probe), a);
	EXPECT_TRUE(table.contains(twin));
	EXPECT_FALSE(table.contains(&probe));
	EXPECT_EQ(table.countEqual(nullptr), 0);

	// remove goes by equality and takes out one entry, not all three.
	EXPECT_TRUE(table.remove(&probe));
	EXPECT_EQ(table.count(), 2);
	EXPECT_EQ(walk(table), (std::vector<CmObject*>{a, twin}));

	std::unique_ptr<CmIterator> it(table.newIterator());
	it->next();
	// The iterator form removes the entry it stands on, here twin. Removal by equality would have
	// reached a first.
	EXPECT_TRUE(table.remove(*it));
	EXPECT_EQ(table.count(), 1);
	EXPECT_EQ(walk(table), (std::vector<CmObject*>{a}));

	CmTestValue* b = value(4);
	table.add(b);
	EXPECT_FALSE(table.removeAt(10));
	EXPECT_TRUE(table.removeAt(1));
	EXPECT_EQ(table.count(), 1);
	EXPECT_FALSE(table.remove(b));
	EXPECT_FALSE(table.remove(nullptr));
}

TEST_F(CmHashTableTest, IterationOrder)
{
	CmHashTable empty;
	std::unique_ptr<CmIterator> none(empty.newIterator());
	EXPECT_TRUE(none->done());
	none->last();
	EXPECT_TRUE(none->done());
	none->first();
	EXPECT_TRUE(none->done());

	CmHashTable table(4);
	std::vector<CmObject*> byBucket[4];
	// Modulo 4 the chains are 5, 9, 1 in bucket 1, then 2, 14 in bucket 2 and 3 in bucket 3. The
	// walk is therefore 5, 9, 1, 2, 14, 3, with 1 at position 2 and 14 at index 4.
	for(int32 n : {5, 2, 9, 14, 3, 1})
	{
		CmTestValue* v = value(n);
		table.add(v);
		byBucket[n % 4].push_back(v);
	}
	std::vector<CmObject*> expected;
	for(auto& bucket : byBucket)
		expected.insert(expected.end(), bucket.begin(), bucket.end());
	EXPECT_EQ(walk(table), expected);
	EXPECT_EQ(walkBack(table), std::vector<CmObject*>(expected.rbegin(), expected.rend()));
	EXPECT_EQ(table.at(2), expected[2]);
	EXPECT_EQ(table.indexOf(expected[4]), 4);
	// Positions are bounded by the bucket count, not by the number of elements.
	EXPECT_EQ(table.at(4), nullptr);

	CmHashTable single(10);
	single.setHashFunction(everythingInBucketZero);
	std::vector<CmObject*> inserted;
	for(int32 n : {8, 1, 6, 3})
	{
		inserted.push_back(value(n));
		single.add(inserted.back());
	}
	EXPECT_EQ(walk(single), inserted);
}

TEST_F(CmHashTableTest, ConstructionAndCopies)
{
	CmArray emptyArray;
	CmHashTable fromEmpty(emptyArray);
	// Sized from the source's count, but with at least one bucket, so a table made from an empty
	// array can still be filled.
	EXPECT_EQ(fromEmpty.getSize(), 1);
	EXPECT_TRUE(fromEmpty.add(value(1)));
	EXPECT_EQ(fromEmpty.count(), 1);

	CmArray array;
	for(int32 n = 0; n < 5; n++)
		array.add(value(n));
	CmHashTable fromArray(array);
	EXPECT_EQ(fromArray.getSize(), 5);
	EXPECT_EQ(fromArray.count(), 5);

	CmHashTable none(0);
	// An explicit 0 is kept and add refuses; rehash(0) raises it to one bucket and the table
	// becomes usable.
	EXPECT_EQ(none.getSize(), 0);
	EXPECT_FALSE(none.add(value(1)));
	EXPECT_TRUE(std::unique_ptr<CmIterator>(none.newIterator())->done());
	none.rehash(0);
	EXPECT_TRUE(none.add(value(1)));

	CmHashTable source(7);
	source.autoGrow = 1;
	source.setHashFunction(everythingInBucketZero);
	source.setOwnership(CmContainer::kOwned);
	source.add(new CmTestValue(42));
	std::unique_ptr<CmHashTable> clone(static_cast<CmHashTable*>(source.clone()));
	EXPECT_EQ(clone->getSize(), 7);
	EXPECT_EQ(clone->autoGrow, 1);
	EXPECT_EQ(clone->getHashFunction(), &everythingInBucketZero);
	EXPECT_EQ(clone->getOwnership(), CmContainer::kOwned);
	// An owning table clones its elements too; two tables sharing one pointer would each release
	// the same reference.
	EXPECT_NE(clone->at(0), source.at(0));
	EXPECT_TRUE(clone->at(0)->isEqual(source.at(0)));
	clone.release()->release();

	CmHashTable assigned(3);
	assigned.autoGrow = 0;
	assigned = source;
	EXPECT_EQ(assigned.getSize(), 7);
	// Assignment takes over the bucket count but leaves the target's own autoGrow.
	EXPECT_EQ(assigned.autoGrow, 0);
	EXPECT_EQ(assigned.count(), 1);
}

TEST_F(CmHashTableTest, SharedElementsKeepTheirCounts)
{
	CmTestValue* a = value(1);
	{
		CmHashTable table;
		table.setOwnership(CmContainer::kShared);
		table.add(a);
		table.add(a);
		EXPECT_EQ(a->getRefCount(), 3);
		table.remove(a);
		EXPECT_EQ(a->getRefCount(), 2);
		table.rehash(50);
		EXPECT_EQ(a->getRefCount(), 2);
	}
	EXPECT_EQ(a->getRefCount(), 1);
}

TEST_F(CmHashTableTest, Dictionary)
{
	CmTestValue* key = value(5);
	CmTestValue* v = value(50);
	CmTestValue* other = value(60);
	CmHashDictionary dictionary;
	EXPECT_TRUE(dictionary.put(key, v));
	CmTestValue sameKey(5);
	// put does not replace: an equal key is refused and the old value stays. setValue is the call
	// that changes it, and it refuses an absent key.
	EXPECT_FALSE(dictionary.put(&sameKey, other));
	EXPECT_EQ(dictionary.count(), 1);
	EXPECT_EQ(dictionary.get(&sameKey), v);
	EXPECT_EQ(dictionary.find(&sameKey), key);
	EXPECT_TRUE(dictionary.containsEqual(&sameKey));
	EXPECT_EQ(dictionary.countEqual(&sameKey), 1);
	CmTestValue absent(6);
	EXPECT_EQ(dictionary.get(&absent), nullptr);
	EXPECT_EQ(dictionary.findAssociation(&absent), nullptr);
	EXPECT_FALSE(dictionary.setValue(&absent, other));
	EXPECT_TRUE(dictionary.setValue(&sameKey, other));
	EXPECT_EQ(dictionary.get(key), other);

	// Only associations with a new key are added.
	EXPECT_FALSE(dictionary.add(value(7)));
	auto* duplicate = new CmAssociation(&sameKey, v);
	EXPECT_FALSE(dictionary.add(duplicate));
	// A refused association is not taken over, so its creation reference must be released here.
	duplicate->release();
	EXPECT_TRUE(dictionary.add(new CmAssociation(value(8), v)));
	EXPECT_EQ(dictionary.count(), 2);

	// A copy shares the associations safely.
	std::unique_ptr<CmHashDictionary> copy(static_cast<CmHashDictionary*>(dictionary.clone()));
	EXPECT_EQ(copy->get(key), other);
	copy.release()->release();

	EXPECT_TRUE(dictionary.remove(&sameKey));
	EXPECT_FALSE(dictionary.remove(&sameKey));
	EXPECT_EQ(dictionary.count(), 1);
	EXPECT_EQ(key->getRefCount(), 1);
	EXPECT_EQ(other->getRefCount(), 1);
}

TEST_F(CmHashTableTest, OwningDictionaryReleasesKeysAndValues)
{
	auto* key = new CmTestValue(1);
	auto* v = new CmTestValue(2);
	auto* key2 = new CmTestValue(3);
	auto* v2 = new CmTestValue(4);
	// An extra reference for each object lets the test read its count after the dictionary has let
	// go.
	for(CmTestValue* object : {key, v, key2, v2})
		object->addRef();
	{
		CmHashDictionary dictionary(50);
		dictionary.setOwnership(CmContainer::kOwned);
		dictionary.put(key, v);
		dictionary.put(key2, v2);
		auto* replacement = new CmTestValue(5);
		replacement->addRef();
		dictionary.setValue(key2, replacement);
		EXPECT_EQ(v2->getRefCount(), 1);
		EXPECT_TRUE(dictionary.remove(key));
		EXPECT_EQ(key->getRefCount(), 1);
		EXPECT_EQ(v->getRefCount(), 1);
		dictionary.removeAll();
		EXPECT_EQ(dictionary.getOwnership(), CmContainer::kOwned);
		EXPECT_EQ(key2->getRefCount(), 1);
		EXPECT_EQ(replacement->getRefCount(), 1);
		replacement->release();
		// Still stored when the scope ends, so the destructor has a key and a value to release.
		dictionary.put(new CmTestValue(9), new CmTestValue(10));
	}
	for(CmTestValue* object : {key, v, key2, v2})
	{
		EXPECT_EQ(object->getRefCount(), 1);
		object->release();
	}
}
