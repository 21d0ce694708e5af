/*
 * Publishes a headless factory as the installed platform, either at once through install or later,
 * when the registered maker is called. Both ways record the factory in one function-local static.
 * getController and uninstall compare that record with MacFactory::get() before they act, so
 * another platform's factory is never touched.
 */
#include "platform/headless/Headless.h"

#include "platform/headless/HeadlessFactory.h"
#include "ui/platform/MacFactory.h"

#include <mutex>

namespace Quillmark::UI::Platform::Headless {

namespace HeadlessDetail {

std::mutex& makerMutex()
{
	static std::mutex mutex;
	return mutex;
}

Options& makerOptions()
{
	static Options options;
	return options;
}

HeadlessFactory*& installed()
{
	static HeadlessFactory* factory = nullptr;
	return factory;
}

void destroyFactory(IFactory* factory)
{
	// The record is cleared before the factory dies, so getController cannot reach into a
	// destroyed object. A record of some other factory stays.
	if(installed() == factory)
		installed() = nullptr;
	HeadlessFactory::destroy(factory);
}

IFactory* makeFactory(IContext*, uint8, uint8)
{
	Options options;
	{
		std::lock_guard<std::mutex> lock(makerMutex());
		// Copied under the lock, so the factory itself is built outside it.
		options = makerOptions();
	}
	auto* factory = new HeadlessFactory(options);
	installed() = factory;
	return factory;
}

} // namespace HeadlessDetail

bool install(const Options& options)
{
	if(MacFactory::get())
		return false;
	auto* factory = new HeadlessFactory(options);
	HeadlessDetail::installed() = factory;
	if(!MacFactory::publish(factory, &HeadlessDetail::destroyFactory))
	{
		// A failed publish undoes both earlier steps.
		HeadlessDetail::installed() = nullptr;
		HeadlessFactory::destroy(factory);
		return false;
	}
	return true;
}

void uninstall()
{
	if(HeadlessDetail::installed() && MacFactory::get() == HeadlessDetail::installed())
		destroyMacFactory();
}

void registerMaker(const Options& options)
{
	{
		std::lock_guard<std::mutex> lock(HeadlessDetail::makerMutex());
		HeadlessDetail::makerOptions() = options;
	}
	setPlatformMaker(&HeadlessDetail::makeFactory, &HeadlessDetail::destroyFactory);
}

Controller* getController()
{
	HeadlessFactory* factory = HeadlessDetail::installed();
	return factory && MacFactory::get() == factory ? &factory->getController() : nullptr;
}

} // namespace Quillmark::UI::Platform::Headless
