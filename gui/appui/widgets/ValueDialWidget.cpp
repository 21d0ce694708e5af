/*
 * Draws values as a dial: rings around a disc with a pointer. setup ties each ring to a value and
 * a kind; colours and angles are then filled in by separate steps, and as a ring's arc flag
 * depends on both, each step refreshes it. Geometry is kept relative to the gadget's top left
 * corner, and draw adds the origin. Ring angles are degrees clockwise from the right, so 135 is
 * lower left, 270 the top and 405 lower right.
 */
#include "gui/appui/widgets/ValueDialWidget.h"

#include "base/values/Value.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "platform/flatcanvas/DashPattern.h"
#include "gui/appui/widgets/WidgetDrawing.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Quillmark::AppUI::Widgets {

namespace {

void takeArcFlag(DialRingParams& ring) { ring.hasArc = ring.color != 0 && ring.startAngle < ring.endAngle; }

} // namespace

// The guard hands back a plain object; the cast holds because setup gives it nothing but values or
// null.
Binding::Value* DialParamsBase::getValue() const { return static_cast<Binding::Value*>(guard.getValue()); }

void DialRingParams::updateAngles()
{
	const double v = normalizedOf(getValue());
	switch(kind)
	{
	case kNone:
		startAngle = endAngle = 270;
		break;
	case kFull:
		startAngle = 135;
		endAngle = 405;
		break;
	case kFromStart:
		startAngle = 135;
		endAngle = dialAngle(v);
		break;
	case kFromMiddle:
		if(v > 0.5)
			startAngle = 270, endAngle = dialAngle(v);
		else
			startAngle = dialAngle(v), endAngle = 270;
		break;
	case kToEnd:
		startAngle = dialAngle(v);
		endAngle = 405;
		break;
	case kRange:
		startAngle = dialAngle(v);
		endAngle = dialAngle(normalizedOf(secondValue.get()));
		break;
	default:
		break;
	}
	// The two values of a range may be crossed; swapping keeps the arc running from the smaller to
	// the larger angle, as takeArcFlag needs.
	if(endAngle < startAngle)
		std::swap(startAngle, endAngle);
	takeArcFlag(*this);
}

ValueDialWidget::ValueDialWidget(int32 extent) : ScaleWidgetBase(extent) {}
ValueDialWidget::~ValueDialWidget() = default;

void ValueDialWidget::setup(IProduct* product, const CreatorParams& params)
{
	ScaleWidgetBase::setup(product, params);
	Binding::Value* value = product ? product->getValue() : nullptr;
	auto ring = [&](DialRingParams& made, FObject* watched, int32 kind, double radiusFraction, double widthFraction) {
		made.guard.setValue(watched);
		made.kind = kind;
		made.radiusFraction = radiusFraction;
		made.widthFraction = widthFraction;
	};
	ring(backgroundRing, value, DialRingParams::kFull, 0.8, 0.15);
	// The extent code is passed on as the ring's kind, so both sets of numbers have to agree.
	ring(valueRing, value, extent, 0.8, 0.15);
	rangeRings.clear();
	if(value)
	{
		IPtr<Binding::Value> aux0 = Values::getAuxValue(value, 0), aux1 = Values::getAuxValue(value, 1);
		if(aux0 && aux1)
		{
			DialRingParams& range = rangeRings.emplace_back();
			ring(range, aux0.get(), DialRingParams::kRange, 0.8, 0.15);
			range.secondValue = aux1;
			range.color = valueFillColor;
		}
		IPtr<Binding::Value> aux2 = Values::getAuxValue(value, 2), aux3 = Values::getAuxValue(value, 3);
		if(aux2 && aux3)
		{
			DialRingParams& range = rangeRings.emplace_back();
			// This ring covers 0.91 to 0.99 of the radius, clear of the inner rings, which end at
			// 0.8 + 0.075 = 0.875.
			ring(range, aux2.get(), DialRingParams::kRange, 0.95, 0.08);
			range.secondValue = aux3;
			range.color = GTK::Color(GTK::kGray50Color).toARGB();
			range.hasArc = false;
			range.enabled = true;
		}
	}
	handle.guard.setValue(value);
}

void ValueDialWidget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	ScaleWidgetBase::updateColors(product, algorithm);
	backgroundRing.color = trackColor;
	valueRing.color = valueFillColor;
	takeArcFlag(backgroundRing);
	takeArcFlag(valueRing);
	const bool enabled = isEnabled();
	if(enabled)
	{
		// 13107 is a fifth of 0xFFFF and 6553 about a tenth, so the alpha doubles while the mouse
		// is inside; the rim takes the full amount.
		const uint16 alpha = (state & kStateMouseInside) ? 13107 : 6553;
		disc.fillColor = layOver(trackColor, valueFillColor, alpha);
		disc.strokeColor = layOver(trackColor, valueFillColor, 0xFFFF);
	}
	else
	{
		disc.fillColor = kInvisibleWhite;
		// The base class takes id 35 for the disabled handle frame too, so the rim matches the
		// pointer.
		disc.strokeColor = algorithm ? algorithm->getColorById(35) : 0;
	}
	for(DialRingParams& range : rangeRings)
		range.enabled = enabled;
	pointerColor = handleFrameColor;
	if(!rangeRings.empty())
	{
		rangeRings.front().color = valueFillColor;
		takeArcFlag(rangeRings.front());
	}
}

void ValueDialWidget::updateLayout(IProduct* product)
{
	if(product)
		updateGeometry(product);
}

void ValueDialWidget::updateState(IProduct* product, Colors::IAlgorithm*)
{
	if(!product)
		return;
	// Here the geometry follows only a pending value; layout changes come in through updateLayout.
	// The hidden flag is read again on each call with a product.
	if(product->isDirty(kPendingValue))
		updateGeometry(product);
	hidden = product->hasState(kStateHidden);
}

void ValueDialWidget::updateGeometry(IProduct* product)
{
	Rect gadget;
	product->getPartRect(Renderers::kGadgetPart, gadget);
	origin = Point(gadget.left, gadget.top);
	// The height does not enter: the dial is as wide as its gadget.
	const double width = std::max(0, gadget.getWidth());
	dialRect = {0, 0, width, double(std::max(0, gadget.getHeight()))};
	radius = width * 0.5;
	// Half the width serves in both directions, so in a gadget higher than wide the dial stands at
	// the top.
	center = {radius, radius};
	disc.center = center;
	disc.radius = 1.2 * radius;
	handle.center = center;
	// The length reaches the outer edge of the background ring. A width of 40 gives radius 20 and
	// length 17.5, and below a pointer 3 wide, from 3.5 to 8.75 off the centre.
	handle.length = (backgroundRing.widthFraction * 0.5 + backgroundRing.radiusFraction) * radius;
	pointerWidth = radius * backgroundRing.widthFraction;
	backgroundRing.updateAngles();
	valueRing.updateAngles();
	for(DialRingParams& range : rangeRings)
		range.updateAngles();
	// This angle counts clockwise from the top, a quarter turn on from the ring angles: 225
	// degrees at value 0, 360 or straight up at 0.5, and 495 at 1, which is the same as 135, lower
	// right.
	const double a = 5 * std::numbers::pi / 4 + normalizedOf(handle.getValue()) * 3 * std::numbers::pi / 2;
	auto along = [&](double length) {
		return Graphics::PointF{center.x + length * std::sin(a), center.y - length * std::cos(a)};
	};
	pointerStart = handle.start = along(0.2 * handle.length);
	pointerEnd = handle.end = along(0.5 * handle.length);
}

void ValueDialWidget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(hidden || !device)
		return;
	const double ox = origin.x, oy = origin.y;
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
		draw.setAntialias(true);
		// Paths come from the graphics library: without it no ring and no disc.
		// The rings are open arcs; the disc is a closed figure, filled.
		auto circlePath = [&](double r, double start, double end, bool filled) {
			IPtr<Graphics::IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
			if(!path)
				return path;
			if(IPtr<Graphics::IGraphicsPathSink> sink = owned(path->openSink()))
			{
				const Graphics::RectF box{ox + center.x - r, oy + center.y - r, 2 * r, 2 * r};
				const double first = start * std::numbers::pi / 180;
				// The figure begins where the arc does, so no stray line leads into it; cos and
				// sin take radians, while addArc gets the degrees unchanged.
				sink->beginFigure({box.x + r + r * std::cos(first), box.y + r + r * std::sin(first)}, filled);
				sink->addArc(box, start, end);
				sink->endFigure(filled);
			}
			return path;
		};
		auto drawRing = [&](const DialRingParams& ring) {
			if(!ring.isVisible())
				return;
			IPtr<Graphics::IGraphicsPath> path = circlePath(radius * ring.radiusFraction, ring.startAngle, ring.endAngle, false);
			if(!path)
				return;
			draw.setStrokeColor(ring.color);
			draw.setLineWidth(radius * ring.widthFraction);
			draw.setLineStyle(GTK::DashPattern::solid());
			draw.drawPath(path, Graphics::kDrawStroke, 0);
		};
		drawRing(backgroundRing);
		drawRing(valueRing);
		for(const DialRingParams& range : rangeRings)
			drawRing(range);
		if(IPtr<Graphics::IGraphicsPath> path = circlePath(0.625 * radius, 0, 360, true))
		{
			draw.setFillColor(disc.fillColor);
			draw.setStrokeColor(disc.strokeColor);
			draw.setLineWidth(0.04 * radius);
			draw.drawPath(path, Graphics::kDrawFillAndStroke, 0);
		}
		// The pointer needs no path, so it is drawn even without one, and it comes last to lie on
		// top of the disc.
		draw.setLineWidth(pointerWidth);
		draw.setStrokeColor(pointerColor);
		draw.setLineStyle(GTK::DashPattern::solid());
		draw.drawLine({ox + pointerStart.x, oy + pointerStart.y}, {ox + pointerEnd.x, oy + pointerEnd.y});
	});
}

} // namespace Quillmark::AppUI::Widgets
