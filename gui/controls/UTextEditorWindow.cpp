/*
 * Puts one text editor view into a document window, sized to the client area and set as the focus
 * view, and finds it again as child 0. The model comparison is a free function taking any view, so
 * the editor panel gives the same answer to the same message.
 */
#include "gui/controls/UTextEditorWindow.h"

#include "base/FMessage.h"
#include "gui/controls/UTextEditorView.h"

namespace Quillmark {

int32 compareTextEditorModel(UView& window, FMessage* message)
{
	auto* editor = castTo<UTextEditorView>(window.getChildCount() > 0 ? window.getChild(0) : nullptr);
	if(!editor)
		return 0;
	CmObject* model = message ? message->getObject("Model") : nullptr;
	// Compares identity, not text: two buffers with equal contents give 0. An editor without a
	// buffer matches a message without a model.
	return static_cast<CmObject*>(editor->getBuffer()) == model ? 1 : 0;
}

UTextEditorWindow::UTextEditorWindow(const Rect& rect, const char16* title, UTextEditorBuffer* buffer,
                                     int32 editorStyle, const UFont* font)
: UDocWindow(rect, kTextEditorWindowStyle, title)
{
	const Point size = getClientSize();
	auto* editor = new UTextEditorView(Rect(0, 0, size.x, size.y), buffer, editorStyle);
	if(font)
		editor->setFont(*font);
	editor->setAttachFlags(kAttachMask);
	addView(editor);
	setFocusView(editor);
}

// Adds no editor, unlike the public constructor.
UTextEditorWindow::UTextEditorWindow(const Rect& rect, uint32 style, const char16* title, CopyTag)
: UDocWindow(rect, style, title)
{
}

UTextEditorView* UTextEditorWindow::getEditor() const
{
	return castTo<UTextEditorView>(getChildCount() > 0 ? getChild(0) : nullptr);
}

void UTextEditorWindow::setFont(const UFont& font)
{
	if(UTextEditorView* editor = getEditor())
		editor->setFont(font);
}

int32 UTextEditorWindow::notify(FMessage* message)
{
	// Only this message is answered here; the others go to the base class.
	if(message && message->nameEquals("ModelCompare"))
		return compareTextEditorModel(*this, message);
	return UDocWindow::notify(message);
}

CmObject* UTextEditorWindow::clone() const
{
	auto* copy = new UTextEditorWindow(getFrameRect(), getStyle(), getTitle().text16(), CopyTag());
	// Frame, style and title went through the constructor; this call adds the remaining
	// attributes.
	copyAttributesInto(*copy);
	return copy;
}

} // namespace Quillmark
