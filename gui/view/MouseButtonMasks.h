#pragma once
// The 16-bit mouse-button word that comes with every mouse event: bits 0 to 2 are the buttons
// (left, middle, right), bits 8 to 15 carry on what the platform adds; bits 3 to 7 mean
// nothing to the toolkit.

#include "base/Types.h"

namespace Quillmark {

constexpr uint32 normalizeMouseState(uint16 word)
{
	return word & ~uint32(0xF8);
}

constexpr uint32 mouseButtons(uint16 word)
{
	return word & 0x7u;
}

} // namespace Quillmark
