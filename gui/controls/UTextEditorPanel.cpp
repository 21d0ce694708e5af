/*
 * Wraps one text editor view as the panel's first child and finds it again by that position
 * instead of keeping a pointer. Both public constructors size the editor to the client area and
 * pass it to addEditor; they differ in whether it is bound to a buffer or a value. Model
 * comparison messages go to the helper shared with the editor window.
 */
#include "gui/controls/UTextEditorPanel.h"

#include "base/FMessage.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextEditorWindow.h"

namespace Quillmark {

UTextEditorPanel::UTextEditorPanel(const Rect& rect, const char16* title, UTextEditorBuffer* buffer, int32 editorStyle,
                                   const UFont* font)
: UPanel(rect, int32(kTextEditorWindowStyle), title)
{
	const Point size = getClientSize();
	addEditor(new UTextEditorView(Rect(0, 0, size.x, size.y), buffer, editorStyle), font);
}

UTextEditorPanel::UTextEditorPanel(const Rect& rect, const char16* title, UTextEditorValue* value, int32 editorStyle,
                                   const UFont* font)
: UPanel(rect, int32(kTextEditorWindowStyle), title)
{
	const Point size = getClientSize();
	addEditor(new UTextEditorView(Rect(0, 0, size.x, size.y), value, editorStyle), font);
}

// Adds no child, so on a fresh copy getEditor gives null and setFont does nothing.
UTextEditorPanel::UTextEditorPanel(const Rect& rect, uint32 style, const char16* title, CopyTag)
: UPanel(rect, int32(style), title)
{
}

void UTextEditorPanel::addEditor(UTextEditorView* editor, const UFont* font)
{
	setBackgroundColor(GTK::Color(GTK::kWhiteColor));
	// Without a font the editor keeps the one its own init chose.
	if(font)
		editor->setFont(*font);
	editor->setAttachFlags(kAttachMask);
	addView(editor);
	setFocusView(editor);
}

UTextEditorView* UTextEditorPanel::getEditor() const
{
	// Depends on the editor being child 0, so another view must not be inserted before it.
	return castTo<UTextEditorView>(getChildCount() > 0 ? getChild(0) : nullptr);
}

void UTextEditorPanel::setFont(const UFont& font)
{
	if(UTextEditorView* editor = getEditor())
		editor->setFont(font);
}

int32 UTextEditorPanel::notify(FMessage* message)
{
	if(message && message->nameEquals("ModelCompare"))
		return compareTextEditorModel(*this, message);
	return UPanel::notify(message);
}

CmObject* UTextEditorPanel::clone() const
{
	auto* copy = new UTextEditorPanel(getFrameRect(), getStyle(), getTitle().text16(), CopyTag());
	// The name is not a constructor argument and has to be carried over separately.
	copy->setName(getName().text16());
	return copy;
}

} // namespace Quillmark
