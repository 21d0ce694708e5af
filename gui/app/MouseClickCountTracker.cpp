/*
 * Compares each press with the record of the one before and holds a single click back with a
 * timer. mouseDown clears pendingAction and starts or drops the timer, and setPendingValue sets
 * the flag again with the time to report. When the timer runs out, or reset cuts it short, the
 * listener is called only if that flag is set.
 */
#include "gui/app/MouseClickCountTracker.h"

#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::UI {

MouseClickCountTracker* MouseClickCountTracker::create()
{
	return new MouseClickCountTracker;
}

MouseClickCountTracker::MouseClickCountTracker()
{
	record.time = int64(getSystemMilliseconds());
	record.buttonDown = 1;
	// A platform answer of 0 leaves the 200 ms default in place.
	if(Platform::IEventHandler* handler = Platform::getEventHandler())
		if(uint32 time = handler->getDoubleClickTime())
			doubleClickTime = time;
}

MouseClickCountTracker::~MouseClickCountTracker()
{
	dropTimer();
}

void MouseClickCountTracker::dropTimer()
{
	if(!timer)
		return;
	Timer* stopped = timer;
	// Cleared before the stop, so an expiry that still arrives fails the check in timerExpired.
	timer = nullptr;
	stopped->stop();
	stopped->release();
}

void MouseClickCountTracker::restartTimer()
{
	dropTimer();
	timer = Timer::create(&timerCallback, doubleClickTime + 1);
}

void MouseClickCountTracker::timerExpired(Timer* expired)
{
	if(!expired || expired != timer)
		return;
	// The listener may give up the window and with it the tracker: it lives until the call
	// is over.
	Core::ReferencePtr<MouseClickCountTracker> keep(this);
	// The listener may reset the tracker or start another press: the record is copied and the
	// timer let go first.
	dropTimer();
	if(pendingAction && listener)
	{
		MouseEvent click = record;
		// Calling a copy keeps the function alive even if the listener replaces itself through
		// setListener.
		Listener call = listener;
		call(click);
	}
}

void MouseClickCountTracker::mouseDown(const MouseEvent& event)
{
	pendingAction = false;
	if(event.clickCount != 0)
	{
		record.clickCount = event.clickCount;
		record.position = event.position;
		record.kind = event.kind;
		record.time = event.time;
		if(event.clickCount == 1)
			restartTimer();
		else
			dropTimer();
		doubleClicked = false;
		lastTime = event.time;
		return;
	}
	if(event.kind == record.kind && event.position.x == record.position.x && event.position.y == record.position.y)
	{
		// With 200 ms, presses at 1000 and 1200 pair up, while one at 1201 starts a new single
		// click. A time that runs backwards turns into a huge unsigned difference and also counts
		// as too late.
		if(uint64(event.time - lastTime) > doubleClickTime)
		{
			restartTimer();
			record.clickCount = 1;
			doubleClicked = false;
		}
		else
		{
			doubleClicked = record.clickCount == 1;
			record.clickCount = record.clickCount == 1 ? 0 : 1;
			record.kind = 0;
			dropTimer();
		}
		lastTime = event.time;
		return;
	}
	restartTimer();
	record.clickCount = 1;
	doubleClicked = false;
	record.position = event.position;
	record.kind = event.kind;
	record.time = event.time;
	lastTime = event.time;
}

void MouseClickCountTracker::setPendingValue(int64 time)
{
	pendingAction = true;
	record.time = time;
}

void MouseClickCountTracker::reset()
{
	// The delivered click may end the tracker's window; the reset still completes.
	Core::ReferencePtr<MouseClickCountTracker> keep(this);
	if(timer)
		timerExpired(timer);
	// The listener may have started another press, whose timer must go too.
	dropTimer();
	record.position = {-9999, -9999};
	record.time = 0;
	record.clickCount = 0;
	record.kind = 0;
	lastTime = 0;
	doubleClicked = false;
	pendingAction = true;
}

int32 MouseClickCountTracker::getClickState() const
{
	return doubleClicked ? 2 : record.clickCount;
}

// A double click paired here is final at once. Any other count needs the timer gone and the time
// handed in, in either order.
bool MouseClickCountTracker::isClickFinished() const
{
	if(doubleClicked)
		return true;
	if(record.clickCount == 0 || timer)
		return false;
	return pendingAction;
}

} // namespace Quillmark::UI
