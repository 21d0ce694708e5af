#pragma once
// The plain values that pass through the graphics library's interfaces: points, rectangles and
// affine matrices in doubles, draw modes, and the numbers of pixel formats and lock modes.

#include "base/Types.h"

namespace Quillmark::Graphics {

struct PointF
{
	double x = 0;
	double y = 0;
};

// A rectangle as origin and extent.
struct RectF
{
	double x = 0;
	double y = 0;
	double width = 0;
	double height = 0;
};

// The affine matrix (a, b, c, d, tx, ty): x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Transform
{
	double a = 1;
	double b = 0;
	double c = 0;
	double d = 1;
	double tx = 0;
	double ty = 0;
};

// Bit set: 1 strokes the outline, 2 fills the inside, 3 does both (fill first).
enum DrawMode : int32
{
	kDrawStroke = 1,
	kDrawFill = 2,
	kDrawFillAndStroke = 3
};

// Byte orders of 32-bit pixels, as a pixel access reports them.
enum PixelFormat : int32
{
	kPixelARGB = 0,
	kPixelRGBA = 1,
	kPixelABGR = 2,
	kPixelBGRA = 3
};

enum LockMode : int32
{
	kLockRead = 1,
	kLockReadWrite = 2,
	kLockWrite = 3
};

// Text placement flags of a draw device's text operation.
enum TextAlignment : int32
{
	kTextLeft = 0,
	kTextCenterH = 1,
	kTextRight = 2,
	kTextCenterV = 4,
	kTextBottom = 8
};

// Result codes beyond the object model's: an inner object lacks the operation.
constexpr tresult kResultNotImplemented = 3;

} // namespace Quillmark::Graphics
