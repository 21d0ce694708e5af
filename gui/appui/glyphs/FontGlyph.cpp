#include "gui/appui/glyphs/FontGlyph.h"

#include "graphics/IconFonts.h"

namespace Quillmark::AppUI::Symbols {

FontGlyph::FontGlyph(const char* glyphName, double sizeFactor)
: icon(IconFonts::findGlyphProvider(glyphName)), sizeFactor(sizeFactor)
{
}

// The copy starts its own count at 1.
FontGlyph::FontGlyph(const FontGlyph& other) : ReferenceImpl(), icon(other.icon), sizeFactor(other.sizeFactor) {}

FontGlyph::~FontGlyph() = default;

} // namespace Quillmark::AppUI::Symbols
