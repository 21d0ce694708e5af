#pragma once
// Named worker threads of the newer core. A thread is created suspended and runs its body
// once `start` resumes it; `start` returns only after the thread has named itself.

#include "base/Types.h"
#include "core/NonCopyable.h"
#include "core/Semaphore.h"
#include "core/StringView.h"
#include "core/UniqueFunction.h"

#include <atomic>
#include <memory>
#include <pthread.h>
#include <string>

namespace Quillmark::Threading {

// Quality-of-service classes, valued as on the original platform; 0 means none chosen.
enum QoSClass : uint32
{
	kQoSNone = 0,
	kQoSBackground = 0x09,
	kQoSUtility = 0x11,
	kQoSDefault = 0x15,
	kQoSUserInitiated = 0x19,
	kQoSUserInteractive = 0x21,
};

// The nice value a class maps to on this system (lowering it may need privileges; a refusal
// is ignored).
int32 niceValueOfQoS(uint32 qosClass);
// The class the calling thread last applied; false when it never chose one.
bool currentQoSClass(uint32& qosClass);

using Runnable = Core::Detail::UniqueFunctionImpl<void()>;

class IThread : public Core::NonCopyable
{
public:
	virtual ~IThread() = default;
	virtual void start() = 0;
	virtual void join() = 0;
	// 0 low, 1 normal, 2 high; other levels change nothing.
	virtual void setPriority(int32 level) = 0;
	virtual void setAffinity(int32 tag) = 0;
};

class Thread : public IThread
{
public:
	// Null when the thread cannot be made; the runnable is taken in either case.
	static std::unique_ptr<Thread> create(Core::StringView name, std::unique_ptr<Runnable>& runnable);
	// The same, with the quality-of-service class of the calling thread.
	static std::unique_ptr<Thread> createInheritingQoS(Core::StringView name, std::unique_ptr<Runnable>& runnable);
	~Thread() override;

	void start() override;
	void join() override;
	void setPriority(int32 level) override;
	void setAffinity(int32 tag) override;

	const std::string& getName() const { return name; }
	uint32 getQoSClass() const { return qosClass.load(); }

private:
	Thread(Core::StringView name, std::unique_ptr<Runnable>& runnable, uint32 qosClass);
	static std::unique_ptr<Thread> make(Core::StringView name, std::unique_ptr<Runnable>& runnable, uint32 qosClass);
	static void* entry(void* argument);

	std::string name;
	std::unique_ptr<Runnable> runnable;
	pthread_t handle{};
	bool hasThread = false;
	std::atomic<uint32> qosClass{kQoSNone};
	std::unique_ptr<Semaphore> startSemaphore;
	// Stands in for the suspended creation of the original platform: the new thread waits on
	// it before it does anything.
	std::unique_ptr<Semaphore> resumeSemaphore;
	std::atomic<bool> started{false};
	std::atomic<bool> named{false};
	// The system id of the running thread, 0 until it runs.
	std::atomic<uint64> systemId{0};
	std::atomic<bool> abandoned{false};
};

// The system id of the calling thread.
uint64 getCurrentThreadId();
bool isCurrentThread(uint64 threadId);

} // namespace Quillmark::Threading
