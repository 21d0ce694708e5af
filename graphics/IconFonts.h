#pragma once
// Icons drawn from icon fonts: an icon is a font (family, size, style, flags, colour) and the
// glyph's text (UTF-8). Icon fonts register under a name with a table from glyph names to
// texts; glyphs are looked up by name, first in the font that answered last.

#include "base/Rect.h"
#include "graphics/gtk/Font.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

namespace GTK {
class IDevice;
}

namespace IconFonts {

class Icon
{
public:
	Icon(const GTK::Font& font, std::string text) : font(font), text(std::move(text)) {}

	// The same font description and glyph text.
	bool operator==(const Icon& other) const { return font == other.font && text == other.text; }
	bool operator!=(const Icon& other) const { return !(*this == other); }

	const GTK::Font& getFont() const { return font; }
	const std::string& getText() const { return text; }
	float getSize() const { return font.getSize(); }
	// Through the process's size transform; a size that comes out the same changes nothing.
	void setSize(float size) { font.setSize(size); }
	const GTK::Color& getColor() const { return font.getColor(); }
	void setColor(const GTK::Color& color) { font.setColor(color); }
	// The glyph in the icon's colour, aligned in the rectangle (drawStringInRect flags) and
	// clipped to it.
	void draw(GTK::IDevice& device, const Rect& rect, uint32 alignment) const;

private:
	GTK::Font font;
	std::string text;
};

// Registers (or replaces) an icon font: glyph names and their texts. The font's face decides
// whether the font can answer.
void registerIconFont(const std::string& name, const GTK::Font& font, std::map<std::string, std::string> glyphs);
void unregisterIconFont(const std::string& name);
// A new icon owned by the caller, or null. The font that answered last is asked first (when
// it has a face), then every registered font with a face in the order of registration; the
// font that answers is asked first next time.
Icon* findGlyphProvider(const char8* glyphName);
// The icon's glyph in the rectangle, never outside it; nothing for a null icon.
void drawIconGlyph(GTK::IDevice& device, const Icon* icon, const Rect& rect, uint32 alignment = 0x11,
                   int32 flags = 0);

} // namespace IconFonts

} // namespace Quillmark
