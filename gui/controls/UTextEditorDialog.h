#pragma once
// A modal dialog around one multi-line editor with OK and Cancel: the caller gives it a text
// (and a font), runs it with beginModal and reads the cancelled flag and the edited text.
// OK, Cancel, Escape and the window's close button all end the modal run; only OK clears the
// cancelled flag.

#include "base/String.h"
#include "graphics/UFont.h"
#include "gui/dialogs/UModalDialog.h"

namespace Quillmark {

class UTextEditorView;

class UTextEditorDialog : public UModalDialog
{
public:
	SW_OBJECT_CLASS(UTextEditorDialog, UModalDialog)

	// Sizable, and remembers its size.
	static constexpr uint32 kTextEditorDialogStyle = 0x1001;
	static constexpr int32 kMinWidth = 200;
	static constexpr int32 kMinHeight = 150;

	UTextEditorDialog(const Rect& rect, const char16* title, int32 editorStyle);
	~UTextEditorDialog() override;

	// Shown at once when the dialog is on screen, else when it opens.
	void setText(const char16* text);
	void setFont(const UFont& newFont);
	// The editor's text while the dialog is on screen, else the text kept (after OK, the
	// edited one).
	const char16* getText();
	bool isCancelled() const { return cancelled != 0; }
	// Null in a copy: the editor belongs to the original's view tree.
	UTextEditorView* getEditor() const { return editor; }

	// OK (tag 1) takes the text, clears the cancelled flag and closes; Cancel (tag -1) closes.
	void update(CmObject* changed, int32 message) override;
	// A copy of the frame, style, title, font, text and flag, without an editor.
	CmObject* clone() const override;
	// The editor gets the font and the text and takes the focus.
	bool attached(UView* parent) override;

private:
	struct CopyTag
	{
	};
	UTextEditorDialog(const Rect& rect, uint32 style, const char16* title, CopyTag);

	UTextEditorView* editor = nullptr;
	UFont font;
	String text;
	uint8 cancelled = 1;

	bool isShowing() const;
};

} // namespace Quillmark
