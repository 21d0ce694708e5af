/*
 * Runs a one-line GtkEntry as the toolkit's text field and lets the listener refuse typing. A key
 * press passes keyPressed first, which offers it to the listener as a command or stores it in
 * pendingKey. GTK then edits the entry, and the insert-text and delete-text handlers, which run
 * before the entry changes, ask changeAllowed and record the step in the window's undo history.
 * The event-after handler drops pendingKey, so edits outside a key press go unasked. While
 * applying is set, the field's own edits are neither asked about nor recorded.
 */
#include "platform/gtk3/Gtk3TextEditField.h"

#include "platform/gtk3/Gtk3FieldUndo.h"
#include "platform/gtk3/Gtk3Keys.h"
#include "platform/gtk3/Gtk3TextUnits.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3TextEditFieldDetail {

// Virtual keys of the toolkit's key table.
constexpr uint8 kTabKey = 2;
constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;
constexpr uint8 kLeftKey = 11;
constexpr uint8 kUpKey = 12;
constexpr uint8 kRightKey = 13;
constexpr uint8 kDownKey = 14;
constexpr uint8 kPageUpKey = 15;
constexpr uint8 kPageDownKey = 16;
constexpr uint8 kEnterKey = 19;

// The event type is reduced to a release flag, so presses and releases share one conversion.
KeyCode keyCodeOf(const GdkEventKey& event)
{
	GdkKeymapLookup keymap;
	return keyCodeFromKey({event.keyval, event.hardware_keycode, uint32(event.state), int32(event.group),
	                       event.type == GDK_KEY_RELEASE},
	                      &keymap);
}

} // namespace Gtk3TextEditFieldDetail

using namespace Gtk3TextEditFieldDetail;

// GTK calls plain functions, so these cast the user data back to the field and forward to its
// private methods, which the friend declaration opens to them. The pointer holds no reference.
struct Gtk3TextEditFieldSignals
{
	static void inserted(GtkEditable*, gchar* text, gint length, gint* position, gpointer self)
	{
		static_cast<Gtk3TextEditField*>(self)->inserted(text, length, position);
	}
	static void deleted(GtkEditable*, gint start, gint end, gpointer self)
	{
		static_cast<Gtk3TextEditField*>(self)->deleted(start, end);
	}
	static void changed(GtkEditable*, gpointer self) { static_cast<Gtk3TextEditField*>(self)->changed(); }
	static void pasting(GtkEntry* entry, gpointer self)
	{
		// The pasted text comes later, after the key: a secure field asks while the key is down.
		auto* field = static_cast<Gtk3TextEditField*>(self);
		// Asking may make the owner let go of the field, which has to last until the handler
		// returns.
		IPtr<IPlugView> held(static_cast<IPlugView*>(field));
		// The text is not known yet, so no units are passed: changeAllowed then judges by the
		// selection alone, and asks when that was at most one unit.
		if(field->secure && !field->changeAllowed(0, 0))
			g_signal_stop_emission_by_name(entry, "paste-clipboard");
	}
	// Answering true ends the key here; after false GTK offers it to the parent widgets.
	static gboolean keyAfter(GtkWidget*, GdkEventKey* event, gpointer self)
	{
		return static_cast<Gtk3TextEditField*>(self)->keyEquivalent(*event);
	}
	// GTK sends event-after once the other handlers are through, also when one of them consumed
	// the event, so the pending key ends here on both paths.
	static void eventDone(GtkWidget*, GdkEvent* event, gpointer self)
	{
		if(event->type == GDK_KEY_PRESS)
			static_cast<Gtk3TextEditField*>(self)->keyDone();
	}
	// A caret that moves with no key pending was placed by a click, an arrow key or a call, so the
	// next typed unit must not join the step before it. During typing the caret moves with each
	// unit, and breaking there would cut a word into single steps.
	static void caretMoved(GObject*, GParamSpec*, gpointer self)
	{
		auto* field = static_cast<Gtk3TextEditField*>(self);
		if(!field->applying && !field->pendingKey)
			if(Gtk3FieldUndo* undo = field->history())
				undo->breakTyping();
	}
};

Gtk3TextEditField::Gtk3TextEditField(TextEditFieldStyle fieldStyle) : secure(fieldStyle == kSecure)
{
	GtkWidget* entry = gtk_entry_new();
	gtk_entry_set_has_frame(GTK_ENTRY(entry), false);
	if(secure)
		gtk_entry_set_visibility(GTK_ENTRY(entry), false);
	setWidget(entry);
	// Frameless: the toolkit draws what surrounds the field.
	// The field takes the height the toolkit gives it (a line of its font): the theme's
	// minimum height and vertical padding would push the text down and cut off its descenders.
	style = std::make_unique<Gtk3TextStyle>(entry, "entry",
	                                        "border: none; box-shadow: none; min-height: 0; padding-top: 0; padding-bottom: 0;");
	style->setOutlineHidden(false);
	insertHandler = connectSignal(entry, "insert-text", G_CALLBACK(Gtk3TextEditFieldSignals::inserted));
	deleteHandler = connectSignal(entry, "delete-text", G_CALLBACK(Gtk3TextEditFieldSignals::deleted));
	// The id is kept because setText blocks this handler around its own change.
	changedHandler = connectSignal(entry, "changed", G_CALLBACK(Gtk3TextEditFieldSignals::changed));
	// Connected behind the entry's own key handler. The insert-text and delete-text handlers above
	// need the opposite order: once GTK has edited the text, stopping the emission could no longer
	// refuse the change.
	connectSignal(entry, "key-press-event", G_CALLBACK(Gtk3TextEditFieldSignals::keyAfter), true);
	connectSignal(entry, "paste-clipboard", G_CALLBACK(Gtk3TextEditFieldSignals::pasting));
	connectSignal(entry, "event-after", G_CALLBACK(Gtk3TextEditFieldSignals::eventDone));
	connectSignal(entry, "notify::cursor-position", G_CALLBACK(Gtk3TextEditFieldSignals::caretMoved));
	// A filter that answers true lets GTK go on with the event; false consumes it.
	addEventFilter(GDK_KEY_PRESS, [this](const GdkEventKey& event) { return keyPressed(event); });
	addEventFilter(GDK_KEY_RELEASE, [this](const GdkEventKey& event) { return keyReleased(event); });
}

// The handlers hold a bare pointer to this object, so they are cut off before the members they use
// go away.
Gtk3TextEditField::~Gtk3TextEditField()
{
	disconnectSignals();
	style.reset();
	listener = nullptr;
}

// A request for FUnknown gets the ITextEditField pointer each time, so two FUnknown pointers to
// one field compare equal. Ids not listed here go to the base class.
tresult Gtk3TextEditField::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == ITextEditField::iid || iid == FUnknown::iid)
		return answer(static_cast<ITextEditField*>(this), object);
	if(iid == IOptimalControlSize::iid)
		return answer(static_cast<IOptimalControlSize*>(this), object);
	if(iid == IMacTextEditField::iid)
		return answer(static_cast<IMacTextEditField*>(this), object);
	if(iid == IPlugViewRenderScaleSupport::iid)
		return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
	return Gtk3ControlBase::queryInterface(iid, object);
}

// Only the modifier bits named here count, so Caps Lock or Num Lock does not hide a command. Shift
// is accepted with Tab alone: Shift-Left answers nothing and stays with GTK, which extends the
// selection.
std::optional<KeyCode> Gtk3TextEditField::commandKey(uint32 keyValue, uint32 state)
{
	const bool shift = (state & GDK_SHIFT_MASK) != 0;
	const bool others = (state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)) != 0;
	if(others)
		return std::nullopt;
	auto key = [](uint8 virtualKey, uint8 modifiers = 0) { return KeyCode{0, virtualKey, modifiers}; };
	switch(keyValue)
	{
	// Shift-Tab often arrives as a key value of its own; both forms end in the same code, virtual
	// key 2 with kShift.
	case GDK_KEY_ISO_Left_Tab: return key(kTabKey, kShift);
	case GDK_KEY_Tab: return shift ? key(kTabKey, kShift) : key(kTabKey);
	default: break;
	}
	if(shift)
		return std::nullopt;
	switch(keyValue)
	{
	case GDK_KEY_Return: return key(kReturnKey);
	case GDK_KEY_KP_Enter: return key(kEnterKey);
	case GDK_KEY_Escape: return key(kEscapeKey);
	case GDK_KEY_Down:
	case GDK_KEY_KP_Down: return key(kDownKey);
	case GDK_KEY_Up:
	case GDK_KEY_KP_Up: return key(kUpKey);
	case GDK_KEY_Left:
	case GDK_KEY_KP_Left: return key(kLeftKey);
	case GDK_KEY_Right:
	case GDK_KEY_KP_Right: return key(kRightKey);
	case GDK_KEY_Page_Down:
	case GDK_KEY_KP_Page_Down: return key(kPageDownKey);
	case GDK_KEY_Page_Up:
	case GDK_KEY_KP_Page_Up: return key(kPageUpKey);
	default: return std::nullopt;
	}
}

// The order of the tests decides who hears a key: modifiers, then undo and redo, then commands,
// then keys that may edit. The undo keys are consumed even when there is nothing to undo, and the
// listener is not told of them.
bool Gtk3TextEditField::keyPressed(const GdkEventKey& event)
{
	const KeyCode code = keyCodeOf(event);
	if(modifierOfKeyValue(event.keyval))
	{
		// Modifier changes are always delivered, whatever the listener answers.
		if(IPtr<ITextEditFieldListener> told = listener)
			told->onKeyUpOrModifiers(this, code);
		return true;
	}
	const bool control = (event.state & GDK_CONTROL_MASK) != 0;
	// Shift and Caps Lock both turn z into Z, so both values are tested and the direction comes
	// from the Shift bit: Ctrl-Z with Caps Lock on still undoes.
	if(control && (event.keyval == GDK_KEY_z || event.keyval == GDK_KEY_Z))
	{
		applyUndo((event.state & GDK_SHIFT_MASK) != 0);
		return false;
	}
	if(control && (event.keyval == GDK_KEY_y || event.keyval == GDK_KEY_Y))
	{
		applyUndo(true);
		return false;
	}
	if(std::optional<KeyCode> command = commandKey(event.keyval, uint32(event.state)))
	{
		// The local reference keeps the listener alive should it replace itself while answering.
		// Without a listener, or after false, GTK gets the key, and Left simply moves the caret.
		IPtr<ITextEditFieldListener> told = listener;
		return !(told && told->onKeyDown(this, *command));
	}
	// Any other key: GTK handles it now, and a change it makes asks the listener.
	pendingKey = code;
	// One answer serves one press; left over from the last key, it would decide this one too.
	pendingAnswer.reset();
	gint start = 0;
	gint end = 0;
	// Measured before GTK acts, because typing over a selection deletes it first and the insertion
	// could no longer see it. The count is in units: one selected emoji is 1 character but 2
	// units.
	selectionAtKey = 0;
	if(gtk_editable_get_selection_bounds(GTK_EDITABLE(getWidget()), &start, &end))
	{
		const std::u16string text = currentText();
		selectionAtKey =
		    size_t(unitOfCharacter(text, std::max(start, end)) - unitOfCharacter(text, std::min(start, end)));
	}
	return true;
}

// The answer has the opposite sense to onKeyDown: here true passes the key on and false drops it.
// A modifier's release reaches GTK whatever the answer.
bool Gtk3TextEditField::keyReleased(const GdkEventKey& event)
{
	IPtr<ITextEditFieldListener> told = listener;
	if(!told)
		return true;
	const bool answer = told->onKeyUpOrModifiers(this, keyCodeOf(event));
	return answer || modifierOfKeyValue(event.keyval) != 0;
}

// Limited to combinations with Control or Alt. Modifier keys themselves are left out because
// keyPressed has already reported them.
bool Gtk3TextEditField::keyEquivalent(const GdkEventKey& event)
{
	// Reached only by keys that GTK left alone: the toolkit's shortcuts.
	if(!(event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) || modifierOfKeyValue(event.keyval))
		return false;
	IPtr<ITextEditFieldListener> told = listener;
	return told && told->onKeyDown(this, keyCodeOf(event));
}

bool Gtk3TextEditField::changeAllowed(size_t insertedUnits, size_t removedUnits)
{
	// The field's own edits, and those made outside a key press such as from a menu, pass unasked.
	if(applying || !pendingKey || !listener)
		return true;
	// In a plain field, typing one letter (1 unit) or deleting (0 inserted) asks, while a typed
	// emoji (2 units) passes unasked. A secure field goes by what is removed: with 5 units
	// selected, max(5, 0) is above 1 and the change passes unasked.
	const bool asks = secure ? std::max(selectionAtKey, removedUnits) <= 1 : insertedUnits <= 1;
	if(!asks)
		return true;
	// Replacing a selection deletes and then inserts: one question per key.
	if(!pendingAnswer)
	{
		IPtr<ITextEditFieldListener> told = listener;
		pendingAnswer = told->onKeyDown(this, *pendingKey);
	}
	// True from onKeyDown means that the listener took the key, so the change must not happen.
	return !*pendingAnswer;
}

void Gtk3TextEditField::inserted(const char* text, int length, int* position)
{
	// The listener's answer may end the session that owns the field: it stays until the signal
	// is handled.
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	// GTK marks zero-terminated text with a negative length.
	const size_t bytes = length < 0 ? std::strlen(text) : size_t(length);
	const std::u16string units = unitsFromUtf8(text, bytes);
	if(!changeAllowed(units.size(), 0))
	{
		// The entry's own handler runs later in this emission, so stopping it keeps the text out.
		g_signal_stop_emission_by_name(getWidget(), "insert-text");
		return;
	}
	if(applying || !position)
		return;
	// The entry still holds the old text and position counts characters in it. Behind one emoji,
	// character 1 is recorded as unit 2.
	if(Gtk3FieldUndo* undo = history())
		undo->recordEdit({int32(unitOfCharacter(currentText(), *position)), u"", units});
}

void Gtk3TextEditField::deleted(int start, int end)
{
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	// Read while the doomed text is still there: the undo step needs the removed units.
	const std::u16string text = currentText();
	// A negative end is the end of the text.
	const int last = end < 0 ? INT32_MAX : end;
	// Sorting the two ends keeps the difference from going negative before it is cast to size_t.
	const int64 from = unitOfCharacter(text, std::min(start, last));
	const int64 to = unitOfCharacter(text, std::max(start, last));
	if(!changeAllowed(0, size_t(to - from)))
	{
		g_signal_stop_emission_by_name(getWidget(), "delete-text");
		return;
	}
	if(applying || to <= from)
		return;
	if(Gtk3FieldUndo* undo = history())
		undo->recordEdit({int32(from), text.substr(size_t(from), size_t(to - from)), u""});
}

// setText blocks this handler but applyUndo does not, so the listener hears an undo or redo as a
// change of text.
void Gtk3TextEditField::changed()
{
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	if(IPtr<ITextEditFieldListener> told = listener)
		told->onTextChanged(this);
}

Gtk3FieldUndo* Gtk3TextEditField::history() const
{
	// The secure field keeps no history: what was typed into it stays nowhere.
	if(secure)
		return nullptr;
	// The window's fields share one history. A field outside a window has none, so callers test
	// for null.
	GtkWidget* top = topLevel();
	return top ? Gtk3FieldUndo::forWindow(GTK_WINDOW(top)) : nullptr;
}

bool Gtk3TextEditField::undo()
{
	return applyUndo(false);
}

bool Gtk3TextEditField::redo()
{
	return applyUndo(true);
}

// The edit must come out of the history already turned to the wanted direction, because its
// removed text is taken out and its inserted text put in. Undoing "ab" typed at unit 3 needs
// position 3, removed "ab", inserted nothing: units 3 to 5 go.
bool Gtk3TextEditField::applyUndo(bool forward)
{
	Gtk3FieldUndo* undo = history();
	Gtk3FieldUndo::Edit edit;
	if(!undo || !(forward ? undo->redo(edit) : undo->undo(edit)))
		return false;
	const std::u16string text = currentText();
	// The sign is tested before the cast, which would make a negative position huge. With 4 units
	// of text, position 3 and 2 removed units reach 5, so the edit cannot belong here.
	if(edit.position < 0 || size_t(edit.position) + edit.removed.size() > text.size())
	{
		// The history belongs to another field of the window.
		undo->clear();
		return false;
	}
	GtkEditable* editable = GTK_EDITABLE(getWidget());
	// Covers both edits below; otherwise the handlers would record the undo as a new step.
	applying = true;
	const gint from = gint(characterOfUnit(text, uint64(edit.position), false));
	const gint to = gint(characterOfUnit(text, uint64(edit.position) + edit.removed.size(), true));
	gtk_editable_delete_text(editable, from, to);
	const std::string inserted = utf8FromUnits(edit.inserted.data(), edit.inserted.size());
	// GTK moves this position behind the inserted text, which is where the caret goes. The length
	// passed is in bytes.
	gint at = from;
	gtk_editable_insert_text(editable, inserted.c_str(), gint(inserted.size()), &at);
	gtk_editable_set_position(editable, at);
	applying = false;
	return true;
}

// Converts the whole text at each call, so callers with several offsets to translate keep one
// copy. GTK owns the string it returns, hence no free.
std::u16string Gtk3TextEditField::currentText() const
{
	const char* text = gtk_entry_get_text(GTK_ENTRY(getWidget()));
	return text ? unitsFromUtf8(text, std::strlen(text)) : std::u16string();
}

bool Gtk3TextEditField::isEditing() const
{
	return gtk_widget_has_focus(getWidget());
}

tresult Gtk3TextEditField::focusChanged(bool gained)
{
	if(!gained)
		return ResultOk;
	// A widget has the focus only in an active window, so the window comes first. The test before
	// grabbing matters too: grabbing the focus makes an entry select its whole text under GTK's
	// default settings.
	GtkWidget* top = topLevel();
	if(top && !gtk_window_is_active(GTK_WINDOW(top)))
		gtk_window_present(GTK_WINDOW(top));
	if(!gtk_widget_has_focus(getWidget()))
		gtk_widget_grab_focus(getWidget());
	return ResultOk;
}

tresult Gtk3TextEditField::setAlignment(uint32 alignment)
{
	static constexpr float kAlignments[] = {0.0f, 0.5f, 1.0f};
	// Value 1 gives 0.5, centred. Values from 3 up change nothing and still answer ResultOk.
	if(alignment < 3)
		gtk_entry_set_alignment(GTK_ENTRY(getWidget()), kAlignments[alignment]);
	return ResultOk;
}

tresult Gtk3TextEditField::setHorizontalOffset(int32 points)
{
	if(secure)
		return ResultFalse;
	style->setHorizontalInset(points);
	return ResultOk;
}

tresult Gtk3TextEditField::setFont(FUnknown* font)
{
	return style->setFontFace(font) ? ResultOk : ResultInvalidArgument;
}

tresult Gtk3TextEditField::setColors(uint32 textColor, uint32 backgroundColor, const uint32* selectionColor,
                                     const uint32* selectionTextColor)
{
	style->setColours(textColor, backgroundColor);
	// A null pointer travels on as no value, which keeps it apart from the colour 0.
	if(!secure)
		style->setSelectionColour(selectionColor ? std::optional<uint32>(*selectionColor) : std::nullopt,
		                          selectionTextColor ? std::optional<uint32>(*selectionTextColor) : std::nullopt);
	return ResultOk;
}

tresult Gtk3TextEditField::setListener(ITextEditFieldListener* newListener)
{
	listener = newListener;
	setControlListener(newListener);
	return ResultOk;
}

tresult Gtk3TextEditField::setText(const char16* text, uint32 length)
{
	// A null text counts as empty, whatever the length says.
	const std::string utf8 = utf8FromUnits(text, text ? length : 0);
	// The toolkit set it: it hears no change and the history keeps no step.
	g_signal_handler_block(getWidget(), changedHandler);
	// Blocking silences the change report alone; setting the text also emits insert-text and
	// delete-text, and this flag makes those handlers let it pass unrecorded.
	applying = true;
	gtk_entry_set_text(GTK_ENTRY(getWidget()), utf8.c_str());
	applying = false;
	g_signal_handler_unblock(getWidget(), changedHandler);
	// Older steps stay, as clearing would also drop those of the window's other fields.
	if(Gtk3FieldUndo* undo = history())
		undo->breakTyping();
	return ResultOk;
}

tresult Gtk3TextEditField::getText(char16* buffer, uint32* length)
{
	if(!length)
		return ResultInvalidArgument;
	const std::u16string text = currentText();
	// Without a buffer the call answers the length in units. With one, length is read as the
	// capacity: 10 units into a capacity of 4 copies the first 4, with no terminating zero.
	if(!buffer)
	{
		*length = uint32(std::min<size_t>(text.size(), UINT32_MAX));
		return ResultOk;
	}
	std::copy_n(text.data(), std::min<size_t>(text.size(), *length), buffer);
	return ResultOk;
}

tresult Gtk3TextEditField::setSelection(uint32 start, uint32 length)
{
	const std::u16string text = currentText();
	// Added in 64 bits, as a 32-bit sum could wrap round and pass the test. A range beyond the
	// text is refused, not clipped.
	if(!isEditing() || uint64(start) + uint64(length) > text.size())
		return ResultFalse;
	// A boundary inside a pair moves outwards: the selection keeps the whole character.
	const gint from = gint(characterOfUnit(text, start, false));
	const gint to = gint(characterOfUnit(text, uint64(start) + length, true));
	gtk_editable_select_region(GTK_EDITABLE(getWidget()), from, to);
	return ResultOk;
}

tresult Gtk3TextEditField::getSelection(int32* start, int32* length)
{
	if(!isEditing())
		return ResultNotImplemented;
	if(!start || !length)
		return ResultInvalidArgument;
	gint from = 0;
	gint to = 0;
	// GTK answers false when nothing is selected; the caret then gives the start, with length 0.
	if(!gtk_editable_get_selection_bounds(GTK_EDITABLE(getWidget()), &from, &to))
		from = to = gtk_editable_get_position(GTK_EDITABLE(getWidget()));
	const std::u16string text = currentText();
	const int64 first = unitOfCharacter(text, std::min(from, to));
	*start = int32(first);
	*length = int32(unitOfCharacter(text, std::max(from, to)) - first);
	return ResultOk;
}

tresult Gtk3TextEditField::getOptimalSize(PlugViewRect& rect)
{
	const PlugViewRect& frame = getSize();
	// Moves the frame without resizing it: top 10 and bottom 30 become 11 and 31.
	rect = {frame.left, frame.top + 1, frame.right, frame.bottom + 1};
	return ResultOk;
}

tresult Gtk3TextEditField::hideFocusRing(bool hide)
{
	style->setOutlineHidden(hide);
	return ResultOk;
}

tresult Gtk3TextEditField::applyRenderScale(double factor)
{
	style->applyRenderScale(factor);
	return ResultOk;
}

} // namespace Quillmark::UI::Platform::Gtk3
