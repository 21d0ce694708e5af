/*
 * Keeps a native text editor and a value in step by copying the text at certain moments, not on
 * each keystroke. refreshFromValue pushes the value into the editor on attach, on a change message
 * and after a buffer swap. syncToValue pulls it back on focus loss or removal if the style asks
 * for it, or on request in setBuffer. Impl receives the native focus and key events and forwards
 * them to the view. Gaining focus rebuilds the key tables that onKeyDown searches.
 */
#include "gui/controls/UTextEditorView.h"

#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/ITextControls.h"
#include "ui/platform/UncountedListener.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

namespace TextEditorViewDetail {

using UI::Platform::ITextEditor;
using UI::Platform::TextRange;

struct ExtraCommand
{
	std::string category;
	std::string name;
};

// One list shared by all views and made on first use. A command added while an editor has the
// focus takes effect there at its next focus gain.
std::vector<ExtraCommand>& extraCommands()
{
	static std::vector<ExtraCommand> commands;
	return commands;
}

FUnknown* makeEditor(int32 style)
{
	UI::Platform::IControlFactory* factory = UI::Platform::getControlFactory();
	return factory ? factory->createTextEditor(UTextEditorView::nativeStyleFor(style)) : nullptr;
}

// Falls back to role 0 when no role is named "list".
int32 listFontRole()
{
	for(int32 role = 0; role < UScheme::kFontCount; role++)
		if(const char8* name = UScheme::getFontName(role); name && std::strcmp(name, "list") == 0)
			return role;
	return 0;
}

UTextEditorValue* newValueFor(UTextEditorBuffer* buffer)
{
	// A null buffer passes straight through, and the value then makes its own.
	if(buffer)
		buffer->detectEncoding();
	return new UTextEditorValue(buffer);
}

} // namespace TextEditorViewDetail

// Owned by the view, while the native editor holds a pointer to it as its listener. The destructor
// therefore unhooks it before freeing it.
struct UTextEditorView::Impl final : UI::Platform::UncountedListener<UI::Platform::ITextEditorListener>
{
	UTextEditorView* owner = nullptr;
	String findText;
	int32 findFlags = 0;
	UFont font;
	// A scheme without a list background leaves the editor white.
	UColor background{GTK::kWhiteColor};
	std::vector<UKeyCode> passKeys;
	std::vector<std::pair<UKeyCode, int32>> editKeys;
	bool dispatchingKeyUp = false;

	void onFocusChanged(IPlugView*, bool focused) override
	{
		if(owner)
			owner->onNativeFocus(focused);
	}
	bool onKeyEvent(UI::Platform::ITextEditor*, UI::Platform::KeyCode key, bool keyDown) override
	{
		// True lets the native editor process the key, so the 0 or 1 of onNativeKey maps directly.
		// Without an owner the editor gets each key.
		return !owner || owner->onNativeKey(key.toNumber(), keyDown) != 0;
	}
};

UTextEditorView::UTextEditorView(const Rect& rect, UTextEditorBuffer* buffer, int32 style)
: UPlatformControl(rect, nullptr, TextEditorViewDetail::newValueFor(buffer), TextEditorViewDetail::makeEditor(style))
{
	getValue()->release(); // the control's own reference is the only one
	setStyle(style);
	init();
}

UTextEditorView::UTextEditorView(const Rect& rect, Binding::Value* value, int32 style)
: UPlatformControl(rect, nullptr, value ? value : new UTextEditorValue, TextEditorViewDetail::makeEditor(style))
{
	// Only a value made here has a creation reference to give up; a caller's value must keep its
	// count.
	if(!value)
		getValue()->release();
	setStyle(style);
	init();
}

UTextEditorView::UTextEditorView(const Rect& rect, int32 style) : UTextEditorView(rect, static_cast<Binding::Value*>(nullptr), style) {}

UTextEditorView::~UTextEditorView()
{
	// Other holders may keep the buffer alive after this view, so its back pointer has to go.
	if(UTextEditorValue* value = editorValue())
		if(UTextEditorBuffer* buffer = value->getBuffer())
			buffer->clearView(this);
	if(auto* editor = nativeAs<UI::Platform::ITextEditor>())
		editor->setListener(nullptr);
	impl.reset();
}

UTextEditorValue* UTextEditorView::editorValue() const
{
	// The type test is what makes the static_cast valid. Other kinds of value give null, and
	// refresh and sync then use their string form.
	Binding::Value* value = getValue();
	if(!value || !value->isTypeOf("UTextEditorValue", false))
		return nullptr;
	return static_cast<UTextEditorValue*>(value);
}

void UTextEditorView::init()
{
	impl = std::make_unique<Impl>();
	impl->owner = this;
	UScheme* scheme = UScheme::getCurrent(nullptr);
	if(scheme)
	{
		impl->font = UFont(scheme->getFont(TextEditorViewDetail::listFontRole()));
		// The size is fixed at 12 whatever the scheme's font says.
		impl->font.setSize(12);
		const int32 back = UScheme::findColorIndex("listback");
		if(back >= 0)
			impl->background = scheme->getColorEntry(back).getColor();
	}
	// The buffer remembers one view, so with a shared buffer the view created last replaces the
	// earlier one.
	if(UTextEditorValue* value = editorValue())
		if(UTextEditorBuffer* buffer = value->getBuffer())
			buffer->setView(this);
	if(auto* editor = nativeAs<UI::Platform::ITextEditor>())
	{
		editor->setColors(impl->font.getColor().toARGB(), impl->background.toARGB());
		editor->setFont(impl->font.getFontFace());
		editor->setListener(impl.get());
		editor->setEditorFactor(2.66);
		editor->setTextInset(5, 5);
	}
}

void UTextEditorView::setFont(const UFont& font)
{
	// Stored even without a native editor, so getFont still returns it.
	impl->font = font;
	if(auto* editor = nativeAs<UI::Platform::ITextEditor>())
	{
		// The text colour is part of the font, so a new font means sending the colours too.
		editor->setColors(impl->font.getColor().toARGB(), impl->background.toARGB());
		editor->setFont(impl->font.getFontFace());
	}
}

const UFont& UTextEditorView::getFont() const
{
	return impl->font;
}

void UTextEditorView::setBackgroundColor(const UColor& color)
{
	impl->background = color;
	if(auto* editor = nativeAs<UI::Platform::ITextEditor>())
		editor->setColors(impl->font.getColor().toARGB(), impl->background.toARGB());
}

UTextEditorBuffer* UTextEditorView::getBuffer() const
{
	UTextEditorValue* value = editorValue();
	return value ? value->getBuffer() : nullptr;
}

void UTextEditorView::refreshFromValue()
{
	if(UTextEditorBuffer* buffer = getBuffer())
	{
		// Detection may turn 8-bit text into UTF-16, so it runs before the terminator is checked
		// and before data and isWide are read.
		buffer->detectEncoding();
		buffer->terminate();
		UTextEditorBuffer::setEditorText(this, buffer->data(), buffer->isWide());
		// Set after the text because the position refers to it. A negative cursor leaves the
		// editor's own position alone.
		if(buffer->getCursor() >= 0)
			UTextEditorBuffer::setEditorCursor(this, buffer->getCursor());
		return;
	}
	// A null buffer has two causes: another kind of value, shown here as a string, or an editor
	// value without a buffer, shown below as empty text.
	if(Binding::Value* value = getValue(); value && !editorValue())
	{
		String text;
		value->toString(text);
		text.toWideString(kCP_UTF8);
		UTextEditorBuffer::setEditorText(this, text.text16() ? text.text16() : u"", true);
		return;
	}
	UTextEditorBuffer::setEditorText(this, u"", true);
}

void UTextEditorView::syncToValue()
{
	if(UTextEditorBuffer* buffer = getBuffer())
	{
		UTextEditorBuffer::getEditorText(this, *buffer);
		// Text and cursor are both stored before the commit, and a later refresh restores both.
		buffer->setCursor(UTextEditorBuffer::getEditorCursor(this));
		getValue()->commit();
		return;
	}
	if(Binding::Value* value = getValue(); value && !editorValue())
	{
		UTextEditorBuffer text;
		UTextEditorBuffer::getEditorText(this, text);
		// fromString gets a bare pointer without a length, so the text must end with a terminator.
		text.terminate();
		value->fromString(text.str16());
	}
}

bool UTextEditorView::setBuffer(UTextEditorBuffer* buffer, bool syncFirst)
{
	UTextEditorValue* value = editorValue();
	if(!value)
		return false;
	// The order matters here. The sync must run while the value still holds the old buffer, or the
	// edits would land in the new one. The old buffer forgets this view before value->setBuffer,
	// which may release its last reference. The final refresh then shows the new text, or an empty
	// editor for a null buffer.
	if(syncFirst)
		syncToValue();
	if(UTextEditorBuffer* old = value->getBuffer())
		old->clearView(this);
	value->setBuffer(buffer);
	if(buffer)
		buffer->setView(this);
	refreshFromValue();
	return true;
}

void UTextEditorView::setSelection(int32 start, int32 end)
{
	auto* editor = nativeAs<UI::Platform::ITextEditor>();
	if(!editor || start < 0 || end < start)
		return;
	// Start 3 and end 8 become a range at 3 with length 5; equal values give an empty range.
	editor->setSelection({uint32(start), uint32(end - start)});
}

bool UTextEditorView::getSelection(int32& start, int32& end)
{
	auto* editor = nativeAs<UI::Platform::ITextEditor>();
	UI::Platform::TextRange range;
	if(!editor || editor->getSelection(&range) != ResultOk)
		return false;
	start = int32(range.start);
	end = int32(range.start + range.length);
	return true;
}

bool UTextEditorView::getSelectedText(Buffer& out)
{
	auto* editor = nativeAs<UI::Platform::ITextEditor>();
	UI::Platform::TextRange range;
	if(!editor || editor->getSelection(&range) != ResultOk)
		return false;
	std::u16string text(range.length, u'\0');
	if(range.length > 0 && editor->getText(text.data(), range.length, range) != ResultOk)
		return false;
	// out is touched only after the read has succeeded, so a failure leaves it as it was. Five
	// selected units fill 12 bytes: 10 of text and 2 for the terminator.
	out.setFillSize(0);
	out.put(text.data(), uint32(text.size() * 2));
	out.put(char16(0));
	return true;
}

void UTextEditorView::selectCurrentLine()
{
	auto* editor = nativeAs<UI::Platform::ITextEditor>();
	int32 cursor = 0;
	UI::Platform::TextRange range;
	if(!editor || editor->getCursorPosition(&cursor) != ResultOk || cursor < 0 ||
	   editor->getLineRange(uint32(cursor), &range) != ResultOk)
		return;
	editor->setSelection(range);
}

// Lines count from 1, and 0 gives an empty selection at the start of the text. With line ranges of
// 5 and 7 units, n = 2 first gets 0 to 5, moves on to 5, then gets and selects 5 to 12. A failed
// lookup leaves the selection unchanged.
void UTextEditorView::selectLine(int32 n)
{
	auto* editor = nativeAs<UI::Platform::ITextEditor>();
	if(!editor || n < 0)
		return;
	UI::Platform::TextRange range;
	uint32 position = 0;
	for(int32 i = 0; i < n; i++)
	{
		if(editor->getLineRange(position, &range) != ResultOk)
			return;
		const uint32 next = range.start + range.length;
		// A line range that does not move on would walk forever.
		if(next <= position)
			break;
		position = next;
	}
	editor->setSelection(n == 0 ? UI::Platform::TextRange{0, 0} : range);
}

bool UTextEditorView::find(const char16* text, int32 flags)
{
	// Text and flags are kept so that findNext can repeat the search. A null or empty text makes
	// it return false.
	impl->findText.assign(text ? text : u"");
	impl->findFlags = flags;
	return findNext();
}

bool UTextEditorView::findNext()
{
	auto* editor = nativeAs<UI::Platform::ITextEditor>();
	if(!editor || impl->findText.isEmpty())
		return false;
	// Converts a copy, so the remembered text stays as it was given.
	String pattern(impl->findText);
	pattern.toWideString(kCP_UTF8);
	UI::Platform::TextRange selection;
	if(editor->getSelection(&selection) != ResultOk)
		selection = {};
	// The shift turns the public flags into option bits: match case 2 becomes 1, whole word 4
	// becomes 2, and both together 6 become 3.
	const uint32 options = uint32(impl->findFlags >> 1) & 3;
	// Starting behind the selection avoids finding the match just selected: one at 10 with length
	// 4 continues from 14.
	const uint32 start = selection.start + selection.length;
	UI::Platform::TextRange found;
	if(editor->find(pattern.text16(), uint32(pattern.length()), start, &found, false, options) == ResultOk)
	{
		editor->setSelection(found);
		return true;
	}
	// A search from 0 has already covered the text, so wrapping round would only repeat it.
	if(start == 0)
		return false;
	// Wraps to the beginning. If the selected match is the only one, it is found again and the
	// result is still true.
	if(editor->find(pattern.text16(), uint32(pattern.length()), 0, &found, false, options) == ResultOk)
	{
		editor->setSelection(found);
		return true;
	}
	return false;
}

void UTextEditorView::addKeyCommand(const char8* category, const char8* name)
{
	TextEditorViewDetail::extraCommands().push_back({category ? category : "", name ? name : ""});
}

void UTextEditorView::rebuildKeyTables()
{
	GCommandManager& manager = GCommandManager::instance();
	// The tables are a snapshot of the key assignments, so a changed shortcut works here only
	// after the next focus gain.
	impl->passKeys.clear();
	std::vector<GKeyCommand*> keys;
	manager.collectKeys("Edit", "Find", keys);
	manager.collectKeys("Edit", "Find Next", keys);
	manager.collectKeys("File", "Save", keys);
	for(const auto& extra : TextEditorViewDetail::extraCommands())
		manager.collectKeys(extra.category.c_str(), extra.name.c_str(), keys);
	for(GKeyCommand* key : keys)
		impl->passKeys.push_back(key->getKey());

	impl->editKeys.clear();
	// The index of a name is the number later passed to performCommand, such as 0 for Undo and 3
	// for Paste. Reordering the names would bind keys to the wrong operations, and the loop limit
	// must match their count.
	static const char8* const kEditCommands[] = {"Undo", "Redo", "Copy", "Paste", "Cut", "Select All", "Select None"};
	for(int32 code = 0; code < 7; code++)
	{
		keys.clear();
		manager.collectKeys("Edit", kEditCommands[code], keys);
		for(GKeyCommand* key : keys)
		{
			bool replaced = false;
			for(auto& entry : impl->editKeys)
				if(entry.first == key->getKey())
				{
					entry.second = code; // the later command keeps a shared key
					replaced = true;
				}
			if(!replaced)
				impl->editKeys.emplace_back(key->getKey(), code);
		}
	}
}

void UTextEditorView::onNativeFocus(bool focused)
{
	// The sync and the change message call out to other code, which could drop the last outside
	// reference to this view.
	IPtr<UTextEditorView> keep(this);
	if(!getHostView())
		return;
	onNativeFocusChanged(focused);
	if(focused)
		rebuildKeyTables();
	else if(getStyle() & kSyncOnFocus)
	{
		// Synced before the message goes out, so whoever reacts to it reads the new text.
		syncToValue();
		FObject::changed(kChanged);
	}
}

int32 UTextEditorView::onNativeKey(uint32 packedKey, bool keyDown)
{
	// A key command may close the window and with it this view.
	IPtr<UTextEditorView> keep(this);
	const UKeyCode key(packedKey);
	// The meaning flips here: a key that was handled returns 0, which keeps it from the editor.
	if(keyDown)
		return onKeyDown(key) ? 0 : 1;
	// The controller hands a release to the focus view, which is this editor again: the
	// release it passes back is the editor's own.
	if(impl->dispatchingKeyUp)
		return 1;
	impl->dispatchingKeyUp = true;
	const bool taken = UController::instance().dispatchKeyUp(key);
	if(impl)
		impl->dispatchingKeyUp = false;
	return taken ? 0 : 1;
}

bool UTextEditorView::onKeyDown(const UKeyCode& key)
{
	IPtr<UTextEditorView> keep(this);
	// A pass key that the manager handles stops here and sends no typing message. One it declines
	// goes through the checks below like any other key.
	for(const UKeyCode& pass : impl->passKeys)
		if(pass == key && GCommandManager::instance().handleKey(key))
			return true;
	// Sent before the Escape and edit key checks, so those keys are announced as well, not only
	// keys that insert text.
	if(getStyle() & kAnnounceTyping)
		if(FUnknown* listener = getValue()->getListener())
			if(CmObject* target = CmObject::fromUnknown(listener))
			{
				IPtr<FMessage> message = owned(new FMessage("TextEditTyping"));
				message->setObject("View", this, 0);
				target->notify(message);
			}
	if((getStyle() & kEscapeCloses) && key.virtualKey == 6 && key.modifiers == 0)
	{
		// Closing is deferred because this can run inside the native editor's own key callback.
		// The key counts as handled even without a window.
		if(UWindow* window = getWindow())
			window->closeDeferred();
		return true;
	}
	for(const auto& entry : impl->editKeys)
		if(entry.first == key)
		{
			auto* editor = nativeAs<UI::Platform::ITextEditor>();
			// If the editor refuses the command the result is false, and onNativeKey lets the key
			// through to the editor.
			return editor && editor->performCommand(uint32(entry.second)) == ResultOk;
		}
	return false;
}

void UTextEditorView::update(CmObject* changed, int32 message)
{
	// Only a change of the view's own value reloads the text. fromString of the editor value
	// relies on this when it passes itself as the changed object.
	if(message == kChanged && changed && changed == getValue())
	{
		refreshFromValue();
		return;
	}
	UPlatformControl::update(changed, message);
}

bool UTextEditorView::attached(UView* parent)
{
	// Loads the text before the base class attaches the control, so edits made to the value while
	// detached are picked up.
	refreshFromValue();
	return UPlatformControl::attached(parent);
}

bool UTextEditorView::removed(UView* parent)
{
	// Runs before the base call, so the text is read while the view is still in place.
	if(getStyle() & kSyncOnDetach)
		syncToValue();
	return UPlatformControl::removed(parent);
}

} // namespace Quillmark
