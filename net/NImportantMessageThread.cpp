#include "net/NImportantMessageThread.h"

#include "components/FWorkClass.h"

#include <condition_variable>
#include <mutex>

namespace Quillmark {

// Holds the thread back until its launcher knows whether it started: afterwards the thread may
// end and delete itself at any moment.
struct NImportantMessageThread::Gate
{
	std::mutex mutex;
	std::condition_variable opened;
	bool open = false;
};

NImportantMessageThread::NImportantMessageThread(FWorkClass* job, std::shared_ptr<Gate> gate)
: FThread("Important Message"), job(job), gate(std::move(gate))
{
	running++;
}

NImportantMessageThread::~NImportantMessageThread()
{
	if(job)
		job->destroy();
	running--;
}

bool NImportantMessageThread::launch(FWorkClass* job, int32 priority)
{
	auto gate = std::make_shared<Gate>();
	auto* thread = new NImportantMessageThread(job, gate);
	thread->setPriority(priority);
	thread->start();
	if(thread->getState() == kNotRunning)
	{
		delete thread;
		return false;
	}
	std::lock_guard<std::mutex> guard(gate->mutex);
	gate->open = true;
	gate->opened.notify_one();
	return true;
}

int32 NImportantMessageThread::run()
{
	{
		std::shared_ptr<Gate> held = gate;
		std::unique_lock<std::mutex> waiting(held->mutex);
		held->opened.wait(waiting, [&] { return held->open; });
	}
	job->run(nullptr);
	job->destroy();
	job = nullptr;
	// Nobody joins this thread: it lets go of its handle and its object and simply returns,
	// where deleting a running thread's object would cancel the thread.
	pthread_detach(handle);
	hasHandle = false;
	delete this;
	return 0;
}

} // namespace Quillmark
