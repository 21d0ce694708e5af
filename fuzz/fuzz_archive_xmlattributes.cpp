// Feeds outside bytes to the XML attribute reader. The first byte picks the document shape
// (one tree, or root objects with or without a wanted root) and the entity table; the rest is
// the document. What was read is walked, asked for its objects, written again and read back.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/CmObject.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzAttributeWalk.h"

#include <cstdint>

using namespace Quillmark;
using namespace Quillmark::Fuzz;

namespace {

void rewrite(FAttributes& tree)
{
	FMemoryStream copy;
	FXmlArchive writer(&copy, FAttributeArchiveBase::kWrite);
	if(!writer.writeAttributes("Doc", tree))
		return;
	copy.rewind();
	auto* again = new FAttributes;
	FXmlArchive reader(&copy, FAttributeArchiveBase::kRead);
	reader.readAttributes("Doc", *again);
	again->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	uint8 mode = data[0];
	FMemoryStream stream(const_cast<uint8_t*>(data + 1), static_cast<int64>(size - 1));
	FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
	if(mode & 1)
	{
		if(archive.readRootObjects("Doc", (mode & 2) ? "r" : nullptr, (mode & 4) != 0))
		{
			if(CmObject* object = archive.getRootObject("r"))
				object->release();
			if(FAttributes* sections = archive.getRootAttributeOwners())
				walkAttributes(*sections);
			if(FAttributes* roots = archive.getRootObjects())
				walkAttributes(*roots);
		}
		return 0;
	}
	auto* tree = new FAttributes;
	if(archive.readAttributes("Doc", *tree))
	{
		rewrite(*tree);
		walkAttributes(*tree);
		rewrite(*tree);
	}
	tree->release();
	return 0;
}
