#pragma once
// The list of rectangles of a window that need drawing (or that a pass drew): every rectangle
// as it was added (none is merged, split or dropped) and the bounds of all of them.

#include "core/ArrayList.h"
#include "core/Geometry.h"

#include <algorithm>

namespace Quillmark {

class DirtyRectList
{
public:
	void add(const Geometry::Rect& rect)
	{
		rects.add(rect);
		if(rects.count() == 1)
		{
			bounds = rect;
			return;
		}
		double left = std::min(bounds.left(), rect.left());
		double top = std::min(bounds.top(), rect.top());
		double right = std::max(bounds.right(), rect.right());
		double bottom = std::max(bounds.bottom(), rect.bottom());
		bounds = {{left, top}, {right - left, bottom - top}};
	}
	uint32 count() const { return static_cast<uint32>(rects.count()); }
	// The index must be below the count.
	const Geometry::Rect& at(uint32 index) const { return rects[index]; }
	const Geometry::Rect& getBounds() const { return bounds; }
	void removeAll()
	{
		rects.removeAll();
		bounds = {};
	}

private:
	Structures::ArrayList<Geometry::Rect> rects;
	Geometry::Rect bounds;
};

} // namespace Quillmark
