#include "gui/controls/UIconSwitch.h"

#include "graphics/UCachedBitmap.h"
#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

namespace UIconSwitchDetail {

constexpr float kDesaturatedGray = 0.5f;
constexpr float kDesaturatedAlpha = 0.5f;

} // namespace UIconSwitchDetail

UIconSwitch::UIconSwitch(const Rect& rect, UBitmap* stateBitmap, UBitmap* icon, int32 style)
: USwitch(rect, stateBitmap, style), icon(icon)
{
}

UIconSwitch::UIconSwitch(const Rect& rect, UBitmap* stateBitmap, UBitmap* icon, UBitmap* icon2, int32 style,
                         Binding::Value* value)
: USwitch(rect, value, stateBitmap, style), icon(icon), icon2(icon2)
{
}

UIconSwitch::UIconSwitch(const UIconSwitch& other)
: USwitch(other), iconOffset(other.iconOffset), icon(other.icon), icon2(other.icon2),
  desaturatedIcon(other.desaturatedIcon), desaturatedIcon2(other.desaturatedIcon2)
{
}

UIconSwitch::~UIconSwitch()
{
	dropDesaturatedIcons();
	icon.reset();
	icon2.reset();
}

void UIconSwitch::dropDesaturatedIcons()
{
	desaturatedIcon.reset();
	desaturatedIcon2.reset();
}

void UIconSwitch::redrawIfShown()
{
	if(isWindowLive() && isOpen())
		invalid();
}

void UIconSwitch::setIcon(UBitmap* bitmap)
{
	dropDesaturatedIcons();
	icon = bitmap;
	redrawIfShown();
}

void UIconSwitch::setIcon2(UBitmap* bitmap)
{
	dropDesaturatedIcons();
	icon2 = bitmap;
	redrawIfShown();
}

UBitmap* UIconSwitch::getCurrentIcon()
{
	using namespace UIconSwitchDetail;
	Binding::Value* value = getValue();
	const bool second = icon2 && value->getValue() != 0;
	IPtr<UBitmap>& shown = second ? icon2 : icon;
	if(!shown)
		return nullptr;
	if(value->isEnabled())
		return shown.get();
	IPtr<UBitmap>& desaturated = second ? desaturatedIcon2 : desaturatedIcon;
	if(!desaturated)
		desaturated = owned(UCachedBitmap::getDesaturated(shown.get(), kDesaturatedGray, kDesaturatedAlpha));
	return desaturated.get();
}

int32 UIconSwitch::draw(const Rect& updateRect)
{
	GTK::PortDevice device(this);
	drawBitmap(device, 0);
	if(UBitmap* current = getCurrentIcon())
	{
		Rect place(0, 0, current->getWidth(), current->getHeight());
		place.centerInside(getClientBounds());
		place.moveTo(Point(place.left + iconOffset.x, place.top + iconOffset.y));
		device.drawBitmapAt(current, Point(place.left, place.top), 0);
	}
	return UControl::draw(updateRect);
}

} // namespace Quillmark
