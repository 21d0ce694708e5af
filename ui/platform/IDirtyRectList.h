#pragma once
// The rectangles of a window that need drawing, as the platform hands them to a window (or a
// pass hands back what it drew).

#include "base/FUnknown.h"
#include "core/Geometry.h"

namespace Quillmark::Graphics {

class IDirtyRectList : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD3F77AA9, 0x7F7E7A4D, 0xB39B2B49, 0x3C2C13B3)

	// Appends the rectangle and widens the bounds.
	virtual void addRect(const Geometry::Rect& rect) = 0;
	virtual uint32 getCount() const = 0;
	// The index must be below the count.
	virtual Geometry::Rect getRect(uint32 index) const = 0;
	// The union of all rectangles added; all zero while the list is empty.
	virtual Geometry::Rect getBounds() const = 0;

protected:
	~IDirtyRectList() = default;
};

} // namespace Quillmark::Graphics
