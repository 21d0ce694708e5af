#include "library/LibraryMover.h"

#include "base/ToUtf8String.h"
#include "core/Semaphore.h"
#include "core/UniqueFunction.h"
#include "files/UniqueFilename.h"
#include "library/ApplicationLog.h"
#include "library/ArchiveInfo.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/HelperSession.h"
#include "library/LockedChange.h"
#include "library/PrivilegedHelper.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/RodaridPack.h"
#include "library/RunSwitches.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace Quillmark::WQD {

namespace {

// Made by the first mover and kept until the process ends: how many movers move files at once.
Threading::Semaphore* moveSemaphore()
{
	static Threading::Semaphore* semaphore = Threading::Semaphore::create(getParallelMoves()).release();
	return semaphore;
}

std::function<void(const std::string&, const std::string&)>& beforeHelperMoveHook()
{
	static std::function<void(const std::string&, const std::string&)> hook;
	return hook;
}

// Something is there, a dangling link too.
bool somethingAt(const std::string& path)
{
	struct stat info;
	return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

enum class ExistingFile
{
	kReplace,
	kRename,
	kKeep
};

// What to do with the file of the same name at the destination.
ExistingFile decideAboutExistingFile(const std::string& destination, const QuMedia::ArchiveInfo& moving,
                                     QuMedia::ArchiveInfo& existing)
{
	auto* pack = new QuMedia::RodaridPack(destination);
	bool readable = pack->open() && pack->getArchiveInfo(&existing);
	pack->close();
	pack->release();
	if(!readable)
		return ExistingFile::kReplace;
	if(existing.compare(&moving) != 0)
		return ExistingFile::kRename;
	int32 version = existing.compareVersion(&moving);
	if(version < 0)
		return ExistingFile::kReplace;
	if(version > 0)
		return ExistingFile::kKeep;
	return existing.compareCreationDateTime(&moving) >= 0 ? ExistingFile::kKeep : ExistingFile::kReplace;
}

// Registers the container's file at the path and records the link, when one was made.
void registerAt(WQDKPXSound& container, const std::string& path)
{
	IPtr<FNPath> file = owned(new FNPath(path, FPath::kFile));
	bool hasWord = !container.isLegacy() || !container.getLocationWord().empty();
	RodaridInfo info(file, container.getArchiveInfo(), false, container.getLocationWord(), hasWord, nullptr, false,
	                 container.getDenyRemove(), std::string());
	std::vector<std::string> failedFolders;
	std::vector<std::string> failedLinks;
	Core::URI link;
	bool linked = createKPXSoundLink(info, &failedFolders, failedLinks, link);
	changeUnderLibraryLock(container, [&] { container.addLink(linked ? link : Core::URI(), true); });
}

// After a failed container: whether the destination's volume can take nothing more (it is
// read-only, or has less room than the container needs), so that the containers left would
// fail the same way. The reason for the error text; empty when the volume may still take them.
std::string destinationRefusesMore(const FNPath& destinationPath, const WQDKPXSound& container)
{
	std::string folder(Core::parentPath(destinationPath.getText8()));
	struct statvfs volume;
	if(folder.empty() || ::statvfs(folder.c_str(), &volume) != 0)
		return std::string();
	if(volume.f_flag & ST_RDONLY)
		return "The destination cannot be written.";
	// The helper writes as root, who may use the blocks kept back from other users.
	uint64 room = static_cast<uint64>(volume.f_bfree) * static_cast<uint64>(volume.f_frsize);
	uint64 needed = container.getFileSize() > 0 ? static_cast<uint64>(container.getFileSize()) : 0;
	if(room < needed)
		return "The destination is full.";
	return std::string();
}

} // namespace

bool locationTextsEqualIgnoringCase(const std::string& a, const std::string& b)
{
	if(a.size() != b.size())
		return false;
	for(size_t i = 0; i < a.size(); i++)
	{
		char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
		char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
		if(x != y)
			return false;
	}
	return true;
}

// Destination -------------------------------------------------------------------------------------

IPtr<FNPath> getDestinationPath(const WQDKPXSound& container, const FNPath* destinationFolder, bool useDefaultLocation,
                                const NewLocations* newLocations)
{
	if(newLocations)
	{
		auto entry = newLocations->find(&container);
		if(entry == newLocations->end())
			return IPtr<FNPath>();
		if(!entry->second.isEmpty())
			return owned(new FNPath(entry->second.getFilePath(), FPath::kFile));
		useDefaultLocation = true;
	}
	std::string name(Core::fileName(container.getFileLocation().getFilePath()));
	std::u16string wideName = convertUtf8ToUtf16(name.data(), name.size());
	IPtr<FNPath> folder;
	if(useDefaultLocation)
		folder = getRegistrationFolderForKPXSound(container, nullptr);
	else if(destinationFolder)
		folder = owned(new FNPath(*destinationFolder));
	if(!folder)
		return IPtr<FNPath>();
	folder->descend(wideName.c_str(), FPath::kFile);
	return folder;
}

// Mover ---------------------------------------------------------------------------------------

LibraryMover::LibraryMover(WQDLibrary& library, FNPath* destination, bool toDefaultLocation,
                           const NewLocations* newLocations, bool copy)
: totalSize(static_cast<uint64>(library.getTotalSize())), library(library), destination(destination),
  toDefaultLocation(toDefaultLocation), copy(copy)
{
	if(newLocations)
		this->newLocations = *newLocations;
	moveSemaphore();
	disableAutomaticTermination();
}

LibraryMover::~LibraryMover()
{
	if(worker)
		worker->join();
	worker.reset();
	enableAutomaticTermination();
}

std::string LibraryMover::getErrorText() const
{
	std::lock_guard<std::mutex> guard(errorLock);
	return errorText;
}

void LibraryMover::setErrorText(const std::string& text)
{
	std::lock_guard<std::mutex> guard(errorLock);
	errorText = text;
}

void LibraryMover::setBeforeHelperMoveHook(std::function<void(const std::string&, const std::string&)> hook)
{
	beforeHelperMoveHook() = std::move(hook);
}

void LibraryMover::move()
{
	if(worker)
		worker->join();
	worker.reset();
	PrivilegedScope scope;
	if(!scope.isAvailable)
	{
		// The window waits for the finished flag: it must learn that nothing will happen.
		setErrorText("Moving " + library.getName() + " failed!\nThe privileged helper is not available.");
		log("LibraryMover FAILED: the privileged helper is not available", 0);
		finished = true;
		return;
	}
	workList.clear();
	library.forEachKPXSoundMutable([this](WQDKPXSound* container) {
		workList.push_back(container);
		return false;
	});
	finished = false;
	auto body = Core::Detail::makeUniqueFunction<void()>([this] { work(); });
	worker = Threading::Thread::create("LibraryMover", body);
	if(!worker)
	{
		setErrorText("Moving " + library.getName() + " failed!\nNo thread could be started.");
		finished = true;
		return;
	}
	worker->start();
}

void LibraryMover::work()
{
	finished = false;
	// Every helper call of this move goes over one connection.
	HelperSession session;
	bool holdsSemaphore = false;
	for(WQDKPXSound* container : workList)
	{
		bool listed = newLocations.count(container) != 0;
		bool notMovable = container->getDenyMove();
		if(notMovable && getSystemFolderKind(container->getFileLocation()) && !listed)
			continue;
		IPtr<FNPath> target = getDestinationPath(*container, destination, notMovable || toDefaultLocation,
		                                         newLocations.empty() ? nullptr : &newLocations);
		if(!target)
			continue;
		if(!holdsSemaphore)
		{
			moveSemaphore()->wait(-1);
			holdsSemaphore = true;
		}
		if(moveKPXSound(*this, *container, *target, copy))
			continue;
		// A full or read-only destination fails every container left: they stay where they are,
		// registered there, and the move ends now.
		std::string reason = destinationRefusesMore(*target, *container);
		if(!reason.empty())
		{
			// A failed file move has no reason of its own yet ("... failed!\n").
			std::string text = getErrorText();
			if(!text.empty() && text.back() == '\n')
				setErrorText(text + reason);
			log("LibraryMover stopped: " + reason + " The containers left stay where they are.", 0);
			break;
		}
	}
	if(holdsSemaphore)
		moveSemaphore()->signal(1);
	finished = true;
}

uint64 LibraryMover::getBytesDone() const
{
	uint64 done = 0;
	const NewLocations* map = newLocations.empty() ? nullptr : &newLocations;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		uint64 size = container->getFileSize() > 0 ? static_cast<uint64>(container->getFileSize()) : 0;
		IPtr<FNPath> target = getDestinationPath(*container, destination, toDefaultLocation, map);
		if(container->getDenyMove() || !target)
		{
			done += size;
			return false;
		}
		std::string text = target->getText8();
		struct stat info;
		if(::lstat(text.c_str(), &info) == 0 && !S_ISLNK(info.st_mode))
			done += static_cast<uint64>(info.st_size);
		return false;
	});
	return done;
}

// One container ----------------------------------------------------------------------------------

bool moveKPXSound(LibraryMover& mover, WQDKPXSound& container, const FNPath& destinationPath, bool copy)
{
	IPtr<FNPath> target = owned(new FNPath(destinationPath));
	std::string destinationText = target->getText8();
	Core::URI destination = destinationText.empty() ? Core::URI() : Core::URI::fromPath(destinationText);
	std::string sourceText = container.getFileLocation().getFilePath();
	log("moveKPXSound:" + sourceText, 0);

	if(locationTextsEqualIgnoringCase(container.getFileLocation().toString(), destination.toString()) &&
	   somethingAt(destinationText))
	{
		// A move whose link could not be made (the helper ended right after moving the file)
		// is mended here: the file is in place, so only its registration is made again.
		if(container.getLinkLocations().empty())
		{
			log("ok. Already in place; registering it again.", 0);
			registerAt(container, destinationText);
		}
		else
			log("ok. Already in place.", 0);
		return true;
	}

	std::string prefix = std::string(copy ? "Copy '" : "Move '") + sourceText + "' to '" +
	                     std::string(Core::parentPath(destination.getFilePath())) + "' failed!\n";
	auto fail = [&](const std::string& text) {
		mover.setErrorText(text);
		log("moveKPXSound FAILED:" + text, 0);
		return false;
	};
	if(!somethingAt(sourceText))
		return fail(prefix + "Can not read source file!");

	changeUnderLibraryLock(container, [&] { removeKPXSoundLink(container, false); });

	bool moved = false;
	bool keep = false;
	if(somethingAt(destinationText))
	{
		QuMedia::ArchiveInfo existing;
		switch(decideAboutExistingFile(destinationText, container.getArchiveInfo(), existing))
		{
			case ExistingFile::kKeep:
				changeUnderLibraryLock(container, [&] { container.setArchiveInfo(existing); });
				log("moveKPXSound skipping newer file at destination.", 0);
				keep = true;
				break;
			case ExistingFile::kRename:
			{
				UniqueFilenameAlgorithm algorithm(1);
				target->makeUnique(algorithm);
				destinationText = target->getText8();
				destination = Core::URI::fromPath(destinationText);
				log("moveKPXSound renaming destination:" + toUtf8String(target->getName()), 0);
				break;
			}
			case ExistingFile::kReplace:
				log("moveKPXSound remove file at destination.", 0);
				if(!trashFile(destination))
				{
					// The links were removed: the container is registered at its old place again.
					registerAt(container, sourceText);
					return fail(prefix + "File of same name already exists at destination!");
				}
				break;
		}
	}

	if(!keep)
	{
		std::string moveText = std::string(copy ? "copy '" : "move '") + sourceText + "' -> '" + destinationText + "'";
		std::string folderText(Core::parentPath(destinationText));
		if(!createDir(Core::URI::fromPath(folderText)))
			log("create target folder failed", 0);
		else
		{
			if(beforeHelperMoveHook())
				beforeHelperMoveHook()(sourceText, destinationText);
			bool destinationWasFree = !somethingAt(destinationText);
			moved = helperMoveFile(FNPath(sourceText, FPath::kFile), *target, copy);
			// The helper gives a copy its name only when it is whole, and removes the source of a
			// move only after that. Cut off in between (it ended, or its answer was lost), it
			// leaves a whole second file: that goes again, so the container is in one place.
			if(!moved && destinationWasFree && somethingAt(sourceText) && somethingAt(destinationText))
			{
				bool removed = helperDeleteFile(*target, false);
				log(std::string(removed ? "movefile cut short; removed the copy at the destination:"
				                        : "movefile cut short; the copy at the destination could not be removed:") +
				        moveText,
				    0);
			}
			// The answer can be lost after the helper moved the file: then the file is there and
			// not here any more, and must never be registered at its old place.
			if(!moved && !copy && !somethingAt(sourceText) && somethingAt(destinationText))
			{
				log("movefile reply lost; the file was moved:" + moveText, 0);
				moved = true;
			}
			else
				log(std::string("movefile ") + (moved ? "ok:" : "FAILED:") + moveText, 0);
		}
		if(!moved)
		{
			registerAt(container, sourceText);
			return fail(prefix);
		}
	}

	changeUnderLibraryLock(container, [&] { container.setFileLocation(destination); });
	if(WQDLibrary* library = container.getLibrary())
		library->rekeyKPXSound(&container);
	registerAt(container, destinationText);
	log("moveKPXSound OK:" + destination.getFilePath(), 0);
	return true;
}

} // namespace Quillmark::WQD
