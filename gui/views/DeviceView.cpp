#include "gui/views/DeviceView.h"

#include "gui/view/UView.h"

namespace Quillmark {

UView* getDeviceView(GTK::IDevice* device)
{
	if(!device)
		return nullptr;
	GTK::IDeviceClient* client = device->getClient();
	if(!client)
		if(GTK::IPortDevice* port = device->asPortDevice(); port && port->getPhysicalDevice())
			client = port->getPhysicalDevice()->getClient();
	// Views are not the only clients (view draw ports are too).
	return dynamic_cast<UView*>(client);
}

} // namespace Quillmark
