#pragma once
// One key stroke: a key (a character or a named key) and the modifier keys held with it, with
// its canonical form, its display text (untranslated for storage, translated for people) and
// the parser of that text.

#include "base/String.h"

namespace Quillmark {

class UKeyCode
{
public:
	enum Modifiers : uint8
	{
		kShift = 1,
		kOption = 2,
		kCommand = 4,
		kControl = 8
	};

	// Named virtual keys used outside this class.
	enum VirtualKey : uint8
	{
		kNoKey = 0,
		kBackspace = 1,
		kTab = 2,
		kReturn = 4,
		kEscape = 6,
		kSpace = 7,
		kLeftArrow = 11,
		kUpArrow = 12,
		kRightArrow = 13,
		kDownArrow = 14,
		kPageUp = 15,
		kPageDown = 16,
		kEnter = 19,
		kDelete = 22,
		kPad0 = 24,
		kPad9 = 33,
		kShiftKey = 54,
		kCommandKey = 55,
		kOptionKey = 56,
		kSuperKey = 77,
		kLastNamedKey = 77,
		kFirstCharacterKey = 128
	};

	constexpr UKeyCode() = default;
	constexpr UKeyCode(char16 character, uint8 virtualKey, uint8 modifiers)
	: character(character), virtualKey(virtualKey), modifiers(modifiers)
	{
	}
	// Character in bits 0-15, virtual key in 16-23, modifiers in 24-31.
	explicit constexpr UKeyCode(uint32 raw)
	: character(static_cast<char16>(raw & 0xFFFF)), virtualKey(static_cast<uint8>(raw >> 16)),
	  modifiers(static_cast<uint8>(raw >> 24))
	{
	}

	constexpr uint32 getRaw() const { return uint32(character) | uint32(virtualKey) << 16 | uint32(modifiers) << 24; }
	constexpr bool isEmpty() const { return getRaw() == 0; }

	// Upper-cases the character, derives the virtual key of digits, letters and space (the
	// character then goes), and drops a Shift that the character itself implies.
	UKeyCode& normalize();
	// Both compared in canonical form.
	bool operator==(const UKeyCode& other) const;
	bool operator!=(const UKeyCode& other) const { return !(*this == other); }

	// The display text: modifiers joined by "+" in the order Command, Control, Option, Shift,
	// then the key.
	String makeDisplayString(bool translated, bool modifiersOnly = false) const;
	void getDisplayString(String& text, bool translated, bool modifiersOnly = false) const;
	// Replaces this key code by the parse of a display text.
	void fromString(const char16* text, bool translated);

	// "Shift", "Command", "Option", "Control" for the set bits, in that order, joined by "+".
	static String makeModifierString(uint32 modifiers);
	static uint32 parseModifiers(const ConstString& text);
	// The untranslated name of a named key (1 to 77); null outside.
	static const char8* getKeyName(uint32 virtualKey);
	// Fills the translated tables; the start-up runs it once.
	static bool initKeyNames();

	char16 character = 0;
	uint8 virtualKey = 0;
	uint8 modifiers = 0;
};

// A key of the on-screen keyboard's grid: row 0 to 4, column 0 to 17.
struct KeyboardPosition
{
	int32 row = 0;
	int32 column = 0;

	// The platform virtual key at the position; 254 where the grid has none, 0 outside it.
	static uint32 getPlatformKey(const KeyboardPosition& position);
	// The character the current keyboard layout gives for that key (lower case for letters);
	// 0 without a platform key translation.
	static char16 getCharacter(const KeyboardPosition& position);
};

} // namespace Quillmark
