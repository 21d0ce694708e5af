#pragma once
// The process-wide message queue: any thread posts, the main thread delivers from its idle
// work. Receivers are also reached by registered names and numbered channels.

#include "base/CmObject.h"
#include "base/FLock.h"

#include <atomic>
#include <deque>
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

// One queue entry: it holds a reference to its message, none to its receiver.
class FPostedMessage : public CmObject
{
public:
	SW_OBJECT_CLASS(FPostedMessage, CmObject)

	// Takes over the caller's reference to message.
	FPostedMessage(FMessage* message, FUnknown* receiver, int32 delay);
	~FPostedMessage() override;

	CmObject* clone() const override;

	FMessage* message;
	FUnknown* receiver;
	int32 delay;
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
	// With unique set, a message named like one still pending for the receiver is dropped.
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

	// Calls the receiver with the message as a delivery round does.
	static int32 deliver(FUnknown* receiver, FMessage* message);

private:
	using Queue = std::deque<FPostedMessage*>;

	void enqueue(FUnknown* receiver, FMessage* message, int32 delay);
	// Under the pending lock: an entry joins or leaves the pending queue.
	void addPending(FPostedMessage* entry);
	void forgetPending(FPostedMessage* entry);
	template <class Predicate>
	void removeQueued(Predicate remove);
	static bool matches(const FPostedMessage* entry, FUnknown* receiver, const char8* name);

	Base::Thread::FLock pendingLock;
	Queue pending;
	// The pending entries by receiver, for the look-up of a unique post: a window that posts to
	// each of thousands of rows would otherwise walk the whole queue for every post.
	std::unordered_multimap<FUnknown*, FPostedMessage*> pendingByReceiver;
	std::atomic<int32> pendingCount{0};
	Base::Thread::FLock deliveryLock;
	Queue delivering;
	Base::Thread::FLock registryLock;
	std::atomic<INetMessenger*> remote{nullptr};
	std::atomic<bool> blocked{false};
	std::map<std::string, FUnknown*> names;
	bool hasChannels = false;
	std::vector<std::vector<FUnknown*>> channels;
	uint64 idleHandler = 0;

	static std::atomic<FMessenger*> gInstance;
};

} // namespace Quillmark
