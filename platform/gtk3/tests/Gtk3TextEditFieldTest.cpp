/*
 * Checks the UTF-16 conversions and the selection colour rule as plain functions, then drives a
 * live text field in a window with typed keys. The display tests share a fixture whose open()
 * embeds the field and clicks it, so typing reaches it at once. A key goes to the recording
 * listener before GTK acts on it, and the listener's answer decides whether GTK still handles it.
 * The tests then compare the field's text, selection and pixels with what the listener heard.
 * Listener answers set in one step stay in force until replaced, so the steps inside a test depend
 * on their order.
 */
#include "platform/flatcanvas/IFontFace.h"
#include "platform/gtk3/Gtk3FieldUndo.h"
#include "platform/gtk3/Gtk3TextEditField.h"
#include "platform/gtk3/Gtk3TextStyle.h"
#include "platform/gtk3/Gtk3TextUnits.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"
#include "platform/gtk3/tests/Gtk3TestFontFace.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3TextEditFieldTesting {

using std::chrono::milliseconds;

// Gives virtual key, modifiers and character as decimal numbers: a typed "a" reads "145/0/97",
// Shift+Tab "2/1/0" with no character.
std::string describe(const KeyCode& key)
{
	return std::to_string(key.virtualKey) + "/" + std::to_string(key.modifiers) + "/" + std::to_string(int(key.character));
}

// Besides recording, it steers the field: a true answer from `consume` takes a key press away from
// GTK, and `passUp` set to false holds back a key release.
class RecordingFieldListener : public CountedPlatformObject<ITextEditFieldListener>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		// Any identifier but FUnknown's is refused, the listener's own interface included.
		if(iid == FUnknown::iid)
			return answer(static_cast<FUnknown*>(this), object);
		return refuse(object);
	}
	void onFocusChanged(IPlugView*, bool focused) override { heard.add(focused ? "focus 1" : "focus 0"); }
	void onTextChanged(ITextEditField*) override { heard.add("changed"); }
	bool onKeyDown(ITextEditField*, const KeyCode& key) override
	{
		// Both logs are written before `consume` is asked, so a key that is taken is still on
		// record.
		heard.add("down " + describe(key));
		downs.add(describe(key));
		// With no function set the key is refused; calling an empty std::function would throw.
		return consume && consume(key);
	}
	bool onKeyUpOrModifiers(ITextEditField*, const KeyCode& key) override
	{
		heard.add("up " + describe(key));
		return passUp;
	}

	Gtk3Testing::Heard heard;
	// The keys asked about, alone.
	Gtk3Testing::Heard downs;
	std::function<bool(const KeyCode&)> consume;
	bool passUp = true;
};

class Gtk3TextEditFieldTest : public Gtk3Testing::Gtk3ControlTest
{
protected:
	// Null when the window or the embedding fails, so callers assert on the result before they
	// touch `field`.
	Gtk3TextEditField* open(TextEditFieldStyle style = kPlain)
	{
		if(!openWindow())
			return nullptr;
		field = owned(new Gtk3TextEditField(style));
		// Set before the click below, so that the listener hears the first focus change.
		field->setListener(listener);
		if(!embed(field, {{20, 20}, {260, 30}}))
			return nullptr;
		clickAt(field->getWidget(), 20, 15);
		return field.get();
	}
	std::u16string text()
	{
		// Asks twice: a null buffer yields the length in UTF-16 units, then the buffer is filled.
		// `length` carries the capacity in and the count out.
		uint32 length = 0;
		field->getText(nullptr, &length);
		std::u16string out(length, u'\0');
		field->getText(out.data(), &length);
		return out;
	}

	IPtr<RecordingFieldListener> listener = owned(new RecordingFieldListener);
	IPtr<Gtk3TextEditField> field;
};

} // namespace Gtk3TextEditFieldTesting

using namespace Gtk3TextEditFieldTesting;

TEST(Gtk3TextUnits, PositionsMoveOutOfPairsAndInvalidUnitsCountAsOne)
{
	const std::u16string text = u"a\U0001F600b";
	struct Case
	{
		uint64 unit;
		bool roundUp;
		int64 character;
	};
	// The text has four units but three characters: "a" is unit 0, the pair units 1 and 2, "b"
	// unit 3. Unit 2 lies inside the pair, so it gives character 1 rounded down and 2 rounded up.
	// Unit 99 is held to the end, 3.
	const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 1}, {2, true, 2}, {3, false, 2}, {4, true, 3}, {99, false, 3}};
	for(const Case& test : cases)
		EXPECT_EQ(characterOfUnit(text, test.unit, test.roundUp), test.character) << test.unit << " " << test.roundUp;
	// Character 2 is "b", which starts at unit 3 because the pair before it takes two; 50 is held
	// to the text's four units.
	EXPECT_EQ(unitOfCharacter(text, 2), 3);
	EXPECT_EQ(unitOfCharacter(text, 50), 4);
	EXPECT_EQ(characterCount(text), 3);

	// A high half without its low one, a low half alone and a zero each become U+FFFD. Six units
	// stay six, so positions after a broken unit do not shift.
	const char16 broken[] = {u'a', 0xD800, u'b', 0xDC00, 0, u'c'};
	const std::string utf8 = utf8FromUnits(broken, 6);
	EXPECT_EQ(unitsFromUtf8(utf8.data(), utf8.size()), (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD, 0xFFFD, u'c'}));
	// 0xC3 opens a two-byte sequence that "(" does not continue, so it alone is replaced and "("
	// survives. The cut-off four-byte sequence gives one U+FFFD for each of its three bytes.
	EXPECT_EQ(unitsFromUtf8(text.empty() ? "" : "\xC3(\xF0\x9F\x98", 5), (std::u16string{0xFFFD, u'(', 0xFFFD, 0xFFFD, 0xFFFD}));
	// The literal is split because "b" is a hex digit and would otherwise be read as part of the
	// \x80 escape.
	EXPECT_EQ(utf8FromUnits(text.data(), text.size()), "a\xF0\x9F\x98\x80" "b");
}

TEST(Gtk3TextStyle, TheSelectionStaysReadableOverTheFieldsColours)
{
	struct Case
	{
		uint32 text;
		uint32 background;
		uint32 selection;
		uint32 expected;
	};
	// Half of the range is 127.5 per channel: 0x10 rises to about 0x90 and 0xF0 falls to about
	// 0x71. The faint case keeps its colour and only its alpha moves, from 0x40 to 0xC0.
	const Case cases[] = {
	    // Dark text on a dark selection: the selection gets 0.5 brighter.
	    {0xFF202020, 0xFFFFFFFF, 0xFF101010, 0xFF909090},
	    // A selection as bright as the white background, opaque: 0.5 darker.
	    {0xFF000000, 0xFFFFFFFF, 0xFFF0F0F0, 0xFF717171},
	    // A faint one there becomes more opaque instead.
	    {0xFF000000, 0xFFFFFFFF, 0x40F0F0F0, 0xC0F0F0F0},
	    // Far from both: unchanged.
	    {0xFF000000, 0xFFFFFFFF, 0xFF3060A0, 0xFF3060A0},
	};
	for(const Case& test : cases)
	{
		const uint32 made = readableSelectionColour(test.text, test.background, test.selection);
		// Half a step of 255 rounds either way.
		for(int shift = 0; shift < 32; shift += 8)
			EXPECT_NEAR(int((made >> shift) & 0xFF), int((test.expected >> shift) & 0xFF), 1) << std::hex << test.selection;
	}
}

TEST_F(Gtk3TextEditFieldTest, TypingAndTheCommandKeysGoToTheListenerFirst)
{
	// The skip returns from the function it stands in, so it has to be in the test body itself,
	// ahead of anything that needs a window.
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	EXPECT_EQ(listener->heard.count("focus 1"), 1);
	typeText("abc");
	EXPECT_EQ(text(), u"abc");
	EXPECT_EQ(listener->heard.count("changed"), 3);
	// Each typed unit asked the listener, with its key.
	EXPECT_EQ(listener->downs.count("145/0/97"), 1);

	int activations = 0;
	// The swapped connection hands the counter over as the first argument, and the unary plus
	// turns the lambda into the plain function pointer that G_CALLBACK casts.
	g_signal_connect_swapped(field->getWidget(), "activate", G_CALLBACK(+[](int* count) { ++*count; }), &activations);
	struct Case
	{
		unsigned key;
		bool shift;
		const char* heard;
	};
	const Case cases[] = {{GDK_KEY_Return, false, "4/0/0"}, {GDK_KEY_KP_Enter, false, "19/0/0"},
	                      {GDK_KEY_Escape, false, "6/0/0"}, {GDK_KEY_Tab, false, "2/0/0"},
	                      {GDK_KEY_Tab, true, "2/1/0"},     {GDK_KEY_Left, false, "11/0/0"},
	                      {GDK_KEY_Up, false, "12/0/0"},    {GDK_KEY_Page_Down, false, "16/0/0"}};
	// Consumed: GTK does nothing with them (no activation, the caret stays, the focus stays).
	listener->consume = [](const KeyCode& key) { return key.character == 0; };
	for(const Case& test : cases)
	{
		typeKey(test.key, test.shift);
		EXPECT_EQ(listener->downs.last(), test.heard) << test.heard;
	}
	EXPECT_EQ(activations, 0);
	EXPECT_TRUE(gtk_widget_has_focus(field->getWidget()));
	int32 start = -1;
	int32 length = -1;
	ASSERT_EQ(field->getSelection(&start, &length), ResultOk);
	// The caret is still behind "abc", so the consumed Left did not move it.
	EXPECT_EQ(start, 3);

	// Refused: GTK's own handling follows.
	listener->consume = {};
	typeKey(GDK_KEY_Left);
	field->getSelection(&start, &length);
	EXPECT_EQ(start, 2);
	typeKey(GDK_KEY_Return);
	EXPECT_EQ(activations, 1);

	// A typed letter the listener takes is not inserted.
	listener->consume = [](const KeyCode& key) { return key.character == u'x'; };
	// The caret stands at 2 since the Left above, so "y" lands between "b" and "c" while "x" is
	// dropped.
	typeText("xy");
	EXPECT_EQ(text(), u"abyc");
	shot("text-field-typed");
}

// A shortcut that neither the field edits with nor its listener takes is the window's, as while
// the view has the focus: the application's keys (Quit among them) act from the field.
TEST_F(Gtk3TextEditFieldTest, ShortcutsTheFieldDoesNotEditWithGoToTheWindow)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	typeText("abc");
	const struct
	{
		const char* what;
		unsigned key;
		bool listenerTakes;
		bool toWindow;
	} cases[] = {
	    {"Ctrl+Q", GDK_KEY_q, false, true},
	    {"Ctrl+W", GDK_KEY_w, false, true},
	    {"Ctrl+Q the listener takes", GDK_KEY_q, true, false},
	    {"Ctrl+A selects all", GDK_KEY_a, false, false},
	    {"Ctrl+C copies", GDK_KEY_c, false, false},
	    {"Ctrl+Left moves by words", GDK_KEY_Left, false, false},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.what);
		// Emptied for each case, so that the count below covers this shortcut alone.
		peer->keys.clear();
		const size_t asked = listener->downs.lines.size();
		// Only keys with the command modifier can be taken.
		listener->consume = [&test](const KeyCode& key) { return test.listenerTakes && (key.modifiers & kCommand); };
		typeKey(test.key, false, true);
		// Releases and keys without the command modifier may be recorded too and do not count. The
		// record packs the key into one number, which has to be unpacked first.
		int commandDowns = 0;
		for(const KeyEventRecord& record : peer->keys)
			if(record.kind == KeyEventRecord::kDown && (KeyCode::fromNumber(record.key).modifiers & kCommand))
				commandDowns++;
		EXPECT_EQ(commandDowns, test.toWindow ? 1 : 0);
		// The listener hears every shortcut GTK leaves alone first.
		if(test.toWindow || test.listenerTakes)
			EXPECT_GT(listener->downs.lines.size(), asked);
	}
	// Ctrl+A had selected the whole text, so a later shortcut that inserted its letter would have
	// replaced it.
	EXPECT_EQ(text(), u"abc");
	EXPECT_TRUE(gtk_widget_has_focus(field->getWidget()));
}

TEST_F(Gtk3TextEditFieldTest, KeyUpsPassTheFilterAndModifierChangesAlwaysGoThrough)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	int releases = 0;
	// Counts the releases that get past the field's own filter; returning false lets GTK's
	// handling go on.
	g_signal_connect_swapped(field->getWidget(), "key-release-event",
	                         G_CALLBACK(+[](int* count) -> gboolean {
		                         ++*count;
		                         return false;
	                         }),
	                         &releases);
	listener->passUp = true;
	typeKey(GDK_KEY_a);
	EXPECT_EQ(releases, 1);
	listener->passUp = false;
	typeKey(GDK_KEY_b);
	EXPECT_EQ(releases, 1);
	// The listener was asked about the release although its answer then held it back.
	EXPECT_EQ(listener->heard.last(), "up 146/0/98");
	// Shift pressed and released: both delivered although refused.
	Gtk3Testing::fakeKey(GDK_KEY_Shift_L, true);
	Gtk3Testing::fakeKey(GDK_KEY_Shift_L, false);
	// The faked keys come back as events through the main loop, so it has to run before the count
	// is read. Only Shift's release adds to it, from 1 to 2.
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_EQ(releases, 2);
}

TEST_F(Gtk3TextEditFieldTest, TextAndSelectionsAreUtf16Units)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	const std::u16string wide = u"a\U0001F600bc";
	field->setText(wide.data(), uint32(wide.size()));
	EXPECT_EQ(text(), wide);
	// Text set by the program is not reported as a change; only the user's edits are expected to
	// be.
	EXPECT_EQ(listener->heard.count("changed"), 0);
	// Room for two of the five units: the copy stops in the middle of the pair, and the third "-"
	// shows that nothing is written past the capacity.
	uint32 length = 2;
	char16 two[3] = {u'-', u'-', u'-'};
	field->getText(two, &length);
	EXPECT_EQ(length, 2u);
	EXPECT_EQ(two[1], wide[1]);
	EXPECT_EQ(two[2], u'-');

	struct Case
	{
		uint32 start;
		uint32 length;
		tresult result;
		int32 selectedStart;
		int32 selectedLength;
	};
	// Start 2 is the pair's low half and moves down to 1; with length 2 the end stays at 4, giving
	// 1 and 3. The last start plus 2 would wrap to 1 in 32 bits and must still be refused. The
	// refused cases expect 0 and 5 because the case before them selected everything, so their
	// order matters.
	const Case cases[] = {
	    {0, 1, ResultOk, 0, 1},
	    // Boundaries inside the pair move outwards.
	    {1, 1, ResultOk, 1, 2},
	    {2, 1, ResultOk, 1, 2},
	    {2, 2, ResultOk, 1, 3},
	    {0, 5, ResultOk, 0, 5},
	    // Past the text: refused, the selection stays.
	    {2, 4, ResultFalse, 0, 5},
	    {0xFFFFFFFF, 2, ResultFalse, 0, 5},
	};
	for(const Case& test : cases)
	{
		EXPECT_EQ(field->setSelection(test.start, test.length), test.result) << test.start << " " << test.length;
		int32 start = -1;
		int32 selected = -1;
		ASSERT_EQ(field->getSelection(&start, &selected), ResultOk);
		EXPECT_EQ(start, test.selectedStart) << test.start << " " << test.length;
		EXPECT_EQ(selected, test.selectedLength) << test.start << " " << test.length;
	}

	const char16 broken[] = {u'x', 0xDC00, u'y'};
	field->setText(broken, 3);
	EXPECT_EQ(text(), (std::u16string{u'x', 0xFFFD, u'y'}));
	// A null text empties the field, whatever length comes with it.
	field->setText(nullptr, 5);
	EXPECT_EQ(text(), u"");

	// Outside editing there is no selection.
	gtk_widget_grab_focus(window->getView()->getWidget());
	// Once the focus has moved to the view, setting is refused with ResultFalse while reading
	// answers ResultNotImplemented.
	EXPECT_EQ(field->setSelection(0, 0), ResultFalse);
	int32 start = 0;
	int32 selected = 0;
	EXPECT_EQ(field->getSelection(&start, &selected), ResultNotImplemented);
}

TEST_F(Gtk3TextEditFieldTest, UndoAndRedoUseTheWindowsHistory)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	typeText("ab");
	// The history is looked up by the native window, not by the field.
	EXPECT_TRUE(Gtk3FieldUndo::forWindow(window->getNativeWindow())->canUndo());
	// One Ctrl+Z removes both letters, so a run of typing is a single undo step; the BackSpace
	// further down is a step of its own.
	typeKey(GDK_KEY_z, false, true);
	EXPECT_EQ(text(), u"");
	typeKey(GDK_KEY_z, true, true);
	EXPECT_EQ(text(), u"ab");
	typeKey(GDK_KEY_BackSpace);
	EXPECT_EQ(text(), u"a");
	EXPECT_TRUE(field->undo());
	EXPECT_EQ(text(), u"ab");
	EXPECT_TRUE(field->redo());
	EXPECT_EQ(text(), u"a");
}

TEST_F(Gtk3TextEditFieldTest, ColoursSelectionColoursFontAndRenderScale)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	field->setText(u"MMMMMMMM", 8);
	// Far enough from the black text and the white background that the readability rule must leave
	// it alone; the pixel search below wants this exact colour.
	const uint32 selection = 0xFF00C000;
	field->setColors(0xFF000000, 0xFFFFFFFF, &selection, nullptr);
	EXPECT_EQ(field->setSelection(0, 8), ResultOk);
	shot("text-field-selection");
	bool green = false;
	// Glyph strokes cover part of the row, so one pure selection pixel anywhere along it is
	// enough.
	for(int x = 2; x < 60 && !green; x++)
		green = field->isEditing() && pixelOf(field->getWidget(), x, 15) == 0x00C000;
	EXPECT_TRUE(green);
	// Beyond the text the field's own light background (the theme may tint it while focused).
	const int64 plain = pixelOf(field->getWidget(), 250, 15);
	EXPECT_GT(plain & 0xFF, 0xE0);
	EXPECT_GT((plain >> 8) & 0xFF, 0xE0);
	EXPECT_GT((plain >> 16) & 0xFF, 0xE0);

	EXPECT_EQ(field->setFont(nullptr), ResultInvalidArgument);
	IPtr<Gtk3Testing::TestFontFace> face = owned(new Gtk3Testing::TestFontFace(u"Monospace", 14, Graphics::kFaceBold));
	int minimum = 0;
	int before = 0;
	// Measured before the font changes, so the later comparison covers the new font and the
	// doubled scale together.
	gtk_widget_get_preferred_height(field->getWidget(), &minimum, &before);
	EXPECT_EQ(field->setFont(face->getDescription() ? static_cast<Graphics::IFontFace*>(face.get()) : nullptr), ResultOk);
	EXPECT_NE(field->getStyle().getCss().find("font-family: \"Monospace\";font-size: 14.00px;font-weight: bold;"),
	          std::string::npos);
	EXPECT_EQ(field->applyRenderScale(2), ResultOk);
	EXPECT_EQ(field->getStyle().getFontSize(), 28);
	Gtk3Testing::pumpFor(milliseconds(100));
	int after = 0;
	gtk_widget_get_preferred_height(field->getWidget(), &minimum, &after);
	EXPECT_GT(after, before);
	// Back to 14 and not 28: the scale applies to the size the font was set with, not to the size
	// already scaled.
	EXPECT_EQ(field->applyRenderScale(1), ResultOk);
	EXPECT_EQ(field->getStyle().getFontSize(), 14);

	EXPECT_EQ(field->setHorizontalOffset(6), ResultOk);
	EXPECT_EQ(field->setAlignment(2), ResultOk);
	EXPECT_EQ(gtk_entry_get_alignment(GTK_ENTRY(field->getWidget())), 1.0f);
	// An unknown alignment is accepted but changes nothing; the field stays aligned to the right.
	EXPECT_EQ(field->setAlignment(7), ResultOk);
	EXPECT_EQ(gtk_entry_get_alignment(GTK_ENTRY(field->getWidget())), 1.0f);
	PlugViewRect optimal;
	field->getOptimalSize(optimal);
	EXPECT_EQ(optimal.top, 1);
	EXPECT_EQ(optimal.bottom, 31);
}

TEST_F(Gtk3TextEditFieldTest, ASecureFieldAsksForChangesOfOneUnitAndHidesItsText)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(kSecure), nullptr);
	EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(field->getWidget())));
	EXPECT_EQ(field->setHorizontalOffset(4), ResultFalse);
	typeText("pw");
	EXPECT_EQ(text(), u"pw");
	EXPECT_EQ(listener->downs.count("160/0/112"), 1);
	// Typing over a selection of two units changes more than one: nobody is asked.
	field->setSelection(0, 2);
	// Counted before and after, as only the difference shows whether this "q" was asked about.
	const int32 asked = listener->downs.count("161/0/113");
	typeText("q");
	EXPECT_EQ(text(), u"q");
	EXPECT_EQ(listener->downs.count("161/0/113"), asked);
	// And nothing typed into it is kept for undo.
	EXPECT_FALSE(field->undo());

	// A paste of three characters at the caret asks with the key, and a taken key pastes nothing.
	gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "xyz", -1);
	// Takes keys whose only modifier is the command key, which catches Ctrl+V.
	listener->consume = [](const KeyCode& key) { return key.modifiers == kCommand; };
	typeKey(GDK_KEY_v, false, true);
	// Nothing is expected to arrive, so there is no state to wait for, and a fixed time is given
	// for a paste that would be wrong.
	Gtk3Testing::pumpFor(milliseconds(200));
	EXPECT_EQ(text(), u"q");
	EXPECT_NE(listener->downs.last().find("/4/"), std::string::npos);
	listener->consume = {};
	typeKey(GDK_KEY_v, false, true);
	// GTK delivers the clipboard's text through the main loop, so the paste shows up some time
	// after the key.
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return text() == u"qxyz"; }));
}

TEST_F(Gtk3TextEditFieldTest, APlainFieldAsksForOneUnitOverASelection)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(open(), nullptr);
	typeText("abc");
	field->setSelection(0, 3);
	// Unlike in a secure field, one typed unit is asked about even when it would replace three.
	listener->consume = [](const KeyCode& key) { return key.character == u'q'; };
	typeText("q");
	EXPECT_EQ(listener->downs.count("161/0/113"), 1);
	// Refused before anything changed: the selected text stays.
	EXPECT_EQ(text(), u"abc");

	// A paste of three characters asks nobody in a plain field.
	gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "xyz", -1);
	// Takes every key, so if the field did ask, the paste would never arrive.
	listener->consume = [](const KeyCode&) { return true; };
	const size_t asked = listener->downs.lines.size();
	// Drops the selection and puts the caret at the end, so the paste appends. The count was noted
	// before this key, so End must not be asked about either.
	typeKey(GDK_KEY_End);
	typeKey(GDK_KEY_v, false, true);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return text() == u"abcxyz"; }));
	EXPECT_EQ(listener->downs.lines.size(), asked);
}

} // namespace Quillmark::UI::Platform::Gtk3
