#pragma once
// The draw device a draw context hands to outside code that asks for the full vector drawing
// interface: a delegated device over the context's target that also draws framework bitmaps at
// a chosen pixel density. Outside code knows the bitmap interface only by its id; the name
// IHiDPIBitmapDrawing of the graphics library's bitmap service is taken, so it lives in a
// namespace of its own.

#include "graphics/DelegatedDrawDevice.h"

namespace Quillmark::Graphics {

namespace Plugin {

class IHiDPIBitmapDrawing : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3411388F, 0xA14C46F3, 0x895A77F9, 0x634BB2D1)

	// The bitmap must be a framework bitmap: 2 otherwise. 0 when drawn (also for a factor of
	// 0, which draws nothing), 1 when the device did not draw. The factor is the opacity.
	virtual tresult drawBitmapSection(FUnknown* bitmap, const RectF& source, PointF destination, double factor) = 0;
	virtual tresult drawBitmapInRect(FUnknown* bitmap, const RectF& destination, double factor) = 0;

protected:
	~IHiDPIBitmapDrawing() = default;
};

} // namespace Plugin

class ComponentDrawDevice : public DelegatedDrawDevice, public Plugin::IHiDPIBitmapDrawing
{
public:
	// Draws with the offset added to the target's transform while the device lives.
	ComponentDrawDevice(IDrawDevice* wrapped, double offsetX, double offsetY);

	// IFactory: the toolkit's graphics factory; FUnknown and the bitmap interface: its own
	// bitmap interface; else the delegated device's answer.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return DelegatedDrawDevice::addRef(); }
	uint32 release() override { return DelegatedDrawDevice::release(); }

	// Both draw into the wrapped device.
	tresult drawBitmapSection(FUnknown* bitmap, const RectF& source, PointF destination, double factor) override;
	tresult drawBitmapInRect(FUnknown* bitmap, const RectF& destination, double factor) override;

protected:
	~ComponentDrawDevice() override;

private:
	// Never filled; released with the device.
	IPtr<IDrawDevice> auxiliary;
};

} // namespace Quillmark::Graphics
