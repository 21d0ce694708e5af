#pragma once
// How text is drawn: size in points, style bits, flags, colour (its alpha is the opacity) and
// family name, with the font face it resolves to. Faces come from the graphics library's font
// service and are shared through a process-wide cache of the 50 most recently used.

#include "base/Rect.h"
#include "base/String.h"
#include "core/Geometry.h"
#include "graphics/gtk/Color.h"
#include "platform/flatcanvas/IFontFace.h"

#include <functional>

namespace Quillmark::GTK {

class Font
{
public:
	enum Style : int32
	{
		kBold = 1,
		kItalic = 2,
		kUnderline = 4
	};

	// Every size a font stores passes through this process-wide function first.
	using SizeTransform = std::function<float(float)>;

	struct Metrics
	{
		int32 height = 0;
		int32 ascent = 0;
		int32 descent = 0;
		int32 leading = 0;
	};

	// 12 points, no style, black, no family.
	Font() = default;
	// The colour's alpha becomes the opacity when it is not 1.
	Font(const char16* family, int32 style, int32 flags, float size, float opacity);
	Font(const Font& other);
	// A copy at another size; it shares the face only when that size is the source's.
	Font(const Font& other, float size);
	Font& operator=(const Font& other);
	~Font() = default;

	// Names (case-sensitive), flags, sizes, styles and the colours' high bytes.
	bool operator==(const Font& other) const;
	bool operator!=(const Font& other) const { return !(*this == other); }

	float getSize() const { return size; }
	int32 getStyle() const { return style; }
	int32 getFlags() const { return flags; }
	void setFlags(int32 value) { flags = value; }
	const Color& getColor() const { return color; }
	void setColor(const Color& value) { color = value; }
	const String& getName() const { return name; }

	// Setters that change the name, the (transformed) size or the style drop the face.
	void setName(const String& value);
	void setSize(float value);
	void setStyle(int32 value);
	void addStyle(int32 bits) { setStyle(style | bits); }
	void removeStyle(int32 bits) { setStyle(style & ~bits); }

	// The face, looked up once and kept; null when there is none.
	Graphics::IFontFace* getFontFace() const;
	// Adopts the face; a face also gives the font its family name, size and style.
	void setFontFace(Graphics::IFontFace* face);
	// Looks the face up and adopts it; false (and the font unchanged) when none is found.
	bool setFromFamily(const String& family, int32 style, float size);
	bool setFromCollectionIndex(int32 index, int32 style, float size);
	// The index of the font service's first description of the family, -1 when none.
	static int32 findFontIndex(const String& family);

	// With a face: its width of the text rounded up; without one a guess of size per unit.
	int32 getStringWidth(const char16* text) const;
	// The same for the first `length` characters, so that prefixes are measured without copies.
	int32 getStringWidth(const char16* text, int32 length) const;
	Geometry::IntSize getStringSize(const char16* text) const;
	Rect getStringRect(const char16* text) const;
	Metrics getMetrics() const;

	static float transformSize(float size);
	static void setSizeTransform(SizeTransform transform);
	// The default transform: steps of 1 from 20 points up, 0.5 from 15, 0.25 from 10, else 0.1.
	static float roundSize(float size);

	// Face flags for style bits, and style bits for face flags.
	static int32 faceFlagsOf(int32 style) { return (style & 3) + (style & 4) * 4; }
	static int32 styleOfFaceFlags(int32 faceFlags) { return (faceFlags & 3) | ((faceFlags >> 2) & 4); }

private:
	float size = 12.0f;
	uint16 style = 0;
	int32 flags = 0;
	Color color;
	String name;
	mutable IPtr<Graphics::IFontFace> face;
};

} // namespace Quillmark::GTK
