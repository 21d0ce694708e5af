#include "files/fs/LegacyFilesystemHandler.h"

#include "archive/FArchiveManager.h"
#include "files/FNPath.h"
#include "files/fs/LegacyFilesystemWrapper.h"
#include "files/fs/Resolver.h"

#include <mutex>

namespace Quillmark::FS {

LegacyFilesystemHandler::LegacyFilesystemHandler(const std::vector<Core::String>& schemes)
{
	for(const Core::String& scheme : schemes)
		registerFilesystem(scheme, this);
}

LegacyFilesystemHandler::~LegacyFilesystemHandler() = default;

const std::vector<Core::String>& LegacyFilesystemHandler::legacySchemes()
{
	static const std::vector<Core::String> schemes = {"tonecase", "vqa", "vfs", "kpxsound", "archive"};
	return schemes;
}

Result<FilesystemBase*> LegacyFilesystemHandler::getFilesystem(const Core::URI& uri)
{
	FFileSystem* archive = nullptr;
	auto* path = new FNPath(uri.getFilePath(), FPath::kFile);
	if(FArchiveManager* manager = FArchiveManager::instance())
		archive = manager->getArchive(path, true);
	path->release();
	if(!archive)
		return genericError(1, ErrorText::noArchive);

	std::unique_ptr<LegacyFilesystemWrapper>& wrapper = wrappers[archive];
	if(!wrapper)
		wrapper = std::make_unique<LegacyFilesystemWrapper>(archive, uri);
	return static_cast<FilesystemBase*>(wrapper.get());
}

namespace {

// Unregisters the handler before destroying it, at program exit.
struct LegacyHolder
{
	std::unique_ptr<LegacyFilesystemHandler> handler;

	~LegacyHolder()
	{
		if(handler)
			unregisterFilesystem(handler.get());
	}
};

} // namespace

void registerLegacySchemes()
{
	static LegacyHolder holder;
	static std::once_flag once;
	std::call_once(once, [] { holder.handler = std::make_unique<LegacyFilesystemHandler>(LegacyFilesystemHandler::legacySchemes()); });
}

} // namespace Quillmark::FS
