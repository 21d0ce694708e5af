#pragma once
// A document window around one multi-line editor that fills it. The desktop's searches by
// model find it by the buffer its editor shows.

#include "graphics/UFont.h"
#include "gui/window/UDocWindow.h"

namespace Quillmark {

class FMessage;
class UTextEditorBuffer;
class UTextEditorView;

// Sizable, minimizable, closable, with menu, title and frame, remembering size and position.
constexpr uint32 kTextEditorWindowStyle = 12537;

// The answer of a window whose first child is the editor to "ModelCompare": 1 when the
// message's "Model" is the buffer of the editor's value (no "Model" matches an editor without
// buffer), else 0.
int32 compareTextEditorModel(UView& window, FMessage* message);

class UTextEditorWindow : public UDocWindow
{
public:
	SW_OBJECT_CLASS(UTextEditorWindow, UDocWindow)

	// The editor shows the buffer (a new one without) with the style, in the font when one is
	// given, and has the focus.
	UTextEditorWindow(const Rect& rect, const char16* title, UTextEditorBuffer* buffer, int32 editorStyle,
	                  const UFont* font);

	UTextEditorView* getEditor() const;
	void setFont(const UFont& font);

	int32 notify(FMessage* message) override;
	// The window's attributes, without the editor.
	CmObject* clone() const override;

private:
	struct CopyTag
	{
	};
	UTextEditorWindow(const Rect& rect, uint32 style, const char16* title, CopyTag);
};

} // namespace Quillmark
