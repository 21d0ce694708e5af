#pragma once
// What the helper's service may do: the limits that the service unit the install step writes
// sets on the launcher and every helper it starts. The helper acts on any user's files, so the
// file system stays whole for it; what it does not use is taken away: capabilities, address
// families, system calls outside the system-service set, namespaces, the kernel's and the clock's
// settings. The application takes an installed unit that lacks one of these lines for an earlier
// installation's, and installs again.

#include <linux/capability.h>
#include <string>
#include <vector>

namespace Quillmark::HelperServiceLimits {

struct Capability
{
	int number;
	const char* name;
};

// The capabilities the service keeps (its bounding set; everything else is gone for good).
constexpr Capability kCapabilities[] = {
    // Copies root makes for a caller, and what it makes in root's folders of the maker's folder,
    // are given to their owners.
    {CAP_CHOWN, "CAP_CHOWN"},
    // Root's own work (in root's folders of the maker's folder, the copy records, the move table,
    // other users' left-over copies) reaches items whatever their modes.
    {CAP_DAC_OVERRIDE, "CAP_DAC_OVERRIDE"},
    // The move table gives its file, made without a name (O_TMPFILE), a name with
    // linkat(AT_EMPTY_PATH), which kernels before 6.10 allow only with this capability.
    {CAP_DAC_READ_SEARCH, "CAP_DAC_READ_SEARCH"},
    // Modes and times given to items root made and handed to their owners.
    {CAP_FOWNER, "CAP_FOWNER"},
    // A thread acts with a caller's rights (its file-system user and groups), and as root again.
    {CAP_SETGID, "CAP_SETGID"},
    {CAP_SETUID, "CAP_SETUID"},
    // The caller check and the gate's folders: the caller's /proc entries (its program, its
    // status, its descriptors), which a process of another user's, and a set-group-id program's
    // of anyone, keeps from every process without this capability.
    {CAP_SYS_PTRACE, "CAP_SYS_PTRACE"},
};

struct Directive
{
	const char* name;
	const char* value;
};

// The service's limits besides its bounding set, each a line "name=value" of its [Service].
constexpr Directive kDirectives[] = {
    {"UMask", "0077"},
    {"NoNewPrivileges", "yes"},
    {"RestrictAddressFamilies", "AF_UNIX"},
    {"IPAddressDeny", "any"},
    {"SystemCallFilter", "@system-service"},
    {"SystemCallErrorNumber", "EPERM"},
    {"SystemCallArchitectures", "native"},
    {"ProtectKernelTunables", "yes"},
    {"ProtectKernelModules", "yes"},
    {"ProtectKernelLogs", "yes"},
    {"ProtectClock", "yes"},
    {"ProtectHostname", "yes"},
    {"ProtectControlGroups", "yes"},
    {"RestrictNamespaces", "yes"},
    {"RestrictRealtime", "yes"},
    {"RestrictSUIDSGID", "yes"},
    {"LockPersonality", "yes"},
    {"MemoryDenyWriteExecute", "yes"},
};

// Every line of the limits, the bounding set first, in the order the unit holds them.
inline std::vector<std::string> lines()
{
	std::string bounding = "CapabilityBoundingSet=";
	for(const Capability& capability : kCapabilities)
		bounding += std::string(&capability == kCapabilities ? "" : " ") + capability.name;
	std::vector<std::string> all{bounding};
	for(const Directive& directive : kDirectives)
		all.push_back(std::string(directive.name) + "=" + directive.value);
	return all;
}

} // namespace Quillmark::HelperServiceLimits
