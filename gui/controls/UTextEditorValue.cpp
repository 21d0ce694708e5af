/*
 * Connects the value system to a counted text buffer. toString and fromString convert the whole
 * text, while appendText adds to the buffer and to a live editor without a full refresh. A value
 * keeps one reference on its buffer, and the buffer may be null after setBuffer, so the text
 * methods check it first.
 */
#include "gui/controls/UTextEditorValue.h"

#include "gui/controls/UPlatformControl.h"
#include "ui/platform/ITextControls.h"

namespace Quillmark {

namespace TextEditorValueDetail {

FUnknown* createEditorValueInterface()
{
	return (new UTextEditorValue)->asValue2();
}

constexpr FUID kTextEditorValueClassId(0x32EFCFF0, 0xC2814E9D, 0x942EECED, 0x219C4688);

MetaClass gTextEditorValueByClassId(nullptr, &createEditorValueInterface, &kTextEditorValueClassId);

} // namespace TextEditorValueDetail

UTextEditorValue::UTextEditorValue(UTextEditorBuffer* initial)
{
	if(initial)
	{
		initial->addRef();
		buffer = initial;
	}
	else
		buffer = new UTextEditorBuffer(true);
}

// The copy shares the buffer instead of duplicating the text, so a change through one value is
// seen by both.
UTextEditorValue::UTextEditorValue(const UTextEditorValue& other) : Binding::Value(other), buffer(other.buffer)
{
	if(buffer)
		buffer->addRef();
}

UTextEditorValue::~UTextEditorValue()
{
	if(buffer)
		buffer->release();
}

tresult UTextEditorValue::queryInterface(const FUID& iid, void** obj)
{
	if(iid == ITextEditorValue::iid)
	{
		addRef();
		*obj = static_cast<ITextEditorValue*>(this);
		return ResultOk;
	}
	return Binding::Value::queryInterface(iid, obj);
}

void UTextEditorValue::setBuffer(UTextEditorBuffer* newBuffer)
{
	// The new buffer is referenced before the old one is released, so passing the buffer already
	// held cannot destroy it.
	if(newBuffer)
		newBuffer->addRef();
	if(buffer)
		buffer->release();
	buffer = newBuffer;
}

void UTextEditorValue::toString(String& out)
{
	out.assign(u"");
	if(!buffer || buffer->getFill() == 0)
		return;
	const uint32 length = buffer->getTextLength();
	if(buffer->isWide())
		out.assign(buffer->str16(), int32(length), false);
	else
		out.assign(buffer->str8(), int32(length), false);
}

void UTextEditorValue::fromString(const char16* text)
{
	if(!buffer)
		return;
	uint32 length = 0;
	if(text)
		while(text[length] != 0)
			length++;
	buffer->setText(text ? text : u"", length);
	UPlatformControl* view = buffer->getView();
	// Values may share a buffer but it remembers one view, and that view reloads only for the
	// value it is bound to.
	if(view && view->getValue() == this)
		view->update(this, kChanged);
}

void UTextEditorValue::appendText(const char16* text, bool scrollToEnd)
{
	if(!buffer || !text)
		return;
	uint32 length = 0;
	while(text[length] != 0)
		length++;
	buffer->appendText(text, length);
	UPlatformControl* view = buffer->getView();
	if(!view)
		return;
	FUnknown* control = view->getPlatformControl();
	UI::Platform::ITextEditor* editor = nullptr;
	if(!control || control->queryInterface(UI::Platform::ITextEditor::iid, reinterpret_cast<void**>(&editor)) != ResultOk ||
	   !editor)
		return;
	// The insert position is the editor's own length, since its text may differ from the buffer
	// until the next sync.
	int32 end = 0;
	if(editor->getTextLength(&end) == ResultOk && end >= 0)
		editor->insertText(text, length, uint32(end));
	// The end is asked for again because the insert moved it: 3 units added to 10 put the cursor
	// at 13.
	if(scrollToEnd && editor->getTextLength(&end) == ResultOk && end >= 0)
		editor->setCursorPosition(uint32(end));
	// Gives back the reference that queryInterface handed out.
	editor->release();
}

} // namespace Quillmark
