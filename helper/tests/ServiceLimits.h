#pragma once
// The service's limits that a process can take on without a service manager, as `setpriv
// --no-new-privs --bounding-set ...` and a umask would set them: the tests start every launcher
// under them, so that each end-to-end case shows the helper serving within the service it runs in.

#include "helper/protocol/HelperServiceLimits.h"

#include <cstdio>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quillmark::HelperTest {

// The highest capability the kernel knows.
inline int lastCapability()
{
	int last = CAP_LAST_CAP;
	if(FILE* file = std::fopen("/proc/sys/kernel/cap_last_cap", "r"))
	{
		if(std::fscanf(file, "%d", &last) != 1)
			last = CAP_LAST_CAP;
		std::fclose(file);
	}
	return last;
}

inline bool keptByTheService(int capability)
{
	for(const HelperServiceLimits::Capability& kept : HelperServiceLimits::kCapabilities)
		if(kept.number == capability)
			return true;
	return false;
}

// The bounding set as /proc/<pid>/status gives it ("CapBnd:").
inline unsigned long long keptCapabilities()
{
	unsigned long long mask = 0;
	for(const HelperServiceLimits::Capability& kept : HelperServiceLimits::kCapabilities)
		mask |= 1ull << kept.number;
	return mask;
}

// Takes on the limits in the calling process, for the program it executes next; false when one
// cannot be set. The capabilities the process has now stay for what it does before the exec.
inline bool enterServiceLimits()
{
	::umask(077);
	if(::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0)
		return false;
	for(int capability = 0; capability <= lastCapability(); capability++)
		if(!keptByTheService(capability) && ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
			return false;
	// Root's program gains its bounding set and its inheritable set at the exec: none of the latter.
	__user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
	__user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
	if(::syscall(SYS_capget, &header, data) != 0)
		return false;
	for(__user_cap_data_struct& part : data)
		part.inheritable = 0;
	if(::syscall(SYS_capset, &header, data) != 0)
		return false;
	return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
}

} // namespace Quillmark::HelperTest
