/*
 * Exercises a hash table that maps object addresses to lists of dependents. Made-up addresses
 * force many keys into one bucket, so that finding and erasing have to work along long probe runs.
 * obtain() creates a list where find() only looks one up. A list emptied through remove() stays in
 * the table, while removeEverywhere() also drops the keys it leaves without dependents.
 */
#include "base/DependentTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Quillmark;

namespace {

// Keys and dependents are never dereferenced by the table: plain addresses stand in for them.
FUnknown* dependentTableKeyAt(std::uintptr_t address)
{
	return reinterpret_cast<FUnknown*>(address);
}

IDependent* dependentTableDependent(std::uintptr_t n)
{
	// Steps of 16 keep the addresses distinct and aligned, in a range apart from the keys.
	return reinterpret_cast<IDependent*>(0x7000'0000'0000ull + n * 16);
}

std::vector<IDependent*> dependentTableListOf(DependentTable& table, FUnknown* key)
{
	// A missing key and an empty list both come back as an empty vector. Tests that need to tell
	// them apart call find() directly.
	DependentTable::List* list = table.find(key);
	return list ? std::vector<IDependent*>(list->begin(), list->end()) : std::vector<IDependent*>{};
}

// Keys that all fall into one bucket: 16-byte steps through one page, repeated 1 MB apart.
std::vector<FUnknown*> dependentTableCrowdedKeys()
{
	// Gives 8 regions of 4096 / 16 = 256 keys, 2048 in all.
	std::vector<FUnknown*> keys;
	for(std::uintptr_t region = 0; region < 8; region++)
		for(std::uintptr_t offset = 0; offset < 4096; offset += 16)
			keys.push_back(dependentTableKeyAt(0x5500'0000'0000ull + region * 0x10'0000 + 0x3000 + offset));
	return keys;
}

} // namespace

TEST(DependentTable, KeysSharingOneBucketAreEachFoundAndRemoved)
{
	DependentTable table;
	const std::vector<FUnknown*> keys = dependentTableCrowdedKeys();
	for(size_t i = 0; i < keys.size(); i++)
		table.obtain(keys[i]).add(dependentTableDependent(i));
	ASSERT_EQ(table.keyCount(), keys.size());
	for(size_t i = 0; i < keys.size(); i++)
		ASSERT_EQ(dependentTableListOf(table, keys[i]), std::vector<IDependent*>{dependentTableDependent(i)}) << i;

	// Every third key goes, in an order that cuts through the probe runs from both ends.
	for(size_t i = keys.size(); i-- > 0;)
		if(i % 3 == 0)
			table.erase(keys[i]);
	// Rounds up because index 0 is erased too: (2048 + 2) / 3 = 683 keys go and 1365 stay.
	EXPECT_EQ(table.keyCount(), keys.size() - (keys.size() + 2) / 3);
	for(size_t i = 0; i < keys.size(); i++)
	{
		if(i % 3 == 0)
			EXPECT_EQ(table.find(keys[i]), nullptr) << i;
		else
			EXPECT_EQ(dependentTableListOf(table, keys[i]), std::vector<IDependent*>{dependentTableDependent(i)}) << i;
	}

	// A third of these keys is already gone, so this also covers erasing an absent key.
	for(size_t i = 0; i < keys.size(); i++)
		table.erase(keys[i]);
	EXPECT_EQ(table.keyCount(), 0u);
	for(FUnknown* key : keys)
		EXPECT_EQ(table.find(key), nullptr);
}

TEST(DependentTable, ListKeepsOrderAndRepeatsAndRemovesEveryOccurrence)
{
	DependentTable table;
	FUnknown* key = dependentTableKeyAt(0x5500'0000'1230ull);
	IDependent* a = dependentTableDependent(1);
	IDependent* b = dependentTableDependent(2);
	IDependent* c = dependentTableDependent(3);
	for(IDependent* each : {a, b, a, c, a})
		table.obtain(key).add(each);
	EXPECT_EQ(dependentTableListOf(table, key), (std::vector<IDependent*>{a, b, a, c, a}));
	// One call drops all three entries of a and keeps b before c.
	table.find(key)->remove(a);
	EXPECT_EQ(dependentTableListOf(table, key), (std::vector<IDependent*>{b, c}));
	table.find(key)->remove(b);
	table.find(key)->remove(c);
	EXPECT_TRUE(table.find(key)->empty());
	// An emptied single-entry list takes a dependent again.
	table.find(key)->add(c);
	EXPECT_EQ(dependentTableListOf(table, key), std::vector<IDependent*>{c});
}

TEST(DependentTable, RemoveEverywhereDropsEmptiedListsAndKeepsTheRest)
{
	DependentTable table;
	const std::vector<FUnknown*> keys = dependentTableCrowdedKeys();
	IDependent* shared = dependentTableDependent(1);
	IDependent* own = dependentTableDependent(2);
	for(size_t i = 0; i < keys.size(); i++)
	{
		table.obtain(keys[i]).add(shared);
		if(i % 2)
			table.obtain(keys[i]).add(own);
	}
	table.removeEverywhere(shared);
	// Even indexes held only the shared dependent and lose their key; the 1024 odd ones still hold
	// their own.
	EXPECT_EQ(table.keyCount(), keys.size() / 2);
	for(size_t i = 0; i < keys.size(); i++)
	{
		if(i % 2)
			EXPECT_EQ(dependentTableListOf(table, keys[i]), std::vector<IDependent*>{own}) << i;
		else
			EXPECT_EQ(table.find(keys[i]), nullptr) << i;
	}
	table.removeEverywhere(own);
	EXPECT_EQ(table.keyCount(), 0u);
}
