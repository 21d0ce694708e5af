#pragma once
// Affine matrices of the draw devices: the bounding box of a rectangle's mapped corners, and the
// inverse.

#include "platform/flatcanvas/GraphicsTypes.h"

namespace Quillmark {

// The bounding box of the four corners of (x, y, width, height) mapped through (a, b, c, d, tx,
// ty).
Graphics::RectF mapRectThroughMatrix(double x, double y, double width, double height, double a, double b, double c,
                                     double d, double tx, double ty);

namespace GTK {

// The inverse matrix; the identity when the determinant a·d − c·b is 0.
Graphics::Transform invertedMatrix(const Graphics::Transform& m);

} // namespace GTK

} // namespace Quillmark
