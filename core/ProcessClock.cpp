#include "core/ProcessClock.h"

#include "platform/host/HostClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Quillmark::Time {

namespace {

int64 machineMilliseconds()
{
	return Host::monotonicNanoseconds() / 1000000;
}

int64 calendarMicroseconds()
{
	using namespace std::chrono;
	return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

struct ClockOrigins
{
	int64 machineMs = machineMilliseconds();
	int64 calendarMs = calendarMicroseconds() / 1000;
};

// Taken once, when the program starts.
const ClockOrigins origins;

} // namespace

int64 SysProcessClock::nanoseconds()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
	    .count();
}

int64 SysProcessClock::milliseconds()
{
	return machineMilliseconds();
}

uint32 SysProcessClock::processMilliseconds()
{
	return wrapProcessMilliseconds(milliseconds(), origins.machineMs);
}

int64 StdProcessClock::nanoseconds()
{
	return calendarMicroseconds() * 1000;
}

int64 StdProcessClock::milliseconds()
{
	return calendarMicroseconds() / 1000;
}

uint32 StdProcessClock::processMilliseconds()
{
	return wrapProcessMilliseconds(milliseconds(), origins.calendarMs);
}

IProcessClock* getProcessClock(bool force)
{
	return Core::getComponent<IProcessClock, SysProcessClock>(force);
}

void installDefaultProcessClock()
{
	getProcessClock(true);
}

void useStdProcessClock()
{
	Core::getComponent<IProcessClock, StdProcessClock>(true);
}

int64 getNanoseconds()
{
	return getProcessClock(false)->nanoseconds();
}

int64 getSystemMilliseconds()
{
	return getProcessClock(false)->milliseconds();
}

uint32 getProcessMilliseconds()
{
	return getProcessClock(false)->processMilliseconds();
}

int64 getHostTimeNanos()
{
	return Host::monotonicNanoseconds();
}

uint64 getHostTicks()
{
	return static_cast<uint64>(Host::monotonicNanoseconds());
}

uint64 nanosToHostTicks(int64 nanoseconds)
{
	// One host tick is one nanosecond on this system.
	static const double factor = 1.0;
	return static_cast<uint64>(static_cast<double>(nanoseconds) * factor);
}

Stopwatch::Stopwatch() : start(getHostTimeNanos()), end(start) {}

void Stopwatch::stop(const char8* label)
{
	end = getHostTimeNanos();
	print(label);
}

void Stopwatch::print(const char8* label) const
{
	std::printf("%s", label ? label : "");
	std::printf(": %f ms \n", static_cast<double>(static_cast<float>(end - start) / 1000000.0f));
}

void Stopwatch::lap(const char8* label)
{
	stop(label);
	start = getHostTimeNanos();
}

} // namespace Quillmark::Time
