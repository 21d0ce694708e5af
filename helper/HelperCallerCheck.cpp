#include "helper/HelperCallerCheck.h"

#include "helper/AuthorizedClientRecord.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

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

bool stillRunning(int pidfd)
{
	return ::syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0) == 0;
}

// The tracer's process id from /proc/<pid>/status; -1 with errno set when it cannot be read.
long readTracerPid(pid_t pid)
{
	std::string path = "/proc/" + std::to_string(pid) + "/status";
	Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
	if(file.fd < 0)
		return -1;
	std::string text;
	char buffer[4096];
	for(;;)
	{
		ssize_t n = ::read(file.fd, buffer, sizeof(buffer));
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return -1;
		}
		if(n == 0)
			break;
		text.append(buffer, static_cast<size_t>(n));
		if(text.size() > (1 << 20))
			break;
	}
	size_t at = text.find("\nTracerPid:");
	if(at == std::string::npos)
	{
		errno = EINVAL;
		return -1;
	}
	const char* start = text.c_str() + at + 11;
	char* end = nullptr;
	errno = 0;
	long value = std::strtol(start, &end, 10);
	if(end == start || errno)
	{
		errno = EINVAL;
		return -1;
	}
	return value;
}

} // namespace

HelperCallerCheckOutcome HelperCallerCheck::check(int connectionFd, const std::string& recordFile)
{
	// Who is on the other end, pinned so that a reused process id cannot pass for it.
	ucred credentials{};
	socklen_t length = sizeof(credentials);
	if(::getsockopt(connectionFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) < 0)
		return reject(1, 315, errno);
	if(credentials.pid <= 0)
		return reject(1, 315, ESRCH);
	Descriptor pidfd(pinPeer(connectionFd, credentials.pid));
	if(pidfd.fd < 0)
		return reject(1, 315, errno);

	std::string exeLink = "/proc/" + std::to_string(credentials.pid) + "/exe";
	Descriptor program(::open(exeLink.c_str(), O_RDONLY | O_CLOEXEC));
	if(program.fd < 0)
		return reject(1, 315, errno);
	std::vector<char> target(4096 + 1);
	ssize_t targetLength = ::readlink(exeLink.c_str(), target.data(), target.size());
	if(targetLength < 0)
		return reject(1, 315, errno);
	if(static_cast<size_t>(targetLength) >= target.size())
		return reject(1, 315, ENAMETOOLONG);
	std::string programPath(target.data(), static_cast<size_t>(targetLength));

	// What it runs and whether it runs on its own.
	struct stat programInfo;
	if(::fstat(program.fd, &programInfo) < 0)
		return reject(2, 328, errno);
	std::string digest;
	if(!AuthorizedClientRecord::hashFile(program.fd, digest))
		return reject(2, 328, errno);
	long tracer = readTracerPid(credentials.pid);
	if(tracer < 0)
		return reject(2, 328, errno);

	// Everything above was read from /proc by number; it describes the pinned process only
	// when that process still runs now.
	if(!stillRunning(pidfd.fd))
		return reject(1, 315, ESRCH);

	if(tracer != 0)
		return reject(5, 356, static_cast<int>(tracer));

	AuthorizedClientRecord record;
	int status = 0;
	if(!AuthorizedClientRecord::read(recordFile, record, status))
		return reject(3, 371, status);

	if(programPath != record.path)
		return reject(4, 381, kOtherPath);
	struct stat recordedInfo;
	if(::stat(record.path.c_str(), &recordedInfo) < 0)
		return reject(4, 381, errno);
	if(recordedInfo.st_dev != programInfo.st_dev || recordedInfo.st_ino != programInfo.st_ino)
		return reject(4, 381, kOtherFile);
	if(programInfo.st_uid != 0 || (programInfo.st_mode & (S_IWGRP | S_IWOTH)))
		return reject(4, 381, kUnsafeOwner);
	if(digest != record.sha256)
		return reject(4, 381, kOtherContent);
	return HelperCallerCheckOutcome();
}

} // namespace Quillmark
