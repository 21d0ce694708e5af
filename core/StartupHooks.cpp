/*
 * Keeps two lists of plain function pointers behind one shared mutex and runs either list from a
 * copy taken under it. The public functions only choose the list and pass it to add, remove or
 * run.
 */
#include "core/StartupHooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Quillmark::Core {

namespace StartupHooksDetail {

struct HookLists
{
	std::mutex lock;
	std::vector<LifecycleHook> startup;
	std::vector<LifecycleHook> shutdown;
};

HookLists& lists()
{
	// Built on the first call, so a static initialiser elsewhere can add a hook whatever the order
	// of initialisation.
	static HookLists instance;
	return instance;
}

void add(std::vector<LifecycleHook>& list, LifecycleHook hook)
{
	if(!hook)
		return;
	std::lock_guard<std::mutex> guard(lists().lock);
	list.push_back(hook);
}

void remove(std::vector<LifecycleHook>& list, LifecycleHook hook)
{
	std::lock_guard<std::mutex> guard(lists().lock);
	// A hook added twice has two entries, and one removal leaves the later one to run.
	auto found = std::find(list.begin(), list.end(), hook);
	if(found != list.end())
		list.erase(found);
}

bool run(std::vector<LifecycleHook>& list)
{
	// A copy: a hook may add or remove hooks, and the lock is not held while one runs.
	std::vector<LifecycleHook> hooks;
	{
		std::lock_guard<std::mutex> guard(lists().lock);
		hooks = list;
	}
	// A hook removed during the run is still called; one added during it waits for the next run.
	for(LifecycleHook hook : hooks)
		if(!hook())
			return false;
	return true;
}

} // namespace StartupHooksDetail

void addStartupHook(LifecycleHook hook)
{
	StartupHooksDetail::add(StartupHooksDetail::lists().startup, hook);
}

void addShutdownHook(LifecycleHook hook)
{
	StartupHooksDetail::add(StartupHooksDetail::lists().shutdown, hook);
}

void removeStartupHook(LifecycleHook hook)
{
	StartupHooksDetail::remove(StartupHooksDetail::lists().startup, hook);
}

void removeShutdownHook(LifecycleHook hook)
{
	StartupHooksDetail::remove(StartupHooksDetail::lists().shutdown, hook);
}

bool runStartupHooks()
{
	return StartupHooksDetail::run(StartupHooksDetail::lists().startup);
}

bool runShutdownHooks()
{
	return StartupHooksDetail::run(StartupHooksDetail::lists().shutdown);
}

} // namespace Quillmark::Core
