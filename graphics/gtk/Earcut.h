#pragma once
// Triangulation of one simple ring of points by ear clipping: ears are cut off one by one,
// looked up through a z-order index when the ring has more than 80 points; rings that give no
// ear are cured of local self-intersections and, last, split along a valid diagonal.

#include "base/Types.h"

#include <vector>

namespace Quillmark::GTK {

// `count` points as (x, y) pairs; answers point indices, three per triangle. Fewer than three
// points, a ring of no area, or a coordinate that is not finite gives no triangles.
std::vector<uint32> earcut(const double* coordinates, size_t count);

} // namespace Quillmark::GTK
