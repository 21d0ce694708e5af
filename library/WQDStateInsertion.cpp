// Filing opened containers into the model, with the issues found on the way (duplicates,
// broken content-set membership, registrations that are not optimised), and the two repairs of
// registration links.

#include "library/WQDState.h"

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "files/fs/Resolver.h"
#include "library/ApplicationLog.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"
#include "library/IRegisterFeedback.h"
#include "library/RodaridSets.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDScanEntry.h"
#include "library/WQDStateThreadProgress.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Quillmark {

namespace {

using AI = QuMedia::ArchiveInfo;

// The size with links followed; 0 when it cannot be read. A plain stat: the file layer's query
// resolves the path link by link, which the scan cannot afford once per container.
int64 fileSizeOf(const Core::URI& location)
{
	struct stat status;
	std::string path = location.getFilePath();
	if(path.empty() || ::stat(path.c_str(), &status) != 0 || status.st_size < 0)
		return 0;
	return static_cast<int64>(status.st_size);
}

void appendLine(std::string& text, const std::string& line)
{
	if(!text.empty())
		text += "\n";
	text += line;
}

// The last element of the path without its extension; "." and ".." stay as they are.
std::string shownName(const std::string& path)
{
	std::string name(Core::fileName(Core::StringView(path)).view());
	if(name == "." || name == "..")
		return name;
	size_t dot = name.rfind('.');
	return dot == std::string::npos ? name : name.substr(0, dot);
}

// The model lock for one insertion: through the progress object when the scan has one, else
// the model's own.
class InsertionLock
{
public:
	InsertionLock(WQDStateThreadProgress* progress, Threading::IMutex& modelMutex)
	: progress(progress), mutex(progress ? nullptr : &modelMutex)
	{
		if(progress)
			progress->lockItems();
		else
			mutex->lock();
	}
	~InsertionLock()
	{
		if(progress)
			progress->unlockItems();
		else
			mutex->unlock();
	}
	InsertionLock(const InsertionLock&) = delete;
	InsertionLock& operator=(const InsertionLock&) = delete;

private:
	WQDStateThreadProgress* progress;
	Threading::IMutex* mutex;
};

} // namespace

void WQDState::_addKPXSound(WQDScanEntry& entry, WQDStateThreadProgress* scanProgress, bool preferNewer,
                            WQD::IRegisterFeedback* feedback)
{
	fileKPXSound(entry, false, scanProgress, preferNewer, feedback);
}

void WQDState::_addKPXSound(WQDScanEntry&& entry, WQDStateThreadProgress* scanProgress, bool preferNewer,
                            WQD::IRegisterFeedback* feedback)
{
	fileKPXSound(entry, true, scanProgress, preferNewer, feedback);
}

void WQDState::prepareFiling(WQDScanEntry& entry)
{
	WQDScanEntry::Filing& filing = entry.filing;
	CmUID setId;
	// The view ends where its text's units end, with a zero behind them in either case.
	std::string scratch;
	const std::string_view setText = toUtf8View(entry.archiveInfo.get(AI::kRodaridSetGUID), scratch);
	FUID parsed;
	if(parsed.fromString(setText.data()))
		setId = parsed;
	else if(setText.size() == 26)
		setId.fromPackedString(setText.data());
	if(entry.legacy)
		WQD::resolveRodaridSet(entry.archiveInfo.getGUID(), setId, entry.libraryName);
	filing.setId = setId;
	filing.libraryName = toUtf8String(entry.libraryName);
	filing.libraryKey = WQDManufacturer::libraryKey(setId, filing.libraryName);
	filing.key = WQDLibrary::keyOf(entry.resolvedLocation);
	filing.longName = toUtf8String(entry.archiveInfo.get(AI::kLongName));
	filing.locationWord = toUtf8String(entry.locationWord);
	filing.shortFamily = toUtf8String(entry.archiveInfo.get(AI::kShortFamilyName));
	filing.website = toUtf8String(entry.archiveInfo.get(AI::kWebsite));
	filing.ready = true;
}

namespace {

// What a new container takes from its entry alone; with takeEntry the entry's information,
// texts and lists move into it.
std::unique_ptr<WQDKPXSound> containerOfEntry(WQDScanEntry& entry, bool takeEntry)
{
	WQDScanEntry::Filing& filing = entry.filing;
	auto container = std::make_unique<WQDKPXSound>();
	container->setFileLocation(entry.resolvedLocation);
	if(entry.isLink)
		container->addLink(entry.location, false);
	container->setDenyMove(entry.denyMove);
	container->setDenyRemove(entry.denyRemove);
	container->setHidden(entry.hidden);
	container->setLegacy(entry.legacy);
	container->setNoPictureFolders(entry.noPictureFolders);
	if(takeEntry)
	{
		container->setLongName(std::move(filing.longName));
		container->setLocationWord(std::move(filing.locationWord));
		container->setArchiveInfo(std::move(entry.archiveInfo));
		container->setDependencies(std::move(entry.dependencies));
		container->setReplacements(std::move(entry.replacements));
	}
	else
	{
		container->setLongName(filing.longName);
		container->setLocationWord(filing.locationWord);
		container->setArchiveInfo(entry.archiveInfo);
		container->setDependencies(entry.dependencies);
		container->setReplacements(entry.replacements);
	}
	return container;
}

} // namespace

void WQDState::prepareNewContainer(WQDScanEntry& entry)
{
	if(entry.filing.ready)
		entry.filing.container = containerOfEntry(entry, true);
}

void WQDState::fileKPXSound(WQDScanEntry& entry, bool takeEntry, WQDStateThreadProgress* scanProgress,
                            bool preferNewer, WQD::IRegisterFeedback* feedback)
{
	if(!entry.filing.ready)
		prepareFiling(entry);
	// Filed once: a second filing of the same entry works it out again.
	entry.filing.ready = false;
	WQDScanEntry::Filing& filing = entry.filing;
	// Made beforehand, the new container holds what it took from the entry.
	std::unique_ptr<WQDKPXSound> made = std::move(filing.container);
	const QuMedia::ArchiveInfo& archiveInfo = made ? made->getArchiveInfo() : entry.archiveInfo;
	InsertionLock locked(scanProgress, modelMutex);
	WQDManufacturer* manufacturer = findOrAddManufacturer(entry.manufacturer);

	const CmUID setId = filing.setId;
	const std::string& libraryName = filing.libraryName;
	const std::string& libraryKey = filing.libraryKey;
	const WQDManufacturer::Libraries& libraries = std::as_const(*manufacturer).getLibraries();
	auto present = libraries.find(libraryKey);
	WQDLibrary* library = present != libraries.end() ? present->second.get() : nullptr;
	if(!library)
	{
		// A library of this model: the look-up of GUIDs need not ask every library again.
		library = manufacturer->addLibrary(
		    libraryKey, std::make_unique<WQDLibrary>(manufacturer, libraryName, filing.shortFamily, setId, entry.familyIndex,
		                                             filing.website));
	}
	else
	{
		if(!(FUID(library->getRodaridSetID()) == FUID(setId)))
		{
			conflictingSetIds.insert(setId);
			conflictingSetIds.insert(library->getRodaridSetID());
		}
		if(library->getName() != libraryName)
			library->setName(libraryName);
	}

	std::string key = std::move(filing.key);
	if(WQDKPXSound* known = library->findKPXSound(key))
	{
		if(entry.seenByWalk)
			known->setSightedInScan(lastScan.load());
		if(entry.isLink)
		{
			known->addLink(entry.location, false);
			if(auto misplaced = misplacedLinks.find(entry.location); misplaced != misplacedLinks.end())
			{
				std::string text = known->getMisplacedText();
				appendLine(text, "Registration of '" + misplaced->second.path() + "' is not optimized");
				known->setMisplacedText(text);
			}
		}
		if(known->getFileSize() < 1)
		{
			known->setFileSize(fileSizeOf(known->getFileLocation()));
			known->setLongName(made ? made->getLongName() : filing.longName);
			known->setDenyMove(entry.denyMove);
			known->setDenyRemove(entry.denyRemove);
			known->setHidden(entry.hidden);
			known->setArchiveInfo(archiveInfo);
			known->setDependencies(made ? made->getDependencies() : entry.dependencies);
			known->setReplacements(made ? made->getReplacements() : entry.replacements);
			known->setLocationWord(made ? made->getLocationWord() : filing.locationWord);
			known->setLegacy(entry.legacy);
			known->setNoPictureFolders(entry.noPictureFolders);
			if(scanProgress)
				scanProgress->reportItem(known);
		}
		return;
	}

	std::string duplicateText;
	std::string misplacedText;
	const std::string& path = entry.resolvedLocation.path();
	if(WQDKPXSound* twin = findKPXSoundByGUID(archiveInfo.getGUID()))
	{
		if(twin->getFileLocation() == entry.resolvedLocation)
		{
			// The same file under another library key: it moves here. The window may still hold
			// the old object, so it is retired in its library rather than left ownerless.
			WQDLibrary* owner = twin->getLibrary();
			owner->retire(owner->takeKPXSound(WQDLibrary::keyOf(*twin)));
		}
		else if(preferNewer)
		{
			String mine = twin->getArchiveInfo().get(AI::kVersion);
			if(mine.compare(archiveInfo.get(AI::kVersion), kCaseSensitive) >= 0)
				return;
			twin->setFileSize(0);
		}
		else
		{
			static constexpr const char* kDuplicates = "' has duplicates.";
			if(duplicateText.find(kDuplicates) == std::string::npos)
				duplicateText = "'" + path + kDuplicates;
			if(twin->getDuplicateText().find(kDuplicates) == std::string::npos)
			{
				std::string text = twin->getDuplicateText();
				appendLine(text, "'" + std::string(twin->getFileLocation().getFilePath()) + kDuplicates);
				twin->setDuplicateText(text);
			}
		}
	}

	if(!(FUID(library->getRodaridSetID()) == FUID(setId)))
	{
		bool hasLegacy = library->forEachKPXSound([](const WQDKPXSound* container) { return container->isLegacy(); });
		if(!hasLegacy && !entry.legacy)
			appendLine(duplicateText, "'" + path + "' is broken.");
	}

	if(entry.isLink && misplacedLinks.count(entry.location))
		appendLine(misplacedText, "Registration of '" + path + "' is not optimized.");

	std::unique_ptr<WQDKPXSound> container = made ? std::move(made) : containerOfEntry(entry, takeEntry);
	if(entry.seenByWalk)
		container->setSightedInScan(lastScan.load());
	container->setDuplicateText(duplicateText);
	container->setMisplacedText(misplacedText);
	// The walk's opening looked at the file already; its size is the one of that same file.
	container->setFileSize(entry.fileSize >= 0 ? entry.fileSize : fileSizeOf(entry.resolvedLocation));
	WQDKPXSound* added = container.get();
	library->addKPXSound(std::move(container), std::move(key));

	if(scanProgress)
		scanProgress->reportItem(added);
	if(feedback)
		feedback->setProgressText(true, "Found: " + shownName(added->getFileLocation().path()));
	CmTime never;
	library->setInstallTime(never);
}

void WQDState::addFoundKPXSound(const WQDKPXSound& found, WQDStateThreadProgress* scanProgress)
{
	const WQDLibrary* library = found.getLibrary();
	const WQDManufacturer* manufacturer = library ? library->getManufacturer() : nullptr;
	if(!manufacturer)
		return;
	WQDScanEntry entry(found.getFileLocation(), false);
	entry.archiveInfo = found.getArchiveInfo();
	entry.locationWord.fromUTF8(found.getLocationWord().c_str());
	entry.dependencies = found.getDependencies();
	entry.replacements = found.getReplacements();
	entry.libraryName.fromUTF8(library->getName().c_str());
	entry.manufacturer = manufacturer->getName();
	entry.familyIndex = library->getFamilyIndex();
	entry.hidden = found.isHidden();
	entry.denyMove = found.getDenyMove();
	entry.denyRemove = found.getDenyRemove();
	entry.legacy = found.isLegacy();
	entry.noPictureFolders = found.hasNoPictureFolders();
	entry.fileSize = found.getFileSize();
	fileKPXSound(entry, true, scanProgress, false, nullptr);
}

namespace {

// Why the helper did not do what it was asked for the link: the gate's refusal, else a plain word.
std::string whyLinkStays(const std::string& link, const char* failed)
{
	std::string refusal = WQD::HelperConnection::takeRefusal();
	return refusal.empty() ? "'" + link + "' " + failed : refusal;
}

} // namespace

void WQDState::optimizeRegistrations(std::vector<std::string>* stayed)
{
	for(auto entry = misplacedLinks.begin(); entry != misplacedLinks.end();)
	{
		const std::string oldPath = entry->first.getFilePath();
		std::string newPath = oldPath;
		size_t slash = newPath.rfind('/');
		for(size_t found; (found = newPath.find(".lnk", slash == std::string::npos ? 0 : slash)) != std::string::npos;)
			newPath.erase(found, 4);
		FNPath target(entry->second.getFilePath(), FPath::kFile);
		struct stat status;
		bool oldIsLink = ::lstat(oldPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
		bool repaired = false;
		std::string why;
		WQD::HelperConnection::takeRefusal();
		if(newPath != oldPath)
		{
			// The new link first: the registration never disappears, whatever fails.
			repaired = WQD::helperCreateLink(target, FNPath(newPath, FPath::kFile));
			if(!repaired)
				why = whyLinkStays(newPath, "could not be made");
			else if(oldIsLink && !WQD::helperDeleteFile(FNPath(oldPath, FPath::kFile), false))
				why = whyLinkStays(oldPath, "could not be removed");
		}
		else if(oldIsLink)
		{
			// Same place: the old link has to go first; put it back when the new one fails.
			FS::Result<Core::Path> oldTarget = FS::getFilesystem()->readSymlink(entry->first);
			if(!oldTarget)
				why = "'" + oldPath + "' cannot be read";
			else if(!WQD::helperDeleteFile(FNPath(oldPath, FPath::kFile), false))
				why = whyLinkStays(oldPath, "could not be removed");
			else
			{
				repaired = WQD::helperCreateLink(target, FNPath(newPath, FPath::kFile));
				if(!repaired)
				{
					why = whyLinkStays(newPath, "could not be made");
					WQD::helperCreateLink(FNPath(oldTarget->text(), FPath::kFile), FNPath(oldPath, FPath::kFile));
				}
			}
		}
		WQD::log(std::string("  optimizeRegistration ") + (repaired ? "ok:" : "FAILED:") + WQD::logText(oldPath) +
		             (why.empty() ? std::string() : ": " + WQD::logText(why)),
		         0);
		if(stayed && !why.empty())
			stayed->push_back(why);
		entry = repaired ? misplacedLinks.erase(entry) : std::next(entry);
	}
	for(const auto& [name, manufacturer] : manufacturers)
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSoundMutable([](WQDKPXSound* container) {
				if(container->getFileSize() > 0 && !container->getMisplacedText().empty())
				{
					container->setMisplacedText(std::string());
					container->broadcastChange();
				}
				return false;
			});
}

void WQDState::removeBrokenRegistrations(std::vector<std::string>* stayed)
{
	for(auto entry = brokenLinks.begin(); entry != brokenLinks.end();)
	{
		std::string linkPath = entry->first.getFilePath();
		struct stat status;
		bool erase = false;
		std::string why;
		if(::lstat(linkPath.c_str(), &status) != 0)
		{
			// Nothing there any more; any other failure keeps the entry for a later call.
			erase = errno == ENOENT || errno == ENOTDIR;
			if(!erase)
				why = "'" + linkPath + "' cannot be looked at: " + std::strerror(errno);
		}
		else if(!S_ISLNK(status.st_mode))
			// A file or folder took the link's place: it is no registration to delete.
			erase = true;
		else
		{
			struct stat target;
			if(::stat(linkPath.c_str(), &target) == 0)
				erase = true; // the target came back: the link is no longer dangling
			else if(errno == ENOENT || errno == ENOTDIR)
			{
				// A link the user may not remove (another user's, root's) stays: the gate says why.
				WQD::HelperConnection::takeRefusal();
				erase = WQD::helperDeleteFile(FNPath(linkPath, FPath::kFile), false);
				if(!erase)
					why = whyLinkStays(linkPath, "could not be removed");
			}
			else
				why = "'" + linkPath + "' cannot be followed: " + std::strerror(errno);
		}
		if(!why.empty())
		{
			WQD::log("  removeBrokenRegistration FAILED:" + WQD::logText(linkPath) + ": " + WQD::logText(why), 0);
			if(stayed)
				stayed->push_back(why);
		}
		entry = erase ? brokenLinks.erase(entry) : std::next(entry);
	}
}

} // namespace Quillmark
