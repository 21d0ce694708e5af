/*
 * Builds a string from the value and the title and draws it with a bitmap font. Painting runs from
 * draw() through drawText(), which asks getDisplayText() for the string and may shorten it before
 * the font draws it. With kSizeToText, setting the text or the inset also runs sizeToFit(), which
 * changes the frame. Without a font, drawing, shortening and sizing do nothing.
 */
#include "gui/views/UBitmapTextDisplay.h"

#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

namespace BitmapTextDisplayDetail {

constexpr int32 kMargin = 4;

} // namespace BitmapTextDisplayDetail

UBitmapTextDisplay::UBitmapTextDisplay(const Rect& rect, int32 style, Binding::Value* value, UBitmapFont* font,
                                       const char16* text, int32 textWidth)
: UTextDisplay(rect, style, value, text, textWidth), bitmapFont(font)
{
	if(!value && text)
		getValue()->fromString(text);
	// Calls made while the base was being constructed could not reach this class's override, so
	// the client rectangle is set here.
	updateClientRect();
}

void UBitmapTextDisplay::setBitmapFont(UBitmapFont* font)
{
	if(font == bitmapFont.get())
		return;
	bitmapFont = font;
	changed(1);
}

void UBitmapTextDisplay::shortenText(String& text, const Rect& rect) const
{
	if(bitmapFont)
		bitmapFont->shortenToWidth(text, rect.getWidth());
}

void UBitmapTextDisplay::setInset(const Point& inset)
{
	UTextDisplay::setInset(inset);
	if(getStyle() & kSizeToText)
		sizeToFit(0, 0);
}

void UBitmapTextDisplay::setTextFromString(const char16* text)
{
	UTextDisplay::setTextFromString(text);
	if(getStyle() & kSizeToText)
		sizeToFit(0, 0);
}

void UBitmapTextDisplay::getDisplayText(String& text)
{
	// The value's text also while it is disabled: that style only leaves the title out.
	Binding::Value* value = getValue();
	// Emptied first, so a display without a value yields an empty string and not the caller's old
	// content.
	text.assign(u"");
	if(value)
		value->toString(text);
	const bool enabled = value && value->isEnabled();
	const String& title = getName();
	if((enabled || !(getStyle() & kNoTitleWhenDisabled)) && !title.isEmpty())
	{
		// A std::u16string must not be built from a null pointer, hence the fallback. Text "50"
		// with title "Hz" becomes "50 Hz"; an empty text still gets the blank before the title.
		std::u16string joined(text.text16() ? text.text16() : u"");
		joined += u" ";
		joined += title.text16();
		text.assign(joined.c_str());
	}
}

int32 UBitmapTextDisplay::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	drawText(port, getClientBounds());
	// Goes straight to the plain view's draw(), passing over the text display's own, since the
	// text is already painted.
	return UView::draw(updateRect);
}

void UBitmapTextDisplay::drawText(GTK::IDevice& device, const Rect& rect)
{
	if(!bitmapFont)
		return;
	String text;
	getDisplayText(text);
	// The left margin is not available to the text: a rectangle 100 wide leaves 96.
	if(getStyle() & kShortenToFit)
		shortenText(text, Rect(rect.left + BitmapTextDisplayDetail::kMargin, rect.top, rect.right, rect.bottom));
	bitmapFont->drawString(text.text16() ? text.text16() : u"", device, rect, getAlignment(),
	                       BitmapTextDisplayDetail::kMargin, 0);
}

void UBitmapTextDisplay::sizeToFit(int32 extraRight, int32 extraBottom)
{
	// Without the font there is nothing to measure: the frame stays.
	if(!bitmapFont)
		return;
	String text;
	getText(text);
	const char16* units = text.text16() ? text.text16() : u"";
	Rect r = getFrameRect();
	int32 bottom = 0;
	if(getAlignment() & UBitmapFont::kMultiLine)
	{
		// A wrap width of 0 or less holds one line.
		const int32 width = r.getWidth() - 2 * BitmapTextDisplayDetail::kMargin;
		const int32 height = width > 0 ? bitmapFont->getWrappedHeight(units, width) : bitmapFont->getHeight();
		bottom = r.top + height;
		r.right += extraRight;
	}
	else
	{
		const Rect measured = bitmapFont->getStringBounds(units, r, getAlignment());
		// This bottom is already a coordinate, measured from the frame, whereas the wrapped height
		// above needs the frame's top added.
		bottom = measured.bottom;
		// With left 10, a measured width of 50 and 2 extra, the right edge lands at 10 + 50 + 2 +
		// 4 = 66.
		r.right = r.left + measured.getWidth() + extraRight + BitmapTextDisplayDetail::kMargin;
	}
	r.bottom = extraBottom + bottom;
	// Inside a parent the new frame is set through the parent; a display without one sets it
	// itself.
	if(UView* parent = getParent())
		parent->setChildViewRect(this, r, isOpen());
	else
		setRect(r, false);
}

void UBitmapTextDisplay::updateClientRect()
{
	const Rect& frame = getFrameRect();
	setClientRect(Rect(0, 0, frame.getWidth(), frame.getHeight()));
}

} // namespace Quillmark
