#pragma once
// The font service: families found through fontconfig (the process's own configuration, so that
// registered font files stay private to it) and faces as Cairo scaled fonts over FreeType.
// Metrics are unhinted, so measures scale with the size.

#include "platform/flatcanvas/IFontFace.h"
#include "platform/flatcanvas/src/Counted.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>
#include <vector>

namespace Quillmark::Graphics::FlatCanvas {

// A piece of a text drawn with one font: the face's own, or the fallback that has its
// characters.
struct TextRun
{
	cairo_scaled_font_t* font;
	std::string text; // UTF-8
};

// Asked for by interface: the scaled font behind one of our faces.
class IScaledFontHolder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7D2B5C18, 0xE4A3419F, 0x8B60F2D4, 0x31C9A7E6)

	virtual cairo_scaled_font_t* scaledFont() = 0;
	// The UTF-8 text in runs of one font each, in their order; characters that the face's own
	// font lacks go to the first font fontconfig offers for the face that has them. The fonts
	// live as long as the face.
	virtual std::vector<TextRun> textRuns(const std::string& text) = 0;

protected:
	~IScaledFontHolder() = default;
};

// The scaled font of a face made by this library; null for any other.
cairo_scaled_font_t* scaledFontOf(IFontFace* face);
// The text's runs with the face's fonts (see IScaledFontHolder); empty for a face of another
// library.
std::vector<TextRun> textRunsOf(IFontFace* face, const std::string& text);
// The font options every face and draw device uses.
const cairo_font_options_t* textOptions();

std::string toUtf8(const char16* text, int32 length);
std::u16string toUtf16(const char8* text);

class FontCollection : public Counted<IFontCollection>
{
public:
	FontCollection();
	~FontCollection() override;

	int32 countFonts() override;
	IFontDescription* getFontDescription(int32 index) override;
	IFontFamily* getFamily(const char16* name) override;
	tresult registerFontFile(const char8* path) override;
	tresult registerFontFolder(const char8* path) override;

	// A face of the family with the flags and size; null when none matches.
	IFontFace* createFace(const std::string& family, int32 flags, float size);

private:
	void listFamilies();
	// The process's fontconfig configuration, loaded when fonts are first asked for: reading it
	// takes a while, and a run that draws no text never needs it.
	FcConfig* fontConfig();

	std::once_flag configLoad;
	FcConfig* config = nullptr;
	std::vector<IPtr<IFontDescription>> descriptions;
	bool listed = false;
};

} // namespace Quillmark::Graphics::FlatCanvas
