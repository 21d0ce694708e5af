/*
 * Shows one frame of a vertical strip of equally high frames, grouped by state and, within a
 * state, by normal, pressed, rollover and disabled look. getFrameIndex() turns the value, the
 * flags and the style into a frame number, which drawing, hit testing and fading share. With
 * kBlend, a BlendScope around a change captures the frames before and after it and starts an
 * animation. Its steps return through setAnimatedValue() to BlendData, and draw() paints the mixed
 * picture as long as there is one. When the view's size is to be respected, the strip is rebuilt
 * from a remembered source bitmap.
 */
#include "gui/controls/USwitch.h"

#include "base/FMessage.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/UAnimator.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace USwitchDetail {

constexpr int32 kMetricButtonHeight = 1;
constexpr int32 kMetricButtonWidth = 2;
constexpr int32 kTilingMarginLimit = 16;
constexpr double kFadeInControl = 192;
constexpr int32 kDisabledDrawFlags = 5;

IPtr<UBitmap> newBitmap(int32 width, int32 height)
{
	// Sizes below one pixel are raised to one, so a view with an empty frame still asks for a
	// valid bitmap.
	return owned(UBitmap::create(std::max(width, 1), std::max(height, 1), 1.0));
}

} // namespace USwitchDetail

namespace ControlAnimation {

void BlendData::update(double x)
{
	// A value that is not finite counts as the end of the fade, since converting it to an integer
	// would be undefined. Fractions are cut off: 254.9 becomes 254 and the fade goes on.
	currentAlpha = std::isfinite(x) ? int32(std::clamp(x, 0.0, 255.0)) : 255;
	if(currentAlpha >= 255)
	{
		// The fade is over. Without a composite draw() goes back to painting the strip, and the
		// last drawn alpha of -1 makes the next fade paint its first step.
		oldFrame.reset();
		newFrame.reset();
		composite.reset();
		currentAlpha = 0;
		lastDrawnAlpha = -1;
		return;
	}
	if(currentAlpha == 0)
	{
		if(!oldFrame || !newFrame)
			return;
		// A deep copy, because the steps paint into the composite and must leave the old frame as
		// it was.
		if(!composite)
			composite = owned(oldFrame->createDeepCopy());
	}
	// Steps that come down to the same alpha need no new mix.
	if(!oldFrame || !newFrame || !composite || currentAlpha == lastDrawnAlpha)
		return;
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(composite.get()));
	const Rect size(0, 0, oldFrame->getWidth(), oldFrame->getHeight());
	// The mix is made afresh from both frames, since painting over the previous step would add up.
	// The weights sum to 255: at alpha 64 the old frame counts 191 and the new one 64.
	device->clearRect(size);
	device->alphaBlend(oldFrame.get(), size, size, uint8(255 - currentAlpha));
	const Rect incoming(0, 0, newFrame->getWidth(), newFrame->getHeight());
	device->alphaBlend(newFrame.get(), incoming, incoming, uint8(currentAlpha));
	lastDrawnAlpha = currentAlpha;
}

void BlendData::drawComposite(GTK::IDevice& device)
{
	if(!composite)
		return;
	const Rect whole(0, 0, composite->getWidth(), composite->getHeight());
	device.drawBitmap(composite.get(), whole, whole, 0);
}

} // namespace ControlAnimation

// Records the shown frame before a change and starts the fade to the frame shown after it.
class USwitch::BlendScope
{
public:
	// Mouse enter and exit: the frame shown now.
	explicit BlendScope(USwitch& control) : control(control)
	{
		if(!active())
			return;
		before = control.getFrameIndex();
		control.makeBlendData()->lastFrameIndex = before;
	}
	// A change from the sender: the frame recorded last when it is the bound value.
	BlendScope(USwitch& control, CmObject* sender) : control(control)
	{
		if(!active())
			return;
		ControlAnimation::BlendData* data = control.makeBlendData();
		// When the value reports a change it already holds the new number, so getFrameIndex()
		// could no longer tell the old frame. It comes from the index recorded by the previous
		// change or mouse event instead.
		before = sender == control.getValue() ? data->lastFrameIndex : -1;
	}
	// The second half runs when the scope closes, so the base class call that changes the state
	// has to stand inside the scope. A returned call is finished before the destructor runs.
	~BlendScope() { end(); }
	BlendScope(const BlendScope&) = delete;
	BlendScope& operator=(const BlendScope&) = delete;

private:
	bool active() const { return (control.getStyle() & kBlend) != 0; }
	void end()
	{
		if(!active())
			return;
		after = control.getFrameIndex();
		// A change that leaves the same frame showing starts no fade and leaves a running one
		// alone.
		if(after == before)
			return;
		ControlAnimation::BlendData* data = control.makeBlendData();
		data->lastFrameIndex = after;
		// frameBitmap() hands over a reference, which owned() takes without adding another.
		IPtr<UBitmap> oldFrame = owned(control.frameBitmap(before));
		IPtr<UBitmap> newFrame = owned(control.frameBitmap(after));
		if(!oldFrame)
			return;
		if(!data->composite)
			data->composite = USwitchDetail::newBitmap(control.getWidth(), control.getHeight());
		data->oldFrame = oldFrame;
		data->newFrame = newFrame;
		// The composite starts as the old frame.
		if(data->composite)
		{
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(data->composite.get()));
			const Rect size(0, 0, oldFrame->getWidth(), oldFrame->getHeight());
			device->clearRect(size);
			device->drawBitmap(oldFrame.get(), size, size, 0);
		}
		data->lastDrawnAlpha = -1;
		// A fade still running would go on feeding its alpha into the new pair of frames.
		UAnimator::stopAnimationsOf(&control);
		IValueAnimationTarget* target = &control;
		// A higher frame number fades in and a lower one fades out: going from normal, 0, to
		// rollover, 2, takes the first branch and the way back the second. Both run the alpha from
		// 0 to 255.
		if(after > before)
			UAnimator::animateQuadratic(target, kBlendAnimation, kFadeInMilliseconds, &control, 0, USwitchDetail::kFadeInControl,
			                            255);
		else
			UAnimator::animateSigmoid(target, kBlendAnimation, kFadeOutMilliseconds, &control, 0, 255);
	}

	USwitch& control;
	int32 before = -1;
	int32 after = -1;
};

USwitch::USwitch(const Rect& rect, UBitmap* stateBitmap, int32 style) : USwitchBase(rect, stateBitmap, style)
{
	sizeToBitmap();
}

USwitch::USwitch(const Rect& rect, Binding::Value* value, UBitmap* stateBitmap, int32 style)
: USwitchBase(rect, value, stateBitmap, style)
{
	sizeToBitmap();
}

USwitch::USwitch(const USwitch& other) : USwitchBase(other), IValueAnimationTarget()
{
	// The copy starts without a fade and without a remembered source bitmap. Both are made again
	// when makeBlendData() or stretchSource() needs them.
	remove("BlendData");
	remove("Bitmap");
}

tresult USwitch::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueAnimationTarget)
	return USwitchBase::queryInterface(iid, obj);
}

ControlAnimation::BlendData* USwitch::getBlendData() const
{
	FStringIDAttribute* attribute = find("BlendData");
	return attribute ? dynamic_cast<ControlAnimation::BlendData*>(attribute->getUnknown()) : nullptr;
}

ControlAnimation::BlendData* USwitch::makeBlendData()
{
	// Made at first use and then shared by later fades. BlendScope asks for it just when kBlend is
	// set, so other switches carry none.
	if(ControlAnimation::BlendData* data = getBlendData())
		return data;
	auto* data = new ControlAnimation::BlendData;
	setUnknown("BlendData", static_cast<FObject*>(data), 1);
	return data;
}

// ---- the strip ----

int32 USwitch::getStateCount() const
{
	switch(getType())
	{
	case kOnOff:
	case kOn:
	case kMenu:
	case kCommandMenu: return 2;
	case kMultiple:
	{
		// A wide range would ask for more frames than the strip has rows.
		const int64 range = int64(getValue()->getMax()) - int64(getValue()->getMin()) + 1;
		const int64 rows = getBitmap() ? std::max(getBitmap()->getHeight(), 1) : 1;
		// A value from 0 to 4 has 5 states. The range is computed in 64 bits so that extreme
		// limits cannot overflow, and the result is at least 1, which getFrameSize() needs for its
		// divisor.
		return int32(std::clamp<int64>(range, 1, rows));
	}
	default: return 1;
	}
}

int32 USwitch::getFramesPerState() const
{
	// Normal and pressed are always counted. With rollover and dimmable there are four frames,
	// numbered 0 to 3 in the order normal, pressed, rollover, disabled.
	int32 frames = 2;
	if(getStyle() & kRollover)
		frames++;
	if(getStyle() & kDimmable)
		frames++;
	return frames;
}

int32 USwitch::getFrameSize(int32* remainder) const
{
	// A strip 245 pixels high with 2 states of 4 frames has frames of 30 pixels and a remainder of
	// 5. A strip lower than its number of frames gives 0, which callers have to expect.
	const int32 height = getBitmap() ? getBitmap()->getHeight() : 0;
	const int32 frames = getStateCount() * getFramesPerState();
	if(remainder)
		*remainder = height % frames;
	return height / frames;
}

int32 USwitch::getStateIndex() const
{
	Binding::Value* value = getValue();
	int64 state = 0;
	switch(getType())
	{
	case kOnOff:
	case kOn: state = value->getValue() != value->getMin() ? 1 : 0; break;
	// Counted from the minimum: with a range from 10 to 14, the value 12 is state 2.
	case kMultiple: state = int64(value->getValue()) - int64(value->getMin()); break;
	default: break;
	}
	const int32 states = getStateCount();
	state = std::clamp<int64>(state, 0, states - 1);
	// Mirrors the order of the states: of three, state 0 becomes 2 and state 1 stays.
	if(getStyle() & kInvert)
		state = states - 1 - state;
	return int32(state);
}

int32 USwitch::getFrameIndex() const
{
	Binding::Value* value = getValue();
	const int32 style = getStyle();
	// Later tests override earlier ones: pressed goes before rollover, and the disabled look below
	// replaces both.
	int32 sub = 0;
	if(hasFlag(kMarked))
		sub = 1;
	else if((style & kRollover) && hasFlag(kMouseInside))
		sub = 2;
	const int32 type = getType();
	if((type == kPush || type == kOff || type == kMenu) && value->getValue() > value->getMin())
		sub = 1;
	// The disabled frame is the last of its state, so its number is 2 without rollover and 3 with
	// it.
	if((style & kDimmable) && !value->isEnabled())
		sub = getFramesPerState() - 1;
	// With four frames per state, the disabled look of state 1 is frame 1 * 4 + 3 = 7.
	return getStateIndex() * getFramesPerState() + sub;
}

// Copies one frame into a bitmap of the view's size and hands the reference to the caller, who
// must release it. Without a strip the result is null; for a negative index it is a bitmap into
// which nothing was drawn.
UBitmap* USwitch::frameBitmap(int32 index) const
{
	UBitmap* strip = getBitmap();
	if(!strip)
		return nullptr;
	IPtr<UBitmap> frame = USwitchDetail::newBitmap(getWidth(), getHeight());
	if(!frame)
		return nullptr;
	const int32 frameHeight = getFrameSize();
	if(index >= 0 && frameHeight > 0)
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(frame.get()));
		const int32 top = index * frameHeight;
		device->drawBitmap(strip, Rect(0, top, getWidth(), top + getHeight()), getClientBounds(), 0);
	}
	return frame.detach();
}

void USwitch::sizeToBitmap()
{
	if(UBitmap* strip = getBitmap())
	{
		if(getStyle() & kSizable)
			addStyle(kRespectWidth | kRespectHeight);
		if(getStyle() & (kRespectWidth | kRespectHeight))
			stretchBitmap();
		// Read again, because stretchBitmap() may have put another bitmap in the strip's place.
		strip = getBitmap();
		const Rect& frame = getFrameRect();
		// The view becomes as wide as the strip and as high as one frame: a strip of 40 by 240
		// with 8 frames gives a view of 40 by 30.
		setFrameRect(Rect(frame.left, frame.top, frame.left + strip->getWidth(), frame.top + getFrameSize()), false);
		updateClientRect();
		return;
	}
	const Rect& frame = getFrameRect();
	// Without a strip, a frame given by the caller is kept; an empty one takes the scheme's button
	// size.
	if(frame.isEmpty())
	{
		UScheme* scheme = getScheme();
		const int32 width = scheme ? scheme->getMetric(USwitchDetail::kMetricButtonWidth) : 0;
		const int32 height = scheme ? scheme->getMetric(USwitchDetail::kMetricButtonHeight) : 0;
		setFrameRect(Rect(0, 0, width, height));
	}
}

UBitmap* USwitch::stretchSource()
{
	// The bitmap in use at the first stretch is remembered and taken again for later ones.
	// Stretching the previous result instead would lose quality with every change of size.
	if(FStringIDAttribute* attribute = find("Bitmap"))
		if(CmObject* object = attribute->getObject())
			if(object->isTypeOf("UBitmap", true))
				return static_cast<UBitmap*>(object);
	UBitmap* current = getBitmap();
	setObject("Bitmap", current, 2);
	return current;
}

void USwitch::stretchBitmap()
{
	UBitmap* strip = getBitmap();
	if(!strip)
		return;
	const Rect& frame = getFrameRect();
	const int32 width = frame.getWidth();
	const int32 frameHeight = frame.getHeight();
	const int32 frames = getStateCount() * getFramesPerState();
	// The strip already fits: a view of 60 by 30 with 8 frames needs one of 60 by 240.
	if(strip->getWidth() == width && strip->getHeight() == frameHeight * frames)
		return;
	// The desaturated copy belongs to the strip that is about to be replaced.
	dropDesaturated();
	// A vector strip can be resized as a whole, so it needs neither margins nor the remembered
	// source.
	if(strip->isVectorBased())
	{
		IPtr<UBitmap> resized = owned(strip->createResized(Point(width, frameHeight * frames)));
		if(resized)
			setBitmap(resized);
		return;
	}
	IPtr<UBitmap> source(stretchSource());
	if(!source || width <= 0 || frameHeight <= 0)
		return;
	IPtr<UBitmap> result = source;
	if(getStyle() & kRespectHeight)
	{
		int32 bands = (getStyle() & kRollover) ? 3 : 1;
		if(getType() & 3)
			bands *= 2;
		IPtr<UBitmap> stretched = USwitchDetail::newBitmap(source->getWidth(), frameHeight * bands);
		if(!stretched)
			return;
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(stretched.get()));
		const int32 sourceBand = source->getHeight() / bands;
		// A third of the band but at most 16 pixels: a band of 30 has margins of 10, a band of 90
		// has margins of 16.
		const int32 margin = std::min(sourceBand / 3, USwitchDetail::kTilingMarginLimit);
		for(int32 band = 0; band < bands && sourceBand > 0; band++)
		{
			// The band is cut out first, so that tiling it cannot draw in rows of its neighbours.
			IPtr<UBitmap> section =
			    owned(source->createSection(Rect(0, band * sourceBand, source->getWidth(), (band + 1) * sourceBand)));
			if(!section)
				continue;
			const Rect destination(0, band * frameHeight, source->getWidth(), (band + 1) * frameHeight);
			GTK::ImageTiling::drawTiledMarginVerti(*device, section.get(), destination, destination,
			                                       Rect(0, margin, 0, margin));
		}
		result = stretched;
		setBitmap(stretched);
	}
	if(getStyle() & kRespectWidth)
	{
		// Starts from result, which is the strip already stretched in height when both styles are
		// set, so the two passes add up.
		IPtr<UBitmap> stretched = USwitchDetail::newBitmap(width, result->getHeight());
		if(!stretched)
			return;
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(stretched.get()));
		// The frames lie one below the other and share their left and right margins, so the whole
		// strip can be widened in one go.
		const int32 margin = std::min(result->getWidth() / 3, USwitchDetail::kTilingMarginLimit);
		const Rect destination(0, 0, width, result->getHeight());
		GTK::ImageTiling::drawTiledMarginHoriz(*device, result.get(), destination, destination, Rect(margin, 0, margin, 0));
		setBitmap(stretched);
	}
}

// ---- drawing ----

int32 USwitch::draw(const Rect& updateRect)
{
	const int32 style = getStyle();
	const bool enabled = getValue()->isEnabled();
	// A shaped switch is painted even with kNoDraw.
	if((style & kNoDraw) && !(style & kShaped))
		return UControl::draw(updateRect);
	if(!enabled && (style & kHideInactive))
		return UControl::draw(updateRect);
	GTK::PortDevice device(this);
	// A composite exists while a fade is under way and stands in for the strip until the last step
	// drops it.
	ControlAnimation::BlendData* data = getBlendData();
	if(data && data->composite)
		data->drawComposite(device);
	else
		drawBitmap(device, enabled ? 0 : USwitchDetail::kDisabledDrawFlags);
	return UControl::draw(updateRect);
}

bool USwitch::drawBitmap(GTK::IDevice& device, int32 drawFlags)
{
	UBitmap* strip = getBitmap();
	if(!strip)
		return false;
	const int32 frameHeight = getFrameSize();
	// A strip too short for its frames has nothing to show.
	if(frameHeight <= 0)
		return true;
	UBitmap* shown = strip;
	// A dimmable strip brings its own disabled frame, which getFrameIndex() has chosen. Others use
	// the same frame from a desaturated copy.
	if((drawFlags & USwitchDetail::kDisabledDrawFlags) && !(getStyle() & kDimmable))
		shown = getDesaturatedBitmap();
	if(!shown)
		return true;
	const int32 top = getFrameIndex() * frameHeight;
	device.drawBitmap(shown, Rect(0, top, getWidth(), top + getHeight()), getClientBounds(), 0);
	return true;
}

bool USwitch::hitTestBitmap(const Point& where) const
{
	UBitmap* strip = getBitmap();
	if(!strip)
		return true;
	const UBitmap* original = strip;
	// Follows the chain to the bitmap that the shown one was derived from. A bitmap that names
	// itself as its original ends the walk, which would otherwise never stop.
	while(const UBitmap* next = original->getOriginalBitmap())
	{
		if(next == original)
			break;
		original = next;
	}
	if(!original || original->getRepresentationCount() == 0)
		return false;
	GTK::BitmapRepresentation representation = original->getRepresentation(0);
	if(!representation)
		return false;
	const double scale = representation.scale > 0 ? representation.scale : 1.0;
	// The point is moved into the current frame and scaled to the bitmap's pixels: y = 5 in frame
	// 2 of height 30 at scale 2 is row (5 + 60) * 2 = 130.
	const int64 row = int64((double(where.y) + double(getFrameIndex()) * getFrameSize()) * scale);
	const int64 column = int64(double(where.x) * scale);
	GTK::PixelIterator pixels(representation.bitmap, Graphics::kLockRead);
	// Points outside the pixel data count as hits, just as the whole view does when there is no
	// strip.
	if(row < 0 || column < 0 || row >= pixels.getHeight() || column >= pixels.getWidth())
		return true;
	const uint8* line = pixels.rowStart(int32(row));
	if(!line)
		return true;
	// Four bytes make a pixel, and a pixel that is not fully transparent is a hit.
	return line[column * 4 + pixels.alphaOffset] != 0;
}

// ---- messages and the mouse ----

void USwitch::update(CmObject* changed, int32 message)
{
	if((getStyle() & kBlend) && isWindowLive())
	{
		// Opened before the base class handles the change and closed after it, so that its end
		// sees the new frame.
		BlendScope scope(*this, changed);
		USwitchBase::update(changed, message);
		return;
	}
	USwitchBase::update(changed, message);
}

int32 USwitch::notify(FMessage* message)
{
	// Answered here so that the base class never gets to see the wheel.
	if(message && message->nameEquals("Wheel"))
		return 0;
	if(message && message->nameEquals("GetOpticalClientRect"))
	{
		Rect client = getClientRect();
		if(UBitmap* strip = getBitmap())
		{
			Rect region(0, 0, strip->getWidth(), strip->getHeight());
			const Rect whole = region;
			// The bounds are those of the whole strip, so the far edges are limited to the client
			// area: opaque bounds of 4, 2, 36, 236 in a view of 40 by 30 give 4, 2, 36, 30. A
			// strip opaque to its edges leaves the client area as it is.
			GTK::ImageTiling::getOpaqueBounds(strip->getOriginalBitmap(), region, float(message->getFloat("Threshold")));
			if(!(region == whole))
				client = Rect(client.left + region.left, client.top + region.top,
				              std::min(client.right, client.left + region.right),
				              std::min(client.bottom, client.top + region.bottom));
		}
		message->getAttributes().setCmRect("OpticalClient", client);
		return 1;
	}
	return USwitchBase::notify(message);
}

bool USwitch::onMouseDown(const Point& where)
{
	if((getStyle() & kShaped) && !hitTestBitmap(where))
		return false;
	return USwitchBase::onMouseDown(where);
}

bool USwitch::onMouseMoved(const Point& where)
{
	if((getStyle() & kShaped) && !hitTestBitmap(where))
	{
		// Moving onto a transparent pixel counts as leaving the switch, although the mouse is
		// still within its rectangle.
		onMouseExit(where);
		return false;
	}
	return true;
}

bool USwitch::onMouseEnter(const Point& where)
{
	if((getStyle() & kShaped) && !hitTestBitmap(where))
		return false;
	// Records the frame before the base class handles the mouse entering; the fade starts when
	// this method returns.
	BlendScope scope(*this);
	return USwitchBase::onMouseEnter(where);
}

bool USwitch::onMouseExit(const Point& where)
{
	BlendScope scope(*this);
	return USwitchBase::onMouseExit(where);
}

bool USwitch::getTooltip(String& text) const
{
	if((getStyle() & kHideInactive) && !getValue()->isEnabled())
		return false;
	if(getStyle() & kShaped)
	{
		Point mouse;
		// Transparent parts of a shaped switch show no tooltip. When the mouse position cannot be
		// had, the shape is not tested.
		if(getMouseLocation(mouse) && !hitTestBitmap(mouse))
			return false;
	}
	return UControl::getTooltip(text);
}

bool USwitch::onSized(const Rect& oldClient)
{
	// Fits the strip to the new frame before the base class deals with the size.
	if(getStyle() & (kRespectWidth | kRespectHeight))
		stretchBitmap();
	return USwitchBase::onSized(oldClient);
}

bool USwitch::removed(UView* parent)
{
	// The animator was given this control as its target, so its steps have to end before the
	// control leaves its parent.
	if(getStyle() & kBlend)
		UAnimator::stopAnimationsOf(this);
	return USwitchBase::removed(parent);
}

void USwitch::setAnimatedValue(int32, double value)
{
	if(ControlAnimation::BlendData* data = getBlendData())
		data->update(value);
	// Needed after the last step too: BlendData has then dropped the composite, and the repaint
	// shows the strip's own frame.
	invalid();
}

} // namespace Quillmark
