/*
 * Gives a byte range of a source stream a position of its own. That position is kept in the
 * source's coordinates, and each transfer first moves the source to it, so windows sharing one
 * source don't depend on where another left it. seek() holds the position inside the range,
 * transfer() cuts reads and writes at its end, and callers see offsets counted from the start.
 */
#include "archive/FStreamProxy.h"

namespace Quillmark {

FStreamProxy::FStreamProxy(FStream* source, int64 start, int64 length)
: source(source), start(start), position(start), length(length)
{
	if(source)
	{
		byteOrder = source->getByteOrder();
		setFileType(source->getFileType());
	}
}

CmObject* FStreamProxy::clone() const
{
	auto* copy = new FStreamProxy(source, start, length);
	copy->position = position;
	copy->setByteOrder(getByteOrder());
	return copy;
}

tresult FStreamProxy::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ISizeableStream)
	return FStream::queryInterface(iid, obj);
}

tresult FStreamProxy::getStreamSize(int64* size)
{
	if(!source)
		return 4;
	if(size)
		*size = length;
	return ResultOk;
}

void FStreamProxy::flush()
{
	if(source)
		source->flush();
}

int64 FStreamProxy::transfer(void* readBuffer, const void* writeBuffer, int64 size)
{
	if(!source)
		return -1;
	source->seek(position, kSeekSet);
	int64 count = size;
	if(length >= 0)
	{
		// With start 100, length 50 and position 140, a request for 20 bytes is cut to 10.
		int64 left = start + length - source->tell();
		if(left < 0)
			return -1;
		if(count > left)
			count = left;
		if(count == 0)
			return 0;
	}
	int64 done = readBuffer ? source->readRaw(readBuffer, count) : source->writeRaw(writeBuffer, count);
	// Taken from the source, so a short transfer advances only by what was really moved.
	position = source->tell();
	return done;
}

int64 FStreamProxy::readRaw(void* buffer, int64 size)
{
	return transfer(buffer, nullptr, size);
}

int64 FStreamProxy::writeRaw(const void* buffer, int64 size)
{
	return transfer(nullptr, buffer, size);
}

int64 FStreamProxy::seek(int64 pos, int32 mode)
{
	int64 target;
	switch(mode)
	{
	case kSeekSet:
		target = start + pos;
		break;
	case kSeekCur:
		target = position + pos;
		break;
	case kSeekEnd:
		if(length < 0)
		{
			if(source)
			{
				source->seek(pos, kSeekEnd);
				position = source->tell();
			}
			return tell();
		}
		target = start + length + pos;
		break;
	default:
		target = start;
		break;
	}
	if(target < start)
		target = start;
	// A bounded window stops at its end: start 100, length 50 and a seek to 80 give position 150,
	// which tell() reports as 50.
	if(length >= 0 && target > start + length)
		target = start + length;
	position = target;
	return tell();
}

int64 FStreamProxy::tell()
{
	return source ? position - start : -1;
}

} // namespace Quillmark
