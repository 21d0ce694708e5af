/*
 * Shows a text or an image that opens a URL when pressed. The two create functions build the child
 * view and put it into a link view; the press handler then sorts "mailto:" links from the rest and
 * posts the matching request to the shared browser.
 */
#include "gui/app/ULinkView.h"

#include "components/GHTMLBrowser.h"
#include "gui/view/UScheme.h"
#include "gui/views/UImage.h"
#include "gui/views/ULabel.h"

#include <string_view>

namespace Quillmark {

SW_DEFINE_CLASS(ULinkView, UView)

ULinkView::ULinkView() = default;

ULinkView::ULinkView(const Rect& rect, const char16* text) : UView(rect, nullptr)
{
	setURL(text);
}

// The base class copies the children first; the content is then found by its index, since the
// other view's pointer would lead to a child of that view.
ULinkView::ULinkView(const ULinkView& other) : UView(other), content(getChild(other.getChildIndex(other.content))), url(other.url)
{
}

void ULinkView::setURL(const char16* text)
{
	url = text ? text : u"";
	setTooltip(url.text16());
}

void ULinkView::setName(const char16* text)
{
	if(content)
		content->setName(text);
}

bool ULinkView::onMouseEnter(const Point&)
{
	setCursor("pointhand");
	return true;
}

bool ULinkView::onMouseDown(const Point& where)
{
	// Without a browser or a URL the press is left to the base class.
	if(!gBrowser || url.isEmpty())
		return UView::onMouseDown(where);
	String copy(url);
	std::u16string_view text(copy.text16() ? copy.text16() : u"", static_cast<size_t>(copy.length()));
	// "mailto:" only in small letters: a capitalised prefix opens as a URL.
	if(text.substr(0, 7) == u"mailto:")
		GHTMLBrowser::postMailTo(gBrowser, std::u16string(text.substr(7)).c_str());
	else
		GHTMLBrowser::postOpenURL(gBrowser, std::u16string(text).c_str());
	return true;
}

ULinkView* ULinkView::createTextLink(const Rect& rect, const char16* title, const char16* text)
{
	// Aligned to the top left, so that fitting the label to its text keeps it at the origin.
	auto* label = new ULabel(Rect(0, 0, rect.getWidth(), rect.getHeight()), title, ULabel::kAlignLeft | ULabel::kAlignTop, 0);
	GTK::Font font(label->getFont());
	font.addStyle(GTK::Font::kUnderline);
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	font.setColor(scheme->getColor(UScheme::kHyperlink).getColor());
	label->setFont(font);
	// The label is fitted first, because the link view takes its size from it below.
	label->sizeToFit(0, 0);
	auto* link = new ULinkView(rect, text);
	link->addView(owned(static_cast<UView*>(label)));
	link->content = label;
	link->sizeToFit(0, 0);
	// Set once both sizes are final, so that the label follows later resizing of the link but not
	// the fitting above.
	label->setAttachFlags(UView::kAttachMask);
	return link;
}

ULinkView* ULinkView::createImageLink(const Rect& rect, UBitmap* bitmap, const char16* text)
{
	auto* link = new ULinkView(rect, text);
	// content stays null for an image link, so setName has no effect on it.
	if(UView* image = UImage::createImageView(Rect(0, 0, rect.getWidth(), rect.getHeight()), bitmap, 0, Rect()))
		link->addView(owned(image));
	return link;
}

} // namespace Quillmark
