#pragma once
// One face for drawing code that takes either a font or a bitmap font: measures and draws with
// the bitmap font when there is one, else with the font.

#include "graphics/UBitmapFont.h"
#include "graphics/gtk/Font.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

class UFontWrapper
{
public:
	// The bitmap font (optional) is held with a reference.
	UFontWrapper(GTK::IDevice& device, const GTK::Font& font, UBitmapFont* bitmapFont = nullptr);
	virtual ~UFontWrapper() = default;

	virtual int32 getStringWidth(const char16* text) const;
	// The font's colour; a bitmap font draws its own pixels.
	virtual void setColor(const GTK::Color& color) { font.setColor(color); }
	// The text's top left corner at the point (a font's baseline lies its ascent below).
	virtual void drawString(GTK::IDevice& device, const char16* text, const Point& point) const;
	int32 getHeight() const;

	const GTK::Font& getFont() const { return font; }
	UBitmapFont* getBitmapFont() const { return bitmapFont; }

protected:
	GTK::IDevice& device;
	GTK::Font font;
	IPtr<UBitmapFont> bitmapFont;
};

} // namespace Quillmark
