/*
 * Shifts the device, clips it to the view's visible rectangle, then builds the port, which calls
 * back attachPort for the device, the bounds and the clip to restore. The destructor concatenates
 * the opposite shift if one was made.
 */
#include "graphics/gtk/ViewDrawPort.h"

#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/gtk/Rounding.h"

#include <cmath>

namespace Quillmark::GTK {

ViewDrawPort::ViewDrawPort(PhysicalDevice& device, double dx, double dy, const Graphics::RectF& visible)
: device(device), dx(dx), dy(dy), visible(visible)
{
	if((std::abs(dx) > kEpsilon || std::abs(dy) > kEpsilon) && device.getDrawPort())
	{
		device.getDrawPort()->concatTransform({1, 0, 0, 1, dx, dy});
		translated = true;
	}
	device.setClipRect(integerRect(visible.x, visible.y, visible.width, visible.height));
	// The port asks its client while being built, so device, visible and the clip must be set
	// before this line.
	port = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(this));
}

ViewDrawPort::~ViewDrawPort()
{
	if(translated && device.getDrawPort())
		device.getDrawPort()->concatTransform({1, 0, 0, 1, -dx, -dy});
	port.reset();
}

void ViewDrawPort::attachPort(AttachRequest& request)
{
	request.physicalDevice = &device;
	request.visible = visible;
	device.getClipRect(request.savedClip);
	request.bounds = integerRect(visible.x, visible.y, visible.width, visible.height);
	// The constructor has clipped already.
	request.clipFlag = 0;
}

} // namespace Quillmark::GTK
