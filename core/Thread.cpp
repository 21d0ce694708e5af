#include "core/Thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace Quillmark::Threading {

namespace {

thread_local uint32 appliedQoS = kQoSNone;
constexpr int32 kStartSpinLimit = 2000;

void applyQoS(uint32 qosClass)
{
	appliedQoS = qosClass;
	setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), niceValueOfQoS(qosClass));
}

} // namespace

int32 niceValueOfQoS(uint32 qosClass)
{
	if(qosClass >= kQoSUserInitiated)
		return 0;
	if(qosClass >= kQoSDefault)
		return 0;
	if(qosClass >= kQoSUtility)
		return 5;
	return 10;
}

bool currentQoSClass(uint32& qosClass)
{
	if(appliedQoS == kQoSNone)
		return false;
	qosClass = appliedQoS;
	return true;
}

uint64 getCurrentThreadId()
{
	return static_cast<uint64>(syscall(SYS_gettid));
}

bool isCurrentThread(uint64 threadId)
{
	return threadId == getCurrentThreadId();
}

Thread::Thread(Core::StringView name, std::unique_ptr<Runnable>& runnable, uint32 qosClass)
: name(name.toString()), runnable(std::move(runnable)), qosClass(qosClass)
{
}

std::unique_ptr<Thread> Thread::make(Core::StringView name, std::unique_ptr<Runnable>& runnable, uint32 qosClass)
{
	std::unique_ptr<Thread> thread(new Thread(name, runnable, qosClass));
	thread->resumeSemaphore = Semaphore::create(0);
	if(!thread->resumeSemaphore)
		return nullptr;
	if(pthread_create(&thread->handle, nullptr, &Thread::entry, thread.get()) != 0)
		return nullptr;
	thread->hasThread = true;
	return thread;
}

std::unique_ptr<Thread> Thread::create(Core::StringView name, std::unique_ptr<Runnable>& runnable)
{
	return make(name, runnable, kQoSNone);
}

std::unique_ptr<Thread> Thread::createInheritingQoS(Core::StringView name, std::unique_ptr<Runnable>& runnable)
{
	uint32 inherited = kQoSDefault;
	currentQoSClass(inherited);
	return make(name, runnable, inherited);
}

void* Thread::entry(void* argument)
{
	auto* thread = static_cast<Thread*>(argument);
	thread->resumeSemaphore->wait(-1);
	if(thread->abandoned.load())
		return nullptr;
	thread->systemId.store(getCurrentThreadId());
	// The system keeps 15 characters of a thread name.
	std::string shortName = thread->name.substr(0, 15);
	pthread_setname_np(pthread_self(), shortName.c_str());
	thread->named.store(true, std::memory_order_release);
	thread->startSemaphore->signal(1);
	uint32 qos = thread->qosClass.load();
	if(qos != kQoSNone)
		applyQoS(qos);
	if(thread->runnable)
		thread->runnable->call();
	return nullptr;
}

void Thread::start()
{
	if(!hasThread || started.exchange(true))
		return;
	startSemaphore = Semaphore::create(0);
	resumeSemaphore->signal(1);
	// A short spin first. Asleep, the caller would be woken by the new thread's signal and then
	// often take over that thread's processor, holding the new thread back for milliseconds.
	for(int32 spin = 0; spin < kStartSpinLimit && !named.load(std::memory_order_acquire); spin++)
		std::this_thread::yield();
	if(startSemaphore)
		startSemaphore->wait(-1);
	startSemaphore.reset();
}

void Thread::join()
{
	if(!hasThread)
		return;
	pthread_join(handle, nullptr);
	hasThread = false;
}

void Thread::setPriority(int32 level)
{
	if(qosClass.load() != kQoSNone)
	{
		static const uint32 classes[3] = {kQoSUtility, kQoSDefault, kQoSUserInteractive};
		if(level < 0 || level > 2)
			return;
		qosClass.store(classes[level]);
		if(hasThread && pthread_equal(handle, pthread_self()))
			applyQoS(classes[level]);
		return;
	}
	if(!hasThread || level < 0 || level > 2)
		return;
	// Ordinary threads have no static priority here: low and normal are nice values of the
	// thread; high asks for round-robin scheduling, which needs privileges.
	if(level == 2)
	{
		sched_param parameters{};
		parameters.sched_priority = 35;
		pthread_setschedparam(handle, SCHED_RR, &parameters);
		return;
	}
	if(uint64 id = systemId.load())
		setpriority(PRIO_PROCESS, static_cast<id_t>(id), level == 0 ? 5 : 0);
}

void Thread::setAffinity(int32)
{
	// Affinity tags group threads that should share a cache; this system has no such hint,
	// and pinning the thread to a processor would mean something else. Ignored.
}

Thread::~Thread()
{
	if(hasThread)
	{
		if(!started.load())
		{
			// Never started: let the waiting thread go without running anything.
			abandoned.store(true);
			resumeSemaphore->signal(1);
			pthread_join(handle, nullptr);
		}
		else
		{
			if(pthread_equal(handle, pthread_self()))
				pthread_cancel(handle);
			pthread_detach(handle);
		}
		hasThread = false;
	}
	startSemaphore.reset();
	runnable.reset();
}

} // namespace Quillmark::Threading
