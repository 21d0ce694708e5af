// One message frame to a named receiver over loopback, as the messenger sends and receives it
// (a delivery thread connects through the "stmp" handler and writes the frame; the receiving
// side accepts, reads it within its bounds and hands the message to the named receiver),
// against a plain TCP connect, write, close, accept and read of the same bytes. With name
// look-ups on (the default), every outgoing connection also looks its local address up by name
// and back; the variant without them shows what that costs.
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "files/FMemoryStream.h"
#include "files/FUrl.h"
#include "net/NImportantMessageThread.h"
#include "net/NMessengerState.h"
#include "net/NServer.h"
#include "net/NStream.h"
#include "net/NetMessageWork.h"
#include "net/NetWireFormat.h"
#include "net/NetworkSettings.h"
#include "platform/host/HostClock.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

class FrameSink : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		received++;
		return 1;
	}
	int64 received = 0;
};

FMessage* sampleMessage()
{
	FMessage* message = new FMessage("kNetAvailableMessage");
	message->setObject("kNetProgramName", new CmString("Sound Lab"), 1);
	message->setObject("kNetProgramVersion", new CmString("1.2 beta"), 1);
	message->setInt("kMsgRemotePort", 6991);
	message->setInt("oTcK", 77);
	return message;
}

std::string sampleFrame()
{
	FMessage* message = sampleMessage();
	FMemoryStream stream;
	stream.setByteOrder(FStreamer::kBigEndian);
	NetWire::writeFrame(stream, "BenchReceiver", *message);
	message->release();
	return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

void messengerFrame(benchmark::State& state)
{
	OneTimeProcedure::runAll(100);
	FMessenger* messenger = FMessenger::instance();
	FrameSink sink;
	messenger->registerName("BenchReceiver", &sink);
	NServer* server = new NServer(0, NServer::kTcp);
	if(!server->listen(32))
	{
		state.SkipWithError("no loopback port to listen on");
		server->release();
		return;
	}
	NetworkSettings::setResolveNames(state.range(0) != 0);
	auto* shared = new NMessengerState(0);
	FUrl url("stmp", "127.0.0.1", server->getLocalPort(), u"", u"", u"");
	FMessage* message = sampleMessage();
	for(auto _ : state)
	{
		NImportantMessageThread::launch(
		    new NetMessageWork(shared, url, "BenchReceiver", static_cast<FMessage*>(message->clone()), false), 1);
		NStream* stream = server->accept();
		stream->setReadBounds(NMessengerState::kFrameByteLimit,
		                      int64(Host::monotonicMilliseconds()) + NMessengerState::kDefaultFrameTimeLimit);
		String receiver;
		FMessage* read = nullptr;
		if(NetWire::readFrame(*stream, receiver, read))
			messenger->sendToNamed(receiver.text8(), read, false);
		stream->release();
		messenger->deliverMessages();
	}
	state.SetItemsProcessed(state.iterations());
	if(sink.received != state.iterations())
		state.SkipWithError("a frame did not arrive");
	message->release();
	shared->release();
	server->release();
	messenger->unregisterName("BenchReceiver");
	NetworkSettings::setResolveNames(true);
}
BENCHMARK(messengerFrame)->ArgName("names")->Arg(1)->Arg(0)->UseRealTime();

void plainTcpFrame(benchmark::State& state)
{
	const std::string frame = sampleFrame();
	int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
	if(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 32) != 0 ||
	   getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
	{
		state.SkipWithError("no loopback port to listen on");
		close(listener);
		return;
	}
	char buffer[4096];
	int64 received = 0;
	for(auto _ : state)
	{
		int sender = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof(address));
		send(sender, frame.data(), frame.size(), MSG_NOSIGNAL);
		close(sender);
		int accepted = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
		for(ssize_t got; (got = recv(accepted, buffer, sizeof(buffer), 0)) > 0;)
			received += got;
		close(accepted);
	}
	state.SetItemsProcessed(state.iterations());
	if(received != int64(frame.size()) * int64(state.iterations()))
		state.SkipWithError("a frame did not arrive whole");
	close(listener);
}
BENCHMARK(plainTcpFrame)->UseRealTime();

} // namespace
