#include "base/Condition.h"

namespace Quillmark::Base::Thread {

Condition::Condition()
{
	pthread_mutex_init(&mutex, nullptr);
	pthread_cond_init(&condition, nullptr);
}

Condition::~Condition()
{
	pthread_cond_destroy(&condition);
	pthread_mutex_destroy(&mutex);
}

void Condition::signalAll()
{
	pthread_mutex_lock(&mutex);
	state = waiters + 1;
	pthread_cond_broadcast(&condition);
	pthread_mutex_unlock(&mutex);
}

void Condition::wait()
{
	pthread_mutex_lock(&mutex);
	waiters++;
	while(state == 0)
		pthread_cond_wait(&condition, &mutex);
	waiters--;
	if(waiters == 0)
		state = 0;
	else
		state--;
	pthread_mutex_unlock(&mutex);
}

void Condition::reset()
{
	pthread_mutex_lock(&mutex);
	state = 0;
	pthread_mutex_unlock(&mutex);
}

} // namespace Quillmark::Base::Thread
