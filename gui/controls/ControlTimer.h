#pragma once
// Where the controls' repeat and gesture timers come from: the main run loop's timers, unless a
// source of timers on another clock is installed (the tests install one that runs on theirs).

#include "base/Timer.h"

namespace Quillmark {

class ControlTimer
{
public:
	using Factory = Timer* (*)(ITimerCallback* callback, uint32 periodMilliseconds);

	// As Timer::create: the caller owns the reference and releases it to stop the timer; null
	// for a null callback or when no timer can be made.
	static Timer* create(ITimerCallback* callback, uint32 periodMilliseconds);
	// Null goes back to the run loop's timers.
	static void setFactory(Factory factory);
};

} // namespace Quillmark
