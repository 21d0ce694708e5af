#pragma once
// The request for an in-place text edit in a tree row, and what the client hears while it runs:
// the session listener (text changes, keys) and the accessor through which it can put a text
// into the field.

#include "base/Rect.h"
#include "base/Types.h"
#include "core/IReference.h"
#include "graphics/gtk/Font.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/KeyCode.h"

#include <functional>
#include <string>

namespace Quillmark::TreeView {

// The running session as its listener sees it.
class ITextEditAccessor
{
public:
	// Puts the text into the field, then selects all of it or puts the caret at its end.
	// Nothing once the field is gone.
	virtual void setText(const char16* text, int64 length, bool selectAll) = 0;

protected:
	~ITextEditAccessor() = default;
};

class ITextEditSessionListener : public Core::IReference
{
public:
	virtual void onTextChanged(ITextEditAccessor* session, const std::u16string& text) = 0;
	// True when the listener took the key (Return and Escape included).
	virtual bool onKey(ITextEditAccessor* session, const UKeyCode& key) = 0;
	// A key going up or a modifier change the field passes on; true lets it through to the field.
	virtual bool onPassOnKey(ITextEditAccessor* session, const UI::Platform::KeyCode& key) = 0;
};

class TextEditSessionListenerAdapter : public Core::ReferenceImpl<ITextEditSessionListener>
{
public:
	void onTextChanged(ITextEditAccessor*, const std::u16string&) override {}
	bool onKey(ITextEditAccessor*, const UKeyCode&) override { return false; }
	bool onPassOnKey(ITextEditAccessor*, const UI::Platform::KeyCode&) override { return false; }
};

struct TextEditSession
{
	using CommitFunction = std::function<void(const std::u16string& text)>;

	uint32 row = 0;
	// In the row view's coordinates.
	Rect rect;
	// Not owned; a length of 0 starts empty.
	const char16* text = nullptr;
	int64 textLength = 0;
	uint32 backgroundColor = 0xFFFFFFFFu;
	uint32 textColor = 0xFF000000u;
	int32 horizontalOffset = 0;
	// Used when it names a family.
	GTK::Font font;
	// Moved into the session; may be null.
	Core::ReferencePtr<ITextEditSessionListener> listener;
	// Receives the final text when the session ends; may be empty.
	CommitFunction commit;
};

} // namespace Quillmark::TreeView
