// Feeds outside bytes to the object archive with every object container known to the class
// registry, then walks, searches and empties whatever containers come out.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FNewArchive.h"
#include "base/CmArray.h"
#include "base/CmBTree.h"
#include "base/CmHashTable.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace Quillmark;

namespace {

// An association holds its key and value for the dictionary it belongs to; read on its own or
// into another container, it hands them to the reader.
void releaseParts(CmObject* object)
{
	if(auto* association = object ? castTo<CmAssociation>(object) : nullptr)
		for(CmObject* part : {association->getKey(), association->getValue()})
			if(part)
				part->release();
}

// The associations of every container below this one (each container once) but dictionaries.
void releaseStrayParts(CmContainer& top)
{
	std::vector<CmContainer*> pending{&top};
	std::set<CmContainer*> seen;
	while(!pending.empty())
	{
		CmContainer* container = pending.back();
		pending.pop_back();
		if(!seen.insert(container).second)
			continue;
		const bool dictionary = container->isTypeOf(CmHashDictionary::kClassName, true) ||
		                        container->isTypeOf(CmBTreeDictionary::kClassName, true);
		std::unique_ptr<CmIterator> walk(container->newIterator());
		while(walk && !walk->done())
			if(CmObject* element = walk->next())
			{
				if(element->isTypeOf(CmContainer::kClassName, true))
					pending.push_back(static_cast<CmContainer*>(element));
				else if(!dictionary)
					releaseParts(element);
			}
	}
}

void exercise(CmContainer& container)
{
	releaseStrayParts(container);
	int32 n = container.count();
	std::unique_ptr<CmIterator> iterator(container.newIterator());
	int32 walked = 0;
	while(iterator && !iterator->done() && walked <= n)
	{
		CmObject* element = iterator->next();
		if(element)
			container.indexOf(element);
		walked++;
	}
	if(iterator)
	{
		iterator->last();
		while(!iterator->done() && walked-- > 0)
			iterator->previous();
	}
	container.at(n / 2);
	// Empty it one element at a time, through the removal paths that rebalance and shift.
	for(int32 i = 0; i < n && !container.isEmpty(); i++)
		if(!container.removeAt(0))
			break;
	container.removeAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint8> bytes(data, data + size);
	FMemoryStream stream(bytes.data(), int64(bytes.size()));
	FNewArchive archive(&stream, false);
	for(int i = 0; i < 16 && stream.tell() < stream.getSize(); i++)
	{
		CmObject* object = archive.readObject(nullptr, true);
		if(object && object->isTypeOf(CmContainer::kClassName, true))
			exercise(*static_cast<CmContainer*>(object));
		releaseParts(object);
		if(object)
			object->release();
		if(archive.checkResult() == FArchive::kAborted)
			break;
	}

	// The same bytes as a binary attribute tree, read in the containers' attribute form.
	FMemoryStream treeStream(bytes.data(), int64(bytes.size()));
	FAttributes tree;
	FBinArchive treeArchive(&treeStream, FAttributeArchiveBase::kRead);
	treeArchive.readAttributes(tree);
	CmArray array;
	if(array.readAttributes(tree))
		exercise(array);
	CmBTreeDictionary dictionary;
	if(dictionary.readAttributes(tree))
		exercise(dictionary);
	return 0;
}
