#include "platform/gtk3/Gtk3Keys.h"

#include <gdk/gdk.h>

#include <array>
#include <cwctype>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3KeysDetail {

struct FunctionKey
{
	uint32 keyValue;
	uint8 virtualKey;
	bool keepsCharacter;
};

// Keys that have a virtual key of their own whatever the layout.
constexpr FunctionKey kFunctionKeys[] = {
    {GDK_KEY_BackSpace, 1, false},   {GDK_KEY_Tab, 2, true},         {GDK_KEY_ISO_Left_Tab, 2, false},
    {GDK_KEY_Num_Lock, 52, false},   {GDK_KEY_Clear, 52, false},     {GDK_KEY_Return, 4, true},
    {GDK_KEY_Pause, 5, false},       {GDK_KEY_Escape, 6, false},     {GDK_KEY_space, 7, true},
    {GDK_KEY_End, 9, false},         {GDK_KEY_Home, 10, false},      {GDK_KEY_Left, 11, false},
    {GDK_KEY_Up, 12, false},         {GDK_KEY_Right, 13, false},     {GDK_KEY_Down, 14, false},
    {GDK_KEY_Page_Up, 15, false},    {GDK_KEY_Page_Down, 16, false}, {GDK_KEY_Select, 17, false},
    {GDK_KEY_Print, 18, false},      {GDK_KEY_Insert, 21, false},    {GDK_KEY_Delete, 22, false},
    {GDK_KEY_Help, 23, false},
};

constexpr uint8 kF1 = 40;
constexpr uint8 kF13 = 65;

struct KeypadKey
{
	uint16 hardwareCode; // X key code: the evdev code plus 8
	uint8 virtualKey;
	char16 character;
};

constexpr KeypadKey kKeypadKeys[] = {
    {91, 38, u'.'},  {63, 34, u'*'},  {86, 35, u'+'},  {106, 39, u'/'}, {104, 19, 0x000D}, {82, 37, u'-'},
    {125, 57, u'='}, {90, 24, u'0'},  {87, 25, u'1'},  {88, 26, u'2'},  {89, 27, u'3'},    {83, 28, u'4'},
    {84, 29, u'5'},  {85, 30, u'6'},  {79, 31, u'7'},  {80, 32, u'8'},  {81, 33, u'9'},
};

struct UsKey
{
	uint16 hardwareCode;
	char16 character;
};

// Letters and digits at their places on a US keyboard (evdev codes plus 8).
constexpr UsKey kUsKeys[] = {
    {38, u'A'}, {56, u'B'}, {54, u'C'}, {40, u'D'}, {26, u'E'}, {41, u'F'}, {42, u'G'}, {43, u'H'}, {31, u'I'},
    {44, u'J'}, {45, u'K'}, {46, u'L'}, {58, u'M'}, {57, u'N'}, {32, u'O'}, {33, u'P'}, {24, u'Q'}, {27, u'R'},
    {39, u'S'}, {28, u'T'}, {30, u'U'}, {55, u'V'}, {25, u'W'}, {53, u'X'}, {29, u'Y'}, {52, u'Z'}, {19, u'0'},
    {10, u'1'}, {11, u'2'}, {12, u'3'}, {13, u'4'}, {14, u'5'}, {15, u'6'}, {16, u'7'}, {17, u'8'}, {18, u'9'},
};

constexpr uint8 modifierOfKey(uint32 keyValue)
{
	switch(keyValue)
	{
	case GDK_KEY_Shift_L:
	case GDK_KEY_Shift_R: return kShift;
	case GDK_KEY_Alt_L:
	case GDK_KEY_Alt_R:
	case GDK_KEY_Meta_L:
	case GDK_KEY_Meta_R: return kOption;
	case GDK_KEY_Control_L:
	case GDK_KEY_Control_R: return kCommand;
	case GDK_KEY_Super_L:
	case GDK_KEY_Super_R: return kControl;
	default: return 0;
	}
}

// Shift is bit 0 in both, Control bit 2 (the toolkit's Command), Alt (Mod1) bit 3 becomes
// Option's bit 1, and Super or Mod4 the toolkit's Control.
constexpr uint8 modifiersOf(uint32 state)
{
	return uint8((state & GDK_SHIFT_MASK) | ((state & GDK_MOD1_MASK) >> 2) | (state & GDK_CONTROL_MASK) |
	             ((state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) != 0 ? kControl : 0));
}
static_assert(GDK_SHIFT_MASK == 1 && GDK_CONTROL_MASK == 4 && GDK_MOD1_MASK == 8);

// The tables above by index, built by the compiler: function keys by the low byte of their
// 0xFF00 key values (with the character they keep), keypad and US keys by hardware code.
struct KeyTables
{
	struct Function
	{
		uint8 virtualKey = 0;
		uint8 modifier = 0;
		char16 character = 0;
	};
	std::array<Function, 256> functions{};
	std::array<int8, 256> keypad{};
	std::array<char16, 256> usKeys{};
};

constexpr KeyTables makeKeyTables()
{
	KeyTables tables;
	for(int8& row : tables.keypad)
		row = -1;
	for(const FunctionKey& key : kFunctionKeys)
		if((key.keyValue & 0xFF00) == 0xFF00)
			tables.functions[key.keyValue & 0xFF] = {key.virtualKey, 0,
			                                         key.keepsCharacter ? char16(key.keyValue & 0x1F) : char16(0)};
	for(uint32 keyValue = 0xFF00; keyValue <= 0xFFFF; keyValue++)
		tables.functions[keyValue & 0xFF].modifier = modifierOfKey(keyValue);
	for(uint32 index = 0; index < 24; index++)
		tables.functions[(GDK_KEY_F1 + index) & 0xFF].virtualKey = uint8(index < 12 ? kF1 + index : kF13 + index - 12);
	for(size_t index = 0; index < sizeof kKeypadKeys / sizeof kKeypadKeys[0]; index++)
		tables.keypad[kKeypadKeys[index].hardwareCode & 0xFF] = int8(index);
	for(const UsKey& key : kUsKeys)
		tables.usKeys[key.hardwareCode & 0xFF] = key.character;
	return tables;
}

constexpr KeyTables kKeyTables = makeKeyTables();

bool isLatinKey(char16 upper);
char16 upperCase(char16 character);
char16 characterOf(uint32 keyValue);
char16 latinOnKey(const KeymapLookup& keymap, uint16 hardwareCode, int32 group);

// Letters, digits and characters as the layout has them on the key.
[[gnu::noinline]] KeyCode layoutKeyCode(const KeyInput& input, const KeymapLookup* keymap, uint8 modifiers)
{
	const char16 remembered = characterOf(input.keyValue);
	char16 latin = 0;
	char16 translated = 0;
	if(keymap)
	{
		// Without a level modifier the event's key value is the layout's plain one.
		const bool plainLevel = (input.state & (GDK_SHIFT_MASK | GDK_LOCK_MASK | GDK_MOD5_MASK)) == 0 && remembered != 0;
		translated = upperCase(plainLevel ? remembered : characterOf(keymap->keyValueAt(input.hardwareCode, input.group, 0)));
		latin = isLatinKey(translated) ? translated : latinOnKey(*keymap, input.hardwareCode, input.group);
	}
	if(latin == 0 && input.hardwareCode < 256)
		latin = kKeyTables.usKeys[input.hardwareCode];
	const uint8 virtualKey = latin ? uint8(latin + 80) : uint8(0);
	const char16 character = remembered != 0 || virtualKey != 0 ? remembered : translated;
	return {character, virtualKey, modifiers};
}

inline bool isLatinKey(char16 upper)
{
	return (upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9');
}

// The key value's character as one UTF-16 unit; 0 for keys without one or beyond that plane.
inline char16 characterOf(uint32 keyValue)
{
	// Latin-1 key values are their characters, and "U+" key values carry theirs; only the
	// rest needs GDK's table.
	if((keyValue >= 0x20 && keyValue <= 0x7E) || (keyValue >= 0xA0 && keyValue <= 0xFF))
		return char16(keyValue);
	if((keyValue & 0xFF000000) == 0x01000000)
	{
		const uint32 code = keyValue & 0x00FFFFFF;
		return code <= 0xFFFF ? char16(code) : 0;
	}
	const uint32 code = gdk_keyval_to_unicode(keyValue);
	return code <= 0xFFFF ? char16(code) : 0;
}

inline char16 upperCase(char16 character)
{
	return character >= u'a' && character <= u'z' ? char16(character - u'a' + u'A') : character;
}

// The Latin letter or digit the layout puts on the key: the event's group first, then the
// other groups (as accelerators look for one), else 0.
char16 latinOnKey(const KeymapLookup& keymap, uint16 hardwareCode, int32 group)
{
	const char16 own = upperCase(characterOf(keymap.keyValueAt(hardwareCode, group, 0)));
	if(isLatinKey(own))
		return own;
	for(int32 other = 0; other < keymap.getGroupCount(); other++)
	{
		if(other == group)
			continue;
		const char16 found = upperCase(characterOf(keymap.keyValueAt(hardwareCode, other, 0)));
		if(isLatinKey(found))
			return found;
	}
	return 0;
}

inline uint8 modifierKeyVirtualKey(uint8 modifiers)
{
	switch(modifiers)
	{
	case kShift: return 54;
	case kOption: return 56;
	case kCommand: return 55;
	case kControl: return 77;
	default: return 0;
	}
}

} // namespace Gtk3KeysDetail

uint8 modifiersFromState(uint32 state)
{
	return Gtk3KeysDetail::modifiersOf(state);
}

uint8 pointerModifiersFromState(uint32 state)
{
	const uint8 modifiers = Gtk3KeysDetail::modifiersOf(state);
	return uint8((modifiers & kCommand) ? modifiers | kOption : modifiers);
}

uint8 modifierOfKeyValue(uint32 keyValue)
{
	return Gtk3KeysDetail::modifierOfKey(keyValue);
}

KeyCode keyCodeFromKey(const KeyInput& input, const KeymapLookup* keymap)
{
	using namespace Gtk3KeysDetail;
	const KeyTables& tables = kKeyTables;
	uint8 modifiers = modifiersOf(input.state);
	if((input.keyValue & 0xFFFFFF00) == 0xFF00)
	{
		const KeyTables::Function& key = tables.functions[input.keyValue & 0xFF];
		// A modifier key alone: the state after the change names the key.
		if(key.modifier)
		{
			modifiers = input.release ? uint8(modifiers & ~key.modifier) : uint8(modifiers | key.modifier);
			return {0, modifierKeyVirtualKey(modifiers), modifiers};
		}
		if(key.virtualKey)
			return {key.character, key.virtualKey, modifiers};
	}
	else if(input.keyValue == GDK_KEY_ISO_Left_Tab)
		return {0, 2, modifiers};
	else if(input.keyValue == GDK_KEY_space)
		return {u' ', 7, modifiers};
	// The keypad keeps its keys whatever NumLock and the layout say.
	if(input.hardwareCode < 256)
		if(const int8 row = tables.keypad[input.hardwareCode]; row >= 0)
			return {kKeypadKeys[row].character, kKeypadKeys[row].virtualKey, modifiers};
	// Typing's common case, a Latin letter or digit at the layout's plain level, needs no
	// look-up: the event's key value is the layout's own.
	const uint32 value = input.keyValue;
	if(keymap && (input.state & (GDK_SHIFT_MASK | GDK_LOCK_MASK | GDK_MOD5_MASK)) == 0 && value >= 0x20 && value <= 0x7E)
		if(const char16 upper = upperCase(char16(value)); isLatinKey(upper))
			return {char16(value), uint8(upper + 80), modifiers};
	return layoutKeyCode(input, keymap, modifiers);
}

uint32 keyEquivalentFromKeyCode(uint32 key)
{
	const KeyCode code = KeyCode::fromNumber(key);
	const uint32 virtualKey = code.virtualKey;
	if(virtualKey == 0 || virtualKey == 7 || virtualKey >= 128)
	{
		char16 character = code.character;
		if(character == 0 && virtualKey >= 128)
			character = char16(virtualKey - 80);
		if(character == 0)
			return 0;
		return gdk_unicode_to_keyval(uint32(std::towlower(character)));
	}
	switch(virtualKey)
	{
	case 1: return GDK_KEY_BackSpace;
	case 2: return GDK_KEY_Tab;
	case 3: return GDK_KEY_Clear;
	case 4: return GDK_KEY_Return;
	case 5: return GDK_KEY_Pause;
	case 6: return GDK_KEY_Escape;
	case 8: return GDK_KEY_Next;
	default: break;
	}
	for(const Gtk3KeysDetail::FunctionKey& entry : Gtk3KeysDetail::kFunctionKeys)
		if(entry.virtualKey == virtualKey && virtualKey >= 9 && virtualKey <= 23 && virtualKey != 19)
			return entry.keyValue;
	if(virtualKey >= 40 && virtualKey <= 51)
		return GDK_KEY_F1 + (virtualKey - 40);
	if(virtualKey >= 65 && virtualKey <= 76)
		return GDK_KEY_F13 + (virtualKey - 65);
	return 0;
}

char16 layoutCharacter(const KeymapLookup* keymap, uint16 hardwareCode, int32 group)
{
	if(!keymap)
		return 0;
	return char16(Gtk3KeysDetail::characterOf(keymap->keyValueAt(hardwareCode, group, 0)) & 0xFF);
}

GdkKeymapLookup::GdkKeymapLookup(GdkKeymap* own) : keymap(own)
{
	if(!keymap)
		if(GdkDisplay* display = gdk_display_get_default())
			keymap = gdk_keymap_get_for_display(display);
}

uint32 GdkKeymapLookup::keyValueAt(uint16 hardwareCode, int32 group, int32 level) const
{
	if(!keymap)
		return 0;
	GdkKeymapKey* keys = nullptr;
	guint* values = nullptr;
	gint count = 0;
	uint32 found = 0;
	if(gdk_keymap_get_entries_for_keycode(keymap, hardwareCode, &keys, &values, &count))
	{
		for(gint i = 0; i < count; i++)
			if(keys[i].group == group && keys[i].level == level)
			{
				found = values[i];
				break;
			}
		g_free(keys);
		g_free(values);
	}
	return found;
}

} // namespace Quillmark::UI::Platform::Gtk3
