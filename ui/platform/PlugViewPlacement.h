#pragma once
// The arithmetic every platform's plug-view wrapper shares: the toolkit works in units, the plug
// view in pixels of the render scale. Converts between the two, works out where a wrapper's
// container goes and what size the plug view is told, and remembers what it told last, so that
// a frame that did not change tells the plug view nothing.

#include "core/Geometry.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark::UI::Platform {

class PlugViewPlacement
{
public:
	// A plug-view coordinate from a computed one: not finite → 0, otherwise truncated and
	// clamped to int32.
	static int32 toPlugCoordinate(double value);
	static Geometry::Rect scaled(const Geometry::Rect& rect, double factor);
	// A rectangle in pixels as toolkit units (each edge divided by the scale).
	static PlugViewRect toUnits(const PlugViewRect& pixels, double scale);
	// A rectangle in toolkit units as pixels (each edge times the scale).
	static PlugViewRect toPixels(const Geometry::Rect& units, double scale);
	// The wrapper's constrainSize: a view that does not resize answers its own size in units
	// (ResultInternalError when it cannot tell it); otherwise the view constrains the rectangle
	// in pixels and the answer comes back in units with the view's result.
	static tresult constrainSize(IPlugView& view, double scale, Geometry::Rect& rect);

	struct Step
	{
		Geometry::Rect containerFrame; // in pixels of the window
		PlugViewRect size;             // in pixels, relative to the container
	};
	// The step for the plug view's rectangle within the frame (both in units): false when the
	// container already has that frame and the plug view was told that rectangle last, unless
	// forced (a resize under way). A step answered true counts as told.
	bool next(const Geometry::Rect& plugRect, const Geometry::Rect& frame, double scale,
	          const Geometry::Rect& currentFrame, bool force, Step& step);

private:
	Geometry::Rect lastPlugRect; // relative to the frame, in units
	bool toldOnce = false;
};

} // namespace Quillmark::UI::Platform
