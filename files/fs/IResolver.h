#pragma once
// The registry from URI scheme to the handler that serves it. Schemes are compared byte by
// byte; the empty text is a scheme of its own.

#include "core/Path.h"
#include "core/URI.h"
#include "files/fs/Result.h"

namespace Quillmark::FS {

class FilesystemBase;
class IHandler;

class IResolver
{
public:
	virtual ~IResolver() = default;

	// Error 1 "no filesystem registered to handle URI" when no handler serves the scheme.
	virtual Result<FilesystemBase*> resolve(const Core::URI& uri) = 0;
	// As `resolve` for the URI made of the path alone (empty scheme).
	virtual Result<FilesystemBase*> resolvePath(const Core::Path& path) = 0;
	// As `resolve`, null instead of an error.
	virtual FilesystemBase* find(const Core::URI& uri) = 0;
	// The file system of the empty scheme; null when none.
	virtual FilesystemBase* getDefault() = 0;
	// Replaces an earlier handler of the scheme.
	virtual void registerFilesystem(const Core::String& scheme, IHandler* handler) = 0;
	virtual void unregisterScheme(const Core::String& scheme) = 0;
	// Removes every scheme registered for the handler.
	virtual void unregisterFilesystem(IHandler* handler) = 0;
};

} // namespace Quillmark::FS
