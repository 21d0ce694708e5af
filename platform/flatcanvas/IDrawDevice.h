#pragma once
// The draw device of the graphics library, with its optional extensions and batch objects.
// Every coordinate is in the device's current user space (doubles); colours are packed
// 0xAARRGGBB; operations answer 0 on success.

#include "platform/flatcanvas/IGraphicsPath.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

namespace Quillmark::GTK {
struct DashPattern;
}

namespace Quillmark::Graphics {

class IFontFace;

// Lines collected for one drawing call.
class IFastLines : public FUnknown
{
public:
	SW_INTERFACE_IID(0x92C7B504, 0x79E24A34, 0xB910AFB7, 0xD275C501)

	virtual tresult addLine(PointF from, PointF to) = 0;

protected:
	~IFastLines() = default;
};

// Rectangles collected for one drawing call.
class IFastRects : public FUnknown
{
public:
	SW_INTERFACE_IID(0x24ED61E2, 0x17A942E5, 0x85F162A1, 0xAD5C224C)

	virtual tresult addRect(const RectF& rect) = 0;

protected:
	~IFastRects() = default;
};

class IDrawDevice : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6E727823, 0x381641DB, 0x901FDD22, 0x7B17F153)

	virtual tresult drawLine(PointF from, PointF to) = 0;
	virtual tresult drawRect(const RectF& rect, int32 mode) = 0;
	// The ellipse inscribed in the rectangle.
	virtual tresult drawEllipse(const RectF& rect, int32 mode) = 0;
	virtual tresult drawPath(IGraphicsPath* path, int32 mode, int32 options) = 0;
	// The whole bitmap stretched into the rectangle, with an opacity of 0 to 1.
	virtual tresult drawBitmap(IPlatformBitmap* bitmap, const RectF& destination, double alpha) = 0;
	// A pixel rectangle of the bitmap, unscaled, with its top-left corner at the point.
	virtual tresult drawBitmapAt(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double alpha) = 0;
	// One line of UTF-8 text placed in the rectangle by TextAlignment flags.
	virtual tresult drawText(const char8* text, const RectF& rect, IFontFace* face, uint32 color, int32 flags) = 0;
	// Makes the rectangle transparent.
	virtual tresult clearRect(const RectF& rect) = 0;
	virtual tresult setAntialias(bool on) = 0;
	virtual tresult setStrokeColor(uint32 color) = 0;
	virtual tresult setLineWidth(double width) = 0;
	virtual tresult setLineStyle(const GTK::DashPattern& style) = 0;
	virtual tresult setFillColor(uint32 color) = 0;
	virtual tresult concatTransform(const Transform& matrix) = 0;
	// Replaces the clip by the rectangle (in the current user space).
	virtual tresult setClipRect(const RectF& rect) = 0;
	// Saves and restores transform, clip, colours, width, line style and antialiasing.
	virtual tresult saveState() = 0;
	virtual tresult restoreState() = 0;
	// A batch with one reference for the caller; a count of -1 gives no size hint.
	virtual IFastLines* createFastLines(int32 count) = 0;
	virtual tresult drawFastLines(IFastLines* lines) = 0;
	virtual IFastRects* createFastRects(int32 count) = 0;
	virtual tresult drawFastRects(IFastRects* rects, int32 mode) = 0;

protected:
	~IDrawDevice() = default;
};

// Rounded rectangles and arcs drawn in one call. The library offers no device with it; the
// interface exists so that delegated devices can pass it on for targets that have it.
class IDrawDeviceExt1 : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA01208C5, 0x2719437F, 0xBC3A4A97, 0x83B010EC)

	virtual tresult drawRoundRect(const RectF& rect, double radiusX, double radiusY, int32 mode) = 0;
	// Radians, clockwise on the screen; the arc of the ellipse inscribed in the rectangle.
	virtual tresult drawArc(const RectF& rect, double start, double sweep, int32 mode) = 0;

protected:
	~IDrawDeviceExt1() = default;
};

// Gradient fills of a rectangle. Not offered by the library either (see IDrawDeviceExt1).
class IDrawDeviceGradient : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA40DCFE2, 0xB4F74FCA, 0xB8E1B99D, 0xD8E9C2B0)

	virtual tresult fillLinearGradient(const RectF& rect, PointF start, PointF end, uint32 startColor,
	                                   uint32 endColor) = 0;
	virtual tresult fillRadialGradient(const RectF& rect, PointF center, double radius, uint32 innerColor,
	                                   uint32 outerColor) = 0;

protected:
	~IDrawDeviceGradient() = default;
};

// The current transform, and bitmaps drawn at a pixel density of their own.
class IDrawDeviceExt2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6504EFB4, 0x120C4C17, 0x967A2E4A, 0xC69F90AD)

	virtual tresult getTransform(Transform& matrix) = 0;
	// The source rectangle in user units of a bitmap with `scale` pixels per unit, at the point.
	virtual tresult drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double scale,
	                                 double alpha) = 0;

protected:
	~IDrawDeviceExt2() = default;
};

enum InterpolationMode : int32
{
	kInterpolationNearest = 0,
	kInterpolationLinear = 1
};

class IBitmapInterpolationDrawing : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3DFCB69C, 0x2E704F0F, 0xB3D1F41C, 0xE23BFC1A)

	// Used by stretched bitmap drawing until the state is restored.
	virtual tresult setInterpolationMode(int32 mode) = 0;

protected:
	~IBitmapInterpolationDrawing() = default;
};

class IDrawDeviceMesh : public FUnknown
{
public:
	SW_INTERFACE_IID(0xBE3FB1E2, 0x2CDC409C, 0x89EBAC6F, 0xF3560B59)

	// Fills triangles with the fill colour: `count` floats, (x, y) pairs, three pairs each.
	virtual tresult fillMesh(const float* vertices, int32 count) = 0;

protected:
	~IDrawDeviceMesh() = default;
};

// Draws a path that is built for this one call and never kept.
class IDrawDeviceOneTimePathDrawing : public FUnknown
{
public:
	SW_INTERFACE_IID(0x622D83B8, 0xDF534233, 0x9D5B4FF5, 0x59F60E81)

	struct DrawParameters
	{
		int32 mode;
		// Applied to the path's elements.
		Transform matrix;
		PathFillFunction fill;
	};

	virtual tresult drawPath(const DrawParameters& parameters) = 0;

protected:
	~IDrawDeviceOneTimePathDrawing() = default;
};

class IDrawDevicePatternFill : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9F081A6C, 0xF3384629, 0xB034CC7F, 0x79F0B9C8)

	// Repeats the bitmap (`scale` pixels per unit) over the rectangle, starting at its corner.
	virtual tresult fillWithPattern(IPlatformBitmap* bitmap, double scale, const RectF& rect) = 0;

protected:
	~IDrawDevicePatternFill() = default;
};

} // namespace Quillmark::Graphics
