#pragma once
// Renders a text into a bitmap: drawn supersampled (more for small sizes) and scaled down, with
// margins around it and an optional named effect applied afterwards.

#include "base/FObject.h"
#include "core/RefPtr.h"
#include "graphics/gtk/Font.h"
#include "graphics/painters/Painter.h"

namespace Quillmark::GTK {
class Bitmap;
class IDevice;
} // namespace Quillmark::GTK

namespace Quillmark::Painters {

class StringsRenderer : public FObject
{
public:
	SW_OBJECT_CLASS_NAMED("Painters::StringsRenderer", FObject)

	// A colour with a zero alpha byte keeps the font's colour; a size of 0 keeps its size.
	StringsRenderer(const GTK::Font& font, float size, uint32 color, int32 horizontalMargin, int32 verticalMargin);

	// The effect of that name, or none.
	void setEffect(const std::string& name);
	Effect* getEffect() const { return effect.get(); }
	const GTK::Font& getFont() const { return font; }

	// New bitmaps owned by the caller, or null for an empty measure.
	GTK::Bitmap* renderText(const char16* text, uint32 color, float sizeOverride, int32 style, double scale) const;
	// renderText, then the effect on the bitmap's default representation.
	GTK::Bitmap* render(const char16* text, uint32 color, float sizeOverride, int32 style, double scale) const;

	// Flags: 0x1 left (plus offset), 0x2 right (minus offset), else centred; 0x10 top, 0x20
	// bottom, else centred.
	static void drawAligned(GTK::IDevice& device, const GTK::Bitmap* bitmap, const Rect& rect, uint32 flags,
	                        int32 offset);
	// How many times larger the text is drawn before it is scaled down.
	static int32 supersamplingFactor(float fontSize);

private:
	GTK::Font font;
	int32 horizontalMargin;
	int32 verticalMargin;
	Core::RefPtr<Effect> effect;
};

} // namespace Quillmark::Painters
