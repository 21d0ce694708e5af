#include "helper/protocol/HelperSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quillmark::HelperSocket {

namespace {

// A socket address holds at most about 107 path bytes. A longer path (a deep path root) is
// reached through the folder's descriptor: "/proc/self/fd/<n>/<name>" is short and names the
// same place.
class SocketAddress
{
public:
	explicit SocketAddress(const std::string& path)
	{
		std::memset(&address, 0, sizeof(address));
		address.sun_family = AF_UNIX;
		std::string usable = path;
		if(path.size() >= sizeof(address.sun_path))
		{
			size_t slash = path.rfind('/');
			if(slash == std::string::npos)
				return;
			std::string folder = slash == 0 ? "/" : path.substr(0, slash);
			folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
			if(folderFd < 0)
				return;
			usable = "/proc/self/fd/" + std::to_string(folderFd) + path.substr(slash);
			if(usable.size() >= sizeof(address.sun_path))
				return;
		}
		std::memcpy(address.sun_path, usable.c_str(), usable.size() + 1);
		valid = true;
	}

	~SocketAddress()
	{
		if(folderFd >= 0)
			::close(folderFd);
	}

	SocketAddress(const SocketAddress&) = delete;
	SocketAddress& operator=(const SocketAddress&) = delete;

	bool valid = false;
	sockaddr_un address;
	int folderFd = -1;
};

} // namespace

int connectTo(const std::string& socketPath)
{
	int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if(fd < 0)
		return -1;
	if(!connectSocket(fd, socketPath))
	{
		int saved = errno;
		::close(fd);
		errno = saved;
		return -1;
	}
	return fd;
}

bool connectSocket(int fd, const std::string& socketPath)
{
	SocketAddress where(socketPath);
	if(!where.valid)
	{
		errno = ENAMETOOLONG;
		return false;
	}
	int result;
	do
		result = ::connect(fd, reinterpret_cast<const sockaddr*>(&where.address), sizeof(where.address));
	while(result < 0 && errno == EINTR);
	return result == 0;
}

int listenAt(const std::string& socketPath, int backlog, pid_t* listener)
{
	SocketAddress where(socketPath);
	if(!where.valid)
	{
		errno = ENAMETOOLONG;
		return -1;
	}
	if(listener)
		*listener = 0;
	struct stat existing;
	if(::lstat(socketPath.c_str(), &existing) == 0)
	{
		if(!S_ISSOCK(existing.st_mode))
		{
			errno = EEXIST;
			return -1;
		}
		// Only a connect that is refused proves the socket dead; one that is taken, or waits for a
		// full backlog, finds it served.
		const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
		if(probe < 0)
			return -1;
		const bool taken = ::connect(probe, reinterpret_cast<const sockaddr*>(&where.address), sizeof(where.address)) == 0;
		const int error = errno;
		if(taken || error == EAGAIN || error == EINPROGRESS)
		{
			ucred peer{};
			socklen_t size = sizeof(peer);
			if(listener && taken && ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
				*listener = peer.pid;
			::close(probe);
			errno = EADDRINUSE;
			return -1;
		}
		::close(probe);
		if(error != ECONNREFUSED && error != ENOENT)
		{
			errno = error;
			return -1;
		}
		if(error == ECONNREFUSED && ::unlink(socketPath.c_str()) != 0 && errno != ENOENT)
			return -1;
	}
	int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if(fd < 0)
		return -1;
	if(::bind(fd, reinterpret_cast<const sockaddr*>(&where.address), sizeof(where.address)) < 0 ||
	   ::listen(fd, backlog) < 0)
	{
		int saved = errno;
		::close(fd);
		errno = saved;
		return -1;
	}
	return fd;
}

} // namespace Quillmark::HelperSocket
