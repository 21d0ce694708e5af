// Feeds outside bytes to the binary attribute reader. The first byte picks the byte order and
// whether the object archive serves the older object tags; the rest is the stream. What was
// read is walked, asked for its objects and written again.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FNewArchive.h"
#include "base/CmObject.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzAttributeWalk.h"

#include <cstdint>

using namespace Quillmark;
using namespace Quillmark::Fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	uint8 mode = data[0];
	FMemoryStream stream(const_cast<uint8_t*>(data + 1), static_cast<int64>(size - 1));
	stream.setByteOrder((mode & 1) ? FStreamer::kBigEndian : FStreamer::kLittleEndian);
	FNewArchive objects(&stream, false);
	FBinArchive reader(&stream, FAttributeArchiveBase::kRead, (mode & 2) ? &objects : nullptr);
	auto* tree = new FAttributes;
	if(reader.readAttributes(*tree))
	{
		FMemoryStream copy;
		FBinArchive writer(&copy, FAttributeArchiveBase::kWrite);
		writer.writeAttributes(*tree);
		walkAttributes(*tree, 0, "a|b");
		copy.rewind();
		auto* again = new FAttributes;
		FBinArchive rereader(&copy, FAttributeArchiveBase::kRead);
		rereader.readAttributes(*again);
		again->release();
	}
	tree->release();
	return 0;
}
