#pragma once
// Where GDK's keys become the toolkit's key codes (KeyCode.h) and back. The conversion is a pure
// function of the key value, the hardware key code, the modifier state and what the keyboard
// layout puts on that key, so that it can be checked without a display: the event handler, the
// views and the menus all go through it.

#include "ui/platform/KeyCode.h"

typedef struct _GdkKeymap GdkKeymap;

namespace Quillmark::UI::Platform::Gtk3 {

// What the layout puts on one key: GDK's key value at a group and shift level, 0 for none.
class KeymapLookup
{
public:
	virtual ~KeymapLookup() = default;
	virtual uint32 keyValueAt(uint16 hardwareCode, int32 group, int32 level) const = 0;
	virtual int32 getGroupCount() const = 0;
};

// One key event as GDK reports it. The state is the one before the event, as X gives it.
struct KeyInput
{
	uint32 keyValue = 0;
	uint16 hardwareCode = 0;
	uint32 state = 0;
	// The group (layout) the event was typed in.
	int32 group = 0;
	bool release = false;
};

// GDK modifier mask bits to the toolkit's: Shift 1, Alt 2, Control 4 (the toolkit's Command),
// Super 8. Other bits are ignored.
uint8 modifiersFromState(uint32 state);
// The same for pointer events, where Control also stands for Alt (the toolkit's Option): window
// managers take Alt with a button for moving and resizing windows by default (openbox, xfwm,
// marco; others take Super), so an Alt-click never reaches the program, while a Control-click
// does under all of them.
uint8 pointerModifiersFromState(uint32 state);
// The modifier bit a key value of a modifier key stands for, 0 for other keys.
uint8 modifierOfKeyValue(uint32 keyValue);

// The toolkit's key code of an event. Without a layout, letters and digits come from their
// places on a US keyboard.
KeyCode keyCodeFromKey(const KeyInput& input, const KeymapLookup* keymap);

// The GDK key value a menu accelerator uses for the key (its modifiers are set apart); 0 for
// keys that have none (the keypad, Enter, the modifier keys).
uint32 keyEquivalentFromKeyCode(uint32 key);

// The character a hardware key gives without modifiers in the group, low 8 bits; 0 when the
// layout has none.
char16 layoutCharacter(const KeymapLookup* keymap, uint16 hardwareCode, int32 group);

// The layout of the display's keyboard as GDK knows it; the keymap is borrowed.
class GdkKeymapLookup : public KeymapLookup
{
public:
	// Null takes the default display's keymap (none without a display).
	explicit GdkKeymapLookup(GdkKeymap* keymap = nullptr);
	uint32 keyValueAt(uint16 hardwareCode, int32 group, int32 level) const override;
	// XKB's four groups.
	int32 getGroupCount() const override { return keymap ? 4 : 0; }
	bool isValid() const { return keymap != nullptr; }

private:
	GdkKeymap* keymap = nullptr;
};

} // namespace Quillmark::UI::Platform::Gtk3
