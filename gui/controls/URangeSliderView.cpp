/*
 * Edits a low and a high value on one track with two handle sliders, a wheel overlay and presses
 * the view handles itself. build() creates the children and registers the view with the values, so
 * a change to either comes back through update() and redraws the track. A press is offered to the
 * children first; what they leave becomes a jump of the nearer handle or a drag of the whole
 * range. Positions run from 0 to 1, from the bottom when vertical, and are read afresh from the
 * values instead of being stored in the view.
 */
#include "gui/controls/URangeSliderView.h"

#include "base/FMessage.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/preferences/PreferenceManager.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace URangeSliderViewDetail {

// The track bitmap is cut into this many equal bands, which draw() picks by index: 0 the backdrop,
// 1 below the range, 2 the range, 3 the range when low and high are crossed, 4 above it.
constexpr int32 kBands = 5;

// NaN has to be caught before the clamp, which would hand it back unchanged. Infinities become 0
// too, so +infinity gives 0, while 1.2 gives 1.
double unit(double position)
{
	if(!std::isfinite(position))
		return 0;
	return std::clamp(position, 0.0, 1.0);
}

double positionOf(Binding::Value* value)
{
	return value ? unit(value->getNormalized()) : 0;
}

void setPosition(Binding::Value* value, double position)
{
	value->setNormalizedValue(float(unit(position)), true);
}

// The global slider mode at this press: 0 jump, 1 touch, 2 ramp, 3 relative.
int32 globalSliderMode()
{
	Preferences::IManager* manager = Preferences::getManager();
	std::optional<Preferences::Value> setting = manager ? manager->getValue(Preferences::sliderModePath()) : std::nullopt;
	return setting ? setting->getInt() : 0;
}

bool shiftAlone()
{
	return UController::instance().getModifiers() == 1;
}

// A new bitmap filled band by band with standard colours.
IPtr<UBitmap> generatedTrack(int32 width, int32 height, bool vertical)
{
	static const GTK::StandardColor colors[kBands] = {GTK::kBlackColor, GTK::kBlackColor, GTK::kLightBlueColor,
	                                                  GTK::kLightRedColor, GTK::kBlackColor};
	// A horizontal track of 100 by 20 becomes a bitmap of 100 by 100 with the bands stacked;
	// vertical bands lie side by side.
	const int32 bandWidth = std::max(width, 1);
	const int32 bandHeight = std::max(height, 1);
	IPtr<UBitmap> bitmap = owned(UBitmap::create(vertical ? bandWidth * kBands : bandWidth,
	                                             vertical ? bandHeight : bandHeight * kBands, 1.0));
	if(!bitmap)
		return nullptr;
	GTK::Offscreen device(bitmap);
	for(int32 band = 0; band < kBands; band++)
	{
		device.setBrush(GTK::Brush(GTK::Color(colors[band])));
		device.fillRect(vertical ? Rect(band * bandWidth, 0, (band + 1) * bandWidth, bandHeight)
		                         : Rect(0, band * bandHeight, bandWidth, (band + 1) * bandHeight));
	}
	return bitmap;
}

// A square handle of the slider's thickness in standard colour 18.
IPtr<UBitmap> generatedHandle(int32 size)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(std::max(size, 1), std::max(size, 1), 1.0));
	if(!bitmap)
		return nullptr;
	GTK::Offscreen device(bitmap);
	device.setBrush(GTK::Brush(GTK::Color(GTK::kBlueColor)));
	device.fillRect(Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()));
	return bitmap;
}

} // namespace URangeSliderViewDetail

using namespace URangeSliderViewDetail;

// ---- the overlay ----

int32 RangeSliderMouseWheelOverlay::notify(FMessage* message)
{
	if(!message || !message->getName() || std::strcmp(message->getName(), "Wheel") != 0 || !rangeView)
		return UView::notify(message);
	double distance = 0;
	message->getFloat("Distance", distance);
	int64 inverted = 0;
	message->getInt("Inverted", inverted);
	rangeView->handleWheel(float(distance), inverted != 0);
	return 1;
}

// ---- the range view ----

int32 URangeSliderView::handleStyle(int32 rangeStyle)
{
	// The two direction bits are passed on unchanged, so they must mean the same in USlider; the
	// others are translated one by one. The kRespect bits are dropped, as they concern the track
	// bitmap.
	int32 converted = rangeStyle & (kVertical | kHorizontal);
	if(rangeStyle & kNoReverse)
		converted |= USlider::kNoReverse;
	if(rangeStyle & kJump)
		converted |= USlider::kJump;
	if(rangeStyle & kRelative)
		converted |= USlider::kRelative;
	return converted | USlider::kMouseTransparent | USlider::kMessageLoop;
}

URangeSliderView::URangeSliderView(const Rect& rect, int32 rangeStyle, Binding::Value* low, UBitmap* lowBitmap,
                                   UBitmap* backgroundBitmap, Binding::Value* high, UBitmap* highBitmap,
                                   const Point& travelOffset)
: UView(rect, nullptr), style(rangeStyle), flags((rangeStyle & kNoReverse) ? kNoCrossing : 0), lowValue(low),
  highValue(high), lowHandle(lowBitmap), highHandle(highBitmap), background(backgroundBitmap), offset(travelOffset)
{
	// The skin's bitmap is kept as an attribute because build() may replace background with an
	// adapted one, and adaptBackground() has to start from the original.
	if(backgroundBitmap)
		setObject(kBitmapAttribute, backgroundBitmap, 2);
	build();
}

// The copy shares the values and bitmaps but not a press in progress: kPressing is cleared, since
// no mouse loop runs for the copy.
URangeSliderView::URangeSliderView(const URangeSliderView& other)
: UView(other), style(other.style), flags(other.flags & ~kPressing), lowValue(other.lowValue),
  highValue(other.highValue), lowHandle(other.lowHandle), highHandle(other.highHandle),
  background(other.background), offset(other.offset)
{
	// The copied attributes hold the skin's bitmap already; the children are this copy's own.
	build();
}

URangeSliderView::~URangeSliderView()
{
	// The values may outlive the view, so they must stop reporting to it before it goes.
	for(Binding::Value* value : {lowValue.get(), highValue.get()})
		if(value)
			value->removeDependent(static_cast<CmObject*>(this));
}

void URangeSliderView::build()
{
	if(!background)
		makeBackground();
	if(style & (kRespectHeight | kRespectWidth))
		adaptBackground();
	const Rect children(0, 0, getFrameRect().getWidth(), getFrameRect().getHeight());
	auto* wheel = new RangeSliderMouseWheelOverlay(children, this);

	IPtr<UBitmap> generated;
	// The high handle falls back to the low one's bitmap, and that to a generated square as thick
	// as the track.
	UBitmap* handle = lowHandle;
	if(!handle)
	{
		generated = generatedHandle(isVertical() ? getWidth() : getHeight());
		handle = generated;
	}
	const int32 converted = handleStyle(style);
	lowSlider = new UBitmapSlider(children, converted, lowValue, handle, nullptr, Point(0, 0));
	highSlider = new UBitmapSlider(children, converted, highValue, highHandle ? highHandle : handle, nullptr, Point(0, 0));
	// A slider given no value brings its own, which the view then shares, so both ends have
	// something to read and watch.
	if(!lowValue)
		lowValue = lowSlider->getValue();
	if(!highValue)
		highValue = highSlider->getValue();
	lowValue->addDependent(static_cast<CmObject*>(this));
	if(highValue != lowValue)
		highValue->addDependent(static_cast<CmObject*>(this));
	addView(lowSlider);
	addView(highSlider);
	overlay = wheel;
	addView(overlay);
}

void URangeSliderView::makeBackground()
{
	background = generatedTrack(getWidth(), isVertical() ? getWidth() : getHeight(), isVertical());
}

void URangeSliderView::adaptBackground()
{
	const int32 frameWidth = getFrameRect().getWidth();
	const int32 frameHeight = getFrameRect().getHeight();
	// Every adaptation starts from the skin's bitmap.
	UBitmap* source = background;
	if(FStringIDAttribute* stored = find(kBitmapAttribute))
		if(auto* skin = castTo<UBitmap>(stored->getObject()))
			source = skin;
	if(!source || (source->getWidth() == frameWidth && source->getHeight() == kBands * frameHeight))
		return;
	IPtr<UBitmap> current(source);
	if((style & kRespectHeight) && frameHeight > 0)
	{
		// Bands are stretched one at a time, so each keeps its caps and none runs into its
		// neighbour. A bitmap 100 high has bands of 20 and caps of 9, which leaves 2 rows to
		// stretch.
		const int32 band = source->getHeight() / kBands;
		// End caps of min(16, height / 10 - 1), none when that is below 0.
		const int32 cap = std::max(0, std::min(16, source->getHeight() / 10 - 1));
		IPtr<UBitmap> stretched = owned(UBitmap::create(source->getWidth(), kBands * frameHeight, 1.0));
		if(stretched && band > 0)
		{
			GTK::Offscreen device(stretched);
			for(int32 k = 0; k < kBands; k++)
			{
				IPtr<UBitmap> part = owned(source->createSection(Rect(0, k * band, source->getWidth(), (k + 1) * band)));
				const Rect destination(0, k * frameHeight, source->getWidth(), (k + 1) * frameHeight);
				if(part)
					GTK::ImageTiling::draw(device, part, GTK::ImageTiling::kThreePartsVerti, destination, destination,
					                       Rect(0, cap, 0, cap));
			}
			current = stretched;
		}
	}
	if((style & kRespectWidth) && frameWidth > 0 && current)
	{
		const int32 cap = std::max(0, std::min(16, current->getWidth() / 2 - 1));
		IPtr<UBitmap> widened = owned(UBitmap::create(frameWidth, current->getHeight(), 1.0));
		if(widened)
		{
			GTK::Offscreen device(widened);
			const Rect destination(0, 0, frameWidth, current->getHeight());
			GTK::ImageTiling::draw(device, current, GTK::ImageTiling::kThreePartsHoriz, destination, destination,
			                       Rect(cap, 0, cap, 0));
			current = widened;
		}
	}
	background = current;
}

bool URangeSliderView::setValues(Binding::Value* newLow, Binding::Value* newHigh)
{
	if(!lowValue || !highValue || !newLow || !newHigh || !lowSlider || !highSlider)
		return false;
	for(Binding::Value* old : {lowValue.get(), highValue.get()})
		old->removeDependent(static_cast<CmObject*>(this));
	lowSlider->setValue(newLow);
	highSlider->setValue(newHigh);
	lowValue = newLow;
	highValue = newHigh;
	lowValue->addDependent(static_cast<CmObject*>(this));
	if(highValue != lowValue)
		highValue->addDependent(static_cast<CmObject*>(this));
	invalid();
	return true;
}

double URangeSliderView::lowPosition() const
{
	return positionOf(lowValue);
}

double URangeSliderView::highPosition() const
{
	return positionOf(highValue);
}

double URangeSliderView::trackLength() const
{
	return isVertical() ? getHeight() : getWidth();
}

double URangeSliderView::along(const Point& where) const
{
	return isVertical() ? double(getHeight()) - where.y : double(where.x);
}

void URangeSliderView::update(CmObject* changed, int32 message)
{
	if(changed && (changed == lowValue.get() || changed == highValue.get()))
	{
		// While the user drags with "no-reverse", one handle pushes the other along.
		if((flags & kPressing) && (flags & kNoCrossing))
		{
			// Both tests are strict, so the pushing stops once the two are equal. With low at 0.7
			// and high at 0.6, a change of low takes high to 0.7, a change of high takes low to
			// 0.6.
			const double low = lowPosition();
			const double high = highPosition();
			if(changed == lowValue.get() && high < low)
				setPosition(highValue, low);
			else if(changed == highValue.get() && low > high)
				setPosition(lowValue, high);
		}
		if(message == kChanged)
			invalid();
	}
	UView::update(changed, message);
}

int32 URangeSliderView::draw(const Rect& updateRect)
{
	if(!background)
		return 0;
	GTK::PortDevice device(this);
	const int32 bitmapWidth = background->getWidth();
	const int32 bitmapHeight = background->getHeight();
	const double low = lowPosition();
	const double high = highPosition();
	const int32 crossed = low > high ? 1 : 0;
	if(!isVertical())
	{
		// With width 200, offset 10, low 0.25 and high 0.75, travel is 180, lowX 55 and highX 145.
		// On a bitmap 200 wide, bands 1, 2 and 4 cover 10 to 55, 55 to 145 and 145 to 190.
		const int32 S = bitmapHeight / kBands;
		const double travel = double(getWidth()) - 2.0 * offset.x;
		const int32 lowX = Binding::truncateToInt32(travel * low + offset.x);
		const int32 highX = Binding::truncateToInt32(travel * high + offset.x);
		// Sorted so that the bands stay in left-to-right order when the values are crossed; just
		// the middle band's index changes, from 2 to 3.
		const int32 a = std::min(lowX, highX);
		const int32 b = std::max(lowX, highX);
		device.drawBitmap(background, Rect(0, 0, bitmapWidth, S), updateRect, 0);
		auto band = [&](int32 k, int32 left, int32 right) {
			if(right > left)
				device.drawBitmap(background, Rect(left, k * S, right, (k + 1) * S), Rect(left, 0, right, S), 0);
		};
		band(1, offset.x, a);
		band(2 + crossed, a, b);
		band(4, b, bitmapWidth - offset.x);
	}
	else
	{
		const int32 S = bitmapWidth / kBands;
		const int32 height = getHeight();
		const double travel = double(height) - 2.0 * offset.y;
		const int32 lowY = height - Binding::truncateToInt32(travel * low + offset.y);
		const int32 highY = height - Binding::truncateToInt32(travel * high + offset.y);
		const int32 a = std::max(lowY, highY); // the lower end on screen
		const int32 b = std::min(lowY, highY);
		device.drawBitmap(background, Rect(0, 0, S, bitmapHeight), updateRect, 0);
		auto band = [&](int32 k, int32 top, int32 bottom) {
			if(bottom > top)
				device.drawBitmap(background, Rect(k * S, top, (k + 1) * S, bottom), Rect(0, top, S, bottom), 0);
		};
		band(1, a, bitmapHeight - offset.y);
		band(2 + crossed, b, a);
		band(4, offset.y, b);
	}
	if(!lowValue->isEnabled() && !highValue->isEnabled())
	{
		GTK::Color dim(GTK::kBlackColor);
		dim.alpha = kDimAlpha;
		device.setBrush(GTK::Brush(dim));
		device.fillRect(updateRect);
	}
	return UView::draw(updateRect);
}

bool URangeSliderView::onMouseDown(const Point& where)
{
	// The press flag goes on every way out.
	flags |= kPressing;
	// The drag loop runs pending events, which may release the view; this reference keeps it alive
	// until the flag is cleared.
	IPtr<URangeSliderView> keep(this);
	const bool taken = pressed(where);
	flags &= ~kPressing;
	return taken;
}

bool URangeSliderView::pressed(const Point& where)
{
	if(!lowSlider || !highSlider)
		return false;
	// One disabled value is enough to swallow the press, whereas draw() dims the track when both
	// are.
	if(!lowValue->isEnabled() || !highValue->isEnabled())
		return true;
	const double l = lowPosition();
	const double h = highPosition();
	const double L = trackLength();
	const double t = along(where);
	// The midpoint between the handles decides. With L 200, l 0.2 and h 0.6 it is at 80: a press
	// at 50 picks low, one at 120 picks high. With l and h swapped, the press at 50 picks high,
	// which then is the nearer one.
	const bool pickLow = (t < L * (l + h) * 0.5) == (l <= h);
	if(UControl::isResetToDefaultModifier())
	{
		(pickLow ? lowSlider : highSlider)->onMouseDown(where);
		return true;
	}
	// Children come first: a press on a handle belongs to its slider and must not start a range
	// drag as well.
	if(UView::onMouseDown(where))
		return true;

	const double width = getWidth();
	const double height = getHeight();
	const double fraction = isVertical() ? 1.0 - where.y / height : where.x / width;
	const bool inside = std::isfinite(fraction) && fraction > std::min(l, h) && fraction < std::max(l, h);
	const double u = lowSlider->getHandleSize() / 2.0;
	const double travel = L - 2 * u;
	// No travel left beside the handles: nothing to move.
	if(travel <= 0)
		return true;
	// Half a handle is left out at both ends: with L 200 and a handle of 20, u is 10 and travel
	// 180, so x 55 gives 0.25. c uses the same scale across the track, where just its change
	// counts.
	const double s = isVertical() ? 1.0 - (where.y - u) / travel : (where.x - u) / travel;
	const double c = isVertical() ? (where.x - u) / travel : 1.0 - (where.y - u) / travel;
	lowValue->beginEdit();
	highValue->beginEdit();
	// A press between the handles drags the range whatever the style. Elsewhere kJump forces a
	// jump; without it, a global mode other than 0, or kRelative, makes it a drag.
	const bool drag = inside || (!(style & kJump) && (globalSliderMode() != 0 || (style & kRelative)));
	if(!drag)
	{
		setPosition(pickLow ? lowValue : highValue, s);
		lowValue->endEdit(true);
		highValue->endEdit(true);
		// The jumped handle lies under the pointer now and carries the drag on.
		UView::onMouseDown(where);
		return true;
	}
	rangeDrag(s, c, l, h, u, travel);
	if(lowValue)
		lowValue->endEdit(true);
	if(highValue)
		highValue->endEdit(true);
	return true;
}

// Movement along the track shifts both ends alike; movement across it, at a quarter of the rate,
// narrows or widens the range by moving them in opposite directions.
void URangeSliderView::rangeDrag(double s, double c, double l, double h, double u, double travel)
{
	UController& controller = UController::instance();
	// The loop ends with the button, and when the window goes or closes (a closed window keeps
	// its views, detached).
	while(controller.getMouseButtons() != 0 && !controller.isQuitting() && getWindow() && isAttached())
	{
		// Handling events can take the window away or detach the view, so both are tested again
		// before the mouse is read.
		controller.processPendingEvents();
		if(!getWindow() || !isAttached())
			break;
		Point mouse;
		if(!getMouseLocation(mouse))
			continue;
		double a = isVertical() ? 1.0 - (mouse.y - u) / travel : (mouse.x - u) / travel;
		double across = isVertical() ? (mouse.x - u) / travel : 1.0 - (mouse.y - u) / travel;
		// Shift alone moves a tenth of the way, counted from where the press began (counted
		// from the low value, a Shift press would move the range without the mouse moving).
		if(shiftAlone())
		{
			a = (a - s) / 10 + s;
			across = (across - c) / 10 + c;
		}
		const double dA = a - s;
		const double dC = across * 0.25 - c * 0.25;
		if(dA == 0 && dC == 0)
			continue;
		// Computed from the values at the press, not from the last step, so a range squeezed at an
		// end of the track regains its width when the pointer comes back. From 0.2 and 0.6, dA 0.1
		// and dC 0.05 give 0.35 and 0.65.
		double newLow = l + dA + dC;
		double newHigh = h + dA - dC;
		if((style & kNoReverse) && newLow > newHigh)
			newLow = newHigh = (newLow + newHigh) / 2;
		setPosition(lowValue, newLow);
		setPosition(highValue, newHigh);
	}
}

void URangeSliderView::handleWheel(float distance, bool inverted)
{
	if(!lowValue->isEnabled() || !highValue->isEnabled())
		return;
	double d = std::isfinite(distance) ? distance : 0;
	if(!inverted)
		d = -d;
	// A distance of 3, not inverted, moves the handle by -0.03, or by -0.006 with Shift alone.
	const double factor = shiftAlone() ? 0.002 : 0.01;
	const double l = lowPosition();
	const double h = highPosition();
	if((style & kNoReverse) && h < l)
		return;
	Point mouse;
	getMouseLocation(mouse);
	const double t = along(mouse);
	const bool moveLow = (l > h) != (trackLength() * (h + l) * 0.5 > t);
	Binding::Value* value = moveLow ? lowValue : highValue;
	double v = d * factor + (moveLow ? l : h);
	// The handle stops at the other one instead of pushing it: with high at 0.6, low at 0.58 plus
	// a step of 0.03 ends at 0.6.
	if(style & kNoReverse)
		v = moveLow ? std::clamp(v, 0.0, h) : std::clamp(v, l, 1.0);
	value->beginEdit();
	setPosition(value, v);
	value->endEdit(true);
}

} // namespace Quillmark
