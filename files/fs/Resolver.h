#pragma once
// Finding the file system that serves a URI: the resolver (scheme to handler) and the
// URI-dispatching file system that application code calls. Both are found through the
// component registry's provider slots, so a registered provider can replace them.

#include "core/NonCopyable.h"
#include "files/fs/IFilesystem.h"
#include "files/fs/IResolver.h"

#include <map>
#include <shared_mutex>

namespace Quillmark::FS {

class Resolver : public IResolver, Core::NonCopyable
{
public:
	Resolver() = default;

	Result<FilesystemBase*> resolve(const Core::URI& uri) override;
	Result<FilesystemBase*> resolvePath(const Core::Path& path) override;
	FilesystemBase* find(const Core::URI& uri) override;
	FilesystemBase* getDefault() override;
	void registerFilesystem(const Core::String& scheme, IHandler* handler) override;
	void unregisterScheme(const Core::String& scheme) override;
	void unregisterFilesystem(IHandler* handler) override;

private:
	// Handlers are not owned. The map is guarded: the program's start-up registers schemes
	// while its first scan already resolves paths on another thread.
	std::map<Core::String, IHandler*> handlers;
	mutable std::shared_mutex handlersLock;
};

// The resolver of the provider slot; the first use without a registered provider installs the
// default one and registers the native handler with it (for the empty scheme and "file").
IResolver* getResolver();
// The URI file system of the provider slot (by default a `Filesystem`).
IFilesystem* getFilesystem();
// The file system of the empty scheme (the native one); null when nothing serves it.
FilesystemBase* getLocalFilesystem();

void registerFilesystem(const Core::String& scheme, IHandler* handler);
void unregisterScheme(const Core::String& scheme);
void unregisterFilesystem(IHandler* handler);

// The native file system's source supplies the step that makes its handler (which registers
// itself with the given resolver); it sets it from a static initialiser. `getResolver` runs it
// once, on the first request after it was set.
using NativeHandlerInstaller = void (*)(IResolver& resolver);
void setNativeHandlerInstaller(NativeHandlerInstaller installer);

} // namespace Quillmark::FS
