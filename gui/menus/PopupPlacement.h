#pragma once
// Where transient choosers land on the screen: the first monitor that holds an anchor point,
// kept a margin away from its edges.

#include "base/Rect.h"

namespace Quillmark::PopupPlacement {

// Keeping its size, moves the rectangle inside the first monitor (in the monitor table's order)
// whose rectangle holds the anchor, shrunk by the margin on every side; a rectangle larger than
// that area starts at its left or top edge. False, the rectangle untouched, when no monitor holds
// the anchor. Everything is computed in 64 bits and saturates to int32.
bool keepOnMonitor(Rect& rect, const Point& anchor, int32 margin);

// The same move into a given area; used by keepOnMonitor.
void moveInto(Rect& rect, const Rect& area);

} // namespace Quillmark::PopupPlacement
