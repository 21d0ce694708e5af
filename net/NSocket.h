#pragma once
// One BSD socket (IPv4 only) with the operations the network layer needs. Closing may come
// from another thread: it only shuts the socket down, which makes a blocked accept, poll or
// receive return; the descriptor itself is closed when the object ends, so that no thread can
// still be inside a call on a number the system has handed out again. Sends pass MSG_NOSIGNAL,
// so a peer that went away gives an error, never a signal.

#include "base/CmObject.h"

#include <atomic>
#include <netinet/in.h>

namespace Quillmark {

class NSocket : public CmObject
{
public:
	SW_OBJECT_CLASS(NSocket, CmObject)
	SW_CLASS_RECORD

	enum Result : int32
	{
		kOk = 0,
		kNoSocket = -3001,
		kBindFailed = -3002,
		kNotConnected = -3003,
		kAddressUnreadable = -3004,
		kListenFailed = -3007
	};

	enum WaitKind : int32
	{
		kReadable = 0,
		kWritable = 1,
		kError = 2
	};

	NSocket() { socketsInUse.store(true); }
	// Takes over a descriptor (an accepted connection).
	explicit NSocket(int descriptor);
	~NSocket() override;
	NSocket(const NSocket&) = delete;
	NSocket& operator=(const NSocket&) = delete;
	CmObject* clone() const override { return nullptr; }

	int32 create(int family, int type, int protocol);
	// Binds to every local address on the port, with address reuse.
	int32 bind(uint16 port);
	int32 listen(int32 backlog);
	// Null when the socket is closed or accept fails. In non-blocking mode with retry set, waits
	// for a connection in 20 ms steps until one arrives or the socket is closed.
	NSocket* accept(sockaddr_in* address, socklen_t* addressLength, bool retry);
	// A dotted IPv4 text connects directly, anything else is looked up first.
	int32 connect(const char8* host, uint16 port);
	// Only a dotted IPv4 text in its plain form (inet_pton) connects; nothing is looked up.
	int32 connectNumeric(const char8* host, uint16 port);
	// timeout: -1 does not wait, 0 waits without limit, n at most n ms.
	bool wait(int32 kind, int32 timeoutMilliseconds);
	int32 bytesAvailable(int32& count);
	// One receive (the buffer is zeroed first) or one send; the count, -1 on failure.
	int32 receive(void* buffer, int32 length);
	int32 send(const void* data, int32 length);
	// One datagram from its sender, or to an address; addresses in host byte order.
	int32 receiveFrom(void* buffer, int32 length, uint32& address, uint16& port);
	int32 sendTo(const void* data, int32 length, uint32 address, uint16 port);
	// The address in network byte order, the port in host byte order.
	int32 getLocalAddress(uint32& address, uint16& port);
	int32 getPeerAddress(uint32& address, uint16& port);
	int32 setNonBlocking(bool state);
	bool setReceiveBufferSize(int32 size);
	bool setSendBufferSize(int32 size);
	bool setNoDelay(bool state);
	int32 getReceiveBufferSize();
	int32 getSendBufferSize();
	// Bounds each following receive or send (and, for sends, a connect) to the time; 0 lifts it.
	bool setReceiveTimeout(int32 milliseconds);
	bool setSendTimeout(int32 milliseconds);
	bool setBroadcast(bool state);
	// The interface that outgoing multicast and broadcast datagrams leave by (host byte order).
	bool setMulticastInterface(uint32 address);

	// Any thread, any number of times: marks the socket closed and shuts it down both ways.
	void close();
	bool isClosed() const { return closed.load(); }
	bool isOpen() const { return descriptor >= 0; }
	int getDescriptor() const { return descriptor; }
	int32 getProtocol() const { return protocol; }

	// Set by every socket made; cleared at shut-down.
	static bool areSocketsInUse() { return socketsInUse.load(); }
	static void clearSocketsInUse() { socketsInUse.store(false); }

private:
	int32 connectTo(const char8* host, uint16 port, bool lookUp);
	bool setTimeout(int option, int32 milliseconds);
	bool setIntOption(int level, int option, int value);
	int32 getIntOption(int option);

	int descriptor = -1;
	int type = 0;
	int32 protocol = 0;
	bool nonBlocking = false;
	std::atomic<bool> closed{false};

	static inline std::atomic<bool> socketsInUse{false};
};

} // namespace Quillmark
