#pragma once
// Periodic work on the main thread, driven by the main run loop, and the millisecond clocks.

#include "base/FObject.h"
#include "platform/host/RunLoop.h"

namespace Quillmark {

class Timer;

class ITimerCallback
{
public:
	virtual ~ITimerCallback() = default;
	virtual void onTimer(Timer* timer) = 0;
};

class Timer : public FObject
{
public:
	// A timer that calls the callback on the main thread one period after now and then once
	// every period, in every run of the main run loop (nested ones too). The caller owns the
	// returned reference and releases it to stop the timer; null for a null callback or when
	// the run loop cannot make the timer. The timer holds no reference on the callback.
	static Timer* create(ITimerCallback* callback, uint32 periodMilliseconds);

	virtual void stop() = 0;
};

class MacPlatformTimer : public Timer
{
public:
	MacPlatformTimer(ITimerCallback* callback, uint32 periodMilliseconds);
	~MacPlatformTimer() override;

	void stop() override;
	bool isScheduled() const { return timer != 0; }

private:
	Host::RunLoop::Id timer = 0;
	ITimerCallback* callback;
};

// Milliseconds since system start (the monotonic clock).
uint64 getSystemMilliseconds();
// The same count cut to 32 bits: it wraps about every 49.7 days.
uint32 getElapsedMilliseconds();

} // namespace Quillmark
