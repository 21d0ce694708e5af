/*
 * Draws a switch by calling a plain function with the port, the client area, the pressed state and
 * the value.
 */
#include "gui/controls/UCustomSwitch.h"

#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

UCustomSwitch::UCustomSwitch(const Rect& rect, DrawCallback callback, int32 style, UBitmap* stateBitmap)
: USwitch(rect, stateBitmap, style), callback(callback)
{
}

UCustomSwitch::UCustomSwitch(const Rect& rect, Binding::Value* value, DrawCallback callback, int32 style,
                             UBitmap* stateBitmap)
: USwitch(rect, value, stateBitmap, style), callback(callback)
{
}

int32 UCustomSwitch::draw(const Rect& updateRect)
{
	// The strip is painted first, so the callback's drawing lies over it; without either, nothing
	// is drawn.
	if(getBitmap())
		USwitch::draw(updateRect);
	if(callback)
	{
		GTK::PortDevice port(this);
		callback(port, getClientBounds(), getSubState() == kPressed, getValue());
	}
	return 1;
}

} // namespace Quillmark
