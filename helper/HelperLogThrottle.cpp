/*
 * Decides under one mutex whether a log line passes or is counted.
 */
#include "helper/HelperLogThrottle.h"

namespace Quillmark {

void HelperLogThrottle::setInterval(std::chrono::milliseconds value)
{
	std::lock_guard<std::mutex> guard(mutex);
	interval = value;
}

bool HelperLogThrottle::admit(uint64_t& heldBack)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto now = std::chrono::steady_clock::now();
	if(any && now - last < interval)
	{
		// heldBack stays untouched here, and held lines do not push the interval back.
		held++;
		return false;
	}
	any = true;
	last = now;
	heldBack = held;
	held = 0;
	return true;
}

} // namespace Quillmark
