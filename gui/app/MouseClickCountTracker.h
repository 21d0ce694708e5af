#pragma once
// Tells single clicks from double clicks for one window. A press the platform counted itself
// is taken as counted; otherwise two presses of one button at the very same point within the
// double-click time make a double click. A single click counts as final once the double-click
// time has passed without a second press: the listener then gets the click record, provided
// the window has handed its time in (setPendingValue) since the press.

#include "base/Timer.h"
#include "core/IReference.h"
#include "core/NonCopyable.h"
#include "ui/context/UIEvents.h"

#include <functional>

namespace Quillmark::UI {

class MouseClickCountTracker : public Core::ReferenceImpl<Core::IReference, int>, public Core::NonCopyable
{
public:
	using Listener = std::function<void(const MouseEvent&)>;

	// One reference for the caller; the double-click time is the platform's (200 ms without one).
	static MouseClickCountTracker* create();
	~MouseClickCountTracker() override;

	void setListener(Listener function) { listener = std::move(function); }
	// A press: event time (milliseconds), position, the platform's click count (0 when it does
	// not count) and the pressed button (the event's kind).
	void mouseDown(const MouseEvent& event);
	void setPendingValue(int64 time);
	// Delivers a pending single click now and starts over.
	void reset();
	// 2 after a double click, else the click count (0 none, 1 a single click pending, or the
	// platform's count).
	int32 getClickState() const;
	bool isDoubleClick() const { return getClickState() == 2; }
	bool isClickFinished() const;
	// The button of the sequence in progress (0 after a double click).
	uint8 getButton() const { return record.kind; }
	const MouseEvent& getRecord() const { return record; }
	uint32 getDoubleClickTime() const { return doubleClickTime; }
	void setDoubleClickTime(uint32 milliseconds) { doubleClickTime = milliseconds; }
	bool isTimerRunning() const { return timer != nullptr; }

private:
	MouseClickCountTracker();

	class TimerCallback : public ITimerCallback
	{
	public:
		explicit TimerCallback(MouseClickCountTracker& owner) : owner(owner) {}
		void onTimer(Timer* timer) override { owner.timerExpired(timer); }

	private:
		MouseClickCountTracker& owner;
	};

	void restartTimer();
	void dropTimer();
	void timerExpired(Timer* expired);

	Listener listener;
	MouseEvent record;
	uint32 doubleClickTime = 200;
	int64 lastTime = 0;
	bool doubleClicked = false;
	bool pendingAction = true;
	Timer* timer = nullptr;
	TimerCallback timerCallback{*this};
};

} // namespace Quillmark::UI
