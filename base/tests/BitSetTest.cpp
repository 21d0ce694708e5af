/*
 * Changes small bit sets and reads back their size, word count and bits, then does the same for
 * the id allocator built on that idea. A size of 40 recurs because it needs two 32-bit words and
 * leaves the second partly used, which is where stray bits past the size would show. A subclass
 * counts calls of the change hook, and the closing tests follow ids as they are taken, released
 * and taken again.
 */
#include "base/BitSet.h"
#include "base/IDSet.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

class CountingSet : public BitSet
{
public:
	using BitSet::BitSet;
	int32 changes = 0;

protected:
	void onChanged() override { changes++; }
};

} // namespace

TEST(BitSet, GrowsOnChangesPastTheSize)
{
	BitSet set(40);
	EXPECT_EQ(set.getWordCount(), 2u);
	set.set(100);
	EXPECT_EQ(set.getSize(), 101u);
	EXPECT_EQ(set.getWordCount(), 4u);
	EXPECT_EQ(set.countSetBits(), 1);
	EXPECT_TRUE(set.isSet(100));
	EXPECT_FALSE(set.isSet(101));
	EXPECT_FALSE(set.isSet(5000));

	// Clearing a bit past the end grows the set as well. The exact size of 201 also shows that
	// asking for bit 5000 above did not grow it.
	set.clear(200);
	EXPECT_EQ(set.getSize(), 201u);
	EXPECT_EQ(set.countSetBits(), 1);

	set.toggle(100);
	set.toggle(300);
	EXPECT_FALSE(set.isSet(100));
	EXPECT_TRUE(set.isSet(300));
	EXPECT_EQ(set.getSize(), 301u);
}

TEST(BitSet, ShrinkingDropsBitsForGood)
{
	BitSet set(40);
	set.set(35);
	set.set(0);
	// Sizes 40 and 33 both need two words, so no storage is dropped and bit 35 must be cleared
	// explicitly, or growing back would revive it.
	set.setSize(33);
	EXPECT_EQ(set.getWordCount(), 2u);
	EXPECT_EQ(set.countSetBits(), 1);
	EXPECT_TRUE(set.isSet(0));
	set.setSize(40);
	EXPECT_FALSE(set.isSet(35));

	BitSet small(30);
	small.set(25);
	small.setSize(20);
	small.setSize(30);
	EXPECT_FALSE(small.isSet(25));

	// Bits written past the size through a whole word never come in by growing.
	BitSet raw(4);
	raw.setWord(0, 0xFFFFFFFFu);
	EXPECT_EQ(raw.countSetBits(), 4);
	raw.setSize(8);
	EXPECT_EQ(raw.countSetBits(), 4);
	raw.setSize(64);
	EXPECT_EQ(raw.countSetBits(), 4);

	set.setSize(0);
	EXPECT_EQ(set.getWordCount(), 0u);
	EXPECT_EQ(set.getWord(0), 0u);
}

TEST(BitSet, Searches)
{
	BitSet none;
	BitSet empty(10);
	BitSet onlyZero(10);
	onlyZero.set(0);
	BitSet sparse(40);
	for(uint32 bit : {1u, 4u, 7u, 33u})
		sparse.set(bit);

	struct Case
	{
		const char* name;
		const BitSet& set;
		// -2 stands for a set of size 0, -1 for a set in which no bit qualifies.
		int32 first, last, firstClear;
		bool isEmpty;
	};
	const Case cases[] = {
	    {"size 0", none, -2, -2, -2, true},
	    {"empty", empty, -1, -1, 0, true},
	    {"only bit 0", onlyZero, 0, 0, 1, false},
	    {"sparse", sparse, 1, 33, 0, false},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(c.set.findFirst(), c.first) << c.name;
		EXPECT_EQ(c.set.findLast(), c.last) << c.name;
		EXPECT_EQ(c.set.findFirstClear(), c.firstClear) << c.name;
		EXPECT_EQ(c.set.isEmpty(), c.isEmpty) << c.name;
	}

	// The argument limits the count to the bits below it: 5 takes in bits 1 and 4, and 34 still
	// reaches bit 33. -1 or a limit past the size counts the whole set.
	EXPECT_EQ(sparse.countSetBits(5), 2);
	EXPECT_EQ(sparse.countSetBits(-1), 4);
	EXPECT_EQ(sparse.countSetBits(34), 4);
	EXPECT_EQ(sparse.countSetBits(1000), 4);
}

TEST(BitSet, SetAllAndComparison)
{
	BitSet all(40);
	all.setAll();
	EXPECT_EQ(all.countSetBits(-1), 40);
	EXPECT_EQ(all.findFirstClear(), -1);
	EXPECT_EQ(all.findLast(), 39);

	BitSet oneByOne(40);
	for(uint32 bit = 0; bit < 40; bit++)
		oneByOne.set(bit);
	EXPECT_TRUE(all == oneByOne);

	BitSet copy(all);
	copy.clear(3);
	EXPECT_TRUE(copy != all);
	copy = *&copy; // assigned to itself
	EXPECT_EQ(copy.countSetBits(), 39);
	EXPECT_FALSE(BitSet(40) == BitSet(41));

	BitSet other(41);
	BitSet before = all;
	// Operands of different sizes leave the target as it was; a real AND with this empty set would
	// have cleared it.
	all &= other;
	EXPECT_TRUE(all == before);

	BitSet mask(40);
	mask.set(2);
	mask.set(3);
	// The copy lacks only bit 3, so AND with {2, 3} leaves {2}, OR gives {2, 3}, and XOR with the
	// full 40 bits leaves 38.
	copy &= mask;
	EXPECT_TRUE(copy.isSet(2));
	EXPECT_FALSE(copy.isSet(3));
	EXPECT_EQ(copy.countSetBits(), 1);
	copy |= mask;
	EXPECT_EQ(copy.countSetBits(), 2);
	copy ^= all;
	EXPECT_EQ(copy.countSetBits(), 38);
	EXPECT_FALSE(copy.isSet(2));
}

TEST(BitSet, ChangesAreAnnounced)
{
	CountingSet set(40);
	set.set(35);
	set.clear(1);
	set.toggle(1);
	set.setAll();
	set.clearAll();
	// A call counts even when no bit changes: bit 1 was already clear when it was cleared. Writing
	// a whole word is not announced.
	EXPECT_EQ(set.changes, 5);
	set.setWord(0, 1);
	EXPECT_EQ(set.changes, 5);
	// A shrink within the same words announces each bit it clears.
	set.setSize(33);
	// Bits 33 to 39 are seven bits, already clear, and each still adds one: 5 + 7 = 12.
	EXPECT_EQ(set.changes, 12);
}

TEST(IDSet, HandsOutTheLowestFreeId)
{
	IDSet ids(1, 16);
	for(int32 expected = 1; expected <= 3; expected++)
		EXPECT_EQ(ids.allocate(), expected);
	ids.release(2);
	EXPECT_EQ(ids.allocate(), 2);
	for(int32 expected = 4; expected <= 16; expected++)
		EXPECT_EQ(ids.allocate(), expected);
	EXPECT_EQ(ids.getSize(), 16u);
	EXPECT_EQ(ids.allocate(), 17);
	EXPECT_EQ(ids.getSize(), 32u);

	IDSet single(100, 0);
	EXPECT_EQ(single.getSize(), 0u);
	for(int32 i = 0; i < 3; i++)
	{
		EXPECT_EQ(single.allocate(), 100 + i);
		EXPECT_EQ(single.getSize(), uint32(i + 1));
	}

	// Thousands of ids in a row stay dense.
	IDSet many(0, 32);
	for(int32 i = 0; i < 5000; i++)
		ASSERT_EQ(many.allocate(), i);
	many.release(4000);
	EXPECT_EQ(many.allocate(), 4000);
}

TEST(IDSet, ReleasingAnIdBelowTheFirstChangesNothing)
{
	IDSet ids(10, 8);
	ids.allocate();
	ids.release(3);
	EXPECT_EQ(ids.getSize(), 8u);
	// Id 30 is bit 20, so releasing it grows the set to 21 bits. Id 10 is still taken, which makes
	// 11 the next one.
	ids.release(30);
	EXPECT_EQ(ids.getSize(), 21u);
	EXPECT_EQ(ids.allocate(), 11);
}
