/*
 * Carries out two jobs: delivering one message to one peer over a connection of its own, and
 * finding the host name of one address for a requester. Each job acquires its message and
 * references when constructed and gives them up in its destructor, so this also happens when run
 * was never called.
 */
#include "net/NetMessageWork.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "files/FMemoryStream.h"
#include "net/NMessenger.h"
#include "net/NMessengerState.h"
#include "net/NStream.h"
#include "net/NUrlMsgHandler.h"
#include "net/NetWireFormat.h"

namespace Quillmark {

NetMessageWork::NetMessageWork(NMessengerState* state, const FUrl& url, const char8* receiverName, FMessage* message,
                               bool hello)
: state(state), url(url), message(message), receiverName(receiverName ? receiverName : ""), hello(hello)
{
	state->addRef();
}

NetMessageWork::~NetMessageWork()
{
	if(message)
		message->release();
	// The hello is ended before the state is released, since this job's reference may be the last.
	if(hello)
		state->endHello();
	state->release();
}

int32 NetMessageWork::run(void* userData)
{
	int64 ticket = 0;
	// The ticket has to be in the message before writeFrame turns it into bytes.
	if(state->getTicket(ticket))
		message->setInt("oTcK", ticket);
	if(url.getHost().isEmpty() || !url.openHandler())
		return 0;
	FUrlHandler* opened = url.getHandler();
	// The URL's scheme decides the handler's class, so the type is tested before the cast below.
	if(!opened->isTypeOf(NUrlMsgHandler::kClassName))
		return 0;
	auto* handler = static_cast<NUrlMsgHandler*>(opened);
	NStream* stream = handler->getNetStream();
	// Both settings have to precede open, which makes and connects the socket.
	stream->setSendTimeout(state->getFrameTimeLimit());
	// Peers are addresses, never names: a text that is no plain address reaches no one.
	stream->setNumericHostsOnly(true);
	if(!handler->open())
	{
		String host(url.getHost());
		host.toMultiByte(kCP_UTF8);
		state->removePeer(host.text8(), url.getPort());
		return 0;
	}
	// The frame is put together first and leaves in one piece, not in one send per value.
	FMemoryStream frame;
	frame.setByteOrder(FStreamer::kBigEndian);
	if(NetWire::writeFrame(frame, receiverName.text8(), *message))
		stream->writeRaw(frame.getData(), frame.getSize());
	handler->close();
	return 0;
}

NetNameWork::NetNameWork(const char8* address, CmObject* requester)
: address(address ? address : ""), requester(requester)
{
	if(requester)
		requester->addRef();
}

NetNameWork::~NetNameWork()
{
	if(requester)
		requester->release();
}

int32 NetNameWork::run(void* userData)
{
	String name;
	NMessenger::resolveHostName(address.text8(), name);
	FMessenger* messenger = FMessenger::instance();
	// A count of 1 means that this job alone still holds the requester and no one is left to
	// answer. The cancelled flag is read after the look-up, as a cancel may arrive while it
	// blocks.
	if(requester && requester->getRefCount() > 1 && !cancelled.load() && messenger)
	{
		FMessage* result = new FMessage("IpToNameResult");
		result->setString8("IP", address.text8());
		name.toMultiByte(kCP_UTF8);
		result->setString8("Host", name.text8());
		messenger->postMessage(requester, result, false, 0);
	}
	return 0;
}

} // namespace Quillmark
