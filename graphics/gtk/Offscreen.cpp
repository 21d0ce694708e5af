#include "graphics/gtk/Offscreen.h"

#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"

#include <algorithm>

namespace Quillmark::GTK {

namespace OffscreenDetail {

class TemporaryScreen : public Screen
{
public:
	explicit TemporaryScreen(IDeviceClient* client) : Screen(client) {}

	void setTarget(Graphics::IPlatformBitmap* bitmap) { target = bitmap; }

private:
	IPtr<Graphics::IPlatformBitmap> target;
};

} // namespace OffscreenDetail

Screen::Screen(Graphics::IDrawDevice* device, IDeviceClient* client) : PhysicalDevice(client)
{
	attach(device);
}

Offscreen::Offscreen(Bitmap* bitmap) : target(bitmap)
{
	if(!bitmap || !getHiDPIBitmapDrawing())
		return;
	if(!bitmap->hasRepresentations())
		bitmap->getDefaultRepresentation();
	BitmapRepresentation first = bitmap->getRepresentation(0);
	if(!first)
		return;
	IPtr<Graphics::IDrawDevice> device = createDrawDevice(first.bitmap);
	if(!device)
		return;
	attach(device);
	double s = first.scale;
	device->concatTransform({s, 0, 0, s, 0, 0});
	Geometry::IntSize size = bitmap->getSize();
	storeClip(Rect(std::min(0, size.width), std::min(0, size.height), size.width, size.height));
}

Core::ReferencePtr<IDevice> createTemporaryDevice(IDeviceClient* client)
{
	auto screen = Core::ReferencePtr<IDevice>::adopt(new OffscreenDetail::TemporaryScreen(client));
	auto* temporary = static_cast<OffscreenDetail::TemporaryScreen*>(screen.get());
	if(Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing())
	{
		IPtr<Graphics::IPlatformBitmap> bitmap = owned(service->createBitmap(10.0, 10.0));
		temporary->setTarget(bitmap);
		if(IPtr<Graphics::IDrawDevice> device = createDrawDevice(bitmap))
			temporary->attach(device);
	}
	return screen;
}

} // namespace Quillmark::GTK
