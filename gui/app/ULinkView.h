#pragma once
// A view that shows a text or an image and, when clicked, has the shared browser open its URL
// ("openURL") or, for "mailto:" links, write a mail ("mailTo"). The press only posts the
// message; the browser handles it when the messenger delivers it on the GUI thread.

#include "base/String.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UBitmap;

class ULinkView : public UView
{
public:
	SW_OBJECT_CLASS(ULinkView, UView)
	SW_CLASS_RECORD

	ULinkView();
	// The URL is also the tooltip.
	ULinkView(const Rect& rect, const char16* url);
	// The copy's content view is its own child at the content view's position, or none.
	ULinkView(const ULinkView& other);

	CmObject* clone() const override { return new ULinkView(*this); }

	void setURL(const char16* url);
	const String& getURL() const { return url; }
	UView* getContentView() const { return content; }

	// Names the content view; the link view keeps no name of its own.
	void setName(const char16* text) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseDown(const Point& where) override;

	// A label showing the title underlined in the scheme's hyperlink colour, the link view
	// sized to it. One reference for the caller.
	static ULinkView* createTextLink(const Rect& rect, const char16* title, const char16* url);
	// An image view of the bitmap (not the content view). One reference for the caller.
	static ULinkView* createImageLink(const Rect& rect, UBitmap* bitmap, const char16* url);

private:
	UView* content = nullptr; // one of the children
	String url;
};

} // namespace Quillmark
