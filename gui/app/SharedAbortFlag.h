#pragma once
// An abort request that crosses threads: one byte that only changes from 0 to 1, set on the GUI
// thread (an Abort button) and polled by a worker. Counted, so that every holder of a pointer
// into it (a progress, its hook, its dialog, a task posted for them) keeps it alive.

#include "base/Types.h"
#include "core/IReference.h"

#include <atomic>

namespace Quillmark {

class SharedAbortFlag : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	static bool isSet(char8* flag) { return flag && std::atomic_ref<char8>(*flag).load(std::memory_order_acquire) != 0; }
	static void set(char8* flag)
	{
		if(flag)
			std::atomic_ref<char8>(*flag).store(1, std::memory_order_release);
	}

	bool isSet() { return isSet(&byte); }
	void set() { set(&byte); }
	// What progress hooks take as their abort flag.
	char8* data() { return &byte; }

private:
	alignas(std::atomic_ref<char8>::required_alignment) char8 byte = 0;
};

} // namespace Quillmark
