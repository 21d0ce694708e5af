#pragma once
// The value of one hexadecimal digit: the one reading that GUIDs, hex blocks, escapes and
// archive data all share.

#include "base/Types.h"

namespace Quillmark {

// 0 to 15 for a digit of either case; -1 for any other character.
constexpr int32 hexDigitValue(char8 c)
{
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

} // namespace Quillmark
