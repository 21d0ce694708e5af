/*
 * Lays out and draws slider strips whose track, fill and handles follow normalized values.
 * updateState passes the product to updateGeometry, which leaves rectangles and finished outlines
 * behind for draw and getRect to read. In some positions the geometry step of the single strips
 * also sets trackColor or valueFillColor to 0, so it has to run after updateColors, which would
 * write them back. The strip with two handles shares the helpers and proportions but keeps its own
 * rectangles.
 */
#include "gui/appui/widgets/SliderStripWidgets.h"

#include "base/values/Value.h"
#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/widgets/WidgetDrawing.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::AppUI::Widgets {

namespace {

Graphics::RectF toRectF(const Rect& rect)
{
	return {double(rect.left), double(rect.top), double(rect.getWidth()), double(rect.getHeight())};
}

// From a to b along x (the other axis unchanged).
void spanX(Graphics::RectF& rect, double a, double b)
{
	rect.x = a;
	rect.width = b - a;
}

void spanY(Graphics::RectF& rect, double a, double b)
{
	rect.y = a;
	rect.height = b - a;
}

bool liesInside(const Graphics::RectF& inner, const Graphics::RectF& outer)
{
	return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
	       inner.y + inner.height <= outer.y + outer.height;
}

// Moved in on each side, never below a size of 0.
Graphics::RectF insetRect(const Graphics::RectF& rect, double dx, double dy)
{
	return {rect.x + dx, rect.y + dy, std::max(0.0, rect.width - 2 * dx), std::max(0.0, rect.height - 2 * dy)};
}

struct StripFrame
{
	Rect gadget;
	Rect widget;
	Binding::Value* value = nullptr;
};

StripFrame frameOf(IProduct* product)
{
	StripFrame frame;
	product->getPartRect(Renderers::kGadgetPart, frame.gadget);
	product->getPartRect(Renderers::kWidgetPart, frame.widget);
	frame.value = product->getValue();
	return frame;
}

} // namespace

// Falls in a straight line from 2.65 at 19 pixels to 2.5 at 25, so the track's thickness does not
// jump while a gadget is resized. A height of 22 gives 2.65 - 0.075 = 2.575.
double getCrossDivisor(double height)
{
	if(height >= 25)
		return 2.5;
	if(height <= 19)
		return 2.65;
	return 2.65 - 0.025 * (height - 19);
}

Outline makeOutline(const GTK::RoundRect& rect)
{
	GTK::RoundRect sized = rect;
	sized.width = std::max(0.0, sized.width);
	sized.height = std::max(0.0, sized.height);
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(outline.corners, sized);
	return Outline::adopt(new GTK::ComplexShape::ShapePoints(outline));
}

// The size is cut on its own, not derived from the far edge: x 2.7 with width 5.6 gives 2 to 7,
// although the exact edge is at 8.3.
Rect toIntegerRect(const Graphics::RectF& rect)
{
	const int32 left = static_cast<int32>(std::trunc(rect.x));
	const int32 top = static_cast<int32>(std::trunc(rect.y));
	return Rect(left, top, left + static_cast<int32>(std::trunc(rect.width)),
	            top + static_cast<int32>(std::trunc(rect.height)));
}

// ---- single strips ----

SliderStripGraphicsWidgetBase::~SliderStripGraphicsWidgetBase() = default;

bool SliderStripGraphicsWidgetBase::getRect(uint8 part, Rect& out) const
{
	if(part == kStripTrackPart)
		out = toIntegerRect(trackRect);
	else if(part == kStripHandlePart)
		out = toIntegerRect(handleRect);
	else
		return ScaleWidgetBase::getRect(part, out);
	return true;
}

void SliderStripGraphicsWidgetBase::updateState(IProduct* product, Colors::IAlgorithm*)
{
	if(product)
		updateGeometry(product);
}

void SliderStripGraphicsWidgetBase::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device || trackRect.width <= 0 || trackRect.height <= 0)
		return;
	const double lineWidth = handleRect.height * 0.08;
	// The order is the stacking: the frame is stroked over the fill's edges, and the handle comes
	// last so that it covers the end of the fill beneath it.
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
		draw.setAntialias(true);
		fillShape(draw, trackOutline.get(), trackColor);
		fillShape(draw, fillOutline.get(), valueFillColor);
		strokeShape(draw, trackOutline.get(), trackFrameColor, lineWidth);
		draw.setFillColor(handleFillColor);
		draw.setLineStyle(GTK::DashPattern::solid());
		draw.setLineWidth(lineWidth);
		draw.setStrokeColor(handleFrameColor);
		draw.drawEllipse(handleRect, Graphics::kDrawFillAndStroke);
	});
}

void SlimSliderStripHorizWidget::updateGeometry(IProduct* product)
{
	// Cleared before the early return, so that a hidden strip answers an empty rectangle for its
	// handle part.
	handleRect = {};
	if(product->hasState(kStateHidden))
		return;
	const StripFrame frame = frameOf(product);
	if(frame.widget.getWidth() <= 0 || frame.widget.getHeight() <= 0)
	{
		trackRect = fillRect = {};
		trackOutline = fillOutline = {};
		return;
	}
	const double height = frame.gadget.getHeight();
	// A gadget 100 by 25 whose widget part fills it gives insets of 3.125 and 25 / 2.5 = 10, so a
	// track of 93.75 by 5 and a handle 11.25 across.
	trackRect = insetRect(toRectF(frame.widget), height * 0.125, height / getCrossDivisor(height));
	const double size = trackRect.height * 2.25;
	const double v = normalizedOf(frame.value);
	// The handle may pass the track by one pixel at either end. With that gadget at x 0 its left
	// edge runs from 2.125 at value 0 to 86.625 at value 1, where it ends at 97.875 and the track
	// at 96.875.
	handleRect = {trackRect.x - 1 + (trackRect.width + 2 - size) * v, frame.gadget.top + (height - size) * 0.5, size, size};

	const double trackEnd = trackRect.x + trackRect.width;
	const double handleEnd = handleRect.x + size;
	fillRect.y = trackRect.y;
	fillRect.height = trackRect.height;
	switch(extent)
	{
	case kExtentNone:
		fillRect = {};
		valueFillColor = 0;
		break;
	case kExtentLeft:
		// The fill reaches 2 pixels under the round handle, so that it does not stop short of the
		// curve.
		spanX(fillRect, trackRect.x, handleRect.x + 2);
		if(handleEnd == trackEnd)
			trackColor = 0;
		if(handleRect.x == trackRect.x)
			valueFillColor = 0;
		break;
	case kExtentCenter:
	{
		// The fill runs half a handle past the middle, as far as a handle standing there would
		// cover. With the middle at 50, a size of 11.25 and the handle at 20, it spans 20 + 11.25
		// - 2 = 29.25 to 55.625.
		const double middle = trackRect.x + trackRect.width / 2;
		if(handleRect.x + size / 2 <= middle)
			spanX(fillRect, handleRect.x + size - 2, middle + size / 2);
		else
			spanX(fillRect, middle - size / 2, handleRect.x + 2);
		break;
	}
	case kExtentRight:
		spanX(fillRect, handleRect.x + size - 2, trackEnd);
		if(handleRect.x == trackRect.x)
			trackColor = 0;
		if(handleEnd == trackEnd)
			valueFillColor = 0;
		break;
	case kExtentDefValue:
	{
		const double dv = normalizedDefaultOf(frame.value);
		const double p = trackRect.x + trackRect.width * dv;
		if(dv == v)
			fillRect = {};
		else if(handleRect.x + size / 2 <= p)
			spanX(fillRect, handleRect.x + size - 2, p + size / 2);
		else
			spanX(fillRect, p - size / 2, handleRect.x + 2);
		break;
	}
	default:
		break;
	}
	// With the handle centred on its reference point only a 2 pixel sliver remains, ending level
	// with the handle. liesInside counts shared edges as inside, so the sliver's colour is
	// dropped.
	if((extent == kExtentCenter || extent == kExtentDefValue) && liesInside(fillRect, handleRect))
		valueFillColor = 0;
	trackOutline = makeOutline(GTK::RoundRect(trackRect.x, trackRect.y, trackRect.width, trackRect.height, 1));
	fillOutline = makeOutline(GTK::RoundRect(fillRect.x, fillRect.y, fillRect.width, fillRect.height, 1));
}

void SlimSliderStripVertiWidget::updateGeometry(IProduct* product)
{
	handleRect = {};
	if(product->hasState(kStateHidden))
		return;
	const StripFrame frame = frameOf(product);
	if(frame.widget.getWidth() <= 0 || frame.widget.getHeight() <= 0)
	{
		trackRect = fillRect = {};
		trackOutline = fillOutline = {};
		return;
	}
	const double height = frame.gadget.getHeight();
	const double width = frame.gadget.getWidth();
	// The divisor is chosen by the gadget's height, but the insets are taken from its width: 20
	// wide and 100 high gives 20 / 2.5 = 8 on each side, a track 4 wide and a handle of 9.
	trackRect = insetRect(toRectF(frame.widget), width / getCrossDivisor(height), width * 0.125);
	const double size = trackRect.width * 2.25;
	const double v = normalizedOf(frame.value);
	// The maximum is at the top.
	handleRect = {frame.gadget.left + (width - size) * 0.5, trackRect.y - 1 + (trackRect.height + 2 - size) * (1 - v), size,
	              size};

	const double trackEnd = trackRect.y + trackRect.height;
	const double handleEnd = handleRect.y + size;
	fillRect.x = trackRect.x;
	fillRect.width = trackRect.width;
	switch(extent)
	{
	case kExtentNone:
		fillRect = {};
		valueFillColor = 0;
		break;
	case kExtentTop:
		spanY(fillRect, trackRect.y, handleRect.y + 2);
		if(handleRect.y == trackRect.y)
			valueFillColor = 0;
		if(handleEnd == trackEnd)
			trackColor = 0;
		break;
	case kExtentMiddle:
	{
		const double middle = trackRect.y + trackRect.height / 2;
		if(handleRect.y + size / 2 <= middle)
			spanY(fillRect, handleRect.y + 2, middle + size / 2);
		else
			spanY(fillRect, middle - size / 2, handleRect.y + 2);
		break;
	}
	case kExtentBottom:
		spanY(fillRect, handleRect.y + size - 2, trackEnd);
		if(handleRect.y == trackRect.y)
			trackColor = 0;
		if(handleEnd == trackEnd)
			valueFillColor = 0;
		break;
	case kExtentDefValue:
	{
		const double dv = normalizedDefaultOf(frame.value);
		// The offset is cut to whole pixels before the track's start is added: a default of 0.25
		// on a track 95 high gives trunc(71.25) = 71 from the top.
		const double p = trackRect.y + std::trunc((1 - dv) * trackRect.height);
		if(dv == v)
			fillRect = {};
		else if(handleRect.y + size / 2 <= p)
			spanY(fillRect, handleRect.y + 2, p + size / 2);
		else
			spanY(fillRect, p - size / 2, handleRect.y + size - 2);
		break;
	}
	default:
		break;
	}
	if((extent == kExtentMiddle || extent == kExtentDefValue) && liesInside(fillRect, handleRect))
		valueFillColor = 0;
	trackOutline = makeOutline(GTK::RoundRect(trackRect.x, trackRect.y, trackRect.width, trackRect.height, 1));
	fillOutline = makeOutline(GTK::RoundRect(fillRect.x, fillRect.y, fillRect.width, fillRect.height, 1));
}

// ---- the duo strip ----

SlimSliderDuoStripHorizWidget::SlimSliderDuoStripHorizWidget(int32 extent) : ScaleWidgetBase(extent) {}
SlimSliderDuoStripHorizWidget::~SlimSliderDuoStripHorizWidget() = default;

void SlimSliderDuoStripHorizWidget::setup(IProduct* product, const CreatorParams& params)
{
	ScaleWidgetBase::setup(product, params);
	Binding::Value* value = product ? product->getValue() : nullptr;
	// Both values are kept, because colours and geometry are read from them long after setup.
	// Without aux value 0 upperValue stays null, updateGeometry leaves spanRect empty and draw
	// returns early.
	lowerValue = value;
	upperValue = value ? Values::getAuxValue(value, 0) : IPtr<Binding::Value>();
}

bool SlimSliderDuoStripHorizWidget::getRect(uint8 part, Rect& out) const
{
	// The track part is the stretch the handles' inner edges travel, not the wider drawn track, so
	// a position in it corresponds linearly to a value from 0 to 1.
	if(part == kStripTrackPart)
		out = toIntegerRect(travelRect);
	else if(part == kStripHandlePart)
		out = toIntegerRect(spanRect);
	else if(part == kStripRangePart)
		out = toIntegerRect(rangeRect);
	else
		return ScaleWidgetBase::getRect(part, out);
	return true;
}

void SlimSliderDuoStripHorizWidget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	ScaleWidgetBase::updateColors(product, algorithm);
	// Crossed values, such as 0.7 for the product and 0.3 for the aux value, take the list's
	// second colour unless that is 0. This has to follow the base call, which writes the same
	// field.
	if(lowerValue && upperValue && lowerValue->isEnabled() &&
	   normalizedOf(upperValue.get()) < normalizedOf(lowerValue.get()))
		if(const uint32 inverted = colorList.getColorAt(1))
			valueFillColor = inverted;
}

void SlimSliderDuoStripHorizWidget::updateState(IProduct* product, Colors::IAlgorithm*)
{
	if(product)
		updateGeometry(product);
}

void SlimSliderDuoStripHorizWidget::updateGeometry(IProduct* product)
{
	// draw returns on an empty spanRect, so clearing it first hides the whole strip when this
	// function leaves early.
	spanRect = {};
	if(product->hasState(kStateHidden) || !lowerValue || !upperValue)
		return;
	const StripFrame frame = frameOf(product);
	const double height = frame.gadget.getHeight();
	trackRect = insetRect(toRectF(frame.widget), height * 0.125, height / getCrossDivisor(height));
	const double size = trackRect.height * 2.25;
	handleSize = size;
	// A handle's width is kept free at each end, since the handles stand outside the range. With a
	// track from 3.125 to 96.875 and a size of 11.25 the inner edges move between 14.375 and
	// 85.625.
	travelRect = insetRect(trackRect, size, 0);
	const double lower = travelRect.x + travelRect.width * normalizedOf(lowerValue.get());
	const double upper = travelRect.x + travelRect.width * normalizedOf(upperValue.get());
	// Sorting the positions keeps the width from going negative when the values have crossed.
	// Values of 0.2 and 0.6 in that example give 28.625 and 57.125, a range 28.5 wide and a span
	// of 51 with both handles.
	rangeRect = {std::min(lower, upper), trackRect.y, std::abs(lower - upper), trackRect.height};
	spanRect = {rangeRect.x - size, rangeRect.y + (rangeRect.height - size) / 2, rangeRect.width + 2 * size, size};
	leftHandleRect = {rangeRect.x - size, spanRect.y, size, size};
	rightHandleRect = {rangeRect.x + rangeRect.width, spanRect.y, size, size};
	markerRect = {};
	if(rangeRect.width == 0)
		markerRect = insetRect(spanRect, spanRect.width / 4, spanRect.height / 3);

	// Equal positions make the handles touch: each then rounds only its outer corners, and two
	// squares of 11.25 join into a pill of 22.5 by 11.25. Different values end up here too when
	// the track is too narrow to leave any travel.
	pill = lower == upper;
	const double r = size / 2;
	auto outlineOf = [](const Graphics::RectF& rect, double tl, double tr, double br, double bl) {
		return makeOutline(GTK::RoundRect(rect.x, rect.y, rect.width, rect.height, tl, tr, br, bl));
	};
	leftHandleOutline = pill ? outlineOf(leftHandleRect, r, 0, 0, r) : outlineOf(leftHandleRect, r, r, r, r);
	rightHandleOutline = pill ? outlineOf(rightHandleRect, 0, r, r, 0) : outlineOf(rightHandleRect, r, r, r, r);
	trackOutline = outlineOf(trackRect, 1, 1, 1, 1);
	rangeOutline = outlineOf(rangeRect, 1, 1, 1, 1);
	markerOutline = outlineOf(markerRect, 1, 1, 1, 1);
}

void SlimSliderDuoStripHorizWidget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device || spanRect.width <= 0 || spanRect.height <= 0)
		return;
	const double lineWidth = handleSize * 0.08;
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
		draw.setAntialias(true);
		fillShape(draw, trackOutline.get(), trackColor);
		fillShape(draw, rangeOutline.get(), valueFillColor);
		strokeShape(draw, trackOutline.get(), trackFrameColor, lineWidth);
		for(const Outline& handle : {leftHandleOutline, rightHandleOutline})
		{
			fillShape(draw, handle.get(), handleFillColor);
			strokeShape(draw, handle.get(), handleFrameColor, lineWidth);
		}
	});
}

} // namespace Quillmark::AppUI::Widgets
