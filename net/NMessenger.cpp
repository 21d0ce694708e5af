#include "net/NMessenger.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/NetworkMessengerHook.h"
#include "base/OneTimeProcedure.h"
#include "components/FWorkerThread.h"
#include "files/FUrl.h"
#include "net/NBroadcastRecvThread.h"
#include "net/NImportantMessageThread.h"
#include "net/NMessageRecvThread.h"
#include "net/NMessengerState.h"
#include "net/NTicketSource.h"
#include "net/NetAddress.h"
#include "net/NetMessageWork.h"
#include "net/NetWireFormat.h"
#include "net/NetworkSettings.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostThread.h"

#include <atomic>

namespace Quillmark {

using Base::Thread::FGuard;

MetaClass NMessenger::classRecord(NMessenger::kClassName, NMessenger::create, nullptr, &CmObject::classRecord);

namespace {

std::atomic<NMessenger*> gNetMessenger{nullptr};

void shutDownNetMessenger()
{
	NMessenger::shutDown();
}

OneTimeProcedure gNMessengerShutDown(shutDownNetMessenger, "NMessenger", 50);

constexpr const char8* kHelloMessage = "kSendHalloMsg";
constexpr const char8* kHelloPort = "msgPort";

// The 8-bit text of a string object of a message; empty for anything else.
std::string messageText(FMessage& message, const char8* key)
{
	CmObject* object = message.getObject(key);
	if(!object || !object->isTypeOf(CmString::kClassName))
		return std::string();
	const char8* text = static_cast<CmString*>(object)->text8();
	return text ? text : "";
}

// The peer address of a message in plain dotted decimal; empty when it names no IPv4 address.
std::string messagePeerAddress(FMessage& message)
{
	uint32 value = 0;
	const std::string text = messageText(message, NetWire::kRemoteAddress);
	return parseIPv4(text.c_str(), value) ? formatIPv4(value) : std::string();
}

// A port taken as uint16: anything outside 1..65535 names no peer.
bool messagePortOf(FMessage& message, const char8* key, uint16& port)
{
	int64 value = message.getInt(key);
	if(value < 1 || value > 65535)
		return false;
	port = uint16(value);
	return true;
}

} // namespace

FUnknown* NMessenger::create()
{
	if(!FMessenger::instance())
		return nullptr;
	return static_cast<IDependent*>(new NMessenger);
}

NMessenger::NMessenger()
{
	FMessenger* messenger = FMessenger::instance();
	if(messenger)
		channel = messenger->newChannel();
	state = new NMessengerState(channel);
	NMessenger* none = nullptr;
	if(gNetMessenger.compare_exchange_strong(none, this))
	{
		// The process holds its network messenger until shutDown.
		addRef();
		if(messenger)
			messenger->setRemoteMessenger(this);
	}
	if(messenger)
	{
		messenger->registerName(kRegisteredName, this);
		messenger->addReceiver(channel, this);
	}
}

NMessenger::~NMessenger()
{
	stop();
	state->setTicketSource(nullptr);
	FMessenger* messenger = FMessenger::instance();
	NMessenger* self = this;
	gNetMessenger.compare_exchange_strong(self, nullptr);
	// Under the messenger's registry lock: no forwarding call into this object is left.
	if(messenger && messenger->getRemoteMessenger() == this)
		messenger->setRemoteMessenger(nullptr);
	state->markGone();
	if(messenger)
	{
		messenger->removeReceiver(channel, this);
		messenger->removeChannel(channel);
		messenger->removeMessages(this, static_cast<FMessage*>(nullptr));
	}
	{
		FGuard guard(nameServerLock);
		if(nameServer)
			nameServer->terminate();
		nameServer = nullptr;
	}
	state->release();
}

NMessenger* NMessenger::getNetMessenger()
{
	return gNetMessenger.load();
}

void NMessenger::shutDown()
{
	NetworkMessengerHook::remove(shutDownNetMessenger);
	NMessenger* messenger = gNetMessenger.exchange(nullptr);
	if(!messenger)
		return;
	FMessenger* process = FMessenger::instance();
	if(process && process->getRemoteMessenger() == messenger)
		process->setRemoteMessenger(nullptr);
	messenger->stop();
	messenger->release();
}

bool NMessenger::start(bool checkOwnName)
{
	if(messageReceiver)
		return true;
	// The application's teardown stops the process's messenger first of all.
	if(gNetMessenger.load() == this)
		NetworkMessengerHook::install(shutDownNetMessenger);
	setMessagePort(NMessengerState::kPortUnknown);
	if(checkOwnName)
	{
		String address;
		String name;
		String host = getHostName();
		if(resolveHostAddress(host.text8(), NetworkSettings::getAddressIndex(), address) &&
		   !resolveHostName(address.text8(), name))
			NetworkSettings::setResolveNames(false);
	}
	messageReceiver = new NMessageRecvThread(state, NetWire::kMessagePort);
	broadcastReceiver = new NBroadcastRecvThread(state, NetWire::kBroadcastPort);
	messageReceiver->setPriority(1);
	messageReceiver->start();
	broadcastReceiver->setPriority(0);
	broadcastReceiver->start();
	const uint64 deadline = Host::monotonicMilliseconds() + NMessengerState::kPortWaitLimit;
	while(getMessagePort() == NMessengerState::kPortUnknown && Host::monotonicMilliseconds() < deadline)
		Host::sleepMilliseconds(NMessengerState::kPortPollInterval);
	return getMessagePort() == NetWire::kMessagePort;
}

void NMessenger::stop()
{
	if(messageReceiver)
	{
		messageReceiver->requestStop();
		NReceiverThread::finish(messageReceiver, kJoinLimit);
		messageReceiver = nullptr;
	}
	if(broadcastReceiver)
	{
		broadcastReceiver->requestStop();
		NReceiverThread::finish(broadcastReceiver, kJoinLimit);
		broadcastReceiver = nullptr;
	}
	// Only its own registration: a second messenger's stop leaves the first one's in place.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->unregisterName(kRegisteredName, this);
}

bool NMessenger::deliver(const FUrl& url, const char8* name, FMessage* copy, bool hello)
{
	return NImportantMessageThread::launch(new NetMessageWork(state, url, name, copy, hello), 1);
}

void NMessenger::sendMessage(const char8* name, FMessage* message)
{
	if(!message)
		return;
	state->forEachPeer([&](FUrl& url) {
		if(!url.getHost().isEmpty())
			deliver(url, name, static_cast<FMessage*>(message->clone()), false);
	});
}

void NMessenger::sendToUrl(const FUrl& url, const char8* name, FMessage* message)
{
	if(message)
		deliver(url, name, static_cast<FMessage*>(message->clone()), false);
}

int32 NMessenger::notify(FMessage* message)
{
	if(!message)
		return 0;
	uint16 port = 0;
	if(message->nameEquals(NetWire::kAvailableMessage))
	{
		const std::string address = messagePeerAddress(*message);
		if(address.empty() || !messagePortOf(*message, NetWire::kRemotePort, port) || !state->beginHello())
			return 1;
		addPeer(address.c_str(), port);
		FMessage* hello = new FMessage(kHelloMessage);
		hello->setInt(kHelloPort, getMessagePort());
		FUrl url("stmp", address.c_str(), port, u"", u"", u"");
		deliver(url, kRegisteredName, hello, true);
		return 1;
	}
	if(message->nameEquals(NetWire::kByeByeMessage))
	{
		if(messagePortOf(*message, NetWire::kRemotePort, port))
			removePeer(messageText(*message, NetWire::kRemoteAddress).c_str(), port);
		return 1;
	}
	if(message->nameEquals(kHelloMessage))
	{
		const std::string address = messagePeerAddress(*message);
		if(!address.empty() && messagePortOf(*message, kHelloPort, port))
			addPeer(address.c_str(), port);
		return 1;
	}
	return 0;
}

void NMessenger::addPeer(const char8* address, uint16 port)
{
	state->addPeer(address, port);
}

void NMessenger::removePeer(const char8* address, uint16 port)
{
	state->removePeer(address, port);
}

std::vector<std::pair<std::string, uint16>> NMessenger::getPeers()
{
	return state->getPeers();
}

void NMessenger::addListener(FUnknown* listener)
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->addReceiver(channel, listener);
}

void NMessenger::removeListener(FUnknown* listener)
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeReceiver(channel, listener);
}

uint16 NMessenger::getMessagePort()
{
	return state->getMessagePort();
}

void NMessenger::setMessagePort(uint16 port)
{
	state->setMessagePort(port);
}

String NMessenger::getHostName()
{
	return String(state->getHostName().c_str());
}

void NMessenger::setFrameTimeLimit(int32 milliseconds)
{
	state->setFrameTimeLimit(milliseconds);
}

bool NMessenger::resolveHostAddress(const char8* hostName, int32 index, String& address)
{
	std::string text;
	if(!lookupHostAddress(hostName, index, text))
		return false;
	address.assign(text.c_str());
	return true;
}

bool NMessenger::resolveHostName(const char8* address, String& hostName)
{
	uint32 value = 0;
	std::string name;
	if(NetworkSettings::getResolveNames() && parseIPv4(address, value) && Quillmark::lookupHostName(value, name))
	{
		hostName.assign(name.c_str());
		return true;
	}
	hostName.assign(address ? address : "");
	return false;
}

int32 NMessenger::lookupHostName(const char8* address, CmObject* requester)
{
	FGuard guard(nameServerLock);
	if(!nameServer)
		nameServer = new FWorkerThread("Name Server", 0);
	nameServer->addJob(new NetNameWork(address, requester), nullptr);
	return 0;
}

void NMessenger::setTicketSource(NTicketSource* source)
{
	state->setTicketSource(source);
}

NTicketSource* NMessenger::getTicketSource()
{
	return state->getTicketSource();
}

} // namespace Quillmark
