#include "gui/views/UDrawnScale.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace DrawnScaleDetail {

constexpr GTK::StandardColor kLevelColor = GTK::StandardColor(16);
constexpr GTK::StandardColor kRestColor = GTK::StandardColor(0);
// The value's type bit that turns the scale's direction round.
constexpr int32 kInvertedType = 0x4;
constexpr uint32 kShift = 0x1;

// A product of a float and an extent as an integer in 0..extent (NaN counts as 0).
int32 clampedProduct(double product, int32 extent)
{
	if(!(product > 0))
		return 0;
	if(product >= double(extent))
		return extent;
	return int32(product);
}

int32 stepped(int32 position, int32 step)
{
	return position - position % step;
}

} // namespace DrawnScaleDetail

// ---- UDrawnScale ----

UDrawnScale::UDrawnScale(const Rect& rect, Binding::Value* value, Binding::Value* peak, int32 style)
: UControl(rect, nullptr, value, style)
{
	setPeakValue(peak);
}

UDrawnScale::UDrawnScale(const UDrawnScale& other) : UControl(other), pixelStep(other.pixelStep)
{
	setPeakValue(other.peakValue.get());
}

UDrawnScale::~UDrawnScale()
{
	forgetPeakValue();
}

void UDrawnScale::forgetPeakValue()
{
	if(IPtr<Binding::Value> old = peakValue)
	{
		peakValue.reset();
		old->removeDependent(static_cast<CmObject*>(this));
	}
}

void UDrawnScale::setPeakValue(Binding::Value* value)
{
	if(value == peakValue.get())
		return;
	forgetPeakValue();
	peakValue = value;
	if(peakValue)
		peakValue->addDependent(static_cast<CmObject*>(this));
}

float UDrawnScale::getNormalizedValue()
{
	Binding::Value* value = getValue();
	return value ? value->getNormalized() : 0.f;
}

float UDrawnScale::getNormalizedPeak()
{
	return peakValue ? peakValue->getNormalized() : 0.f;
}

int32 UDrawnScale::extent() const
{
	return (getStyle() & kScaleVertical) ? getHeight() : getWidth();
}

int32 UDrawnScale::steppedPosition(float normalized) const
{
	const int32 length = std::max(extent(), 0);
	return DrawnScaleDetail::stepped(DrawnScaleDetail::clampedProduct(double(normalized) * length, length), getPixelStep());
}

int32 UDrawnScale::getValuePosition()
{
	const int32 q = steppedPosition(getNormalizedValue());
	return (getStyle() & kScaleVertical) ? getHeight() - q : q;
}

int32 UDrawnScale::draw(const Rect& updateRect)
{
	using namespace DrawnScaleDetail;
	const int32 w = getWidth(), h = getHeight();
	const bool vertical = (getStyle() & kScaleVertical) != 0;
	const int32 s = getPixelStep();
	GTK::PortDevice port(this);
	const int32 q = steppedPosition(getNormalizedValue());
	const Rect level = vertical ? Rect(0, h - q, w, h) : Rect(0, 0, q, h);
	const Rect rest = vertical ? Rect(0, 0, w, h - q) : Rect(q, 0, w, h);
	if(!level.isEmpty())
	{
		port.setBrushColor(kLevelColor);
		port.fillRect(level);
	}
	if(!rest.isEmpty())
	{
		port.setBrushColor(kRestColor);
		port.fillRect(rest);
	}
	const float peak = getNormalizedPeak();
	if(peakValue && peak > 0)
	{
		const int32 p = steppedPosition(peak);
		const Rect marker = vertical ? Rect(0, h - p, w, std::min(h - p + s, h)) : Rect(p, 0, std::min(p + s, w), h);
		if(!marker.isEmpty())
		{
			port.setBrushColor(kLevelColor);
			port.fillRect(marker);
		}
	}
	return UControl::draw(updateRect);
}

bool UDrawnScale::onMouseDown(const Point& where)
{
	using namespace DrawnScaleDetail;
	Binding::Value* bound = getValue();
	if(!bound || !bound->isEnabled() || !(getStyle() & kScaleEditable))
		return true;
	const bool vertical = (getStyle() & kScaleVertical) != 0;
	const int64 length = vertical ? getHeight() : getWidth();
	// An empty scale has no positions to edit.
	if(length <= 0)
		return true;
	IPtr<UDrawnScale> keep(this);
	IPtr<Binding::Value> value(bound);
	UController& controller = UController::instance();
	const int64 minimum = value->getMin();
	const int64 range = int64(value->getMax()) - minimum;
	const bool inverted = (value->getType() & kInvertedType) != 0;
	int64 current = int64(value->getValue()) - minimum;
	int64 anchor = current;
	value->beginEdit();
	Point mouse = where;
	for(;;)
	{
		int64 position = 0;
		if(vertical)
			position = (inverted ? (int64(mouse.y) + 1) : (length - mouse.y)) * range / length;
		else
		{
			const double halves = double(mouse.x) / double(length) * 2.0 * double(range) + 1.0;
			const int64 r = int64(std::clamp(halves, -9.0e18, 9.0e18)) / 2;
			position = inverted ? range - r : r;
		}
		const bool fine = (controller.getModifiers() & kShift) != 0;
		if(fine)
			position = anchor + (position - anchor) / 10;
		const int64 c = int64(value->constrain(saturateInt32(position + minimum))) - minimum;
		if(!fine)
			anchor = c;
		if(c != current)
		{
			value->performEdit(saturateInt32(c + minimum));
			current = c;
		}
		getMouseLocation(mouse);
		controller.processPendingEvents();
		// A release that never comes must not keep the loop: it ends with the window too. A
		// closed window keeps its views, but detached.
		if(controller.getMouseButtons() == 0 || !getWindow() || !isAttached() || controller.isQuitting())
			break;
	}
	value->endEdit(true);
	return true;
}

void UDrawnScale::update(CmObject* changed, int32 message)
{
	UControl::update(changed, message);
	if(!changed || changed != static_cast<CmObject*>(peakValue.get()))
		return;
	if(message == 2)
	{
		forgetPeakValue();
		return;
	}
	if(message == 1)
		redrawRect(getClientBounds());
}

int32 UDrawnScale::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
		return 0;
	return UControl::notify(message);
}

// ---- UBitmapScale ----

UBitmapScale::UBitmapScale(const Rect& rect, Binding::Value* value, Binding::Value* peak, int32 style, UBitmap* level,
                           UBitmap* rest, const Point& offset)
: UDrawnScale(rect, value, peak, style), restOffset(offset)
{
	if(level)
		levelBitmap = owned(new UScaledBitmapPtr(level));
	if(rest)
		restBitmap = owned(new UScaledBitmapPtr(rest));
	if(style & kScaleFitBitmaps)
	{
		if(levelBitmap)
			levelBitmap->setSize(getWidth(), getHeight());
		if(restBitmap)
			restBitmap->setSize(getWidth(), getHeight());
	}
}

UBitmapScale::UBitmapScale(const UBitmapScale& other)
: UDrawnScale(other), peakNorm(other.peakNorm), valueNorm(other.valueNorm), drawnLevel(other.drawnLevel),
  drawnPeak(other.drawnPeak), restOffset(other.restOffset)
{
	if(other.levelBitmap)
	{
		levelBitmap = owned(new UScaledBitmapPtr(other.levelBitmap->getSource()));
		levelBitmap->setSize(other.levelBitmap->getWidth(), other.levelBitmap->getHeight());
	}
	if(other.restBitmap)
	{
		restBitmap = owned(new UScaledBitmapPtr(other.restBitmap->getSource()));
		restBitmap->setSize(other.restBitmap->getWidth(), other.restBitmap->getHeight());
	}
}

UBitmapScale::~UBitmapScale() = default;

void UBitmapScale::refreshNorms()
{
	valueNorm = getNormalizedValue();
	peakNorm = getNormalizedPeak();
}

Point UBitmapScale::levelHandleSize() const
{
	if(!levelBitmap)
		return Point(0, 0);
	return Point(levelBitmap->getWidth(), levelBitmap->getHeight());
}

int32 UBitmapScale::levelOf(float normalized) const
{
	const Point size = levelHandleSize();
	if(size.x <= 0 || size.y <= 0)
		return 0;
	const bool vertical = (getStyle() & kScaleVertical) != 0;
	const int32 length = vertical ? size.y : size.x;
	const double x = vertical ? (1.0 - double(normalized)) * size.y : double(normalized) * size.x;
	const int32 level = DrawnScaleDetail::clampedProduct(std::floor(x + 0.5), length);
	return DrawnScaleDetail::stepped(level, getPixelStep());
}

int32 UBitmapScale::peakOf(float normalized, const Point& bitmapSize) const
{
	if(bitmapSize.x <= 0 || bitmapSize.y <= 0)
		return 0;
	const bool vertical = (getStyle() & kScaleVertical) != 0;
	const int32 length = vertical ? bitmapSize.y : bitmapSize.x;
	const double x = vertical ? (1.0 - double(normalized)) * bitmapSize.y : double(normalized) * bitmapSize.x;
	return DrawnScaleDetail::stepped(DrawnScaleDetail::clampedProduct(std::floor(x + 0.5), length), getPixelStep());
}

int32 UBitmapScale::getValuePosition()
{
	if(!levelBitmap)
		return UDrawnScale::getValuePosition();
	return levelOf(getNormalizedValue());
}

int32 UBitmapScale::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	UBitmap* level = levelBitmap ? levelBitmap->getBitmapForScale(port.getScale()) : nullptr;
	if(!level)
		return UDrawnScale::draw(updateRect);
	const bool vertical = (getStyle() & kScaleVertical) != 0;
	const int32 w = getWidth();
	const int32 s = getPixelStep();
	const Point size = levelHandleSize();
	const int32 bw = size.x, bh = size.y;
	if(valueNorm < 0)
		refreshNorms();
	const int32 l = levelOf(valueNorm);
	drawnLevel = l;
	const Rect levelPart = vertical ? Rect(0, l, bw, bh) : Rect(0, 0, l, bh);
	if(!levelPart.isEmpty())
		port.drawBitmap(level, levelPart, levelPart, 0);
	const Rect restPart = vertical ? Rect(0, 0, bw, l) : Rect(l, 0, w, bh);
	if(!restPart.isEmpty() && restBitmap)
		if(UBitmap* rest = restBitmap->getBitmapForScale(port.getScale()))
		{
			const Rect source(restPart.left + restOffset.x, restPart.top + restOffset.y, restPart.right + restOffset.x,
			                  restPart.bottom + restOffset.y);
			port.drawBitmap(rest, source, restPart, 0);
		}
	if(getPeakValue())
	{
		if(peakNorm < 0)
			refreshNorms();
		const int32 p = peakOf(peakNorm, size);
		drawnPeak = p;
		if(vertical ? p < bh : p < bw)
		{
			const Rect slice = vertical ? Rect(0, p, bw, std::min(p + s, bh)) : Rect(p - s, 0, p, bh);
			if(!slice.isEmpty())
				port.drawBitmap(level, slice, slice, 0);
		}
	}
	return UControl::draw(updateRect);
}

void UBitmapScale::invalidatePeakSlice(int32 position)
{
	const int32 s = getPixelStep();
	if(getStyle() & kScaleVertical)
		invalidRect(Rect(0, position, getWidth(), position + s));
	else
		invalidRect(Rect(position - s, 0, position, getHeight()));
}

void UBitmapScale::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed && changed == static_cast<CmObject*>(getValue()))
	{
		valueNorm = getNormalizedValue();
		updateFromValue();
		if(levelBitmap)
		{
			const int32 l = levelOf(valueNorm);
			if(l != drawnLevel)
			{
				// Only the band between the old and the new level changes; before the first
				// draw there is no old level.
				const int32 low = std::min(drawnLevel, l), high = std::max(drawnLevel, l);
				const bool vertical = (getStyle() & kScaleVertical) != 0;
				if(drawnLevel < 0)
					invalidRect(getClientBounds());
				else
					invalidRect(vertical ? Rect(0, low, getWidth(), high) : Rect(low, 0, high, getHeight()));
				drawnLevel = l;
			}
		}
		return;
	}
	if(message == 1 && changed && changed == static_cast<CmObject*>(getPeakValue()))
	{
		peakNorm = getNormalizedPeak();
		if(levelBitmap)
		{
			const int32 p = peakOf(peakNorm, levelHandleSize());
			if(p != drawnPeak)
			{
				invalidatePeakSlice(p);
				if(drawnPeak >= 0)
					invalidatePeakSlice(drawnPeak);
				drawnPeak = p;
			}
		}
		return;
	}
	UDrawnScale::update(changed, message);
}

bool UBitmapScale::onSized(const Rect& oldClient)
{
	if(getStyle() & kScaleFitBitmaps)
	{
		if(levelBitmap)
			levelBitmap->setSize(getWidth(), getHeight());
		if(restBitmap)
			restBitmap->setSize(getWidth(), getHeight());
	}
	return UDrawnScale::onSized(oldClient);
}

} // namespace Quillmark
