#include "platform/host/HostClock.h"

#include <ctime>

namespace Quillmark::Host {

int64 monotonicNanoseconds()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return int64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

uint64 monotonicMilliseconds()
{
	return uint64(monotonicNanoseconds() / 1000000);
}

} // namespace Quillmark::Host
