#include "base/UpdateHandler.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Quillmark {

using Base::Thread::FGuard;

std::atomic<UpdateHandler*> UpdateHandler::gInstance{nullptr};

UpdateHandler::UpdateHandler()
{
	if(!installedUpdateHandler())
	{
		installUpdateHandler(this);
		// Deferred changes go out in the main loop's idle work, after the posted messages.
		idleHandler = Host::RunLoop::main().addIdleHandler(Host::RunLoop::kIdleDeferredUpdates, [this]() {
			triggerDeferredUpdates(nullptr);
			return false;
		});
	}
}

UpdateHandler::~UpdateHandler()
{
	if(idleHandler)
		Host::RunLoop::main().removeIdleHandler(idleHandler);
	if(installedUpdateHandler() == static_cast<IUpdateHandler*>(this))
		installUpdateHandler(nullptr);
}

UpdateHandler* UpdateHandler::instance(bool create)
{
	return Singleton::instance(gInstance, create);
}

tresult UpdateHandler::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IUpdateHandler)
	SW_QUERY_INTERFACE(iid, obj, IUpdateManager)
	return FObject::queryInterface(iid, obj);
}

IPtr<FUnknown> UpdateHandler::keyOf(FUnknown* subject, bool* isObject)
{
	if(isObject)
		*isObject = false;
	if(!subject)
		return {};
	void* found = nullptr;
	if(subject->queryInterface(FObject::getFUnknownID(), &found) == ResultOk && found)
	{
		if(isObject)
			*isObject = true;
	}
	else
	{
		found = nullptr;
		if(subject->queryInterface(FUnknown::iid, &found) != ResultOk || !found)
			return {};
	}
	return owned(static_cast<FUnknown*>(found));
}

UpdateHandler::DependentList* UpdateHandler::dependentsOf(FUnknown* key)
{
	return dependents.find(key);
}

bool UpdateHandler::isDelivering(FUnknown* key) const
{
	for(const Delivery& delivery : deliveries)
		if(delivery.key == key)
			return true;
	return false;
}

void UpdateHandler::removeQueued(FUnknown* key)
{
	deferred.erase(std::remove_if(deferred.begin(), deferred.end(), [key](const Change& c) { return c.key == key; }),
	               deferred.end());
}

void UpdateHandler::tellDone(FUnknown* key, bool isObject, int32 message)
{
	// The key came from the FObject query itself, and the caller holds its reference.
	if(isObject)
		static_cast<FObject*>(static_cast<IDependent*>(key))->updateDone(message);
}

tresult UpdateHandler::addDependent(FUnknown* subject, IDependent* dependent)
{
	IPtr<FUnknown> key = keyOf(subject);
	if(!key || !dependent)
		return ResultFalse;
	FGuard guard(lock);
	dependents.obtain(key).add(dependent);
	return ResultOk;
}

tresult UpdateHandler::removeDependent(FUnknown* subject, IDependent* dependent)
{
	IPtr<FUnknown> key = keyOf(subject);
	if(!key && !dependent)
		return ResultFalse;
	FGuard guard(lock);
	// A dependent removed while a change is being delivered is not told any more.
	for(Delivery& delivery : deliveries)
		if(!key || delivery.key == key.get())
			for(int32 i = 0; i < delivery.count; i++)
				if(delivery.dependents[i] == dependent)
					std::atomic_ref<IDependent*>(delivery.dependents[i]).store(nullptr);

	if(key)
	{
		bool hasList = false;
		if(DependentList* list = dependents.find(key.get()))
		{
			if(dependent)
				list->remove(dependent);
			hasList = dependent != nullptr && !list->empty();
			if(!hasList)
				dependents.erase(key.get());
		}
		if(!hasList)
			removeQueued(key);
	}
	else
		dependents.removeEverywhere(dependent);
	return ResultOk;
}

tresult UpdateHandler::triggerUpdates(FUnknown* subject, int32 message)
{
	bool isObject = false;
	IPtr<FUnknown> key = keyOf(subject, &isObject);
	if(!key)
		return ResultFalse;

	static constexpr int32 kLocalCount = 1024;
	IDependent* local[kLocalCount];
	std::unique_ptr<IDependent*[]> heap;
	IDependent** snapshot = local;
	int32 count = 0;
	{
		FGuard guard(lock);
		if(DependentList* list = dependentsOf(key))
		{
			for(IDependent* dependent : *list)
			{
				if(count == kLocalCount && !heap)
				{
					heap.reset(new IDependent*[kMaxDependents]);
					std::copy(local, local + count, heap.get());
					snapshot = heap.get();
				}
				if(count == kMaxDependents)
					break;
				snapshot[count++] = dependent;
			}
		}
		if(count > 0)
			deliveries.push_back({key.get(), snapshot, count});
	}

	for(int32 i = 0; i < count; i++)
	{
		// Removals made meanwhile null entries (under the lock, with an atomic store), so one
		// atomic load sees them without taking the lock for every dependent.
		if(IDependent* dependent = std::atomic_ref<IDependent*>(snapshot[i]).load())
			dependent->update(key, message);
	}

	if(count > 0)
	{
		FGuard guard(lock);
		for(size_t i = deliveries.size(); i-- > 0;)
			if(deliveries[i].dependents == snapshot)
			{
				deliveries.erase(deliveries.begin() + static_cast<std::ptrdiff_t>(i));
				break;
			}
	}

	if(message != kDestroyed)
		tellDone(key, isObject, message);
	return count > 0 ? ResultOk : ResultFalse;
}

tresult UpdateHandler::deferUpdates(FUnknown* subject, int32 message)
{
	bool isObject = false;
	IPtr<FUnknown> key = keyOf(subject, &isObject);
	if(!key)
		return ResultFalse;
	FGuard guard(lock);
	DependentList* list = dependentsOf(key);
	if(list && !list->empty())
	{
		for(const Change& change : deferred)
			if(change.key == key.get() && change.message == message)
				return ResultOk;
		deferred.push_back({key.get(), message});
		// Deferred from any thread: a main loop that sleeps goes round to deliver it.
		if(deferred.size() == 1)
			Host::RunLoop::main().wake();
	}
	else if(message != kDestroyed)
		tellDone(key, isObject, message);
	return ResultOk;
}

tresult UpdateHandler::cancelUpdates(FUnknown* subject)
{
	IPtr<FUnknown> key = keyOf(subject);
	if(!key)
		return ResultFalse;
	FGuard guard(lock);
	removeQueued(key);
	return ResultOk;
}

tresult UpdateHandler::triggerDeferredUpdates(FUnknown* subject)
{
	std::vector<Change> setAside;
	IPtr<FUnknown> key;
	if(subject)
		key = keyOf(subject);
	for(;;)
	{
		Change change;
		bool underWay;
		{
			FGuard guard(lock);
			auto found = deferred.begin();
			if(subject)
				found = std::find_if(deferred.begin(), deferred.end(),
				                     [&key](const Change& c) { return c.key == key.get(); });
			if(found == deferred.end())
				break;
			change = *found;
			deferred.erase(found);
			underWay = isDelivering(change.key);
		}
		// A change of an object whose delivery is under way waits for the next call, so
		// that deliveries never nest.
		if(underWay)
			setAside.push_back(change);
		else
			triggerUpdates(change.key, change.message);
	}
	if(!setAside.empty())
	{
		FGuard guard(lock);
		deferred.insert(deferred.end(), setAside.begin(), setAside.end());
	}
	return ResultOk;
}

} // namespace Quillmark
