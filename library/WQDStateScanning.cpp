// The scan walk: the maker's content folders of both domains, each file and link in them that
// carries a container or bank-file extension, dangling registration links recorded on the way.

#include "library/WQDState.h"

#include "archive/ArchiveFileStream.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"
#include "library/FilePrimitives.h"
#include "library/ResolvedFolders.h"
#include "library/WQDScanEntry.h"
#include "library/WQDStateThreadProgress.h"

#include <cctype>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Quillmark {

namespace {

bool endsWithIgnoringCase(const std::string& text, std::string_view suffix)
{
	if(text.size() < suffix.size())
		return false;
	for(size_t i = 0; i < suffix.size(); i++)
		if(std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
			return false;
	return true;
}

// Where a registration link should point. This system keeps no such record: the query always
// answers "not implemented", so the preferred location stays empty.
FS::Error preferredLinkLocation(const Core::URI& link, Core::URI& preferred)
{
	preferred = Core::URI();
	return FS::genericError(1, FS::ErrorText::notImplemented);
}

// Only a regular file is opened: a pipe or device behind a container's name would block the
// scan for ever. The file is opened without blocking and looked at; the opener then reads all it
// needs through that one handle. A file that cannot be opened at all is left to the opener, which
// says why.
class ScannedFile
{
public:
	// With the listing's handle of the folder, a file listed in place (not a link's target, and
	// named by the very path that was listed) is opened by its name in that folder, which spares
	// the look-up of every folder above it.
	ScannedFile(const std::string& path, const FS::DirectoryEntry& listed, bool inPlace)
	{
		const int32 mode = ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock | ArchiveFileStream::kSizeAtOpen;
		size_t slash = path.rfind('/');
		if(inPlace && listed.folderHandle >= 0 && slash != std::string::npos && slash + 1 < path.size() &&
		   listed.path.text() == path)
			file = ArchiveFileStream::openInFolder(listed.folderHandle, path.substr(slash + 1), path, mode, &notRegular);
		else
			file = ArchiveFileStream::open(path, mode, &notRegular);
	}
	~ScannedFile()
	{
		if(file)
		{
			file->closeHandle();
			file->release();
		}
	}
	ScannedFile(const ScannedFile&) = delete;
	ScannedFile& operator=(const ScannedFile&) = delete;

	bool isRegularOrUnreadable() const { return !notRegular; }
	FStream* stream() const { return file; }
	int64 size() const { return file ? file->getSizeAtOpen() : -1; }

private:
	ArchiveFileStream* file = nullptr;
	bool notRegular = false;
};

// Held while the scan goes; taken only when a progress object is attached.
class ResultsLock
{
public:
	explicit ResultsLock(WQDStateThreadProgress* progress) : progress(progress)
	{
		if(progress)
			progress->lockResults();
	}
	~ResultsLock()
	{
		if(progress)
			progress->unlockResults();
	}
	ResultsLock(const ResultsLock&) = delete;
	ResultsLock& operator=(const ResultsLock&) = delete;

private:
	WQDStateThreadProgress* progress;
};

} // namespace

void WQDState::scan(WQDStateThreadProgress* scanProgress)
{
	if(getProgress() || !attachProgress(scanProgress))
		return;
	{
		ResultsLock results(scanProgress);
		for(int32 kind : {2, 0})
		{
			Core::URI root;
			if(const FNPath* folder = SystemFolders::getVendorFolder(kind, false))
			{
				std::string text = folder->getPosixText();
				if(!text.empty())
					root = Core::URI(text);
			}
			std::string path = root.path();
			size_t slash = path.rfind('/');
			root.setPath(slash == std::string::npos ? std::string() : path.substr(0, slash));
			_scanPath(root, scanProgress, false, nullptr, nullptr);
		}
	}
	detachProgress(scanProgress);
}

void WQDState::scanPathLocked(const Core::URI& root, bool preferNewer, WQD::IRegisterFeedback* feedback,
                              Core::String* errorText)
{
	ResultsLock results(getProgress());
	_scanPath(root, nullptr, preferNewer, feedback, errorText);
}

void WQDState::_scanPath(const Core::URI& root, WQDStateThreadProgress* scanProgress, bool preferNewer,
                         WQD::IRegisterFeedback* feedback, Core::String* errorText)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	if(!filesystem)
		return;
	WQD::ResolvedFolders linkFolders;
	const std::string rootPath = root.getFilePath();
	filesystem->iterate(root, FS::IterationOption::recursive, [&](const FS::FilesystemBase&, const FS::DirectoryEntry& found) {
		if(scanProgress && scanProgress->isCancelled())
			return false;
		if(found.type != FS::FileType::regular && found.type != FS::FileType::symlink)
			return true;
		// What a trash below the walk's start holds was thrown away (a volume mounted in a content
		// folder keeps its trash there, a given folder may be a copied home): it is no content. A
		// walk that starts inside a trash was asked for it.
		{
			std::string_view below = found.path.text();
			if(below.size() > rootPath.size() && below.compare(0, rootPath.size(), rootPath) == 0)
				below.remove_prefix(rootPath.size());
			if(below.find("Trash") != std::string_view::npos && WQD::liesInTrash(below))
				return true;
		}
		WQDScanEntry entry(Core::URI(found.path.text()), found.type == FS::FileType::symlink);
		if(entry.isLink)
		{
			Core::URI preferred;
			preferredLinkLocation(entry.location, preferred);
			bool exists = WQD::followSymbolicLinks(entry.resolvedLocation, &linkFolders);
			if(!exists)
			{
				const Core::URI& target = preferred.isEmpty() ? entry.resolvedLocation : preferred;
				if(!preferred.isEmpty() || !endsWithIgnoringCase(WQD::fileExtension(entry.resolvedLocation.path()), "qzb"))
				{
					ModelGuard guard = lockModel();
					brokenLinks.emplace(entry.location, target);
				}
				return true;
			}
			if(!preferred.isEmpty() && preferred != entry.resolvedLocation)
			{
				ModelGuard guard = lockModel();
				misplacedLinks.emplace(entry.location, preferred);
			}
		}
		std::string extension = WQD::fileExtension(entry.resolvedLocation.path());
		if(endsWithIgnoringCase(extension, "qzb"))
			entry.isBankFile = true;
		else if(!endsWithIgnoringCase(extension, "kpxsound"))
			return true;
		bool opened;
		{
			ScannedFile file(entry.resolvedLocation.getFilePath(), found, !entry.isLink);
			if(!file.isRegularOrUnreadable())
				return true;
			entry.openedFile = file.stream();
			entry.fileSize = file.size();
			opened = _openKPXSound(entry, errorText);
			entry.openedFile = nullptr;
		}
		if(opened)
			_addKPXSound(std::move(entry), scanProgress, preferNewer, feedback);
		return true;
	});
}

} // namespace Quillmark
