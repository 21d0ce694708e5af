#include "core/ArrayList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;
using Structures::ArrayList;

namespace {

using PointerList = ArrayList<void*>;

void* p(intptr_t value)
{
	return reinterpret_cast<void*>(value);
}

std::vector<intptr_t> values(const PointerList& list)
{
	std::vector<intptr_t> result;
	for(void* element : list)
		result.push_back(reinterpret_cast<intptr_t>(element));
	return result;
}

TEST(ArrayListTest, GrowsFromFourElementsByDoubling)
{
	PointerList list;
	EXPECT_EQ(list.storage().data, nullptr);
	uint64 expected[] = {32, 32, 32, 32, 64, 64, 64, 64, 128};
	for(int i = 0; i < 9; i++)
	{
		list.add(p(i));
		EXPECT_EQ(list.storage().capacity, expected[i]) << i;
	}
	EXPECT_EQ(list.count(), 9u);
	EXPECT_EQ(list.capacity(), 16u);
}

TEST(ArrayListTest, ReservationsAndAssignmentsAreExact)
{
	PointerList ten;
	for(int i = 0; i < 10; i++)
		ten.add(p(i));
	PointerList copy;
	copy.assign(ten);
	EXPECT_EQ(copy.storage().capacity, 80u);
	EXPECT_TRUE(copy.isEqual(ten));

	PointerList reserved;
	reserved.reserve(3);
	EXPECT_EQ(reserved.storage().capacity, 24u);
	for(int i = 0; i < 4; i++)
		reserved.add(p(i));
	EXPECT_EQ(reserved.storage().capacity, 48u);

	PointerList counted(5);
	EXPECT_EQ(counted.storage().capacity, 40u);
	EXPECT_EQ(counted.count(), 0u);
	ArrayList<int32> filled(3, 7);
	EXPECT_EQ(filled.count(), 3u);
	EXPECT_EQ(filled[2], 7);
}

TEST(ArrayListTest, InsertRemoveAndResize)
{
	PointerList list;
	list.insertAt(0, p(1)); // into an empty array
	list.insertAt(list.count(), p(2));
	list.insertAt(0, p(0));
	EXPECT_EQ(values(list), (std::vector<intptr_t>{0, 1, 2}));
	void** at = list.insert(list.begin() + 1, p(9));
	EXPECT_EQ(at, list.begin() + 1);
	EXPECT_EQ(values(list), (std::vector<intptr_t>{0, 9, 1, 2}));

	list.add(p(9));
	EXPECT_TRUE(list.remove(p(9)));
	EXPECT_EQ(values(list), (std::vector<intptr_t>{0, 1, 2, 9}));
	EXPECT_FALSE(list.remove(p(5)));
	list.eraseRange(list.begin() + 1, list.begin() + 3);
	EXPECT_EQ(values(list), (std::vector<intptr_t>{0, 9}));
	list.resize(5);
	EXPECT_EQ(values(list), (std::vector<intptr_t>{0, 9, 0, 0, 0}));
	list.resize(1);
	EXPECT_EQ(values(list), (std::vector<intptr_t>{0}));
	list.resize(3, p(4));
	list.reverse();
	EXPECT_EQ(values(list), (std::vector<intptr_t>{4, 4, 0}));
	list.removeLast();
	list.removeAt(0);
	EXPECT_EQ(values(list), (std::vector<intptr_t>{4}));
	uint64 kept = list.storage().capacity;
	list.removeAll();
	EXPECT_TRUE(list.isEmpty());
	EXPECT_EQ(list.storage().capacity, kept);
}

TEST(ArrayListTest, EqualityAndMoves)
{
	PointerList empty, one;
	one.add(p(1));
	EXPECT_TRUE(empty.isEqual(PointerList()));
	EXPECT_FALSE(empty.isEqual(one));
	PointerList moved(std::move(one));
	EXPECT_EQ(one.storage().data, nullptr);
	EXPECT_EQ(one.storage().capacity, 0u);
	EXPECT_EQ(moved.count(), 1u);
	one = std::move(moved);
	EXPECT_EQ(values(one), (std::vector<intptr_t>{1}));
	one.add(one[0]); // an element of the array itself, while the array grows
	one.add(one[0]);
	one.add(one[0]);
	one.add(one[0]);
	EXPECT_EQ(values(one), (std::vector<intptr_t>{1, 1, 1, 1, 1}));
}

struct Counted : FUnknown
{
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return ++refs; }
	uint32 release() override { return --refs; }
	int refs = 1;
};

TEST(ArrayListTest, IPtrElementsKeepBalancedReferences)
{
	Counted a, b, c;
	{
		ArrayList<IPtr<Counted>> list;
		list.add(&a);
		list.add(&b);
		list.add(IPtr<Counted>());
		EXPECT_EQ(a.refs, 2);
		{
			ArrayList<IPtr<Counted>> copy(list);
			EXPECT_EQ(a.refs, 3);
			copy.insertAt(0, &c);
			copy.removeAt(1);
			copy.resize(1);
			EXPECT_EQ(a.refs, 2);
			EXPECT_EQ(b.refs, 2);
			EXPECT_EQ(c.refs, 2);
			copy = list; // assignment releases what was held
			EXPECT_EQ(c.refs, 1);
			EXPECT_EQ(a.refs, 3);
		}
		EXPECT_EQ(a.refs, 2);
		list[0] = &c; // overwrite
		EXPECT_EQ(a.refs, 1);
		EXPECT_EQ(c.refs, 2);
		EXPECT_TRUE(list.remove(IPtr<Counted>(&b)));
		EXPECT_EQ(b.refs, 1);
		list.appendCopies(2, IPtr<Counted>(&a));
		EXPECT_EQ(a.refs, 3);
		ArrayList<IPtr<Counted>> moved(std::move(list));
		EXPECT_EQ(a.refs, 3);
	}
	EXPECT_EQ(a.refs, 1);
	EXPECT_EQ(b.refs, 1);
	EXPECT_EQ(c.refs, 1);
}

} // namespace
