#include "base/Timer.h"

#include "platform/host/HostClock.h"

#include <cmath>

namespace Quillmark {

Timer* Timer::create(ITimerCallback* callback, uint32 periodMilliseconds)
{
	auto* timer = new MacPlatformTimer(callback, periodMilliseconds);
	if(timer->isScheduled())
		return timer;
	timer->release();
	return nullptr;
}

MacPlatformTimer::MacPlatformTimer(ITimerCallback* callback, uint32 periodMilliseconds) : callback(callback)
{
	if(!callback)
		return;
	// The repeat interval is kept in seconds of single precision, as the run-loop timers of the
	// original platform took it; the first firing is exact.
	const double intervalSeconds = double(float(periodMilliseconds) * 0.001f);
	const auto delay = std::chrono::milliseconds(periodMilliseconds);
	const auto interval = std::chrono::nanoseconds(int64(std::llround(intervalSeconds * 1e9)));
	timer = Host::RunLoop::main().addTimer(delay, interval, [this] {
		if(this->callback)
			this->callback->onTimer(this);
	});
}

MacPlatformTimer::~MacPlatformTimer()
{
	stop();
}

void MacPlatformTimer::stop()
{
	if(timer == 0)
		return;
	Host::RunLoop::main().removeTimer(timer);
	timer = 0;
}

uint64 getSystemMilliseconds()
{
	return Host::monotonicMilliseconds();
}

uint32 getElapsedMilliseconds()
{
	return uint32(getSystemMilliseconds());
}

} // namespace Quillmark
