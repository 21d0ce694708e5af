#include "base/FStreamer.h"

#include "base/String.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Quillmark {

namespace {

template <class T>
void swapBytes(T& value)
{
	unsigned char* bytes = reinterpret_cast<unsigned char*>(&value);
	for(size_t i = 0; i < sizeof(T) / 2; i++)
	{
		unsigned char b = bytes[i];
		bytes[i] = bytes[sizeof(T) - 1 - i];
		bytes[sizeof(T) - 1 - i] = b;
	}
}

} // namespace

template <class T>
bool FStreamer::writeValue(T value)
{
	if(sizeof(T) > 1 && byteOrder != kLittleEndian)
		swapBytes(value);
	return writeRaw(&value, sizeof(T)) == int64(sizeof(T));
}

template <class T>
bool FStreamer::readValue(T& value)
{
	if(readRaw(&value, sizeof(T)) != int64(sizeof(T)))
	{
		value = 0;
		return false;
	}
	if(sizeof(T) > 1 && byteOrder != kLittleEndian)
		swapBytes(value);
	return true;
}

template <class T>
bool FStreamer::writeArray(const T* array, int32 count)
{
	for(int32 i = 0; i < count; i++)
		if(!writeValue(array[i]))
			return false;
	return true;
}

template <class T>
bool FStreamer::readArray(T* array, int32 count)
{
	for(int32 i = 0; i < count; i++)
		if(!readValue(array[i]))
			return false;
	return true;
}

bool FStreamer::writeChar8(char8 c) { return writeValue(c); }
bool FStreamer::readChar8(char8& c) { return readValue(c); }
bool FStreamer::writeUChar8(unsigned char c) { return writeValue(c); }
bool FStreamer::readUChar8(unsigned char& c) { return readValue(c); }
bool FStreamer::writeInt8(int8 c) { return writeValue(c); }
bool FStreamer::readInt8(int8& c) { return readValue(c); }
bool FStreamer::writeInt8u(uint8 c) { return writeValue(c); }
bool FStreamer::readInt8u(uint8& c) { return readValue(c); }

bool FStreamer::writeChar16(char16 c) { return writeValue(c); }
bool FStreamer::readChar16(char16& c) { return readValue(c); }
bool FStreamer::writeInt16(int16 i) { return writeValue(i); }
bool FStreamer::readInt16(int16& i) { return readValue(i); }
bool FStreamer::writeInt16u(uint16 i) { return writeValue(i); }
bool FStreamer::readInt16u(uint16& i) { return readValue(i); }

bool FStreamer::writeInt32(int32 i) { return writeValue(i); }
bool FStreamer::readInt32(int32& i) { return readValue(i); }
bool FStreamer::writeInt32u(uint32 i) { return writeValue(i); }
bool FStreamer::readInt32u(uint32& i) { return readValue(i); }

bool FStreamer::writeInt64(int64 i) { return writeValue(i); }
bool FStreamer::readInt64(int64& i) { return readValue(i); }
bool FStreamer::writeInt64u(uint64 i) { return writeValue(i); }
bool FStreamer::readInt64u(uint64& i) { return readValue(i); }

// Floating-point values travel as their bit patterns, reordered like integers of their width.
bool FStreamer::writeFloat(float f)
{
	uint32 bits;
	std::memcpy(&bits, &f, sizeof bits);
	return writeValue(bits);
}

bool FStreamer::readFloat(float& f)
{
	uint32 bits;
	bool ok = readValue(bits);
	std::memcpy(&f, &bits, sizeof bits);
	return ok;
}

bool FStreamer::writeDouble(double d)
{
	uint64 bits;
	std::memcpy(&bits, &d, sizeof bits);
	return writeValue(bits);
}

bool FStreamer::readDouble(double& d)
{
	uint64 bits;
	bool ok = readValue(bits);
	std::memcpy(&d, &bits, sizeof bits);
	return ok;
}

bool FStreamer::writeBool(bool b)
{
	return writeValue(int16(b ? 1 : 0));
}

bool FStreamer::readBool(bool& b)
{
	int16 value;
	bool ok = readValue(value);
	b = value != 0;
	return ok;
}

bool FStreamer::writeInt16Array(const int16* array, int32 count) { return writeArray(array, count); }
bool FStreamer::readInt16Array(int16* array, int32 count) { return readArray(array, count); }
bool FStreamer::writeInt16uArray(const uint16* array, int32 count) { return writeArray(array, count); }
bool FStreamer::readInt16uArray(uint16* array, int32 count) { return readArray(array, count); }
bool FStreamer::writeInt32Array(const int32* array, int32 count) { return writeArray(array, count); }
bool FStreamer::readInt32Array(int32* array, int32 count) { return readArray(array, count); }
bool FStreamer::writeInt32uArray(const uint32* array, int32 count) { return writeArray(array, count); }
bool FStreamer::readInt32uArray(uint32* array, int32 count) { return readArray(array, count); }
bool FStreamer::writeInt64Array(const int64* array, int32 count) { return writeArray(array, count); }
bool FStreamer::readInt64Array(int64* array, int32 count) { return readArray(array, count); }
bool FStreamer::writeInt64uArray(const uint64* array, int32 count) { return writeArray(array, count); }
bool FStreamer::readInt64uArray(uint64* array, int32 count) { return readArray(array, count); }

bool FStreamer::writeFloatArray(const float* array, int32 count)
{
	for(int32 i = 0; i < count; i++)
		if(!writeFloat(array[i]))
			return false;
	return true;
}

bool FStreamer::readFloatArray(float* array, int32 count)
{
	for(int32 i = 0; i < count; i++)
		if(!readFloat(array[i]))
			return false;
	return true;
}

bool FStreamer::writeDoubleArray(const double* array, int32 count)
{
	for(int32 i = 0; i < count; i++)
		if(!writeDouble(array[i]))
			return false;
	return true;
}

bool FStreamer::readDoubleArray(double* array, int32 count)
{
	for(int32 i = 0; i < count; i++)
		if(!readDouble(array[i]))
			return false;
	return true;
}

bool FStreamer::writeStr8(const char8* text)
{
	size_t length = text ? std::strlen(text) : 0;
	if(text && length >= size_t(INT32_MAX))
		return false;
	int32 n = text ? int32(length + 1) : 0;
	if(!writeInt32(n))
		return false;
	if(n == 0)
		return true;
	return writeRaw(text, n) == n;
}

char8* FStreamer::readStr8()
{
	int32 n = 0;
	if(!readInt32(n))
		return nullptr;
	if(n < 1 || n > kMaxStr8Size)
		return nullptr;
	char8* text = static_cast<char8*>(std::malloc(size_t(n)));
	if(!text)
		return nullptr;
	// A text cut short by the end of the stream, or one whose last byte is not the terminator,
	// is damaged: callers count on a terminated text, so it reads as no text at all.
	if(readRaw(text, n) != n || text[n - 1] != 0)
	{
		std::free(text);
		return nullptr;
	}
	return text;
}

int32 FStreamer::getStr8Size(const char8* text)
{
	return int32(std::strlen(text)) + 5;
}

int64 FStreamer::writeString8(const char8* text, bool terminate)
{
	if(!text)
		return 0;
	int64 length = int64(std::strlen(text)) + (terminate ? 1 : 0);
	return writeRaw(text, length);
}

int64 FStreamer::readString8(char8* buffer, int64 size)
{
	if(!buffer || size <= 0)
		return 0;
	int64 i = 0;
	bool lineFeed = false;
	while(i < size)
	{
		char8 c = 0;
		if(readRaw(&c, 1) != 1)
			break;
		if(c == 0)
			break;
		if(c == '\n')
		{
			lineFeed = true;
			break;
		}
		buffer[i++] = c;
	}
	if(lineFeed && i > 0 && buffer[i - 1] == '\r')
		i--;
	int64 end = i < size - 1 ? i : size - 1;
	buffer[end] = 0;
	return end;
}

bool FStreamer::writeStringUtf8(const char16* text)
{
	String string(text ? text : u"");
	if(string.isAsciiString())
		string.toMultiByte(kCP_System);
	else
	{
		string.toMultiByte(kCP_UTF8);
		static const uint8 mark[3] = {0xEF, 0xBB, 0xBF};
		if(writeRaw(mark, 3) != 3)
			return false;
	}
	const char8* bytes = string.text8();
	int64 length = bytes ? int64(std::strlen(bytes)) + 1 : 1;
	return writeRaw(bytes ? bytes : "", length) == length;
}

int32 FStreamer::readStringUtf8(char16* buffer, int32 count)
{
	if(!buffer || count < 1)
		return 0;
	buffer[0] = 0;
	// Only what can reach the buffer is kept (no code page takes more than four bytes for one
	// unit), but the text is consumed up to its terminator all the same.
	const size_t keep = size_t(count) * 4 + 4;
	std::string bytes;
	bool cut = false;
	for(;;)
	{
		char8 c = 0;
		if(readRaw(&c, 1) != 1)
			break;
		if(c == 0)
		{
			bytes.push_back(c);
			break;
		}
		if(bytes.size() < keep)
			bytes.push_back(c);
		else
			cut = true;
	}
	// The part kept must not end inside a UTF-8 sequence, or it would not decode at all.
	if(cut && bytes.size() >= 3 && uint8(bytes[0]) == 0xEF)
	{
		if(!bytes.empty() && bytes.back() == 0)
			bytes.pop_back();
		while(!bytes.empty() && (uint8(bytes.back()) & 0xC0) == 0x80)
			bytes.pop_back();
		if(!bytes.empty() && uint8(bytes.back()) >= 0xC0)
			bytes.pop_back();
	}
	// A text cut short by the end of the stream still ends here.
	if(bytes.empty() || bytes.back() != 0)
		bytes.push_back(0);
	// The collected bytes count their terminator, as the stream holds it.
	size_t collected = bytes.size();
	if(collected >= 3 && uint8(bytes[0]) == 0xEF && uint8(bytes[1]) == 0xBB && uint8(bytes[2]) == 0xBF)
		ConstString::multiByteToWideString(buffer, bytes.c_str() + 3, count, kCP_UTF8);
	else if(collected >= 2)
		ConstString::multiByteToWideString(buffer, bytes.c_str(), count, kCP_System);
	buffer[count - 1] = 0;
	int32 length = 0;
	while(buffer[length])
		length++;
	return length;
}

bool FStreamer::skip(uint32 count)
{
	for(uint32 i = 0; i < count; i++)
	{
		char8 c;
		if(readRaw(&c, 1) != 1)
			return false;
	}
	return true;
}

bool FStreamer::pad(uint32 count)
{
	const char8 zero = 0;
	for(uint32 i = 0; i < count; i++)
		if(writeRaw(&zero, 1) != 1)
			return false;
	return true;
}

// IBStreamer: the stream's own result codes are not looked at, only the counts it reports.

int64 IBStreamer::readRaw(void* buffer, int64 size)
{
	int32 count = 0;
	if(stream)
		stream->read(buffer, int32(size), &count);
	return count;
}

int64 IBStreamer::writeRaw(const void* buffer, int64 size)
{
	int32 count = 0;
	if(stream)
		stream->write(buffer, int32(size), &count);
	return count;
}

int64 IBStreamer::seek(int64 pos, int32 mode)
{
	int64 result = -1;
	if(stream)
		stream->seek(pos, mode, &result);
	return result;
}

int64 IBStreamer::tell()
{
	int64 pos = 0;
	if(stream)
		stream->tell(&pos);
	return pos;
}

void FStreamSizeBlock::beginWrite()
{
	lengthPosition = streamer.tell();
	streamer.writeInt32(0);
}

int32 FStreamSizeBlock::endWrite()
{
	if(lengthPosition < 0)
		return 0;
	int64 current = streamer.tell();
	streamer.seek(lengthPosition, IBStream::kSeekSet);
	int32 size = int32(current - lengthPosition - 4);
	streamer.writeInt32(size);
	streamer.seek(current, IBStream::kSeekSet);
	return size;
}

int32 FStreamSizeBlock::beginRead()
{
	lengthPosition = streamer.tell();
	int32 size = 0;
	streamer.readInt32(size);
	// A negative size would put the block's end before its start and send endRead backwards
	// (a reader looping over blocks would never advance): it counts as an empty block.
	if(size < 0)
		size = 0;
	lengthPosition = lengthPosition + size + 4;
	return size;
}

void FStreamSizeBlock::endRead()
{
	if(lengthPosition >= 0)
		streamer.seek(lengthPosition, IBStream::kSeekSet);
}

} // namespace Quillmark
