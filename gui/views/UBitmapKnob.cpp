/*
 * Draws a knob from a background and a handle bitmap, each held in a wrapper that supplies a
 * bitmap for the device's scale. The handle either travels to the point given to drawHandle() or,
 * with kRotateHandle, is a turned copy cached in rotatedHandle. update() and setBitmapSize() drop
 * that cache, and the next drawHandle() builds it again from the current value. drawHandle() also
 * records the point that eraseHandle() later uses to restore the background.
 */
#include "gui/views/UBitmapKnob.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"

#include <algorithm>

namespace Quillmark {

namespace UBitmapKnobDetail {

IPtr<UScaledBitmapPtr> makeHandleOf(UBitmap* bitmap)
{
	return bitmap ? owned(new UScaledBitmapPtr(bitmap)) : IPtr<UScaledBitmapPtr>();
}

// A copy of a handle with the same target size.
IPtr<UScaledBitmapPtr> copyHandle(const UScaledBitmapPtr* other)
{
	// Each knob gets its own wrapper around the shared source bitmap, so resizing one knob's
	// bitmaps leaves the other's target size alone.
	if(!other)
		return {};
	IPtr<UScaledBitmapPtr> copy = owned(new UScaledBitmapPtr(other->getSource()));
	copy->setSize(other->getWidth(), other->getHeight());
	return copy;
}

} // namespace UBitmapKnobDetail

// Lets the unique_ptr give the turned bitmap back through release() instead of deleting it.
void UBitmapKnob::BitmapRelease::operator()(GTK::Bitmap* bitmap) const
{
	if(bitmap)
		bitmap->release();
}

UBitmapKnob::UBitmapKnob(const Rect& rect, int32 style, Binding::Value* value, UBitmap* handleBitmap,
                         UBitmap* backgroundBitmap, const Point& offset)
: UKnob(rect, style, value), handle(UBitmapKnobDetail::makeHandleOf(handleBitmap)),
  background(UBitmapKnobDetail::makeHandleOf(backgroundBitmap)), offset(offset)
{
	if(!handle)
		return;
	handleInset = handle->getHeight() / 2;
	// With an offset the room for the handle is taken off the radius here; without one
	// placeHandle() pulls the handle in instead. A 64 wide knob with a 12 high handle gets radius
	// 26 with an offset and 32 without.
	setRadius((rect.getWidth() - (hasOffset() ? handle->getHeight() : 0)) / 2);
	// Decided once from the initial sizes. It later tells drawHandle() to fill the client area
	// with the turned handle, and setBitmapSize() to resize the handle along with the background.
	sameSize = background && handle->getWidth() == background->getWidth() &&
	           handle->getHeight() == background->getHeight();
	// No device is known yet, so scale 1 is used; rebuilds in drawHandle() take the device's
	// scale.
	if(getStyle() & kRotateHandle)
		makeRotatedHandle(1.0);
}

UBitmapKnob::UBitmapKnob(const UBitmapKnob& other)
: UKnob(other), handle(UBitmapKnobDetail::copyHandle(other.handle.get())),
  background(UBitmapKnobDetail::copyHandle(other.background.get())), offset(other.offset),
  handleInset(other.handleInset), sameSize(other.sameSize)
{
}

UBitmapKnob::~UBitmapKnob() = default;

float UBitmapKnob::rotationOf(float position)
{
	// The bracket is an angle in radians, turned into degrees with the sign reversed. Position 0
	// gives 135, 0.25 gives 67.5, and 1 gives -135, which the next step lifts to 225.
	float degrees = float((position * 4.712389 + 2.3561945 - 4.712389) * -57.29577951308232);
	if(degrees < 0)
		degrees += 360;
	// A tiny negative angle plus 360 can round to 360 itself, which still counts as in range.
	return std::clamp(degrees, 0.0f, 360.0f);
}

void UBitmapKnob::makeRotatedHandle(double scale)
{
	UBitmap* source = handle ? handle->getBitmapForScale(scale) : nullptr;
	// Without a source bitmap the cache becomes null, and drawHandle() then paints no turned
	// handle.
	rotatedHandle.reset(source ? source->rotated(rotationOf(getNormalizedValue(getValue())), false) : nullptr);
}

void UBitmapKnob::update(CmObject* changed, int32 message)
{
	// The turned handle is only dropped here, so several changes between two paints cost one
	// rotation. This comes before the base's update(), so any drawing done there cannot pick up
	// the old angle.
	if(message == 1 && changed == getValue() && handle && (getStyle() & kRotateHandle))
		rotatedHandle.reset();
	UKnob::update(changed, message);
}

void UBitmapKnob::setBitmapSize(const Point& size)
{
	// A handle of another size than the background keeps its size when the knob is resized. The
	// turned copy has to go first because it was made from the old size.
	if(sameSize && (getStyle() & kRotateHandle) && handle)
	{
		rotatedHandle.reset();
		handle->setSize(size.x, size.y);
	}
	if(background)
		background->setSize(size.x, size.y);
}

bool UBitmapKnob::onSized(const Rect& oldClient)
{
	if(getStyle() & kSizable)
	{
		const Rect client = getClientRect();
		setBitmapSize(Point(client.getWidth(), client.getHeight()));
	}
	return UKnob::onSized(oldClient);
}

void UBitmapKnob::drawBackground(GTK::IDevice& device, bool erasing)
{
	if(!background || ((getStyle() & kNoBackground) && !erasing))
		return;
	if(UBitmap* bitmap = background->getBitmapForScale(device.getScale()))
		device.drawBitmap(bitmap, Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()),
		                  Rect(offset.x, offset.y, offset.x + bitmap->getWidth(), offset.y + bitmap->getHeight()), 0);
}

void UBitmapKnob::eraseHandle(GTK::IDevice& device, bool redraw)
{
	if(!background || ((getStyle() & kNoBackground) && !redraw))
		return;
	// Without a handle bitmap, or with the remembered x at -1, there is no single patch to
	// restore, so the whole background is drawn.
	if(!handle || lastHandlePoint.x == -1)
	{
		drawBackground(device, redraw);
		return;
	}
	UBitmap* bitmap = background->getBitmapForScale(device.getScale());
	if(!bitmap)
		return;
	const Rect destination(lastHandlePoint.x, lastHandlePoint.y, lastHandlePoint.x + handle->getWidth() + 1,
	                       lastHandlePoint.y + handle->getHeight() + 1);
	const Rect source(destination.left + offset.x, destination.top + offset.y, destination.right + offset.x,
	                  destination.bottom + offset.y);
	device.drawBitmap(bitmap, source, destination, 0);
}

void UBitmapKnob::placeHandle(GTK::IDevice& device, const GTK::Bitmap* bitmap, const Point& point)
{
	const int32 width = bitmap->getWidth(), height = bitmap->getHeight();
	Point topLeft = point;
	if(!hasOffset())
	{
		const Rect client = getClientBounds();
		const double centreX = client.getWidth() / 2.0, centreY = client.getHeight() / 2.0;
		// Without an offset the point is moved towards the centre by the share of the radius that
		// the handle's half height takes. With a 64 by 64 client, radius 32 and inset 6, the pull
		// is 26/32 = 0.8125: point (64, 32) becomes x 58, and a 12 wide handle covers 52 to 64,
		// just touching the edge.
		const int32 radius = getRadius();
		// A knob without extent has no circle to keep the handle inside: it sits in the centre.
		const double pull = radius > 0 ? double(radius - handleInset) / radius : 0.0;
		const int32 x = int32(centreX + pull * (point.x - centreX));
		const int32 y = int32(centreY + pull * (point.y - centreY));
		topLeft = Point(x - width / 2, y - height / 2);
	}
	device.drawBitmap(bitmap, Rect(0, 0, width, height), Rect(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height), 0);
}

void UBitmapKnob::drawHandle(GTK::IDevice& device, const Point& point)
{
	if(!handle)
	{
		UKnob::drawHandle(device, point);
		return;
	}
	if(getStyle() & kRotateHandle)
	{
		if(!rotatedHandle)
			makeRotatedHandle(device.getScale());
		if(rotatedHandle)
		{
			// A turned bitmap as large as the background covers the whole client area; the point
			// is ignored because the rotation alone shows the value.
			if(sameSize)
				device.drawBitmap(rotatedHandle.get(), getClientBounds(), getClientBounds(), 0);
			else
				placeHandle(device, rotatedHandle.get(), point);
		}
	}
	else if(UBitmap* bitmap = handle->getBitmapForScale(device.getScale()))
		placeHandle(device, bitmap, point);
	lastHandlePoint = point;
	if(getStyle() & kShowValue)
		drawValueText(device);
}

void UBitmapKnob::drawValueText(GTK::IDevice& device)
{
	// The knob's own scheme comes first; the current one steps in when it has none.
	UScheme* scheme = getScheme();
	if(!scheme)
		scheme = UScheme::getCurrent(UScheme::getDefault());
	GTK::Font font = scheme->getFont(UScheme::findFontIndex("smalldata"));
	font.setColor(GTK::Color(GTK::kWhiteColor));
	device.setFont(font);
	String text;
	getValue()->toString(text);
	device.drawStringInRect(text.text16(), Rect(2, 1, getWidth(), getHeight()), 0, 0);
}

} // namespace Quillmark
