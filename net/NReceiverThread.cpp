#include "net/NReceiverThread.h"

#include "net/NMessengerState.h"

#include <chrono>

namespace Quillmark {

using Base::Thread::FGuard;

NReceiverThread::NReceiverThread(const char8* name, NMessengerState* state, uint16 port)
: FThread(name), state(state), port(port)
{
	state->addRef();
}

NReceiverThread::~NReceiverThread()
{
	state->release();
}

void NReceiverThread::requestStop()
{
	{
		FGuard guard(lock);
		stopFlag = true;
		shutDownSocket();
	}
	std::lock_guard<std::mutex> signalGuard(stopMutex);
	stopSignal.notify_all();
}

bool NReceiverThread::isStopping()
{
	FGuard guard(lock);
	return stopFlag;
}

bool NReceiverThread::waitForStop(int32 timeoutMilliseconds)
{
	std::unique_lock<std::mutex> signalLock(stopMutex);
	auto stopping = [this] { return isStopping(); };
	if(timeoutMilliseconds < 0)
	{
		stopSignal.wait(signalLock, stopping);
		return true;
	}
	return stopSignal.wait_for(signalLock, std::chrono::milliseconds(timeoutMilliseconds), stopping);
}

int32 NReceiverThread::run()
{
	int32 result = serve();
	bool orphaned;
	{
		FGuard guard(lock);
		ended = true;
		orphaned = abandoned;
	}
	// Left to itself by a stop that did not wait for it: nobody else will delete the object,
	// and the thread must not cancel itself on the way.
	if(orphaned)
	{
		pthread_detach(handle);
		hasHandle = false;
		delete this;
	}
	return result;
}

void NReceiverThread::finish(NReceiverThread* thread, int32 timeoutMilliseconds)
{
	if(!thread)
		return;
	if(!thread->join(timeoutMilliseconds))
	{
		{
			FGuard guard(thread->lock);
			if(!thread->ended)
			{
				thread->abandoned = true;
				return;
			}
		}
		// It ended just now and is on its way out.
		thread->join(-1);
	}
	delete thread;
}

} // namespace Quillmark
