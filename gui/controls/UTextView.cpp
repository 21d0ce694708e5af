#include "gui/controls/UTextView.h"

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "graphics/UFormatString.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UScheme.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(UTextView, UView)

namespace TextViewDetail {

const TranslatedString& copyText()
{
	static const TranslatedString text(u"Copy", "TextView");
	return text;
}

const TranslatedString& editTitle()
{
	static const TranslatedString text(u"Edit", "TextView");
	return text;
}

UFont schemeLabelFont()
{
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	const int32 role = UScheme::findFontIndex("label");
	if(!scheme || role < 0)
		return UFont();
	return UFont(scheme->getFont(role));
}

} // namespace TextViewDetail

UTextView::UTextView() : font(TextViewDetail::schemeLabelFont()) {}

UTextView::UTextView(const Rect& rect, const char16* text, int32 style, Binding::Value* boundValue, int32 maxWidth)
: UView(rect, nullptr), font(TextViewDetail::schemeLabelFont()), style(style), minWidth(rect.getWidth()),
  minHeight(rect.getHeight()), maxWidth(maxWidth)
{
	UView::setName(text);
	bind(boundValue);
	if(style & kHeightFollowsText)
		sizeToFit(0, 0);
}

UTextView::UTextView(const UTextView& other)
: UView(other), font(other.font), style(other.style), editListener(other.editListener), minWidth(other.minWidth),
  minHeight(other.minHeight), maxWidth(other.maxWidth)
{
	bind(other.value);
}

UTextView::~UTextView()
{
	if(Binding::Value* old = value)
	{
		value = nullptr;
		old->removeDependent(this);
		old->release();
	}
}

void UTextView::bind(Binding::Value* newValue)
{
	if(!newValue)
		return;
	newValue->addRef();
	value = newValue;
	value->addDependent(this);
	takeValueText();
}

void UTextView::takeValueText()
{
	String text;
	value->toString(text);
	text.toWideString(kCP_UTF8);
	setName(text.text16() ? text.text16() : u"");
}

void UTextView::setFont(const UFont& newFont)
{
	font = newFont;
	if(style & kHeightFollowsText)
		sizeToFit(0, 0);
}

void UTextView::update(CmObject* changed, int32 message)
{
	if(message == kChanged && value && changed == value)
	{
		takeValueText();
		return;
	}
	UView::update(changed, message);
}

void UTextView::update(FUnknown* changed, int32 message)
{
	// The update handler hands over the value's own key object.
	if(value && changed && changed == value->asUnknown())
	{
		update(static_cast<CmObject*>(value), message);
		return;
	}
	UView::update(changed, message);
}

// ---- drawing and size ----

int32 UTextView::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	port.setFont(font);
	const Rect area = getClientBounds();
	if(style & kSingleLine)
	{
		String shortened(getName());
		shortened.toWideString(kCP_UTF8);
		UFormatString::shortenString(shortened, area.getWidth(), font, UFormatString::kAutomatic);
		UFormatString::drawString(port, shortened.text16(), area, font, style & kAlignmentMask);
	}
	else
		UFormatString::drawString(port, getName().text16(), area, font, style & kAlignmentMask);
	return UView::draw(updateRect);
}

void UTextView::sizeToFit(int32 extraRight, int32 extraBottom)
{
	(void)extraRight;
	(void)extraBottom;
	const char16* text = getName().text16() ? getName().text16() : u"";
	int32 width = 0;
	int32 height = 0;
	UFormatString::layoutLines(text, font, width, height);
	if(maxWidth > 0 && maxWidth < width)
	{
		const UFormatString wrapped(text, maxWidth, font);
		width = wrapped.getWidestLine();
		height = wrapped.getHeight();
	}
	width = std::max(width, minWidth);
	height = std::max(height, minHeight);
	const Rect old = getFrameRect();
	const Rect frame(old.left, old.top, int32(std::min<int64>(int64(old.left) + width, INT32_MAX)),
	                 int32(std::min<int64>(int64(old.top) + height, INT32_MAX)));
	if(frame == old)
		return;
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

bool UTextView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	const bool widthChanged = oldClient.getWidth() != getWidth();
	const bool heightChanged = oldClient.getHeight() != getHeight();
	if(style & kHeightFollowsText)
	{
		if(!widthChanged)
			return result;
		const int32 needed = UFormatString::measureHeight(getName().text16(), getWidth(), font);
		const int32 height = std::max(minHeight, needed);
		if(height != getHeight())
		{
			const Rect old = getFrameRect();
			const Rect frame(old.left, old.top, old.right, int32(std::min<int64>(int64(old.top) + height, INT32_MAX)));
			if(UView* parent = getParent())
				parent->setChildViewRect(this, frame, isOpen());
			else
				setRect(frame, false);
		}
		return result;
	}
	if(getName().isEmpty())
		return result;
	if(!widthChanged && (!heightChanged || !(style & kAlignBottom)))
		return result;
	invalid();
	return result;
}

void UTextView::setName(const char16* text)
{
	if(getName().compare(String(text ? text : u"")) == 0)
		return;
	UView::setName(text);
	invalid();
}

// ---- menu, clipboard and editing ----

void UTextView::copyToClipboard()
{
	IDataPackage* package = Clipboard::newDataPackage();
	if(!package)
		return;
	package->setString(getName());
	Clipboard::putDataPackage(package);
}

int32 UTextView::notify(FMessage* message)
{
	if(!message || !(style & kEditable))
		return 0;
	if(message->nameEquals("ContextMenu"))
	{
		UMenu* menu = castTo<UMenu>(message->getObject("Menu"));
		if(!menu)
			return 0;
		menu->addCommandItem(TextViewDetail::copyText(), kCopyTag, this);
		return 2;
	}
	if(message->nameEquals("MenuSelect"))
	{
		if(message->getInt("Tag") != kCopyTag)
			return 0;
		copyToClipboard();
		return 1;
	}
	return 0;
}

bool UTextView::onMouseDown(const Point& where)
{
	if(!(style & kEditable))
		return UView::onMouseDown(where);
	// The dialog runs a modal loop, in which this view's window may close.
	IPtr<UTextView> keep(this);
	IPtr<UTextEditorDialog> dialog =
	    owned(new UTextEditorDialog(getClientBounds(), TextViewDetail::editTitle(), 0));
	dialog->setFont(font);
	dialog->setText(getName().text16());
	dialog->beginModal();
	if(!dialog->isCancelled())
	{
		setName(dialog->getText());
		if(CmObject* listener = editListener)
		{
			IPtr<FMessage> edited = owned(new FMessage("Text Edit"));
			edited->setObject("TextView", this, 0);
			listener->notify(edited);
		}
	}
	if(!dialog->isOpening())
		dialog->closeAndRelease();
	return true;
}

} // namespace Quillmark
