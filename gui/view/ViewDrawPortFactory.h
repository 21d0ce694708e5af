#pragma once
// The draw-port factory of a drawing pass over one physical device (a window's screen or an
// offscreen); made on the stack by the code that runs the pass, the device outliving it.

#include "ui/context/IDrawable.h"

namespace Quillmark::UI {

class ViewDrawPortFactory : public IViewDrawPortFactory
{
public:
	explicit ViewDrawPortFactory(GTK::IPhysicalDevice* device) : device(device) {}

	GTK::IPhysicalDevice* getDevice() override { return device; }

private:
	GTK::IPhysicalDevice* device;
};

} // namespace Quillmark::UI
