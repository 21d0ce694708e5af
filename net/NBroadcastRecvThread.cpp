#include "net/NBroadcastRecvThread.h"

#include "base/CmArray.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/ApplicationVersionStrings.h"
#include "net/NBroadcastStream.h"
#include "net/NMessengerState.h"
#include "net/NetWireFormat.h"
#include "net/NetworkSettings.h"
#include "platform/host/HostClock.h"

#include <vector>

namespace Quillmark {

using Base::Thread::FGuard;

NBroadcastRecvThread::NBroadcastRecvThread(NMessengerState* state, uint16 port)
: NReceiverThread("Network Broadcast Receiver", state, port)
{
}

void NBroadcastRecvThread::shutDownSocket()
{
	if(stream)
		stream->abort();
}

void NBroadcastRecvThread::sendAnnouncement(bool goodbye)
{
	if(!goodbye)
	{
		const uint64 deadline = Host::monotonicMilliseconds() + NMessengerState::kPortWaitLimit;
		while(state->getMessagePort() == NMessengerState::kPortUnknown)
			if(Host::monotonicMilliseconds() >= deadline || waitForStop(NMessengerState::kPortPollInterval))
				return;
	}
	std::vector<std::string> addresses;
	if(IInterfaceSelector* selector = NetworkSettings::getInterfaceSelector())
		addresses.push_back(formatIPv4(selector->getAddress()));
	else
	{
		CmArray local;
		local.setOwnership(CmContainer::kOwned);
		getLocalIPv4Addresses(local);
		for(int32 i = 0; i < local.count(); i++)
			addresses.push_back(static_cast<CmString*>(local.at(i))->text8());
	}
	const String* identity = getApplicationVersionStrings();
	const std::string datagram = NetWire::formatAnnouncement(goodbye, identity[kApplicationName],
	                                                         identity[kApplicationVersion], state->getMessagePort(),
	                                                         addresses);
	NBroadcastStream* sending = new NBroadcastStream(NBroadcastStream::kSending);
	if(sending->open(port))
		sending->writeRaw(datagram.data(), int64(datagram.size()));
	sending->release();
}

void NBroadcastRecvThread::handleDatagram(const char8* data, int32 length, const char8* sourceAddress)
{
	IInterfaceSelector* selector = NetworkSettings::getInterfaceSelector();
	if(selector)
	{
		uint32 source = 0;
		if(!parseIPv4(sourceAddress, source) || !isSameSubnet(source, selector->getAddress(), selector->getNetmask()))
			return;
	}
	NetWire::AnnouncementContext context;
	context.ownHostName = state->getHostName();
	context.hasSelector = selector != nullptr;
	context.addressIndex = NetworkSettings::getAddressIndex();
	context.subnets = getUsableSubnets();
	std::vector<FMessage*> messages = NetWire::parseAnnouncement(context, data, length, sourceAddress);
	FMessenger* messenger = FMessenger::instance();
	for(FMessage* message : messages)
	{
		if(messenger)
			messenger->sendToChannel(state->getChannel(), message);
		else
			message->release();
	}
}

int32 NBroadcastRecvThread::serve()
{
	sendAnnouncement(false);
	NBroadcastStream* receiving = new NBroadcastStream(NBroadcastStream::kReceiving);
	{
		FGuard guard(lock);
		stream = receiving;
		if(stopFlag)
			receiving->abort();
	}
	// A port that cannot be bound leaves nothing to read: the thread waits for its stop rather
	// than turning round on failed reads.
	if(!receiving->open(port))
		waitForStop(-1);
	char8 buffer[NetWire::kDatagramSize];
	for(;;)
	{
		if(isStopping())
			break;
		int64 count = receiving->readRaw(buffer, sizeof(buffer));
		if(count <= 0 || isStopping())
			continue;
		String source(receiving->getPeerAddressText());
		handleDatagram(buffer, int32(count), source.text8());
	}
	sendAnnouncement(true);
	FGuard guard(lock);
	stream->release();
	stream = nullptr;
	return 0;
}

} // namespace Quillmark
