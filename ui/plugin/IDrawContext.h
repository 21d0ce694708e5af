#pragma once
// The small drawing surface handed to outside drawing code: colours as packed 0xAARRGGBB,
// zero-terminated UTF-16 texts, integer points and rectangles, and bitmaps, fonts and polygons
// as interface pointers. No operation reports a result; without a target nothing happens.

#include "base/FUnknown.h"
#include "base/Rect.h"

namespace Quillmark {

class IDrawContext : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC2E0503B, 0x2162487B, 0xAE0B1DEF, 0x5C41B8B8)

	// Draw modes of rectangles, ellipses and polygons; other values draw nothing.
	enum DrawMode : int32
	{
		kFrame = 0,
		kFill = 1,
		kFillAndFrame = 2
	};

	virtual void setPen(uint32 color, int32 width, float alpha) = 0;
	virtual void setBrush(uint32 color, float alpha) = 0;
	// An empty or null family keeps the current font's and changes size, style and alpha only.
	virtual void setFont(const char16* family, int32 size, uint32 style, float alpha) = 0;
	virtual void setFontObject(FUnknown* font) = 0;
	virtual void setTextColor(uint32 color) = 0;
	virtual void drawLine(const Point* from, const Point* to) = 0;
	virtual void drawRect(const Rect* rect, int32 mode) = 0;
	virtual void drawEllipse(const Rect* rect, int32 mode) = 0;
	virtual void drawPolygon(FUnknown* polygon, int32 mode) = 0;
	virtual void drawPolyline(FUnknown* polygon) = 0;
	virtual void drawString(const char16* text, const Rect* rect, uint32 flags, int32 mode) = 0;
	virtual void getStringWidth(const char16* text, int32* width) = 0;
	virtual void drawBitmapAt(FUnknown* bitmap, const Point* point) = 0;
	virtual void setClipRect(const Rect* rect) = 0;
	virtual void getClipRect(Rect* rect) = 0;
	virtual void drawBitmap(FUnknown* bitmap, const Rect* source, const Rect* destination) = 0;
	virtual void reserved() = 0;
	// Alpha 0 is transparent, 255 opaque.
	virtual void alphaBlend(FUnknown* bitmap, const Rect* source, const Rect* destination, uint8 alpha) = 0;

protected:
	~IDrawContext() = default;
};

} // namespace Quillmark
