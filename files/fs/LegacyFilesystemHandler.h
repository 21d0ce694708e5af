#pragma once
// Serves the archive URL schemes of the classic file layer ("tonecase", "vqa", "vfs",
// "kpxsound", "archive") through the URI-addressed layer: each archive the classic archive
// manager knows is handed out as one read-only LegacyFilesystemWrapper.

#include "core/NonCopyable.h"
#include "files/fs/IHandler.h"

#include <map>
#include <memory>
#include <vector>

namespace Quillmark {
class FFileSystem;
} // namespace Quillmark

namespace Quillmark::FS {

class LegacyFilesystemWrapper;

class LegacyFilesystemHandler : public IHandler, Core::NonCopyable
{
public:
	// Registers itself with the resolver for each scheme, in order.
	explicit LegacyFilesystemHandler(const std::vector<Core::String>& schemes);
	~LegacyFilesystemHandler() override;

	// The wrapper of the archive that holds the URI's file path, made on the first request for
	// that archive (its base URI stays the first request's); error 1 "no archive registered for
	// this uri" when the archive manager knows none. The handler owns its wrappers.
	Result<FilesystemBase*> getFilesystem(const Core::URI& uri) override;

	// In registration order.
	static const std::vector<Core::String>& legacySchemes();

private:
	std::map<FFileSystem*, std::unique_ptr<LegacyFilesystemWrapper>> wrappers;
};

// Registers the handler once per run (called by the application framework during start-up).
// At program exit the handler is unregistered and destroyed with its wrappers.
void registerLegacySchemes();

} // namespace Quillmark::FS
