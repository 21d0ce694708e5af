/*
 * Checks three lists side by side: CmLinkedList, which can store an object more than once, and the
 * intrusive CmILinkedList and CmIDLinkedList, whose elements are themselves the links and so can
 * be in one list at a time. Tests build short lists and compare the stored addresses in order,
 * often from both ends, so a lost link or a stale tail shows. Bounds, equality and ownership rules
 * differ between the lists, and several tests pin down those differences.
 */
#include "base/CmIDLinkedList.h"
#include "base/CmILinkedList.h"
#include "base/CmLinkedList.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

// Intrusive elements with a number, equal and ordered by it.
template <class Link>
class Numbered : public Link
{
public:
	explicit Numbered(int32 value) : value(value) {}
	// The cast gives null for a null argument or another type, a Numbered over the other link type
	// included, so these compare as unequal.
	bool isEqual(const CmObject* other) const override
	{
		auto* that = dynamic_cast<const Numbered*>(other);
		return that && that->value == value;
	}
	// The argument must be a Numbered over the same link type, because the cast result is used
	// directly. Comparing instead of subtracting cannot overflow for values far apart.
	int32 compare(const CmObject* other) const override
	{
		int32 that = dynamic_cast<const Numbered*>(other)->value;
		return value < that ? -1 : value > that ? 1 : 0;
	}
	int32 value;
};
using INumber = Numbered<CmILink>;
using IDNumber = Numbered<CmIDLink>;

template <class T>
std::vector<CmObject*> elements(const CmContainer& container)
{
	std::vector<CmObject*> result;
	std::unique_ptr<CmIterator> iterator(container.newIterator());
	while(!iterator->done())
		result.push_back(iterator->next());
	return result;
}

// Starts at the tail, so it reveals a wrong tail or, in the doubly linked list, a wrong previous
// link that a forward walk would not show.
std::vector<CmObject*> linkedBackwards(const CmContainer& container)
{
	std::vector<CmObject*> result;
	std::unique_ptr<CmIterator> iterator(container.newIterator());
	iterator->last();
	while(!iterator->done())
		result.push_back(iterator->previous());
	return result;
}

std::vector<CmObject*> contents(const CmContainer& container)
{
	return elements<CmObject>(container);
}

// Owns the test objects; the lists under test hold them by plain pointer unless a test sets
// another ownership.
class CmLinkedListTest : public testing::Test
{
protected:
	// As a fixture member this outlives the lists declared in a test body, so their plain pointers
	// stay valid.
	std::vector<IPtr<CmObject>> keep;

	template <class T>
	T* make(int32 value)
	{
		T* object = new T(value);
		keep.push_back(owned<CmObject>(object));
		return object;
	}
	CmTestValue* value(int32 n) { return make<CmTestValue>(n); }
	INumber* ilink(int32 n) { return make<INumber>(n); }
	IDNumber* idlink(int32 n) { return make<IDNumber>(n); }
};

} // namespace

TEST_F(CmLinkedListTest, InsertAtUsesTheFirstLinkOfTheObjectAtThatPosition)
{
	CmTestValue* a = value(1);
	CmTestValue* b = value(2);
	CmTestValue* x = value(9);
	CmLinkedList list;
	list.add(a);
	list.add(b);
	list.add(a);
	// Position 2 holds a, and the insertion goes in front of a's first link, at position 0.
	// Position 4, equal to the count, appends; with five elements then stored, 6 is out of range.
	EXPECT_TRUE(list.insertAt(2, x));
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{x, a, b, a}));
	EXPECT_TRUE(list.insertAt(4, x));
	EXPECT_EQ(list.at(4), x);
	EXPECT_FALSE(list.insertAt(6, x));
	EXPECT_FALSE(list.insertAt(-1, x));
	EXPECT_FALSE(list.insertAt(0, nullptr));

	CmLinkedList other;
	other.add(a);
	other.add(b);
	other.add(a);
	EXPECT_TRUE(other.removeAt(2));
	EXPECT_EQ(contents(other), (std::vector<CmObject*>{b, a}));
	EXPECT_EQ(other.positionOf(a), 1);
	EXPECT_FALSE(other.removeAt(2));
}

TEST_F(CmLinkedListTest, ListOperations)
{
	CmTestValue* v[5];
	for(int32 i = 0; i < 5; i++)
		v[i] = value(i);
	CmLinkedList list;
	EXPECT_FALSE(list.add(nullptr));
	list.add(v[1]);
	list.addFirst(v[0]);
	EXPECT_TRUE(list.insertAfter(v[1], v[3]));
	EXPECT_TRUE(list.insertBefore(v[3], v[2]));
	EXPECT_FALSE(list.insertBefore(v[4], v[2]));
	EXPECT_FALSE(list.insertAfter(v[4], v[2]));
	// The tail follows an insertion behind it.
	EXPECT_TRUE(list.insertAfter(v[3], v[4]));
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{v[0], v[1], v[2], v[3], v[4]}));
	EXPECT_EQ(linkedBackwards(list), (std::vector<CmObject*>{v[4], v[3], v[2], v[1], v[0]}));

	// Equal to v[3] but a different object: find, containsEqual, countEqual and both index
	// searches accept it, while contains and remove compare addresses.
	CmTestValue probe(3);
	EXPECT_EQ(list.find(&probe), v[3]);
	EXPECT_TRUE(list.containsEqual(&probe));
	EXPECT_FALSE(list.contains(&probe));
	EXPECT_EQ(list.countEqual(&probe), 1);
	EXPECT_EQ(list.indexOfEqual(&probe), 3);
	EXPECT_EQ(list.indexOf(&probe), 3);
	EXPECT_FALSE(list.remove(&probe));

	EXPECT_EQ(list.removeLast(), v[4]);
	EXPECT_EQ(list.removeFirst(), v[0]);
	EXPECT_EQ(list.count(), 3);
	list.add(v[4]);
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{v[1], v[2], v[3], v[4]}));

	std::unique_ptr<CmIterator> it(list.newIterator());
	// The iterator now stands on v[2] at position 1 and stays there through both insertions, so
	// remove(*it) takes out v[2] and not a new neighbour.
	it->next();
	EXPECT_EQ(list.positionOfCurrent(*it), 1);
	EXPECT_TRUE(list.insertBeforeCurrent(*it, v[0]));
	EXPECT_TRUE(list.insertAfterCurrent(*it, v[0]));
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{v[1], v[0], v[2], v[0], v[3], v[4]}));
	EXPECT_TRUE(list.remove(*it));
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{v[1], v[0], v[0], v[3], v[4]}));

	EXPECT_TRUE(list.replaceAt(0, v[2]));
	EXPECT_FALSE(list.replaceAt(5, v[2]));
	EXPECT_EQ(list.at(0), v[2]);
	EXPECT_EQ(list.at(5), nullptr);
	EXPECT_EQ(list.at(-1), nullptr);

	list.removeAll();
	EXPECT_TRUE(list.isEmpty());
	EXPECT_EQ(list.removeFirst(), nullptr);
	EXPECT_EQ(list.removeLast(), nullptr);
	// A tail left over from before removeAll would lose this element.
	list.add(v[1]);
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{v[1]}));
}

TEST_F(CmLinkedListTest, AddSortedPlacesEqualElementsAsTold)
{
	CmTestValue* one = value(1);
	CmTestValue* three = value(3);
	CmTestValue* two = value(2);
	CmTestValue* three2 = value(3);
	CmTestValue* one2 = value(1);
	CmLinkedList list;
	// An element equal to the head goes in front of it, one equal to a later element goes behind.
	// The list grows as 3; 1, 3; 1, 2, 3; then the second 3 lands at the end and the second 1 at
	// the start.
	list.addSorted(three);
	list.addSorted(one);
	list.addSorted(two);
	list.addSorted(three2);
	list.addSorted(one2);
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{one2, one, two, three, three2}));

	// Equal to an element in between: after it.
	CmTestValue* two2 = value(2);
	list.addSorted(two2);
	EXPECT_EQ(list.at(3), two2);

	CmIDLinkedList dlist;
	IDNumber* d1 = idlink(1);
	IDNumber* d3 = idlink(3);
	IDNumber* d2 = idlink(2);
	IDNumber* d3b = idlink(3);
	IDNumber* d1b = idlink(1);
	for(IDNumber* element : {d1, d3, d2, d3b, d1b})
		dlist.addSorted(element);
	EXPECT_EQ(contents(dlist), (std::vector<CmObject*>{d1b, d1, d2, d3, d3b}));
	dlist.removeAll();
}

TEST_F(CmLinkedListTest, OwnershipOfTheLists)
{
	CmTestValue* shared = value(1);
	{
		CmLinkedList list;
		list.setOwnership(CmContainer::kShared);
		list.add(shared);
		EXPECT_EQ(shared->getRefCount(), 2);
		list.remove(shared);
		EXPECT_EQ(shared->getRefCount(), 1);
		list.add(shared);
		list.add(shared);
		EXPECT_EQ(shared->getRefCount(), 3);
	}
	EXPECT_EQ(shared->getRefCount(), 1);

	// An owning list hands removeFirst's element over with its reference.
	CmLinkedList owning;
	owning.setOwnership(CmContainer::kOwned);
	auto* adopted = new CmTestValue(7);
	owning.add(adopted);
	// The list adopts the creation reference, and this second one belongs to the test. removeFirst
	// passes the list's reference to the caller, so the count stays 2.
	adopted->addRef();
	CmObject* taken = owning.removeFirst();
	EXPECT_EQ(taken, adopted);
	EXPECT_EQ(adopted->getRefCount(), 2);
	EXPECT_TRUE(owning.isEmpty());
	taken->release();
	adopted->addRef();
	owning.add(adopted);
	EXPECT_TRUE(owning.replaceAt(0, new CmTestValue(8)));
	EXPECT_EQ(adopted->getRefCount(), 1);
	adopted->release();

	// Copies into an owning list are clones.
	CmLinkedList source;
	source.add(shared);
	CmLinkedList copy;
	copy.setOwnership(CmContainer::kOwned);
	// addAll clones into an owning list, whereas appendAll below stores the very same pointer.
	copy.addAll(source);
	EXPECT_NE(copy.at(0), shared);
	EXPECT_TRUE(copy.at(0)->isEqual(shared));
	std::unique_ptr<CmLinkedList> clone(static_cast<CmLinkedList*>(source.clone()));
	EXPECT_EQ(clone->at(0), shared);
	clone.release()->release();

	CmLinkedList appended;
	appended.setOwnership(CmContainer::kOwned);
	appended.appendAll(source);
	EXPECT_EQ(appended.at(0), shared);
	// The fixture holds the reference to shared. Switching back to plain before the destructor
	// runs keeps the list from releasing a reference it never took.
	appended.setOwnership(CmContainer::kPlain);
}

TEST_F(CmLinkedListTest, IntrusiveSearchesMissButTheLinkSearchesFind)
{
	INumber* a = ilink(1);
	INumber* b = ilink(2);
	CmILinkedList list;
	list.add(a);
	list.add(b);
	// The general searches report nothing for an intrusive list, even for an element it holds; the
	// calls with Link in their names do find it. contains and indexOfEqual work here as well.
	EXPECT_EQ(list.find(a), nullptr);
	EXPECT_FALSE(list.containsEqual(a));
	EXPECT_EQ(list.countEqual(a), 0);
	EXPECT_EQ(list.findLink(a), a);
	EXPECT_TRUE(list.containsEqualLink(b));
	EXPECT_EQ(list.countEqualLink(b), 1);
	EXPECT_TRUE(list.contains(b));
	EXPECT_EQ(list.indexOfEqual(b), 1);

	CmIDLinkedList dlist;
	IDNumber* c = idlink(3);
	dlist.add(c);
	EXPECT_EQ(dlist.find(c), nullptr);
	EXPECT_FALSE(dlist.containsEqual(c));
	EXPECT_EQ(dlist.countEqual(c), 0);
	EXPECT_EQ(dlist.findLink(c), c);
	EXPECT_EQ(dlist.countEqualLink(c), 1);

	dlist.removeAll();
	list.removeAll();
}

TEST_F(CmLinkedListTest, IntrusiveListOperations)
{
	INumber* e[5];
	for(int32 i = 0; i < 5; i++)
		e[i] = ilink(i);
	CmILinkedList list;
	// This list inserts only in front of an existing element, so a position equal to the count is
	// refused: 0 when empty, 1 with one element. CmLinkedList and CmIDLinkedList append in that
	// case.
	EXPECT_FALSE(list.insertAt(0, e[0]));
	list.add(e[1]);
	EXPECT_FALSE(list.insertAt(1, e[0]));
	EXPECT_TRUE(list.insertAt(0, e[0]));
	list.add(e[3]);
	EXPECT_TRUE(list.insertAt(2, e[2]));
	EXPECT_TRUE(list.insertAfter(e[3], e[4]));
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{e[0], e[1], e[2], e[3], e[4]}));
	EXPECT_EQ(list.getTail(), e[4]);
	EXPECT_EQ(linkedBackwards(list), (std::vector<CmObject*>{e[4], e[3], e[2], e[1], e[0]}));

	// An element already in the list cannot be added again.
	EXPECT_FALSE(list.add(e[4]));
	EXPECT_FALSE(list.add(e[2]));
	EXPECT_FALSE(list.add(value(3)));

	EXPECT_TRUE(list.unlink(e[2]));
	// Unlinking clears the pointer, which lets e[2] be put into a list again later.
	EXPECT_EQ(e[2]->getNext(), nullptr);
	EXPECT_FALSE(list.unlink(e[2]));
	EXPECT_TRUE(list.remove(e[4]));
	EXPECT_EQ(list.getTail(), e[3]);
	EXPECT_FALSE(list.remove(e[4]));

	// The list is e[0], e[1], e[3]. Position 0 is refused, although e[2] is free; position 2
	// works, and the tail follows to e[2].
	EXPECT_FALSE(list.replaceAt(0, e[2]));
	EXPECT_TRUE(list.replaceAt(2, e[2]));
	EXPECT_EQ(list.getTail(), e[2]);
	EXPECT_EQ(e[3]->getNext(), nullptr);
	EXPECT_EQ(contents(list), (std::vector<CmObject*>{e[0], e[1], e[2]}));

	EXPECT_EQ(list.removeLast(), e[2]);
	EXPECT_EQ(list.removeFirst(), e[0]);
	EXPECT_EQ(e[0]->getNext(), nullptr);
	EXPECT_EQ(list.count(), 1);
	EXPECT_TRUE(list.removeAt(0));
	EXPECT_TRUE(list.isEmpty());
	EXPECT_EQ(list.getTail(), nullptr);
}

TEST_F(CmLinkedListTest, DoublyLinkedIntrusiveList)
{
	IDNumber* a = idlink(1);
	IDNumber* b = idlink(2);
	IDNumber* c = idlink(3);
	CmIDLinkedList first;
	CmIDLinkedList second;
	first.add(a);
	first.add(b);
	second.add(c);
	// The links move over rather than being copied, so second ends up empty.
	first.appendList(second);
	EXPECT_EQ(contents(first), (std::vector<CmObject*>{a, b, c}));
	EXPECT_TRUE(second.isEmpty());
	EXPECT_EQ(second.getHead(), nullptr);

	std::unique_ptr<CmIterator> it(first.newIterator());
	it->last();
	EXPECT_EQ(it->previous(), c);
	EXPECT_EQ(it->current(), b);

	// seek stands on a link at once and becomes done for anything else.
	EXPECT_TRUE(it->seek(a));
	EXPECT_EQ(it->current(), a);
	CmObject plain;
	// seek returns true even for an object that is not a link, so done() has to be asked.
	EXPECT_TRUE(it->seek(&plain));
	EXPECT_TRUE(it->done());

	// Out in one step, from anywhere.
	EXPECT_TRUE(first.unlink(b));
	EXPECT_EQ(b->getNext(), nullptr);
	EXPECT_EQ(b->getPrevious(), nullptr);
	EXPECT_FALSE(first.unlink(b));
	EXPECT_EQ(linkedBackwards(first), (std::vector<CmObject*>{c, a}));
	EXPECT_TRUE(first.insertBefore(c, b));
	EXPECT_TRUE(first.insertAt(0, idlink(0)));
	EXPECT_TRUE(first.insertAt(4, idlink(4)));
	EXPECT_FALSE(first.insertAt(6, idlink(6)));
	EXPECT_EQ(first.count(), 5);
	IDNumber* replacement = idlink(7);
	// Replacing either end has to move the list's own head or tail as well as the neighbour's
	// link; the backward walk must end on the new head.
	EXPECT_TRUE(first.replaceAt(4, replacement));
	EXPECT_EQ(first.getTail(), replacement);
	EXPECT_TRUE(first.replaceAt(0, idlink(8)));
	EXPECT_EQ(linkedBackwards(first).back(), first.getHead());

	second.add(idlink(20));
	second.prependList(first);
	EXPECT_EQ(second.count(), 6);
	EXPECT_EQ(second.at(1), a);
	EXPECT_EQ(static_cast<IDNumber*>(second.getTail())->value, 20);

	first.moveFrom(second);
	EXPECT_EQ(first.count(), 6);
	EXPECT_TRUE(second.isEmpty());
	second.add(idlink(30));
	first.swapWith(second);
	EXPECT_EQ(first.count(), 1);
	EXPECT_EQ(second.count(), 6);
	// Removed ends come back with their outward links cleared, and the four elements left must not
	// point beyond either end.
	EXPECT_EQ(second.removeFirst()->getNext(), nullptr);
	EXPECT_EQ(second.removeLast()->getPrevious(), nullptr);
	EXPECT_EQ(second.count(), 4);
	EXPECT_EQ(second.getHead()->getPrevious(), nullptr);
	EXPECT_EQ(second.getTail()->getNext(), nullptr);
	first.removeAll();
	second.removeAll();
}

TEST_F(CmLinkedListTest, RemovingByEqualityAndCopies)
{
	INumber* a = ilink(1);
	INumber* b = ilink(2);
	CmILinkedList list;
	list.add(a);
	list.add(b);
	EXPECT_TRUE(list.remove(b));
	INumber stranger(5);
	EXPECT_FALSE(list.remove(&stranger));
	EXPECT_EQ(list.count(), 1);

	// Copies into an owning intrusive list are fresh links.
	CmILinkedList copy;
	copy.setOwnership(CmContainer::kOwned);
	// One link cannot sit in two lists, so the copy needs a link of its own.
	copy.addAll(list);
	EXPECT_EQ(copy.count(), 1);
	EXPECT_NE(copy.at(0), a);
	list.removeAll();

	CmIDLinkedList shared;
	shared.setOwnership(CmContainer::kShared);
	IDNumber* d = idlink(4);
	shared.add(d);
	EXPECT_EQ(d->getRefCount(), 2);
	// The list's reference passes to the caller, so the count stays 2 until the release.
	CmIDLink* taken = shared.removeLast();
	EXPECT_EQ(d->getRefCount(), 2);
	taken->release();
	shared.add(d);
	shared.removeAll();
	EXPECT_EQ(d->getRefCount(), 1);
}
