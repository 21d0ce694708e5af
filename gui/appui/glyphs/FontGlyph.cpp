#include "gui/appui/glyphs/FontGlyph.h"

#include "graphics/IconFonts.h"

namespace Quillmark::AppUI::Symbols {

FontGlyph::FontGlyph(const char* glyphName, double sizeFactor)
: icon(IconFonts::findGlyphProvider(glyphName)), sizeFactor(sizeFactor)
{
}

FontGlyph::FontGlyph(const FontGlyph& other) : Core::ReferenceImpl<Core::IReference, std::atomic<int>>(), icon(other.icon), sizeFactor(other.sizeFactor)
{
}

FontGlyph::~FontGlyph() = default;

} // namespace Quillmark::AppUI::Symbols
