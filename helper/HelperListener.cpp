#include "helper/HelperListener.h"

#include "helper/protocol/HelperFrameReader.h"
#include "helper/HelperLog.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/RodaridInstallerHelperObject.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Quillmark {

namespace {

constexpr int kFirstActivatedFd = 3;

} // namespace

HelperListener::HelperListener(int listeningFd, RodaridInstallerHelperObject& delegate)
    : listeningFd(listeningFd), delegate(delegate)
{
}

int HelperListener::takeActivatedSocket()
{
	const char* pidText = std::getenv("LISTEN_PID");
	const char* countText = std::getenv("LISTEN_FDS");
	if(!pidText || !countText)
		return -1;
	char* end = nullptr;
	long pid = std::strtol(pidText, &end, 10);
	if(*end || pid != static_cast<long>(::getpid()))
		return -1;
	long count = std::strtol(countText, &end, 10);
	if(*end || count < 1)
		return -1;
	// Nothing the helper starts may take the socket along.
	::unsetenv("LISTEN_PID");
	::unsetenv("LISTEN_FDS");
	::unsetenv("LISTEN_FDNAMES");
	for(long fd = kFirstActivatedFd; fd < kFirstActivatedFd + count; fd++)
		::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
	int type = 0;
	socklen_t length = sizeof(type);
	if(::getsockopt(kFirstActivatedFd, SOL_SOCKET, SO_TYPE, &type, &length) < 0 || type != SOCK_STREAM)
		return -1;
	return kFirstActivatedFd;
}

int HelperListener::resume()
{
	for(;;)
	{
		int connection = ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC);
		if(connection < 0)
		{
			if(errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
			{
				if(errno != EINTR && errno != ECONNABORTED)
					::usleep(10000);
				continue;
			}
			return errno;
		}
		RodaridInstallerHelperObject* target = &delegate;
		std::thread([connection, target]() { serveConnection(connection, *target); }).detach();
	}
}

void HelperListener::serveConnection(int connectionFd, RodaridInstallerHelperObject& delegate)
{
	if(delegate.shouldAcceptNewConnection(connectionFd))
	{
		std::string payload;
		while(HelperFrameReader::readFrame(connectionFd, payload) == HelperFrameReader::kFrame)
		{
			HelperRequest request;
			// A request that does not decode has no reply that could answer it: the connection
			// ends, and the caller's call fails as with any broken connection.
			if(!HelperRequest::decode(payload, request))
				break;
			bool sent = true;
			delegate.perform(request, [&](const HelperReply& reply) {
				std::string answer;
				reply.encode(answer);
				sent = HelperFrameReader::writeFrame(connectionFd, answer);
			});
			if(!sent)
				break;
		}
	}
	::close(connectionFd);
}

int helperMain()
{
	::signal(SIGPIPE, SIG_IGN);
	int listeningFd = HelperListener::takeActivatedSocket();
	if(listeningFd < 0)
	{
		HelperLog::log("no listening socket handed over (LISTEN_FDS); the helper runs only under its launcher");
		return 1;
	}
	// The one delegate lives as long as the process; connection and move threads use it to the end.
	static auto* delegate = new RodaridInstallerHelperObject();
	HelperListener listener(listeningFd, *delegate);
	int error = listener.resume();
	HelperLog::log("listening socket failed: %s", std::strerror(error));
	return 0;
}

} // namespace Quillmark
