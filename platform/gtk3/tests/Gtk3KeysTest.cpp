#include "platform/gtk3/Gtk3Keys.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <tuple>

namespace Quillmark::UI::Platform::Gtk3 {

namespace {

// A layout given as a table: (hardware code, group, level) to key value.
class TableKeymap : public KeymapLookup
{
public:
	std::map<std::tuple<uint16, int32, int32>, uint32> keys;
	int32 groups = 1;

	uint32 keyValueAt(uint16 code, int32 group, int32 level) const override
	{
		auto found = keys.find({code, group, level});
		return found == keys.end() ? 0 : found->second;
	}
	int32 getGroupCount() const override { return groups; }
};

// X key codes (evdev plus 8) of a few keys.
constexpr uint16 kCodeA = 38;
constexpr uint16 kCodeQ = 24;
constexpr uint16 kCodeY = 29;
constexpr uint16 kCode1 = 10;
constexpr uint16 kCodeKeypad5 = 84;
constexpr uint16 kCodeKeypadEnter = 104;
constexpr uint16 kCodeTab = 23;

TableKeymap usLayout()
{
	TableKeymap layout;
	layout.keys[{kCodeA, 0, 0}] = GDK_KEY_a;
	layout.keys[{kCodeQ, 0, 0}] = GDK_KEY_q;
	layout.keys[{kCodeY, 0, 0}] = GDK_KEY_y;
	layout.keys[{kCode1, 0, 0}] = GDK_KEY_1;
	return layout;
}

struct KeyRow
{
	const char* what;
	KeyInput input;
	KeyCode expected;
};

} // namespace

TEST(Gtk3Keys, EventsBecomeTheToolkitsKeyCodes)
{
	const TableKeymap layout = usLayout();
	const KeyRow rows[] = {
	    {"a", {GDK_KEY_a, kCodeA, 0}, {u'a', 145, 0}},
	    {"Shift A", {GDK_KEY_A, kCodeA, GDK_SHIFT_MASK}, {u'A', 145, kShift}},
	    {"Control Q is Command Q", {GDK_KEY_q, kCodeQ, GDK_CONTROL_MASK}, {u'q', 161, kCommand}},
	    {"Alt and Super", {GDK_KEY_q, kCodeQ, GDK_MOD1_MASK | GDK_SUPER_MASK}, {u'q', 161, kOption | kControl}},
	    {"Mod4 is Super", {GDK_KEY_q, kCodeQ, GDK_MOD4_MASK}, {u'q', 161, kControl}},
	    {"digit", {GDK_KEY_1, kCode1, 0}, {u'1', 129, 0}},
	    {"BackSpace", {GDK_KEY_BackSpace, 22, 0}, {0, 1, 0}},
	    {"Delete", {GDK_KEY_Delete, 119, 0}, {0, 22, 0}},
	    {"Tab keeps its character", {GDK_KEY_Tab, kCodeTab, 0}, {9, 2, 0}},
	    {"Tab released", {GDK_KEY_Tab, kCodeTab, 0, 0, true}, {9, 2, 0}},
	    {"Shift Tab has none", {GDK_KEY_ISO_Left_Tab, kCodeTab, GDK_SHIFT_MASK}, {0, 2, kShift}},
	    {"Return", {GDK_KEY_Return, 36, 0}, {13, 4, 0}},
	    {"Escape", {GDK_KEY_Escape, 9, 0}, {0, 6, 0}},
	    {"space", {GDK_KEY_space, 65, 0}, {u' ', 7, 0}},
	    {"Home", {GDK_KEY_Home, 110, 0}, {0, 10, 0}},
	    {"End", {GDK_KEY_End, 115, 0}, {0, 9, 0}},
	    {"Up", {GDK_KEY_Up, 111, 0}, {0, 12, 0}},
	    {"Page_Down", {GDK_KEY_Page_Down, 117, 0}, {0, 16, 0}},
	    {"Insert", {GDK_KEY_Insert, 118, 0}, {0, 21, 0}},
	    {"Help", {GDK_KEY_Help, 146, 0}, {0, 23, 0}},
	    {"Print", {GDK_KEY_Print, 107, 0}, {0, 18, 0}},
	    {"Pause", {GDK_KEY_Pause, 127, 0}, {0, 5, 0}},
	    {"F1", {GDK_KEY_F1, 67, 0}, {0, 40, 0}},
	    {"F12", {GDK_KEY_F12, 96, 0}, {0, 51, 0}},
	    {"F13", {GDK_KEY_F13, 191, 0}, {0, 65, 0}},
	    {"F24", {GDK_KEY_F24, 202, 0}, {0, 76, 0}},
	    {"keypad 5 with NumLock", {GDK_KEY_KP_5, kCodeKeypad5, GDK_MOD2_MASK}, {u'5', 29, 0}},
	    {"keypad 5 without NumLock", {GDK_KEY_KP_Begin, kCodeKeypad5, 0}, {u'5', 29, 0}},
	    {"keypad Enter", {GDK_KEY_KP_Enter, kCodeKeypadEnter, 0}, {13, 19, 0}},
	    {"keypad divide", {GDK_KEY_KP_Divide, 106, 0}, {u'/', 39, 0}},
	    {"NumLock", {GDK_KEY_Num_Lock, 77, 0}, {0, 52, 0}},
	    {"Shift alone", {GDK_KEY_Shift_L, 50, 0}, {0, 54, kShift}},
	    {"Alt alone", {GDK_KEY_Alt_L, 64, 0}, {0, 56, kOption}},
	    {"Control alone", {GDK_KEY_Control_L, 37, 0}, {0, 55, kCommand}},
	    {"Super alone", {GDK_KEY_Super_L, 133, 0}, {0, 77, kControl}},
	    {"Shift with Alt held", {GDK_KEY_Shift_L, 50, GDK_MOD1_MASK}, {0, 0, kShift | kOption}},
	    {"Shift released", {GDK_KEY_Shift_L, 50, GDK_SHIFT_MASK, 0, true}, {0, 0, 0}},
	    {"a symbol key", {GDK_KEY_semicolon, 47, 0}, {u';', 0, 0}},
	    {"a value outside every table", {0x7FFFFFFF, 0xFFFF, 0xFFFFFFFF}, {0, 0, kShift | kOption | kCommand | kControl}},
	};
	for(const KeyRow& row : rows)
	{
		const KeyCode code = keyCodeFromKey(row.input, &layout);
		EXPECT_EQ(code.toNumber(), row.expected.toNumber()) << row.what;
	}
}

// Window managers take Alt-clicks for themselves: in a click Control gives Option as well, so
// that the Option-clicks of the program reach it; keys keep Control as Command alone.
TEST(Gtk3Keys, InAClickControlAlsoStandsForOption)
{
	const struct
	{
		uint32 state;
		uint8 pointer;
	} rows[] = {
	    {0, 0},
	    {GDK_SHIFT_MASK, kShift},
	    {GDK_CONTROL_MASK, kCommand | kOption},
	    {GDK_CONTROL_MASK | GDK_SHIFT_MASK, kCommand | kOption | kShift},
	    {GDK_MOD1_MASK, kOption},
	    {GDK_SUPER_MASK, kControl},
	    {GDK_BUTTON1_MASK | GDK_MOD2_MASK, 0},
	};
	for(const auto& row : rows)
		EXPECT_EQ(pointerModifiersFromState(row.state), row.pointer) << std::hex << row.state;
	EXPECT_EQ(modifiersFromState(GDK_CONTROL_MASK), kCommand);
}

TEST(Gtk3Keys, LettersComeFromTheLayoutThenAnotherGroupThenTheUsPlaces)
{
	// A German layout puts Z where the US one has Y.
	TableKeymap german;
	german.keys[{kCodeY, 0, 0}] = GDK_KEY_z;
	EXPECT_EQ(keyCodeFromKey({GDK_KEY_z, kCodeY, 0}, &german).toNumber(), (KeyCode{u'z', 170, 0}.toNumber()));

	// A Cyrillic group with a Latin one beside it: the Latin letter names the key, the typed
	// character stays.
	TableKeymap russian;
	russian.groups = 2;
	russian.keys[{kCodeQ, 0, 0}] = GDK_KEY_Cyrillic_shorti;
	russian.keys[{kCodeQ, 1, 0}] = GDK_KEY_q;
	const KeyCode fromOtherGroup = keyCodeFromKey({GDK_KEY_Cyrillic_shorti, kCodeQ, GDK_CONTROL_MASK, 0}, &russian);
	EXPECT_EQ(fromOtherGroup.virtualKey, 161);
	EXPECT_EQ(fromOtherGroup.character, char16(0x0439));
	EXPECT_EQ(fromOtherGroup.modifiers, kCommand);

	// Without a Latin group, and without a layout at all: the US places.
	TableKeymap cyrillicOnly;
	cyrillicOnly.keys[{kCodeQ, 0, 0}] = GDK_KEY_Cyrillic_shorti;
	EXPECT_EQ(keyCodeFromKey({GDK_KEY_Cyrillic_shorti, kCodeQ, 0}, &cyrillicOnly).virtualKey, 161);
	EXPECT_EQ(keyCodeFromKey({GDK_KEY_a, kCodeA, 0}, nullptr).toNumber(), (KeyCode{u'a', 145, 0}.toNumber()));

	// A dead key has no character of its own: the layout's gives none either, the place does.
	TableKeymap withDeadKey;
	withDeadKey.keys[{kCodeA, 0, 0}] = GDK_KEY_dead_acute;
	EXPECT_EQ(keyCodeFromKey({GDK_KEY_dead_acute, kCodeA, 0}, &withDeadKey).toNumber(), (KeyCode{0, 145, 0}.toNumber()));
	TableKeymap deadSymbol;
	deadSymbol.keys[{47, 0, 0}] = GDK_KEY_odiaeresis;
	EXPECT_EQ(keyCodeFromKey({GDK_KEY_dead_diaeresis, 47, 0}, &deadSymbol).toNumber(), (KeyCode{0xF6, 0, 0}.toNumber()));
}

TEST(Gtk3Keys, KeyEquivalentsRoundTrip)
{
	const TableKeymap layout = usLayout();
	// Every key that has an accelerator value comes back as itself.
	const KeyInput keys[] = {
	    {GDK_KEY_a, kCodeA, 0},      {GDK_KEY_1, kCode1, 0},    {GDK_KEY_BackSpace, 22, 0}, {GDK_KEY_Tab, kCodeTab, 0},
	    {GDK_KEY_Return, 36, 0},     {GDK_KEY_Escape, 9, 0},    {GDK_KEY_Home, 110, 0},     {GDK_KEY_End, 115, 0},
	    {GDK_KEY_Left, 113, 0},      {GDK_KEY_Page_Up, 112, 0}, {GDK_KEY_Delete, 119, 0},   {GDK_KEY_Insert, 118, 0},
	    {GDK_KEY_F5, 71, 0},         {GDK_KEY_F20, 198, 0},     {GDK_KEY_space, 65, 0},     {GDK_KEY_Help, 146, 0},
	};
	for(const KeyInput& key : keys)
	{
		const KeyCode code = keyCodeFromKey(key, &layout);
		const uint32 equivalent = keyEquivalentFromKeyCode(code.toNumber());
		EXPECT_EQ(equivalent, key.keyValue) << gdk_keyval_name(key.keyValue);
		KeyInput back = key;
		back.keyValue = equivalent;
		EXPECT_EQ(keyCodeFromKey(back, &layout).virtualKey, code.virtualKey) << gdk_keyval_name(key.keyValue);
	}
	// Upper-case letters give the lower-case accelerator; modifiers are set apart.
	EXPECT_EQ(keyEquivalentFromKeyCode(KeyCode{u'A', 145, kCommand | kShift}.toNumber()), uint32(GDK_KEY_a));
	EXPECT_EQ(keyEquivalentFromKeyCode(KeyCode{0, 145, 0}.toNumber()), uint32(GDK_KEY_a));
	// Keys without an accelerator value: Enter, the keypad, NumLock, the modifier keys, none.
	for(uint32 virtualKey : {19u, 24u, 29u, 39u, 52u, 54u, 55u, 77u, 20u, 100u})
		EXPECT_EQ(keyEquivalentFromKeyCode(KeyCode{0, uint8(virtualKey), 0}.toNumber()), 0u) << virtualKey;
	EXPECT_EQ(keyEquivalentFromKeyCode(0), 0u);
	EXPECT_EQ(keyEquivalentFromKeyCode(KeyCode{0, 65, 0}.toNumber()), uint32(GDK_KEY_F13));
}

TEST(Gtk3Keys, KeysCompareAsTheToolkitDoes)
{
	// Shift counts only for characters that have case; the same virtual key is the same key.
	EXPECT_TRUE(isSameKey(KeyCode{u'?', 0, kShift}.toNumber(), KeyCode{u'?', 0, 0}.toNumber()));
	EXPECT_FALSE(isSameKey(KeyCode{u'a', 0, kShift}.toNumber(), KeyCode{u'a', 0, 0}.toNumber()));
	EXPECT_TRUE(isSameKey(KeyCode{u'a', 145, 0}.toNumber(), KeyCode{u'A', 0, 0}.toNumber()));
	EXPECT_FALSE(isSameKey(KeyCode{u'a', 145, 0}.toNumber(), KeyCode{u'b', 146, 0}.toNumber()));
}

// The display's own keyboard with a second, Latin group: what GDK reports for the keys gives
// Latin virtual keys.
TEST(Gtk3Keys, ATwoGroupLayoutOnTheDisplayGivesLatinVirtualKeys)
{
	SW_GTK3_REQUIRE_DISPLAY();
	if(!isX11() || std::system("command -v setxkbmap >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "setxkbmap missing";
	ASSERT_EQ(std::system("setxkbmap -layout ru,us"), 0);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	GdkKeymapLookup keymap;
	ASSERT_TRUE(keymap.isValid());
	const uint16 code = kCodeQ;
	const uint32 russian = keymap.keyValueAt(code, 0, 0);
	EXPECT_EQ(gdk_keyval_to_unicode(russian), 0x0439u);
	const KeyCode key = keyCodeFromKey({russian, code, GDK_CONTROL_MASK, 0}, &keymap);
	EXPECT_EQ(key.virtualKey, 161);
	EXPECT_EQ(key.modifiers, kCommand);
	EXPECT_EQ(layoutCharacter(&keymap, code, 1), u'q');
	EXPECT_EQ(std::system("setxkbmap -layout us"), 0);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

} // namespace Quillmark::UI::Platform::Gtk3
