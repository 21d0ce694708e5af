#pragma once
// The physical devices over the draw devices of the graphics library: a screen over the draw
// device a window pass hands in, an offscreen that draws into a bitmap at the bitmap's scale,
// and a temporary device over a small private bitmap for clients outside a drawing pass.

#include "graphics/gtk/PhysicalDevice.h"

namespace Quillmark::GTK {

class Screen : public PhysicalDevice
{
public:
	Screen(Graphics::IDrawDevice* device, IDeviceClient* client);

protected:
	explicit Screen(IDeviceClient* client) : PhysicalDevice(client) {}
};

class Offscreen : public PhysicalDevice
{
public:
	// Draws in the bitmap's points, one point covering scale pixels; the clip is the bitmap.
	// The caller keeps the bitmap alive while the offscreen exists. Without a factory (or a
	// platform bitmap) the offscreen draws nothing.
	explicit Offscreen(Bitmap* bitmap);

	bool isOffscreen() const override { return true; }
	Bitmap* getBitmap() const override { return target; }

private:
	Bitmap* target;
};

// A screen over a private bitmap of 10 × 10 pixels; without a bitmap service it draws nothing.
Core::ReferencePtr<IDevice> createTemporaryDevice(IDeviceClient* client);

} // namespace Quillmark::GTK
