/*
 * Keeps two process-wide queues of owned objects and ends a queue in two phases: its objects are
 * asked to terminate, and only when none refuses are they deleted. A static object in here does
 * this for the first queue at process exit, while the late queue waits for an explicit call.
 */
#include "core/SingletonList.h"

#include <deque>

namespace Quillmark::Core {

namespace {

using SingletonQueue = std::deque<ISingleton*>;

// Made on first use and kept until the process ends, so that the run at exit finds them.
SingletonQueue& singletons()
{
	static auto* list = new SingletonQueue;
	return *list;
}

SingletonQueue& lateSingletons()
{
	static auto* list = new SingletonQueue;
	return *list;
}

void deleteAll(SingletonQueue& list)
{
	SingletonQueue doomed;
	// The list is empty before the first destructor runs, so one that calls back in here meets no
	// deleted pointer.
	doomed.swap(list);
	for(ISingleton* object : doomed)
		delete object;
}

bool terminateList(SingletonQueue& list)
{
	// After a refusal the next call asks the earlier objects again, so terminate must bear being
	// repeated.
	for(size_t i = 0; i < list.size(); i++)
		if(list[i] && !list[i]->terminate())
			return false;
	deleteAll(list);
	return true;
}

struct TerminateAtExit
{
	~TerminateAtExit() { terminateSingletons(); }
} terminateAtExit;

} // namespace

void registerSingleton(std::unique_ptr<ISingleton> object)
{
	singletons().push_front(object.release());
}

void appendLateSingleton(std::unique_ptr<ISingleton> object)
{
	lateSingletons().push_back(object.release());
}

bool terminateSingletons()
{
	return terminateList(singletons());
}

bool terminateLateSingletons()
{
	return terminateList(lateSingletons());
}

void destroyAllSingletons()
{
	deleteAll(singletons());
	deleteAll(lateSingletons());
}

} // namespace Quillmark::Core
