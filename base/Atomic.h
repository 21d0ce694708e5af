#pragma once
// Sequentially consistent operations on plain signed 32-bit counters shared between threads.
// Every access to such a counter must go through these (or another atomic access).

#include "base/Types.h"

#include <atomic>

namespace Quillmark::Base::Thread {

// Adds n and returns the new value.
inline int32 atomicAdd(int32& counter, int32 n)
{
	return std::atomic_ref<int32>(counter).fetch_add(n) + n;
}

// Adds 1 and returns the previous value.
inline int32 atomicIncrement(int32& counter)
{
	return std::atomic_ref<int32>(counter).fetch_add(1);
}

// Subtracts 1 and returns the previous value.
inline int32 atomicDecrement(int32& counter)
{
	return std::atomic_ref<int32>(counter).fetch_sub(1);
}

} // namespace Quillmark::Base::Thread
