// Hands the archive manager to the native file system, which lies in the layer below and
// serves paths inside archives through these entry points.

#include "archive/FArchiveManager.h"
#include "files/FNFileSystem.h"

namespace Quillmark {

namespace {

bool resolve(FPath* path, FFileSystem*& archive, FPath*& inner)
{
	FArchiveManager* manager = FArchiveManager::instance();
	archive = manager ? manager->getArchive(path, true) : nullptr;
	if(!archive)
		return false;
	inner = FArchiveManager::getPathInArchive(path);
	return inner != nullptr;
}

FFileIterator* createIterator(FPath* path, bool skipFileTypes)
{
	FArchiveManager* manager = FArchiveManager::instance();
	return manager ? manager->createIterator(path, skipFileTypes) : nullptr;
}

bool forwardPathQuery(FPath* path)
{
	FArchiveManager* manager = FArchiveManager::instance();
	return manager && manager->forwardPathQuery(path);
}

bool getRootUrl(FPath* path, String& root)
{
	return FArchiveManager::getArchiveRootUrl(path, root);
}

void collectRoots(CmContainer& container)
{
	if(FArchiveManager* manager = FArchiveManager::instance())
		manager->collectArchiveRoots(container);
}

bool isRootText(const char16* text)
{
	return text && FArchiveManager::isArchiveRoot(ConstString(text));
}

struct Installer
{
	Installer()
	{
		FNFileSystem::ArchiveAccess access;
		access.resolve = resolve;
		access.createIterator = createIterator;
		access.forwardPathQuery = forwardPathQuery;
		access.getRootUrl = getRootUrl;
		access.collectRoots = collectRoots;
		access.isRootText = isRootText;
		access.isAcceptedPath = FArchiveManager::isAcceptedPath;
		access.terminate = FArchiveManager::terminate;
		FNFileSystem::setArchiveAccess(access);
	}
} installer;

} // namespace

} // namespace Quillmark
