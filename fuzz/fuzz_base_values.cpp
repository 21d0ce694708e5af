// Feeds outside bytes to the readers of the byte-buffer, point and rectangle objects: their bare
// stream forms and their objects read back from the object archive. The first byte picks the
// reader and the byte order; the rest is the stream.
#include "archive/FNewArchive.h"
#include "base/CmBuffer.h"
#include "base/ConstString.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <vector>

using namespace Quillmark;

namespace {

void readBuffers(FMemoryStream& stream)
{
	for(int i = 0; i < 16 && stream.tell() < stream.getSize(); i++)
	{
		CmBuffer buffer;
		buffer.readFrom(stream);
		// The fill must stay inside the block whatever the stream claimed.
		if(buffer.getFill() > buffer.getSize())
			__builtin_trap();
		buffer.toWideString(kCP_UTF8);
		buffer.toMultibyteString(kCP_MacRoman);
	}
}

void readObjects(FMemoryStream& stream)
{
	FNewArchive archive(&stream, false);
	for(int i = 0; i < 16 && stream.tell() < stream.getSize(); i++)
	{
		CmObject* object = archive.readObject(nullptr, true);
		if(object)
		{
			if(CmObject* copy = object->clone())
			{
				object->isEqual(copy);
				object->compare(copy);
				copy->release();
			}
			object->release();
		}
		if(archive.checkResult() == FArchive::kAborted)
			break;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	const uint8 mode = data[0];
	std::vector<uint8> bytes(data + 1, data + size);
	FMemoryStream stream(bytes.data(), int64(bytes.size()));
	stream.setByteOrder((mode & 0x80) ? FStreamer::kBigEndian : FStreamer::kLittleEndian);
	switch(mode & 0x7F)
	{
		case 0:
			readBuffers(stream);
			break;
		case 1:
		{
			CmPoint point;
			while(stream.tell() < stream.getSize() && point.readFrom(stream))
				;
			break;
		}
		default:
			readObjects(stream);
			break;
	}
	return 0;
}
