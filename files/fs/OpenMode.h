#pragma once
// How a stream is opened (the bit values of the standard stream open modes) and where a seek
// counts from.

#include "base/Types.h"

namespace Quillmark::FS {

enum class OpenMode : uint32
{
	none = 0,
	append = 1,
	read = 8,
	write = 16,
	truncate = 32
};

constexpr OpenMode operator|(OpenMode a, OpenMode b)
{
	return static_cast<OpenMode>(static_cast<uint32>(a) | static_cast<uint32>(b));
}

constexpr OpenMode operator&(OpenMode a, OpenMode b)
{
	return static_cast<OpenMode>(static_cast<uint32>(a) & static_cast<uint32>(b));
}

// True when every bit of `bits` is set in `mode`.
constexpr bool hasMode(OpenMode mode, OpenMode bits)
{
	return (static_cast<uint32>(mode) & static_cast<uint32>(bits)) == static_cast<uint32>(bits);
}

enum class SeekOrigin : int32
{
	begin = 0,
	current = 1,
	end = 2
};

} // namespace Quillmark::FS
