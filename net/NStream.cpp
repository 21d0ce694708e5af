/*
 * Implements a byte stream over a TCP socket, and a datagram variant that overrides only how it
 * connects. Connecting puts a fresh socket in place through replaceSocket, records the addresses
 * and sets the connected flag. Reads pass through a small read-ahead buffer, writes go straight to
 * the socket, and both copy what moved to an optional monitor. The socket pointer is swapped and
 * borrowed under socketLock, so that abort can shut down a socket another thread is blocked in;
 * reads and writes use the pointer without the lock, so they must not run beside a connect on
 * another thread.
 */
#include "net/NStream.h"

#include "base/ClassFactory.h"
#include "base/OneTimeProcedure.h"
#include "net/NSocket.h"
#include "net/NetAddress.h"
#include "net/NetworkSettings.h"
#include "platform/host/HostClock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <climits>
#include <cstring>
#include <sys/socket.h>

namespace Quillmark {

SW_DEFINE_CLASS(NStream, FStream)

namespace {

bool enableNetwork()
{
	NStream::setNetworkEnabled(true);
	return true;
}

OneTimeProcedure gNStreamStartUp(enableNetwork, "NStream", 50);

// Made by the interface id of IPStream: the new stream's IPStream part.
FUnknown* newStreamFace()
{
	return static_cast<IPStream*>(new NStream);
}
MetaClass gNStreamFaceClass(nullptr, newStreamFace, &IPStream::iid);

} // namespace

NStream::NStream()
{
	setByteOrder(kBigEndian);
}

// Takes over the caller's reference: nothing is added here, and the destructor releases it.
NStream::NStream(NSocket* accepted) : socket(accepted)
{
	setByteOrder(kBigEndian);
	if(socket)
	{
		connected.store(true);
		readPeerAddress();
	}
}

NStream::~NStream()
{
	if(monitor)
		monitor->release();
	if(socket)
		socket->release();
}

tresult NStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IPStream)
	return FStream::queryInterface(iid, obj);
}

bool NStream::replaceSocket(int type, int32 protocol)
{
	NSocket* made = new NSocket;
	if(made->create(AF_INET, type, protocol) != NSocket::kOk)
	{
		made->release();
		return false;
	}
	// Set before the caller connects, so that the bound already holds for the connect itself.
	made->setSendTimeout(sendTimeout);
	NSocket* old = nullptr;
	{
		// Only the swap is under the lock. A thread that got the old socket from holdSocket keeps
		// it alive by its own reference when it is released below.
		std::lock_guard<std::mutex> guard(socketLock);
		old = socket;
		socket = made;
	}
	// Checked after the new socket is in place: an abort either sees it or is seen here.
	if(aborted.load())
		made->close();
	if(old)
		old->release();
	// Bytes left over from the old connection must not be served as the start of the new one.
	readAheadStart = readAheadEnd = 0;
	return true;
}

NSocket* NStream::holdSocket()
{
	// The reference is taken under the lock: otherwise replaceSocket could release the socket
	// between reading the pointer and using it.
	std::lock_guard<std::mutex> guard(socketLock);
	if(socket)
		socket->addRef();
	return socket;
}

bool NStream::connect(const char8* host, uint16 port, int32 protocol)
{
	if(!isNetworkEnabled())
		return false;
	connected.store(false);
	if(!replaceSocket(SOCK_STREAM, protocol))
		return false;
	const int32 result = numericHostsOnly ? socket->connectNumeric(host, port) : socket->connect(host, port);
	// An abort from another thread may have closed the socket meanwhile, so a result of kOk alone
	// does not prove a usable connection.
	if(result != NSocket::kOk || socket->isClosed())
		return false;
	if(fillAddresses)
	{
		fillLocalAddress();
		readPeerAddress();
	}
	connected.store(true);
	return true;
}

void NStream::close()
{
	if(!isNetworkEnabled())
		return;
	if(NSocket* held = holdSocket())
	{
		held->close();
		held->release();
	}
	connected.store(false);
}

void NStream::abort()
{
	if(!isNetworkEnabled())
		return;
	// The flag is set before the socket is fetched, while replaceSocket installs its socket before
	// testing the flag. In either order one of the two closes the new socket.
	aborted.store(true);
	if(NSocket* held = holdSocket())
	{
		held->close();
		held->release();
	}
}

void NStream::readPeerAddress()
{
	uint32 address = 0;
	if(socket && socket->getPeerAddress(address, peerPort) == NSocket::kOk)
		peerAddressText.assign(formatIPv4(ntohl(address)).c_str());
	else
		peerAddressText.assign(" ");
}

// The port is filled even when the text stays empty, which it does unless name resolving is on.
// Without a selector the socket's address is turned into a host name and back, so the text is the
// first address of that name and may differ from the socket's own.
void NStream::fillLocalAddress()
{
	localAddressText.assign("");
	uint32 address = 0;
	if(!socket || socket->getLocalAddress(address, localPort) != NSocket::kOk)
		return;
	if(!NetworkSettings::getResolveNames())
		return;
	if(IInterfaceSelector* selector = NetworkSettings::getInterfaceSelector())
	{
		localAddressText.assign(formatIPv4(selector->getAddress()).c_str());
		return;
	}
	std::string hostName;
	std::string hostAddress;
	if(lookupHostName(ntohl(address), hostName) && lookupHostAddress(hostName.c_str(), 0, hostAddress))
		localAddressText.assign(hostAddress.c_str());
}

void NStream::monitorBytes(const void* data, int64 count)
{
	if(monitor && count > 0)
		monitor->writeRaw(data, count);
}

void NStream::setReadBounds(int64 byteLimit, int64 deadline)
{
	readByteLimit = byteLimit;
	readDeadline = deadline;
	// The limit counts from this call on; bytes already waiting in the read-ahead are not charged
	// to it.
	received = 0;
}

void NStream::setSendTimeout(int32 milliseconds)
{
	sendTimeout = milliseconds;
	if(socket)
		socket->setSendTimeout(milliseconds);
}

int64 NStream::readRaw(void* buffer, int64 size)
{
	if(!isNetworkEnabled() || !socket || !buffer || size <= 0)
		return 0;
	auto* target = static_cast<unsigned char*>(buffer);
	int64 done = 0;
	while(done < size)
	{
		if(readAheadStart < readAheadEnd)
		{
			int32 count = int32(std::min<int64>(readAheadEnd - readAheadStart, size - done));
			std::memcpy(target + done, readAhead + readAheadStart, size_t(count));
			readAheadStart += count;
			done += count;
			continue;
		}
		// With a limit of 100 and 60 bytes received, the next receive asks for at most 40, even
		// when it fills the read-ahead. Without a limit, INT_MAX is the most one receive can ask
		// for.
		int64 room = readByteLimit > 0 ? readByteLimit - received : INT_MAX;
		if(room <= 0)
			break;
		if(readDeadline > 0)
		{
			// The time left is worked out anew before each receive, so that a peer sending a byte
			// now and then cannot stretch one read past the deadline.
			int64 left = readDeadline - int64(Host::monotonicMilliseconds());
			if(left <= 0)
				break;
			socket->setReceiveTimeout(int32(std::min<int64>(left, INT_MAX)));
		}
		// Large reads go straight into the caller's buffer; small ones take what has arrived
		// into the read-ahead, so that a frame read in small pieces costs few receives.
		int64 wanted = size - done;
		int32 got;
		if(wanted >= kReadAhead)
		{
			got = socket->receive(target + done, int32(std::min<int64>({wanted, room, INT_MAX})));
			if(got <= 0)
				break;
			done += got;
		}
		else
		{
			// A read of 4 bytes may find 100 arrived: 4 are copied on the next turn of the loop,
			// and 96 wait for later reads.
			got = socket->receive(readAhead, int32(std::min<int64>(kReadAhead, room)));
			if(got <= 0)
				break;
			readAheadStart = 0;
			readAheadEnd = got;
		}
		received += got;
	}
	// received counts bytes taken from the socket, totalRead bytes handed to the caller; those
	// waiting in the read-ahead are in the first alone.
	totalRead += done;
	monitorBytes(buffer, done);
	return done;
}

int64 NStream::writeRaw(const void* data, int64 size)
{
	if(!isNetworkEnabled() || !socket || !data || size <= 0)
		return 0;
	auto* source = static_cast<const unsigned char*>(data);
	int64 sent = 0;
	while(sent < size)
	{
		// A send may accept fewer bytes than offered, so the next one starts at the first unsent
		// byte.
		int32 count = socket->send(source + sent, int32(std::min<int64>(size - sent, INT_MAX)));
		if(count <= 0)
			break;
		sent += count;
	}
	monitorBytes(data, sent);
	return sent;
}

void NStream::setMonitor(FStream* stream)
{
	// The new monitor is referenced before the old one is released, so that setting the same
	// stream again cannot destroy it in between.
	if(stream)
		stream->addRef();
	FStream* old = monitor;
	monitor = stream;
	if(old)
		old->release();
}

FStream* NStream::takeMonitor()
{
	FStream* taken = monitor;
	monitor = nullptr;
	return taken;
}

int32 NStream::connectTo(const char8* host, uint16 port, int32 protocol)
{
	// Callers of the interface get 0 for success, the reverse of connect's bool.
	return connect(host, port, protocol) ? 0 : 1;
}

int32 NStream::closeConnection()
{
	if(!isNetworkEnabled() || !socket)
		return 1;
	close();
	return 0;
}

int32 NStream::getPeerPort(uint16* port)
{
	if(!port)
		return 2;
	*port = peerPort;
	return 0;
}

int32 NStream::getLocalPort(uint16* port)
{
	if(!port)
		return 2;
	*port = localPort;
	return 0;
}

int32 NStream::getState()
{
	// Tested first because abort leaves the connected flag as it was.
	if(aborted.load())
		return kAborted;
	return connected.load() ? kConnected : kNotConnected;
}

bool NStream::waitReadable(int32 timeoutMilliseconds)
{
	if(!isNetworkEnabled() || !socket)
		return false;
	// Buffered bytes count as readable: waiting on the socket could time out although the next
	// bytes are already here.
	return readAheadStart < readAheadEnd || socket->wait(NSocket::kReadable, timeoutMilliseconds);
}

int32 NStream::bytesAvailable(int32* count)
{
	if(!isNetworkEnabled() || !socket || !count)
		return 1;
	int32 pending = 0;
	// Both places count: 300 bytes pending in the socket and 96 in the read-ahead give 396.
	if(socket->bytesAvailable(pending) != 0)
		return 1;
	*count = pending + (readAheadEnd - readAheadStart);
	return 0;
}

// NUDPStream

bool NUDPStream::connect(const char8* host, uint16 port, int32 protocol)
{
	if(!isNetworkEnabled())
		return false;
	connected.store(false);
	if(!replaceSocket(SOCK_DGRAM, protocol))
		return false;
	// Connecting a datagram socket only fixes its peer and sends nothing, so success does not show
	// that anyone listens. Unlike the base class, this ignores numericHostsOnly and fillAddresses.
	if(socket->connect(host, port) != NSocket::kOk || socket->isClosed())
		return false;
	fillLocalAddress();
	readPeerAddress();
	connected.store(true);
	return true;
}

} // namespace Quillmark
