/*
 * Offers framework bitmap drawing on top of a delegated draw device. queryInterface decides which
 * object answers a request: the shared factory, this object's bitmap interface, or the base class.
 * Both drawing methods unwrap the bitmap and draw into the target, whose transform the base was
 * given the offset for.
 */
#include "ui/plugin/ComponentDrawDevice.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"

namespace Quillmark::Graphics {

ComponentDrawDevice::ComponentDrawDevice(IDrawDevice* wrapped, double offsetX, double offsetY)
: DelegatedDrawDevice(wrapped, Transform{1, 0, 0, 1, offsetX, offsetY})
{
}

ComponentDrawDevice::~ComponentDrawDevice()
{
	auxiliary.reset();
}

tresult ComponentDrawDevice::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == IFactory::iid)
	{
		IFactory* factory = GTK::getHiDPIBitmapDrawing().get();
		*obj = factory;
		if(!factory)
			return ResultNoInterface;
		// The reference is taken on the factory, not on this device, since the caller will release
		// the factory.
		factory->addRef();
		return ResultOk;
	}
	// FUnknown is inherited through two bases with different addresses; answering it here gives
	// callers one fixed pointer to compare, whatever the base class would return.
	if(iid == Plugin::IHiDPIBitmapDrawing::iid || iid == FUnknown::iid)
	{
		*obj = static_cast<Plugin::IHiDPIBitmapDrawing*>(this);
		addRef();
		return ResultOk;
	}
	return DelegatedDrawDevice::queryInterface(iid, obj);
}

tresult ComponentDrawDevice::drawBitmapSection(FUnknown* bitmap, const RectF& source, PointF destination,
                                               double factor)
{
	// The bitmap routines read the transform of the device they are given and draw into it:
	// that is the wrapped device (nothing else is at hand here).
	UBitmap* framework = objectCast<UBitmap>(bitmap);
	if(!framework)
		return ResultInvalidArgument;
	return framework->drawAt(getTarget(), source, destination, factor) ? ResultOk : ResultFalse;
}

tresult ComponentDrawDevice::drawBitmapInRect(FUnknown* bitmap, const RectF& destination, double factor)
{
	UBitmap* framework = objectCast<UBitmap>(bitmap);
	if(!framework)
		return ResultInvalidArgument;
	return framework->drawStretched(getTarget(), destination, factor, kInterpolationLinear) ? ResultOk : ResultFalse;
}

} // namespace Quillmark::Graphics
