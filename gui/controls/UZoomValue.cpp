/*
 * Converts between a zoom factor and a slider integer along a square-root curve. The factor is the
 * finer of the two: setZoom and setZoomRange store it and derive the integer, while setValue goes
 * the other way. Each of the three calls changed only after both fields have been set.
 */
#include "gui/controls/UZoomValue.h"

#include <cmath>

namespace Quillmark {

UZoomValue::UZoomValue(double minimumZoom, double maximumZoom)
: Binding::IntValue(0, kIntegerMax), minZoom(minimumZoom), maxZoom(maximumZoom)
{
	if(!std::isfinite(minZoom) || !std::isfinite(maxZoom))
		minZoom = maxZoom = 0.0;
	value = integerForZoom(zoom);
}

int32 UZoomValue::integerForZoom(double factor) const
{
	double span = maxZoom - minZoom;
	double u = 0.0;
	if(span != 0.0 && std::isfinite(span))
		u = std::sqrt(std::fmax((factor - minZoom) / span, 0.0));
	// A factor outside the range (the first zoom need not lie in it) stays at the range's ends.
	if(!(u >= 0.0))
		u = 0.0;
	if(u > 1.0)
		u = 1.0;
	// In a range of 0 to 4, factor 1 gives u = 0.5 and so 5000; zoomForInteger(5000) squares 0.5
	// and returns 1 again.
	double integer = double(min) + std::trunc((double(max) - double(min)) * u);
	return Binding::truncateToInt32(integer);
}

double UZoomValue::zoomForInteger(int32 integer) const
{
	double t = 0.0;
	if(max != min)
		t = (double(integer) - double(min)) / (double(max) - double(min));
	double factor = minZoom + t * t * (maxZoom - minZoom);
	return std::isfinite(factor) ? factor : minZoom;
}

double UZoomValue::clampZoom(double factor) const
{
	if(factor < minZoom)
		return minZoom;
	if(factor > maxZoom)
		return maxZoom;
	return factor;
}

void UZoomValue::setValue(int32 newValue)
{
	newValue = constrain(newValue);
	if(newValue == value)
		return;
	value = newValue;
	zoom = zoomForInteger(newValue);
	changed(kChanged);
}

void UZoomValue::setZoom(double newZoom, bool commitChange)
{
	if(!std::isfinite(newZoom))
		return;
	newZoom = clampZoom(newZoom);
	if(newZoom == zoom)
		return;
	zoom = newZoom;
	// Assigned directly, since setValue would replace the exact zoom with the one its truncated
	// integer stands for.
	value = integerForZoom(newZoom);
	changed(kChanged);
	if(commitChange)
		commit();
}

void UZoomValue::setZoomRange(double minimum, double maximum, bool commitChange)
{
	if(!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum))
		return;
	minZoom = minimum;
	maxZoom = maximum;
	zoom = clampZoom(zoom);
	value = integerForZoom(zoom);
	changed(kChanged);
	if(commitChange)
		commit();
}

} // namespace Quillmark
