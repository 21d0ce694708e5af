#pragma once
// Waiting in a test for a state rather than for a time. A busy machine (two cores shared with
// other builds, a sanitizer's slower code) makes everything slower, never anything faster, so a
// test that waits for what it needs and gives up only after a bound that no slow run comes near
// fails only when the state never comes.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <thread>

namespace Quillmark::StateWait {

// How long a wait for a state goes on before the test takes the state for one that never comes:
// far beyond any slow run, within the test runner's own limit for a whole test.
inline constexpr std::chrono::seconds kNeverAfter{120};

// Looks at the condition until it holds; false when it still did not after kNeverAfter. The
// looks come often enough for a quick state, and sparsely enough to leave the processor to
// whatever brings the state about.
template <class Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds between = std::chrono::milliseconds(2))
{
	const auto giveUp = std::chrono::steady_clock::now() + kNeverAfter;
	while(!condition())
	{
		if(std::chrono::steady_clock::now() > giveUp)
			return condition();
		std::this_thread::sleep_for(between);
	}
	return true;
}

// Whether the thread of this process (its kernel id) sleeps in a blocking call just now.
inline bool isAsleep(pid_t thread)
{
	const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
	FILE* file = std::fopen(path.c_str(), "r");
	if(!file)
		return false;
	char line[512] = {};
	const size_t got = std::fread(line, 1, sizeof(line) - 1, file);
	std::fclose(file);
	const char* end = std::strrchr(line, ')');
	return got > 0 && end && end[1] == ' ' && end[2] == 'S';
}

// Waits until the thread (its kernel id, once set) sleeps in a blocking call: the state a test
// needs when the thread is to be held inside the call it made last.
inline bool waitUntilAsleep(const std::atomic<pid_t>& thread)
{
	return waitUntil([&] { return thread.load() != 0 && isAsleep(thread.load()); }, std::chrono::milliseconds(1));
}

} // namespace Quillmark::StateWait
