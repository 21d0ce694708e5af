#include "base/FObject.h"

#include "base/FLock.h"
#include "base/IUpdateHandler.h"

#include <vector>

namespace Quillmark {

namespace {

std::atomic<IUpdateHandler*> gUpdateHandler{nullptr};

FUID makeObjectId()
{
	FUID id;
	id.generate();
	return id;
}

} // namespace

IUpdateHandler* installedUpdateHandler()
{
	return gUpdateHandler.load(std::memory_order_acquire);
}

void installUpdateHandler(IUpdateHandler* handler)
{
	gUpdateHandler.store(handler, std::memory_order_release);
}

const FUID& FObject::getFUnknownID()
{
	static const FUID id = makeObjectId();
	return id;
}

FObject::~FObject() = default;

tresult FObject::queryInterface(const FUID& iid, void** obj)
{
	// Every view is asked on each look-up of its scene: the id is read here without a call.
	static const FUID& objectId = getFUnknownID();
	if(iid == FUnknown::iid || iid == IDependent::iid || iid == objectId)
	{
		addRef();
		*obj = static_cast<IDependent*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 FObject::addRef()
{
	return static_cast<uint32>(refCount.fetch_add(1) + 1);
}

uint32 FObject::release()
{
	int32 count = refCount.fetch_sub(1) - 1;
	if(count == 0)
	{
		// Code run by the destructor may take and drop references again; from -1000 they
		// never come back to 0.
		refCount.store(-1000);
		delete this;
		return 0;
	}
	return static_cast<uint32>(count);
}

void FObject::update(FUnknown*, int32)
{
}

bool FObject::isTypeOf(const char8* name, bool) const
{
	return classNameEquals(name, "FObject");
}

void FObject::addDependent(IDependent* dependent)
{
	if(IUpdateHandler* handler = installedUpdateHandler())
		handler->addDependent(static_cast<IDependent*>(this), dependent);
}

void FObject::removeDependent(IDependent* dependent)
{
	if(IUpdateHandler* handler = installedUpdateHandler())
		handler->removeDependent(static_cast<IDependent*>(this), dependent);
}

void FObject::changed(int32 message)
{
	if(IUpdateHandler* handler = installedUpdateHandler())
		handler->triggerUpdates(static_cast<IDependent*>(this), message);
	else
		updateDone(message);
}

void FObject::deferUpdate(int32 message)
{
	if(IUpdateHandler* handler = installedUpdateHandler())
		handler->deferUpdates(static_cast<IDependent*>(this), message);
	else
		updateDone(message);
}

void FObject::updateDone(int32)
{
}

bool FObject::isEqualInstance(FUnknown* other)
{
	return other && other == static_cast<FUnknown*>(static_cast<IDependent*>(this));
}

FObject* objectCast(FUnknown* unknown, const char8* className)
{
	if(!unknown)
		return nullptr;
	void* found = nullptr;
	if(unknown->queryInterface(FObject::getFUnknownID(), &found) != ResultOk || !found)
		return nullptr;
	FObject* object = static_cast<FObject*>(static_cast<IDependent*>(found));
	if(object->release() == 0)
		return nullptr;
	if(className && !object->isTypeOf(className, true))
		return nullptr;
	return object;
}

namespace Singleton {

namespace {

struct Registration
{
	void* address;
	void (*releaser)(void* address);
};

std::atomic<bool> gTerminated{false};
std::vector<Registration>* gInstances = nullptr;
Base::Thread::FLock* gLock = nullptr;

// Releases the process singletons when the process exits; it also makes FObject's own
// id before main runs, so that every run of the program has a new one.
struct ProcessEnd
{
	ProcessEnd() { FObject::getFUnknownID(); }
	~ProcessEnd() { releaseAll(); }
};

ProcessEnd gProcessEnd;

} // namespace

bool isTerminated()
{
	return gTerminated.load();
}

void lockRegister()
{
	if(!gLock)
		gLock = new Base::Thread::FLock("FLock");
	gLock->lock();
}

void unlockRegister()
{
	if(gLock)
		gLock->unlock();
}

void registerInstance(void* address, void (*releaser)(void* address))
{
	if(isTerminated())
		return;
	if(!gInstances)
		gInstances = new std::vector<Registration>;
	gInstances->push_back({address, releaser});
}

void releaseAll()
{
	gTerminated.store(true);
	if(gInstances)
	{
		// In order of creation; the vector is only read here, as registration is closed.
		for(size_t i = 0; i < gInstances->size(); i++)
			(*gInstances)[i].releaser((*gInstances)[i].address);
		delete gInstances;
		gInstances = nullptr;
	}
	delete gLock;
	gLock = nullptr;
}

} // namespace Singleton

} // namespace Quillmark
