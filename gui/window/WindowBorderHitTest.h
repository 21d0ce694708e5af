#pragma once
// Which resize edge of a window without a platform frame lies under a point of its frame
// (frame coordinates): left 1, top 2, right 4, bottom 8, corners their sums, 0 none. Corner
// boxes are 18 units square, edge bands 6 units deep inside; the bands reach 5 units beyond the
// left and top edges and 6 beyond the right and bottom ones.

#include "base/Point.h"

namespace Quillmark {

int32 windowBorderHitTest(int32 width, int32 height, const Point& point);

} // namespace Quillmark
