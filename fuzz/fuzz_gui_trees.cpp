// Feeds outside bytes to a tree: by the first byte as a binary tree archive or as an XML
// attribute file. A tree that reads is walked with every visiting flag both ways, sorted,
// written and read back, and must come back as it was written.
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

namespace {

const char8* const kTreeClasses[] = {"GTree", "GContainerTree", "GTreeEntry", "CmIDLinkedList", "CmIDLink", nullptr};

// Names, IDs and flags of every entry in walk order.
std::string shapeOf(GTree& tree)
{
	std::string shape;
	for(GTreeIterator walk(&tree, GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone(); walk.next())
	{
		GTreeEntry* entry = walk.current();
		shape += std::to_string(entry->getID()) + ':' + std::to_string(entry->getFlags()) + ':' +
		         std::to_string(entry->getDepth()) + ':';
		for(const char16* c = entry->getOwnName().text16(); c && *c; c++)
			shape += char(*c & 0x7F);
		shape += ';';
	}
	return shape;
}

IPtr<GTree> readBinary(const uint8_t* data, size_t size)
{
	FMemoryStream input(const_cast<uint8_t*>(data), int64(size));
	FNewArchive archive(&input, false);
	archive.setClassAllowList(kTreeClasses);
	CmObject* object = archive.readObject(GTree::kClassName);
	IPtr<GTree> tree = owned(dynamic_cast<GTree*>(object));
	if(object && !tree)
		object->release();
	return tree;
}

std::string writeBinary(GTree& tree)
{
	FMemoryStream output;
	FNewArchive archive(&output, true);
	if(!archive.writeObject(&tree))
		return {};
	return std::string(reinterpret_cast<const char*>(output.getData()), size_t(output.getSize()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1 || size > (1 << 18))
		return 0;
	IPtr<GTree> tree;
	if(data[0] & 1)
	{
		FMemoryStream input(const_cast<uint8_t*>(data + 1), int64(size - 1));
		tree = owned(new GTree);
		if(!FXmlArchive::loadObject(&input, "Tree", tree))
			return 0;
	}
	else
		tree = readBinary(data + 1, size - 1);
	if(!tree)
		return 0;

	for(int32 flags = 0; flags < 0x40; flags++)
	{
		int32 forwards = 0, backwards = 0;
		for(GTreeIterator walk(tree, flags); !walk.isDone(); walk.next())
			forwards++;
		GTreeIterator back(tree, flags);
		for(back.last(); !back.isDone(); back.previous())
			backwards++;
		// Forwards a hidden entry takes its subtree along; nothing hides without an informer.
		if(flags & GTreeIterator::kVisibleOnly)
			continue;
		if((flags & GTreeIterator::kDescend) && forwards != backwards)
			std::abort();
	}
	tree->sortAll();
	tree->renumber(false);
	// The binary archive reads objects nested at most FNewArchive::kMaxDepth deep.
	int32 deepest = 0;
	for(GTreeIterator walk(tree, GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone(); walk.next())
		deepest = std::max(deepest, walk.getDepth());
	if(deepest > FNewArchive::kMaxDepth - 8)
		return 0;

	const std::string first = writeBinary(*tree);
	if(first.empty())
		return 0;
	IPtr<GTree> again = readBinary(reinterpret_cast<const uint8_t*>(first.data()), first.size());
	if(!again)
		std::abort();
	const std::string second = writeBinary(*again);
	IPtr<GTree> third = readBinary(reinterpret_cast<const uint8_t*>(second.data()), second.size());
	if(!third || shapeOf(*again) != shapeOf(*third))
		std::abort();
	return 0;
}
