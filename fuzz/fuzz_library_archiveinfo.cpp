// Feeds outside bytes to the archive-information record as its XML document, then writes the
// record back and reads that again.
#include "LibraryFuzzSetup.h"

#include "files/FMemoryStream.h"
#include "library/ArchiveInfo.h"

#include <cstdint>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	auto* stream = new FMemoryStream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	auto* info = new QuMedia::ArchiveInfo;
	if(info->loadFromStream(stream))
	{
		info->isValid();
		info->isBrowseable();
		info->compareVersion(info);
		auto* written = new FMemoryStream;
		if(info->saveToStream(written))
		{
			written->rewind();
			auto* again = new QuMedia::ArchiveInfo;
			again->loadFromStream(written);
			again->release();
		}
		written->release();
	}
	info->release();
	stream->release();
	return 0;
}
