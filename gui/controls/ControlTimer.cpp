/*
 * Makes timers through an installed factory function when there is one, and otherwise through
 * Timer::create.
 */
#include "gui/controls/ControlTimer.h"

namespace Quillmark {

namespace ControlTimerDetail {

ControlTimer::Factory gFactory = nullptr;

} // namespace ControlTimerDetail

Timer* ControlTimer::create(ITimerCallback* callback, uint32 periodMilliseconds)
{
	if(!callback)
		return nullptr;
	// The null check above runs first, so a factory never receives a null callback.
	if(ControlTimerDetail::gFactory)
		return ControlTimerDetail::gFactory(callback, periodMilliseconds);
	return Timer::create(callback, periodMilliseconds);
}

void ControlTimer::setFactory(Factory factory)
{
	ControlTimerDetail::gFactory = factory;
}

} // namespace Quillmark
