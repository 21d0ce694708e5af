/*
 * Runs the socket classes against real loopback connections, from address parsing up to streams
 * made through the class factory. Most tests start a LoopbackServer, connect to it through the
 * class under test or a plain descriptor, and accept the other end on the same thread, which works
 * because the kernel completes a connection while it waits in the listen queue. A second thread
 * appears only where a blocked call has to be ended from outside. Streams and servers are
 * reference counted and released by hand.
 */
#include "NetTestSupport.h"

#include "base/ClassFactory.h"
#include "net/NBroadcastStream.h"
#include "net/NServer.h"
#include "net/NSocket.h"
#include "net/NStream.h"
#include "net/NetAddress.h"
#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace NetTest;

namespace {

// A server on a free loopback port.
struct LoopbackServer
{
	// Port 0 lets the system choose, so port() means something only after listen has bound the
	// socket. A constructor cannot return the outcome, so it is kept in listening for the test to
	// assert.
	LoopbackServer() : server(new NServer(0, NServer::kTcp)) { listening = server->listen(4); }
	~LoopbackServer() { server->release(); }
	uint16 port() { return server->getLocalPort(); }

	NServer* server;
	bool listening;
};

} // namespace

TEST(NetAddress, ParsesFormatsAndComparesSubnets)
{
	struct Case
	{
		const char* text;
		bool parses;
		uint32 value;
	} cases[] = {
	    {"127.0.0.1", true, 0x7F000001u}, {"0.0.0.0", true, 0},       {"255.255.255.255", true, 0xFFFFFFFFu},
	    {"010.1.1.1", true, 0x0A010101u}, {"256.1.1.1", false, 0},    {"1.2.3", false, 0},
	    {"1.2.3.4.", false, 0},           {"1.2.3.4x", false, 0},     {"-1.2.3.4", false, 0},
	    {" 1.2.3.4", false, 0},           {"1..2.3", false, 0},       {"", false, 0},
	};
	for(const Case& c : cases)
	{
		uint32 value = 0;
		EXPECT_EQ(parseIPv4(c.text, value), c.parses) << c.text;
		if(c.parses)
			EXPECT_EQ(value, c.value) << c.text;
	}
	uint32 ignored = 0;
	EXPECT_FALSE(parseIPv4(nullptr, ignored));
	EXPECT_EQ(formatIPv4(0xC0A80105u), "192.168.1.5");
	EXPECT_TRUE(isSameSubnet(0x7F000001u, 0x7F0A0B0Cu, 0xFF000000u));
	EXPECT_FALSE(isSameSubnet(0x7F000001u, 0x80000001u, 0xFF000000u));
	// Loopback is always among the subnets an address from the network may lie in.
	EXPECT_TRUE(isInSubnets(0x7F000005u, getUsableSubnets()));
}

TEST(NSocket, DottedAddressesConnectWithoutLookUpAndNamesAreLookedUp)
{
	LoopbackServer local;
	ASSERT_TRUE(local.listening);
	struct Case
	{
		const char* host;
		uint64 lookUps;
	} cases[] = {{"127.0.0.1", 0}, {"localhost", 1}};
	for(const Case& c : cases)
	{
		NSocket* client = new NSocket;
		ASSERT_EQ(client->create(AF_INET, SOCK_STREAM, 6), NSocket::kOk);
		// The counter runs on across connects, so only its growth tells what this one looked up.
		const uint64 before = hostLookupCount();
		EXPECT_EQ(client->connect(c.host, local.port()), NSocket::kOk) << c.host;
		EXPECT_EQ(hostLookupCount() - before, c.lookUps) << c.host;
		NStream* accepted = local.server->accept();
		ASSERT_NE(accepted, nullptr);
		uint32 address = 0;
		uint16 clientPort = 0;
		ASSERT_EQ(client->getLocalAddress(address, clientPort), NSocket::kOk);
		EXPECT_EQ(address, ipv4("127.0.0.1"));
		EXPECT_STREQ(accepted->getPeerAddressText().text8(), "127.0.0.1");
		// Matching ports show that the accepted stream is the other end of this very client.
		EXPECT_EQ(accepted->getPeerPortNumber(), clientPort);
		EXPECT_EQ(accepted->getState(), IPStream::kConnected);
		accepted->release();
		client->release();
	}
	// A numeric connect looks nothing up and reads only the plain form, which every reader
	// takes for the same address.
	for(const char* host : {"localhost", "0127.0.0.1", "127.1", "127.0.0.1 "})
	{
		NSocket* client = new NSocket;
		ASSERT_EQ(client->create(AF_INET, SOCK_STREAM, 6), NSocket::kOk);
		const uint64 before = hostLookupCount();
		EXPECT_EQ(client->connectNumeric(host, local.port()), NSocket::kNotConnected) << host;
		EXPECT_EQ(hostLookupCount(), before) << host;
		client->release();
	}
	NSocket* numeric = new NSocket;
	ASSERT_EQ(numeric->create(AF_INET, SOCK_STREAM, 6), NSocket::kOk);
	EXPECT_EQ(numeric->connectNumeric("127.0.0.1", local.port()), NSocket::kOk);
	NStream* accepted = local.server->accept();
	ASSERT_NE(accepted, nullptr);
	accepted->release();
	numeric->release();

	NSocket unconnected;
	EXPECT_EQ(unconnected.connect("127.0.0.1", local.port()), NSocket::kNoSocket);
	uint32 address = 0;
	// Starts at 7 so that the check below sees the failed call reset it to 0.
	uint16 port = 7;
	EXPECT_EQ(unconnected.getPeerAddress(address, port), NSocket::kAddressUnreadable);
	EXPECT_EQ(port, 0);
}

TEST(NServer, ListeningOnATakenPortFailsInBinding)
{
	LoopbackServer first;
	ASSERT_TRUE(first.listening);
	NServer* second = new NServer(first.port(), NServer::kTcp);
	EXPECT_FALSE(second->listen(4));
	EXPECT_EQ(second->getLastResult(), NSocket::kBindFailed);
	// The state stays at the step that failed, although the socket is already closed.
	EXPECT_EQ(second->getState(), NServer::kBinding);
	EXPECT_TRUE(second->getSocket().isClosed());
	second->release();
}

TEST(NSocket, WaitEndsWhenAnotherThreadCloses)
{
	LoopbackServer local;
	ASSERT_TRUE(local.listening);
	NStream* client = new NStream;
	ASSERT_TRUE(client->connect("127.0.0.1", local.port(), NStream::kTcp));
	NStream* accepted = local.server->accept();
	ASSERT_NE(accepted, nullptr);
	// -1 does not wait: nothing has been sent.
	EXPECT_FALSE(client->waitReadable(-1));
	std::atomic<bool> returned{false};
	std::atomic<pid_t> waiterId{0};
	std::thread waiter([&] {
		waiterId = gettid();
		// Unlike -1, a 0 blocks, and with nothing sent it is the abort that has to end it.
		client->waitReadable(0);
		returned = true;
	});
	// Aborting before the waiter sleeps would only test a wait on a socket that is already closed.
	EXPECT_TRUE(waitUntilAsleep(waiterId));
	client->abort();
	waiter.join();
	EXPECT_TRUE(returned);
	EXPECT_EQ(client->getState(), IPStream::kAborted);
	// A closed socket no longer waits at all.
	EXPECT_FALSE(client->waitReadable(0));
	accepted->release();
	client->release();
}

TEST(NStream, ReadReturnsWhatArrivedBeforeThePeerClosed)
{
	LoopbackServer local;
	ASSERT_TRUE(local.listening);
	int peer = connectFrom("127.0.0.1", "127.0.0.1", local.port());
	ASSERT_GE(peer, 0);
	NStream* accepted = local.server->accept();
	ASSERT_NE(accepted, nullptr);
	FMemoryStream* monitor = new FMemoryStream;
	accepted->setMonitor(monitor);
	std::string sent(60, 'x');
	ASSERT_TRUE(sendAll(peer, sent.data(), sent.size()));
	close(peer);
	char buffer[100];
	// The read asks for 100 bytes; the peer's close ends it with the 60 that came, not with an
	// error.
	EXPECT_EQ(accepted->readRaw(buffer, sizeof(buffer)), 60);
	EXPECT_EQ(accepted->getTotalRead(), 60);
	EXPECT_EQ(std::string(buffer, 60), sent);
	EXPECT_EQ(monitor->getSize(), 60);
	FStream* taken = accepted->takeMonitor();
	EXPECT_EQ(taken, monitor);
	// Both names mean one object, released twice: once for the reference takeMonitor hands over,
	// once for the one from new.
	taken->release();
	monitor->release();
	accepted->release();
}

TEST(NStream, ReadsStopAtTheByteLimitAndTheDeadline)
{
	LoopbackServer local;
	ASSERT_TRUE(local.listening);
	int peer = connectFrom("127.0.0.1", "127.0.0.1", local.port());
	NStream* accepted = local.server->accept();
	ASSERT_NE(accepted, nullptr);
	std::string sent(300, 'y');
	ASSERT_TRUE(sendAll(peer, sent.data(), sent.size()));
	accepted->setReadBounds(100, 0);
	char buffer[300];
	EXPECT_EQ(accepted->readRaw(buffer, 80), 80);
	// The limit counts across reads: 80 of the 100 are used, so 20 are left, though 220 sent bytes
	// are still unread.
	EXPECT_EQ(accepted->readRaw(buffer, 80), 20);
	// Nothing more is sent: the read ends at the deadline, not when the peer goes.
	accepted->setReadBounds(0, int64(Host::monotonicMilliseconds()) + 50);
	// The deadline is a point on the monotonic clock, not a duration. The byte limit of 0 lifts
	// the earlier one, so the remaining 300 - 100 = 200 bytes come through.
	EXPECT_EQ(accepted->readRaw(buffer, 300), 200);
	close(peer);
	accepted->release();
}

TEST(IPStream, IsMadeByItsIdAndAnswersThroughTheInterface)
{
	FUnknown* made = ClassFactory::instance()->createByCID(IPStream::iid);
	ASSERT_NE(made, nullptr);
	// The cast adds no reference, so the single release of made at the end covers stream too.
	IPStream* stream = static_cast<IPStream*>(made);
	EXPECT_EQ(stream->getPeerPort(nullptr), 2);
	uint16 port = 9;
	EXPECT_EQ(stream->getLocalPort(&port), 0);
	EXPECT_EQ(stream->getState(), IPStream::kNotConnected);
	int32 available = 0;
	EXPECT_EQ(stream->bytesAvailable(&available), 1);

	uint16 refused = 0;
	{
		// The server lives only in this block, which leaves a port number that nobody listens on.
		LoopbackServer gone;
		refused = gone.port();
	}
	EXPECT_EQ(stream->connectTo("127.0.0.1", refused, NStream::kTcp), 1);
	LoopbackServer local;
	// The same stream connects after a refused attempt, so a failure must leave it usable.
	EXPECT_EQ(stream->connectTo("127.0.0.1", local.port(), NStream::kTcp), 0);
	EXPECT_EQ(stream->getState(), IPStream::kConnected);
	EXPECT_EQ(stream->getLocalPort(&port), 0);
	EXPECT_NE(port, 0);
	EXPECT_EQ(stream->closeConnection(), 0);
	// An orderly close returns to kNotConnected, whereas abort leaves kAborted.
	EXPECT_EQ(stream->getState(), IPStream::kNotConnected);
	made->release();
}

TEST(NStream, DoesNothingWhileTheNetworkIsOff)
{
	LoopbackServer local;
	// The switch is static and affects every stream. The checks up to its reset are EXPECT, since
	// an ASSERT that failed would return early and leave the network off for later tests.
	NStream::setNetworkEnabled(false);
	NStream* stream = new NStream;
	EXPECT_FALSE(stream->connect("127.0.0.1", local.port(), NStream::kTcp));
	char byte = 0;
	EXPECT_EQ(stream->writeRaw(&byte, 1), 0);
	NStream::setNetworkEnabled(true);
	stream->release();
}

TEST(NBroadcastStream, AnAbortedReadReturnsNothing)
{
	NBroadcastStream* receiving = new NBroadcastStream(NBroadcastStream::kReceiving);
	ASSERT_TRUE(receiving->open(0));
	// Starts at -1 so that a 0 can only come from the read. It needs no atomic because it is
	// looked at only after the join.
	int64 result = -1;
	std::atomic<pid_t> readerId{0};
	std::thread reader([&] {
		readerId = gettid();
		char buffer[64];
		result = receiving->readRaw(buffer, sizeof(buffer));
	});
	// The reader has to be blocked in the read first, or the abort would not be interrupting
	// anything.
	EXPECT_TRUE(waitUntilAsleep(readerId));
	receiving->abort();
	reader.join();
	EXPECT_EQ(result, 0);
	receiving->release();
}
