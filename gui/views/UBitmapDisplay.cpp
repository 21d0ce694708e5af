/*
 * Maps the bound value to one frame of a bitmap strip and copies that frame into the view, then
 * lays an overlay bitmap over it. With the blink style, a change of value starts or stops a timer
 * through update(), each "Timer" message flips the phase in notify(), and draw() reads that phase
 * to choose between the value's frame and frame 0. The timer is a raw pointer that stopBlinking()
 * has to kill, as the destructor does.
 */
#include "gui/views/UBitmapDisplay.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UTimer.h"

#include <limits>

namespace Quillmark {

namespace BitmapDisplayDetail {

constexpr int32 kDrawPlain = 0;
constexpr int32 kDrawDesaturated = 5;

} // namespace BitmapDisplayDetail

UBitmapDisplay::UBitmapDisplay(const Rect& rect, Binding::Value* value, UBitmap* frames, int32 style, UBitmap* shownOver,
                               UBitmap* shownOverWhenOn)
: UControl(rect, nullptr, value, style), bitmap(frames), overlay(shownOver), overlayOn(shownOverWhenOn)
{
}

// blinkTimer stays null, since two displays holding one raw pointer would both kill it. The phase
// is copied, so the copy stays in that phase until an update() with a non-zero value gives it a
// timer of its own.
UBitmapDisplay::UBitmapDisplay(const UBitmapDisplay& other)
: UControl(other), overlayOffset(other.overlayOffset), bitmap(other.bitmap), overlay(other.overlay),
  overlayOn(other.overlayOn), blinkPhase(other.blinkPhase)
{
}

UBitmapDisplay::~UBitmapDisplay()
{
	stopBlinking();
}

void UBitmapDisplay::stopBlinking()
{
	if(UTimer* timer = blinkTimer)
	{
		// Cleared before kill(), so a call that comes back here meanwhile finds no timer and
		// kill() runs once.
		blinkTimer = nullptr;
		timer->kill();
	}
}

void UBitmapDisplay::replace(IPtr<UBitmap>& slot, UBitmap* newBitmap)
{
	slot = newBitmap;
	if(isWindowLive() && isOpen())
		invalid();
}

void UBitmapDisplay::setOverlay(UBitmap* newBitmap)
{
	replace(overlay, newBitmap);
}

void UBitmapDisplay::setOverlayOn(UBitmap* newBitmap)
{
	replace(overlayOn, newBitmap);
}

int32 UBitmapDisplay::draw(const Rect& updateRect)
{
	using namespace BitmapDisplayDetail;
	Binding::Value* value = getValue();
	const bool enabled = value && value->isEnabled();
	if(!bitmap || !value || ((getStyle() & kBitmapDisplayHideDisabled) && !enabled))
		return UControl::draw(updateRect);
	const int64 minimum = value->getMin();
	// An empty, inverted or overflowing range has no frame size: nothing is drawn.
	const int64 count = int64(value->getMax()) - minimum + 1;
	// The sum is done in 64 bits: 0 to 3 gives 4 frames, while 0 to the largest int32 gives one
	// more than an int32 holds and is refused.
	if(count <= 0 || count > std::numeric_limits<int32>::max())
		return UControl::draw(updateRect);
	int64 frame = int64(value->getValue()) - minimum;
	if((getStyle() & kBitmapDisplayBlink) && !blinkPhase)
		frame = 0;
	const int32 mode = (getStyle() & kBitmapDisplayDimmed) && !enabled ? kDrawDesaturated : kDrawPlain;
	const int32 w = getWidth(), h = getHeight();
	Rect source;
	if(getStyle() & kBitmapDisplayFramesSideBySide)
	{
		// Dividing first gives whole-pixel steps: 403 pixels for 4 frames is 100 each, so frame 3
		// starts at 300 and the last 3 pixels belong to no frame.
		const int64 left = int64(bitmap->getWidth() / count) * frame;
		source = Rect(saturateInt32(left), 0, saturateInt32(left + w), h);
	}
	else
	{
		const int64 top = int64(bitmap->getHeight() / count) * frame;
		source = Rect(0, saturateInt32(top), w, saturateInt32(top + h));
	}
	GTK::PortDevice port(this);
	port.drawBitmap(bitmap.get(), source, Rect(0, 0, w, h), mode);
	// The choice goes by the value itself, not by the blink phase, so the overlay does not flicker
	// with the frames.
	UBitmap* shownOver = overlayOn && value->getValue() != 0 ? overlayOn.get() : overlay.get();
	if(shownOver)
	{
		Rect placed(0, 0, shownOver->getWidth(), shownOver->getHeight());
		placed.centerInside(Rect(0, 0, w, h));
		port.drawBitmapAt(shownOver, Point(placed.left + overlayOffset.x, placed.top + overlayOffset.y), mode);
	}
	return UControl::draw(updateRect);
}

void UBitmapDisplay::update(CmObject* changed, int32 message)
{
	Binding::Value* value = getValue();
	if(changed && changed == value && message == 1 && (getStyle() & kBitmapDisplayBlink))
	{
		if(value->getValue() != 0)
		{
			// The phase is set before the timer runs, so the value's own frame shows first and
			// frame 0 follows one interval later.
			blinkPhase = true;
			if(blinkTimer)
				blinkTimer->start(kBlinkInterval);
			else
				blinkTimer = new UTimer(this, 0, kBlinkInterval);
		}
		else
		{
			blinkPhase = false;
			stopBlinking();
		}
	}
	UControl::update(changed, message);
}

int32 UBitmapDisplay::notify(FMessage* message)
{
	if(message && message->nameEquals("Timer"))
	{
		blinkPhase = !blinkPhase;
		invalid();
		return 1;
	}
	if(message && message->nameEquals("Wheel"))
		return 1;
	return UControl::notify(message);
}

} // namespace Quillmark
