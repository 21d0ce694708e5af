/*
 * Draws a knob as a ring cached in a bitmap and turns mouse drags into value changes. A change in
 * a watched value reaches update, which drops the bitmap and invalidates the knob; the next
 * drawBackground renders it anew through renderRing. Setters drop it too, without asking for a
 * redraw. A press inside the circle enters runDrag, which stays in its own event loop until the
 * drag ends and writes normalized values back. Inversion is applied on reading in
 * getNormalizedValue, so each write in the drag has to undo it.
 */
#include "gui/views/URingKnob.h"

#include "base/FMessage.h"
#include "graphics/UBitmap.h"
#include "graphics/UColorCacheBase.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/app/UController.h"
#include "gui/controls/UHoverPad.h"
#include "gui/values/UColorValue.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmark {

namespace URingKnobDetail {

constexpr float kPi = std::numbers::pi_v<float>;
// The ring starts at the lower left and runs clockwise through three quarters of a turn.
constexpr float kRingStart = 3 * kPi / 4;
constexpr float kRingSweep = 3 * kPi / 2;
// Also the middle of the ring: 135 degrees plus half of the 270 degree sweep is 270, so a centred
// arc has no length at value 0.5.
constexpr float kTwelveOClock = 3 * kPi / 2;
constexpr uint32 kRightButton = 4;
constexpr uint32 kShift = 1;
constexpr uint32 kOption = 2;
constexpr float kLinearScale = 0.005f;
constexpr float kFineScale = 0.0005f;
constexpr uint32 kAttachAll = 0xF00;

GTK::Color hoverColorOf(const GTK::Color& ring)
{
	// One cache shared by all ring knobs, kept between calls.
	static UColorCacheScaleSV cache(0.2f, 2.0f);
	return cache.getCachedColor(ring);
}

IPtr<UScaledBitmapPtr> handleOf(UBitmap* bitmap)
{
	return bitmap ? owned(new UScaledBitmapPtr(bitmap)) : IPtr<UScaledBitmapPtr>();
}

IPtr<UScaledBitmapPtr> copyOf(const UScaledBitmapPtr* other)
{
	// The copy shares the source bitmap but has a size of its own, so resizing one knob leaves the
	// other's pictures alone.
	if(!other)
		return {};
	IPtr<UScaledBitmapPtr> copy = owned(new UScaledBitmapPtr(other->getSource()));
	copy->setSize(other->getWidth(), other->getHeight());
	return copy;
}

// The pie of the ring's arc; nothing for an arc without sweep.
void fillPie(GTK::IDevice& device, const Rect& bounds, float start, float sweep)
{
	if(sweep > 0)
		device.fillArc(bounds, start, sweep, false);
}

} // namespace URingKnobDetail

URingKnob::URingKnob(const Rect& rect, Binding::Value* value, Binding::Value* left, Binding::Value* right,
                     Binding::Value* alternative, int32 style, UBitmap* overlayBitmap, UBitmap* handleBitmap,
                     UBitmap* backgroundBitmap, UBitmap* strip)
: UBitmapKnob(rect, style, value, handleBitmap, backgroundBitmap, Point(0, 0)), leftValue(left), rightValue(right),
  alternativeValue(alternative), overlay(URingKnobDetail::handleOf(overlayBitmap)),
  filmStrip(URingKnobDetail::handleOf(castTo<UFilmStrip>(strip)))
{
	watch(leftValue);
	watch(rightValue);
	watch(alternativeValue);
	if(getStyle() & kRollover)
		makeHover();
	// Virtual calls made in the base constructor do not reach this class, so the square has to be
	// worked out here, before its width is used for the bitmap size.
	updateClientRect();
	// The square's own size: a centred square does not start at the frame's corner.
	const Rect& client = getClientRect();
	setBitmapSize(Point(client.getWidth(), client.getHeight()));
}

URingKnob::URingKnob(const URingKnob& other)
: UBitmapKnob(other), leftValue(other.leftValue), rightValue(other.rightValue),
  alternativeValue(other.alternativeValue), ringColorValue(other.ringColorValue),
  overlay(URingKnobDetail::copyOf(other.overlay.get())), filmStrip(URingKnobDetail::copyOf(other.filmStrip.get())),
  backColor(other.backColor), disabledColor(other.disabledColor), ringColor(other.ringColor),
  reverseColor(other.reverseColor), innerRadius(other.innerRadius), innerSizePercent(other.innerSizePercent),
  single(other.single)
{
	// Copying the pointers does not register the copy as a dependent; each knob registers for
	// itself and its destructor takes back the same registrations.
	watch(leftValue);
	watch(rightValue);
	watch(alternativeValue);
	watch(ringColorValue);
	// The view copy brings no children: the pad of the original stays the original's.
	if(other.hoverValue)
		makeHover();
}

URingKnob::~URingKnob()
{
	unwatch(leftValue);
	unwatch(rightValue);
	unwatch(alternativeValue);
	unwatch(ringColorValue);
	if(hoverValue)
	{
		unwatch(hoverValue);
		// The value is reference counted and may outlive the knob, so it must not keep a listener
		// that points here.
		hoverValue->setListener(nullptr, 0, false);
	}
}

void URingKnob::watch(Binding::Value* value)
{
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
}

void URingKnob::unwatch(Binding::Value* value)
{
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
}

bool URingKnob::watches(CmObject* changed) const
{
	if(!changed)
		return false;
	for(const Binding::Value* value : {getValue(), leftValue.get(), rightValue.get(), alternativeValue.get(),
	                                   static_cast<Binding::Value*>(ringColorValue.get()), hoverValue.get()})
		if(value && changed == static_cast<const CmObject*>(value))
			return true;
	return false;
}

// A change of hoverValue comes back through update, which drops the ring so that renderRing can
// add or remove the marker.
void URingKnob::makeHover()
{
	hoverValue = owned(new Binding::Value);
	hoverValue->setListener(static_cast<IDependent*>(static_cast<FObject*>(this)), 0, false);
	watch(hoverValue);
	hoverPad = new UHoverPad(getClientBounds(), hoverValue, 0, 0, 0, 1);
	hoverPad->setAttachFlags(URingKnobDetail::kAttachAll);
	addView(hoverPad);
}

void URingKnob::setRingColorValue(UColorValue* value)
{
	if(value == ringColorValue.get())
		return;
	// The old value is left while the member still holds it; assigning first could release its
	// last reference.
	unwatch(ringColorValue);
	ringColorValue = value;
	watch(ringColorValue);
	dropRing();
}

void URingKnob::dropRing()
{
	ringBitmap.reset();
}

// Keeps the size as a whole percentage, so that the disc scales with later size changes. With
// width 40 and radius 20, 25 pixels give 62.5, cut to 62 percent, and an inner radius of 12.4, cut
// to 12.
void URingKnob::setInnerSize(int32 pixels)
{
	const int32 width = getClientRect().getWidth();
	// A knob without width keeps the part it has: there is nothing to take a part of.
	if(pixels > 0 && width > 0)
		innerSizePercent = int32(double(pixels) / width * 100);
	innerRadius = int32(innerSizePercent * getRadius() * 0.01);
	// The inset depends on the inner radius and has to follow it: radius 20, a handle 6 high and
	// inner radius 12 give 20 + 3 - 12 = 11.
	if(UScaledBitmapPtr* handle = getHandleBitmap())
		setHandleInset(getRadius() + handle->getHeight() / 2 - innerRadius);
	dropRing();
}

void URingKnob::setBitmapSize(const Point& size)
{
	UBitmapKnob::setBitmapSize(size);
	if(overlay)
		overlay->setSize(size.x, size.y);
	if(filmStrip)
		filmStrip->setSize(size.x, size.y);
	// Only the width counts. A width of 40 gives radius 20 and, at the default 75 percent, an
	// inner radius of 15.
	setRadius(size.x / 2);
	innerRadius = int32((size.x / 2) * innerSizePercent * 0.01);
	if(UScaledBitmapPtr* handle = getHandleBitmap())
		setHandleInset(size.x / 2 + handle->getHeight() / 2 - innerRadius);
	dropRing();
}

float URingKnob::getNormalizedValue(Binding::Value* value)
{
	const float position = value->getNormalized();
	// Position 0.25 reads as 0.75 on an inverted knob, for the ring, the film strip and the drag
	// alike.
	return (getStyle() & kInvert) ? 1.0f - position : position;
}

void URingKnob::updateClientRect()
{
	const Rect& frame = getFrameRect();
	const int32 w = frame.getWidth(), h = frame.getHeight();
	// The largest square that fits: a frame of 100 by 60 gives a side of 60, from x = 20 to 80
	// when centred and from 0 to 60 otherwise.
	const int32 side = std::min(w, h);
	if(getStyle() & kScaleCenter)
		setClientRect(Rect((w - side) / 2, (h - side) / 2, (w - side) / 2 + side, (h - side) / 2 + side));
	else
		setClientRect(Rect(0, 0, side, side));
}

void URingKnob::update(CmObject* changed, int32 message)
{
	// The ring goes before the base class handles the message, so a redraw started there cannot
	// show the old one.
	if(message == 1 && watches(changed))
	{
		dropRing();
		invalidRect(getClientBounds());
	}
	UBitmapKnob::update(changed, message);
}

// Paints in layers, each over the last: background, value arc, hover marker, centre disc, overlay.
// The order matters because the arc and marker are full pies that become a ring only when the disc
// covers their middle.
UBitmap* URingKnob::renderRing(double scale)
{
	using namespace URingKnobDetail;
	const Rect bounds = getClientBounds();
	if(bounds.isEmpty())
		return nullptr;
	UBitmap* ring = UBitmap::create(bounds.getWidth(), bounds.getHeight(), scale > 0 ? scale : 1.0);
	if(!ring)
		return nullptr;
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(ring));
	const int32 style = getStyle();
	const int32 radius = getRadius();
	Binding::Value* bound = getValue();
	const GTK::Brush stateBrush(bound->isEnabled() ? backColor : disabledColor, true);

	if(!(style & kNoBackground))
	{
		UScaledBitmapPtr* background = getBackgroundBitmap();
		UBitmap* backgroundBitmap = background ? background->getBitmapForScale(device->getScale()) : nullptr;
		if(backgroundBitmap)
		{
			device->drawBitmap(backgroundBitmap, Rect(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight()),
			                   bounds, 0);
			if(style & kBackgroundOnly)
			{
				// One pixel smaller than the usual centre disc: radius 20 and inner radius 15
				// inset by 6, leaving a disc of radius 14. Neither arc, marker nor overlay follows
				// in this style.
				Rect disc = bounds;
				disc.inset(radius - innerRadius + 1);
				device->setBrush(stateBrush);
				device->fillArc(disc, 0, 2 * kPi, false);
				return ring;
			}
		}
		else
		{
			device->setBrush(stateBrush);
			device->fillArc(bounds, 0, 2 * kPi, false);
			if(style & kBackgroundOnly)
				return ring;
		}
	}

	const GTK::Color arcColor = ringColorValue ? ringColorValue->getGTKColor() : ringColor;
	device->setBrush(GTK::Brush(arcColor, true));
	const float v = getNormalizedValue(bound);
	// Value 0 lies at 135 degrees, 0.5 at 270 (straight up) and 1 at 405, the lower right.
	const float angle = v * kRingSweep + kRingStart;
	const bool hovering = hoverValue && hoverValue->getValue() != 0;
	// While hovering, the arc stops 2.5 degrees short of the value, where the 5 degree marker
	// centred on it begins.
	const float gap = hovering ? kMarkerGap : 0.0f;
	if(style & kCentered)
	{
		// The arc grows from the top to either side: 0.75 sweeps 67.5 degrees onwards from the
		// top, and 0.25 starts at 202.5 degrees and sweeps 67.5 up to it. Close to 0.5 the gap can
		// make the sweep negative, and fillPie then draws nothing.
		if(v > 0.5f)
			fillPie(*device, bounds, kTwelveOClock, (v - 0.5f) * kRingSweep - gap);
		else
			fillPie(*device, bounds, angle + gap, kTwelveOClock - angle - gap);
	}
	else
		fillPie(*device, bounds, kRingStart, v * kRingSweep - gap);
	if(hovering)
	{
		device->setBrush(GTK::Brush(hoverColorOf(arcColor), true));
		device->fillArc(bounds, angle - kMarkerGap, kMarkerSweep, false);
	}

	Rect centre = bounds;
	// With radius 20 and inner radius 15 this leaves a ring 5 pixels wide.
	centre.inset(radius - innerRadius);
	device->setBrush(GTK::Brush(backColor, true));
	device->fillArc(centre, 0, 2 * kPi, false);

	if(overlay)
		if(UBitmap* overlayBitmap = overlay->getBitmapForScale(device->getScale()))
			device->drawBitmap(overlayBitmap, Rect(0, 0, overlayBitmap->getWidth(), overlayBitmap->getHeight()), bounds, 0);
	return ring;
}

void URingKnob::drawBackground(GTK::IDevice& device, bool)
{
	if(getStyle() & kNoDraw)
		return;
	// Rendered on first need. If no bitmap could be made, nothing is drawn and the next pass tries
	// again.
	if(!ringBitmap)
		ringBitmap = owned(renderRing(device.getScale()));
	if(ringBitmap)
		device.drawBitmap(ringBitmap, Rect(0, 0, ringBitmap->getWidth(), ringBitmap->getHeight()), getClientBounds(), 0);
}

void URingKnob::drawHandle(GTK::IDevice& device, const Point& point)
{
	if(getStyle() & kNoDraw)
		return;
	if(filmStrip)
		if(auto* strip = castTo<UFilmStrip>(filmStrip->getBitmapForScale(device.getScale())))
		{
			strip->drawAtPosition(device, Point(0, 0), getNormalizedValue(getValue()));
			// Recorded here because a knob with a film strip but no handle bitmap does not go on
			// to the base class.
			lastHandlePoint = point;
		}
	if(getHandleBitmap())
		UBitmapKnob::drawHandle(device, point);
}

bool URingKnob::optionHeld() const
{
	return (UController::instance().getModifiers() & URingKnobDetail::kOption) != 0;
}

bool URingKnob::onMouseDown(const Point& where)
{
	UController& controller = UController::instance();
	if(controller.getMouseButtons() & URingKnobDetail::kRightButton)
		return false;
	if(handleResetToDefault())
		return true;
	// Only the circle takes the press, not the corners of the square. In a 40 by 40 knob, (34, 34)
	// is 19.8 from the centre and counts; (35, 35) is 21.2 away and does not.
	const Rect bounds = getClientBounds();
	const double dx = where.x - bounds.getWidth() / 2.0, dy = where.y - bounds.getHeight() / 2.0;
	if(std::sqrt(dx * dx + dy * dy) >= getRadius())
		return false;
	// The drag handles other events while it runs, and one of them may release the knob.
	IPtr<URingKnob> keep(this);
	runDrag();
	return true;
}

// Each pass reads the mouse, picks the value to edit, writes the new position and then handles
// events. Linear modes add the mouse's travel to an anchor; the others take the value from the
// angle around the centre. Both values are opened for editing at the start and closed at the end,
// even if Option was not used.
void URingKnob::runDrag()
{
	using namespace URingKnobDetail;
	UController& controller = UController::instance();
	IPtr<Binding::Value> bound(getValue());
	IPtr<Binding::Value> alternative = alternativeValue;
	if(alternative)
		alternative->beginEdit();
	bound->beginEdit();

	const bool fullCircle = isFullCircle();
	const bool inverted = (getStyle() & kInvert) != 0;
	const int32 radius = getRadius();
	Point mouse;
	getMouseLocation(mouse);
	const float start = valueOfPoint(mouse.x, mouse.y, radius, fullCircle);
	float lastAngleValue = start;
	float maximumJump = 0.5f;
	// Outside the range 0 to 1, so the first position is written.
	float current = -1;
	const int16 mode = getKnobMode();
	// In this mode the value jumps to the pressed point at once; in the others it starts from
	// where it stands.
	if(mode == kCircular && !optionHeld())
		bound->setNormalized(inverted ? 1.0f - start : start);
	const bool linear = mode >= kLinearMode;
	if(linear)
		maximumJump = 0;

	Binding::Value* edited = nullptr;
	bool fine = false;
	Point anchor;
	float anchorValue = 0;
	double rotationCos = 1, rotationSin = 0;
	// Runs on the first pass and whenever Option switches the value. It ties the present mouse
	// position to the value's present position, so that the switch itself moves nothing.
	auto takeUp = [&](Binding::Value* value) {
		edited = value;
		const float position = getNormalizedValue(value);
		if(linear)
		{
			anchor = mouse;
			anchorValue = position;
		}
		else
		{
			// Angles of mouse and handle around the centre, with y turned upwards. Their
			// difference is added to later mouse angles: with the handle at 90 degrees and the
			// mouse at 0, a move to 10 counts as 100.
			const float m = std::atan2(float(radius - mouse.y), float(mouse.x - radius));
			const Point handle = handlePointOf(position, fullCircle, radius);
			const float k = std::atan2(float(radius - handle.y), float(handle.x - radius));
			rotationCos = std::cos(k - m);
			rotationSin = std::sin(k - m);
			// The end stops count from where the value stands now.
			if(value == bound.get())
				lastAngleValue = position;
		}
		IPtr<FMessage> entrance = owned(new FMessage("FirstEntrance"));
		value->notify(entrance);
	};

	// Ends when the button is released, when the knob leaves its window, or when the event
	// step fails (the application quits): a release that never comes must not keep it here.
	while(controller.getMouseButtons() != 0 && getWindow())
	{
		if(!getMouseLocation(mouse))
			break;
		Binding::Value* target = (alternative && optionHeld()) ? alternative.get() : bound.get();
		const bool shift = (controller.getModifiers() & kShift) != 0;
		if(target != edited)
		{
			fine = shift;
			takeUp(target);
		}
		if(linear)
		{
			// Pressing or releasing Shift sets a new anchor; otherwise the travel so far would be
			// scaled anew and the value would jump.
			if(shift != fine)
			{
				fine = shift;
				anchor = mouse;
				anchorValue = getNormalizedValue(edited);
			}
			const float scale = fine ? kFineScale : kLinearScale;
			// Right and up both raise the value. 100 pixels change it by 0.5, or by 0.05 with
			// Shift.
			const float position =
			    float((double(mouse.x - anchor.x) + double(anchor.y - mouse.y)) * scale + anchorValue);
			edited->setNormalizedValue(inverted ? 1.0f - position : position, true);
		}
		else
		{
			const double dx = mouse.x - radius, dy = radius - mouse.y;
			const int32 turnedX = int32(radius + rotationCos * dx - rotationSin * dy);
			const int32 turnedY = int32(radius - (rotationSin * dx + rotationCos * dy));
			float e = valueOfPoint(turnedX, turnedY, radius, fullCircle);
			if(edited == bound.get())
			{
				if(!fullCircle)
				{
					// A step of more than half the range means that the mouse crossed the open
					// part of the ring. From 0.95 to 0.05 the value is held at 1. lastAngleValue
					// stays at 0.95 meanwhile, so the stop holds until the mouse is back within
					// half the range of it.
					if(lastAngleValue - e > maximumJump)
						e = 1;
					else if(e - lastAngleValue > maximumJump)
						e = 0;
					else
						lastAngleValue = e;
				}
				if(e != current)
				{
					bound->setNormalizedValue(inverted ? 1.0f - e : e, true);
					current = e;
				}
			}
			else
				edited->setNormalizedValue(inverted ? 1.0f - e : e, true);
		}
		// Lets button and key states change and the knob redraw between passes.
		if(!controller.processEventOrMessages())
			break;
	}

	// Every way out of the loop leads here, so each beginEdit gets its endEdit.
	if(alternative)
		alternative->endEdit(true);
	bound->endEdit(true);
}

} // namespace Quillmark
