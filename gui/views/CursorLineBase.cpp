/*
 * Stores the look of a cursor line and reports whether a store changed anything, so the caller can
 * tell if there is something to update. Setting the line colour also derives the outline colour
 * until an outline colour is set explicitly. The rectangle helpers at the end work on plain values
 * and share no state with the class.
 */
#include "gui/views/CursorLineBase.h"

#include "graphics/gtk/Color.h"
#include "gui/view/UView.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

uint32 CursorLineBase::automaticOutlineColor(uint32 value)
{
	// Brightness is the colour's alone, whatever its alpha.
	return GTK::Color(value | 0xFF000000).isBrighterThan(0.45f) ? 0xCC000000 : 0xCCFFFFFF;
}

Geometry::Rect CursorLineBase::getViewBounds() const
{
	if(!view)
		return {};
	Geometry::Rect bounds{{0, 0}, {double(view->getWidth()), double(view->getHeight())}};
	view->localRectToWindow(bounds);
	return bounds;
}

bool CursorLineBase::storeLineWidth(double width)
{
	// NaN, infinite and negative widths become 0. NaN would also differ from itself below and be
	// reported as a change on each call.
	if(!std::isfinite(width) || width < 0)
		width = 0;
	if(width == lineWidth)
		return false;
	lineWidth = width;
	return true;
}

bool CursorLineBase::storeColor(uint32 value)
{
	bool changed = value != color;
	color = value;
	if(automaticOutline)
	{
		const uint32 outline = automaticOutlineColor(value);
		changed = changed || outline != outlineColor;
		outlineColor = outline;
	}
	return changed;
}

bool CursorLineBase::storeOutlineColor(uint32 value)
{
	// Switched off even when the value equals the current one, so a later line colour leaves the
	// outline as it is.
	automaticOutline = false;
	if(value == outlineColor)
		return false;
	outlineColor = value;
	return true;
}

bool CursorLineBase::storeOutlineEnabled(bool enabled)
{
	if(enabled == outlineEnabled)
		return false;
	outlineEnabled = enabled;
	return true;
}

namespace CursorLineGeometry {

Geometry::Rect intersect(const Geometry::Rect& a, const Geometry::Rect& b)
{
	const double left = std::max(a.left(), b.left());
	const double top = std::max(a.top(), b.top());
	const double right = std::min(a.right(), b.right());
	const double bottom = std::min(a.bottom(), b.bottom());
	// Rectangles that only touch do not meet: 0 to 10 and 10 to 20 give left 10 and right 10. The
	// negated form also sends a NaN edge to the empty result.
	if(!(right > left) || !(bottom > top))
		return {};
	return {{left, top}, {right - left, bottom - top}};
}

bool isEmpty(const Geometry::Rect& rect)
{
	return !(rect.size.width > 0) || !(rect.size.height > 0);
}

bool isZero(const Geometry::Rect& rect)
{
	// Stricter than isEmpty: a rectangle of no size at 5, 5 is empty but not zero.
	return rect == Geometry::Rect{};
}

bool contains(const Geometry::Rect& outer, const Geometry::Rect& inner)
{
	return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
	       inner.bottom() <= outer.bottom();
}

double usableScale(double scale)
{
	return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace CursorLineGeometry

} // namespace Quillmark
