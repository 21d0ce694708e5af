/*
 * Serves stream reads, writes and seeks straight from the buffer, with no position of its own.
 */
#include "files/FBufferStream.h"

#include "base/Buffer.h"

#include <cstring>

namespace Quillmark {

void FBufferStream::rewind()
{
	buffer->setFillSize(0);
}

int64 FBufferStream::tell()
{
	return buffer->getFill();
}

int64 FBufferStream::seek(int64 pos, int32 mode)
{
	int64 target = -1;
	switch(mode)
	{
		case kSeekSet:
			target = pos;
			break;
		case kSeekCur:
			target = int64(buffer->getFill()) + pos;
			break;
		case kSeekEnd:
			// The distance counts back from the end: with size 100, a pos of 10 gives 90, and a
			// negative pos is refused.
			target = int64(buffer->getSize()) - pos;
			if(target > int64(buffer->getSize()))
				target = -1;
			break;
		default:
			break;
	}
	if(target >= 0 && target <= int64(UINT32_MAX))
	{
		// A kSeekEnd target cannot pass the size, so it needs no growth.
		if(mode == kSeekEnd || buffer->grow(uint32(target)))
			buffer->setFillSize(uint32(target));
	}
	return buffer->getFill();
}

int64 FBufferStream::readRaw(void* out, int64 n)
{
	if(n == 0)
		return 0;
	int64 fill = buffer->getFill();
	int64 end = buffer->getSize();
	if(fill + n > end)
		n = end - fill;
	// At the end of the content a read gives 0 and sets the position back to the start.
	if(n <= 0)
	{
		buffer->setFillSize(0);
		return 0;
	}
	std::memcpy(out, buffer->bytes() + fill, size_t(n));
	buffer->setFillSize(uint32(fill + n));
	return n;
}

int64 FBufferStream::writeRaw(const void* in, int64 n)
{
	if(n <= 0 || n > int64(UINT32_MAX))
		return 0;
	return buffer->put(in, uint32(n)) ? n : 0;
}

} // namespace Quillmark
