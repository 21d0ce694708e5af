#pragma once
// The classic framework's thread objects: created suspended, given their priority, then run.

#include "base/String.h"
#include "base/Types.h"

#include <atomic>
#include <pthread.h>
#include <string>

namespace Quillmark::Base::Thread {

class FThreadBase
{
public:
	static constexpr int32 kStarted = 1;
	static constexpr int32 kNotRunning = 2;

	explicit FThreadBase(const char8* name);
	virtual ~FThreadBase() = default;
	FThreadBase(const FThreadBase&) = delete;
	FThreadBase& operator=(const FThreadBase&) = delete;

	virtual void start() = 0;
	// Called by nothing of the framework itself; kept for derived classes.
	virtual void prepare() {}
	// The thread's body; its result is the thread's exit value.
	virtual int32 run() = 0;

	int32 getState() const { return state.load(); }
	int32 getPriority() const { return priority.load(); }
	const char8* getName() const { return name.c_str(); }
	const String& getNameString() const { return nameString; }

protected:
	std::atomic<int32> state{kNotRunning};
	std::string name;
	String nameString;
	std::atomic<int32> priority{2};
	pthread_t handle{};
	std::atomic<bool> hasHandle{false};
};

class FThread : public FThreadBase
{
public:
	explicit FThread(const char8* name);
	// Cancels the thread when it is the calling one; detaches a thread that was not joined.
	~FThread() override;

	void start() override;
	// Stores the priority (1 to 5, anything else is the lowest) and applies it to a running
	// thread; true when there is a thread.
	virtual bool setPriority(int32 priority);

	void cancel();
	// Waits for the thread to end: without a limit when timeout is negative. True at once when
	// the thread was never started; false when it was joined before or did not end in time.
	bool join(int32 timeoutMilliseconds = -1);

	// Sleeps the calling thread; negative: for ever.
	static void sleep(int32 milliseconds);

private:
	static void* entry(void* object);
};

} // namespace Quillmark::Base::Thread
