/*
 * Keeps one platform factory per process in an atomic pointer: readers load it without a lock,
 * while installation and removal take the mutex. install copies the registered pair of functions,
 * builds the factory with the mutex released and lets publish decide whether it becomes the
 * installed one; context, mode and flag are stored after that. destroyMacFactory empties the
 * shared state under the mutex and calls the destroy function and the context after unlocking.
 */
#include "ui/platform/MacFactory.h"

#include "ui/platform/IContext.h"

#include <atomic>
#include <mutex>

namespace Quillmark::UI::Platform {

namespace {

std::atomic<IFactory*> installedFactory{nullptr};
std::atomic<uint32> installation{0};
// Guards installation and removal; readers only load the pointer.
std::mutex installationMutex;
MacFactory::DestroyFunction installedDestroy = nullptr;
IContext* installedContext = nullptr;
uint8 installedMode = 0;
uint8 installedFlag = 0;
MacFactory::MakeFunction registeredMake = nullptr;
MacFactory::DestroyFunction registeredDestroy = nullptr;

} // namespace

IFactory* MacFactory::get()
{
	return installedFactory.load(std::memory_order_acquire);
}

bool MacFactory::publish(IFactory* factory, DestroyFunction destroy)
{
	if(!factory)
		return false;
	std::lock_guard<std::mutex> lock(installationMutex);
	if(installedFactory.load(std::memory_order_relaxed))
		return false;
	installedDestroy = destroy;
	// The release store pairs with the acquire load in get, so a reader that sees the pointer also
	// sees the factory fully built.
	installedFactory.store(factory, std::memory_order_release);
	installation.fetch_add(1, std::memory_order_release);
	return true;
}

uint32 MacFactory::getInstallation()
{
	return installation.load(std::memory_order_acquire);
}

void setPlatformMaker(MacFactory::MakeFunction make, MacFactory::DestroyFunction destroy)
{
	std::lock_guard<std::mutex> lock(installationMutex);
	registeredMake = make;
	registeredDestroy = make ? destroy : nullptr;
}

bool MacFactory::install(IContext* context, uint8 mode, uint8 flag)
{
	MakeFunction make = nullptr;
	DestroyFunction destroy = nullptr;
	{
		// The mutex is not recursive and publish locks it again, so this block must end before
		// that call.
		std::lock_guard<std::mutex> lock(installationMutex);
		if(installedFactory.load(std::memory_order_relaxed))
			return false;
		make = registeredMake;
		destroy = registeredDestroy;
	}
	if(!make)
		return false;
	IFactory* factory = make(context, mode, flag);
	if(!factory)
		return false;
	if(!publish(factory, destroy))
	{
		// Another thread may have installed a factory since the check above; the one built here
		// was never visible to readers and is ended at once.
		if(destroy)
			destroy(factory);
		return false;
	}
	std::lock_guard<std::mutex> lock(installationMutex);
	if(context != installedContext)
	{
		if(context)
			context->addRef();
		if(installedContext)
			installedContext->release();
		installedContext = context;
	}
	installedMode = mode;
	installedFlag = flag;
	return true;
}

IContext* MacFactory::getContext()
{
	std::lock_guard<std::mutex> lock(installationMutex);
	return installedContext;
}

uint8 MacFactory::getMode()
{
	return installedMode;
}

uint8 MacFactory::getFlag()
{
	return installedFlag;
}

void destroyMacFactory()
{
	IFactory* factory = nullptr;
	MacFactory::DestroyFunction destroy = nullptr;
	IContext* context = nullptr;
	{
		std::lock_guard<std::mutex> lock(installationMutex);
		// The exchange gives the factory to one caller, so a second call gets null and destroys
		// nothing.
		factory = installedFactory.exchange(nullptr, std::memory_order_acq_rel);
		destroy = installedDestroy;
		installedDestroy = nullptr;
		if(factory)
		{
			installation.fetch_add(1, std::memory_order_release);
			context = installedContext;
			installedContext = nullptr;
		}
	}
	if(factory && destroy)
		destroy(factory);
	if(context)
		context->release();
}

} // namespace Quillmark::UI::Platform
