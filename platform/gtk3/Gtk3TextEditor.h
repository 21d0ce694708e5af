#pragma once
// The GTK multi-line text editor: a GtkTextView in a GtkScrolledWindow, plain text, with an
// undo history of its own (undo and redo inside it never touch the window's). The creation
// flags: 1 a framed scrolled window, 2 wrapped lines, 4 a horizontal bar (only without
// wrapping), 8 the vertical bar, 16 bars that hide when not needed. Its context menu offers
// Copy and Paste only. Every key, key release and modifier change passes the listener first
// and is dropped when it answers false. Positions and ranges are UTF-16 units, clamped to the
// text; the editor's glyph indices are character indices.

#include "platform/gtk3/Gtk3ControlBase.h"
#include "platform/gtk3/Gtk3FieldUndo.h"
#include "platform/gtk3/Gtk3TextStyle.h"
#include "ui/platform/ITextControls.h"

#include <memory>
#include <string>

typedef struct _GtkTextBuffer GtkTextBuffer;

namespace Quillmark::UI::Platform::Gtk3 {

// Searches the buffer's text for the pattern (options: 1 match case, 2 whole word, a regular
// expression "\b...\b" around the unescaped pattern) from the unit position forwards, or
// backwards before it; a start at or past the end searches from 0. 2 for an empty pattern, 1
// when nothing is found or the whole-word pattern does not compile or exceeds the match limit.
tresult findInTextBuffer(GtkTextBuffer* buffer, const char16* pattern, uint32 length, uint32 startPosition,
                         TextRange& found, bool backwards, uint32 options);

class Gtk3TextEditor : public Gtk3ControlBase, public ITextEditor, public IPlugViewRenderScaleSupport
{
public:
	explicit Gtk3TextEditor(int32 options);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// ---- ITextEditor ----
	tresult setListener(ITextEditorListener* listener) override;
	tresult setFont(FUnknown* font) override;
	tresult setColors(uint32 textColor, uint32 backgroundColor) override;
	tresult setText(const char16* text, uint32 length) override;
	tresult insertText(const char16* text, uint32 length, uint32 position) override;
	tresult deleteRange(TextRange range) override;
	tresult getText(char16* buffer, uint32 bufferSize, TextRange range) override;
	tresult getTextLength(int32* length) override;
	tresult setSelection(TextRange range) override;
	tresult getSelection(TextRange* range) override;
	tresult getLineRange(uint32 glyphIndex, TextRange* range) override;
	tresult getCursorPosition(int32* position) override;
	tresult setCursorPosition(uint32 position) override;
	tresult find(const char16* text, uint32 length, uint32 startPosition, TextRange* found, bool backwards,
	             uint32 options) override;
	tresult performCommand(uint32 command) override;
	// Not used here: 3.
	tresult setEditorFactor(double factor) override { return ResultNotImplemented; }
	tresult setTextInset(double width, double height) override;

	// ---- IPlugViewRenderScaleSupport ----
	tresult applyRenderScale(double factor) override;

	// ---- for the platform and its tests ----
	GtkWidget* getTextView() const { return getFocusWidget(); }
	GtkTextBuffer* getBuffer() const { return buffer; }
	Gtk3FieldUndo& getHistory() { return history; }
	Gtk3TextStyle& getStyle() { return *style; }
	std::u16string currentText() const;

protected:
	~Gtk3TextEditor() override;

private:
	bool keyEvent(const GdkEventKey& event);
	void inserted(void* location, const char* text, int length);
	void deleting(void* start, void* end);
	void pruneMenu(GtkWidget* menu);
	bool applyUndo(bool forward);
	// The unit range clamped to the text, as GTK's iterators.
	void iteratorsOf(uint64 start, uint64 length, void* from, void* to) const;

	friend struct Gtk3TextEditorSignals;

	IPtr<ITextEditorListener> listener;
	GtkTextBuffer* buffer = nullptr; // the text view's
	std::unique_ptr<Gtk3TextStyle> style;
	Gtk3FieldUndo history;
	bool applying = false;
};

} // namespace Quillmark::UI::Platform::Gtk3
