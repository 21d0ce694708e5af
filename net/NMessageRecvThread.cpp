#include "net/NMessageRecvThread.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "net/NMessengerState.h"
#include "net/NServer.h"
#include "net/NStream.h"
#include "net/NetWireFormat.h"
#include "platform/host/HostClock.h"

namespace Quillmark {

using Base::Thread::FGuard;

NMessageRecvThread::NMessageRecvThread(NMessengerState* state, uint16 port)
: NReceiverThread("Network Message Receiver", state, port)
{
}

void NMessageRecvThread::shutDownSocket()
{
	if(server)
		server->close();
	if(current)
		current->abort();
}

int32 NMessageRecvThread::serve()
{
	{
		// The port lock first, then the thread's: start and the announcement see either no
		// port yet or the final one.
		FGuard portGuard(state->getPortLock());
		FGuard guard(lock);
		NServer* made = stopFlag ? nullptr : new NServer(port, NServer::kTcp);
		if(made && made->listen(kBacklog))
		{
			server = made;
			state->setMessagePort(port);
		}
		else
		{
			if(made)
				made->release();
			state->setMessagePort(NMessengerState::kPortFailed);
			return -1;
		}
	}
	for(;;)
	{
		NServer* listening = nullptr;
		{
			FGuard guard(lock);
			if(stopFlag)
				break;
			listening = server;
		}
		NStream* stream = listening->accept();
		if(!stream)
		{
			// A stop ends the loop above; anything else (out of descriptors) is tried again
			// after a pause rather than at once.
			waitForStop(20);
			continue;
		}
		handleConnection(stream, int64(Host::monotonicMilliseconds()) + state->getFrameTimeLimit());
	}
	FGuard guard(lock);
	server->release();
	server = nullptr;
	return kEndResult;
}

void NMessageRecvThread::handleConnection(NStream* stream, int64 deadline)
{
	{
		FGuard guard(lock);
		if(stopFlag)
		{
			stream->release();
			return;
		}
		current = stream;
	}
	int64 ticket = 0;
	if(!state->getTicket(ticket))
		ticket = 0;
	stream->setReadBounds(NMessengerState::kFrameByteLimit, deadline);
	String receiverName;
	FMessage* message = nullptr;
	bool read = NetWire::readFrame(*stream, receiverName, message);
	bool stopping;
	{
		FGuard guard(lock);
		current = nullptr;
		stopping = stopFlag;
	}
	FMessenger* messenger = FMessenger::instance();
	if(read && !stopping && messenger)
	{
		message->setObject(NetWire::kRemoteAddress, new CmString(stream->getPeerAddressText()), 1);
		message->setInt(NetWire::kRemotePort, stream->getPeerPortNumber());
		if(ticket != 0)
			message->setInt("iTcK", ticket);
		receiverName.toMultiByte(kCP_UTF8);
		// Never forwarded: a received message does not travel on.
		messenger->sendToNamed(receiverName.text8(), message, false);
		message = nullptr;
	}
	if(message)
		message->release();
	stream->release();
}

} // namespace Quillmark
