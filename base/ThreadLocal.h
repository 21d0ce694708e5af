#pragma once
// One object per thread, held with a reference that ends with the thread.

#include "base/FUnknown.h"
#include "platform/host/HostThread.h"

namespace Quillmark::Base::Thread {

class ThreadLocal
{
public:
	// Null when the system has no slot left.
	static ThreadLocal* create();
	// Objects still stored for living threads are not released.
	~ThreadLocal() = default;
	ThreadLocal(const ThreadLocal&) = delete;
	ThreadLocal& operator=(const ThreadLocal&) = delete;

	// Releases the calling thread's object, stores the new one with a reference of its own.
	bool setObject(FUnknown* object);
	// The calling thread's object, without a new reference.
	FUnknown* get() const;

private:
	ThreadLocal();
	Host::ThreadSlot slot;
};

} // namespace Quillmark::Base::Thread
