/*
 * Exercises an array of object pointers together with its iterator, filters and the key and value
 * pair class. Three ownership modes run through the tests: plain holds bare pointers, shared
 * retains what it is given, and owned takes over the caller's reference and clones when copied.
 * The fixture keeps one reference to each value it makes, so a reference count of 1 means that no
 * container holds the object. Many calls come in two kinds, one going by object identity and one
 * by equal value, and the tests make equal but separate objects to tell them apart.
 */
#include "base/CmArray.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

// Values kept alive by the fixture; containers under test hold them by plain pointer or by
// the references their ownership asks for.
class CmArrayTest : public testing::Test
{
protected:
	std::vector<IPtr<CmTestValue>> values;

	// The returned pointer stays valid until the fixture is destroyed, even after a container has
	// released its own reference.
	CmTestValue* make(int32 value)
	{
		values.push_back(owned(new CmTestValue(value)));
		return values.back();
	}

	static std::vector<int32> contents(const CmContainer& container)
	{
		std::vector<int32> result;
		// The caller owns the iterator that newIterator() returns, hence the unique_ptr.
		std::unique_ptr<CmIterator> iterator(container.newIterator());
		while(!iterator->done())
			result.push_back(static_cast<CmTestValue*>(iterator->next())->value);
		return result;
	}

	void fill(CmArray& array, std::initializer_list<int32> numbers)
	{
		for(int32 n : numbers)
			array.add(make(n));
	}
};

// Works in two modes. With an accept value it matches only that value; otherwise it returns false
// at stopAt, which ends a walk. -1 marks an argument as unused, so an accept value must not be
// negative. The value that stops the walk is still recorded.
class Collect : public CmObjectFilter
{
public:
	explicit Collect(int32 stopAt = -1, int32 accept = -1) : stopAt(stopAt), accept(accept) {}
	bool matches(CmObject* object) override
	{
		int32 value = static_cast<CmTestValue*>(object)->value;
		seen.push_back(value);
		if(accept >= 0)
			return value == accept;
		return value != stopAt;
	}
	int32 stopAt;
	int32 accept;
	std::vector<int32> seen;
};

} // namespace

TEST_F(CmArrayTest, ClassIdentityAndRegistration)
{
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createInstance("CmArray"));
	// The IPtr above holds the object's reference, so this plain pointer lives as long as it does.
	auto* array = static_cast<CmArray*>(CmObject::fromUnknown(made));
	ASSERT_NE(array, nullptr);
	EXPECT_EQ(array->getGrowStep(), -1);
	EXPECT_EQ(array->getCapacity(), 0);
	for(const char8* name : {"CmArray", "CmContainer", "CmObject", "FObject"})
		EXPECT_TRUE(array->isTypeOf(name, true)) << name;
	EXPECT_FALSE(array->isTypeOf("CmContainer", false));
	EXPECT_EQ(array->getMetaClass(), &CmArray::classRecord);
	// The abstract base is known by name but cannot be made.
	EXPECT_NE(ClassFactory::instance()->findByName("CmContainer"), nullptr);
	EXPECT_EQ(ClassFactory::instance()->createInstance("CmContainer"), nullptr);
	IPtr<FUnknown> association = owned(ClassFactory::instance()->createInstance("CmAssociation"));
	EXPECT_NE(CmObject::fromUnknown(association), nullptr);
}

TEST_F(CmArrayTest, GrowthRules)
{
	// A step of -1 doubles the slots, starting with 10 for an empty array; the eleventh element
	// takes it to 20. getSize() tells the slots, count() the elements.
	CmArray doubling(0, -1);
	doubling.add(make(1));
	EXPECT_EQ(doubling.getSize(), 10);
	for(int i = 2; i <= 11; i++)
		doubling.add(make(i));
	EXPECT_EQ(doubling.getSize(), 20);
	EXPECT_EQ(doubling.count(), 11);

	// A step of 0 fixes the capacity. Adding and inserting then fail once both slots are taken,
	// and the contents stay as they were.
	CmArray fixed(2, 0);
	EXPECT_TRUE(fixed.add(make(1)));
	EXPECT_TRUE(fixed.add(make(2)));
	EXPECT_FALSE(fixed.add(make(3)));
	EXPECT_FALSE(fixed.insertAt(0, make(3)));
	EXPECT_EQ(contents(fixed), (std::vector<int32>{1, 2}));

	CmArray stepping(5, 5);
	for(int i = 0; i < 6; i++)
		stepping.add(make(i));
	EXPECT_EQ(stepping.getSize(), 10);
	// Null is refused although four of the ten slots are free.
	EXPECT_FALSE(stepping.add(nullptr));
}

TEST_F(CmArrayTest, RemovalShiftsAndClearsTheFreedSlot)
{
	CmArray array;
	fill(array, {1, 2, 3});
	EXPECT_TRUE(array.removeAt(0));
	EXPECT_EQ(contents(array), (std::vector<int32>{2, 3}));
	EXPECT_EQ(array.getItems()[2], nullptr);
	EXPECT_FALSE(array.removeAt(2));
	EXPECT_FALSE(array.removeAt(-1));
	EXPECT_EQ(array.at(2), nullptr);
	EXPECT_EQ(array.at(-1), nullptr);
	EXPECT_FALSE(array.remove(make(2)));  // equal, but not the same object
	EXPECT_TRUE(array.remove(array.at(1)));
	EXPECT_EQ(contents(array), (std::vector<int32>{2}));
	EXPECT_FALSE(array.remove(nullptr));
}

TEST_F(CmArrayTest, ReferenceCountsFollowTheOwnership)
{
	CmTestValue* a = make(1);
	CmTestValue* b = make(2);
	{
		CmArray plain;
		plain.add(a);
		EXPECT_EQ(a->getRefCount(), 1);
		plain.removeAll();
		EXPECT_EQ(a->getRefCount(), 1);
	}
	{
		CmArray shared;
		// Set while the array is still empty, so what is added from here on is retained.
		shared.setOwnership(CmContainer::kShared);
		shared.add(a);
		shared.insertAt(0, b);
		EXPECT_EQ(a->getRefCount(), 2);
		EXPECT_EQ(b->getRefCount(), 2);
		shared.remove(a);
		EXPECT_EQ(a->getRefCount(), 1);
		// The array holds only b at this point. Replacing releases b and retains a, so the two
		// counts trade places.
		shared.replaceAt(0, a);
		EXPECT_EQ(a->getRefCount(), 2);
		EXPECT_EQ(b->getRefCount(), 1);
	}
	EXPECT_EQ(a->getRefCount(), 1);
	{
		CmArray owning;
		owning.setOwnership(CmContainer::kOwned);
		// An owned array adds no reference but uses up the one it is handed. The extra addRef()
		// pays for that and leaves the fixture's own reference alone.
		a->addRef();
		b->addRef();
		owning.add(a);
		owning.add(b);
		EXPECT_EQ(a->getRefCount(), 2);
		int32 capacity = owning.getSize();
		owning.removeAll();
		EXPECT_EQ(a->getRefCount(), 1);
		EXPECT_EQ(b->getRefCount(), 1);
		// removeAll() releases the elements but keeps the slots.
		EXPECT_EQ(owning.getSize(), capacity);
		b->addRef();
		owning.add(b);
	}
	// Destroying the array released the element still in it.
	EXPECT_EQ(b->getRefCount(), 1);
}

TEST_F(CmArrayTest, CopiesCloneOnlyWhenOwning)
{
	CmArray source;
	fill(source, {1, 2});
	source.setOwnership(CmContainer::kShared);
	// Changing the ownership does not retain elements that are already there, so the references a
	// shared array will release are added by hand.
	source.at(0)->addRef();
	source.at(1)->addRef();

	CmArray sharedCopy(source);
	EXPECT_EQ(sharedCopy.getOwnership(), CmContainer::kShared);
	EXPECT_EQ(sharedCopy.at(0), source.at(0));
	// One reference each for the fixture, the source and the copy.
	EXPECT_EQ(source.at(0)->getRefCount(), 3);

	CmArray owningSource;
	owningSource.setOwnership(CmContainer::kOwned);
	// The new object's first reference goes to the array, so nothing else has to release it.
	owningSource.add(new CmTestValue(5));
	CmArray owningCopy(owningSource);
	ASSERT_EQ(owningCopy.count(), 1);
	EXPECT_NE(owningCopy.at(0), owningSource.at(0));
	EXPECT_TRUE(owningCopy.at(0)->isEqual(owningSource.at(0)));

	IPtr<CmArray> cloned = owned(static_cast<CmArray*>(owningSource.clone()));
	EXPECT_EQ(cloned->count(), 1);
	EXPECT_NE(cloned->at(0), owningSource.at(0));

	CmArray assigned(3, 7);
	fill(assigned, {9});
	// The target's earlier element and its step of 7 give way to those of the source.
	assigned = owningSource;
	EXPECT_EQ(assigned.getGrowStep(), owningSource.getGrowStep());
	EXPECT_EQ(contents(assigned), std::vector<int32>{5});
	assigned = *&assigned; // assigned to itself
	EXPECT_EQ(contents(assigned), std::vector<int32>{5});

	// The cast selects the constructor for a general container instead of the copy constructor.
	// That one makes as many slots as there are elements and uses a step of 10.
	CmArray fromContainer(static_cast<const CmContainer&>(source));
	EXPECT_EQ(fromContainer.getGrowStep(), 10);
	EXPECT_EQ(fromContainer.getSize(), 2);
}

TEST_F(CmArrayTest, SortedInsertion)
{
	CmArray array;
	fill(array, {1, 3});
	CmTestValue* two = make(2);
	EXPECT_EQ(array.findInsertPosition(two), 1);
	EXPECT_TRUE(array.insertSorted(two));
	EXPECT_EQ(contents(array), (std::vector<int32>{1, 2, 3}));

	// An element equal to one in the middle goes behind it.
	CmTestValue* otherTwo = make(2);
	array.insertSorted(otherTwo);
	EXPECT_EQ(array.at(1), two);
	EXPECT_EQ(array.at(2), otherTwo);

	struct Case
	{
		int32 value;
		int32 position;
	} cases[] = {{0, 0}, {1, 0}, {3, 4}, {4, 4}, {2, 3}};
	for(const Case& c : cases)
		EXPECT_EQ(array.findInsertPosition(make(c.value)), c.position) << c.value;
	EXPECT_EQ(array.findInsertPosition(nullptr), -1);
	EXPECT_EQ(CmArray().findInsertPosition(make(1)), 0);
	EXPECT_FALSE(array.insertSorted(nullptr));
}

TEST_F(CmArrayTest, MergeSortedAgreesWithASortedCopy)
{
	// The fixed seed makes the rounds repeat exactly, so a failing round number can be reproduced.
	std::mt19937 random(7);
	for(int round = 0; round < 50; round++)
	{
		CmArray array;
		CmArray incoming;
		std::vector<int32> expected;
		// Lengths run from 0 to 11, so empty arrays on either side are possible.
		int32 n = static_cast<int32>(random() % 12);
		int32 m = static_cast<int32>(random() % 12);
		std::vector<int32> a, b;
		for(int32 i = 0; i < n; i++)
			a.push_back(static_cast<int32>(random() % 20));
		for(int32 i = 0; i < m; i++)
			b.push_back(static_cast<int32>(random() % 20) + (round % 3 == 1 ? 30 : round % 3 == 2 ? -30 : 0));
		std::sort(a.begin(), a.end());
		std::sort(b.begin(), b.end());
		for(int32 v : a)
			array.add(make(v));
		for(int32 v : b)
			incoming.add(make(v));
		expected = a;
		expected.insert(expected.end(), b.begin(), b.end());
		std::sort(expected.begin(), expected.end());
		// Both arrays are in order beforehand, as the merge requires. The expected result comes
		// from sorting the joined values independently.
		ASSERT_TRUE(array.mergeSorted(incoming));
		EXPECT_EQ(contents(array), expected) << "round " << round;
	}
}

TEST_F(CmArrayTest, MergeRetainsPerOwnership)
{
	CmArray array;
	array.setOwnership(CmContainer::kShared);
	CmArray incoming;
	CmTestValue* one = make(1);
	incoming.add(one);
	array.mergeSorted(incoming);
	// The shared target retains the merged element; the plain array it came from holds no
	// reference.
	EXPECT_EQ(one->getRefCount(), 2);
	array.removeAll();
}

TEST_F(CmArrayTest, IndexOperations)
{
	CmArray array;
	fill(array, {4, 5, 6});
	EXPECT_FALSE(array.swap(0, 3));
	EXPECT_TRUE(array.swap(1, 1));
	EXPECT_TRUE(array.swap(0, 2));
	EXPECT_EQ(contents(array), (std::vector<int32>{6, 5, 4}));
	array.sort();
	EXPECT_EQ(contents(array), (std::vector<int32>{4, 5, 6}));

	CmTestValue* five = make(5);
	// The new five equals the stored one but is a different object: indexOfEqual() and indexOf()
	// find it by value, positionOf() looks for the object itself.
	EXPECT_EQ(array.indexOfEqual(five), 1);
	EXPECT_EQ(array.positionOf(five), -1);
	EXPECT_EQ(array.positionOf(array.at(2)), 2);
	EXPECT_EQ(array.indexOf(five), 1);
	EXPECT_EQ(array.indexOf(make(7)), -1);
	EXPECT_EQ(array.indexOf(nullptr), -1);
	EXPECT_EQ(array.find(five), array.at(1));
	EXPECT_TRUE(array.containsEqual(five));
	EXPECT_FALSE(array.contains(five));
	EXPECT_EQ(array.countEqual(five), 1);

	EXPECT_TRUE(array.insertBeforeEqual(five, make(9)));
	EXPECT_EQ(contents(array), (std::vector<int32>{4, 9, 5, 6}));
	EXPECT_FALSE(array.insertBeforeEqual(make(42), make(1)));
	// An index may be at most the count, here 4, where inserting appends. Free slots beyond that
	// do not make a higher index valid.
	EXPECT_FALSE(array.insertAt(5, make(1)));
	EXPECT_TRUE(array.insertAt(4, make(1)));
	EXPECT_FALSE(array.replaceAt(5, make(1)));
	EXPECT_FALSE(array.replaceAt(0, nullptr));

	CmArray more;
	fill(more, {7, 8});
	array.appendAll(more);
	EXPECT_EQ(array.getSize(), 10);  // room enough: no new slots
	EXPECT_EQ(contents(array), (std::vector<int32>{4, 9, 5, 6, 1, 7, 8}));

	// Cutting the capacity below the count drops elements from the end; a capacity of 0 gives up
	// the slots too.
	array.setCapacity(3);
	EXPECT_EQ(contents(array), (std::vector<int32>{4, 9, 5}));
	EXPECT_EQ(array.getSize(), 3);
	array.setCapacity(0);
	EXPECT_EQ(array.count(), 0);
	EXPECT_EQ(array.getItems(), nullptr);
}

TEST_F(CmArrayTest, SetCapacityReleasesDroppedElements)
{
	CmArray array;
	array.setOwnership(CmContainer::kShared);
	fill(array, {1, 2, 3});
	// This pointer may be used after the element is dropped because the fixture still holds a
	// reference.
	CmObject* last = array.at(2);
	EXPECT_EQ(last->getRefCount(), 2);
	array.setCapacity(2);
	EXPECT_EQ(last->getRefCount(), 1);
	array.removeAll();
}

TEST_F(CmArrayTest, Iterator)
{
	CmArray single;
	fill(single, {1});
	std::unique_ptr<CmIterator> iterator(single.newIterator());
	// Returns the current element before stepping back. From the first element that step leaves
	// the array, so the iterator is done and yields null.
	EXPECT_EQ(iterator->previous(), single.at(0));
	EXPECT_TRUE(iterator->done());
	EXPECT_EQ(iterator->next(), nullptr);
	EXPECT_EQ(iterator->current(), nullptr);

	CmArray array;
	fill(array, {1, 2, 3, 4});
	iterator.reset(array.newIterator());
	EXPECT_EQ(iterator->skip(2), array.at(2));
	EXPECT_EQ(iterator->back(1), array.at(1));
	// Skipping past the end finishes the iterator, but last() makes it usable again.
	EXPECT_EQ(iterator->skip(5), nullptr);
	EXPECT_TRUE(iterator->done());
	iterator->last();
	EXPECT_EQ(iterator->current(), array.at(3));
	EXPECT_TRUE(iterator->seek(array.at(1)));
	EXPECT_EQ(iterator->current(), array.at(1));
	// An equal value is not enough for seek(). The call still returns true, and only done() shows
	// that the object was not found.
	EXPECT_TRUE(iterator->seek(make(2)));
	EXPECT_TRUE(iterator->done());

	iterator->first();
	CmTestValue* three = make(3);
	// The search returns the match and leaves the iterator one element further, so repeated calls
	// go from match to match.
	EXPECT_EQ(iterator->findNext(three), array.at(2));
	EXPECT_EQ(iterator->current(), array.at(3));
	EXPECT_EQ(iterator->findNext(three), nullptr);
	iterator->last();
	EXPECT_EQ(iterator->findPrevious(make(1)), array.at(0));

	// Removing through the iterator leaves it on the element that followed.
	iterator->first();
	iterator->next();
	EXPECT_EQ(array.positionOfCurrent(*iterator), 1);
	EXPECT_TRUE(array.remove(*iterator));
	// Taking 2 out of 1, 2, 3, 4 moves 3 into index 1, where the iterator already stands.
	EXPECT_EQ(static_cast<CmTestValue*>(iterator->current())->value, 3);
}

TEST_F(CmArrayTest, BulkOperations)
{
	CmArray source;
	fill(source, {1, 2, 3});
	CmArray target;
	target.setOwnership(CmContainer::kShared);
	// The flag overrides the ownership: with false not even a shared array retains what it is
	// given.
	target.addAllRetained(source, false);
	EXPECT_EQ(source.at(0)->getRefCount(), 1);
	// The container holds no reference of its own now: empty it without releasing.
	target.setOwnership(CmContainer::kPlain);
	target.removeAll();

	CmArray plain;
	plain.addAllRetained(source, true);
	EXPECT_EQ(source.at(0)->getRefCount(), 2);
	// A plain array never releases its elements, so the references requested with true are given
	// back by hand.
	for(int32 i = 0; i < 3; i++)
		plain.at(i)->release();

	CmArray some;
	some.add(source.at(1));
	// Missing is decided by identity: the array already holds the source's second object, so only
	// the first and third follow it.
	some.addAllMissing(source);
	EXPECT_EQ(contents(some), (std::vector<int32>{2, 1, 3}));
	CmArray equal;
	fill(equal, {3});
	equal.addAllMissingEqual(source);
	EXPECT_EQ(contents(equal), (std::vector<int32>{3, 1, 2}));

	CmArray doubles;
	fill(doubles, {1, 2, 1, 3, 1});
	CmArray ones;
	fill(ones, {1});
	// One equal element in the argument removes all three occurrences of 1, not just the first.
	doubles.removeAllEqual(ones);
	EXPECT_EQ(contents(doubles), (std::vector<int32>{2, 3}));
	doubles.removeAllOf(source);  // equal values, other objects: nothing goes
	EXPECT_EQ(doubles.count(), 2);
	some.removeAllOf(source);
	EXPECT_TRUE(some.isEmpty());

	CmArray owning;
	owning.setOwnership(CmContainer::kOwned);
	// Adding from another container to an owned array clones the elements, so the source's objects
	// are left untouched.
	owning.addAll(source);
	EXPECT_NE(owning.at(0), source.at(0));
	EXPECT_EQ(contents(owning), (std::vector<int32>{1, 2, 3}));
}

TEST_F(CmArrayTest, FilteredWalks)
{
	CmArray array;
	fill(array, {1, 2, 3, 2});
	Collect stopAtTwo(2);
	array.forEach(stopAtTwo);
	EXPECT_EQ(stopAtTwo.seen, (std::vector<int32>{1, 2}));

	Collect acceptTwo(-1, 2);
	EXPECT_EQ(array.findMatching(acceptTwo), array.at(1));
	// Searches from the end, so the later of the two equal values is found.
	EXPECT_EQ(array.findLastMatching(acceptTwo), array.at(3));
	Collect acceptNine(-1, 9);
	EXPECT_EQ(array.findMatching(acceptNine), nullptr);

	CmArray target;
	EXPECT_TRUE(array.collectMatching(acceptTwo, target));
	EXPECT_EQ(contents(target), (std::vector<int32>{2, 2}));
	// The result tells whether this call matched something; the target still holds two elements
	// from the call before.
	EXPECT_FALSE(array.collectMatching(acceptNine, target));
}

TEST_F(CmArrayTest, Association)
{
	CmTestValue* key = make(1);
	CmTestValue* value = make(2);
	IPtr<CmAssociation> a = owned(new CmAssociation(key, value));
	IPtr<CmAssociation> b = owned(new CmAssociation(make(1), make(3)));
	IPtr<CmAssociation> nullKey = owned(new CmAssociation(nullptr, value));
	// The pair keeps plain pointers and does not retain its key.
	EXPECT_EQ(key->getRefCount(), 1);
	// Key 1 is paired with 2 here and with 3 there: comparing and hashing go by the key alone.
	EXPECT_TRUE(a->isEqual(b));
	EXPECT_EQ(a->compare(b), 0);
	EXPECT_EQ(a->hash(7), key->hash(7));
	EXPECT_FALSE(a->isEqual(key));
	EXPECT_EQ(a->compare(key), -1);
	// A pair without a key equals nothing, not even itself, and compares as smaller, yet its hash
	// still stays within the range asked for.
	EXPECT_FALSE(nullKey->isEqual(nullKey));
	EXPECT_EQ(nullKey->compare(a), -1);
	EXPECT_LT(nullKey->hash(5), 5u);

	IPtr<CmAssociation> copy = owned(static_cast<CmAssociation*>(a->clone()));
	EXPECT_NE(copy->key, key);
	EXPECT_TRUE(copy->key->isEqual(key));
	EXPECT_NE(copy->value, value);
	// Cloning made a new key and a new value, and the pair does not release them, so this is left
	// to the caller.
	copy->key->release();
	copy->value->release();
	CmAssociation empty;
	CmAssociation emptyCopy(empty);
	EXPECT_EQ(emptyCopy.key, nullptr);
}
