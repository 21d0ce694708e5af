/*
 * Draws a hue strip with a triangular marker that the user can drag. The strip is built on
 * attaching; the marker's column follows the value through update, while a drag goes the other
 * way, from mouse column to hue. The drag runs its own event loop inside onMouseDown, which does
 * not return until the gesture is over.
 */
#include "gui/appui/colors/pickers/ColorHueControl.h"

#include "core/Polygon.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"

#include <algorithm>

namespace Quillmark::AppUI::Colors::Pickers {

ColorHueControl::ColorHueControl(const Rect& rect, Binding::Value* hueValue) : UControl(rect, nullptr, hueValue, 0) {}

ColorHueControl::~ColorHueControl() = default;

// A sixteenth of the width, at most 8: 64 gives 4, 160 gives 10 and so 8, less than 16 gives 0.
int32 ColorHueControl::markerSize(int32 width) { return std::clamp(width / 16, 0, 8); }

bool ColorHueControl::attached(UView* parent)
{
	const int32 width = getWidth(), height = getHeight();
	GTK::Color fullTurn;
	fullTurn.setHSV(0, 100, 100);
	strip = width > 0 && height > 0 ? makeHsvHueStrip(Point(width, height), fullTurn) : IPtr<UBitmap>();
	updateMarker();
	return UControl::attached(parent);
}

void ColorHueControl::updateMarker()
{
	// Without width or height the control has no place for a marker: it stays where it is.
	const int32 width = getWidth();
	if(width <= 0 || getHeight() <= 0)
		return;
	// Hues 0 to 360 span the width: 180 in a width of 200 gives column 100.
	markerX = Binding::truncateToInt32(float(getValue()->getValue()) / 360.f * float(width));
}

void ColorHueControl::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed && changed == static_cast<CmObject*>(getValue()))
		updateMarker();
	UControl::update(changed, message);
}

int32 ColorHueControl::draw(const Rect& updateRect)
{
	const int32 width = getWidth(), height = getHeight();
	GTK::PortDevice port(this);
	if(strip)
		port.drawBitmapAt(strip.get(), Point(0, 0), 0);
	const int32 a = markerSize(width);
	const double x = markerX;
	Geometry::Polygon triangle(8);
	triangle.moveTo({x - a, 0});
	triangle.addPoint({x + a, 0});
	triangle.addPoint({x, double(a)});
	triangle.addPoint({x - a, 0});
	port.setBrushColor(GTK::kWhiteColor);
	port.fillPolygon(triangle);
	port.setPen(GTK::Pen(GTK::Color(GTK::kBlackColor), 1, true));
	port.framePolygon(triangle);
	port.setPenColor(GTK::kBlackColor);
	port.frameRect(Rect(0, 0, width, height));
	return UControl::draw(updateRect);
}

bool ColorHueControl::onMouseDown(const Point&)
{
	const int32 width = getWidth(), height = getHeight();
	if(width <= 0 || height <= 0)
		return false;
	// Events served below may close the window and let the control and its value go: both are
	// held until the gesture's bracket is closed.
	IPtr<ColorHueControl> keep(this);
	IPtr<Binding::Value> hue(getValue());
	hue->setEditState(true);
	hue->beginEdit();
	UController& controller = UController::instance();
	while(getWindow())
	{
		Point mouse;
		if(!getMouseLocation(mouse))
			break;
		// The mouse may leave the control during the drag; the clamp keeps the hue within 0 to
		// 360.
		const int32 x = std::clamp(mouse.x, 0, width);
		// Only a new column performs an edit, so a click on the marker's own column changes
		// nothing.
		if(x != markerX)
		{
			markerX = x;
			hue->performEdit(Binding::truncateToInt32(float(x) / float(width) * 360.f));
			invalid();
		}
		// Tested after the position is handled, so even a short click that is already released is
		// applied.
		if(controller.getMouseButtons() == 0 || !controller.processEventOrMessages())
			break;
	}
	hue->endEdit(true);
	hue->setEditState(false);
	return true;
}

} // namespace Quillmark::AppUI::Colors::Pickers
