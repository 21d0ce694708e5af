#pragma once
// Timers of the GUI toolkit: `UTimer` turns the main run loop's periodic ticks (or those of the
// controls' timer source a test installed) into "Timer" messages to a target; `UMessageTimer` delivers one prepared message once a delay has passed,
// driven by the application controller's "Idle" messages. The free functions compare times on
// a 31-bit millisecond clock that wraps around.

#include "base/CmContainer.h"
#include "base/CmObject.h"
#include "base/FLock.h"
#include "base/FMessage.h"
#include "base/Timer.h"

namespace Quillmark {

class UTimer : public CmObject, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(UTimer, CmObject)

	// Runs from construction on. The target is not counted: it must outlive the timer or kill
	// it first.
	UTimer(CmObject* target, int32 tag, int32 interval);
	// Target, tag and interval, with a platform timer of its own.
	UTimer(const UTimer& other);
	~UTimer() override;

	CmObject* clone() const override { return new UTimer(*this); }

	// Restarts; 0 keeps the stored interval. False when no platform timer could be made.
	bool start(int32 newInterval = 0);
	// True when one was running.
	bool stop();
	bool isRunning() const { return platformTimer != nullptr; }
	// Stops, then gives up one reference: no tick arrives afterwards.
	void kill();

	int32 getInterval() const { return interval; }
	int32 getTag() const { return tag; }
	CmObject* getTarget() const { return target; }

	void onTimer(Timer* timer) override;

private:
	void releasePlatformTimer();

	CmObject* target;
	int32 tag;
	int32 interval;
	Timer* platformTimer = nullptr;
};

class UMessageTimer : public CmObject
{
public:
	// The message's reference is taken over; the timer holds itself (the caller's reference)
	// until it fires. A pending list, when given, holds the timer until then.
	UMessageTimer(CmObject* target, int32 delay, FMessage* message, CmContainer* pending = nullptr);
	~UMessageTimer() override;

	// "Idle": fires once the due time has come.
	int32 notify(FMessage* message) override;
	// The last reference cancels instead of destroying; the next "Idle" cleans up.
	uint32 release() override;

	bool isDone();

private:
	void fire();

	FMessage* message;
	int32 dueTime;
	CmObject* target;
	Base::Thread::FLock lock{"FLock"};
	bool done = false;
	CmContainer* pending;
};

// 31-bit millisecond times.
uint32 makeTimeout(int32 delta);
uint32 getTimeoutClock();
// a lies after b, allowing for one wrap of the clock.
bool isTimeLater(uint32 a, uint32 b);
bool isTimedOut(uint32 deadline);

} // namespace Quillmark
