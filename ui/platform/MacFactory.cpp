#include "ui/platform/MacFactory.h"

#include <atomic>
#include <mutex>

namespace Quillmark::UI::Platform {

namespace {

std::atomic<IFactory*> installedFactory{nullptr};
// Guards installation and removal; readers only load the pointer.
std::mutex installationMutex;
MacFactory::DestroyFunction installedDestroy = nullptr;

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
	installedFactory.store(factory, std::memory_order_release);
	return true;
}

void destroyMacFactory()
{
	IFactory* factory = nullptr;
	MacFactory::DestroyFunction destroy = nullptr;
	{
		std::lock_guard<std::mutex> lock(installationMutex);
		factory = installedFactory.exchange(nullptr, std::memory_order_acq_rel);
		destroy = installedDestroy;
		installedDestroy = nullptr;
	}
	if(factory && destroy)
		destroy(factory);
}

} // namespace Quillmark::UI::Platform
