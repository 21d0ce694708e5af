#pragma once
// Prepares a physical device for drawing one view: shifts the origin to the view, clips to the
// view's visible rectangle and hands the view a port device whose client it is.

#include "graphics/gtk/PortDevice.h"

namespace Quillmark::GTK {

class PhysicalDevice;

class ViewDrawPort : public IDeviceClient
{
public:
	// The visible rectangle is in the view's coordinates (after the shift by dx, dy).
	ViewDrawPort(PhysicalDevice& device, double dx, double dy, const Graphics::RectF& visible);
	ViewDrawPort(const ViewDrawPort&) = delete;
	ViewDrawPort& operator=(const ViewDrawPort&) = delete;
	virtual ~ViewDrawPort();

	PortDevice* getPortDevice() const { return port; }
	IDevice* getDevice() const { return port; }

	void attachPort(AttachRequest& request) override;
	void preparePort(PrepareRequest&) override {}

private:
	PhysicalDevice& device;
	double dx;
	double dy;
	Graphics::RectF visible;
	bool translated = false;
	Core::ReferencePtr<PortDevice> port;
};

} // namespace Quillmark::GTK
