#include "library/HelperConnection.h"

#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"
#include "library/HelperGate.h"
#include "platform/host/HostInfo.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

// Milliseconds left until the deadline, at least 0.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
	auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
	return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the descriptor to become ready; false at the deadline (timedOut, when given, is set
// then) or on an error.
bool waitForDescriptor(int fd, short events, std::chrono::steady_clock::time_point deadline, bool* timedOut = nullptr)
{
	for(;;)
	{
		pollfd entry{fd, events, 0};
		int result = ::poll(&entry, 1, millisecondsUntil(deadline));
		if(result > 0)
			return true;
		if(result == 0 && timedOut)
			*timedOut = true;
		if(result == 0 || errno != EINTR)
			return false;
	}
}

thread_local std::string lastRefusal;
std::atomic<bool> callReached{false};
thread_local FailureCause lastRefusalCause = FailureCause::kOther;

} // namespace

std::chrono::milliseconds HelperConnection::timeout()
{
	const char* text = std::getenv("SHELFWRIGHT_HELPER_ANSWER_MS");
	char* end = nullptr;
	errno = 0;
	const long value = text && *text ? std::strtol(text, &end, 10) : 0;
	if(value < 1 || *end || errno || value > 60000)
		return kTimeout;
	return std::chrono::milliseconds(value);
}

bool HelperConnection::anyCallReached()
{
	return callReached.load();
}

bool HelperConnection::hasRefusal()
{
	return !lastRefusal.empty();
}

std::string HelperConnection::takeRefusal(FailureCause* cause)
{
	std::string reason = std::move(lastRefusal);
	lastRefusal.clear();
	if(cause)
		*cause = lastRefusalCause;
	lastRefusalCause = FailureCause::kOther;
	return reason;
}

HelperConnection::~HelperConnection()
{
	if(fd >= 0)
		::close(fd);
}

std::string HelperConnection::socketPath()
{
	return Host::systemPath(std::string(HelperProtocol::kRunFolder) + "/" + HelperProtocol::kMachServiceName + "/" +
	                        HelperProtocol::kSocketName);
}

bool HelperConnection::isSendable(const HelperRequest& request)
{
	std::string payload;
	return request.encode(payload) && HelperFrameReader::isAcceptableLength(payload.size());
}

void HelperConnection::fail()
{
	failed = true;
	late = false;
	if(fd >= 0)
		::close(fd);
	fd = -1;
}

HelperConnection::Status HelperConnection::connect(Clock::time_point deadline)
{
	// A program split for its group reaches the helper only through its gate, which checks what
	// it asks and speaks to the helper itself.
	if(HelperGate::channel() >= 0)
	{
		fd = HelperGate::openConnection();
		if(fd < 0)
		{
			failed = true;
			return Status::kNoAnswer;
		}
		return Status::kAnswered;
	}
	fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if(fd < 0)
	{
		failed = true;
		return Status::kCannotCreate;
	}
	// A full backlog makes connect wait; the send time limit bounds that wait on a local socket.
	int left = millisecondsUntil(deadline);
	timeval limit{left / 1000, (left % 1000) * 1000};
	if(left == 0)
		limit.tv_usec = 1;
	::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
	// The gate reaches the helper through nothing a user could change.
	if(!(HelperGate::onGateThread() ? HelperGate::connectToHelper(fd, socketPath()) : HelperSocket::connectSocket(fd, socketPath())))
	{
		fail();
		return Status::kNoAnswer;
	}
	// Only root's helper may hear what the application asks: a socket that someone else made
	// in the helper's place gets nothing.
	ucred peer{};
	socklen_t size = sizeof(peer);
	if(::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != 0)
	{
		fail();
		return Status::kNoAnswer;
	}
	// From here on every send and receive is without waiting (MSG_DONTWAIT): the deadline's
	// poll does the waiting.
	return Status::kAnswered;
}

bool HelperConnection::sendAll(const std::string& bytes, Clock::time_point deadline)
{
	size_t done = 0;
	while(done < bytes.size())
	{
		ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
		if(n > 0)
		{
			done += static_cast<size_t>(n);
			continue;
		}
		if(n < 0 && errno == EINTR)
			continue;
		if(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitForDescriptor(fd, POLLOUT, deadline))
			continue;
		peerClosed = n < 0 && (errno == EPIPE || errno == ECONNRESET);
		return false;
	}
	requestSent = true;
	return true;
}

bool HelperConnection::receive(HelperReply& reply, HelperMethod method, Clock::time_point deadline)
{
	HelperFrameReader reader;
	std::string payload;
	char buffer[4096];
	// The reply is seldom there right after the request: the first look waits for it.
	bool wait = true;
	for(;;)
	{
		switch(reader.next(payload))
		{
			case HelperFrameReader::kFrame:
				// The gate's refusal comes before the failed call's reply; the helper's, which only
				// root's listener can send, in place of any reply, before its close.
				if(!payload.empty() && uint8_t(payload[0]) == HelperProtocol::kRefusalFrame)
				{
					lastRefusal.assign(payload.c_str() + 1);
					// The cause follows the reason's end.
					const size_t causeAt = 1 + lastRefusal.size() + 1;
					lastRefusalCause = causeAt < payload.size() && uint8_t(payload[causeAt]) <= uint8_t(FailureCause::kRights)
					                       ? FailureCause(uint8_t(payload[causeAt]))
					                       : FailureCause::kOther;
					wait = true;
					continue;
				}
				return HelperReply::decode(payload, reply) && reply.method == method;
			case HelperFrameReader::kBadFrame:
				return false;
			case HelperFrameReader::kNeedMore:
				break;
		}
		if(wait && !waitForDescriptor(fd, POLLIN, deadline, replyStarted ? nullptr : &timedOut))
			return false;
		wait = false;
		ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
		if(n > 0)
		{
			replyStarted = true;
			reader.append(buffer, static_cast<size_t>(n));
			continue;
		}
		if(n == 0 || errno == ECONNRESET)
		{
			peerClosed = true;
			return false;
		}
		if(errno == EINTR)
			continue;
		if(errno != EAGAIN && errno != EWOULDBLOCK)
			return false;
		wait = true;
	}
}

bool HelperConnection::isReusable() const
{
	if(failed)
		return false;
	if(fd < 0)
		return true;
	// Between calls the helper sends nothing: anything to read is its end of the connection
	// (or bytes no request asked for, which would answer the next one).
	pollfd entry{fd, POLLIN | POLLRDHUP, 0};
	int result;
	do
		result = ::poll(&entry, 1, 0);
	while(result < 0 && errno == EINTR);
	return result == 0;
}

HelperConnection::Status HelperConnection::call(const HelperRequest& request, HelperReply& reply)
{
	Status status = sendRequest(request);
	return status == Status::kAnswered ? receiveReply(request.method, reply) : status;
}

HelperConnection::Status HelperConnection::sendRequest(const HelperRequest& request)
{
	if(failed)
		return Status::kNoAnswer;
	peerClosed = false;
	replyStarted = false;
	requestSent = false;
	callDeadline = Clock::now() + timeout();
	std::string payload;
	if(!request.encode(payload) || !HelperFrameReader::isAcceptableLength(payload.size()))
		return Status::kNoAnswer;
	if(fd < 0)
	{
		Status status = connect(callDeadline);
		if(status != Status::kAnswered)
			return status;
		callReached = true;
	}
	if(sendAll(HelperFrameReader::encodeFrame(payload), callDeadline))
		return Status::kAnswered;
	// A helper that refused the connection may have closed it before the request went out: what
	// it said before its close is still there to read.
	if(peerClosed)
	{
		HelperReply unused;
		receive(unused, request.method, Clock::now());
	}
	// A reply that came late would answer the next request: the connection is spent.
	fail();
	return Status::kNoAnswer;
}

HelperConnection::Status HelperConnection::receiveReply(HelperMethod method, HelperReply& reply)
{
	if(failed)
		return Status::kNoAnswer;
	timedOut = false;
	if(!receive(reply, method, callDeadline))
	{
		// Nothing of the reply came by the deadline: it may still come, and answers this request
		// alone, so the connection takes no other call.
		if(timedOut)
		{
			failed = true;
			late = true;
		}
		else
			fail();
		return Status::kNoAnswer;
	}
	return Status::kAnswered;
}

HelperConnection::Status HelperConnection::receiveLateReply(HelperMethod method, HelperReply& reply, std::chrono::milliseconds bound)
{
	if(!late)
		return Status::kNoAnswer;
	late = false;
	if(!receive(reply, method, Clock::now() + bound))
	{
		fail();
		return Status::kNoAnswer;
	}
	return Status::kAnswered;
}

} // namespace Quillmark::WQD
