#pragma once
// Byte transfers of the binary serializers through a coder's stream.

#include "core/IIO.h"

#include <cstring>
#include <type_traits>

namespace Quillmark::Core {

// True only when the stream reported success and moved exactly `size` bytes.
bool readBytes(const BinaryCoder& coder, void* buffer, int32 size);
bool writeBytes(BinaryCoder& coder, const void* buffer, int32 size);

template <class T>
T swapped(T value)
{
	static_assert(std::is_trivially_copyable_v<T>);
	uint8 bytes[sizeof(T)];
	std::memcpy(bytes, &value, sizeof(T));
	for(size_t i = 0; i < sizeof(T) / 2; i++)
	{
		uint8 keep = bytes[i];
		bytes[i] = bytes[sizeof(T) - 1 - i];
		bytes[sizeof(T) - 1 - i] = keep;
	}
	std::memcpy(&value, bytes, sizeof(T));
	return value;
}

// A number in the coder's byte order; the target is written only on success.
template <class T>
bool readNumber(const BinaryCoder& coder, T& value)
{
	T read;
	if(!readBytes(coder, &read, sizeof(T)))
		return false;
	value = coder.swapBytes ? swapped(read) : read;
	return true;
}

template <class T>
bool writeNumber(BinaryCoder& coder, T value)
{
	if(coder.swapBytes)
		value = swapped(value);
	return writeBytes(coder, &value, sizeof(T));
}

// A signed 32-bit length, then that many bytes. A negative length, or one beyond what the
// stream still holds, fails the read; the text is replaced only on success.
bool readLengthPrefixed(const BinaryCoder& coder, String& text);
bool writeLengthPrefixed(BinaryCoder& coder, StringView text);

} // namespace Quillmark::Core
