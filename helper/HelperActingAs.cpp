#include "helper/HelperActingAs.h"

#include "helper/HelperLog.h"

#include <cerrno>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quillmark {

namespace {

// The supplementary groups the process started with: root's own, which a thread takes back.
const std::vector<gid_t>& rootsGroups()
{
	static const std::vector<gid_t> groups = [] {
		std::vector<gid_t> taken;
		int count = ::getgroups(0, nullptr);
		if(count > 0)
		{
			taken.resize(static_cast<size_t>(count));
			count = ::getgroups(count, taken.data());
			taken.resize(count > 0 ? static_cast<size_t>(count) : 0);
		}
		return taken;
	}();
	return groups;
}

// Taken while the process has one thread, before any thread could act for a caller.
[[maybe_unused]] const bool kRootsGroupsTaken = !rootsGroups().empty();

// What the calling thread acts as, as far as its guards know.
thread_local bool actingForCaller = false;
thread_local HelperFileOwner actingAs;

// An invalid id changes nothing, and the call answers the one in force.
uid_t fileSystemUser()
{
	return static_cast<uid_t>(::syscall(SYS_setfsuid, static_cast<uid_t>(-1)));
}

gid_t fileSystemGroup()
{
	return static_cast<gid_t>(::syscall(SYS_setfsgid, static_cast<gid_t>(-1)));
}

// The raw call: the C library's setgroups would change the groups of every thread.
bool setThreadsGroups(const std::vector<gid_t>& groups)
{
	return ::syscall(SYS_setgroups, groups.size(), groups.empty() ? nullptr : groups.data()) == 0;
}

// Groups first, the user last: the kernel takes the file-system rights of root from the thread
// when its file-system user stops being root, and gives them back when it is root again.
bool becomeCaller(const HelperFileOwner& caller)
{
	if(!setThreadsGroups(caller.groups))
		return false;
	::syscall(SYS_setfsgid, caller.group);
	::syscall(SYS_setfsuid, caller.user);
	return fileSystemGroup() == caller.group && fileSystemUser() == caller.user;
}

bool becomeRoot()
{
	::syscall(SYS_setfsuid, ::geteuid());
	::syscall(SYS_setfsgid, ::getegid());
	return setThreadsGroups(rootsGroups()) && fileSystemUser() == ::geteuid() && fileSystemGroup() == ::getegid();
}

void rootOrEnd()
{
	actingForCaller = false;
	actingAs = HelperFileOwner();
	if(!becomeRoot())
	{
		HelperLog::log("a thread cannot act as root again; the helper ends");
		::abort();
	}
}

bool sameCaller(const HelperFileOwner& a, const HelperFileOwner& b)
{
	return a.user == b.user && a.group == b.group && a.groups == b.groups;
}

// Keeps errno across a change of identity: the scope's last call tells why it failed.
class KeptErrno
{
public:
	KeptErrno() : saved(errno) {}
	~KeptErrno() { errno = saved; }
	KeptErrno(const KeptErrno&) = delete;
	KeptErrno& operator=(const KeptErrno&) = delete;

private:
	int saved;
};

} // namespace

HelperActingAs::HelperActingAs(const HelperFileOwner* caller)
{
	KeptErrno kept;
	const bool forCaller = caller && !caller->isRoot();
	if(forCaller == actingForCaller && (!forCaller || sameCaller(*caller, actingAs)))
	{
		taken = true;
		return;
	}
	restore = true;
	savedCaller = actingForCaller;
	saved = actingAs;
	if(!forCaller)
	{
		rootOrEnd();
		taken = true;
		return;
	}
	taken = becomeCaller(*caller);
	if(!taken)
	{
		rootOrEnd();
		return;
	}
	actingForCaller = true;
	actingAs = *caller;
}

HelperActingAs::~HelperActingAs()
{
	if(!restore)
		return;
	KeptErrno kept;
	if(!savedCaller)
	{
		rootOrEnd();
		return;
	}
	// The scope around this one acts for that caller: it must not go on as root.
	if(!becomeCaller(saved))
	{
		HelperLog::log("a thread cannot act for its caller again; the helper ends");
		::abort();
	}
	actingForCaller = true;
	actingAs = saved;
}

void HelperActingAs::actAsRoot()
{
	rootOrEnd();
}

uid_t HelperActingAs::currentUser()
{
	return fileSystemUser();
}

} // namespace Quillmark
