/*
 * Stateless lookups that group focus traversal codes, turn them into compass directions and build
 * request flags.
 */
#include "ui/context/Focusable.h"

namespace Quillmark::UI::FocusDirection {

int32 toCompass(int32 code)
{
	// The table starts at code 2, so code 3 reads entry 1 and gives 2, while codes 10 and 11 read
	// 9, no direction.
	static const int32 compass[14] = {6, 2, 0, 4, 0, 4, 0, 4, 9, 9, 6, 2, 0, 4};
	if(code < 2 || code > 15)
		return 9;
	return compass[code - 2];
}

bool isSequential(int32 code)
{
	return code == 0 || code == 1;
}

bool isArrow(int32 code)
{
	return code >= 2 && code <= 5;
}

bool isFirstOrLast(int32 code)
{
	return code == 10 || code == 11;
}

bool isEdge(int32 code)
{
	return code >= 12 && code <= 15;
}

bool isSecondOfPair(int32 code)
{
	switch(code)
	{
	case 1:
	case 3:
	case 5:
	case 11:
	case 13:
	case 15:
	case kNone:
		return true;
	default:
		return false;
	}
}

uint32 requestFlags(int32 kind, uint8 flags, bool keep)
{
	if(keep)
		return flags;
	if(kind == 0 || kind == 2)
		return flags | 2u;
	if(kind == 1)
		return flags | 4u;
	return 16;
}

} // namespace Quillmark::UI::FocusDirection
