#pragma once
// A panel around one multi-line editor that fills it, on a white background.

#include "graphics/UFont.h"
#include "gui/views/UPanel.h"

namespace Quillmark {

class FMessage;
class UTextEditorBuffer;
class UTextEditorValue;
class UTextEditorView;

class UTextEditorPanel : public UPanel
{
public:
	SW_OBJECT_CLASS(UTextEditorPanel, UPanel)

	UTextEditorPanel(const Rect& rect, const char16* title, UTextEditorBuffer* buffer, int32 editorStyle,
	                 const UFont* font);
	// The editor is bound to the value (its own one without).
	UTextEditorPanel(const Rect& rect, const char16* title, UTextEditorValue* value, int32 editorStyle,
	                 const UFont* font);

	UTextEditorView* getEditor() const;
	void setFont(const UFont& font);

	int32 notify(FMessage* message) override;
	// The panel's attributes, without the editor.
	CmObject* clone() const override;

private:
	struct CopyTag
	{
	};
	UTextEditorPanel(const Rect& rect, uint32 style, const char16* title, CopyTag);
	void addEditor(UTextEditorView* editor, const UFont* font);
};

} // namespace Quillmark
