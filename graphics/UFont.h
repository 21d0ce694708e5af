#pragma once
// The toolkit's font as an archivable object (a CmObject and a GTK::Font at once), the standard
// families views ask for by number, and the application's own font files.

#include "base/CmObject.h"
#include "graphics/gtk/Font.h"

namespace Quillmark {

// Standard families. Every number maps to an installed family (docs/GRAPHICS.md): the
// proportional system face for all but the fixed-width "Courier".
enum StandardFont : int32
{
	kSystemFont = 0,
	kApplicationFont = 1,
	kSmallSystemFont = 2,
	kCourierFont = 3
};

class UFont : public CmObject, public GTK::Font
{
public:
	SW_OBJECT_CLASS(UFont, CmObject)
	SW_CLASS_RECORD

	// 12 points, no style, black, no family (the font service's default family).
	UFont() = default;
	// The family of the standard font with style bits, flags, size and opacity (0 to 1).
	UFont(StandardFont family, int32 style, int32 flags, float size, float opacity);
	// The family named by a standard font, in the colour given.
	UFont(StandardFont family, int32 style, float size, const GTK::Color& color);
	explicit UFont(const GTK::Font& font) : GTK::Font(font) {}
	UFont(const UFont& other) : CmObject(other), GTK::Font(other) {}
	UFont& operator=(const UFont& other)
	{
		GTK::Font::operator=(other);
		return *this;
	}

	GTK::Font& getFont() { return *this; }
	const GTK::Font& getFont() const { return *this; }

	// The installed family a standard font draws with.
	static const char16* getStandardFamily(StandardFont family);
	// Once per process: the fonts of the bundle's Rodarids/Resources/Fonts folder become
	// available to this process. A missing folder is no error; the answer tells whether the
	// folder was added (now or before).
	static bool loadApplicationFonts();

	bool isEqual(const CmObject* other) const override;
	// Name (UTF-8), size, style, flags and colour.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new UFont(*this); }
};

} // namespace Quillmark
