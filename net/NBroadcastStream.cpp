#include "net/NBroadcastStream.h"

#include "net/NSocket.h"
#include "net/NetAddress.h"
#include "net/NetworkSettings.h"

#include <algorithm>
#include <climits>
#include <sys/socket.h>

namespace Quillmark {

NBroadcastStream::NBroadcastStream(int32 direction) : direction(direction) {}

bool NBroadcastStream::open(uint16 newPort)
{
	port = newPort;
	if(!isNetworkEnabled() || !replaceSocket(SOCK_DGRAM, 0))
		return false;
	if(direction == kReceiving)
	{
		if(socket->bind(port) != NSocket::kOk)
			return false;
		fillLocalAddress();
		return true;
	}
	target = 0xFFFFFFFFu;
	if(IInterfaceSelector* selector = NetworkSettings::getInterfaceSelector())
	{
		target = selector->getAddress() | ~selector->getNetmask();
		socket->setMulticastInterface(selector->getAddress());
	}
	// The system refuses any datagram to a broadcast address, a subnet's included, unless the
	// socket allows broadcasts.
	socket->setBroadcast(true);
	return true;
}

int64 NBroadcastStream::readRaw(void* buffer, int64 size)
{
	if(!isNetworkEnabled() || !socket || direction != kReceiving || !buffer || size <= 0)
		return 0;
	if(!socket->wait(NSocket::kReadable, 0) || socket->isClosed())
		return 0;
	uint32 address = 0;
	uint16 senderPort = 0;
	int32 count = socket->receiveFrom(buffer, int32(std::min<int64>(size, INT_MAX)), address, senderPort);
	if(count <= 0)
		return 0;
	peerAddressText.assign(formatIPv4(address).c_str());
	peerPort = senderPort;
	totalRead += count;
	monitorBytes(buffer, count);
	return count;
}

int64 NBroadcastStream::writeRaw(const void* buffer, int64 size)
{
	if(!isNetworkEnabled() || !socket || direction != kSending || !buffer || size <= 0 || size > INT_MAX)
		return 0;
	int32 count = socket->sendTo(buffer, int32(size), target, port);
	if(count <= 0)
		return 0;
	monitorBytes(buffer, count);
	return count;
}

} // namespace Quillmark
