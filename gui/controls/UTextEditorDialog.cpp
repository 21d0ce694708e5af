/*
 * Builds a modal dialog whose text has two homes: the text member while the dialog is off screen,
 * and the native editor while it is showing. isShowing decides which of them setText, setFont and
 * getText work with. attached pushes the kept font and text into the editor, and the OK button
 * pulls the edited text back before the dialog closes.
 */
#include "gui/controls/UTextEditorDialog.h"

#include "base/values/Value.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/view/UScheme.h"

#include <climits>

namespace Quillmark {

namespace TextEditorDialogDetail {

int32 schemeMetric(UScheme* scheme, const char8* name)
{
	// A missing scheme or an unknown metric name counts as 0, so the layout still works, only
	// without margins.
	const int32 index = UScheme::findMetricIndex(name);
	return scheme && index >= 0 ? scheme->getMetric(index) : 0;
}

} // namespace TextEditorDialogDetail

UTextEditorDialog::UTextEditorDialog(const Rect& rect, const char16* title, int32 editorStyle)
: UModalDialog(rect, kTextEditorDialogStyle, title)
{
	text.assign(u"");
	text.toWideString(kCP_UTF8);
	UScheme* scheme = getScheme();
	const int32 margin = TextEditorDialogDetail::schemeMetric(scheme, "margin");
	const int32 buttonHeight = TextEditorDialogDetail::schemeMetric(scheme, "buttonheight");

	const Rect area(margin, margin, rect.getWidth() - margin, rect.getHeight() - margin);
	editor = new UTextEditorView(area, editorStyle | UTextEditorView::kBorder);
	editor->setAttachFlags(kAttachMask);
	addView(editor);

	// With a margin of 8 and a button height of 20 the second argument is 36: one button row with
	// a margin on both sides.
	sizeToFit(margin, buttonHeight + 2 * margin);
	addStandardButtons(kOkTag, kCancelTag, nullptr);
	setSizeConstraints(Rect(kMinWidth, kMinHeight, INT_MAX, INT_MAX));
}

UTextEditorDialog::UTextEditorDialog(const Rect& rect, uint32 style, const char16* title, CopyTag)
: UModalDialog(rect, style, title)
{
	text.assign(u"");
	text.toWideString(kCP_UTF8);
}

UTextEditorDialog::~UTextEditorDialog() = default;

bool UTextEditorDialog::isShowing() const
{
	// A copy has no editor, so this is false there and the setters and getText stay with the kept
	// members.
	return editor && editor->getParent() == this && isAttached();
}

void UTextEditorDialog::setText(const char16* newText)
{
	text.assign(newText ? newText : u"");
	text.toWideString(kCP_UTF8);
	if(isShowing())
		UTextEditorBuffer::setEditorText(editor, text.text16(), true);
}

void UTextEditorDialog::setFont(const UFont& newFont)
{
	font = newFont;
	if(isShowing())
		editor->setFont(font);
}

// The returned pointer belongs to the text member, so a later setText or getText may invalidate
// it.
const char16* UTextEditorDialog::getText()
{
	if(isShowing())
	{
		UTextEditorBuffer read;
		UTextEditorBuffer::getEditorText(editor, read);
		// The bytes are read below as a zero-terminated string, so the terminator has to be in
		// place first.
		read.terminate();
		text.assign(read.str16() ? read.str16() : u"");
		text.toWideString(kCP_UTF8);
	}
	return text.text16() ? text.text16() : u"";
}

void UTextEditorDialog::update(CmObject* changed, int32 message)
{
	(void)message;
	auto* value = castTo<Binding::Value>(changed);
	if(!value)
		return;
	// The button's value is held by the button, which the close may release.
	IPtr<UTextEditorDialog> keep(this);
	IPtr<Binding::Value> keepValue(value);
	const int32 tag = value->getTag();
	if(tag == kOkTag)
	{
		// Must come before the close: once the dialog is detached, isShowing is false and getText
		// would return the old text.
		getText();
		cancelled = 0;
		closeAndRelease();
	}
	else if(tag == kCancelTag)
		requestClose();
}

CmObject* UTextEditorDialog::clone() const
{
	auto* copy = new UTextEditorDialog(getFrameRect(), getStyle(), getTitle().text16(), CopyTag());
	copy->font = font;
	copy->text = text;
	copy->cancelled = cancelled;
	return copy;
}

bool UTextEditorDialog::attached(UView* parent)
{
	const bool result = UModalDialog::attached(parent);
	if(editor && editor->getParent() == this)
	{
		// A font or text set before opening reaches the editor only here.
		editor->setFont(font);
		UTextEditorBuffer::setEditorText(editor, text.text16() ? text.text16() : u"", true);
		editor->takeFocus();
	}
	return result;
}

} // namespace Quillmark
