// The messenger binds its fixed ports: every test here runs in a network namespace of its own.
#include "NetTestSupport.h"

#include "base/CmString.h"
#include "base/FMessenger.h"
#include "base/NetworkMessengerHook.h"
#include "net/NImportantMessageThread.h"
#include "net/NMessenger.h"
#include "net/NMessengerState.h"
#include "net/NTicketSource.h"
#include "net/NetworkSettings.h"
#include "platform/host/tests/support/JoinedThread.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace NetTest;

namespace {

// An announcement is sent again every 50 ms until the messenger, whose receiver binds a moment
// after its start, has heard it: as often as a wait for a state goes on.
constexpr int kAnnouncementRounds = static_cast<int>(StateWait::kNeverAfter / 50ms);

// Notes every message it is told.
class MessengerRecorder : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		std::lock_guard<std::mutex> guard(mutex);
		message->addRef();
		received.push_back(message);
		return 1;
	}
	// Hears the network messenger's channel until the recorder ends.
	void listenTo(NMessenger& messenger)
	{
		channel = messenger.getChannel();
		messenger.addListener(this);
	}
	// A broadcast thread may queue a late copy (an announcement heard once more, a goodbye's
	// second receiver) after the test's last look: it must not reach a recorder that is gone.
	// The channel goes first, so that no copy can be queued once the queue is cleared, also when
	// a failed check ends the test while the broadcast thread still runs.
	~MessengerRecorder() override
	{
		if(FMessenger* messenger = FMessenger::instance())
		{
			if(channel)
				messenger->removeReceiver(channel, this);
			messenger->removeMessages(this, static_cast<FMessage*>(nullptr));
		}
		for(FMessage* message : received)
			message->release();
	}
	int count(const char* name)
	{
		std::lock_guard<std::mutex> guard(mutex);
		int found = 0;
		for(FMessage* message : received)
			found += message->nameEquals(name) ? 1 : 0;
		return found;
	}
	FMessage* last(const char* name)
	{
		std::lock_guard<std::mutex> guard(mutex);
		for(auto at = received.rbegin(); at != received.rend(); ++at)
			if((*at)->nameEquals(name))
				return *at;
		return nullptr;
	}

	std::mutex mutex;
	std::vector<FMessage*> received;
	int32 channel = 0;
};

class FixedTicket : public NTicketSource
{
public:
	explicit FixedTicket(int64 ticket) : ticket(ticket) {}
	bool getTicket(int64& value) override
	{
		std::unique_lock<std::mutex> lock(mutex);
		asked++;
		released.wait(lock, [this] { return !held; });
		value = ticket;
		return true;
	}
	void hold(bool state)
	{
		std::lock_guard<std::mutex> guard(mutex);
		held = state;
		released.notify_all();
	}
	CmObject* clone() const override { return nullptr; }

	int64 ticket;
	std::mutex mutex;
	std::condition_variable released;
	bool held = false;
	int asked = 0;
};

class LoopbackSelector : public IInterfaceSelector
{
public:
	int32 getAddressIndex() override { return 0; }
	uint32 getAddress() override { return 0x7F000001u; }
	uint32 getNetmask() override { return 0xFF000000u; }
};

std::string messageText(FMessage* message, const char* key)
{
	CmObject* object = message ? message->getObject(key) : nullptr;
	return object ? static_cast<CmString*>(object)->text8() : "";
}

bool hasPeer(NMessenger& messenger, const char* address, uint16 port)
{
	for(auto& peer : messenger.getPeers())
		if(peer.first == address && peer.second == port)
			return true;
	return false;
}

class NMessengerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string refused = enterNetworkNamespace();
		if(!refused.empty())
			GTEST_SKIP() << refused;
	}
	void TearDown() override
	{
		NMessenger::shutDown();
		NetworkSettings::setInterfaceSelector(nullptr);
		FMessenger::instance()->unregisterName("NetTestReceiver");
		// Deliveries end by themselves; none may outlive the test.
		runUntil([] { return NImportantMessageThread::countRunning() == 0; });
	}

	// Announces the peer until the messenger, whose receiver binds a moment after start,
	// has heard it the number of times.
	void announce(FramePeer& peer, MessengerRecorder& listener, const char* broadcast, int times)
	{
		const std::string datagram = peer.announcement();
		for(int round = 0; round < kAnnouncementRounds && listener.count("kNetAvailableMessage") < times; round++)
		{
			sendDatagram(datagram, broadcast, 6990);
			runUntil([&] { return listener.count("kNetAvailableMessage") >= times; }, 50ms);
		}
		ASSERT_GE(listener.count("kNetAvailableMessage"), times);
	}
};

class NMessengerEndToEnd : public NMessengerTest, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(NMessengerEndToEnd, PeersAreHeardGreetedAndExchangeMessages)
{
	const bool withSelector = GetParam();
	LoopbackSelector selector;
	if(withSelector)
		NetworkSettings::setInterfaceSelector(&selector);
	FramePeer peer("127.0.0.2", 7001);
	ASSERT_TRUE(peer.isListening());
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	ASSERT_NE(messenger, nullptr);
	EXPECT_EQ(NMessenger::getNetMessenger(), messenger);
	auto* ticket = new FixedTicket(77);
	messenger->setTicketSource(ticket);
	MessengerRecorder listener;
	listener.listenTo(*messenger);
	ASSERT_TRUE(messenger->start(false));
	EXPECT_EQ(messenger->getMessagePort(), 6991);

	// Heard twice, listed once; every announcement is answered with a hello.
	announce(peer, listener, withSelector ? "127.255.255.255" : "255.255.255.255", 2);
	FMessage* heard = listener.last("kNetAvailableMessage");
	EXPECT_EQ(messageText(heard, "kMsgRemoteIPAddr"), "127.0.0.2");
	EXPECT_EQ(heard->getInt("kMsgRemotePort"), 7001);
	EXPECT_EQ(messageText(heard, "kNetProgramName"), "Test Peer");
	EXPECT_TRUE(hasPeer(*messenger, "127.0.0.2", 7001));
	EXPECT_EQ(messenger->getPeers().size(), 1u);
	ASSERT_TRUE(peer.waitFor("kNetMessengerName", "kSendHalloMsg", 2));
	FMessage* hello = peer.first("kNetMessengerName", "kSendHalloMsg");
	EXPECT_EQ(hello->getInt("msgPort"), 6991);
	EXPECT_EQ(hello->getInt("oTcK"), 77);
	hello->release();

	// A named message meant for other processes reaches the peer once, with the sender's
	// ticket; the local receiver gets it too.
	MessengerRecorder local;
	FMessenger::instance()->registerName("NetTestReceiver", &local);
	FMessage* outgoing = new FMessage("Forwarded");
	outgoing->setInt("n", 5);
	FMessenger::instance()->sendToNamed("NetTestReceiver", outgoing, true);
	FMessenger::instance()->sendToNamed("NetTestReceiver", new FMessage("Marker"), true);
	ASSERT_TRUE(peer.waitFor("NetTestReceiver", "Forwarded", 1));
	ASSERT_TRUE(peer.waitFor("NetTestReceiver", "Marker", 1));
	EXPECT_EQ(peer.count("NetTestReceiver", "Forwarded"), 1);
	FMessage* forwarded = peer.first("NetTestReceiver", "Forwarded");
	EXPECT_EQ(forwarded->getInt("n"), 5);
	EXPECT_EQ(forwarded->getInt("oTcK"), 77);
	forwarded->release();

	// The peer's frame reaches the named receiver with where it came from and our ticket.
	FMessage reply("Reply");
	reply.setInt("oTcK", 12);
	const std::string frame = frameBytes("NetTestReceiver", reply);
	int connection = connectFrom("127.0.0.2", "127.0.0.1", 6991);
	ASSERT_GE(connection, 0);
	sockaddr_in from{};
	socklen_t fromLength = sizeof(from);
	getsockname(connection, reinterpret_cast<sockaddr*>(&from), &fromLength);
	ASSERT_TRUE(sendAll(connection, frame.data(), frame.size()));
	close(connection);
	ASSERT_TRUE(runUntil([&] { return local.count("Reply") == 1; }));
	FMessage* arrived = local.last("Reply");
	EXPECT_EQ(messageText(arrived, "kMsgRemoteIPAddr"), "127.0.0.2");
	EXPECT_EQ(arrived->getInt("kMsgRemotePort"), ntohs(from.sin_port));
	EXPECT_EQ(arrived->getInt("oTcK"), 12);
	EXPECT_EQ(arrived->getInt("iTcK"), 77);

	// A goodbye removes the peer.
	sendDatagram(peer.announcement(NetWire::kGoodbyePrefix), withSelector ? "127.255.255.255" : "255.255.255.255",
	             6990);
	EXPECT_TRUE(runUntil([&] { return messenger->getPeers().empty(); }));

	messenger->stop();
	messenger->release();
	ticket->release();
}

INSTANTIATE_TEST_SUITE_P(Selector, NMessengerEndToEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithSelector" : "WithoutSelector"; });

// An address field with leading zeros passes the subnet test as decimal; the messenger must
// greet and later reach that same address, not the one a reader of octal would make of the
// text (0127.0.0.2 is 87.0.0.2 to it, 010.0.0.1 is 8.0.0.1), where a stranger listens.
TEST_F(NMessengerTest, PeersAreReachedAtTheAddressThatWasChecked)
{
	for(const char* address : {"10.0.0.1/8", "87.0.0.2/32", "8.0.0.1/32"})
		ASSERT_TRUE(addLoopbackAddress(address)) << address;
	FramePeer first("127.0.0.2", 7001);
	FramePeer second("10.0.0.1", 7002);
	FramePeer firstStranger("87.0.0.2", 7001);
	FramePeer secondStranger("8.0.0.1", 7002);
	for(FramePeer* peer : {&first, &second, &firstStranger, &secondStranger})
		ASSERT_TRUE(peer->isListening());
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	MessengerRecorder listener;
	listener.listenTo(*messenger);
	ASSERT_TRUE(messenger->start(false));

	const std::string prefix = NetWire::kAnnouncementPrefix;
	const std::string datagrams[] = {prefix + "Test_Peer 2.0 7001  0127.0.0.2" + std::string(1, '\0'),
	                                 prefix + "Test_Peer 2.0 7002  010.0.0.1" + std::string(1, '\0')};
	for(int heard = 1; heard <= 2; heard++)
		for(int round = 0; round < kAnnouncementRounds && listener.count("kNetAvailableMessage") < heard; round++)
		{
			sendDatagram(datagrams[heard - 1], "255.255.255.255", 6990);
			runUntil([&] { return listener.count("kNetAvailableMessage") >= heard; }, 50ms);
		}
	ASSERT_TRUE(first.waitFor("kNetMessengerName", "kSendHalloMsg", 1));
	ASSERT_TRUE(second.waitFor("kNetMessengerName", "kSendHalloMsg", 1));
	EXPECT_TRUE(hasPeer(*messenger, "127.0.0.2", 7001));
	EXPECT_TRUE(hasPeer(*messenger, "10.0.0.1", 7002));
	EXPECT_EQ(messenger->getPeers().size(), 2u);

	FMessage probe("Probe");
	messenger->sendMessage("NetTestReceiver", &probe);
	ASSERT_TRUE(first.waitFor("NetTestReceiver", "Probe", 1));
	ASSERT_TRUE(second.waitFor("NetTestReceiver", "Probe", 1));
	// Every delivery has ended: whatever went astray has arrived by now.
	ASSERT_TRUE(runUntil([] { return NImportantMessageThread::countRunning() == 0; }));
	for(FramePeer* stranger : {&firstStranger, &secondStranger})
	{
		EXPECT_EQ(stranger->count("kNetMessengerName", "kSendHalloMsg"), 0);
		EXPECT_EQ(stranger->count("NetTestReceiver", "Probe"), 0);
	}
	messenger->stop();
	messenger->release();
}

TEST_F(NMessengerTest, FramesArriveWholeWithinTheirBoundsOrAreDropped)
{
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	messenger->setFrameTimeLimit(300);
	ASSERT_TRUE(messenger->start(false));
	MessengerRecorder local;
	FMessenger::instance()->registerName("NetTestReceiver", &local);

	// Two MiB: the receiver stops reading at its limit and drops the frame.
	FMessage big("Big");
	big.setObject("text", new CmString(std::string(2 * 1024 * 1024, 'b').c_str()), 1);
	const std::string bigFrame = frameBytes("NetTestReceiver", big);
	int bigConnection = connectFrom("127.0.0.1", "127.0.0.1", 6991);
	ASSERT_GE(bigConnection, 0);
	sendAll(bigConnection, bigFrame.data(), bigFrame.size());
	close(bigConnection);

	// A frame that dribbles in a byte at a time holds the receiver only until its bound.
	FMessage slow("Slow");
	const std::string slowFrame = frameBytes("NetTestReceiver", slow);
	int slowConnection = connectFrom("127.0.0.1", "127.0.0.1", 6991);
	ASSERT_GE(slowConnection, 0);
	std::atomic<bool> dribbling{true};
	RaceTesting::JoinedThread dribbler(
	    [&] {
		    for(size_t i = 0; i < slowFrame.size() && dribbling; i++)
		    {
			    if(send(slowConnection, &slowFrame[i], 1, MSG_NOSIGNAL) != 1)
				    break;
			    std::this_thread::sleep_for(100ms);
		    }
	    },
	    [&] { dribbling = false; });

	// The next connection is served once the dribbled one is dropped.
	FMessage next("Next");
	const std::string nextFrame = frameBytes("NetTestReceiver", next);
	int nextConnection = connectFrom("127.0.0.1", "127.0.0.1", 6991);
	ASSERT_GE(nextConnection, 0);
	sendAll(nextConnection, nextFrame.data(), nextFrame.size());
	close(nextConnection);
	EXPECT_TRUE(runUntil([&] { return local.count("Next") == 1; }));
	EXPECT_EQ(local.count("Big"), 0);
	EXPECT_EQ(local.count("Slow"), 0);
	dribbling = false;
	dribbler.join();
	close(slowConnection);
	messenger->release();
}

TEST_F(NMessengerTest, StopEndsAConnectionThatSendsNothing)
{
	// The default bound of five seconds stays: stop must not wait for it.
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	ASSERT_TRUE(messenger->start(false));
	int silent = connectFrom("127.0.0.1", "127.0.0.1", 6991);
	ASSERT_GE(silent, 0);
	// Sends one byte, so that the receiver surely has the connection in hand.
	ASSERT_TRUE(sendAll(silent, "\0", 1));
	const auto began = std::chrono::steady_clock::now();
	messenger->stop();
	EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
	EXPECT_EQ(FMessenger::instance()->deliverToNamed(NMessenger::kRegisteredName, nullptr, false), 0);
	close(silent);
	messenger->release();
}

TEST_F(NMessengerTest, StartingLeavesTheTeardownAHookThatStopsTheProcessMessenger)
{
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	EXPECT_FALSE(NetworkMessengerHook::isInstalled()) << "made but not started";
	ASSERT_TRUE(messenger->start(false));
	EXPECT_TRUE(NetworkMessengerHook::isInstalled());
	// What the application's teardown calls: the receivers end and the port is free again.
	EXPECT_TRUE(NetworkMessengerHook::stopRunning());
	EXPECT_EQ(NMessenger::getNetMessenger(), nullptr);
	EXPECT_EQ(FMessenger::instance()->getRemoteMessenger(), nullptr);
	EXPECT_EQ(FMessenger::instance()->deliverToNamed(NMessenger::kRegisteredName, nullptr, false), 0);
	EXPECT_LT(connectFrom("127.0.0.1", "127.0.0.1", 6991), 0);
	EXPECT_FALSE(NetworkMessengerHook::stopRunning());
	messenger->release();

	// A shut-down by other means takes the hook back.
	auto* again = static_cast<NMessenger*>(NMessenger::create());
	ASSERT_TRUE(again->start(false));
	NMessenger::shutDown();
	EXPECT_FALSE(NetworkMessengerHook::isInstalled());
	again->release();
}

TEST_F(NMessengerTest, ASecondMessengerKeepsToItsOwnChannel)
{
	auto* first = static_cast<NMessenger*>(NMessenger::create());
	ASSERT_TRUE(first->start(false));
	// Listens for the second one's announcement beside the receivers.
	int announcements = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	int on = 1;
	setsockopt(announcements, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
	sockaddr_in at = socketAddress("0.0.0.0", 6990);
	ASSERT_EQ(bind(announcements, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);

	auto* second = static_cast<NMessenger*>(NMessenger::create());
	EXPECT_NE(second->getChannel(), first->getChannel());
	EXPECT_EQ(NMessenger::getNetMessenger(), first);
	EXPECT_EQ(FMessenger::instance()->getRemoteMessenger(), static_cast<INetMessenger*>(first));
	EXPECT_FALSE(second->start(false));
	EXPECT_EQ(second->getMessagePort(), 0xFFFF);
	std::string heard;
	pollfd entry{announcements, POLLIN, 0};
	while(heard.find(" 65535 ") == std::string::npos && poll(&entry, 1, 3000) > 0)
	{
		char buffer[1024] = {};
		ssize_t got = recv(announcements, buffer, sizeof(buffer) - 1, 0);
		heard.assign(buffer, got > 0 ? size_t(got) : 0);
	}
	EXPECT_NE(heard.find(" 65535 "), std::string::npos);
	close(announcements);

	// The second one's stop leaves the first one's registration alone.
	second->stop();
	FMessage hello("kSendHalloMsg");
	hello.setObject("kMsgRemoteIPAddr", new CmString("127.0.0.3"), 1);
	hello.setInt("msgPort", 7003);
	EXPECT_EQ(FMessenger::instance()->deliverToNamed(NMessenger::kRegisteredName, &hello, false), 1);
	EXPECT_TRUE(hasPeer(*first, "127.0.0.3", 7003));
	EXPECT_FALSE(hasPeer(*second, "127.0.0.3", 7003));
	second->release();
	first->release();
}

TEST_F(NMessengerTest, DeliversAfterTheMessengerIsGoneTouchNothingOfIt)
{
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	auto* ticket = new FixedTicket(5);
	messenger->setTicketSource(ticket);
	// Peers nobody listens on: each delivery ends by forgetting its peer.
	for(uint16 port = 7100; port < 7110; port++)
		messenger->addPeer("127.0.0.2", port);
	ticket->hold(true);
	FMessage message("Late");
	messenger->sendMessage("NetTestReceiver", &message);
	EXPECT_TRUE(runUntil([&] {
		std::lock_guard<std::mutex> guard(ticket->mutex);
		return ticket->asked == 10;
	}));
	NMessenger::shutDown();
	messenger->release();
	ticket->hold(false);
	EXPECT_TRUE(runUntil([] { return NImportantMessageThread::countRunning() == 0; }));
	ticket->release();
}

TEST_F(NMessengerTest, AnnouncementsBeyondTheHelloLimitAreDropped)
{
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	auto* state = new NMessengerState(0);
	for(int i = 0; i < NMessengerState::kHelloLimit; i++)
		EXPECT_TRUE(state->beginHello());
	EXPECT_FALSE(state->beginHello());
	state->endHello();
	EXPECT_TRUE(state->beginHello());
	state->release();

	// An announcement names a peer only with a port a socket can have.
	FMessage announced("kNetAvailableMessage");
	announced.setObject("kMsgRemoteIPAddr", new CmString("127.0.0.2"), 1);
	announced.setInt("kMsgRemotePort", 70000);
	EXPECT_EQ(messenger->notify(&announced), 1);
	EXPECT_TRUE(messenger->getPeers().empty());
	messenger->release();
}

namespace {

class NameRequester : public CmObject
{
public:
	// The look-up's thread may post the answer just before the last holder lets go.
	~NameRequester() override
	{
		if(FMessenger* messenger = FMessenger::instance())
			messenger->removeMessages(this, static_cast<FMessage*>(nullptr));
		ended++;
	}
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("IpToNameResult"))
		{
			answers++;
			ip = message->getString8("IP");
			host = message->getString8("Host");
		}
		return 1;
	}
	std::string ip;
	std::string host;
	static inline std::atomic<int> answers{0};
	static inline std::atomic<int> ended{0};
};

} // namespace

TEST_F(NMessengerTest, NameLookUpsAnswerOnlyRequestersSomeoneStillHolds)
{
	auto* messenger = static_cast<NMessenger*>(NMessenger::create());
	NameRequester::answers = 0;
	NameRequester::ended = 0;
	auto* dropped = new NameRequester;
	EXPECT_EQ(messenger->lookupHostName("127.0.0.1", dropped), 0);
	dropped->release();
	auto* held = new NameRequester;
	messenger->lookupHostName("127.0.0.1", held);
	ASSERT_TRUE(runUntil([] { return NameRequester::answers.load() == 1; }));
	EXPECT_EQ(NameRequester::ended, 1);
	EXPECT_EQ(held->ip, "127.0.0.1");
	EXPECT_FALSE(held->host.empty());
	FMessenger::instance()->removeMessages(held, static_cast<FMessage*>(nullptr));
	held->release();
	messenger->release();
}
