#pragma once
// The text display drawn with a skin bitmap font: the value's text (with the title after a
// blank), optionally shortened in the middle to fit, aligned by the display's flags; it can
// size itself to its text.

#include "graphics/UBitmapFont.h"
#include "gui/controls/UTextDisplay.h"

namespace Quillmark {

class UBitmapTextDisplay : public UTextDisplay
{
public:
	SW_OBJECT_CLASS(UBitmapTextDisplay, UTextDisplay)

	enum Style : int32
	{
		kNoTitleWhenDisabled = 0x8,
		kSizeToText = 0x10,
		kShortenToFit = 0x80
	};

	// The font is held (may be null: nothing is drawn). Without a value the display's own
	// value takes the text.
	UBitmapTextDisplay(const Rect& rect, int32 style, Binding::Value* value, UBitmapFont* font, const char16* text,
	                   int32 textWidth = -1);
	UBitmapTextDisplay(const UBitmapTextDisplay& other) = default;

	// The same font again changes nothing; another one is announced as a change.
	void setBitmapFont(UBitmapFont* font);
	UBitmapFont* getBitmapFont() const { return bitmapFont.get(); }
	// Shortens a text of 8 or more characters in the middle to the rectangle's width.
	void shortenText(String& text, const Rect& rect) const;
	// Sizes to the text afterwards when the display asks for it.
	void setInset(const Point& inset);

	int32 draw(const Rect& updateRect) override;
	void drawText(GTK::IDevice& device, const Rect& rect) override;
	void setTextFromString(const char16* text) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	void updateClientRect() override;
	bool attached(UView* parent) override { return UView::attached(parent); }
	CmObject* clone() const override { return new UBitmapTextDisplay(*this); }

	// The text drawn: the value's text and, unless left out, the title after a blank.
	void getDisplayText(String& text);

private:
	IPtr<UBitmapFont> bitmapFont;
};

} // namespace Quillmark
