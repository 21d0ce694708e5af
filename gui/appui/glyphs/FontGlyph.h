#pragma once
// One icon-font character of a symbol: the icon found by its name in the registered icon fonts
// and the factor by which the symbol scales the font size it computes for its rectangle.

#include "core/IReference.h"

#include <atomic>
#include <memory>

namespace Quillmark {

namespace IconFonts {
class Icon;
}

namespace AppUI::Symbols {

class FontGlyph : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Asks the icon fonts for the name every time: two glyphs of one name hold separate icons.
	// An unknown name leaves the icon empty and keeps the factor.
	FontGlyph(const char* glyphName, double sizeFactor);
	// A copy shares the icon; the icon goes with its last holder.
	FontGlyph(const FontGlyph& other);
	FontGlyph& operator=(const FontGlyph&) = delete;
	~FontGlyph() override;

	// Empty when no icon font knows the name.
	IconFonts::Icon* getIcon() const { return icon.get(); }
	double getSizeFactor() const { return sizeFactor; }

private:
	std::shared_ptr<IconFonts::Icon> icon;
	double sizeFactor;
};

} // namespace AppUI::Symbols

} // namespace Quillmark
