#pragma once
// The service's limits that a process can take on without a service manager: the bounding set, no
// new privileges and the umask, as `setpriv --no-new-privs --bounding-set ...` and `umask 077` would
// set them, and the system-call filter that systemd makes of SystemCallFilter=@system-service,
// SystemCallErrorNumber=EPERM, SystemCallArchitectures=native, RestrictAddressFamilies=AF_UNIX,
// RestrictSUIDSGID, RestrictNamespaces, RestrictRealtime, LockPersonality and
// MemoryDenyWriteExecute. The tests start every launcher under them, so that each end-to-end case
// shows the helper serving within the service it runs in.

#include "helper/protocol/HelperServiceLimits.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <map>
#include <sched.h>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::HelperTest {

// The bounding set as /proc/<pid>/status gives it ("CapBnd:").
inline unsigned long long keptCapabilities()
{
	unsigned long long mask = 0;
	for(const HelperServiceLimits::Capability& kept : HelperServiceLimits::kCapabilities)
		mask |= 1ull << kept.number;
	return mask;
}

// The numbers of the system-service set's calls, as systemd's groups name them and libseccomp
// (systemd's own) numbers them on this machine; empty where either is missing.
inline std::set<int> systemServiceCalls()
{
	std::set<int> numbers;
	void* library = ::dlopen("libseccomp.so.2", RTLD_NOW | RTLD_LOCAL);
	auto resolve = library ? reinterpret_cast<int (*)(const char*)>(::dlsym(library, "seccomp_syscall_resolve_name")) : nullptr;
	FILE* listing = resolve ? ::popen("/usr/bin/systemd-analyze syscall-filter --no-pager 2>/dev/null", "r") : nullptr;
	if(!listing)
		return numbers;
	// Each group: "@name" at the line's start, then its members indented, calls and groups.
	std::map<std::string, std::vector<std::string>> groups;
	std::string group;
	char line[512];
	while(std::fgets(line, sizeof(line), listing))
	{
		std::string text(line);
		text.erase(text.find_last_not_of(" \n") + 1);
		const size_t start = text.find_first_not_of(' ');
		if(start == std::string::npos || text[start] == '#')
			continue;
		if(start == 0)
			group = text;
		else
			groups[group].push_back(text.substr(start));
	}
	::pclose(listing);
	std::vector<std::string> open{"@system-service"};
	std::set<std::string> seen;
	while(!open.empty())
	{
		const std::string name = open.back();
		open.pop_back();
		if(!seen.insert(name).second)
			continue;
		if(name[0] == '@')
			open.insert(open.end(), groups[name].begin(), groups[name].end());
		else if(const int number = resolve(name.c_str()); number >= 0)
			numbers.insert(number);
	}
	return numbers;
}

// systemd's filter for the service, as a program of classic BPF: made once, before the tests fork;
// empty when the system-service set cannot be had.
inline const std::vector<sock_filter>& serviceCallFilter()
{
	static const std::vector<sock_filter> program = [] {
		std::vector<sock_filter> code;
		std::set<int> allowed = systemServiceCalls();
		if(allowed.empty())
			return code;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
		// The leak checker stops the process's threads with it as the launcher ends; neither program
		// calls it.
		allowed.insert(SYS_ptrace);
#endif
#endif
		auto statement = [&](uint16_t op, uint32_t k) { code.push_back(BPF_STMT(op, k)); };
		auto answer = [&](uint32_t action) { statement(BPF_RET | BPF_K, action); };
		const uint32_t allow = SECCOMP_RET_ALLOW;
		auto refuse = [](int error) { return SECCOMP_RET_ERRNO | (static_cast<uint32_t>(error) & SECCOMP_RET_DATA); };
		auto loadNumber = [&] { statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)); };
		auto loadArgument = [&](int index) { statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 8 * index); };
		// "If the call is number, run the checks, whose last answers": a jump past them otherwise.
		auto forCall = [&](int number, auto checks) {
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, 0));
			const size_t branch = code.size() - 1;
			checks();
			code[branch].jf = static_cast<uint8_t>(code.size() - branch - 1);
			loadNumber();
		};
		// The argument (its low 32 bits, the only ones these calls read) has a bit of the mask set:
		// refuse; else go on to the next statement.
		auto refuseIfAnyBit = [&](int index, uint32_t mask, int error) {
			loadArgument(index);
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, mask, 0, 1));
			answer(refuse(error));
		};

		// SystemCallArchitectures=native: the machine's own calls, and not its 32-bit ABI's.
		statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
		code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
		answer(refuse(EPERM));
		loadNumber();
		code.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
		answer(refuse(EPERM));

		// RestrictSUIDSGID: no mode with the set-user-id or set-group-id bit.
		const uint32_t setId = S_ISUID | S_ISGID;
		const std::pair<int, int> modes[] = {{SYS_chmod, 1}, {SYS_fchmod, 1}, {SYS_fchmodat, 2}, {SYS_mkdir, 1},
		                                     {SYS_mkdirat, 2}, {SYS_mknod, 1}, {SYS_mknodat, 2}, {SYS_creat, 1}};
		for(const auto& mode : modes)
			forCall(mode.first, [&] {
				refuseIfAnyBit(mode.second, setId, EPERM);
				answer(allow);
			});
		for(const auto& opening : {std::pair<int, int>{SYS_open, 1}, {SYS_openat, 2}})
			forCall(opening.first, [&] {
				loadArgument(opening.second);
				code.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT | __O_TMPFILE, 0, 3));
				refuseIfAnyBit(opening.second + 1, setId, EPERM);
				answer(allow);
			});
		// RestrictAddressFamilies=AF_UNIX.
		forCall(SYS_socket, [&] {
			loadArgument(0);
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1));
			answer(allow);
			answer(refuse(EAFNOSUPPORT));
		});
		// RestrictNamespaces=yes: clone3's flags lie in memory, where no filter reads them; the C
		// library then takes clone.
		const uint32_t namespaces = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER |
		                            CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWTIME;
		forCall(SYS_clone3, [&] { answer(refuse(ENOSYS)); });
		for(const int number : {SYS_clone, SYS_unshare})
			forCall(number, [&] {
				refuseIfAnyBit(0, namespaces, EPERM);
				answer(allow);
			});
		forCall(SYS_setns, [&] { answer(refuse(EPERM)); });
		// RestrictRealtime: no real-time policy.
		forCall(SYS_sched_setscheduler, [&] {
			loadArgument(1);
			for(const uint32_t policy : {uint32_t{SCHED_FIFO}, uint32_t{SCHED_RR}, uint32_t{6} /* SCHED_DEADLINE */})
			{
				code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, policy, 0, 1));
				answer(refuse(EPERM));
			}
			answer(allow);
		});
		// LockPersonality: the personality is asked for, or kept.
		forCall(SYS_personality, [&] {
			loadArgument(0);
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0xffffffffu, 1, 0));
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0 /* PER_LINUX */, 0, 1));
			answer(allow);
			answer(refuse(EPERM));
		});
		// MemoryDenyWriteExecute: no mapping both writable and executable, no memory made executable.
		forCall(SYS_mmap, [&] {
			loadArgument(2);
			statement(BPF_ALU | BPF_AND | BPF_K, PROT_WRITE | PROT_EXEC);
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PROT_WRITE | PROT_EXEC, 0, 1));
			answer(refuse(EPERM));
			answer(allow);
		});
		for(const int number : {SYS_mprotect, SYS_pkey_mprotect})
			forCall(number, [&] {
				refuseIfAnyBit(2, PROT_EXEC, EPERM);
				answer(allow);
			});
		forCall(SYS_shmat, [&] {
			refuseIfAnyBit(2, SHM_EXEC, EPERM);
			answer(allow);
		});

		// SystemCallFilter=@system-service, SystemCallErrorNumber=EPERM.
		for(const int number : allowed)
		{
			code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, 1));
			answer(allow);
		}
		answer(refuse(EPERM));
		return code;
	}();
	return program;
}

// Takes on the limits in the calling process, for the program it executes next; false when one
// cannot be set. The capabilities the process has now stay for what it does before the exec.
inline bool enterServiceLimits()
{
	::umask(077);
	if(::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0)
		return false;
	// Every capability the kernel knows (it answers EINVAL past the last one).
	for(int capability = 0; capability < 64; capability++)
		if(!(keptCapabilities() & (1ull << capability)) && ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EINVAL)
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
	if(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
		return false;
	const std::vector<sock_filter>& filter = serviceCallFilter();
	if(filter.empty())
		return true;
	sock_fprog program{static_cast<unsigned short>(filter.size()), const_cast<sock_filter*>(filter.data())};
	return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

} // namespace Quillmark::HelperTest
