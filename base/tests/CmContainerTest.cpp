/*
 * Tests behaviour the containers share: visiting elements in parallel, picking out equal ones, and
 * storing and reading back through object archives and attribute trees. Small helpers fill a
 * container with numbered values, send it through a memory stream and list what came back. Round
 * trips are judged by order, ownership mode and reference counts, and a reading archive that is
 * still alive adds references of its own to those counts. Other cases patch stored bytes or build
 * containers that share or contain one another, to pin down what a read keeps, drops or reports as
 * failed.
 */
#include "base/CmArray.h"
#include "base/CmBTree.h"
#include "base/CmDLinkedList.h"
#include "base/CmHashTable.h"
#include "base/CmLinkedList.h"
#include "base/CmOrderedArray.h"
#include "base/CmQueue.h"
#include "base/CmStack.h"
#include "base/CmString.h"

#include "CmTestValue.h"
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FNewArchive.h"
#include "base/ClassFactory.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

namespace {

// Records which thread visited which element; answers false at one chosen value.
class ThreadRecorder : public CmObjectFilter
{
public:
	// n must exceed the largest value in the container, as values index the two vectors. The
	// default stopAt of -1 matches no element, so the visit runs to the end.
	ThreadRecorder(int32 n, int32 stopAt = -1) : visitors(static_cast<size_t>(n)), names(static_cast<size_t>(n)), stopAt(stopAt) {}
	bool matches(CmObject* object) override
	{
		int32 index = static_cast<CmTestValue*>(object)->value;
		// Threads can write without a lock as long as no two elements share a value, because then
		// no two visits share a slot; both vectors have their full size from the start. visited is
		// shared, hence atomic.
		visitors[static_cast<size_t>(index)] = pthread_self();
		char name[16] = {};
		// The name must be taken here, in the visiting thread; a worker may be gone once the call
		// has returned.
		pthread_getname_np(pthread_self(), name, sizeof(name));
		names[static_cast<size_t>(index)] = name;
		visited++;
		return index != stopAt;
	}
	std::vector<pthread_t> visitors;
	std::vector<std::string> names;
	std::atomic<int32> visited{0};
	int32 stopAt;
};

void fillOwned(CmContainer& container, int32 n)
{
	// Set before adding, so that the container takes over the sole reference of the new values.
	// They run from 0 to n - 1, which lets ThreadRecorder use them as indexes.
	container.setOwnership(CmContainer::kOwned);
	for(int32 i = 0; i < n; i++)
		container.add(new CmTestValue(i));
}

std::vector<uint8> containerStreamBytes(const FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

std::vector<int32> valuesOf(const CmContainer& container)
{
	std::vector<int32> result;
	std::unique_ptr<CmIterator> iterator(container.newIterator());
	while(!iterator->done())
		result.push_back(static_cast<CmTestValue*>(iterator->next())->value);
	return result;
}

// Writes the object through a binary archive and reads it back.
IPtr<CmObject> roundTrip(CmObject* object)
{
	FMemoryStream stream;
	{
		FNewArchive out(&stream, true);
		EXPECT_TRUE(out.writeObject(object));
		EXPECT_EQ(out.checkResult(), 0);
	}
	stream.rewind();
	// The reader ends on return, so a reference count taken by the caller no longer includes what
	// the archive held.
	FNewArchive in(&stream, false);
	// Asking for CmObject lets one helper serve all the classes stored here; callers check the
	// exact class themselves.
	return owned(in.readObject("CmObject"));
}

} // namespace

TEST(CmContainerParallel, SplitsIntoChunksOfAtLeastTheMinimum)
{
	CmArray array;
	fillOwned(array, 250);
	ThreadRecorder recorder(250);
	// 250 elements in chunks of at least 100 make two chunks of 125, although four threads are
	// allowed. A worker takes the first and the calling thread the last.
	EXPECT_TRUE(array.forEachParallel(recorder, 4, 100));
	EXPECT_EQ(recorder.visited.load(), 250);
	const pthread_t caller = pthread_self();
	for(int32 i = 0; i < 125; i++)
	{
		ASSERT_FALSE(pthread_equal(recorder.visitors[static_cast<size_t>(i)], caller)) << i;
		ASSERT_TRUE(pthread_equal(recorder.visitors[static_cast<size_t>(i)], recorder.visitors[0])) << i;
		// Linux keeps 15 bytes of a thread's name.
		ASSERT_EQ(recorder.names[static_cast<size_t>(i)], std::string("ConcurrencyIteratorThread").substr(0, 15));
	}
	for(int32 i = 125; i < 250; i++)
		ASSERT_TRUE(pthread_equal(recorder.visitors[static_cast<size_t>(i)], caller)) << i;

	CmArray small;
	fillOwned(small, 150);
	ThreadRecorder alone(150);
	// 150 elements cannot give two chunks of 100, so no worker is used.
	EXPECT_TRUE(small.forEachParallel(alone, 4, 100));
	for(pthread_t visitor : alone.visitors)
		ASSERT_TRUE(pthread_equal(visitor, caller));
}

TEST(CmContainerParallel, WorksOnListsAndTreesAndWithDefaultThreadCount)
{
	CmBTree tree;
	fillOwned(tree, 1000);
	ThreadRecorder recorder(1000);
	// A thread count of 0 asks for the default. The number of threads is left open; what counts is
	// that 1000 visits happen.
	tree.forEachParallel(recorder, 0, 10);
	EXPECT_EQ(recorder.visited.load(), 1000);

	CmLinkedList list;
	fillOwned(list, 300);
	ThreadRecorder listRecorder(300);
	list.forEachParallel(listRecorder, 3, 100);
	EXPECT_EQ(listRecorder.visited.load(), 300);
}

TEST(CmContainerParallel, AFalseStopsEveryThread)
{
	CmArray array;
	fillOwned(array, 4000);
	// Stops in the first worker's chunk; every thread notices and the call waits for all.
	ThreadRecorder recorder(4000, 10);
	EXPECT_FALSE(array.forEachParallel(recorder, 4, 100));
	// With 1000 elements per chunk, the first worker ends after 11 visits, so at most 3011 are
	// possible even if the other threads finish before they notice.
	EXPECT_LT(recorder.visited.load(), 4000);

	ThreadRecorder single(4000, 10);
	EXPECT_FALSE(array.forEachParallel(single, 1, 100));
	// One thread visits 0 to 10 in order, and the visit that answers false is counted as well.
	EXPECT_EQ(single.visited.load(), 11);
}

TEST(CmContainer, SelectEqual)
{
	CmArray array;
	fillOwned(array, 3);
	array.add(new CmTestValue(1));
	CmTestValue probe(1);
	IPtr<CmLinkedList> selected = owned(array.selectEqual(&probe));
	ASSERT_EQ(selected->count(), 2);
	// The list is plain and points at the array's own elements, so it must not be used after the
	// array has gone.
	EXPECT_EQ(selected->getOwnership(), CmContainer::kPlain);
	EXPECT_EQ(selected->at(0), array.at(1));
	EXPECT_EQ(selected->at(1), array.at(3));
}

TEST(CmContainerArchive, ArrayByteImageAndRoundTrip)
{
	FMemoryStream stream;
	FNewArchive out(&stream, true);
	CmArray empty;
	ASSERT_TRUE(empty.write(out));
	// Grow step (doubling is stored as 10), ownership, count.
	EXPECT_EQ(containerStreamBytes(stream), (std::vector<uint8>{0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

	CmArray array(0, -1);
	fillOwned(array, 3);
	FMemoryStream full;
	FNewArchive fullOut(&full, true);
	ASSERT_TRUE(array.write(fullOut));
	std::vector<uint8> bytes = containerStreamBytes(full);
	ASSERT_GT(bytes.size(), 10u);
	EXPECT_EQ(std::vector<uint8>(bytes.begin(), bytes.begin() + 10),
	          (std::vector<uint8>{0x0A, 0, 0, 0, 0x01, 0, 0x03, 0, 0, 0}));

	IPtr<CmObject> back = roundTrip(&array);
	ASSERT_TRUE(back);
	// The false asks for exactly this class; with true, the name of a base class would match as
	// well.
	ASSERT_TRUE(back->isTypeOf("CmArray", false));
	auto* copy = static_cast<CmArray*>(back.get());
	// -1 stands for doubling and is stored as 10, so the read turns 10 back into -1. A real step
	// of 10 thus comes back as doubling, as the array ten shows below.
	EXPECT_EQ(copy->getGrowStep(), -1);
	EXPECT_EQ(copy->getOwnership(), CmContainer::kOwned);
	EXPECT_EQ(valuesOf(*copy), (std::vector<int32>{0, 1, 2}));
	for(int32 i = 0; i < 3; i++)
		EXPECT_EQ(copy->at(i)->getRefCount(), 1);

	CmArray stepping(0, 5);
	stepping.add(new CmTestValue(9));
	stepping.setOwnership(CmContainer::kOwned);
	IPtr<CmObject> steppingBack = roundTrip(&stepping);
	ASSERT_TRUE(steppingBack);
	EXPECT_EQ(static_cast<CmArray*>(steppingBack.get())->getGrowStep(), 5);
	CmArray ten(0, 10);
	IPtr<CmObject> tenBack = roundTrip(&ten);
	ASSERT_TRUE(tenBack);
	EXPECT_EQ(static_cast<CmArray*>(tenBack.get())->getGrowStep(), -1);
}

TEST(CmContainerArchive, ShortStreams)
{
	// Nothing at all: fixed capacity, plain, empty, and still a good read.
	FMemoryStream nothing;
	FNewArchive in(&nothing, false);
	// Starts with a step of 7 so that the 0 afterwards must come from the read.
	CmArray array(4, 7);
	EXPECT_TRUE(array.read(in));
	EXPECT_EQ(array.getGrowStep(), 0);
	EXPECT_EQ(array.getOwnership(), CmContainer::kPlain);
	EXPECT_EQ(array.count(), 0);

	// A count with fewer objects behind it fails and keeps what was read.
	CmArray source;
	fillOwned(source, 2);
	FMemoryStream stream;
	{
		FNewArchive out(&stream, true);
		ASSERT_TRUE(source.write(out));
	}
	std::vector<uint8> bytes = containerStreamBytes(stream);
	// The count starts at offset 6, after four bytes of grow step and two of ownership; its low
	// byte is enough for a small number.
	bytes[6] = 5;  // claims five elements
	FMemoryStream damaged(bytes.data(), static_cast<int64>(bytes.size()));
	FNewArchive damagedIn(&damaged, false);
	CmArray partial;
	EXPECT_FALSE(partial.read(damagedIn));
	EXPECT_EQ(partial.count(), 2);
	EXPECT_EQ(partial.getOwnership(), CmContainer::kOwned);
}

TEST(CmContainerArchive, OtherContainersRoundTrip)
{
	CmOrderedArray ordered;
	ordered.setOwnership(CmContainer::kOwned);
	for(int32 v : {5, 1, 3})
		ordered.add(new CmTestValue(v));
	IPtr<CmObject> orderedBack = roundTrip(&ordered);
	ASSERT_TRUE(orderedBack && orderedBack->isTypeOf("CmOrderedArray", false));
	EXPECT_EQ(valuesOf(*static_cast<CmContainer*>(orderedBack.get())), (std::vector<int32>{1, 3, 5}));

	CmBTree tree;
	fillOwned(tree, 20);
	IPtr<CmObject> treeBack = roundTrip(&tree);
	ASSERT_TRUE(treeBack && treeBack->isTypeOf("CmBTree", false));
	EXPECT_EQ(valuesOf(*static_cast<CmContainer*>(treeBack.get())), valuesOf(tree));

	CmBTreeDictionary dictionary;
	dictionary.setOwnership(CmContainer::kOwned);
	dictionary.put(new CmTestValue(2), new CmTestValue(20));
	dictionary.put(new CmTestValue(1), new CmTestValue(10));
	IPtr<CmObject> dictionaryBack = roundTrip(&dictionary);
	ASSERT_TRUE(dictionaryBack && dictionaryBack->isTypeOf("CmBTreeDictionary", false));
	auto* copy = static_cast<CmBTreeDictionary*>(dictionaryBack.get());
	CmTestValue one(1);
	ASSERT_NE(copy->get(&one), nullptr);
	EXPECT_EQ(static_cast<CmTestValue*>(copy->get(&one))->value, 10);
	EXPECT_EQ(copy->count(), 2);
}

TEST(CmContainerArchive, AssociationWithoutValueReadsFalse)
{
	CmTestValue key(4);
	CmAssociation association(&key, nullptr);
	FMemoryStream stream;
	{
		FNewArchive out(&stream, true);
		association.write(out);
	}
	stream.rewind();
	FNewArchive in(&stream, false);
	// The key read stays set; the association holds it, so that one dropped on the way (as the
	// archive drops a failed one) leaks nothing.
	CmAssociation back;
	EXPECT_FALSE(back.read(in));
	ASSERT_NE(back.key, nullptr);
	EXPECT_TRUE(back.key->isEqual(&key));
}

TEST(CmContainerArchive, AnAssociationReadOnceKeepsItsPartsForEveryHolder)
{
	// Back references hand one association read from an archive to several holders: two
	// dictionaries, or a dictionary whose read fails and the caller who reads it again. The key
	// and value must live as long as the association, and be given back once.
	CmTestValue key(1), value(10), badKey(2);
	auto* association = new CmAssociation(&key, &value);
	CmBTreeDictionary first, second, failing;
	first.add(association);
	// A dictionary releases its association when it lets go, even if plain. Three holders
	// therefore need three references: the one from new and the two added here and below.
	association->addRef();
	second.add(association);
	association->addRef();
	failing.add(association);
	failing.add(new CmAssociation(&badKey, nullptr));  // reads false: the dictionary fails
	FMemoryStream stream;
	{
		FNewArchive out(&stream, true);
		for(CmObject* object : {static_cast<CmObject*>(&first), static_cast<CmObject*>(&second)})
			EXPECT_TRUE(out.writeObject(object));
		// Writing a pair without a value succeeds; the failure comes when it is read.
		EXPECT_TRUE(out.writeObject(&failing));
		EXPECT_TRUE(out.writeObject(association));
	}
	stream.rewind();
	IPtr<CmObject> firstBack, secondBack, associationBack;
	{
		// One archive reads all four objects, so the association is resolved to the same object
		// throughout. The block then ends the archive, leaving the holders alone with their
		// references.
		FNewArchive in(&stream, false);
		firstBack = owned(in.readObject("CmBTreeDictionary"));
		secondBack = owned(in.readObject("CmBTreeDictionary"));
		EXPECT_EQ(in.readObject("CmBTreeDictionary"), nullptr);
		associationBack = owned(in.readObject("CmAssociation"));
	}
	ASSERT_TRUE(firstBack && secondBack && associationBack);
	// Holders are dropped one at a time: the second dictionary must still reach key and value
	// after the first is gone, and the association after both.
	firstBack = nullptr;
	auto* shared = static_cast<CmBTreeDictionary*>(secondBack.get());
	ASSERT_NE(shared->get(&key), nullptr);
	EXPECT_TRUE(shared->get(&key)->isEqual(&value));
	auto* alone = static_cast<CmAssociation*>(associationBack.get());
	secondBack = nullptr;
	ASSERT_TRUE(alone->key && alone->value);
	EXPECT_TRUE(alone->key->isEqual(&key));
	EXPECT_TRUE(alone->value->isEqual(&value));
}

namespace {

// A dictionary read back gives a value it replaces, and a key and value it removes, back at
// once, as one filled by hand does.
template <class Dictionary>
void expectReadDictionaryGivesPartsBackAtOnce()
{
	Dictionary dictionary;
	dictionary.setOwnership(CmContainer::kOwned);
	dictionary.put(new CmTestValue(1), new CmTestValue(10));
	dictionary.put(new CmTestValue(2), new CmTestValue(20));
	IPtr<CmObject> back = roundTrip(&dictionary);
	ASSERT_TRUE(back && back->isTypeOf(dictionary.isA(), false));
	auto* read = static_cast<Dictionary*>(back.get());
	CmTestValue one(1), two(2);
	// These pointers add a reference each, so the parts survive being replaced or removed, and a
	// count of 1 then means the dictionary has given its reference back.
	IPtr<CmObject> replaced = read->get(&one), removedKey = read->find(&two), removedValue = read->get(&two);
	ASSERT_TRUE(replaced && removedKey && removedValue);
	EXPECT_TRUE(read->setValue(&one, new CmTestValue(11)));
	EXPECT_EQ(replaced->getRefCount(), 1);
	EXPECT_EQ(static_cast<CmTestValue*>(read->get(&one))->value, 11);
	EXPECT_TRUE(read->remove(&two));
	EXPECT_EQ(removedKey->getRefCount(), 1);
	EXPECT_EQ(removedValue->getRefCount(), 1);
}

} // namespace

TEST(CmContainerArchive, ADictionaryReadBackGivesReplacedAndRemovedPartsBackAtOnce)
{
	expectReadDictionaryGivesPartsBackAtOnce<CmBTreeDictionary>();
	expectReadDictionaryGivesPartsBackAtOnce<CmHashDictionary>();
}

namespace {

// Bytes a container wrote with its own write (no class header), patched by the caller.
std::vector<uint8> writtenBy(CmContainer& container)
{
	FMemoryStream stream;
	FNewArchive out(&stream, true);
	EXPECT_TRUE(container.write(out));
	return containerStreamBytes(stream);
}

void patchInt32(std::vector<uint8>& bytes, size_t at, uint32 value)
{
	// Low byte first, as the archive stores it: 0x7FFFFFF0 becomes F0 FF FF 7F. Four bytes must
	// exist from at on.
	for(size_t i = 0; i < 4; i++)
		bytes[at + i] = static_cast<uint8>(value >> (8 * i));
}

} // namespace

TEST(CmContainerArchive, AContainerThatHoldsItselfReadsWithoutTheCycle)
{
	// A tree that holds only itself, and an array that holds a value, itself and an array that
	// holds it again: read back, each would own itself and never be freed.
	auto* tree = new CmBTree;
	tree->add(tree);
	CmTestValue value(1);
	auto* outer = new CmArray;
	auto* inner = new CmArray;
	inner->add(outer);
	outer->add(&value);
	outer->add(outer);
	outer->add(inner);
	for(CmContainer* stored : {static_cast<CmContainer*>(tree), static_cast<CmContainer*>(outer)})
	{
		IPtr<CmObject> back = roundTrip(stored);
		ASSERT_NE(back.get(), nullptr);
		// A single reference means that nothing inside what was read points back and holds it.
		EXPECT_EQ(back->getRefCount(), 1);
		auto* container = static_cast<CmContainer*>(back.get());
		std::unique_ptr<CmIterator> iterator(container->newIterator());
		while(!iterator->done())
		{
			CmObject* element = iterator->next();
			EXPECT_NE(element, back.get());
			// For the array this is the inner one: its sole element was the outer array, and with
			// that left out it is empty.
			if(element->isTypeOf(CmContainer::kClassName, true))
				EXPECT_EQ(static_cast<CmContainer*>(element)->count(), 0);
		}
	}
	EXPECT_EQ(outer->count(), 3);
	for(CmContainer* stored : {static_cast<CmContainer*>(tree), static_cast<CmContainer*>(outer), static_cast<CmContainer*>(inner)})
	{
		// Plain mode makes emptying release nothing, which matters as value lives on the stack and
		// the arrays hold each other. release then gives back the reference from new.
		stored->setOwnership(CmContainer::kPlain);
		stored->removeAll();
		stored->release();
	}
}

TEST(CmContainerArchive, StoredCountsAndGrowStepsReserveNothing)
{
	CmArray source(0, 5);
	fillOwned(source, 3);
	const std::vector<uint8> bytes = writtenBy(source);

	// A huge grow step: the array grows only as its elements arrive, and keeps the step.
	std::vector<uint8> hugeStep = bytes;
	patchInt32(hugeStep, 0, 0x7FFFFFF0u);
	FMemoryStream stepStream(hugeStep.data(), int64(hugeStep.size()));
	FNewArchive stepIn(&stepStream, false);
	CmArray stepped;
	EXPECT_TRUE(stepped.read(stepIn));
	EXPECT_EQ(stepped.count(), 3);
	// Growing by the stored step would take over two billion slots for the first element, so a
	// bound of 10 shows the step was not applied during the read.
	EXPECT_LE(stepped.getCapacity(), 10);
	EXPECT_EQ(stepped.getGrowStep(), 0x7FFFFFF0);

	// A huge count: what the stream really holds is read, nothing is reserved for the rest.
	std::vector<uint8> hugeCount = bytes;
	// Offset 6 is the count, as offset 0 above is the grow step; writtenBy leaves out the class
	// header that would shift them.
	patchInt32(hugeCount, 6, 0x7FFFFFFFu);
	FMemoryStream countStream(hugeCount.data(), int64(hugeCount.size()));
	FNewArchive countIn(&countStream, false);
	CmArray counted;
	EXPECT_FALSE(counted.read(countIn));
	EXPECT_EQ(counted.count(), 3);
	EXPECT_LE(counted.getCapacity(), 10);
}

TEST(CmContainerArchive, ContainersStoredPlainOwnWhatTheyRead)
{
	// Stored ownership 0 (and a value that means 0) would leave the references the archive
	// hands over with nobody; the container takes them over. Leak checks catch the rest.
	CmTestValue a(1), b(2);
	CmArray plain;
	plain.add(&a);
	plain.add(&b);
	std::vector<uint8> bytes = writtenBy(plain);
	for(int16 stored : {int16(0), int16(7)})
	{
		// This is the low byte of the two-byte ownership at offset 4; the high byte is already 0.
		bytes[4] = static_cast<uint8>(stored);
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		FNewArchive in(&stream, false);
		CmArray back;
		ASSERT_TRUE(back.read(in));
		EXPECT_EQ(back.getOwnership(), CmContainer::kOwned) << stored;
		EXPECT_EQ(valuesOf(back), (std::vector<int32>{1, 2}));
		for(int32 i = 0; i < back.count(); i++)
			EXPECT_EQ(back.at(i)->getRefCount(), 2);  // the archive still holds one too
	}

	// An empty container keeps what was stored.
	CmArray empty;
	std::vector<uint8> emptyBytes = writtenBy(empty);
	FMemoryStream emptyStream(emptyBytes.data(), int64(emptyBytes.size()));
	FNewArchive emptyIn(&emptyStream, false);
	CmArray emptyBack;
	ASSERT_TRUE(emptyBack.read(emptyIn));
	EXPECT_EQ(emptyBack.getOwnership(), CmContainer::kPlain);

	FAttributes tree;
	plain.writeAttributes(tree);
	CmLinkedList fromTree;
	ASSERT_TRUE(fromTree.readAttributes(tree));
	EXPECT_EQ(fromTree.getOwnership(), CmContainer::kOwned);
	// The attribute tree passes on the object itself, not a clone. The second reference is the
	// list's alone, for after removeAll the count is 1 while the tree still exists.
	EXPECT_EQ(a.getRefCount(), 2);
	fromTree.removeAll();
	EXPECT_EQ(a.getRefCount(), 1);
}

namespace {

// The tree a container writes, through the binary attribute archive, into a fresh container
// made by the class registry.
IPtr<CmContainer> attributeRoundTrip(CmContainer& container, FAttributes* written = nullptr)
{
	// Receives the attributes when the caller passes no tree of its own to look at.
	FAttributes own;
	FAttributes& tree = written ? *written : own;
	EXPECT_TRUE(container.writeAttributes(tree));
	FMemoryStream stream;
	{
		FBinArchive archive(&stream, FAttributeArchiveBase::kWrite);
		EXPECT_TRUE(archive.writeAttributes(tree));
	}
	stream.seek(0, IBStream::kSeekSet);
	IPtr<FAttributes> read = owned(new FAttributes);
	FBinArchive archive(&stream, FAttributeArchiveBase::kRead);
	EXPECT_TRUE(archive.readAttributes(*read));
	FUnknown* made = ClassFactory::instance()->createInstance(container.isA());
	// The reference from createInstance is released below if the cast fails; otherwise the pointer
	// returned at the end takes it over, so it is given back once on either path.
	auto* back = static_cast<CmContainer*>(objectCast(made, CmContainer::kClassName));
	if(!back)
	{
		if(made)
			made->release();
		return {};
	}
	EXPECT_TRUE(back->readAttributes(*read));
	return owned(back);
}

std::vector<std::u16string> textsOf(const CmContainer& container, bool sorted)
{
	std::vector<std::u16string> result;
	std::unique_ptr<CmIterator> iterator(container.newIterator());
	while(iterator && !iterator->done())
	{
		CmObject* element = iterator->next();
		// A dictionary iterates over associations; the key stands for the pair, and the value is
		// not looked at.
		if(element->isTypeOf(CmAssociation::kClassName, true))
			element = static_cast<CmAssociation*>(element)->key;
		result.push_back(static_cast<CmString*>(element)->text16());
	}
	if(sorted)
		std::sort(result.begin(), result.end());
	return result;
}

} // namespace

TEST(CmContainerAttributes, EveryContainerRoundTrips)
{
	CmArray array;
	CmOrderedArray ordered;
	CmLinkedList list;
	CmDLinkedList dlist;
	CmQueue queue;
	CmStack stack;
	CmBTree tree;
	CmHashTable table;
	struct Case
	{
		CmContainer& container;
		// Set for the hash table, whose iteration order need not survive a round trip; its texts
		// are compared sorted.
		bool unordered;
	};
	const Case cases[] = {{array, false}, {ordered, false}, {list, false}, {dlist, false},
	                      {queue, false}, {stack, false},   {tree, false}, {table, true}};
	for(const Case& c : cases)
	{
		c.container.setOwnership(CmContainer::kOwned);
		// The ordered array and the tree sort these to apple, fig, pear, while the array keeps
		// them as added, so the expected order is taken from the original container.
		for(const char16* text : {u"pear", u"apple", u"fig"})
			c.container.add(new CmString(text));

		FAttributes written;
		IPtr<CmContainer> back = attributeRoundTrip(c.container, &written);
		ASSERT_TRUE(back) << c.container.isA();
		EXPECT_EQ(written.getInt64Value("ownership"), 1);
		EXPECT_EQ(written.countListItems("obj"), 3);
		EXPECT_EQ(back->getOwnership(), CmContainer::kOwned);
		EXPECT_EQ(textsOf(*back, c.unordered), textsOf(c.container, c.unordered)) << c.container.isA();
		for(int32 i = 0; i < back->count(); i++)
			EXPECT_EQ(back->at(i)->getRefCount(), 1) << c.container.isA();
	}

	// A plain container writes no "ownership"; a shared one comes back shared.
	CmString shared(u"x");
	CmArray plain;
	plain.add(&shared);
	FAttributes plainTree;
	ASSERT_TRUE(plain.writeAttributes(plainTree));
	EXPECT_FALSE(plainTree.contains("ownership"));
	CmArray sharing;
	sharing.setOwnership(CmContainer::kShared);
	// A sharing container adds a reference and later gives back that one, so a string on the stack
	// can be added.
	sharing.add(&shared);
	IPtr<CmContainer> sharingBack = attributeRoundTrip(sharing);
	ASSERT_TRUE(sharingBack);
	EXPECT_EQ(sharingBack->getOwnership(), CmContainer::kShared);
	EXPECT_EQ(sharingBack->count(), 1);

	// An empty tree reads as an empty plain container.
	FAttributes nothing;
	CmArray empty;
	EXPECT_TRUE(empty.readAttributes(nothing));
	EXPECT_EQ(empty.count(), 0);
	EXPECT_EQ(empty.getOwnership(), CmContainer::kPlain);
}

TEST(CmContainerAttributes, AssociationsAndDictionaries)
{
	CmString key(u"key"), value(u"value");
	CmAssociation pair(&key, &value);
	FAttributes tree;
	ASSERT_TRUE(pair.writeAttributes(tree));
	CmAssociation back;
	ASSERT_TRUE(back.readAttributes(tree));
	ASSERT_TRUE(back.key && back.value);
	EXPECT_TRUE(back.key->isEqual(&key));
	EXPECT_TRUE(back.value->isEqual(&value));

	// A missing value is left out and reads back as null; reading still succeeds.
	CmAssociation keyOnly(&key, nullptr);
	FAttributes keyTree;
	ASSERT_TRUE(keyOnly.writeAttributes(keyTree));
	EXPECT_FALSE(keyTree.contains("Obj"));
	CmAssociation keyBack;
	// Unlike the binary read of such a pair, which answers false, this one succeeds with a null
	// value.
	EXPECT_TRUE(keyBack.readAttributes(keyTree));
	ASSERT_NE(keyBack.key, nullptr);
	EXPECT_EQ(keyBack.value, nullptr);

	CmBTreeDictionary dictionary;
	dictionary.setOwnership(CmContainer::kOwned);
	dictionary.put(new CmString(u"b"), new CmString(u"2"));
	dictionary.put(new CmString(u"a"), new CmString(u"1"));
	IPtr<CmContainer> dictionaryBack = attributeRoundTrip(dictionary);
	ASSERT_TRUE(dictionaryBack);
	auto* copy = static_cast<CmBTreeDictionary*>(dictionaryBack.get());
	// textsOf lists keys alone, here in sorted order although b was put first; the value is
	// fetched separately below.
	EXPECT_EQ(textsOf(*copy, false), (std::vector<std::u16string>{u"a", u"b"}));
	CmString a(u"a");
	ASSERT_NE(copy->get(&a), nullptr);
	EXPECT_EQ(std::u16string(static_cast<CmString*>(copy->get(&a))->text16()), u"1");
}

