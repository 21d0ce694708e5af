// Feeds outside bytes to the media attribute sets: the first byte picks the stream form
// (loadFromStream) or the attribute tree form (a binary tree read, then readAttributes); the rest
// is the data. A set that fails to load must keep what it held. What was read is walked, saved
// and loaded again.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "files/FMemoryStream.h"
#include "library/PAttributes.h"

#include <cstdint>

using namespace Quillmark;
using QuMedia::PAttributes;

namespace {

void walk(PAttributes& set)
{
	for(int32 i = 0; i < set.count(); i++)
	{
		FVariant value;
		uint32 flags = 0;
		if(const char8* name = set.getAt(i, flags, &value))
		{
			set.has(name);
			set.getFlags(name, flags);
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	IPtr<FMemoryStream> stream(new FMemoryStream, false);
	stream->writeRaw(data + 1, static_cast<int64>(size - 1));
	stream->rewind();
	IPtr<PAttributes> set(new PAttributes, false);
	set->set("kept", FVariant(int64(1)), 0);
	if(data[0] & 1)
	{
		IPtr<FAttributes> tree(new FAttributes, false);
		FBinArchive reader(stream, FAttributeArchiveBase::kRead);
		if(reader.readAttributes(*tree))
			set->readAttributes(*tree);
	}
	else if(set->loadFromStream(stream) != ResultOk && !set->has("kept"))
		__builtin_trap();
	walk(*set);
	IPtr<FMemoryStream> saved(new FMemoryStream, false);
	if(set->saveToStream(saved) == ResultOk)
	{
		saved->rewind();
		IPtr<PAttributes> again(new PAttributes, false);
		again->loadFromStream(saved);
		walk(*again);
		QuMedia::compareAttributes(set, again, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
	}
	IPtr<PAttributes> copy(static_cast<PAttributes*>(set->clone()), false);
	QuMedia::mergeAttributes(copy, set, 0x07);
	return 0;
}
