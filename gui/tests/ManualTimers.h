#pragma once
// A clock for the controls' timers and for the process clock: the timers that controls make
// run when a test moves the clock on, in time order, and the process clock reads the same time.
// Loops that wait on the process clock can make it move on by itself at every reading.

#include "base/Timer.h"
#include "core/ProcessClock.h"
#include "gui/controls/ControlTimer.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Quillmark::Testing {

class ManualTimers : public Time::IProcessClock
{
public:
	ManualTimers()
	{
		instance() = this;
		ControlTimer::setFactory(&ManualTimers::make);
	}
	~ManualTimers() override
	{
		ControlTimer::setFactory(nullptr);
		for(Timer* timer : timers)
			static_cast<ManualTimer*>(timer)->owner = nullptr;
		instance() = nullptr;
	}
	ManualTimers(const ManualTimers&) = delete;
	ManualTimers& operator=(const ManualTimers&) = delete;

	int64 nanoseconds() override { return int64(read()) * 1000000; }
	int64 milliseconds() override { return read(); }
	uint32 processMilliseconds() override { return read(); }

	// Moves the clock on by the time given, firing every timer that comes due meanwhile, each
	// at its own time.
	void advance(uint32 milliseconds)
	{
		const uint64 target = now + milliseconds;
		for(;;)
		{
			ManualTimer* due = nullptr;
			for(Timer* timer : timers)
			{
				auto* candidate = static_cast<ManualTimer*>(timer);
				if(candidate->due <= target && (!due || candidate->due < due->due))
					due = candidate;
			}
			if(!due)
				break;
			now = due->due;
			due->due += std::max<uint32>(1, due->period);
			IPtr<Timer> keep(due);
			if(due->callback)
				due->callback->onTimer(due);
		}
		now = target;
	}
	size_t countRunning() const { return timers.size(); }

	uint64 now = 0;
	// Added at every reading of the process clock; the hook hears the time read.
	uint32 stepPerRead = 0;
	std::function<void(uint64 now)> onRead;

private:
	class ManualTimer : public Timer
	{
	public:
		ManualTimer(ManualTimers* owner, ITimerCallback* callback, uint32 period)
		: owner(owner), callback(callback), period(period), due(owner->now + period)
		{
			owner->timers.push_back(this);
		}
		~ManualTimer() override { stop(); }
		void stop() override
		{
			callback = nullptr;
			if(!owner)
				return;
			auto& list = owner->timers;
			list.erase(std::remove(list.begin(), list.end(), static_cast<Timer*>(this)), list.end());
			owner = nullptr;
		}

		ManualTimers* owner;
		ITimerCallback* callback;
		uint32 period;
		uint64 due;
	};

	static ManualTimers*& instance()
	{
		static ManualTimers* current = nullptr;
		return current;
	}
	static Timer* make(ITimerCallback* callback, uint32 period)
	{
		return instance() ? new ManualTimer(instance(), callback, period) : nullptr;
	}
	uint32 read()
	{
		now += stepPerRead;
		if(onRead)
			onRead(now);
		return uint32(now);
	}

	std::vector<Timer*> timers;
};

} // namespace Quillmark::Testing
