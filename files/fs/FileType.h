#pragma once
// Kinds of file-system items and the time values of the URI-addressed file layer.

#include "base/Types.h"

#include <chrono>

namespace Quillmark::FS {

// Value 7 is never used.
enum class FileType : int32
{
	none = 0, // no kind could be told
	regular = 1,
	directory = 2,
	symlink = 3,
	block = 4,
	character = 5,
	socket = 6,
	unknown = 8
};

// Points of the system clock.
using TimePoint = std::chrono::system_clock::time_point;

} // namespace Quillmark::FS
