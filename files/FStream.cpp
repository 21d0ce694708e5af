/*
 * Builds the result-code stream interface and a set of copy, compare and line helpers on the raw
 * operations readRaw, writeRaw, seek and tell. Helpers that run over a whole stream work in
 * kTransferSize pieces and take a shorter piece as the end of the data. The helpers move the
 * current positions of the streams they touch, so a caller that still needs an old position must
 * save it with tell() first.
 */
#include "files/FStream.h"

#include "base/Buffer.h"

#include <cstring>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(FStream, CmObject)

tresult FStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IBStream)
	return CmObject::queryInterface(iid, obj);
}

tresult FStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
	int64 count = readRaw(buffer, numBytes);
	// A read that delivers nothing, as at the end of the stream, answers ResultFalse and leaves
	// *numBytesRead untouched.
	if(count <= 0)
		return ResultFalse;
	if(numBytesRead)
		*numBytesRead = int32(count);
	return ResultOk;
}

tresult FStream::write(const void* buffer, int32 numBytes, int32* numBytesWritten)
{
	int64 count = writeRaw(buffer, numBytes);
	// Unlike a short read, a short write counts as a failure, and *numBytesWritten is then not
	// set.
	if(count < 0 || count < numBytes)
		return ResultFalse;
	if(numBytesWritten)
		*numBytesWritten = int32(count);
	return ResultOk;
}

tresult FStream::seek(int64 pos, int32 mode, int64* result)
{
	// An unknown mode is taken as kSeekSet here, so the raw seek gets one of the three known
	// modes.
	if(mode != kSeekEnd && mode != kSeekCur)
		mode = kSeekSet;
	int64 position = seek(pos, mode);
	if(result)
		*result = position;
	return position < 0 ? ResultFalse : ResultOk;
}

tresult FStream::tell(int64* pos)
{
	if(!pos)
		return ResultInvalidArgument;
	*pos = tell();
	return ResultOk;
}

bool FStream::copyFrom(FStream* source, uint32 numBytes)
{
	char8 buffer[kTransferSize];
	uint32 left = numBytes;
	while(left >= uint32(kTransferSize))
	{
		source->readRaw(buffer, kTransferSize);
		writeRaw(buffer, kTransferSize);
		left -= kTransferSize;
	}
	// Less than one full piece is left here: 2500 bytes go as 1024, 1024 and 452.
	if(left > 0)
	{
		source->readRaw(buffer, left);
		writeRaw(buffer, left);
	}
	return true;
}

bool FStream::copyTo(FStream* destination, uint32 numBytes)
{
	char8 buffer[kTransferSize];
	uint32 left = numBytes;
	while(left >= uint32(kTransferSize))
	{
		readRaw(buffer, kTransferSize);
		destination->writeRaw(buffer, kTransferSize);
		left -= kTransferSize;
	}
	if(left > 0)
	{
		readRaw(buffer, left);
		destination->writeRaw(buffer, left);
	}
	return true;
}

bool FStream::copyTo(FStream* destination)
{
	// Only the source side is rewound; the destination is written from wherever it stands.
	if(tell() != 0)
		rewind();
	char8 buffer[kTransferSize];
	for(;;)
	{
		int64 count = readRaw(buffer, kTransferSize);
		if(count <= 0)
			return true;
		if(destination->writeRaw(buffer, count) != count)
			return false;
		// A short piece ends the copy without another read. A stream of exactly 2048 bytes needs a
		// third read, which gives 0 and ends it above.
		if(count != kTransferSize)
			return true;
	}
}

bool FStream::copyFrom(FStream* source)
{
	if(source->tell() != 0)
		source->rewind();
	char8 buffer[kTransferSize];
	for(;;)
	{
		int64 count = source->readRaw(buffer, kTransferSize);
		if(count <= 0)
			return true;
		if(writeRaw(buffer, count) != count)
			return false;
		if(count != kTransferSize)
			return true;
	}
}

bool FStream::isRodaridEqual(FStream* other)
{
	if(other->tell() != 0)
		other->rewind();
	if(tell() != 0)
		rewind();
	char8 mine[kTransferSize];
	char8 theirs[kTransferSize];
	for(;;)
	{
		int64 a = readRaw(mine, kTransferSize);
		int64 b = other->readRaw(theirs, kTransferSize);
		// Streams of different length part here, at the latest in the piece where one of them runs
		// out.
		if(a < 0 || b < 0 || a != b)
			return false;
		if(a > 0 && std::memcmp(mine, theirs, size_t(a)) != 0)
			return false;
		if(a != kTransferSize)
			return true;
	}
}

// Works in two passes: it scans byte by byte to find where the line starts and stops, then seeks
// back and reads that range in one go. The stream must therefore be able to seek. False means that
// not even one byte could be read.
bool FStream::readLine(Buffer& line, bool trimBlanks)
{
	int64 start = tell();
	char8 c = 0;
	if(readRaw(&c, 1) != 1)
		return false;
	int64 first = -1;
	int64 last = -1;
	int64 pos = 0;
	bool lineEnd = false;
	for(;;)
	{
		if(c == '\r' || c == '\n')
		{
			lineEnd = true;
			break;
		}
		// Blanks inside the text stay, since last moves on with each later non-blank. With
		// trimming, " a b " gives first 1 and last 3, so "a b" is read.
		if(!(trimBlanks && (c == ' ' || c == '\t')))
		{
			if(first < 0)
				first = pos;
			last = pos;
		}
		pos++;
		if(readRaw(&c, 1) != 1)
			break;
	}
	// A whole run of line ends goes with the line, so empty lines are never returned.
	int64 resume = start + pos + 1;
	if(lineEnd)
		while(readRaw(&c, 1) == 1 && (c == '\r' || c == '\n'))
			resume++;

	uint32 length = 0;
	if(first >= 0)
	{
		int64 wanted = last - first + 1;
		// Capped so that adding 1 for the closing zero cannot wrap around in uint32.
		if(wanted > int64(UINT32_MAX - 1))
			wanted = UINT32_MAX - 1;
		if(line.grow(uint32(wanted) + 1))
		{
			seek(start + first, kSeekSet);
			int64 got = readRaw(line.data(), wanted);
			length = got > 0 ? uint32(got) : 0;
		}
	}
	else
		line.grow(1);
	if(line.getSize() > length)
	{
		line.setFillSize(length);
		line.bytes()[length] = 0;
	}
	// The second pass left the position inside the line, so the next call needs this step past the
	// line ends.
	if(lineEnd)
		seek(resume, kSeekSet);
	return true;
}

int64 FStream::writeString16(const char16* text, bool withTerminator)
{
	if(!text)
		return 0;
	int64 length = 0;
	while(text[length])
		length++;
	if(withTerminator)
		length++;
	// The size is in bytes, not characters: "ab" with its terminator writes 6.
	return writeRaw(text, length * int64(sizeof(char16)));
}

} // namespace Quillmark
