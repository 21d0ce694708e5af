#pragma once
// The plain text view: it draws its name as one line in its rectangle with an alignment, can
// size itself to the text, and takes its font and colour from the current scheme.

#include "graphics/gtk/Font.h"
#include "gui/view/UView.h"

namespace Quillmark {

class ULabel : public UView
{
public:
	SW_OBJECT_CLASS(ULabel, UView)

	// Alignment bits: neither of 1 and 2 centres the text horizontally, neither of 0x10 and
	// 0x20 vertically.
	enum Alignment : int32
	{
		kAlignLeft = 0x1,
		kAlignRight = 0x2,
		kAlignTop = 0x10,
		kAlignBottom = 0x20
	};
	// Autosize bits.
	enum Autosize : int32
	{
		kFitWidth = 1,
		kFitHeight = 2
	};

	// The scheme's "label" font in the scheme's label colour.
	ULabel();
	// Sizes itself to the text at once when autosize asks for it.
	ULabel(const Rect& rect, const char16* text, int32 alignment, int32 autosize);

	CmObject* clone() const override { return new ULabel(*this); }

	int32 draw(const Rect& updateRect) override;
	// The same text again changes nothing; a new one resizes (with autosize) and redraws.
	void setName(const char16* text) override;
	bool onSized(const Rect& oldClient) override;
	// Fits the frame to the text plus the extra width and height, keeping the aligned edge.
	void sizeToFit(int32 extraRight, int32 extraBottom) override;

	virtual void setFont(const GTK::Font& font);
	// The current scheme's font of that role, in that colour and style.
	virtual void setFontRole(int32 role, const GTK::Color& color, int32 style);
	virtual void setAlignment(int32 value);

	const GTK::Font& getFont() const { return drawFont; }
	int32 getAlignment() const { return alignment; }
	int32 getAutosize() const { return autosize; }

private:
	int32 alignment = 0;
	int32 autosize = 0;
	GTK::Font baseFont;
	GTK::Font drawFont;
};

} // namespace Quillmark
