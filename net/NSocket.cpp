#include "net/NSocket.h"

#include "base/OneTimeProcedure.h"
#include "net/NetAddress.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quillmark {

SW_DEFINE_CLASS(NSocket, CmObject)

namespace {

void clearSocketFlag()
{
	NSocket::clearSocketsInUse();
}

OneTimeProcedure gNSocketShutDown(clearSocketFlag, "NSocket", 50);

// The poll() events that answer each kind of wait; poll serves any descriptor number, where
// select() could not go past 1023.
short socketWaitEvents(int32 kind)
{
	switch(kind)
	{
		case NSocket::kReadable: return POLLIN;
		case NSocket::kWritable: return POLLOUT;
		default: return POLLPRI;
	}
}

} // namespace

NSocket::NSocket(int descriptor) : descriptor(descriptor)
{
	socketsInUse.store(true);
	if(descriptor >= 0)
	{
		int value = 0;
		socklen_t length = sizeof(value);
		if(getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &value, &length) == 0)
			type = value;
	}
}

NSocket::~NSocket()
{
	close();
	if(descriptor >= 0)
		::close(descriptor);
}

bool NSocket::setIntOption(int level, int option, int value)
{
	return descriptor >= 0 && setsockopt(descriptor, level, option, &value, sizeof(value)) == 0;
}

int32 NSocket::getIntOption(int option)
{
	int value = 0;
	socklen_t length = sizeof(value);
	if(descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, option, &value, &length) != 0)
		return 0;
	return value;
}

int32 NSocket::create(int family, int socketType, int socketProtocol)
{
	int made = ::socket(family, socketType | SOCK_CLOEXEC, socketProtocol);
	if(made < 0)
		return kNoSocket;
	if(descriptor >= 0)
		::close(descriptor);
	descriptor = made;
	type = socketType;
	protocol = socketProtocol;
	if(nonBlocking)
	{
		int on = 1;
		ioctl(descriptor, FIONBIO, &on);
	}
	return kOk;
}

int32 NSocket::bind(uint16 port)
{
	if(descriptor < 0)
		return kNoSocket;
	setIntOption(SOL_SOCKET, SO_REUSEADDR, 1);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_ANY);
	address.sin_port = htons(port);
	if(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
		return kBindFailed;
	return kOk;
}

int32 NSocket::listen(int32 backlog)
{
	if(descriptor < 0)
		return kNoSocket;
	return ::listen(descriptor, backlog) == 0 ? kOk : kListenFailed;
}

NSocket* NSocket::accept(sockaddr_in* address, socklen_t* addressLength, bool retry)
{
	if(descriptor < 0)
		return nullptr;
	sockaddr_in ignored{};
	socklen_t ignoredLength = sizeof(ignored);
	sockaddr* target = address ? reinterpret_cast<sockaddr*>(address) : reinterpret_cast<sockaddr*>(&ignored);
	socklen_t* targetLength = addressLength ? addressLength : &ignoredLength;
	while(!closed.load())
	{
		socklen_t length = *targetLength;
		int accepted = ::accept4(descriptor, target, &length, SOCK_CLOEXEC);
		if(accepted >= 0)
		{
			*targetLength = length;
			if(closed.load())
			{
				::close(accepted);
				return nullptr;
			}
			NSocket* socket = new NSocket(accepted);
			socket->protocol = protocol;
			if(nonBlocking)
				socket->setNonBlocking(true);
			return socket;
		}
		if(errno == EINTR)
			continue;
		if(!nonBlocking || !retry || (errno != EAGAIN && errno != EWOULDBLOCK))
			return nullptr;
		// Waits up to 20 ms for the next try; a connection or a shut-down ends it early.
		pollfd entry{descriptor, POLLIN, 0};
		::poll(&entry, 1, 20);
	}
	return nullptr;
}

int32 NSocket::connect(const char8* host, uint16 port)
{
	return connectTo(host, port, true);
}

int32 NSocket::connectNumeric(const char8* host, uint16 port)
{
	return connectTo(host, port, false);
}

int32 NSocket::connectTo(const char8* host, uint16 port, bool lookUp)
{
	if(descriptor < 0)
		return kNoSocket;
	if(!host)
		return kNotConnected;
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	if(inet_pton(AF_INET, host, &address.sin_addr) != 1 &&
	   (!lookUp || !lookupSocketAddress(host, port, type, protocol, address)))
		return kNotConnected;
	for(;;)
	{
		if(closed.load())
			return kNotConnected;
		if(::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
			return kOk;
		if(errno != EINTR)
			return kNotConnected;
	}
}

bool NSocket::wait(int32 kind, int32 timeoutMilliseconds)
{
	if(descriptor < 0 || closed.load())
		return false;
	pollfd entry{descriptor, socketWaitEvents(kind), 0};
	int timeout = timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds == 0 ? -1 : timeoutMilliseconds;
	int result;
	do
		result = ::poll(&entry, 1, timeout);
	while(result < 0 && errno == EINTR);
	if(result <= 0)
		return false;
	// An end or an error of the connection counts as ready, as a select() set reports it.
	return (entry.revents & (entry.events | POLLERR | POLLHUP)) != 0;
}

int32 NSocket::bytesAvailable(int32& count)
{
	int value = 0;
	if(descriptor < 0 || ioctl(descriptor, FIONREAD, &value) != 0)
		return 1;
	count = value;
	return 0;
}

int32 NSocket::receive(void* buffer, int32 length)
{
	if(descriptor < 0 || !buffer || length < 0)
		return -1;
	std::memset(buffer, 0, size_t(length));
	ssize_t count;
	do
		count = ::recv(descriptor, buffer, size_t(length), 0);
	while(count < 0 && errno == EINTR && !closed.load());
	return int32(count);
}

int32 NSocket::send(const void* data, int32 length)
{
	if(descriptor < 0 || !data || length < 0)
		return -1;
	ssize_t count;
	do
		count = ::send(descriptor, data, size_t(length), MSG_NOSIGNAL);
	while(count < 0 && errno == EINTR && !closed.load());
	return int32(count);
}

int32 NSocket::receiveFrom(void* buffer, int32 length, uint32& address, uint16& port)
{
	if(descriptor < 0 || !buffer || length < 0)
		return -1;
	sockaddr_in sender{};
	socklen_t senderLength = sizeof(sender);
	ssize_t count;
	do
		count = ::recvfrom(descriptor, buffer, size_t(length), 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
	while(count < 0 && errno == EINTR && !closed.load());
	if(count >= 0)
	{
		address = ntohl(sender.sin_addr.s_addr);
		port = ntohs(sender.sin_port);
	}
	return int32(count);
}

int32 NSocket::sendTo(const void* data, int32 length, uint32 address, uint16 port)
{
	if(descriptor < 0 || !data || length < 0)
		return -1;
	sockaddr_in target{};
	target.sin_family = AF_INET;
	target.sin_addr.s_addr = htonl(address);
	target.sin_port = htons(port);
	ssize_t count;
	do
		count = ::sendto(descriptor, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
		                 sizeof(target));
	while(count < 0 && errno == EINTR && !closed.load());
	return int32(count);
}

int32 NSocket::getLocalAddress(uint32& address, uint16& port)
{
	sockaddr_in local{};
	socklen_t length = sizeof(local);
	if(descriptor < 0 || getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0)
	{
		port = 0;
		return kAddressUnreadable;
	}
	address = local.sin_addr.s_addr;
	port = ntohs(local.sin_port);
	return kOk;
}

int32 NSocket::getPeerAddress(uint32& address, uint16& port)
{
	sockaddr_in peer{};
	socklen_t length = sizeof(peer);
	if(descriptor < 0 || getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
	{
		port = 0;
		return kAddressUnreadable;
	}
	address = peer.sin_addr.s_addr;
	port = ntohs(peer.sin_port);
	return kOk;
}

int32 NSocket::setNonBlocking(bool state)
{
	if(descriptor >= 0)
	{
		int value = state ? 1 : 0;
		if(ioctl(descriptor, FIONBIO, &value) != 0)
			return -1;
	}
	nonBlocking = state;
	return 0;
}

bool NSocket::setReceiveBufferSize(int32 size)
{
	return setIntOption(SOL_SOCKET, SO_RCVBUF, size);
}

bool NSocket::setSendBufferSize(int32 size)
{
	return setIntOption(SOL_SOCKET, SO_SNDBUF, size);
}

bool NSocket::setNoDelay(bool state)
{
	return setIntOption(IPPROTO_TCP, TCP_NODELAY, state ? 1 : 0);
}

int32 NSocket::getReceiveBufferSize()
{
	return getIntOption(SO_RCVBUF);
}

int32 NSocket::getSendBufferSize()
{
	return getIntOption(SO_SNDBUF);
}

bool NSocket::setTimeout(int option, int32 milliseconds)
{
	if(descriptor < 0)
		return false;
	timeval time{};
	if(milliseconds > 0)
	{
		time.tv_sec = milliseconds / 1000;
		time.tv_usec = (milliseconds % 1000) * 1000;
	}
	return setsockopt(descriptor, SOL_SOCKET, option, &time, sizeof(time)) == 0;
}

bool NSocket::setReceiveTimeout(int32 milliseconds)
{
	return setTimeout(SO_RCVTIMEO, milliseconds);
}

bool NSocket::setSendTimeout(int32 milliseconds)
{
	return setTimeout(SO_SNDTIMEO, milliseconds);
}

bool NSocket::setBroadcast(bool state)
{
	return setIntOption(SOL_SOCKET, SO_BROADCAST, state ? 1 : 0);
}

bool NSocket::setMulticastInterface(uint32 address)
{
	if(descriptor < 0)
		return false;
	in_addr selected{};
	selected.s_addr = htonl(address);
	return setsockopt(descriptor, IPPROTO_IP, IP_MULTICAST_IF, &selected, sizeof(selected)) == 0;
}

void NSocket::close()
{
	if(closed.exchange(true))
		return;
	if(descriptor >= 0)
		::shutdown(descriptor, SHUT_RDWR);
}

} // namespace Quillmark
