/*
 * Converts rectangles between toolkit units and the pixels a plug view works in, and decides when
 * the view needs a new size. Edges bound for the view pass through toPlugCoordinate, so they are
 * always valid int32 values. constrainSize goes through pixels and back, while next remembers the
 * rectangle it last gave out in order to recognise a repeat.
 */
#include "ui/platform/PlugViewPlacement.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Platform {

int32 PlugViewPlacement::toPlugCoordinate(double value)
{
	// Tested before the clamp, which lets NaN through; converting NaN to an integer is undefined.
	if(!std::isfinite(value))
		return 0;
	return int32(std::clamp(value, -2147483648.0, 2147483647.0));
}

Geometry::Rect PlugViewPlacement::scaled(const Geometry::Rect& rect, double factor)
{
	return {{rect.origin.x * factor, rect.origin.y * factor}, {rect.size.width * factor, rect.size.height * factor}};
}

PlugViewRect PlugViewPlacement::toUnits(const PlugViewRect& pixels, double scale)
{
	if(scale == 1.0)
		return pixels;
	return {toPlugCoordinate(pixels.left / scale), toPlugCoordinate(pixels.top / scale),
	        toPlugCoordinate(pixels.right / scale), toPlugCoordinate(pixels.bottom / scale)};
}

PlugViewRect PlugViewPlacement::toPixels(const Geometry::Rect& units, double scale)
{
	const Geometry::Rect pixels = scale != 1.0 ? scaled(units, scale) : units;
	return {toPlugCoordinate(pixels.left()), toPlugCoordinate(pixels.top()), toPlugCoordinate(pixels.right()),
	        toPlugCoordinate(pixels.bottom())};
}

tresult PlugViewPlacement::constrainSize(IPlugView& view, double scale, Geometry::Rect& rect)
{
	if(view.allowsResize() != ResultOk)
	{
		PlugViewRect size;
		if(view.querySize(&size) != ResultOk)
			return ResultInternalError;
		size = toUnits(size, scale);
		rect = {{double(size.left), double(size.top)}, {double(size.right) - size.left, double(size.bottom) - size.top}};
		return ResultOk;
	}
	PlugViewRect proposed = toPixels(rect, scale);
	const tresult result = view.constrainSize(&proposed);
	// Written back whatever the result. The edges are subtracted as doubles because an int32
	// difference could overflow, and fractions survive: 100 pixels at scale 1.5 give 66.67 units,
	// where toUnits would give 66.
	rect = {{proposed.left / scale, proposed.top / scale},
	        {(double(proposed.right) - proposed.left) / scale, (double(proposed.bottom) - proposed.top) / scale}};
	return result;
}

bool PlugViewPlacement::next(const Geometry::Rect& plugRect, const Geometry::Rect& frame, double scale,
                             const Geometry::Rect& currentFrame, bool force, Step& step)
{
	const Geometry::Rect newFrame = scaled(frame, scale);
	const Geometry::Rect relative{{plugRect.origin.x - frame.origin.x, plugRect.origin.y - frame.origin.y}, plugRect.size};
	// currentFrame is in pixels and so is compared with the scaled frame, while the plug rectangle
	// is compared in units.
	if(!force && toldOnce && currentFrame == newFrame && relative == lastPlugRect)
		return false;
	step.containerFrame = newFrame;
	step.size = toPixels(relative, scale);
	lastPlugRect = relative;
	toldOnce = true;
	return true;
}

} // namespace Quillmark::UI::Platform
