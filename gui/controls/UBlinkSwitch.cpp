/*
 * Makes a switch flash by combining three watched values with the process clock. Every update()
 * works out anew whether to blink and, on a change, adds the switch to or removes it from the
 * controller's listeners; the "Idle" messages received there set the look. The blinking flag
 * mirrors that registration, so the two must change together.
 */
#include "gui/controls/UBlinkSwitch.h"

#include "base/FMessage.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"

namespace Quillmark {

namespace UBlinkSwitchDetail {

constexpr int32 kBlinkStyle = USwitchBase::kOnOff | USwitchBase::kImmediate;

bool atMinimum(Binding::Value* value)
{
	// A value above its minimum counts as on.
	return value->getValue() <= value->getMin();
}

// Lets go of a watched value; one at its last reference is being destroyed already, so only
// the pointer goes.
void dropWatched(IPtr<Binding::Value>& held, CmObject* watcher)
{
	// Detaching empties the member without releasing, so nothing called below can reach the dying
	// value through it.
	Binding::Value* dying = held.detach();
	if(!dying)
		return;
	dying->removeDependent(watcher);
	if(dying->getRefCount() >= 2)
		dying->release();
}

} // namespace UBlinkSwitchDetail

UBlinkSwitch::UBlinkSwitch(const Rect& rect, UBitmap* stateBitmap, Binding::Value* value, Binding::Value* blink,
                           Binding::Value* rate, uint32 beats)
: USwitch(rect, value, stateBitmap, UBlinkSwitchDetail::kBlinkStyle), blinkValue(blink), rateValue(rate)
{
	setRate(beats);
	watch();
	// Message 1 is not one that forgetDying() handles, so these calls just evaluate the present
	// state. A rate value's number replaces the beats set above.
	if(blinkValue)
		update(static_cast<CmObject*>(blinkValue.get()), 1);
	if(rateValue)
		update(static_cast<CmObject*>(rateValue.get()), 1);
}

UBlinkSwitch::UBlinkSwitch(const UBlinkSwitch& other)
: USwitch(other), blinkValue(other.blinkValue), rateValue(other.rateValue), interval(other.interval)
{
	watch();
}

UBlinkSwitch::~UBlinkSwitch()
{
	// Not stopBlinking(), which would also redraw a switch that is going away.
	if(blinking)
		UController::instance().removeListener(this);
	blinking = false;
	if(blinkValue)
		blinkValue->removeDependent(this);
	if(rateValue)
		rateValue->removeDependent(this);
}

void UBlinkSwitch::watch()
{
	if(blinkValue)
		blinkValue->addDependent(this);
	if(rateValue)
		rateValue->addDependent(this);
}

void UBlinkSwitch::setRate(int64 rate)
{
	// Milliseconds per minute divided by the rate: 120 gives 500, 7 gives 8571. The range test
	// also rules out a division by zero.
	interval = rate >= kMinimumRate && rate <= kMaximumRate ? int32(kMaximumRate / rate) : 0;
}

void UBlinkSwitch::startBlinking()
{
	blinking = true;
	UController::instance().addListener(this);
}

void UBlinkSwitch::stopBlinking()
{
	blinking = false;
	UController::instance().removeListener(this);
	// Blinking may stop in the pressed half, so the normal look is restored.
	setPressed(false);
	redrawRect(getClientRect());
}

bool UBlinkSwitch::forgetDying(CmObject* changed)
{
	if(blinkValue && changed == static_cast<CmObject*>(blinkValue.get()))
	{
		if(blinking)
		{
			blinking = false;
			UController::instance().removeListener(this);
		}
		UBlinkSwitchDetail::dropWatched(blinkValue, this);
		return true;
	}
	if(rateValue && changed == static_cast<CmObject*>(rateValue.get()))
	{
		UBlinkSwitchDetail::dropWatched(rateValue, this);
		return true;
	}
	return false;
}

void UBlinkSwitch::update(CmObject* changed, int32 message)
{
	using namespace UBlinkSwitchDetail;
	// Messages 2 and 3 announce an object's end. The return keeps the code below from reading the
	// value just dropped.
	if((message == 2 || message == 3) && forgetDying(changed))
		return;
	// Done before the test below, which needs the new interval; a rate out of range makes it 0 and
	// stops the blinking.
	if(rateValue && changed == static_cast<CmObject*>(rateValue.get()))
		setRate(rateValue->getValue());
	if(blinkValue)
	{
		const bool shouldBlink = interval > 0 && !atMinimum(getValue()) && atMinimum(blinkValue.get());
		if(!blinking && shouldBlink)
			startBlinking();
		else if(blinking && !shouldBlink)
			stopBlinking();
	}
	USwitch::update(changed, message);
}

int32 UBlinkSwitch::notify(FMessage* message)
{
	if(message && message->nameEquals("Idle"))
	{
		if(blinking && interval > 0)
		{
			const uint32 period = uint32(interval);
			// With a period of 500, remainders 0 to 250 look normal and 251 to 499 pressed. The
			// shared clock keeps switches of equal interval in phase, however late an idle turn
			// comes.
			const bool pressed = Time::getProcessMilliseconds() % period > period / 2;
			if(pressed != isPressed())
			{
				setMarked(pressed);
				redrawRect(getClientRect());
			}
		}
		// Idle messages end here, blinking or not, and do not reach the base class.
		return 1;
	}
	return USwitch::notify(message);
}

} // namespace Quillmark
