#include "base/FMessenger.h"

#include "base/FMessage.h"
#include "platform/host/RunLoop.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

using Base::Thread::FGuard;

// FPostedMessage

FPostedMessage::FPostedMessage(FMessage* message, FUnknown* receiver, int32 delay)
: message(message), receiver(receiver), delay(delay)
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
	return new FPostedMessage(message, receiver, delay);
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
	FGuard deliveryGuard(deliveryLock);
	FGuard pendingGuard(pendingLock);
	for(FPostedMessage* entry : pending)
		entry->release();
	for(FPostedMessage* entry : delivering)
		entry->release();
	pending.clear();
	pendingByReceiver.clear();
	delivering.clear();
	pendingCount.store(0);
}

tresult FMessenger::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IMessenger)
	return CmObject::queryInterface(iid, obj);
}

void FMessenger::addPending(FPostedMessage* entry)
{
	pending.push_back(entry);
	pendingByReceiver.emplace(entry->receiver, entry);
	pendingCount.store(int32(pending.size()), std::memory_order_release);
}

void FMessenger::forgetPending(FPostedMessage* entry)
{
	auto [first, last] = pendingByReceiver.equal_range(entry->receiver);
	for(auto found = first; found != last; ++found)
		if(found->second == entry)
		{
			pendingByReceiver.erase(found);
			return;
		}
}

void FMessenger::enqueue(FUnknown* receiver, FMessage* message, int32 delay)
{
	FGuard guard(pendingLock);
	addPending(new FPostedMessage(message, receiver, delay));
}

void FMessenger::postMessage(FUnknown* receiver, FMessage* message, bool unique, int32 delay)
{
	{
		FGuard guard(pendingLock);
		if(unique && message)
		{
			const char8* name = message->getName();
			auto [first, last] = pendingByReceiver.equal_range(receiver);
			for(auto entry = first; entry != last; ++entry)
				if(sameName(entry->second->message, name))
				{
					message->release();
					return;
				}
		}
		addPending(new FPostedMessage(message, receiver, delay));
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
	if(receiver && entry->receiver != receiver)
		return false;
	if(name && !sameName(entry->message, name))
		return false;
	return true;
}

void FMessenger::removeMessages(FUnknown* receiver, FMessage* like)
{
	const char8* name = like ? like->getName() : nullptr;
	removeQueued([&](const FPostedMessage* entry) { return entry->receiver == receiver && (!like || sameName(entry->message, name)); });
}

void FMessenger::removeAllMessages()
{
	removeQueued([](const FPostedMessage*) { return true; });
}

template <class Predicate>
void FMessenger::removeQueued(Predicate remove)
{
	FGuard deliveryGuard(deliveryLock);
	std::vector<FPostedMessage*> removed;
	{
		FGuard pendingGuard(pendingLock);
		if(pending.empty() && delivering.empty())
			return;
		auto collect = [&](Queue& queue) {
			auto keep = std::stable_partition(queue.begin(), queue.end(), [&](FPostedMessage* entry) { return !remove(entry); });
			removed.insert(removed.end(), keep, queue.end());
			queue.erase(keep, queue.end());
		};
		collect(pending);
		for(FPostedMessage* entry : removed)
			forgetPending(entry);
		collect(delivering);
		pendingCount.store(int32(pending.size()), std::memory_order_release);
	}
	// Releasing an entry releases its message, whose destructor may reach the messenger again.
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
	if(!receiver && !name)
		return !pending.empty();
	for(FPostedMessage* entry : pending)
		if(matches(entry, receiver, name))
			return true;
	for(FPostedMessage* entry : delivering)
		if(matches(entry, receiver, name))
			return true;
	return false;
}

void FMessenger::deliverMessages()
{
	if(blocked.load(std::memory_order_acquire) || pendingCount.load(std::memory_order_acquire) == 0)
		return;
	FGuard deliveryGuard(deliveryLock);
	{
		FGuard pendingGuard(pendingLock);
		Queue waiting;
		while(!pending.empty())
		{
			FPostedMessage* entry = pending.front();
			pending.pop_front();
			if(entry->delay > 0)
			{
				entry->delay--;
				waiting.push_back(entry);
			}
			else
			{
				forgetPending(entry);
				delivering.push_back(entry);
			}
		}
		for(FPostedMessage* entry : waiting)
			pending.push_back(entry);
		pendingCount.store(int32(pending.size()), std::memory_order_release);
	}
	while(!delivering.empty())
	{
		FPostedMessage* entry = delivering.front();
		delivering.pop_front();
		deliver(entry->receiver, entry->message);
		entry->release();
	}
}

int32 FMessenger::deliver(FUnknown* receiver, FMessage* message)
{
	if(!receiver)
		return 0;
	void* face = nullptr;
	if(receiver->queryInterface(IMessageReceiver::iid, &face) == ResultOk && face)
	{
		IMessageReceiver* messageReceiver = static_cast<IMessageReceiver*>(face);
		int32 result = messageReceiver->receiveMessage(message ? static_cast<IMessage*>(message) : nullptr);
		messageReceiver->release();
		return result;
	}
	if(CmObject* object = objectCast<CmObject>(receiver))
		return object->notify(message);
	return 0;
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
	FGuard guard(registryLock);
	return names.emplace(name, receiver).second;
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
		if(found == names.end() || (owner && found->second != owner))
			return false;
		receiver = found->second;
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
	FUnknown* receiver = nullptr;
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
	return deliver(receiver, message);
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
	FGuard guard(registryLock);
	if(channel < 1 || channel > int32(channels.size()))
		return false;
	channels[size_t(channel - 1)].push_back(receiver);
	return true;
}

bool FMessenger::removeReceiver(int32 channel, FUnknown* receiver)
{
	FGuard guard(registryLock);
	if(channel < 1 || channel > int32(channels.size()))
		return false;
	auto& members = channels[size_t(channel - 1)];
	auto found = std::find(members.begin(), members.end(), receiver);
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
			for(FUnknown* receiver : channels[size_t(channel - 1)])
				enqueue(receiver, static_cast<FMessage*>(message->clone()), 0);
	}
	if(message)
		message->release();
	if(this == instance())
		Host::RunLoop::main().wake();
}

bool FMessenger::deliverToChannel(int32 channel, FMessage* message)
{
	std::vector<FUnknown*> receivers;
	{
		FGuard guard(registryLock);
		if(!hasChannels)
			return false;
		if(channel >= 1 && channel <= int32(channels.size()))
			receivers = channels[size_t(channel - 1)];
	}
	for(FUnknown* receiver : receivers)
		deliver(receiver, message);
	return true;
}

} // namespace Quillmark
