#pragma once
// The common part of the network messenger's two receivers: a port, a stop flag and the socket
// object served, all under the thread's lock, and an end that never leaves the thread object
// to be deleted under the running thread.

#include "base/FLock.h"
#include "base/FThread.h"

#include <condition_variable>
#include <mutex>

namespace Quillmark {

class NMessengerState;

class NReceiverThread : public Base::Thread::FThread
{
public:
	// Holds a reference to the state.
	NReceiverThread(const char8* name, NMessengerState* state, uint16 port);
	~NReceiverThread() override;

	// Sets the stop flag and shuts the served socket down, which ends a blocking call on it.
	void requestStop();
	// After requestStop: deletes a thread that ends within the time; one still running deletes
	// itself when its run ends. The caller lets go of the thread either way.
	static void finish(NReceiverThread* thread, int32 timeoutMilliseconds);

	int32 run() final;
	uint16 getPort() const { return port; }

protected:
	virtual int32 serve() = 0;
	// Under the thread's lock.
	virtual void shutDownSocket() = 0;
	bool isStopping();
	// True once a stop was asked for, at the latest after the time (negative: no limit).
	bool waitForStop(int32 timeoutMilliseconds);

	Base::Thread::FLock lock;
	bool stopFlag = false;
	NMessengerState* state;
	const uint16 port;

private:
	std::mutex stopMutex;
	std::condition_variable stopSignal;
	bool ended = false;
	bool abandoned = false;
};

} // namespace Quillmark
