#include "base/CmArray.h"
#include "base/CmBTree.h"
#include "base/CmLinkedList.h"
#include "base/CmOrderedArray.h"

#include "CmTestValue.h"
#include "archive/FNewArchive.h"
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
	ThreadRecorder(int32 n, int32 stopAt = -1) : visitors(static_cast<size_t>(n)), names(static_cast<size_t>(n)), stopAt(stopAt) {}
	bool matches(CmObject* object) override
	{
		int32 index = static_cast<CmTestValue*>(object)->value;
		visitors[static_cast<size_t>(index)] = pthread_self();
		char name[16] = {};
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
	container.setOwnership(CmContainer::kOwned);
	for(int32 i = 0; i < n; i++)
		container.add(new CmTestValue(i));
}

std::vector<uint8> contentOf(const FMemoryStream& stream)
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
	FNewArchive in(&stream, false);
	return owned(in.readObject("CmObject"));
}

} // namespace

TEST(CmContainerParallel, SplitsIntoChunksOfAtLeastTheMinimum)
{
	CmArray array;
	fillOwned(array, 250);
	ThreadRecorder recorder(250);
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
	EXPECT_TRUE(small.forEachParallel(alone, 4, 100));
	for(pthread_t visitor : alone.visitors)
		ASSERT_TRUE(pthread_equal(visitor, caller));
}

TEST(CmContainerParallel, WorksOnListsAndTreesAndWithDefaultThreadCount)
{
	CmBTree tree;
	fillOwned(tree, 1000);
	ThreadRecorder recorder(1000);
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
	EXPECT_LT(recorder.visited.load(), 4000);

	ThreadRecorder single(4000, 10);
	EXPECT_FALSE(array.forEachParallel(single, 1, 100));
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
	EXPECT_EQ(contentOf(stream), (std::vector<uint8>{0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

	CmArray array(0, -1);
	fillOwned(array, 3);
	FMemoryStream full;
	FNewArchive fullOut(&full, true);
	ASSERT_TRUE(array.write(fullOut));
	std::vector<uint8> bytes = contentOf(full);
	ASSERT_GT(bytes.size(), 10u);
	EXPECT_EQ(std::vector<uint8>(bytes.begin(), bytes.begin() + 10),
	          (std::vector<uint8>{0x0A, 0, 0, 0, 0x01, 0, 0x03, 0, 0, 0}));

	IPtr<CmObject> back = roundTrip(&array);
	ASSERT_TRUE(back);
	ASSERT_TRUE(back->isTypeOf("CmArray", false));
	auto* copy = static_cast<CmArray*>(back.get());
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
	std::vector<uint8> bytes = contentOf(stream);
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
	CmAssociation back;
	EXPECT_FALSE(back.read(in));
	ASSERT_NE(back.key, nullptr);
	EXPECT_TRUE(back.key->isEqual(&key));
	back.key->release();
}
