#pragma once
// The draw-port factory of a drawing pass over one physical device (a window's screen or an
// offscreen); made on the stack by the code that runs the pass, the device outliving it.

#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "ui/context/IDrawable.h"

namespace Quillmark::UI {

class ViewDrawPortFactory : public IViewDrawPortFactory
{
public:
	explicit ViewDrawPortFactory(GTK::PhysicalDevice* device) : device(device) {}

	GTK::ViewDrawPort createDrawPort(double offsetX, double offsetY, const Geometry::Rect& clip) override
	{
		return GTK::ViewDrawPort(*device, offsetX, offsetY, {clip.origin.x, clip.origin.y, clip.size.width, clip.size.height});
	}
	GTK::IPhysicalDevice* getDevice() override { return device; }

private:
	GTK::PhysicalDevice* device;
};

} // namespace Quillmark::UI
