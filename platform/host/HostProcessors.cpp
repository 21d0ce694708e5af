/*
 * Counts processors through sysconf and the affinity mask, falling back to 1.
 */
#include "platform/host/HostProcessors.h"

#include <sched.h>
#include <unistd.h>

namespace Quillmark::Host {

int32 processorCount()
{
	const long count = sysconf(_SC_NPROCESSORS_CONF);
	return count > 0 ? int32(count) : 1;
}

int32 availableProcessorCount()
{
	// The fixed-size mask can be too small for a very large machine; the call then fails and the
	// online count serves.
	cpu_set_t set;
	CPU_ZERO(&set);
	if(sched_getaffinity(0, sizeof(set), &set) == 0)
	{
		const int count = CPU_COUNT(&set);
		if(count > 0)
			return count;
	}
	const long online = sysconf(_SC_NPROCESSORS_ONLN);
	return online > 0 ? int32(online) : 1;
}

} // namespace Quillmark::Host
