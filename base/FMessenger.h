#pragma once
// The process-wide message queue: any thread posts, the main thread delivers from its idle
// work. Receivers are also reached by registered names and numbered channels.
//
// Receivers are not held. A receiver's destructor, on whatever thread it runs, removes its queued
// messages (and its names and channel places) before it takes anything of itself down: from
// another thread the removal waits for a round under way, which may reach the receiver until
// then.

#include "base/CmObject.h"
#include "base/FLock.h"

#include <atomic>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class FMessage;
class IMessage;

// Hands named messages on to other processes.
class INetMessenger
{
public:
	virtual ~INetMessenger() = default;
	// The message stays the caller's.
	virtual void sendMessage(const char8* name, FMessage* message) = 0;
};

// A receiver that wants messages through an interface rather than CmObject::notify.
class IMessageReceiver : public FUnknown
{
public:
	SW_INTERFACE_IID(0x47082185, 0x6D5D4217, 0x928DE11D, 0xB0418A03)

	virtual int32 receiveMessage(IMessage* message) = 0;

protected:
	~IMessageReceiver() = default;
};

class IMessenger : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC3BB1A7E, 0x4A0042AB, 0x95143F8E, 0x6042499D)

	// Queues message (when it is an FMessage) for the receiver; the reference passes over.
	virtual void postMessage(FUnknown* receiver, FUnknown* message) = 0;
	// Removes the receiver's queued messages, only those named like message when given.
	virtual void removeMessages(FUnknown* receiver, FUnknown* message) = 0;
	virtual bool hasMessages(FUnknown* receiver) = 0;

protected:
	~IMessenger() = default;
};

// How a receiver is reached: its faces, asked for while whoever hands it over holds it (a
// poster, or the receiver as it registers a name or joins a channel). A round calls through
// them and never touches the receiver's count, so that a receiver may end on any thread while a
// round runs: a count another thread just took to 0 must not come back to 1 and 0 again. The
// faces a receiver answers live as long as it does.
struct FMessageTarget
{
	// Asks the receiver for its faces; it takes and drops a reference.
	static FMessageTarget of(FUnknown* receiver);
	// Calls the receiver with the message; 0 when it has neither face.
	int32 deliver(FMessage* message) const;

	FUnknown* receiver = nullptr;
	IMessageReceiver* face = nullptr;
	CmObject* object = nullptr;
};

// One queue entry: it holds a reference to its message, none to its receiver.
class FPostedMessage : public CmObject
{
public:
	SW_OBJECT_CLASS(FPostedMessage, CmObject)

	// Takes over the caller's reference to message.
	FPostedMessage(FMessage* message, const FMessageTarget& target, int32 delay);
	~FPostedMessage() override;

	CmObject* clone() const override;

	FMessage* message;
	FMessageTarget target;
	int32 delay;

private:
	friend class FMessenger;

	// Its places, kept by the messenger so that taking it out costs the same at any length: in
	// the pending queue or in the round under way, and among the entries of its receiver.
	FPostedMessage* previous = nullptr;
	FPostedMessage* next = nullptr;
	FPostedMessage* previousOfReceiver = nullptr;
	FPostedMessage* nextOfReceiver = nullptr;
	bool inRound = false;
};

class FMessenger : public CmObject, public IMessenger
{
public:
	SW_OBJECT_CLASS(FMessenger, CmObject)

	FMessenger();
	~FMessenger() override;

	// The process's messenger; null once the process has begun to end.
	static FMessenger* instance() { return gInstance.load(std::memory_order_acquire); }

	// It lives as long as the process: counting does nothing.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	CmObject* clone() const override { return nullptr; }

	// Every message passed in is taken over: the messenger releases it once it is delivered,
	// dropped or removed.
	// With unique set, a message named like one still queued for the receiver (pending, or
	// waiting in the round under way) is dropped.
	// A delay of n delivers it in the (n+1)-th round.
	void postMessage(FUnknown* receiver, FMessage* message, bool unique, int32 delay);
	void removeMessages(FUnknown* receiver, FMessage* like = nullptr);
	// Every queued message, for every receiver: what an application leaves queued as it ends
	// is never delivered.
	void removeAllMessages();
	bool hasMessages(FUnknown* receiver, const char8* name);

	// IMessenger
	void postMessage(FUnknown* receiver, FUnknown* message) override;
	void removeMessages(FUnknown* receiver, FUnknown* message) override;
	bool hasMessages(FUnknown* receiver) override { return hasMessages(receiver, nullptr); }

	// One delivery round, on the thread that calls it (the main thread's idle work).
	void deliverMessages();
	// Answers the previous state. While blocked, rounds do nothing and delays stand still.
	bool setBlocked(bool blocked);
	// Under the registry lock: once it returns, no forwarding call to the previous remote
	// messenger is still running.
	void setRemoteMessenger(INetMessenger* remote);
	INetMessenger* getRemoteMessenger() const { return remote.load(); }

	bool registerName(const char8* name, FUnknown* receiver);
	bool unregisterName(const char8* name);
	// Only while the name is registered for that receiver.
	bool unregisterName(const char8* name, FUnknown* receiver);
	void sendToNamed(const char8* name, FMessage* message, bool forward);
	// Calls the receiver at once; the message is not taken over. 0 for an unknown name.
	int32 deliverToNamed(const char8* name, FMessage* message, bool forward);

	// Channels are numbered from 1 by position: removing one renumbers those after it.
	int32 newChannel();
	bool removeChannel(int32 channel);
	bool addReceiver(int32 channel, FUnknown* receiver);
	bool removeReceiver(int32 channel, FUnknown* receiver);
	void sendToChannel(int32 channel, FMessage* message);
	bool deliverToChannel(int32 channel, FMessage* message);

	// Calls the receiver with the message as a delivery round does; the caller holds it.
	static int32 deliver(FUnknown* receiver, FMessage* message);

private:
	// Entries linked through one pair of an entry's places, oldest first.
	struct Chain
	{
		FPostedMessage* first = nullptr;
		FPostedMessage* last = nullptr;
	};
	template <FPostedMessage* FPostedMessage::*Previous, FPostedMessage* FPostedMessage::*Next>
	struct Links;
	using QueueLinks = Links<&FPostedMessage::previous, &FPostedMessage::next>;
	using ReceiverLinks = Links<&FPostedMessage::previousOfReceiver, &FPostedMessage::nextOfReceiver>;

	void enqueue(const FMessageTarget& target, FMessage* message, int32 delay);
	// Under the pending lock: an entry joins the pending queue, leaves the queue it is in, or
	// moves into the round.
	void addPending(FPostedMessage* entry);
	void forget(FPostedMessage* entry);
	void moveIntoRound(FPostedMessage* entry);
	void publishPendingCount();
	static bool matches(const FPostedMessage* entry, FUnknown* receiver, const char8* name);

	Base::Thread::FLock pendingLock;
	Chain pending;
	int32 pendingSize = 0;
	// The entries the round under way has still to deliver; the delivery lock is held for the
	// whole round and changes go under the pending lock as well.
	Chain delivering;
	// Every entry not yet handed to its receiver, pending or in the round, by receiver: unique
	// posts, removals and look-ups of one receiver cost what it has queued, not the whole queue.
	std::unordered_map<FUnknown*, Chain> queuedByReceiver;
	std::atomic<int32> pendingCount{0};
	Base::Thread::FLock deliveryLock;
	Base::Thread::FLock registryLock;
	std::atomic<INetMessenger*> remote{nullptr};
	std::atomic<bool> blocked{false};
	std::map<std::string, FMessageTarget> names;
	bool hasChannels = false;
	std::vector<std::vector<FMessageTarget>> channels;
	uint64 idleHandler = 0;

	static std::atomic<FMessenger*> gInstance;
};

} // namespace Quillmark
