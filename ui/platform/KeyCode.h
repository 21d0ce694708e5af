#pragma once
// The 4-byte key of the platform seam: a UTF-16 character, a virtual key of the toolkit's key
// table and the modifier bits (1 Shift, 2 Option, 4 Command, 8 Control). As one number it is
// character | virtualKey << 16 | modifiers << 24; 0 stands for no key.

#include "base/Types.h"

#include <cwctype>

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

// The form in which two keys compare as one: keys with a virtual key (letters and digits get
// theirs from the character) by virtual key and modifiers, other keys by their upper-case
// character and modifiers; Shift counts only for characters that have case, so Shift with "?"
// is "?".
inline uint32 normalizedKey(uint32 number)
{
	const char16 character = char16(number & 0xFFFF);
	uint32 virtualKey = (number >> 16) & 0xFF;
	uint32 modifiers = (number >> 24) & 0xFF;
	const char16 upper = char16(std::towupper(character));
	const char16 lower = char16(std::towlower(character));
	if(virtualKey == 0)
	{
		if(upper == u' ')
			virtualKey = 7;
		else if((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9'))
			virtualKey = uint32(upper) + 80;
	}
	if(modifiers == 1 && virtualKey == 0)
		modifiers = (lower != upper || character == 0) ? 1 : 0;
	return modifiers << 24 | virtualKey << 16 | (virtualKey == 0 ? uint32(upper) : 0);
}

inline bool isSameKey(uint32 a, uint32 b)
{
	return normalizedKey(a) == normalizedKey(b);
}

enum KeyModifier : uint8
{
	kShift = 1,
	kOption = 2,
	kCommand = 4,
	kControl = 8
};

} // namespace Quillmark::UI::Platform
