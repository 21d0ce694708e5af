/*
 * Paints a slider by turning its normalized value into a film strip position, and lays a bitmap at
 * the handle's corner if there is one; a missing strip or bitmap draws nothing.
 */
#include "gui/controls/URibbonSlider.h"

#include "graphics/gtk/IDevice.h"
#include "gui/controls/SliderLogicImpl.h"

#include <cmath>

namespace Quillmark {

URibbonSlider::URibbonSlider(const Rect& rect, int32 style, Binding::Value* value, UFilmStrip* strip, int32 times,
                             UBitmap* handleBitmap)
: USlider(rect, style, value), ribbon(strip), handle(handleBitmap), multiplier(times)
{
}

double URibbonSlider::framePosition()
{
	SliderLogicImpl* logic = getLogic();
	const double p = logic ? double(logic->normalizedPosition(getValue())) : 0.0;
	if(multiplier > 0)
	{
		// Multiplier 4 at p 0.375 gives 1.5, so 0.5; at p 1.0 it wraps back to 0.
		const double q = multiplier * p;
		return q - std::trunc(q);
	}
	return p;
}

void URibbonSlider::drawTrack(GTK::IDevice& device, const Rect&)
{
	if(ribbon)
		ribbon->drawAtPosition(device, Point(0, 0), framePosition());
}

void URibbonSlider::drawHandle(GTK::IDevice& device, const Rect& handleRect)
{
	if(handle)
		device.drawBitmapAt(handle.get(), Point(handleRect.left, handleRect.top), 0);
}

} // namespace Quillmark
