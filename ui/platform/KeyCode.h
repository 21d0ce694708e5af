#pragma once
// The 4-byte key of the platform seam: a UTF-16 character, a virtual key of the toolkit's key
// table and the modifier bits (1 Shift, 2 Option, 4 Command, 8 Control). As one number it is
// character | virtualKey << 16 | modifiers << 24; 0 stands for no key.

#include "base/Types.h"

namespace Quillmark::UI::Platform {

struct KeyCode
{
	char16 character = 0;
	uint8 virtualKey = 0;
	uint8 modifiers = 0;

	uint32 toNumber() const { return uint32(character) | uint32(virtualKey) << 16 | uint32(modifiers) << 24; }
	static KeyCode fromNumber(uint32 number)
	{
		return {char16(number & 0xFFFF), uint8((number >> 16) & 0xFF), uint8(number >> 24)};
	}
	bool isEmpty() const { return toNumber() == 0; }
	friend bool operator==(const KeyCode& a, const KeyCode& b) { return a.toNumber() == b.toNumber(); }
};

enum KeyModifier : uint8
{
	kShift = 1,
	kOption = 2,
	kCommand = 4,
	kControl = 8
};

} // namespace Quillmark::UI::Platform
