#pragma once
// A thread that races a test in rounds. The test opens a round, acts while the racer repeats its
// step, and parks the racer before it looks at the outcome. Parking returns only once the racer
// has acknowledged that very round as over, by its number: a flag left standing from an earlier
// round cannot pass for it, so the test's checks never overlap a step. The racer is ended and
// joined when it goes out of scope, so that a failed ASSERT in the middle of a round reports a
// failure rather than ending the process with a thread still running.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Quillmark::RaceTesting {

// What the racer did in one round: each kind of act its step named, and how often.
struct RoundDeeds
{
	int round = 0;
	int steps = 0;
	std::map<std::string, int> acts;

	int count(const std::string& act) const
	{
		auto found = acts.find(act);
		return found == acts.end() ? 0 : found->second;
	}

	// "round 12, the racer's 3 steps: exchanged the names 2, found a name gone 1"
	std::string text() const
	{
		std::string text = "round " + std::to_string(round) + ", the racer's " + std::to_string(steps) + " steps";
		const char* separator = ": ";
		for(const auto& [act, times] : acts)
		{
			text += separator + act + " " + std::to_string(times);
			separator = ", ";
		}
		return text;
	}
};

class RoundRacer
{
public:
	// One act of the racer, answering what it did in a few words (the same words for the same
	// kind of act, so that a round's acts can be counted by kind).
	using Step = std::function<std::string()>;

	// betweenLookAndStep runs on the racer after it has seen the round open and before each
	// step: a test of the handshake delays the racer there, where a stale flag would let the
	// test go on.
	explicit RoundRacer(Step step, std::function<void()> betweenLookAndStep = {})
	    : step(std::move(step)), betweenLookAndStep(std::move(betweenLookAndStep)), thread([this] { race(); })
	{
	}

	~RoundRacer()
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			stopping = true;
		}
		changed.notify_all();
		thread.join();
	}

	RoundRacer(const RoundRacer&) = delete;
	RoundRacer& operator=(const RoundRacer&) = delete;

	// Opens the next round and returns once the racer is in it, having seen it open: the racer
	// steps at least once in every round.
	void open()
	{
		if(isOpen)
			park();
		std::unique_lock<std::mutex> guard(lock);
		isOpen = true;
		const int round = ++opened;
		changed.notify_all();
		changed.wait(guard, [&] { return entered == round; });
	}

	// Closes the round and returns once the racer has acknowledged it: no step of the racer runs
	// until the next round opens. Answers what the racer did in the round.
	RoundDeeds park()
	{
		std::unique_lock<std::mutex> guard(lock);
		isOpen = false;
		changed.wait(guard, [&] { return acknowledged == opened; });
		return lastDeeds;
	}

	// The round was closed and the racer has not acknowledged it yet (for the racer's own hook).
	bool closing()
	{
		std::lock_guard<std::mutex> guard(lock);
		return !isOpen && acknowledged != opened;
	}

private:
	// Between rounds the racer sleeps on the lock's condition, so that on a busy machine the
	// processor goes to whoever has work; within a round it steps as fast as it can.
	void race()
	{
		std::unique_lock<std::mutex> guard(lock);
		for(;;)
		{
			changed.wait(guard, [&] { return stopping || opened != entered; });
			if(stopping)
				return;
			// The first look is taken here, where the round is open for sure: open() is still
			// waiting for the racer, so every round has a step at least.
			RoundDeeds deeds;
			deeds.round = entered = opened;
			bool looked = isOpen;
			changed.notify_all();
			guard.unlock();
			for(; looked; looked = isOpen && !stopping)
			{
				if(betweenLookAndStep)
					betweenLookAndStep();
				deeds.acts[step()]++;
				deeds.steps++;
			}
			guard.lock();
			lastDeeds = std::move(deeds);
			acknowledged = entered;
			changed.notify_all();
		}
	}

	Step step;
	std::function<void()> betweenLookAndStep;
	std::mutex lock;
	std::condition_variable changed;
	std::atomic<bool> stopping{false};
	std::atomic<bool> isOpen{false};
	int opened = 0;       // the round opened last
	int entered = 0;      // the round the racer is in, or was in last
	int acknowledged = 0; // the round the racer saw closed last
	RoundDeeds lastDeeds;
	std::thread thread; // last: it starts once everything it uses is there
};

} // namespace Quillmark::RaceTesting
