/*
 * Checks an array that keeps its elements sorted by compare and places equal keys in the order
 * they were added. The tests follow elements through adding, lookup, removal, iteration, growth
 * and copying, with a stable sort as the reference for random input. A value class whose isEqual
 * and compare disagree reveals which of the two each operation relies on. The fixture holds a
 * reference to the elements it makes, so arrays that do not own them can be filled freely.
 */
#include "base/CmOrderedArray.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

// Ordered by its value, but equal only to itself: isEqual and compare disagree on purpose.
class Loose : public CmTestValue
{
public:
	SW_OBJECT_CLASS(Loose, CmTestValue)
	explicit Loose(int32 value) : CmTestValue(value) {}
	// With this override two objects of value 5 compare as 0 and are still not equal, so a
	// lookup's result tells which test it used.
	bool isEqual(const CmObject* other) const override { return other == this; }
	CmObject* clone() const override { return new Loose(value); }
};

class CmOrderedArrayTest : public testing::Test
{
protected:
	std::vector<IPtr<CmTestValue>> values;

	// The returned pointer is borrowed: the fixture's vector holds the reference and outlives the
	// arrays local to a test. Elements made here must not go into an owning array, which would
	// release them as well.
	template <class T = CmTestValue>
	T* make(int32 value)
	{
		auto* object = new T(value);
		values.push_back(owned<CmTestValue>(object));
		return object;
	}

	static std::vector<int32> contents(const CmOrderedArray& array)
	{
		std::vector<int32> result;
		for(int32 i = 0; i < array.count(); i++)
			result.push_back(static_cast<CmTestValue*>(array.at(i))->value);
		return result;
	}
};

} // namespace

TEST_F(CmOrderedArrayTest, KeepsOrderAndAddingOrderOfEquals)
{
	CmOrderedArray array;
	CmTestValue* firstFive = make(5);
	CmTestValue* secondFive = make(5);
	array.add(firstFive);
	array.add(make(3));
	array.add(secondFive);
	array.add(make(1));
	EXPECT_EQ(contents(array), (std::vector<int32>{1, 3, 5, 5}));
	// Adding 5, 3, 5, 1 gives 1, 3, 5, 5 with the first 5 at index 2. A later equal goes behind
	// the run, and findIndex reports the start of the run.
	EXPECT_EQ(array.at(2), firstFive);
	EXPECT_EQ(array.at(3), secondFive);
	EXPECT_EQ(array.findIndex(make(5)), 2);
	EXPECT_FALSE(array.add(nullptr));
	EXPECT_TRUE(array.isTypeOf("CmContainer"));
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createInstance("CmOrderedArray"));
	auto* fromRegistry = static_cast<CmOrderedArray*>(CmObject::fromUnknown(made));
	ASSERT_NE(fromRegistry, nullptr);
	EXPECT_EQ(fromRegistry->getGrowStep(), -1);
	EXPECT_EQ(fromRegistry->getCapacity(), 0);
}

TEST_F(CmOrderedArrayTest, AgreesWithAStableSortOverRandomInput)
{
	// The fixed seed makes a failure repeatable. With 500 values over 60 keys there must be many
	// equal keys, which is what tests the order within a run.
	std::mt19937 random(11);
	CmOrderedArray array;
	std::vector<std::pair<int32, CmTestValue*>> expected;
	for(int32 i = 0; i < 500; i++)
	{
		CmTestValue* value = make(static_cast<int32>(random() % 60));
		array.add(value);
		expected.push_back({value->value, value});
	}
	// The comparison looks at the key alone, so the stable sort leaves ties in the order of
	// adding, the same rule the array keeps.
	std::stable_sort(expected.begin(), expected.end(),
	                 [](const auto& a, const auto& b) { return a.first < b.first; });
	ASSERT_EQ(array.count(), 500);
	for(int32 i = 0; i < 500; i++)
		ASSERT_EQ(array.at(i), expected[static_cast<size_t>(i)].second) << i;
	for(int32 v = 0; v < 60; v++)
	{
		int32 index = array.findIndex(make(v));
		auto first = std::find_if(expected.begin(), expected.end(), [v](const auto& e) { return e.first == v; });
		// A key that was never drawn must give -1, any other the index of its first occurrence.
		EXPECT_EQ(index, first == expected.end() ? -1 : static_cast<int32>(first - expected.begin())) << v;
	}
}

TEST_F(CmOrderedArrayTest, Growth)
{
	CmOrderedArray doubling;
	doubling.add(make(1));
	EXPECT_EQ(doubling.getSize(), 10);
	// The first add made room for 10. These ten bring the count to 11, and the eleventh doubles
	// the room to 20.
	for(int i = 0; i < 10; i++)
		doubling.add(make(i));
	EXPECT_EQ(doubling.getSize(), 20);

	// A grow step of 0 fixes the size at 2, so the third add is refused and leaves the contents
	// alone. Removing an element does not shrink the room either.
	CmOrderedArray fixed(2, 0);
	EXPECT_TRUE(fixed.add(make(2)));
	EXPECT_TRUE(fixed.add(make(1)));
	EXPECT_FALSE(fixed.add(make(0)));
	EXPECT_EQ(contents(fixed), (std::vector<int32>{1, 2}));
	EXPECT_TRUE(fixed.removeAt(1));
	EXPECT_EQ(fixed.getSize(), 2);
}

TEST_F(CmOrderedArrayTest, EqualityDependsOnTheSize)
{
	CmOrderedArray array;
	Loose* one = make<Loose>(1);
	array.add(one);
	array.add(make<Loose>(2));
	Loose* probe = make<Loose>(1);
	// Two elements: found by isEqual, which only the element itself answers.
	EXPECT_EQ(array.findIndex(probe), -1);
	EXPECT_EQ(array.findIndex(one), 0);
	array.add(make<Loose>(3));
	// Three: found by compare.
	EXPECT_EQ(array.findIndex(probe), 0);
	EXPECT_EQ(array.find(probe), one);
	EXPECT_TRUE(array.containsEqual(probe));
	// countEqual asks isEqual even at three elements, so it finds none where containsEqual, going
	// by compare, finds one.
	EXPECT_EQ(array.countEqual(probe), 0);
}

TEST_F(CmOrderedArrayTest, RemovalFromARunOfEquals)
{
	CmOrderedArray array;
	Loose* a = make<Loose>(5);
	Loose* b = make<Loose>(5);
	Loose* c = make<Loose>(5);
	array.add(make<Loose>(1));
	array.add(a);
	array.add(b);
	array.add(c);
	array.add(make<Loose>(9));
	// remove asks isEqual, scanning from the start of the run.
	EXPECT_TRUE(array.remove(b));
	EXPECT_EQ(array.at(1), a);
	EXPECT_EQ(array.at(2), c);
	// A new 5 compares as 0 with the run but is equal to none of its members, so nothing is
	// removed.
	EXPECT_FALSE(array.remove(make<Loose>(5)));
	EXPECT_TRUE(array.removeObject(c));
	EXPECT_FALSE(array.removeObject(c));
	EXPECT_FALSE(array.removeObject(make<Loose>(7)));
	// Of 1, a, b, c, 9 the elements 1, a and 9 are left.
	EXPECT_EQ(array.count(), 3);
	EXPECT_FALSE(array.remove(nullptr));

	std::unique_ptr<CmIterator> iterator(array.newIterator());
	// One step moves the iterator on to index 1, which is a. Removing through it leaves 1 and 9,
	// so index 2 is past the end and gives null.
	iterator->next();
	EXPECT_EQ(array.indexOf(*iterator), 1);
	EXPECT_TRUE(array.remove(*iterator));
	EXPECT_EQ(array.count(), 2);
	EXPECT_EQ(array.at(2), nullptr);
}

TEST_F(CmOrderedArrayTest, IteratorStaysInside)
{
	CmOrderedArray empty;
	std::unique_ptr<CmIterator> iterator(empty.newIterator());
	EXPECT_TRUE(iterator->done());
	EXPECT_EQ(iterator->next(), nullptr);

	CmOrderedArray array;
	array.add(make(2));
	array.add(make(1));
	iterator.reset(array.newIterator());
	EXPECT_EQ(iterator->next(), array.at(0));
	EXPECT_EQ(iterator->next(), array.at(1));
	EXPECT_EQ(iterator->next(), nullptr);
	EXPECT_TRUE(iterator->done());
	// last stands on index 1. previous returns that element and then moves to index 0, where
	// current reads without moving, and skip(1) moves first and returns index 1.
	iterator->last();
	EXPECT_EQ(iterator->previous(), array.at(1));
	EXPECT_EQ(iterator->current(), array.at(0));
	EXPECT_EQ(iterator->skip(1), array.at(1));
}

TEST_F(CmOrderedArrayTest, OwnershipCopiesAndCapacity)
{
	CmOrderedArray owning;
	owning.setOwnership(CmContainer::kOwned);
	owning.add(new CmTestValue(3));
	owning.add(new CmTestValue(1));
	CmOrderedArray copy(owning);
	ASSERT_EQ(copy.count(), 2);
	// Copying an owning array clones its elements, since two owners of one object would both
	// release it.
	EXPECT_NE(copy.at(0), owning.at(0));
	EXPECT_EQ(contents(copy), (std::vector<int32>{1, 3}));

	CmOrderedArray shared;
	shared.setOwnership(CmContainer::kShared);
	CmTestValue* v = make(4);
	shared.add(v);
	EXPECT_EQ(v->getRefCount(), 2);
	// The assignment first gives up the shared reference, taking v from 2 back to 1, and also
	// takes over the ownership mode of the source.
	shared = copy;
	EXPECT_EQ(v->getRefCount(), 1);
	EXPECT_EQ(shared.getOwnership(), CmContainer::kOwned);

	// Lowering the capacity below the count drops elements from the end: 1, 3 becomes 1, and
	// capacity 0 empties the array.
	shared.setCapacity(1);
	EXPECT_EQ(contents(shared), std::vector<int32>{1});
	shared.setCapacity(0);
	EXPECT_EQ(shared.count(), 0);
	EXPECT_EQ(shared.getSize(), 0);

	// Sort after changing keys in place.
	CmOrderedArray array;
	CmTestValue* x = make(1);
	array.add(x);
	array.add(make(2));
	// The array does not notice a key changed from outside. It now holds 3, 2, and its order is
	// valid again only after sort.
	x->value = 3;
	array.sort();
	EXPECT_EQ(contents(array), (std::vector<int32>{2, 3}));
	IPtr<CmOrderedArray> cloned = owned(static_cast<CmOrderedArray*>(array.clone()));
	EXPECT_EQ(contents(*cloned), (std::vector<int32>{2, 3}));
}
