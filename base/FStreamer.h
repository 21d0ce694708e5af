#pragma once
// Typed binary reading and writing on top of four raw stream operations.

#include "base/IBStream.h"
#include "base/Types.h"

namespace Quillmark {

class FStreamer
{
public:
	// 0: values lie as in memory (little-endian); anything else swaps multi-byte values.
	enum ByteOrder : int16
	{
		kLittleEndian = 0,
		kBigEndian = 1
	};

	// The longest text readStr8 accepts, terminator included.
	static constexpr int32 kMaxStr8Size = 0x40000;

	explicit FStreamer(int16 byteOrder = kLittleEndian) : byteOrder(byteOrder) {}
	virtual ~FStreamer() = default;

	virtual int64 readRaw(void* buffer, int64 size) = 0;
	virtual int64 writeRaw(const void* buffer, int64 size) = 0;
	virtual int64 seek(int64 pos, int32 mode) = 0;
	virtual int64 tell() = 0;

	int16 getByteOrder() const { return byteOrder; }

	bool writeChar8(char8 c);
	bool readChar8(char8& c);
	bool writeUChar8(unsigned char c);
	bool readUChar8(unsigned char& c);
	bool writeInt8(int8 c);
	bool readInt8(int8& c);
	bool writeInt8u(uint8 c);
	bool readInt8u(uint8& c);

	bool writeChar16(char16 c);
	bool readChar16(char16& c);
	bool writeInt16(int16 i);
	bool readInt16(int16& i);
	bool writeInt16u(uint16 i);
	bool readInt16u(uint16& i);

	bool writeInt32(int32 i);
	bool readInt32(int32& i);
	bool writeInt32u(uint32 i);
	bool readInt32u(uint32& i);
	bool writeFloat(float f);
	bool readFloat(float& f);

	bool writeInt64(int64 i);
	bool readInt64(int64& i);
	bool writeInt64u(uint64 i);
	bool readInt64u(uint64& i);
	bool writeDouble(double d);
	bool readDouble(double& d);

	bool writeBool(bool b);
	bool readBool(bool& b);

	bool writeInt16Array(const int16* array, int32 count);
	bool readInt16Array(int16* array, int32 count);
	bool writeInt16uArray(const uint16* array, int32 count);
	bool readInt16uArray(uint16* array, int32 count);
	bool writeInt32Array(const int32* array, int32 count);
	bool readInt32Array(int32* array, int32 count);
	bool writeInt32uArray(const uint32* array, int32 count);
	bool readInt32uArray(uint32* array, int32 count);
	bool writeInt64Array(const int64* array, int32 count);
	bool readInt64Array(int64* array, int32 count);
	bool writeInt64uArray(const uint64* array, int32 count);
	bool readInt64uArray(uint64* array, int32 count);
	bool writeFloatArray(const float* array, int32 count);
	bool readFloatArray(float* array, int32 count);
	bool writeDoubleArray(const double* array, int32 count);
	bool readDoubleArray(double* array, int32 count);

	// Length-prefixed text; readStr8 hands out malloc'ed memory (free it) holding a terminated
	// text, or null.
	bool writeStr8(const char8* text);
	char8* readStr8();
	static int32 getStr8Size(const char8* text);

	int64 writeString8(const char8* text, bool terminate);
	int64 readString8(char8* buffer, int64 size);

	bool writeStringUtf8(const char16* text);
	int32 readStringUtf8(char16* buffer, int32 count);

	bool skip(uint32 count);
	bool pad(uint32 count);

protected:
	int16 byteOrder;

private:
	template <class T>
	bool writeValue(T value);
	template <class T>
	bool readValue(T& value);
	template <class T>
	bool writeArray(const T* array, int32 count);
	template <class T>
	bool readArray(T* array, int32 count);
};

// FStreamer over any IBStream. It takes no reference: the maker keeps the stream alive.
class IBStreamer : public FStreamer
{
public:
	explicit IBStreamer(IBStream* stream, int16 byteOrder = kLittleEndian) : FStreamer(byteOrder), stream(stream) {}

	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

	IBStream* getStream() const { return stream; }

private:
	IBStream* stream;
};

// A block of bytes behind an int32 length that is filled in when the block is complete.
class FStreamSizeBlock
{
public:
	explicit FStreamSizeBlock(FStreamer& streamer) : streamer(streamer) {}

	void beginWrite();
	int32 endWrite();
	int32 beginRead();
	void endRead();

private:
	FStreamer& streamer;
	int64 lengthPosition = -1;
};

} // namespace Quillmark
