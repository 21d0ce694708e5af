/*
 * Wraps a target draw device and keeps no drawing state of its own. Core calls go straight to the
 * target and hand back its result code. Extension calls first fetch the matching interface from
 * the target and answer ResultNotImplemented without it; queryInterface applies the same test
 * before it offers an extension. Construction and the last release bracket the target's state, so
 * saves and restores made in between have to balance.
 */
#include "graphics/DelegatedDrawDevice.h"

namespace Quillmark::Graphics {

DelegatedDrawDevice::DelegatedDrawDevice(IDrawDevice* target) : DelegatedDrawDevice(target, Transform()) {}

// The target must not be null, as it is used at once. The first save keeps the caller's state, the
// second the state with the matrix in place; the two restores in release step back through them in
// reverse.
DelegatedDrawDevice::DelegatedDrawDevice(IDrawDevice* target, const Transform& matrix) : target(target)
{
	target->saveState();
	target->concatTransform(matrix);
	target->saveState();
}

DelegatedDrawDevice::~DelegatedDrawDevice() = default;

// The cast starts from an untyped pointer, so it relies on the answered interface beginning with
// its FUnknown part.
bool DelegatedDrawDevice::targetHas(const FUID& iid) const
{
	void* answer = nullptr;
	if(target->queryInterface(iid, &answer) != ResultOk || !answer)
		return false;
	static_cast<FUnknown*>(answer)->release();
	return true;
}

tresult DelegatedDrawDevice::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	// The class has several interface bases, so each cast may yield a different address and a
	// plain this would not do. FUnknown and IDrawDevice share one pointer, which gives the object
	// a single identity. An interface not listed here is refused even when the target has it.
	if(iid == FUnknown::iid || iid == IDrawDevice::iid)
		*obj = static_cast<IDrawDevice*>(this);
	else if(iid == IDrawDeviceExt1::iid && targetHas(iid))
		*obj = static_cast<IDrawDeviceExt1*>(this);
	else if(iid == IDrawDeviceExt2::iid && targetHas(iid))
		*obj = static_cast<IDrawDeviceExt2*>(this);
	else if(iid == IDrawDeviceGradient::iid && targetHas(iid))
		*obj = static_cast<IDrawDeviceGradient*>(this);
	else if(iid == IBitmapInterpolationDrawing::iid && targetHas(iid))
		*obj = static_cast<IBitmapInterpolationDrawing*>(this);
	else if(iid == IPictureDrawing::iid && targetHas(iid))
		*obj = static_cast<IPictureDrawing*>(this);
	if(!*obj)
		return ResultNoInterface;
	addRef();
	return ResultOk;
}

uint32 DelegatedDrawDevice::addRef()
{
	return uint32(++references);
}

uint32 DelegatedDrawDevice::release()
{
	// The new count is kept in a local because the object may be gone by the return. At zero the
	// counter is moved far below it: an addRef and release pair during the restores runs from
	// -1000 to -999 and back, so it cannot reach zero and delete a second time.
	int32 now = --references;
	if(now == 0)
	{
		// Undo the two saves of construction before the target is let go.
		references = -1000;
		// These go to the target directly, so a subclass's override of restoreState is not run.
		// The target's reference is dropped afterwards, when delete destroys the member.
		target->restoreState();
		target->restoreState();
		delete this;
	}
	return uint32(now);
}

tresult DelegatedDrawDevice::drawLine(PointF from, PointF to)
{
	return target->drawLine(from, to);
}

tresult DelegatedDrawDevice::drawRect(const RectF& rect, int32 mode)
{
	return target->drawRect(rect, mode);
}

tresult DelegatedDrawDevice::drawEllipse(const RectF& rect, int32 mode)
{
	return target->drawEllipse(rect, mode);
}

tresult DelegatedDrawDevice::drawPath(IGraphicsPath* path, int32 mode, int32 options)
{
	return target->drawPath(path, mode, options);
}

tresult DelegatedDrawDevice::drawBitmap(IPlatformBitmap* bitmap, const RectF& destination, double alpha)
{
	return target->drawBitmap(bitmap, destination, alpha);
}

tresult DelegatedDrawDevice::drawBitmapAt(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double alpha)
{
	return target->drawBitmapAt(bitmap, source, destination, alpha);
}

tresult DelegatedDrawDevice::drawText(const char8* text, const RectF& rect, IFontFace* face, uint32 color, int32 flags)
{
	return target->drawText(text, rect, face, color, flags);
}

tresult DelegatedDrawDevice::clearRect(const RectF& rect)
{
	return target->clearRect(rect);
}

tresult DelegatedDrawDevice::setAntialias(bool on)
{
	return target->setAntialias(on);
}

tresult DelegatedDrawDevice::setStrokeColor(uint32 color)
{
	return target->setStrokeColor(color);
}

tresult DelegatedDrawDevice::setLineWidth(double width)
{
	return target->setLineWidth(width);
}

tresult DelegatedDrawDevice::setLineStyle(const GTK::DashPattern& style)
{
	return target->setLineStyle(style);
}

tresult DelegatedDrawDevice::setFillColor(uint32 color)
{
	return target->setFillColor(color);
}

tresult DelegatedDrawDevice::concatTransform(const Transform& matrix)
{
	return target->concatTransform(matrix);
}

tresult DelegatedDrawDevice::setClipRect(const RectF& rect)
{
	return target->setClipRect(rect);
}

// A caller's saves stack on top of the two from construction. With one left open, the restores in
// release would undo that one and the inner save, and the target would keep the constructor's
// matrix.
tresult DelegatedDrawDevice::saveState()
{
	return target->saveState();
}

tresult DelegatedDrawDevice::restoreState()
{
	return target->restoreState();
}

// The batch is the target's own object, not a wrapper, so drawFastLines can pass it back as it is.
IFastLines* DelegatedDrawDevice::createFastLines(int32 count)
{
	return target->createFastLines(count);
}

tresult DelegatedDrawDevice::drawFastLines(IFastLines* lines)
{
	return target->drawFastLines(lines);
}

IFastRects* DelegatedDrawDevice::createFastRects(int32 count)
{
	return target->createFastRects(count);
}

tresult DelegatedDrawDevice::drawFastRects(IFastRects* rects, int32 mode)
{
	return target->drawFastRects(rects, mode);
}

tresult DelegatedDrawDevice::drawRoundRect(const RectF& rect, double radiusX, double radiusY, int32 mode)
{
	IPtr<IDrawDeviceExt1> extension = targetExtension<IDrawDeviceExt1>();
	return extension ? extension->drawRoundRect(rect, radiusX, radiusY, mode) : ResultNotImplemented;
}

tresult DelegatedDrawDevice::drawArc(const RectF& rect, double start, double sweep, int32 mode)
{
	IPtr<IDrawDeviceExt1> extension = targetExtension<IDrawDeviceExt1>();
	return extension ? extension->drawArc(rect, start, sweep, mode) : ResultNotImplemented;
}

tresult DelegatedDrawDevice::fillLinearGradient(const RectF& rect, PointF start, PointF end, uint32 startColor,
                                                uint32 endColor)
{
	IPtr<IDrawDeviceGradient> extension = targetExtension<IDrawDeviceGradient>();
	return extension ? extension->fillLinearGradient(rect, start, end, startColor, endColor) : ResultNotImplemented;
}

tresult DelegatedDrawDevice::fillRadialGradient(const RectF& rect, PointF center, double radius, uint32 innerColor,
                                                uint32 outerColor)
{
	IPtr<IDrawDeviceGradient> extension = targetExtension<IDrawDeviceGradient>();
	return extension ? extension->fillRadialGradient(rect, center, radius, innerColor, outerColor)
	                 : ResultNotImplemented;
}

// Without the extension the matrix stays as the caller passed it. Otherwise it is the target's
// answer, with the constructor's matrix not taken out.
tresult DelegatedDrawDevice::getTransform(Transform& matrix)
{
	IPtr<IDrawDeviceExt2> extension = targetExtension<IDrawDeviceExt2>();
	return extension ? extension->getTransform(matrix) : ResultNotImplemented;
}

tresult DelegatedDrawDevice::drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination,
                                              double scale, double alpha)
{
	IPtr<IDrawDeviceExt2> extension = targetExtension<IDrawDeviceExt2>();
	return extension ? extension->drawBitmapScaled(bitmap, source, destination, scale, alpha) : ResultNotImplemented;
}

// The mode is not remembered here, so without the extension it has no effect.
tresult DelegatedDrawDevice::setInterpolationMode(int32 mode)
{
	IPtr<IBitmapInterpolationDrawing> extension = targetExtension<IBitmapInterpolationDrawing>();
	return extension ? extension->setInterpolationMode(mode) : ResultNotImplemented;
}

tresult DelegatedDrawDevice::drawPicture(IPicture* picture)
{
	IPtr<IPictureDrawing> extension = targetExtension<IPictureDrawing>();
	return extension ? extension->drawPicture(picture) : ResultNotImplemented;
}

} // namespace Quillmark::Graphics
