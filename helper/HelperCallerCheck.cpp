#include "helper/HelperCallerCheck.h"

#include "helper/AuthorizedClientRecord.h"
#include "helper/HelperLog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace Quillmark {

namespace {

HelperCallerCheckOutcome reject(int code, int place, int status)
{
	HelperCallerCheckOutcome outcome;
	outcome.logCode = code;
	outcome.place = place;
	outcome.status = status;
	return outcome;
}

class Descriptor
{
public:
	explicit Descriptor(int value = -1) : fd(value) {}
	~Descriptor()
	{
		if(fd >= 0)
			::close(fd);
	}
	Descriptor(const Descriptor&) = delete;
	Descriptor& operator=(const Descriptor&) = delete;
	int fd;
};

// A descriptor that stays bound to the peer process itself, not to its number: the socket
// hands one out for the process that connected; older kernels only give the number, which is
// pinned as early as possible.
int pinPeer(int connectionFd, pid_t pid)
{
	int pidfd = -1;
	socklen_t length = sizeof(pidfd);
	if(::getsockopt(connectionFd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &length) == 0 && pidfd >= 0)
		return pidfd;
	return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// A pidfd turns readable when its process ends.
bool stillRunning(int pidfd)
{
	pollfd watched{pidfd, POLLIN, 0};
	int ready;
	do
		ready = ::poll(&watched, 1, 0);
	while(ready < 0 && errno == EINTR);
	return ready == 0;
}

// What the caller check reads of /proc/<pid>/status: the tracer's process id, the real user and
// group (the first figures of "Uid:" and "Gid:"; SO_PEERCRED gives the effective ones), the
// supplementary groups ("Groups:") and the umask ("Umask:").
struct ProcessStatus
{
	long tracer = 0;
	uid_t realUser = 0;
	gid_t realGroup = 0;
	std::vector<gid_t> groups;
	mode_t umask = 022;
};

// The octal figure of the "Umask:" line, which kernels before 4.7 do not write: the umask stays
// 022 then, the one most systems give their users. false only for a line that holds no umask.
bool statusUmask(const char* text, mode_t& umask)
{
	static constexpr char kKey[] = "\nUmask:";
	const char* line = std::strstr(text, kKey);
	if(!line)
		return true;
	const char* start = line + sizeof(kKey) - 1;
	char* end = nullptr;
	errno = 0;
	long value = std::strtol(start, &end, 8);
	if(end == start || errno || value < 0 || value > 0777)
		return false;
	umask = static_cast<mode_t>(value);
	return true;
}

// The figures of the "Groups:" line. A line cut short by the end of what was read loses its last
// figure, which may be cut too: a group the caller lacks is a right less, never one more.
bool statusGroups(const char* text, std::vector<gid_t>& groups)
{
	static constexpr char kKey[] = "\nGroups:";
	const char* at = std::strstr(text, kKey);
	if(!at)
		return false;
	at += sizeof(kKey) - 1;
	const char* end = std::strchr(at, '\n');
	const bool whole = end != nullptr;
	if(!end)
		end = at + std::strlen(at);
	while(at < end)
	{
		while(at < end && (*at == ' ' || *at == '\t'))
			at++;
		if(at == end)
			break;
		const char* start = at;
		unsigned long long value = 0;
		while(at < end && *at >= '0' && *at <= '9' && value <= 0xffffffffULL)
			value = value * 10 + static_cast<unsigned>(*at++ - '0');
		if(at == start || value > 0xfffffffeULL || (at < end && *at != ' ' && *at != '\t'))
			return false;
		if(at < end || whole)
			groups.push_back(static_cast<gid_t>(value));
	}
	return true;
}

// The figure after the key's line start; false when the line is missing or holds no number.
bool statusFigure(const char* text, const char* key, long& value)
{
	const char* line = std::strstr(text, key);
	if(!line)
		return false;
	const char* start = line + std::strlen(key);
	char* end = nullptr;
	errno = 0;
	value = std::strtol(start, &end, 10);
	return end != start && !errno && value >= 0;
}

// Reads the status; false with errno set when it cannot be read. Its lines come early in the file:
// reading stops once the last of them is whole.
bool readProcessStatus(pid_t pid, ProcessStatus& status)
{
	char path[64];
	std::snprintf(path, sizeof(path), "/proc/%ld/status", static_cast<long>(pid));
	Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));
	if(file.fd < 0)
		return false;
	static constexpr char kLastKey[] = "\nGroups:";
	char text[8192];
	size_t length = 0;
	for(;;)
	{
		if(length == sizeof(text) - 1)
			break;
		ssize_t n = ::read(file.fd, text + length, sizeof(text) - 1 - length);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return false;
		}
		if(n == 0)
			break;
		length += static_cast<size_t>(n);
		text[length] = 0;
		const char* line = std::strstr(text, kLastKey);
		if(line && std::strchr(line + 1, '\n'))
			break;
	}
	text[length] = 0;
	long tracer = 0, user = 0, group = 0;
	if(!statusFigure(text, "\nTracerPid:", tracer) || !statusFigure(text, "\nUid:", user) || !statusFigure(text, "\nGid:", group) ||
	   !statusGroups(text, status.groups) || !statusUmask(text, status.umask))
	{
		errno = EINVAL;
		return false;
	}
	status.tracer = tracer;
	status.realUser = static_cast<uid_t>(user);
	status.realGroup = static_cast<gid_t>(group);
	return true;
}

bool sameTime(const timespec& a, const timespec& b)
{
	return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

constexpr const char* kProgramNotRecorded = "the installation does not name this program: run -installHelper as root";
constexpr const char* kProgramWithoutGroup =
    "the installation does not give this program the group of the helper's callers: run -installHelper as root";

// A caller refused for its group whose program is the recorded file, root's, but without the
// set-group-id bit of the recorded group: the installation, not the caller, is at fault (an
// install step cut short between the owner and the mode, a package update that put a plain
// program in its place). A program that has the bit and a caller without the group (it connected
// before it executed the program) are told nothing.
bool lacksRecordedGroup(pid_t pid, const AuthorizedClientRecord& record)
{
	char exeLink[64];
	std::snprintf(exeLink, sizeof(exeLink), "/proc/%ld/exe", static_cast<long>(pid));
	char target[4096 + 1];
	const ssize_t length = ::readlink(exeLink, target, sizeof(target));
	struct stat program;
	struct stat recorded;
	if(length <= 0 || static_cast<size_t>(length) >= sizeof(target) || std::string(target, static_cast<size_t>(length)) != record.path ||
	   ::stat(exeLink, &program) != 0 || ::stat(record.path.c_str(), &recorded) != 0 || program.st_dev != recorded.st_dev ||
	   program.st_ino != recorded.st_ino || program.st_uid != 0 || (program.st_mode & (S_IWGRP | S_IWOTH)))
		return false;
	return !(program.st_mode & S_ISGID) || program.st_gid != record.group;
}

HelperCallerCheckOutcome rejectInstallation(int status, const char* fault)
{
	HelperCallerCheckOutcome outcome = reject(4, 381, status);
	outcome.installationFault = fault;
	return outcome;
}

} // namespace

bool HelperCallerCheck::readRecord(const std::string& recordFile, AuthorizedClientRecord& record, int& status)
{
	// Only root writes the record, and every change of its bytes, owner or mode gives it a new
	// change time (a replaced file is another inode): an unchanged status means unchanged text.
	struct stat now;
	bool safe = ::fstatat(AT_FDCWD, recordFile.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode) &&
	            now.st_uid == 0 && !(now.st_mode & (S_IWGRP | S_IWOTH));
	FileIdentity identity = FileIdentity::of(now);
	if(safe)
	{
		std::lock_guard<std::mutex> guard(recordMutex);
		if(recordKept && identity == keptRecordIdentity)
		{
			record = keptRecord;
			status = 0;
			return true;
		}
	}
	struct stat readInfo;
	if(!AuthorizedClientRecord::read(recordFile, record, status, &readInfo))
		return false;
	// Kept only when the file that was read is the one looked at.
	if(safe && FileIdentity::of(readInfo) == identity)
	{
		std::lock_guard<std::mutex> guard(recordMutex);
		keptRecordIdentity = identity;
		keptRecord = record;
		recordKept = true;
	}
	return true;
}

bool HelperCallerCheck::programHash(const char* exeLink, const struct stat& info, int pidfd, const std::string& path,
                                    const std::string& keptFile, std::string& digest)
{
	FileIdentity identity = FileIdentity::of(info);

	// Held while hashing: callers that need the same hash wait for it instead of reading the
	// program again. Only the recorded program, root's alone, gets this far.
	std::lock_guard<std::mutex> guard(mutex);
	if(identity == keptIdentity && !keptDigest.empty())
	{
		digest = keptDigest;
		return true;
	}
	std::string reason;
	if(KeptProgramDigest::read(keptFile, identity, digest, reason))
	{
		keptIdentity = identity;
		keptDigest = digest;
		return true;
	}
	if(!reason.empty() && !keptFileIgnoredLogged)
	{
		HelperLog::log("the kept digest '%s' is ignored: %s", HelperLog::escaped(keptFile).c_str(), reason.c_str());
		keptFileIgnoredLogged = true;
	}
	// Only what was checked is hashed: the file opened must be the one looked at.
	Descriptor program(::open(exeLink, O_RDONLY | O_CLOEXEC));
	if(program.fd < 0)
	{
		if(!stillRunning(pidfd))
			errno = ESRCH;
		return false;
	}
	int programFd = program.fd;
	struct stat opened;
	if(::fstat(programFd, &opened) < 0)
		return false;
	if(!(FileIdentity::of(opened) == identity))
	{
		errno = ESTALE;
		return false;
	}
	// A caller that goes away has nothing left to admit: its program is not read to the end.
	if(!AuthorizedClientRecord::hashFile(programFd, digest, [pidfd] { return stillRunning(pidfd); }))
	{
		if(errno == ECANCELED)
			errno = ESRCH;
		return false;
	}
	hashCount++;
	HelperLog::log("hashed '%s' (%lld bytes)", HelperLog::escaped(path).c_str(), static_cast<long long>(info.st_size));
	// Kept only when the file stayed as it was while it was read.
	struct stat after;
	if(::fstat(programFd, &after) == 0 && after.st_size == info.st_size && sameTime(after.st_mtim, info.st_mtim) &&
	   sameTime(after.st_ctim, info.st_ctim))
	{
		keptIdentity = identity;
		keptDigest = digest;
		std::string error;
		if(!KeptProgramDigest::write(keptFile, identity, digest, error))
			HelperLog::log("the digest cannot be kept in '%s': %s", HelperLog::escaped(keptFile).c_str(), error.c_str());
	}
	return true;
}

HelperCallerCheckOutcome HelperCallerCheck::check(int connectionFd, const std::string& recordFile)
{
	// The credentials the kernel took when the peer connected: an exec after the connect does
	// not change them.
	ucred credentials{};
	socklen_t length = sizeof(credentials);
	if(::getsockopt(connectionFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) < 0)
		return reject(1, 315, errno);
	if(credentials.pid <= 0)
		return reject(1, 315, ESRCH);

	AuthorizedClientRecord record;
	int status = 0;
	if(!readRecord(recordFile, record, status))
		return reject(3, 371, status);

	// The application is installed set-group-id to a group of its own, so only a process that
	// runs it (from its start, in the kernel's secure mode) has that effective group.
	if(credentials.uid != 0 && credentials.gid != record.group)
		return lacksRecordedGroup(credentials.pid, record) ? rejectInstallation(kOtherGroup, kProgramWithoutGroup)
		                                                   : reject(4, 381, kOtherGroup);

	// Who is on the other end, pinned so that a reused process id cannot pass for it.
	Descriptor pidfd(pinPeer(connectionFd, credentials.pid));
	if(pidfd.fd < 0)
		return reject(1, 315, errno);

	// The path first: a program elsewhere is refused without a look at its file.
	char exeLink[64];
	std::snprintf(exeLink, sizeof(exeLink), "/proc/%ld/exe", static_cast<long>(credentials.pid));
	char target[4096 + 1];
	ssize_t targetLength = ::readlink(exeLink, target, sizeof(target));
	if(targetLength < 0)
		return reject(1, 315, errno);
	if(static_cast<size_t>(targetLength) >= sizeof(target))
		return reject(1, 315, ENAMETOOLONG);
	std::string programPath(target, static_cast<size_t>(targetLength));
	if(programPath != record.path)
		return reject(4, 381, kOtherPath);

	// The program file itself, through the link (its name may be gone). It is opened only when
	// it has to be hashed, and then must still be this file.
	struct stat programInfo;
	if(::stat(exeLink, &programInfo) < 0)
		return reject(1, 315, errno);
	struct stat recordedInfo;
	if(::stat(record.path.c_str(), &recordedInfo) < 0)
		return reject(4, 381, errno);
	if(recordedInfo.st_dev != programInfo.st_dev || recordedInfo.st_ino != programInfo.st_ino)
		return reject(4, 381, kOtherFile);
	if(programInfo.st_uid != 0 || (programInfo.st_mode & (S_IWGRP | S_IWOTH)))
		return reject(4, 381, kUnsafeOwner);
	// The recorded program's file, root's alone, with other bytes: it was replaced or changed
	// since it was recorded (a package update), and recording it again mends that.
	if(programInfo.st_size < 0 || static_cast<uint64_t>(programInfo.st_size) != record.size)
		return rejectInstallation(kOtherContent, kProgramNotRecorded);

	ProcessStatus process;
	if(!readProcessStatus(credentials.pid, process))
		return reject(2, 328, errno);
	if(process.tracer != 0)
	{
		// Read by number: it speaks of the caller only while the caller still runs.
		if(!stillRunning(pidfd.fd))
			return reject(1, 315, ESRCH);
		return reject(5, 356, static_cast<int>(process.tracer));
	}

	std::string digest;
	if(!programHash(exeLink, programInfo, pidfd.fd, programPath, KeptProgramDigest::pathFor(recordFile), digest))
	{
		int error = errno;
		return error == ESRCH ? reject(1, 315, error) : reject(2, 328, error);
	}
	if(digest != record.sha256)
		return rejectInstallation(kOtherContent, kProgramNotRecorded);

	// Everything above was read from /proc by number; it describes the pinned process only
	// when that process still runs now.
	if(!stillRunning(pidfd.fd))
		return reject(1, 315, ESRCH);
	HelperCallerCheckOutcome admitted;
	admitted.realUser = process.realUser;
	admitted.realGroup = process.realGroup;
	admitted.umask = process.umask;
	// The application's group is the gate's to speak with, none of the user's rights.
	for(gid_t group : process.groups)
		if(group != record.group)
			admitted.groups.push_back(group);
	return admitted;
}

} // namespace Quillmark
