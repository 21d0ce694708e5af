/*
 * Maps URI schemes to handlers and asks the matching handler for the file system. The free
 * functions go through getResolver, which also installs the native handler on first use, once an
 * installer has been set. Lookups share handlersLock, while registration takes it exclusively.
 */
#include "files/fs/Resolver.h"

#include "core/ComponentProvider.h"
#include "files/fs/Filesystem.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/IHandler.h"

#include <atomic>
#include <mutex>

namespace Quillmark::FS {

namespace {

std::atomic<NativeHandlerInstaller> nativeInstaller{nullptr};
std::atomic<bool> nativeInstalled{false};

std::mutex& nativeMutex()
{
	static std::mutex mutex;
	return mutex;
}

// Runs the installer at most once. Without an installer the flag stays false, so a later
// getResolver tries again.
void installNativeHandler(IResolver& resolver)
{
	std::lock_guard<std::mutex> lock(nativeMutex());
	if(nativeInstalled.load(std::memory_order_relaxed))
		return;
	NativeHandlerInstaller installer = nativeInstaller.load();
	if(!installer)
		return;
	// Called with nativeMutex held and the flag still false: the installer must use the resolver
	// it is given, as getResolver would try to lock the same mutex again.
	installer(resolver);
	// Pairs with the acquire load in getResolver: a thread that sees true also sees the
	// installer's work.
	nativeInstalled.store(true, std::memory_order_release);
}

} // namespace

Result<FilesystemBase*> Resolver::resolve(const Core::URI& uri)
{
	IHandler* handler = nullptr;
	{
		std::shared_lock<std::shared_mutex> guard(handlersLock);
		auto found = handlers.find(uri.scheme());
		if(found != handlers.end())
			handler = found->second;
	}
	// The lock is released by now, so the handler can register or remove schemes from within
	// getFilesystem without a deadlock.
	if(!handler)
		return genericError(1, ErrorText::noFilesystem);
	return handler->getFilesystem(uri);
}

Result<FilesystemBase*> Resolver::resolvePath(const Core::Path& path)
{
	return resolve(Core::URI::fromPath(path.text()));
}

FilesystemBase* Resolver::find(const Core::URI& uri)
{
	Result<FilesystemBase*> result = resolve(uri);
	return result ? result.value() : nullptr;
}

FilesystemBase* Resolver::getDefault()
{
	return find(Core::URI());
}

void Resolver::registerFilesystem(const Core::String& scheme, IHandler* handler)
{
	std::unique_lock<std::shared_mutex> guard(handlersLock);
	handlers[scheme] = handler;
}

void Resolver::unregisterScheme(const Core::String& scheme)
{
	std::unique_lock<std::shared_mutex> guard(handlersLock);
	handlers.erase(scheme);
}

// One handler may serve several schemes, so the whole map is walked; erase returns the next valid
// iterator.
void Resolver::unregisterFilesystem(IHandler* handler)
{
	std::unique_lock<std::shared_mutex> guard(handlersLock);
	for(auto entry = handlers.begin(); entry != handlers.end();)
	{
		if(entry->second == handler)
			entry = handlers.erase(entry);
		else
			++entry;
	}
}

IResolver* getResolver()
{
	using Default = Core::DefaultProvider<IResolver, Resolver>;
	IResolver* resolver = nullptr;
	if(Core::ITProvider<IResolver>* provider = Core::currentProvider<IResolver>)
		resolver = provider->get();
	else
		resolver = Core::installDefaultProvider<IResolver, Resolver>().get();
	// Only the shared default provider gets the native handler; a resolver from another provider
	// is returned as it is.
	if(resolver && !nativeInstalled.load(std::memory_order_acquire) && Core::currentProvider<IResolver> == &Default::shared())
		installNativeHandler(*resolver);
	return resolver;
}

IFilesystem* getFilesystem()
{
	return Core::getDefaultProvided<IFilesystem, Filesystem>();
}

FilesystemBase* getLocalFilesystem()
{
	IResolver* resolver = getResolver();
	return resolver ? resolver->getDefault() : nullptr;
}

void registerFilesystem(const Core::String& scheme, IHandler* handler)
{
	if(IResolver* resolver = getResolver())
		resolver->registerFilesystem(scheme, handler);
}

void unregisterScheme(const Core::String& scheme)
{
	if(IResolver* resolver = getResolver())
		resolver->unregisterScheme(scheme);
}

void unregisterFilesystem(IHandler* handler)
{
	if(IResolver* resolver = getResolver())
		resolver->unregisterFilesystem(handler);
}

// Takes effect at a later getResolver call; once the native handler is installed, a new installer
// is not run.
void setNativeHandlerInstaller(NativeHandlerInstaller installer)
{
	nativeInstaller.store(installer);
}

} // namespace Quillmark::FS
