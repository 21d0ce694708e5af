#pragma once
// A font drawn from a sheet of glyphs (a skin's pixel font): characters from a first one on lie
// in equal cells, row by row from the sheet's top left corner, and each is drawn from its
// cell's left edge as wide as its own width. Characters above 255 are drawn with an attached
// outline font when there is one, else they draw nothing.

#include "base/FObject.h"
#include "base/Rect.h"
#include "base/String.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Font.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillmark {

namespace GTK {
class IDevice;
}

class UBitmapFont : public FObject
{
public:
	SW_OBJECT_CLASS(UBitmapFont, FObject)

	// Alignment: low four bits 1 left, 2 right, else centred; 0x10 top, 0x20 bottom, else
	// centred; 0x40 several lines (wrapped at spaces to the rectangle's width).
	enum Alignment : int32
	{
		kLeft = 1,
		kRight = 2,
		kHorizontalMask = 0xF,
		kTop = 0x10,
		kBottom = 0x20,
		kMultiLine = 0x40
	};

	// What the skin says of a sheet (points).
	struct Definition
	{
		IPtr<UBitmap> sheet;
		int32 cellWidth = 0;
		int32 cellHeight = 0;
		int32 firstCharacter = 32;
		// One width for each character from the first one on; at most the cell's width.
		std::vector<int32> widths;
	};

	// Texts shorter than this are never shortened.
	static constexpr int32 kMinShortenLength = 8;

	// A font of the definition with one reference for the caller; null when a cell or a width
	// falls outside the sheet, or the characters go past 255.
	static UBitmapFont* create(const Definition& definition);

	// For characters above 255.
	void setOutlineFont(const GTK::Font& font) { outline = font; }

	int32 getHeight() const { return definition.cellHeight; }
	int32 getCharacterWidth(char16 character) const;
	int32 getStringWidth(const char16* text) const;
	// The rectangle the text covers when drawn in the rectangle with the alignment.
	Rect getStringBounds(const char16* text, const Rect& rect, int32 alignment, int32 margin = 0) const;
	// The height of the text wrapped to the width: lines × height.
	int32 getWrappedHeight(const char16* text, int32 width) const;
	// Draws the text in the rectangle; the margin insets it on the side it is aligned to.
	void drawString(const char16* text, GTK::IDevice& device, const Rect& rect, int32 alignment, int32 margin = 0,
	                int32 reserved = 0) const;
	// A text of at least 8 characters that is wider than the width loses characters from its
	// middle, where "..." stands for them, until it fits; true when it changed.
	bool shortenToWidth(String& text, int32 width) const;
	// Whether a pixel of the sheet is not fully opaque; computed on the first question and kept.
	bool hasTransparency() const;

private:
	explicit UBitmapFont(const Definition& definition) : definition(definition) {}

	std::vector<std::u16string> layout(const char16* text, int32 width, int32 alignment) const;
	int32 widthOf(const std::u16string& text) const;
	Rect placeLine(int32 lineWidth, int32 top, const Rect& rect, int32 alignment, int32 margin) const;
	void drawLine(const std::u16string& line, GTK::IDevice& device, Point origin) const;

	Definition definition;
	std::optional<GTK::Font> outline;
	mutable std::optional<bool> transparent;
};

} // namespace Quillmark
