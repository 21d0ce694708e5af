#include "base/CmBuffer.h"

#include "archive/FArchive.h"
#include "base/FStreamer.h"
#include "files/FStream.h"

namespace Quillmark {

SW_DEFINE_CLASS(CmBuffer, CmObject)

namespace {

// A stored block size is only a claim: the block grows with the bytes that really arrive.
constexpr uint32 kFirstReadChunk = 64 * 1024;

} // namespace

bool CmBuffer::isEqual(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	return static_cast<const Buffer&>(*static_cast<const CmBuffer*>(other)) == static_cast<const Buffer&>(*this);
}

bool CmBuffer::writeTo(FStreamer& streamer) const
{
	streamer.writeInt32u(getSize());
	streamer.writeInt32u(getFill());
	if(getSize() > 0)
		streamer.writeRaw(data(), getSize());
	return true;
}

bool CmBuffer::readFrom(FStreamer& streamer)
{
	uint32 stored = 0;
	uint32 fill = 0;
	streamer.readInt32u(stored);
	streamer.readInt32u(fill);

	uint32 received = 0;
	setFillSize(0);
	while(received < stored)
	{
		const uint64 doubled = uint64(received) * 2;
		const uint64 wanted = doubled > kFirstReadChunk ? doubled : kFirstReadChunk;
		const uint32 nextSize = wanted < stored ? uint32(wanted) : stored;
		if(!setSize(nextSize))
			break;
		const int64 count = streamer.readRaw(bytes() + received, nextSize - received);
		if(count <= 0)
			break;
		received += uint32(count);
		if(received < nextSize)
			break; // the stream ended early
	}
	if(received < stored || stored == 0)
		setSize(received);
	// The fill never lies beyond the block.
	setFillSize(fill <= getSize() ? fill : getSize());
	return true;
}

bool CmBuffer::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	return writeTo(*stream);
}

bool CmBuffer::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	return readFrom(*stream);
}

} // namespace Quillmark
