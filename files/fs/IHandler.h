#pragma once
// Hands out the file system that serves a URI. Handlers are registered with the resolver under
// one or more schemes and stay owned by whoever made them.

#include "core/URI.h"
#include "files/fs/Result.h"

namespace Quillmark::FS {

class FilesystemBase;

class IHandler
{
public:
	virtual ~IHandler() = default;
	// The caller does not own the file system; it stays valid while the handler lives.
	virtual Result<FilesystemBase*> getFilesystem(const Core::URI& uri) = 0;
};

} // namespace Quillmark::FS
