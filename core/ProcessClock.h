#pragma once
// The clock service of the framework and its two built-in clocks: the machine's monotonic
// clock (the default) and the calendar clock.

#include "base/Types.h"
#include "core/ComponentProvider.h"

namespace Quillmark::Time {

class IProcessClock
{
public:
	static constexpr const char8* interfaceName = "Time::IProcessClock";
	virtual int64 nanoseconds() = 0;
	virtual int64 milliseconds() = 0;
	// Milliseconds since the process's clock origin, wrapping at 2^32.
	virtual uint32 processMilliseconds() = 0;
	virtual ~IProcessClock() = default;
};

// The monotonic machine clock.
class SysProcessClock : public IProcessClock
{
public:
	int64 nanoseconds() override;
	int64 milliseconds() override;
	uint32 processMilliseconds() override;
};

// The calendar clock (read in microseconds).
class StdProcessClock : public IProcessClock
{
public:
	int64 nanoseconds() override;
	int64 milliseconds() override;
	uint32 processMilliseconds() override;
};

// Milliseconds minus an origin, both truncated to 32 bits.
constexpr uint32 wrapProcessMilliseconds(int64 milliseconds, int64 origin)
{
	return static_cast<uint32>(milliseconds) - static_cast<uint32>(origin);
}

// The current clock; with `force` the machine-clock provider is bound afresh.
IProcessClock* getProcessClock(bool force = false);
void installDefaultProcessClock();
void useStdProcessClock();

int64 getNanoseconds();
int64 getSystemMilliseconds();
uint32 getProcessMilliseconds();

// The host clock (the monotonic clock here, one tick per nanosecond).
int64 getHostTimeNanos();
uint64 getHostTicks();
uint64 nanosToHostTicks(int64 nanoseconds);

// Prints elapsed milliseconds between host-time readings.
class Stopwatch
{
public:
	Stopwatch();
	void stop(const char8* label);
	void print(const char8* label) const;
	// Stops, prints and starts again.
	void lap(const char8* label);

	int64 startNanos() const { return start; }
	int64 endNanos() const { return end; }

private:
	int64 start;
	int64 end;
};

} // namespace Quillmark::Time
