#pragma once
// The geometry the platform windows share for pending drawing: adding a rectangle to a dirty
// list with merging, moving pending rectangles with scrolled pixels, recording scrolls, and
// turning a scroll in view coordinates into a scroll by whole device pixels with the strips
// that must be drawn again.

#include "ui/platform/DirtyRectList.h"

#include <functional>
#include <vector>

namespace Quillmark::UI::Platform {

using DirtyRects = DirtyRectListT<Geometry::Rect>;

// Beyond this many rectangles a dirty list collapses into one rectangle, its bounds: merging
// stays linear and the pixels drawn stay the same.
constexpr uint32 kMaxDirtyRects = 64;

// Adds the rectangle, merging it with listed ones where their union wastes no more area than
// their overlap; false when nothing changed (an empty rectangle, or one that is covered).
// Rectangles that are not finite, of negative size or beyond 2^53 are refused.
bool addRectMerged(DirtyRects& list, const Geometry::Rect& rect);

// The pixels of the area move by the offset: pending rectangles inside it move along, ones
// straddling its edge grow to cover both positions. An offset that is not finite moves nothing
// and marks the whole area dirty.
void shiftDirtyRects(DirtyRects& list, const Geometry::Point& offset, const Geometry::Rect& area);

struct PendingScroll
{
	Geometry::Rect rect;
	Geometry::Point offset;
};

// Records a scroll of the area: the offsets of scrolls of one area add up. The callback (may
// be empty) is told the strips the total offset uncovers.
void recordScroll(std::vector<PendingScroll>& scrolls, DirtyRects& list,
                  const std::function<void(const Geometry::Rect&)>& invalidate, const Geometry::Point& offset,
                  const Geometry::Rect& area);

struct PixelScrollInfo
{
	Geometry::Rect area; // whole device pixels inside the scrolled area
	Geometry::Point offset; // whole pixels
	std::vector<Geometry::Rect> exposed; // pixels to draw again after the move
};

// Non-finite offsets, scales or rectangles scroll nothing and expose the whole area (when it
// can be given in pixels at all).
PixelScrollInfo computePixelScroll(const Geometry::Point& offset, double scale, const Geometry::Rect& rect);

} // namespace Quillmark::UI::Platform
