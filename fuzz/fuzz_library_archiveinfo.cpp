// Feeds outside bytes to the archive-information record as its XML document, then writes the
// record back and reads that again. The document read from memory must give the same record as
// the stream reader, and taken straight into a new record the same as loaded into another and
// moved over.
#include "LibraryFuzzSetup.h"

#include "files/FMemoryStream.h"
#include "library/ArchiveInfo.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;

namespace {

bool sameText(const String& a, const String& b)
{
	return a.isWideString() == b.isWideString() && a.length() == b.length() && a.compare(b, kCaseSensitive) == 0;
}

std::string documentOf(QuMedia::ArchiveInfo& info)
{
	auto* written = new FMemoryStream;
	info.saveToStream(written);
	std::string text(reinterpret_cast<const char*>(written->getData()), static_cast<size_t>(written->getSize()));
	written->release();
	return text;
}

void expectSameRecord(QuMedia::ArchiveInfo& a, QuMedia::ArchiveInfo& b)
{
	for(int32 field = 0; field < QuMedia::ArchiveInfo::kFieldCount; field++)
		if(!sameText(a.get(QuMedia::ArchiveInfo::Field(field)), b.get(QuMedia::ArchiveInfo::Field(field))))
			__builtin_trap();
	if(!sameText(a.getGUIDText(), b.getGUIDText()) || !(a.getGUID() == b.getGUID()) || documentOf(a) != documentOf(b))
		__builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	auto* stream = new FMemoryStream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	auto* info = new QuMedia::ArchiveInfo;
	bool read = info->loadFromStream(stream);
	stream->rewind();
	auto* fromMemory = new QuMedia::ArchiveInfo;
	if(fromMemory->loadFromDocument(stream) != read)
		__builtin_trap();
	expectSameRecord(*info, *fromMemory);
	fromMemory->release();
	// Taken straight into a new record, the document leaves what loading it into another and
	// moving that one over leaves.
	auto* loaded = new QuMedia::ArchiveInfo;
	auto* passed = new QuMedia::ArchiveInfo;
	auto* taken = new QuMedia::ArchiveInfo;
	const bool fromBytes = loaded->loadFromDocument(data, size);
	if(fromBytes && !loaded->moveInto(*passed))
		loaded->copyTo(passed);
	if(taken->takeDocument(data, size) != fromBytes)
		__builtin_trap();
	if(fromBytes)
		expectSameRecord(*passed, *taken);
	taken->release();
	passed->release();
	loaded->release();
	if(read)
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
