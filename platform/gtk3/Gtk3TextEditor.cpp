/*
 * Wraps a GtkTextView in a scrolled window as the toolkit's multi-line editor, with an undo
 * history of its own and a text search. Keys go to the listener first; those it lets through reach
 * GTK, and the buffer's insert-text and delete-range handlers record the resulting edits before
 * the buffer changes. Edits that the class makes itself run with applying set and go unrecorded;
 * the method that makes them then clears the history or ends the run of typing. Ranges in UTF-16
 * units become buffer iterators in iteratorsOf, worked out on a fresh copy of the text.
 */
#include "platform/gtk3/Gtk3TextEditor.h"

#include "platform/gtk3/Gtk3Keys.h"
#include "platform/gtk3/Gtk3TextUnits.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3TextEditorDetail {

// Hidden text is included, because the buffer's character offsets count it as well; leaving it out
// would shift the positions behind it. GTK hands over a copy, which is freed here.
std::u16string unitsOfBuffer(GtkTextBuffer* buffer)
{
	GtkTextIter start;
	GtkTextIter end;
	gtk_text_buffer_get_bounds(buffer, &start, &end);
	gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, true);
	std::u16string units = text ? unitsFromUtf8(text, std::strlen(text)) : std::u16string();
	g_free(text);
	return units;
}

// Clamped before the cast, so a large value cannot wrap to a negative one, which GTK would take
// for the end of the text. Offsets past the end give the end iterator.
void iterAtCharacter(GtkTextBuffer* buffer, GtkTextIter* iter, int64 character)
{
	gtk_text_buffer_get_iter_at_offset(buffer, iter, gint(std::clamp<int64>(character, 0, INT32_MAX)));
}

// The text must be the buffer's content at this moment; a copy from before an edit gives wrong
// units behind the edited place.
int64 unitOfIter(const std::u16string& text, const GtkTextIter* iter)
{
	return unitOfCharacter(text, gtk_text_iter_get_offset(iter));
}

// The limit is the signed one even for results stored in uint32 fields, so they also fit callers
// that read them as int32.
bool fits32(int64 value)
{
	return value >= 0 && value <= INT32_MAX;
}

// The last match of the expression that ends at or before the byte, or the first from it.
bool regexMatch(GRegex* regex, const char* text, gssize length, gint startByte, bool backwards, gint& from, gint& to,
                bool& failed)
{
	GMatchInfo* info = nullptr;
	GError* error = nullptr;
	bool found = false;
	// There is no backward matching, so that direction scans from byte 0 and remembers the last
	// match that ends in time: with matches at 0-3, 8-11 and 20-23 and a start at byte 12, the
	// answer is 8-11. Forwards, the start goes in as an offset and not as a shortened string, so
	// that \b still sees the character before it.
	g_regex_match_full(regex, text, length, backwards ? 0 : startByte, GRegexMatchFlags(0), &info, &error);
	while(!error && info && g_match_info_matches(info))
	{
		gint matchFrom = 0;
		gint matchTo = 0;
		g_match_info_fetch_pos(info, 0, &matchFrom, &matchTo);
		// Matches come in rising order, so the first one that ends too late ends the scan.
		if(backwards && matchTo > startByte)
			break;
		found = true;
		from = matchFrom;
		to = matchTo;
		if(!backwards)
			break;
		g_match_info_next(info, &error);
	}
	if(error)
	{
		// The pattern ran past the engine's limits: no answer can be trusted.
		failed = true;
		// A backward scan may have found a match before the error, so the flag is taken back.
		found = false;
		g_error_free(error);
	}
	// GRegex fills in the match info even when nothing matches, so it is freed on both outcomes.
	if(info)
		g_match_info_free(info);
	return found;
}

} // namespace Gtk3TextEditorDetail

using namespace Gtk3TextEditorDetail;

// Searches in one direction without wrapping round, and writes found only on success. Whole words
// go through GRegex on UTF-8 bytes, other searches through GTK's iterators; both branches leave
// character offsets, which become units at the end.
tresult findInTextBuffer(GtkTextBuffer* buffer, const char16* pattern, uint32 length, uint32 startPosition,
                         TextRange& found, bool backwards, uint32 options)
{
	if(!pattern || length == 0)
		return ResultInvalidArgument;
	if(!buffer)
		return ResultFalse;
	const std::u16string text = unitsOfBuffer(buffer);
	// A start at or past the end counts as 0, so a forward search in 10 units from position 10
	// begins at the top again, while position 9 stays as it is.
	const uint32 start = startPosition < text.size() ? startPosition : 0;
	const int64 startCharacter = characterOfUnit(text, start, false);
	const bool matchCase = (options & ITextEditor::kMatchCase) != 0;
	const std::string needle = utf8FromUnits(pattern, length);
	int64 matchStart = 0;
	int64 matchEnd = 0;
	if(options & ITextEditor::kWholeWord)
	{
		// The pattern goes in unescaped: its own expression characters count as such.
		const std::string source = "\\b" + needle + "\\b";
		GError* error = nullptr;
		GRegex* regex = g_regex_new(source.c_str(), GRegexCompileFlags(matchCase ? 0 : G_REGEX_CASELESS),
		                            GRegexMatchFlags(0), &error);
		// As the pattern is not escaped it may fail to compile, a lone "(" for example. That is
		// answered like a search without a match.
		if(!regex)
		{
			if(error)
				g_error_free(error);
			return ResultFalse;
		}
		GtkTextIter first;
		GtkTextIter last;
		gtk_text_buffer_get_bounds(buffer, &first, &last);
		gchar* utf8 = gtk_text_buffer_get_text(buffer, &first, &last, true);
		const gssize bytes = gssize(std::strlen(utf8));
		// GRegex counts bytes, the rest of this function characters. Behind one "é", character 1
		// is byte 2; the match is converted back the same way below, while the string still
		// exists.
		const gint startByte = gint(g_utf8_offset_to_pointer(utf8, glong(startCharacter)) - utf8);
		gint from = 0;
		gint to = 0;
		bool failed = false;
		const bool matched = regexMatch(regex, utf8, bytes, startByte, backwards, from, to, failed);
		if(matched)
		{
			matchStart = g_utf8_pointer_to_offset(utf8, utf8 + from);
			matchEnd = g_utf8_pointer_to_offset(utf8, utf8 + to);
		}
		g_free(utf8);
		g_regex_unref(regex);
		if(!matched || failed)
			return ResultFalse;
	}
	else
	{
		GtkTextIter at;
		iterAtCharacter(buffer, &at, startCharacter);
		GtkTextIter from;
		GtkTextIter to;
		// With the text-only flag, an image or widget embedded in the matched text does not spoil
		// the match.
		const auto flags = GtkTextSearchFlags(GTK_TEXT_SEARCH_TEXT_ONLY | (matchCase ? 0 : GTK_TEXT_SEARCH_CASE_INSENSITIVE));
		// Forwards the match begins at or after the position; backwards it ends at or before it,
		// the same rule that regexMatch follows.
		const bool matched = backwards ? gtk_text_iter_backward_search(&at, needle.c_str(), flags, &from, &to, nullptr)
		                               : gtk_text_iter_forward_search(&at, needle.c_str(), flags, &from, &to, nullptr);
		if(!matched)
			return ResultFalse;
		matchStart = gtk_text_iter_get_offset(&from);
		matchEnd = gtk_text_iter_get_offset(&to);
	}
	const int64 unitStart = unitOfCharacter(text, matchStart);
	const int64 unitEnd = unitOfCharacter(text, matchEnd);
	if(!fits32(unitStart) || !fits32(unitEnd - unitStart))
		return ResultFalse;
	found = {uint32(unitStart), uint32(unitEnd - unitStart)};
	return ResultOk;
}

// Plain functions for GTK to call, which hand on to the editor in the user data. The iterators
// they receive belong to the running emission and must not be kept.
struct Gtk3TextEditorSignals
{
	static void inserted(GtkTextBuffer*, GtkTextIter* location, gchar* text, gint length, gpointer self)
	{
		static_cast<Gtk3TextEditor*>(self)->inserted(location, text, length);
	}
	static void deleting(GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self)
	{
		static_cast<Gtk3TextEditor*>(self)->deleting(start, end);
	}
	static void popup(GtkTextView*, GtkWidget* menu, gpointer self)
	{
		static_cast<Gtk3TextEditor*>(self)->pruneMenu(menu);
	}
	// The signal comes for other marks as well, such as the other end of the selection, so the
	// caret's mark is picked out. Typed text carries the caret along without this signal, so a run
	// of typing stays one step until a click or an arrow key moves the caret.
	static void caretMoved(GtkTextBuffer*, GtkTextIter*, GtkTextMark* mark, gpointer self)
	{
		auto* editor = static_cast<Gtk3TextEditor*>(self);
		if(!editor->applying && mark == gtk_text_buffer_get_insert(editor->buffer))
			editor->history.breakTyping();
	}
};

Gtk3TextEditor::Gtk3TextEditor(int32 options)
{
	GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
	GtkWidget* view = gtk_text_view_new();
	gtk_container_add(GTK_CONTAINER(scrolled), view);
	gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), (options & kBorder) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
	const bool wrap = (options & kWrapLines) != 0;
	const bool automatic = (options & kAutohideScrollers) != 0;
	// ALWAYS keeps a bar in place even when the text fits; AUTOMATIC shows it when the text
	// outgrows the view.
	const GtkPolicyType shown = automatic ? GTK_POLICY_AUTOMATIC : GTK_POLICY_ALWAYS;
	// Without a bar the text still scrolls (by the caret), unless the lines wrap.
	const GtkPolicyType horizontal = (options & 6) == kHorizontalScroller ? shown : wrap ? GTK_POLICY_NEVER : GTK_POLICY_EXTERNAL;
	// Wrapped text can still be too tall, so a missing vertical bar is EXTERNAL: NEVER would make
	// the window ask for the full height of the text.
	const GtkPolicyType vertical = (options & kVerticalScroller) ? shown : GTK_POLICY_EXTERNAL;
	gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), horizontal, vertical);
	// The bars take space of their own and do not float over the text.
	gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), false);
	gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), wrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
	gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(view), true);
	setWidget(scrolled, view);
	// Borrowed from the view, which owns it: the pointer is good as long as the view lives.
	buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
	style = std::make_unique<Gtk3TextStyle>(view, "textview text");
	setTextInset(0, 2);
	// These two handlers run before the buffer changes, so they see the old text and iterators
	// that fit it. Connected behind GTK's own handlers, they could no longer read what was
	// deleted.
	connectSignal(buffer, "insert-text", G_CALLBACK(Gtk3TextEditorSignals::inserted));
	connectSignal(buffer, "delete-range", G_CALLBACK(Gtk3TextEditorSignals::deleting));
	connectSignal(buffer, "mark-set", G_CALLBACK(Gtk3TextEditorSignals::caretMoved));
	connectSignal(view, "populate-popup", G_CALLBACK(Gtk3TextEditorSignals::popup));
	addEventFilter(GDK_KEY_PRESS, [this](const GdkEventKey& event) { return keyEvent(event); });
	addEventFilter(GDK_KEY_RELEASE, [this](const GdkEventKey& event) { return keyEvent(event); });
	setEditorFactor(2.66);
}

// The handlers use the history and the buffer through a bare pointer, so they are disconnected
// before the members go.
Gtk3TextEditor::~Gtk3TextEditor()
{
	disconnectSignals();
	style.reset();
	listener = nullptr;
}

tresult Gtk3TextEditor::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == ITextEditor::iid || iid == FUnknown::iid)
		return answer(static_cast<ITextEditor*>(this), object);
	if(iid == IPlugViewRenderScaleSupport::iid)
		return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
	return Gtk3ControlBase::queryInterface(iid, object);
}

std::u16string Gtk3TextEditor::currentText() const
{
	return unitsOfBuffer(buffer);
}

// The two void pointers must point to GtkTextIter values. A range beyond the text is clipped: with
// 10 units, start 8 and length 5 give 8 to 10, and start 20 gives an empty range at 10. The
// iterators hold until the buffer next changes, so callers use them at once.
void Gtk3TextEditor::iteratorsOf(uint64 start, uint64 length, void* from, void* to) const
{
	const std::u16string text = currentText();
	const uint64 first = std::min<uint64>(start, text.size());
	// The length is cut to the text before the addition, so the sum cannot overflow.
	const uint64 last = std::min<uint64>(first + std::min<uint64>(length, text.size()), text.size());
	iterAtCharacter(buffer, static_cast<GtkTextIter*>(from), characterOfUnit(text, first, false));
	iterAtCharacter(buffer, static_cast<GtkTextIter*>(to), characterOfUnit(text, last, true));
}

// Serves presses and releases alike. True lets GTK go on with the key, false consumes it; without
// a listener keys pass.
bool Gtk3TextEditor::keyEvent(const GdkEventKey& event)
{
	IPtr<ITextEditorListener> told = listener;
	if(told)
	{
		GdkKeymapLookup keymap;
		const KeyCode code = keyCodeFromKey(
		    {event.keyval, event.hardware_keycode, uint32(event.state), int32(event.group), event.type == GDK_KEY_RELEASE},
		    &keymap);
		// Modifier changes too are dropped when refused.
		if(!told->onKeyEvent(this, code, event.type == GDK_KEY_PRESS))
			return false;
	}
	// Reached when the listener has let the key pass, so it can keep Ctrl-Z for itself by refusing
	// it.
	if(event.type == GDK_KEY_PRESS && (event.state & GDK_CONTROL_MASK))
	{
		const bool shift = (event.state & GDK_SHIFT_MASK) != 0;
		// The editor's own history; GTK's text view keeps none.
		if(event.keyval == GDK_KEY_z || event.keyval == GDK_KEY_Z || event.keyval == GDK_KEY_y || event.keyval == GDK_KEY_Y)
		{
			// Ctrl-Y and Ctrl-Shift-Z redo, plain Ctrl-Z undoes. The key is consumed even when the
			// history has nothing to give.
			applyUndo(shift || event.keyval == GDK_KEY_y || event.keyval == GDK_KEY_Y);
			return false;
		}
	}
	return true;
}

void Gtk3TextEditor::inserted(void* location, const char* text, int length)
{
	if(applying)
		return;
	// Still the text without the insertion, which is what the iterator's offset refers to. Behind
	// one emoji, offset 1 is recorded as unit 2.
	const std::u16string current = currentText();
	const size_t bytes = length < 0 ? std::strlen(text) : size_t(length);
	history.recordEdit({int32(unitOfIter(current, static_cast<GtkTextIter*>(location))), u"", unitsFromUtf8(text, bytes)});
}

void Gtk3TextEditor::deleting(void* start, void* end)
{
	if(applying)
		return;
	// Copied before the deletion, since the step has to hold the removed units.
	const std::u16string current = currentText();
	const int64 from = unitOfIter(current, static_cast<GtkTextIter*>(start));
	const int64 to = unitOfIter(current, static_cast<GtkTextIter*>(end));
	if(to > from)
		history.recordEdit({int32(from), current.substr(size_t(from), size_t(to - from)), u""});
}

void Gtk3TextEditor::pruneMenu(GtkWidget* menu)
{
	// GTK can pass a popup that is no menu, for instance a touch popover's box; it is left as it
	// is.
	if(!GTK_IS_MENU_SHELL(menu))
		return;
	// GTK names the signal each of its items sends; only copying and pasting stay.
	GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
	// The list is a copy of the menu's children, so destroying an item does not disturb the walk.
	for(GList* at = items; at; at = at->next)
	{
		auto* item = static_cast<GtkWidget*>(at->data);
		const char* signal = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "gtk-signal"));
		// Items that name no signal, such as separators, go too, and so does cutting.
		const bool keep = signal && (std::strcmp(signal, "copy-clipboard") == 0 || std::strcmp(signal, "paste-clipboard") == 0);
		if(!keep)
			gtk_widget_destroy(item);
	}
	g_list_free(items);
}

bool Gtk3TextEditor::applyUndo(bool forward)
{
	Gtk3FieldUndo::Edit edit;
	if(!(forward ? history.redo(edit) : history.undo(edit)))
		return false;
	GtkTextIter from;
	GtkTextIter to;
	// A range that reaches past the text is clipped in iteratorsOf.
	iteratorsOf(uint64(std::max(0, edit.position)), edit.removed.size(), &from, &to);
	// Stays set until the caret is placed: the edits must not be recorded again, and the caret's
	// move must not end a run of typing.
	applying = true;
	// GTK makes both iterators valid again at the place of the deletion, so the insertion can use
	// from directly. The insertion in turn leaves it behind the new text, where the caret belongs.
	gtk_text_buffer_delete(buffer, &from, &to);
	const std::string inserted = utf8FromUnits(edit.inserted.data(), edit.inserted.size());
	gtk_text_buffer_insert(buffer, &from, inserted.c_str(), gint(inserted.size()));
	gtk_text_buffer_place_cursor(buffer, &from);
	applying = false;
	return true;
}

tresult Gtk3TextEditor::setListener(ITextEditorListener* newListener)
{
	listener = newListener;
	setControlListener(newListener);
	return ResultOk;
}

tresult Gtk3TextEditor::setFont(FUnknown* font)
{
	return style->setFontFace(font) ? ResultOk : ResultInvalidArgument;
}

tresult Gtk3TextEditor::setColors(uint32 textColor, uint32 backgroundColor)
{
	style->setColours(textColor, backgroundColor);
	return ResultOk;
}

tresult Gtk3TextEditor::setText(const char16* text, uint32 length)
{
	// A null text empties the editor, whatever the length says.
	const std::string utf8 = utf8FromUnits(text, text ? length : 0);
	applying = true;
	gtk_text_buffer_set_text(buffer, utf8.c_str(), gint(std::min<size_t>(utf8.size(), INT32_MAX)));
	applying = false;
	// The recorded positions refer to the text just replaced, so no step can be kept.
	history.clear();
	return ResultOk;
}

tresult Gtk3TextEditor::insertText(const char16* text, uint32 length, uint32 position)
{
	if(!text && length > 0)
		return ResultInvalidArgument;
	GtkTextIter at;
	GtkTextIter unused;
	// A position past the end is clipped, so the text is appended there.
	iteratorsOf(position, 0, &at, &unused);
	const std::string utf8 = utf8FromUnits(text, length);
	applying = true;
	gtk_text_buffer_insert(buffer, &at, utf8.c_str(), gint(std::min<size_t>(utf8.size(), INT32_MAX)));
	applying = false;
	// Ends the run of typing, so the next typed unit does not join a step from before this
	// insertion.
	history.breakTyping();
	return ResultOk;
}

tresult Gtk3TextEditor::deleteRange(TextRange range)
{
	GtkTextIter from;
	GtkTextIter to;
	iteratorsOf(range.start, range.length, &from, &to);
	applying = true;
	gtk_text_buffer_delete(buffer, &from, &to);
	applying = false;
	history.breakTyping();
	return ResultOk;
}

tresult Gtk3TextEditor::getText(char16* out, uint32 bufferSize, TextRange range)
{
	// The requested length has to fit the buffer even when the text is shorter.
	if(!out || range.length > bufferSize)
		return ResultInvalidArgument;
	const std::u16string text = currentText();
	const uint64 first = std::min<uint64>(range.start, text.size());
	// Clipped to what is there: from 5 units, start 3 and length 10 copy 2. No terminating zero is
	// written.
	const uint64 count = std::min<uint64>(range.length, text.size() - first);
	std::copy_n(text.data() + first, count, out);
	return ResultOk;
}

tresult Gtk3TextEditor::getTextLength(int32* length)
{
	if(!length)
		return ResultInvalidArgument;
	const size_t units = currentText().size();
	if(units > size_t(INT32_MAX))
		return ResultFalse;
	*length = int32(units);
	return ResultOk;
}

tresult Gtk3TextEditor::setSelection(TextRange range)
{
	GtkTextIter from;
	GtkTextIter to;
	iteratorsOf(range.start, range.length, &from, &to);
	// The first iterator takes the caret, so it stands at the end of the range and the scroll
	// below brings that end into view.
	gtk_text_buffer_select_range(buffer, &to, &from);
	gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(getTextView()), gtk_text_buffer_get_insert(buffer));
	return ResultOk;
}

tresult Gtk3TextEditor::getSelection(TextRange* range)
{
	if(!range)
		return ResultInvalidArgument;
	GtkTextIter from;
	GtkTextIter to;
	// With nothing selected GTK sets both iterators to the caret, which gives length 0, so its
	// answer needs no test.
	gtk_text_buffer_get_selection_bounds(buffer, &from, &to);
	const std::u16string text = currentText();
	const int64 start = unitOfIter(text, &from);
	const int64 length = unitOfIter(text, &to) - start;
	if(!fits32(start) || !fits32(length))
		return ResultFalse;
	*range = {uint32(start), uint32(length)};
	return ResultOk;
}

tresult Gtk3TextEditor::getLineRange(uint32 glyphIndex, TextRange* range)
{
	if(!range)
		return ResultInvalidArgument;
	// An index equal to the count is accepted: it is the place behind the last character.
	if(int64(glyphIndex) > int64(gtk_text_buffer_get_char_count(buffer)))
		return ResultFalse;
	GtkTextIter start;
	iterAtCharacter(buffer, &start, glyphIndex);
	GtkTextIter end = start;
	GtkTextView* view = GTK_TEXT_VIEW(getTextView());
	// The line as shown (wrapped), with its line break.
	if(!gtk_text_view_starts_display_line(view, &start))
		gtk_text_view_backward_display_line_start(view, &start);
	// The last shown line has no line after it to move to, so its range runs to the end of the
	// text.
	if(!gtk_text_view_forward_display_line(view, &end))
		gtk_text_buffer_get_end_iter(buffer, &end);
	const int64 first = gtk_text_iter_get_offset(&start);
	const int64 length = gtk_text_iter_get_offset(&end) - first;
	if(!fits32(first) || !fits32(length))
		return ResultFalse;
	*range = {uint32(first), uint32(length)};
	return ResultOk;
}

tresult Gtk3TextEditor::getCursorPosition(int32* position)
{
	TextRange selection;
	if(!position)
		return ResultInvalidArgument;
	// A selection from 4 to 9 answers 4, whichever end the caret stands at.
	if(getSelection(&selection) != ResultOk)
		return ResultFalse;
	*position = int32(selection.start);
	return ResultOk;
}

tresult Gtk3TextEditor::setCursorPosition(uint32 position)
{
	// Positions past the end are refused here, while setSelection would clip them. A position
	// equal to the size is valid, behind the last unit.
	if(position > currentText().size())
		return ResultInvalidArgument;
	return setSelection({position, 0});
}

tresult Gtk3TextEditor::find(const char16* text, uint32 length, uint32 startPosition, TextRange* found, bool backwards,
                             uint32 options)
{
	if(!text || length == 0)
		return ResultInvalidArgument;
	if(!found)
		return ResultInvalidArgument;
	// The search fills a local range, so the caller's one stays untouched when nothing is found.
	// The selection does not move either.
	TextRange match;
	const tresult result = findInTextBuffer(buffer, text, length, startPosition, match, backwards, options);
	if(result == ResultOk)
		*found = match;
	return result;
}

tresult Gtk3TextEditor::performCommand(uint32 command)
{
	GtkWidget* view = getTextView();
	// Unknown commands do nothing. ResultOk comes back in those cases too, and also when there was
	// no step to undo or redo.
	switch(command)
	{
	case kUndo: applyUndo(false); break;
	case kRedo: applyUndo(true); break;
	// The clipboard commands emit the signals that the view's own key bindings use, so they act
	// like the keys, and the edits of cut and paste are recorded by the buffer's handlers.
	case kCopy: g_signal_emit_by_name(view, "copy-clipboard"); break;
	case kPaste: g_signal_emit_by_name(view, "paste-clipboard"); break;
	case kCut: g_signal_emit_by_name(view, "cut-clipboard"); break;
	case kSelectAll:
	{
		GtkTextIter from;
		GtkTextIter to;
		gtk_text_buffer_get_bounds(buffer, &from, &to);
		gtk_text_buffer_select_range(buffer, &to, &from);
		break;
	}
	case kCollapseSelection:
	{
		GtkTextIter from;
		GtkTextIter to;
		gtk_text_buffer_get_selection_bounds(buffer, &from, &to);
		// The caret goes to the start of the former selection.
		gtk_text_buffer_place_cursor(buffer, &from);
		break;
	}
	default: break;
	}
	return ResultOk;
}

tresult Gtk3TextEditor::setTextInset(double width, double height)
{
	// Values that are not finite count as 0, and clamping comes before the cast, since converting
	// a double beyond the range of int is undefined. The cast drops fractions: 2.9 gives 2, and -3
	// gives 0.
	auto pixels = [](double value) { return std::isfinite(value) ? gint(std::clamp(value, 0.0, 10000.0)) : 0; };
	GtkTextView* view = GTK_TEXT_VIEW(getTextView());
	gtk_text_view_set_left_margin(view, pixels(width));
	gtk_text_view_set_right_margin(view, pixels(width));
	gtk_text_view_set_top_margin(view, pixels(height));
	gtk_text_view_set_bottom_margin(view, pixels(height));
	return ResultOk;
}

tresult Gtk3TextEditor::applyRenderScale(double factor)
{
	style->applyRenderScale(factor);
	return ResultOk;
}

} // namespace Quillmark::UI::Platform::Gtk3
