// Binary round trips of the lists, queues, stacks and hash tables.

#include "base/CmArray.h"
#include "base/CmDLinkedList.h"
#include "base/CmHashTable.h"
#include "base/CmIDLinkedList.h"
#include "base/CmILinkedList.h"
#include "base/CmLinkedList.h"
#include "base/CmQueue.h"
#include "base/CmStack.h"

#include "CmTestValue.h"
#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

// Writes the object into a memory stream and reads it back from the start. The reference that
// readObject hands over passes into the returned IPtr, so callers release nothing. A failed write
// is only a non-fatal expectation here and the read still runs, which is why callers assert the
// result before they use it.
IPtr<CmObject> listArchiveRoundTrip(CmObject* object)
{
	FMemoryStream stream;
	{
		// The inner scope ends the writer before the stream is rewound, so nothing it does on
		// destruction can move the position the reader starts from.
		FNewArchive out(&stream, true);
		EXPECT_TRUE(out.writeObject(object));
		EXPECT_EQ(out.checkResult(), 0);
	}
	stream.rewind();
	FNewArchive in(&stream, false);
	return owned(in.readObject("CmObject"));
}

// Lists the numbers in the order of the container's own iterator. The cast is unchecked, so the
// container may hold nothing but CmTestValue objects. An empty container gives an empty vector.
std::vector<int32> values(const CmContainer& container)
{
	std::vector<int32> result;
	std::unique_ptr<CmIterator> it(container.newIterator());
	while(!it->done())
		result.push_back(static_cast<CmTestValue*>(it->next())->value);
	return result;
}

template <class List>
void fillOwnedList(List& list, std::initializer_list<int32> numbers)
{
	// Ownership has to be set before the first add: no other pointer to the new elements is kept,
	// so the list must be the one to release them.
	list.setOwnership(CmContainer::kOwned);
	for(int32 n : numbers)
		list.add(new CmTestValue(n));
}

} // namespace

TEST(CmListArchive, ObjectListsRoundTrip)
{
	CmLinkedList list;
	fillOwnedList(list, {3, 1, 2});
	CmDLinkedList dlist;
	fillOwnedList(dlist, {4, 5});
	CmQueue queue;
	fillOwnedList(queue, {6, 7});
	CmStack stack;
	fillOwnedList(stack, {8, 9});

	struct Case
	{
		CmContainer& container;
		const char* className;
	};
	const Case cases[] = {{list, "CmLinkedList"}, {dlist, "CmDLinkedList"}, {queue, "CmQueue"}, {stack, "CmStack"}};
	// Reading asks for a plain CmObject, so the isA check shows that the stream itself determines
	// which concrete class is created.
	for(const Case& c : cases)
	{
		IPtr<CmObject> back = listArchiveRoundTrip(&c.container);
		ASSERT_TRUE(back) << c.className;
		EXPECT_STREQ(back->isA(), c.className);
		auto* container = static_cast<CmContainer*>(back.get());
		EXPECT_EQ(container->getOwnership(), CmContainer::kOwned);
		// The copy is compared with the original's own walk and not with the numbers added, so the
		// check holds whichever way a stack or queue iterates.
		EXPECT_EQ(values(*container), values(c.container)) << c.className;
		// Each element holds the one reference the archive handed over.
		EXPECT_EQ(container->at(0)->getRefCount(), 1);
	}
}

TEST(CmListArchive, IntrusiveListsRoundTrip)
{
	CmILinkedList ilist;
	ilist.setOwnership(CmContainer::kOwned);
	CmIDLinkedList idlist;
	idlist.setOwnership(CmContainer::kOwned);
	for(int i = 0; i < 3; i++)
	{
		ilist.add(new CmILink);
		idlist.add(new CmIDLink);
	}
	// Both pointers are cast to the common base because the braced list needs one element type.
	for(CmContainer* original : {static_cast<CmContainer*>(&ilist), static_cast<CmContainer*>(&idlist)})
	{
		IPtr<CmObject> back = listArchiveRoundTrip(original);
		ASSERT_TRUE(back);
		auto* container = static_cast<CmContainer*>(back.get());
		EXPECT_EQ(container->count(), 3);
		EXPECT_EQ(container->getOwnership(), CmContainer::kOwned);
		std::unique_ptr<CmIterator> it(container->newIterator());
		int32 walked = 0;
		// The limit of 10 turns a chain that loops back on itself into a failed expectation
		// instead of an endless test. The count alone could still say 3 for such a chain.
		while(!it->done() && walked < 10)
		{
			it->next();
			walked++;
		}
		EXPECT_EQ(walked, 3);
	}
}

TEST(CmListArchive, AnIntrusiveElementStoredTwiceIsLinkedOnce)
{
	// The archive hands the second occurrence back as the same object; linking it again
	// would close the list into a loop.
	auto* link = new CmILink;
	auto* dlink = new CmIDLink;
	for(CmObject* element : {static_cast<CmObject*>(link), static_cast<CmObject*>(dlink)})
	{
		// This plain list accepts the same element twice, which is how the stream comes to hold a
		// repeated object. Its ownership is left at the default, and the test keeps the references
		// from new until the releases at the end.
		CmLinkedList twice;
		twice.add(element);
		twice.add(element);
		FMemoryStream stream;
		{
			FNewArchive out(&stream, true);
			// Calling write directly stores the list's contents without naming its class, so a
			// container of another class can read them below.
			EXPECT_TRUE(twice.write(out));
		}
		twice.removeAll();

		// The target has to match the link type: CmILink goes into the singly linked list and
		// CmIDLink into the doubly linked one.
		std::unique_ptr<CmContainer> target;
		if(element == link)
			target.reset(new CmILinkedList);
		else
			target.reset(new CmIDLinkedList);
		stream.rewind();
		{
			FNewArchive in(&stream, false);
			EXPECT_TRUE(target->read(in));
		}
		ASSERT_EQ(target->count(), 1);
		CmObject* read = target->at(0);
		std::unique_ptr<CmIterator> it(target->newIterator());
		// One step must finish the walk. If the element had been linked to itself, done would stay
		// false here.
		it->next();
		EXPECT_TRUE(it->done());
		// Ownership 0 was written: the list owns the element read, and the reference handed
		// over with the refused second occurrence was given back.
		EXPECT_EQ(target->getOwnership(), CmContainer::kOwned);
		EXPECT_EQ(read->getRefCount(), 1);
		target->removeAll();
	}
	link->release();
	dlink->release();
}

TEST(CmListArchive, HashTablesRoundTrip)
{
	CmHashTable table(7);
	// 11, 4 and 25 all leave 4 when divided by 7, so a plain modulo hash would put them in one
	// bucket of this table.
	fillOwnedList(table, {11, 4, 25, 3});
	IPtr<CmObject> back = listArchiveRoundTrip(&table);
	ASSERT_TRUE(back);
	auto* read = static_cast<CmHashTable*>(back.get());
	EXPECT_STREQ(read->isA(), "CmHashTable");
	EXPECT_EQ(read->count(), 4);
	std::vector<int32> got = values(*read);
	// The walk follows the buckets and not the order of adding, so the numbers are sorted before
	// they are compared.
	std::sort(got.begin(), got.end());
	EXPECT_EQ(got, (std::vector<int32>{3, 4, 11, 25}));
	for(int32 n : {11, 4, 25, 3})
	{
		// The probe is a new object, so finding it depends on equal value and matching hash, not
		// on identity.
		CmTestValue probe(n);
		EXPECT_TRUE(read->containsEqual(&probe)) << n;
	}

	CmHashDictionary dictionary;
	dictionary.setOwnership(CmContainer::kOwned);
	dictionary.put(new CmTestValue(1), new CmTestValue(100));
	dictionary.put(new CmTestValue(2), new CmTestValue(200));
	IPtr<CmObject> dictionaryBack = listArchiveRoundTrip(&dictionary);
	ASSERT_TRUE(dictionaryBack);
	auto* readDictionary = static_cast<CmHashDictionary*>(dictionaryBack.get());
	EXPECT_STREQ(readDictionary->isA(), "CmHashDictionary");
	// A separate key with the same value must reach the entry 2 -> 200, which shows that keys and
	// values stayed paired.
	CmTestValue key(2);
	auto* value = static_cast<CmTestValue*>(readDictionary->get(&key));
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(value->value, 200);
}

TEST(CmListArchive, ATableWithoutBucketsReadsIntoOne)
{
	CmHashTable source;
	fillOwnedList(source, {1, 2, 3});
	FMemoryStream stream;
	{
		FNewArchive out(&stream, true);
		EXPECT_TRUE(source.write(out));
	}
	stream.rewind();
	CmHashTable target(0);
	FNewArchive in(&stream, false);
	EXPECT_TRUE(target.read(in));
	// A table made with 0 buckets has nowhere to put an element, so reading gives it one. All
	// three elements then share that bucket, and the walk can be compared without sorting.
	EXPECT_EQ(target.getSize(), 1);
	EXPECT_EQ(target.count(), 3);
	EXPECT_EQ(values(target), (std::vector<int32>{1, 2, 3}));
}
