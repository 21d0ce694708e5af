#pragma once
// Keeps a kind of log line from flooding the log: at most one line per interval passes, and
// the lines held back in between are counted so that the next line that passes can say how
// many there were.

#include <chrono>
#include <cstdint>
#include <mutex>

namespace Quillmark {

class HelperLogThrottle
{
public:
	explicit HelperLogThrottle(std::chrono::milliseconds interval) : interval(interval) {}

	void setInterval(std::chrono::milliseconds value);

	// True when the line may be written now; heldBack then holds the number of lines held back
	// since the last one that passed.
	bool admit(uint64_t& heldBack);

private:
	std::mutex mutex;
	std::chrono::milliseconds interval;
	std::chrono::steady_clock::time_point last;
	bool any = false;
	uint64_t held = 0;
};

} // namespace Quillmark
