#pragma once
// The check for relative names made from container texts (manufacturers, families, location
// words), which become folder names and link targets created with root rights: a name passes
// only when it stays inside the folder it is joined to.

#include "base/String.h"

#include <climits>
#include <string_view>

namespace Quillmark {

class RelativeName
{
public:
	// What the system takes of a name, and of a path with its terminator.
	static constexpr size_t kMaxComponentBytes = NAME_MAX;
	static constexpr size_t kMaxBytes = PATH_MAX - 1;

	// One or more components separated by "/", none of them empty, "." or "..", none holding
	// NUL or a control character, none longer than 255 UTF-8 bytes; at most 4,095 bytes in all
	// and never beginning with "/". A backslash is a name's own character, as on the disk.
	static bool isSafe(std::string_view utf8);
	static bool isSafe(const ConstString& text);
	// The same for a name that must be a single component (no "/").
	static bool isSafeComponent(std::string_view utf8);
	static bool isSafeComponent(const ConstString& text);
};

} // namespace Quillmark
