#pragma once
// A condition that remembers a signal nobody waited for.

#include "base/Types.h"

#include <pthread.h>

namespace Quillmark::Base::Thread {

class Condition
{
public:
	Condition();
	~Condition();
	Condition(const Condition&) = delete;
	Condition& operator=(const Condition&) = delete;

	// Wakes every current waiter; with nobody waiting, the next wait passes at once.
	void signalAll();
	void wait();
	void reset();

private:
	pthread_mutex_t mutex;
	pthread_cond_t condition;
	int32 state = 0;   // 0: not signalled
	int32 waiters = 0; // threads inside wait
};

} // namespace Quillmark::Base::Thread
