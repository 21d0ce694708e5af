// Feeds outside bytes to the object archive with every object container known to the class
// registry, then walks, searches and empties whatever containers come out.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FNewArchive.h"
#include "base/CmArray.h"
#include "base/CmBTree.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <memory>
#include <vector>

using namespace Quillmark;

namespace {

void exercise(CmContainer& container)
{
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
