#pragma once
// Fonts of the graphics library: the collection (the factory's font service), families, font
// descriptions and the faces that measure and draw text.

#include "base/FUnknown.h"

namespace Quillmark::Graphics {

class IDrawDevice;
class IFontFace;

// Face flags: 1 bold, 2 italic, 16 underline.
enum FontFaceFlags : int32
{
	kFaceBold = 1,
	kFaceItalic = 2,
	kFaceUnderline = 16
};

struct FontMetrics
{
	double ascent = 0;
	double descent = 0;
	double leading = 0;
	double reserved = 0;
	// The advance of every character of a fixed-advance face; -1 for proportional faces.
	double fixedAdvance = -1.0;
};

class IFontDescription : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC2540123, 0x2F0046D7, 0x882CC0F2, 0x7C7B4720)

	// Zero-terminated UTF-16, valid while the description lives.
	virtual const char16* getFamilyName() = 0;
	// A face with one reference for the caller; null when none can be made.
	virtual IFontFace* createFace(int32 flags, float size) = 0;

protected:
	~IFontDescription() = default;
};

class IFontFamily : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF59DA66A, 0xB6E04F96, 0xBBF6C1E3, 0x996CA062)

	virtual IFontFace* createFace(int32 flags, float size) = 0;

protected:
	~IFontFamily() = default;
};

class IFontFace : public FUnknown
{
public:
	SW_INTERFACE_IID(0xDE3A9532, 0x3A424237, 0x88884597, 0x9FE14717)

	// No reference added; lives as long as the face.
	virtual IFontDescription* getDescription() = 0;
	// Fills ascent, descent and leading, leaving the other two numbers as they came in unless
	// the face has a fixed advance; the device may be null.
	virtual tresult getMetrics(FontMetrics& metrics, IDrawDevice* device) = 0;
	virtual float getSize() = 0;
	virtual int32 getFlags() = 0;
	virtual tresult getTextWidth(const char16* text, int32 length, double& width) = 0;

protected:
	~IFontFace() = default;
};

// The factory's font service.
class IFontCollection : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF9CEFE93, 0x65994E1E, 0xA94F6959, 0x1ED59888)

	virtual int32 countFonts() = 0;
	// No reference added; null outside the collection.
	virtual IFontDescription* getFontDescription(int32 index) = 0;
	// A family with one reference for the caller; "default" is the system's sans-serif family,
	// "monospace" its fixed-width one.
	virtual IFontFamily* getFamily(const char16* name) = 0;
	// Makes the fonts of a file available to this process; 0 when accepted.
	virtual tresult registerFontFile(const char8* path) = 0;
	// Makes the fonts of every file in the folder available to this process; 0 when accepted.
	virtual tresult registerFontFolder(const char8* path) = 0;

protected:
	~IFontCollection() = default;
};

} // namespace Quillmark::Graphics
