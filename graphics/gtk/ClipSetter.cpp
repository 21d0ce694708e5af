/*
 * Saves the device's clip on construction, measures each request against that saved clip, not
 * against a previous request, and restores it on destruction if one was set.
 */
#include "graphics/gtk/ClipSetter.h"

#include "graphics/gtk/IDevice.h"

#include <algorithm>

namespace Quillmark::GTK {

ClipSetter::ClipSetter(IDevice& device) : device(device)
{
	device.getClipRect(saved);
}

ClipSetter::~ClipSetter()
{
	if(active)
		device.setClipRect(saved);
}

bool ClipSetter::clipRect(Rect& rect) const
{
	rect.left = std::max(rect.left, saved.left);
	rect.top = std::max(rect.top, saved.top);
	rect.right = std::min(rect.right, saved.right);
	// The bottom never ends above the top, so an empty result has no negative height.
	rect.bottom = std::max(rect.top, std::min(rect.bottom, saved.bottom));
	if(rect.left >= rect.right || rect.top >= rect.bottom)
	{
		rect.right = rect.left;
		return false;
	}
	return true;
}

bool ClipSetter::setClip(const Rect& rect)
{
	Rect clipped = rect;
	if(!clipRect(clipped))
		return false;
	device.setClipRect(clipped);
	active = true;
	return true;
}

} // namespace Quillmark::GTK
