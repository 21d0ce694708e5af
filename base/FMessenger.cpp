#include "base/FMessenger.h"

#include "base/FMessage.h"
#include "platform/host/RunLoop.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

using Base::Thread::FGuard;

// FMessageTarget

FMessageTarget FMessageTarget::of(FUnknown* receiver)
{
	FMessageTarget target;
	target.receiver = receiver;
	if(!receiver)
		return target;
	void* face = nullptr;
	if(receiver->queryInterface(IMessageReceiver::iid, &face) == ResultOk && face)
	{
		target.face = static_cast<IMessageReceiver*>(face);
		target.face->release();
	}
	else
		target.object = objectCast<CmObject>(receiver);
	return target;
}

int32 FMessageTarget::deliver(FMessage* message) const
{
	if(face)
		return face->receiveMessage(message ? static_cast<IMessage*>(message) : nullptr);
	if(object)
		return object->notify(message);
	return 0;
}

// FPostedMessage

FPostedMessage::FPostedMessage(FMessage* message, const FMessageTarget& target, int32 delay)
: message(message), target(target), delay(delay)
{
}

FPostedMessage::~FPostedMessage()
{
	if(message)
		message->release();
}

CmObject* FPostedMessage::clone() const
{
	if(message)
		message->addRef();
	return new FPostedMessage(message, target, delay);
}

// FMessenger

std::atomic<FMessenger*> FMessenger::gInstance{nullptr};

namespace {

// The one messenger of the process, made before main runs and ended after it returns.
FMessenger gMessenger;

// Asking the registry for the messenger interface gives the process's messenger.
FUnknown* messengerFace()
{
	FMessenger* messenger = FMessenger::instance();
	return messenger ? static_cast<IMessenger*>(messenger) : nullptr;
}
MetaClass gMessengerClass(nullptr, messengerFace, &IMessenger::iid);

bool sameName(FMessage* message, const char8* name)
{
	if(!message || !name)
		return false;
	const char8* own = message->getName();
	return own && std::strcmp(own, name) == 0;
}

} // namespace

FMessenger::FMessenger()
{
	FMessenger* expected = nullptr;
	gInstance.compare_exchange_strong(expected, this);
	if(gInstance.load() == this)
	{
		// Posted messages are delivered from the main loop's idle work, before the deferred
		// updates. A message posted with a delay waits that many rounds, so the loop goes round
		// again at once while one waits rather than sleeping before each of them.
		idleHandler = Host::RunLoop::main().addIdleHandler(Host::RunLoop::kIdlePostedMessages, [this]() {
			deliverMessages();
			return !blocked.load(std::memory_order_acquire) && pendingCount.load(std::memory_order_acquire) > 0;
		});
	}
}

FMessenger::~FMessenger()
{
	FMessenger* self = this;
	gInstance.compare_exchange_strong(self, nullptr);
	if(idleHandler)
		Host::RunLoop::main().removeIdleHandler(idleHandler);
	{
		FGuard registryGuard(registryLock);
		channels.clear();
		names.clear();
	}
	removeAllMessages();
}

tresult FMessenger::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IMessenger)
	return CmObject::queryInterface(iid, obj);
}

// The chain operations over one pair of an entry's places.
template <FPostedMessage* FPostedMessage::*Previous, FPostedMessage* FPostedMessage::*Next>
struct FMessenger::Links
{
	static void append(Chain& chain, FPostedMessage* entry)
	{
		entry->*Previous = chain.last;
		entry->*Next = nullptr;
		if(chain.last)
			chain.last->*Next = entry;
		else
			chain.first = entry;
		chain.last = entry;
	}

	static void unlink(Chain& chain, FPostedMessage* entry)
	{
		if(entry->*Previous)
			entry->*Previous->*Next = entry->*Next;
		else
			chain.first = entry->*Next;
		if(entry->*Next)
			entry->*Next->*Previous = entry->*Previous;
		else
			chain.last = entry->*Previous;
		entry->*Previous = entry->*Next = nullptr;
	}
};

void FMessenger::publishPendingCount()
{
	pendingCount.store(pendingSize, std::memory_order_release);
}

void FMessenger::addPending(FPostedMessage* entry)
{
	QueueLinks::append(pending, entry);
	ReceiverLinks::append(queuedByReceiver[entry->target.receiver], entry);
	pendingSize++;
	publishPendingCount();
}

void FMessenger::forget(FPostedMessage* entry)
{
	if(entry->inRound)
		QueueLinks::unlink(delivering, entry);
	else
	{
		QueueLinks::unlink(pending, entry);
		pendingSize--;
	}
	auto own = queuedByReceiver.find(entry->target.receiver);
	ReceiverLinks::unlink(own->second, entry);
	if(!own->second.first)
		queuedByReceiver.erase(own);
}

void FMessenger::moveIntoRound(FPostedMessage* entry)
{
	QueueLinks::unlink(pending, entry);
	pendingSize--;
	entry->inRound = true;
	QueueLinks::append(delivering, entry);
}

void FMessenger::enqueue(const FMessageTarget& target, FMessage* message, int32 delay)
{
	FGuard guard(pendingLock);
	addPending(new FPostedMessage(message, target, delay));
}

void FMessenger::postMessage(FUnknown* receiver, FMessage* message, bool unique, int32 delay)
{
	// Asked before the lock: a receiver's answer may reach the messenger again.
	const FMessageTarget target = FMessageTarget::of(receiver);
	{
		FGuard guard(pendingLock);
		if(unique && message)
		{
			const char8* name = message->getName();
			auto own = queuedByReceiver.find(receiver);
			if(own != queuedByReceiver.end())
				for(FPostedMessage* entry = own->second.first; entry; entry = entry->nextOfReceiver)
					if(sameName(entry->message, name))
					{
						message->release();
						return;
					}
		}
		addPending(new FPostedMessage(message, target, delay));
	}
	if(this == instance())
		Host::RunLoop::main().wake();
}

void FMessenger::postMessage(FUnknown* receiver, FUnknown* message)
{
	if(FMessage* posted = objectCast<FMessage>(message))
		postMessage(receiver, posted, false, 0);
}

bool FMessenger::matches(const FPostedMessage* entry, FUnknown* receiver, const char8* name)
{
	if(receiver && entry->target.receiver != receiver)
		return false;
	if(name && !sameName(entry->message, name))
		return false;
	return true;
}

void FMessenger::removeMessages(FUnknown* receiver, FMessage* like)
{
	const char8* name = like ? like->getName() : nullptr;
	// Also when the receiver has nothing queued, the removal waits for a round under way: a
	// receiver that ends once it returns is no longer reached.
	FGuard deliveryGuard(deliveryLock);
	std::vector<FPostedMessage*> removed;
	{
		FGuard pendingGuard(pendingLock);
		auto own = queuedByReceiver.find(receiver);
		if(own == queuedByReceiver.end())
			return;
		for(FPostedMessage* entry = own->second.first; entry; entry = entry->nextOfReceiver)
			if(!like || sameName(entry->message, name))
				removed.push_back(entry);
		for(FPostedMessage* entry : removed)
			forget(entry);
		publishPendingCount();
	}
	// Releasing an entry releases its message, whose destructor may reach the messenger again.
	for(FPostedMessage* entry : removed)
		entry->release();
}

void FMessenger::removeAllMessages()
{
	FGuard deliveryGuard(deliveryLock);
	std::vector<FPostedMessage*> removed;
	{
		FGuard pendingGuard(pendingLock);
		for(Chain* queue : {&pending, &delivering})
			for(FPostedMessage* entry = queue->first; entry; entry = entry->next)
				removed.push_back(entry);
		pending = Chain();
		delivering = Chain();
		pendingSize = 0;
		queuedByReceiver.clear();
		publishPendingCount();
	}
	for(FPostedMessage* entry : removed)
		entry->release();
}

void FMessenger::removeMessages(FUnknown* receiver, FUnknown* message)
{
	removeMessages(receiver, objectCast<FMessage>(message));
}

bool FMessenger::hasMessages(FUnknown* receiver, const char8* name)
{
	FGuard deliveryGuard(deliveryLock);
	FGuard pendingGuard(pendingLock);
	if(receiver)
	{
		auto own = queuedByReceiver.find(receiver);
		if(own != queuedByReceiver.end())
			for(const FPostedMessage* entry = own->second.first; entry; entry = entry->nextOfReceiver)
				if(matches(entry, receiver, name))
					return true;
		return false;
	}
	if(!name)
		return pending.first != nullptr;
	for(const Chain* queue : {&pending, &delivering})
		for(const FPostedMessage* entry = queue->first; entry; entry = entry->next)
			if(matches(entry, nullptr, name))
				return true;
	return false;
}

void FMessenger::deliverMessages()
{
	if(blocked.load(std::memory_order_acquire) || pendingCount.load(std::memory_order_acquire) == 0)
		return;
	FGuard deliveryGuard(deliveryLock);
	{
		// What waits out its delay keeps its place; what is due joins the round in posting order.
		FGuard pendingGuard(pendingLock);
		for(FPostedMessage* entry = pending.first, *after = nullptr; entry; entry = after)
		{
			after = entry->next;
			if(entry->delay > 0)
				entry->delay--;
			else
				moveIntoRound(entry);
		}
		publishPendingCount();
	}
	for(;;)
	{
		FPostedMessage* entry = nullptr;
		{
			// Taken out under the pending lock: a unique post or a look-up from another thread
			// sees it waiting until its receiver has it.
			FGuard pendingGuard(pendingLock);
			entry = delivering.first;
			if(!entry)
				break;
			forget(entry);
		}
		entry->target.deliver(entry->message);
		entry->release();
	}
}

int32 FMessenger::deliver(FUnknown* receiver, FMessage* message)
{
	return FMessageTarget::of(receiver).deliver(message);
}

bool FMessenger::setBlocked(bool state)
{
	const bool previous = blocked.exchange(state);
	// What waited while blocked goes out in the next round, also where the loop sleeps.
	if(previous && !state && pendingCount.load(std::memory_order_acquire) > 0 && this == instance())
		Host::RunLoop::main().wake();
	return previous;
}

void FMessenger::setRemoteMessenger(INetMessenger* remoteMessenger)
{
	FGuard guard(registryLock);
	remote.store(remoteMessenger);
}

bool FMessenger::registerName(const char8* name, FUnknown* receiver)
{
	if(!name)
		return false;
	// Asked before the lock: a receiver's answer may reach the messenger again.
	const FMessageTarget target = FMessageTarget::of(receiver);
	FGuard guard(registryLock);
	return names.emplace(name, target).second;
}

bool FMessenger::unregisterName(const char8* name)
{
	return unregisterName(name, nullptr);
}

bool FMessenger::unregisterName(const char8* name, FUnknown* owner)
{
	if(!name)
		return false;
	FUnknown* receiver = nullptr;
	{
		FGuard guard(registryLock);
		auto found = names.find(name);
		if(found == names.end() || (owner && found->second.receiver != owner))
			return false;
		receiver = found->second.receiver;
		names.erase(found);
	}
	// The registry lock is given back first: a receiver inside notify holds the delivery lock
	// and may itself be waiting for the registry lock.
	if(receiver)
		removeMessages(receiver, static_cast<FMessage*>(nullptr));
	return true;
}

void FMessenger::sendToNamed(const char8* name, FMessage* message, bool forward)
{
	FGuard guard(registryLock);
	auto found = name ? names.find(name) : names.end();
	if(found == names.end())
	{
		if(message)
			message->release();
		return;
	}
	INetMessenger* net = remote.load();
	if(forward && net)
		net->sendMessage(name, message);
	enqueue(found->second, message, 0);
	if(this == instance())
		Host::RunLoop::main().wake();
}

int32 FMessenger::deliverToNamed(const char8* name, FMessage* message, bool forward)
{
	FMessageTarget receiver;
	{
		FGuard guard(registryLock);
		auto found = name ? names.find(name) : names.end();
		if(found == names.end())
			return 0;
		receiver = found->second;
		INetMessenger* net = remote.load();
		if(forward && net)
			net->sendMessage(name, message);
	}
	// The receiver runs without the registry lock, so that it may use names and channels and
	// wait for a delivery round without a lock-order inversion.
	return receiver.deliver(message);
}

int32 FMessenger::newChannel()
{
	FGuard guard(registryLock);
	hasChannels = true;
	channels.emplace_back();
	return int32(channels.size());
}

bool FMessenger::removeChannel(int32 channel)
{
	FGuard guard(registryLock);
	if(channel < 1 || channel > int32(channels.size()))
		return false;
	channels.erase(channels.begin() + (channel - 1));
	return true;
}

bool FMessenger::addReceiver(int32 channel, FUnknown* receiver)
{
	// Asked before the lock: a receiver's answer may reach the messenger again.
	const FMessageTarget target = FMessageTarget::of(receiver);
	FGuard guard(registryLock);
	if(channel < 1 || channel > int32(channels.size()))
		return false;
	channels[size_t(channel - 1)].push_back(target);
	return true;
}

bool FMessenger::removeReceiver(int32 channel, FUnknown* receiver)
{
	FGuard guard(registryLock);
	if(channel < 1 || channel > int32(channels.size()))
		return false;
	auto& members = channels[size_t(channel - 1)];
	auto found = std::find_if(members.begin(), members.end(), [&](const FMessageTarget& member) { return member.receiver == receiver; });
	if(found == members.end())
		return false;
	members.erase(found);
	return true;
}

void FMessenger::sendToChannel(int32 channel, FMessage* message)
{
	{
		FGuard guard(registryLock);
		if(message && channel >= 1 && channel <= int32(channels.size()))
			for(const FMessageTarget& receiver : channels[size_t(channel - 1)])
				enqueue(receiver, static_cast<FMessage*>(message->clone()), 0);
	}
	if(message)
		message->release();
	if(this == instance())
		Host::RunLoop::main().wake();
}

bool FMessenger::deliverToChannel(int32 channel, FMessage* message)
{
	std::vector<FMessageTarget> receivers;
	{
		FGuard guard(registryLock);
		if(!hasChannels)
			return false;
		if(channel >= 1 && channel <= int32(channels.size()))
			receivers = channels[size_t(channel - 1)];
	}
	for(const FMessageTarget& receiver : receivers)
		receiver.deliver(message);
	return true;
}

} // namespace Quillmark
