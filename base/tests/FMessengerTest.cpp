#include "base/FMessenger.h"

#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "platform/host/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

// Notes every message it is told, by name and "n" parameter.
class Recorder : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		std::lock_guard<std::mutex> guard(mutex);
		names.push_back(message ? message->getName() : "");
		values.push_back(message ? message->getInt("n") : -1);
		if(onNotify)
			onNotify(message);
		return 1;
	}

	std::mutex mutex;
	std::vector<std::string> names;
	std::vector<int64> values;
	std::function<void(FMessage*)> onNotify;
};

FMessage* message(const char* name, int64 n = 0)
{
	FMessage* made = new FMessage(name);
	made->setInt("n", n);
	return made;
}

// A message that notes its own end.
class CountedMessage : public FMessage
{
public:
	explicit CountedMessage(const char* name) : FMessage(name) { live++; }
	CountedMessage(const CountedMessage& other) : FMessage(other) { live++; }
	~CountedMessage() override { live--; }
	CmObject* clone() const override { return new CountedMessage(*this); }
	static inline std::atomic<int> live{0};
};

} // namespace

TEST(FMessenger, UniquePostsAndDelays)
{
	FMessenger messenger;
	Recorder receiver;
	messenger.postMessage(&receiver, message("A", 1), false, 0);
	CountedMessage* second = new CountedMessage("A");
	messenger.postMessage(&receiver, second, true, 0);
	EXPECT_EQ(CountedMessage::live, 0); // released at once
	messenger.postMessage(&receiver, message("Late"), false, 2);
	messenger.deliverMessages();
	EXPECT_EQ(receiver.names, (std::vector<std::string>{"A"}));
	EXPECT_FALSE(messenger.setBlocked(true));
	messenger.deliverMessages();
	messenger.deliverMessages();
	EXPECT_TRUE(messenger.setBlocked(false));
	messenger.deliverMessages();
	EXPECT_EQ(receiver.names.size(), 1u);
	messenger.deliverMessages();
	EXPECT_EQ(receiver.names, (std::vector<std::string>{"A", "Late"}));
}

// A unique post is dropped only for a message of that name still pending for that receiver:
// one that waits out its delay counts, one that was delivered or removed no longer does.
TEST(FMessenger, UniquePostsLookOnlyAtWhatIsStillPendingForTheReceiver)
{
	FMessenger messenger;
	Recorder first, second;
	auto postUnique = [&](Recorder& receiver, const char* name, int32 delay = 0) {
		const int before = CountedMessage::live;
		messenger.postMessage(&receiver, new CountedMessage(name), true, delay);
		return CountedMessage::live > before;
	};
	EXPECT_TRUE(postUnique(first, "A", 1));
	EXPECT_TRUE(postUnique(second, "A"));
	EXPECT_TRUE(postUnique(first, "B"));
	EXPECT_FALSE(postUnique(first, "A"));
	messenger.deliverMessages();
	EXPECT_EQ(first.names, (std::vector<std::string>{"B"}));
	EXPECT_EQ(second.names, (std::vector<std::string>{"A"}));
	EXPECT_FALSE(postUnique(first, "A"));
	EXPECT_TRUE(postUnique(second, "A"));
	messenger.deliverMessages();
	EXPECT_EQ(first.names, (std::vector<std::string>{"B", "A"}));
	EXPECT_TRUE(postUnique(first, "A"));
	messenger.removeMessages(&first);
	EXPECT_TRUE(postUnique(first, "A"));
	messenger.deliverMessages();
	EXPECT_EQ(first.names, (std::vector<std::string>{"B", "A", "A"}));
	EXPECT_EQ(second.names, (std::vector<std::string>{"A", "A"}));
	EXPECT_EQ(CountedMessage::live, 0);
}

TEST(FMessenger, PostsFromInsideNotifyWaitForTheNextRound)
{
	FMessenger messenger;
	Recorder receiver;
	receiver.onNotify = [&](FMessage* m) {
		if(m->nameEquals("First"))
			messenger.postMessage(&receiver, message("Second"), false, 0);
	};
	messenger.postMessage(&receiver, message("First"), false, 0);
	messenger.deliverMessages();
	EXPECT_EQ(receiver.names, (std::vector<std::string>{"First"}));
	messenger.deliverMessages();
	EXPECT_EQ(receiver.names, (std::vector<std::string>{"First", "Second"}));
}

TEST(FMessenger, RemoveAndLookUp)
{
	FMessenger messenger;
	Recorder a, b;
	EXPECT_FALSE(messenger.hasMessages(nullptr, nullptr));
	messenger.postMessage(&a, message("N"), false, 0);
	messenger.postMessage(&a, message("M"), false, 0);
	messenger.postMessage(&b, message("N"), false, 0);
	EXPECT_TRUE(messenger.hasMessages(nullptr, nullptr));
	EXPECT_TRUE(messenger.hasMessages(&b, "N"));
	EXPECT_FALSE(messenger.hasMessages(&b, "M"));
	FMessage like("N");
	messenger.removeMessages(&a, &like);
	EXPECT_FALSE(messenger.hasMessages(&a, "N"));
	EXPECT_TRUE(messenger.hasMessages(&a, nullptr));
	messenger.removeMessages(&b);
	messenger.deliverMessages();
	EXPECT_EQ(a.names, (std::vector<std::string>{"M"}));
	EXPECT_TRUE(b.names.empty());
	EXPECT_FALSE(messenger.hasMessages(nullptr, nullptr));

	// A receiver that removes its own messages inside notify also cancels the rest of the round.
	a.onNotify = [&](FMessage*) { messenger.removeMessages(&a); };
	messenger.postMessage(&a, message("X"), false, 0);
	messenger.postMessage(&a, message("Y"), false, 0);
	messenger.deliverMessages();
	EXPECT_EQ(a.names, (std::vector<std::string>{"M", "X"}));
}

TEST(FMessenger, NamesAndChannels)
{
	FMessenger messenger;
	Recorder a, b, c;
	EXPECT_TRUE(messenger.registerName("first", &a));
	EXPECT_FALSE(messenger.registerName("first", &b));
	messenger.sendToNamed("first", message("ToA"), false);
	messenger.sendToNamed("nobody", message("Lost"), false);
	EXPECT_TRUE(messenger.hasMessages(&a, "ToA"));
	EXPECT_TRUE(messenger.unregisterName("first"));
	EXPECT_FALSE(messenger.unregisterName("first"));
	EXPECT_FALSE(messenger.hasMessages(&a, nullptr));

	EXPECT_FALSE(messenger.addReceiver(1, &a));
	EXPECT_FALSE(messenger.deliverToChannel(1, nullptr));
	EXPECT_EQ(messenger.newChannel(), 1);
	EXPECT_EQ(messenger.newChannel(), 2);
	EXPECT_TRUE(messenger.addReceiver(2, &a));
	EXPECT_TRUE(messenger.addReceiver(2, &b));
	EXPECT_TRUE(messenger.addReceiver(2, &c));
	EXPECT_TRUE(messenger.removeChannel(1));
	CountedMessage* broadcast = new CountedMessage("All");
	messenger.sendToChannel(1, broadcast);
	EXPECT_EQ(CountedMessage::live, 3); // three copies queued, the original released
	messenger.deliverMessages();
	EXPECT_EQ(CountedMessage::live, 0);
	for(Recorder* r : {&a, &b, &c})
		EXPECT_EQ(r->names, (std::vector<std::string>{"All"}));
	EXPECT_TRUE(messenger.removeReceiver(1, &b));
	FMessage direct("Direct");
	EXPECT_TRUE(messenger.deliverToChannel(1, &direct));
	EXPECT_TRUE(messenger.deliverToChannel(5, &direct));
	EXPECT_EQ(a.names.back(), "Direct");
	EXPECT_EQ(b.names.back(), "All");

	messenger.registerName("second", &c);
	EXPECT_EQ(messenger.deliverToNamed("second", &direct, false), 1);
	EXPECT_EQ(messenger.deliverToNamed("none", &direct, false), 0);
}

TEST(FMessenger, EightPostersLoseNothingAndKeepTheirOrder)
{
	FMessenger messenger;
	Recorder receiver;
	constexpr int kThreads = 8;
	constexpr int kEach = 2000;
	std::atomic<bool> start{false};
	std::atomic<int> finished{0};
	std::vector<std::thread> posters;
	for(int t = 0; t < kThreads; t++)
		posters.emplace_back([&, t]() {
			while(!start.load())
				std::this_thread::yield();
			for(int i = 0; i < kEach; i++)
				messenger.postMessage(&receiver, message(std::to_string(t).c_str(), i), false, 0);
			finished++;
		});
	start = true;
	while(finished.load() < kThreads)
		messenger.deliverMessages();
	for(auto& poster : posters)
		poster.join();
	messenger.deliverMessages();

	ASSERT_EQ(receiver.names.size(), size_t(kThreads * kEach));
	std::vector<int64> next(kThreads, 0);
	for(size_t i = 0; i < receiver.names.size(); i++)
	{
		int t = std::stoi(receiver.names[i]);
		EXPECT_EQ(receiver.values[i], next[size_t(t)]) << "poster " << t;
		next[size_t(t)] = receiver.values[i] + 1;
	}
}

TEST(FMessenger, UnregisterWhileAReceiverUsesNames)
{
	// A receiver inside notify holds the delivery lock and takes the registry lock, while
	// another thread unregisters a name: neither may wait for the other.
	FMessenger messenger;
	Recorder receiver, named;
	receiver.onNotify = [&](FMessage*) {
		messenger.registerName("busy", &named);
		messenger.unregisterName("busy");
	};
	std::atomic<bool> stop{false};
	std::thread other([&]() {
		while(!stop.load())
		{
			messenger.registerName("other", &named);
			messenger.postMessage(&named, message("Pending"), false, 0);
			messenger.unregisterName("other");
		}
	});
	for(int i = 0; i < 2000; i++)
	{
		messenger.postMessage(&receiver, message("Tick"), false, 0);
		messenger.deliverMessages();
	}
	stop = true;
	other.join();
	EXPECT_EQ(receiver.names.size(), 2000u);
}

TEST(FMessenger, ReceiverInterface)
{
	class Receiver : public CmObject, public IMessageReceiver
	{
	public:
		tresult queryInterface(const FUID& iid, void** obj) override
		{
			SW_QUERY_INTERFACE(iid, obj, IMessageReceiver)
			return CmObject::queryInterface(iid, obj);
		}
		uint32 addRef() override { return CmObject::addRef(); }
		uint32 release() override { return CmObject::release(); }
		int32 receiveMessage(IMessage* message) override
		{
			received = message ? message->getName() : "";
			return 0;
		}
		int32 notify(FMessage*) override
		{
			received = "notify";
			return 0;
		}
		std::string received;
	} receiver;
	FMessenger messenger;
	messenger.postMessage(static_cast<CmObject*>(&receiver), message("ViaInterface"), false, 0);
	messenger.deliverMessages();
	EXPECT_EQ(receiver.received, "ViaInterface");
}

TEST(FMessenger, MainLoopDelivers)
{
	FMessenger* messenger = FMessenger::instance();
	ASSERT_NE(messenger, nullptr);
	Recorder receiver;
	void* face = nullptr;
	ASSERT_EQ(messenger->queryInterface(IMessenger::iid, &face), ResultOk);
	IMessenger* raw = static_cast<IMessenger*>(face);
	raw->postMessage(&receiver, static_cast<CmObject*>(message("Idle")));
	EXPECT_TRUE(raw->hasMessages(&receiver));
	Host::RunLoop::main().run(std::chrono::milliseconds(0));
	EXPECT_EQ(receiver.names, (std::vector<std::string>{"Idle"}));
	raw->release();

	FUnknown* fromRegistry = ClassFactory::instance()->createByCID(IMessenger::iid);
	EXPECT_EQ(fromRegistry, static_cast<FUnknown*>(static_cast<IMessenger*>(messenger)));
}

namespace {

// Notes the changes it is told of in the shared log.
class ChangeLog : public FObject
{
public:
	explicit ChangeLog(std::vector<std::string>& log) : log(log) {}
	void update(FUnknown* changed, int32 message) override
	{
		if(message == 7)
			log.push_back("update");
	}
	std::vector<std::string>& log;
};

} // namespace

TEST(FMessenger, MainLoopDeliversMessagesBeforeDeferredUpdates)
{
	// The process's handler and messenger, as an application has them.
	ASSERT_NE(UpdateHandler::instance(), nullptr);
	ASSERT_EQ(installedUpdateHandler(), static_cast<IUpdateHandler*>(UpdateHandler::instance()));
	FMessenger* messenger = FMessenger::instance();
	ASSERT_NE(messenger, nullptr);

	std::vector<std::string> log;
	IPtr<FObject> subject = owned(new FObject);
	IPtr<ChangeLog> listener = owned(new ChangeLog(log));
	subject->addDependent(listener.get());
	Recorder receiver;
	receiver.onNotify = [&log](FMessage* m) { log.push_back(m->getName()); };

	// Deferred first and posted second: the loop's idle order decides, not the time of asking.
	subject->deferUpdate(7);
	messenger->postMessage(&receiver, message("Posted"), false, 0);
	Host::RunLoop::main().run(std::chrono::milliseconds(0));
	EXPECT_EQ(log, (std::vector<std::string>{"Posted", "update"}));

	// Once delivered, nothing is told again.
	Host::RunLoop::main().run(std::chrono::milliseconds(0));
	EXPECT_EQ(log.size(), 2u);
	subject->removeDependent(listener.get());
}

namespace {

// Counts its references as a plug-in's object does, with nothing that guards a count come back
// from 0. Its destructor takes its queued messages along, as every receiver's must.
class PlainCountedReceiver : public IMessageReceiver
{
public:
	PlainCountedReceiver(FMessenger& messenger, std::function<void()> ending) : messenger(messenger), ending(std::move(ending)) {}
	virtual ~PlainCountedReceiver()
	{
		ending();
		messenger.removeMessages(this, static_cast<FMessage*>(nullptr));
		ended++;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid || iid == IMessageReceiver::iid)
		{
			addRef();
			*obj = static_cast<IMessageReceiver*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return uint32(++count); }
	uint32 release() override
	{
		const int32 left = --count;
		if(left == 0)
			delete this;
		return uint32(left);
	}
	int32 receiveMessage(IMessage*) override { return 1; }

	FMessenger& messenger;
	std::function<void()> ending;
	std::atomic<int32> count{1};
	static inline std::atomic<int32> ended{0};
};

} // namespace

// A receiver released on another thread while a round is about to reach it: its destructor waits
// in removeMessages for the round, and the round, which holds no reference to it, must reach it
// without taking and dropping one, or the count that just came to 0 ends it a second time.
TEST(FMessenger, AReceiverEndingOnAnotherThreadDuringARoundEndsOnce)
{
	FMessenger messenger;
	PlainCountedReceiver::ended = 0;
	std::atomic<bool> releaseNow{false}, ending{false};
	auto* receiver = new PlainCountedReceiver(messenger, [&] { ending = true; });
	std::thread owner([&] {
		while(!releaseNow.load())
			std::this_thread::yield();
		receiver->release();
	});
	// The first message's receiver lets the owner go and waits until the last reference is gone.
	Recorder gate;
	gate.onNotify = [&](FMessage*) {
		releaseNow = true;
		while(!ending.load())
			std::this_thread::yield();
	};
	messenger.postMessage(&gate, message("Gate"), false, 0);
	messenger.postMessage(receiver, message("ToTheEnding"), false, 0);
	messenger.deliverMessages();
	owner.join();
	EXPECT_EQ(PlainCountedReceiver::ended, 1);
	EXPECT_FALSE(messenger.hasMessages(nullptr, nullptr));
}

namespace {

// A framework object whose destructor takes its queued messages along.
class EndingReceiver : public CmObject
{
public:
	explicit EndingReceiver(FMessenger& messenger) : messenger(messenger) {}
	~EndingReceiver() override
	{
		messenger.removeMessages(this);
		ended++;
	}
	int32 notify(FMessage*) override { return 1; }
	FMessenger& messenger;
	static inline std::atomic<int32> ended{0};
};

} // namespace

// Receivers made, posted to and let go on four threads while the main thread delivers: each ends
// once, whatever the round was doing with it (under the thread sanitizer the rounds' counting of
// such receivers was seen racing their ends in about a third of the runs).
TEST(FMessenger, ReceiversLetGoOnOtherThreadsWhileRoundsRunEndOnce)
{
	FMessenger messenger;
	EndingReceiver::ended = 0;
	constexpr int kThreads = 4, kEach = 300;
	std::atomic<int> finished{0};
	std::vector<std::thread> owners;
	for(int t = 0; t < kThreads; t++)
		owners.emplace_back([&] {
			for(int i = 0; i < kEach; i++)
			{
				auto* receiver = new EndingReceiver(messenger);
				messenger.postMessage(receiver, message("X"), false, 0);
				messenger.postMessage(receiver, message("Y"), true, 0);
				receiver->release();
			}
			finished++;
		});
	while(finished.load() < kThreads)
		messenger.deliverMessages();
	for(auto& owner : owners)
		owner.join();
	EXPECT_EQ(EndingReceiver::ended, kThreads * kEach);
	EXPECT_FALSE(messenger.hasMessages(nullptr, nullptr));
}

// A unique post made in a round looks at what still waits in that round as well as at what is
// pending: the message it names is delivered once, and hasMessages agrees.
TEST(FMessenger, UniquePostsInsideARoundSeeWhatTheRoundStillDelivers)
{
	const struct
	{
		const char* row;
		// What A's handler does to B, in the round that delivers A's "M" and then B's "M".
		std::function<void(FMessenger&, Recorder& b)> inHandler;
		bool waitingAfter; // hasMessages(B, "M") right after the handler
		std::vector<std::string> bGets;
	} cases[] = {
	    {"a unique M while B's M waits in the round",
	     [](FMessenger& m, Recorder& b) { m.postMessage(&b, message("M"), true, 0); }, true, {"M"}},
	    {"a unique N, another name",
	     [](FMessenger& m, Recorder& b) { m.postMessage(&b, message("N"), true, 0); }, true, {"M", "N"}},
	    {"a unique M after B's M was removed",
	     [](FMessenger& m, Recorder& b) {
		     m.removeMessages(&b);
		     m.postMessage(&b, message("M"), true, 0);
	     },
	     true, {"M"}},
	    {"a plain M", [](FMessenger& m, Recorder& b) { m.postMessage(&b, message("M"), false, 0); }, true, {"M", "M"}},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.row);
		FMessenger messenger;
		Recorder a, b;
		bool waiting = false;
		a.onNotify = [&](FMessage*) {
			entry.inHandler(messenger, b);
			waiting = messenger.hasMessages(&b, "M");
		};
		messenger.postMessage(&a, message("M"), false, 0);
		messenger.postMessage(&b, message("M"), false, 0);
		messenger.deliverMessages();
		messenger.deliverMessages();
		EXPECT_EQ(waiting, entry.waitingAfter);
		EXPECT_EQ(b.names, entry.bGets);
		EXPECT_FALSE(messenger.hasMessages(nullptr, nullptr));
	}

	// What the round has already handed to its receiver no longer waits: B's own unique M queues.
	FMessenger messenger;
	Recorder b;
	b.onNotify = [&](FMessage* m) {
		if(b.names.size() == 1)
			messenger.postMessage(&b, message("M"), true, 0);
	};
	messenger.postMessage(&b, message("M"), false, 0);
	messenger.deliverMessages();
	messenger.deliverMessages();
	EXPECT_EQ(b.names, (std::vector<std::string>{"M", "M"}));
}
