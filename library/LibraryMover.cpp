#include "library/LibraryMover.h"

#include "base/ToUtf8String.h"
#include "core/Semaphore.h"
#include "core/UniqueFunction.h"
#include "files/UniqueFilename.h"
#include "library/ApplicationLog.h"
#include "library/ArchiveInfo.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"
#include "library/HelperSession.h"
#include "platform/host/HostFiles.h"
#include "helper/protocol/HelperMessage.h"
#include "library/LockedChange.h"
#include "library/PrivilegedHelper.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/RodaridPack.h"
#include "library/RunSwitches.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utility>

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

// The text with ASCII letters in lower case, as the moves' checks compare locations.
std::string lowerAscii(std::string text)
{
	for(char& c : text)
		if(c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	return text;
}

// A batch's second exchange holds up to two items per container (an earlier link removed, the
// new one made): half the items a batch may carry.
constexpr size_t kMaxBatchedContainers = HelperProtocol::kMaxBatchItems / 2;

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
		finish();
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
		finish();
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
	// A failed container whose destination can take nothing more fails every container left:
	// they stay where they are, registered there, and the move ends.
	auto stopsTheMove = [this](const FNPath& target, const WQDKPXSound& container) {
		std::string reason = destinationRefusesMore(target, container);
		if(reason.empty())
			return false;
		// A failed file move has no reason of its own yet ("... failed!\n").
		std::string text = getErrorText();
		if(!text.empty() && text.back() == '\n')
			setErrorText(text + reason);
		log("LibraryMover stopped: " + logText(reason) + " The containers left stay where they are.", 0);
		return true;
	};
	// Moves to a free place are gathered and done in batches, when the helper takes them (it
	// renames within one file system and copies across two, one container after another);
	// anything else goes one container at a time, in order.
	std::optional<bool> batches;
	// The destination folder last found ready: a library's containers mostly share one.
	std::string readyFolder;
	std::vector<std::pair<WQDKPXSound*, IPtr<FNPath>>> batch;
	// The batch's destinations, as the moves' checks compare them: a second container for one of
	// them must find the first there, as a move of its own does, so the batch goes first.
	std::set<std::string> batchDestinations;
	size_t batchItems = 0;
	auto flush = [&] {
		if(batch.empty())
			return false;
		std::vector<std::pair<WQDKPXSound*, IPtr<FNPath>>> failed;
		moveKPXSoundsInBatch(*this, batch, failed);
		batch.clear();
		batchDestinations.clear();
		batchItems = 0;
		return !failed.empty() && stopsTheMove(*failed.front().second, *failed.front().first);
	};
	bool stopped = false;
	for(WQDKPXSound* container : workList)
	{
		if(stopRequest.load())
		{
			// Gathered containers of an unsent batch were not touched yet: they stay too.
			log("LibraryMover stopped on request. The containers left stay where they are.", 0);
			stopped = true;
			break;
		}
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
		std::string destinationKey = lowerAscii(target->getText8());
		if(batchDestinations.count(destinationKey) && (stopped = flush()))
			break;
		if(!copy && isBatchableMove(*container, *target, &readyFolder))
		{
			if(!batches)
				batches = helperSpeaksBatches().value_or(false);
			if(*batches)
			{
				// Its links and its rename go in the first exchange, its new links in the second.
				size_t items = container->getLinkLocations().size() + 1;
				if(batchItems + items > HelperProtocol::kMaxBatchItems || batch.size() >= kMaxBatchedContainers)
				{
					if((stopped = flush()))
						break;
				}
				batch.emplace_back(container, target);
				batchDestinations.insert(std::move(destinationKey));
				batchItems += items;
				continue;
			}
		}
		if((stopped = flush()))
			break;
		if(moveKPXSound(*this, *container, *target, copy))
			continue;
		if((stopped = stopsTheMove(*target, *container)))
			break;
	}
	if(!stopped)
		flush();
	if(holdsSemaphore)
		moveSemaphore()->signal(1);
	finish();
}

void LibraryMover::finish()
{
	finished = true;
	if(finishedNotice)
		finishedNotice();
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
	log("moveKPXSound:" + logText(sourceText), 0);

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
		log("moveKPXSound FAILED:" + logText(text), 0);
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
				log("moveKPXSound renaming destination:" + logText(toUtf8String(target->getName())), 0);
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
		// The gate's reason when it refused a call of this container's move; one left from an
		// earlier call is forgotten.
		std::string refusal;
		HelperConnection::takeRefusal();
		if(!createDir(Core::URI::fromPath(folderText)))
		{
			refusal = HelperConnection::takeRefusal();
			log("create target folder failed" + (refusal.empty() ? std::string() : ": " + logText(refusal)), 0);
		}
		else
		{
			if(beforeHelperMoveHook())
				beforeHelperMoveHook()(sourceText, destinationText);
			bool destinationWasFree = !somethingAt(destinationText);
			moved = helperMoveFile(FNPath(sourceText, FPath::kFile), *target, copy);
			refusal = HelperConnection::takeRefusal();
			if(!refusal.empty())
				log("movefile refused: " + logText(refusal), 0);
			// The helper gives a copy its name only when it is whole, and removes the source of a
			// move only after that. Cut off in between (it ended, or its answer was lost), it
			// leaves a whole second file: that goes again, so the container is in one place.
			if(!moved && destinationWasFree && somethingAt(sourceText) && somethingAt(destinationText))
			{
				bool removed = helperDeleteFile(*target, false);
				log(std::string(removed ? "movefile cut short; removed the copy at the destination:"
				                        : "movefile cut short; the copy at the destination could not be removed:") +
				        logText(moveText),
				    0);
			}
			// The answer can be lost after the helper moved the file: then the file is there and
			// not here any more, and must never be registered at its old place.
			if(!moved && !copy && !somethingAt(sourceText) && somethingAt(destinationText))
			{
				log("movefile reply lost; the file was moved:" + logText(moveText), 0);
				moved = true;
			}
			else
				log(std::string("movefile ") + (moved ? "ok:" : "FAILED:") + logText(moveText), 0);
		}
		if(!moved)
		{
			registerAt(container, sourceText);
			return fail(prefix + refusal);
		}
	}

	const Core::URI former = container.getFileLocation();
	changeUnderLibraryLock(container, [&] { container.setFileLocation(destination); });
	if(WQDLibrary* library = container.getLibrary())
		library->rekeyKPXSound(&container, &former);
	registerAt(container, destinationText);
	log("moveKPXSound OK:" + logText(destination.getFilePath()), 0);
	return true;
}

// Batched moves -----------------------------------------------------------

bool isBatchableMove(const WQDKPXSound& container, const FNPath& destinationPath, std::string* knownFolder)
{
	std::string sourceText = container.getFileLocation().getFilePath();
	std::string destinationText = destinationPath.getText8();
	if(sourceText.empty() || destinationText.empty() || somethingAt(destinationText) ||
	   locationTextsEqualIgnoringCase(container.getFileLocation().toString(), Core::URI::fromPath(destinationText).toString()))
		return false;
	std::string_view folderText = Core::parentPath(destinationText);
	struct stat source;
	if(::lstat(sourceText.c_str(), &source) != 0)
		return false;
	if(knownFolder && !knownFolder->empty() && *knownFolder == folderText)
		return true;
	std::string folder(folderText);
	struct stat info;
	bool ready = createDir(Core::URI::fromPath(folder)) && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
	if(knownFolder)
		*knownFolder = ready ? folder : std::string();
	return ready;
}

namespace {

struct BatchedMove
{
	WQDKPXSound* container = nullptr;
	IPtr<FNPath> target;
	std::string sourceText;
	std::string destinationText;
	std::vector<Core::URI> oldLinks;
	// The batch's items of this container: its old links' removals, then its move.
	size_t firstItem = 0;
	// Nothing was at the destination just before the move went out.
	bool destinationWasFree = false;
	bool moved = false;
};

// Registers each container at the path given with it, their links made in one exchange; the
// links of a batch that got no answer are made one by one (making a link twice does no harm).
void registerBatchAt(const std::vector<std::pair<WQDKPXSound*, std::string>>& registrations)
{
	struct Registration
	{
		KPXSoundLinkPlan plan;
		size_t linkItem = 0;
	};
	std::vector<Registration> plans(registrations.size());
	std::vector<HelperBatchItem> items;
	RegistrationFolderCache folders;
	for(size_t i = 0; i < registrations.size(); i++)
	{
		WQDKPXSound& container = *registrations[i].first;
		IPtr<FNPath> file = owned(new FNPath(registrations[i].second, FPath::kFile));
		bool hasWord = !container.isLegacy() || !container.getLocationWord().empty();
		RodaridInfo info(file, container.getArchiveInfo(), false, container.getLocationWord(), hasWord, nullptr, false,
		                 container.getDenyRemove(), std::string());
		plans[i].plan = planKPXSoundLink(info, nullptr, &folders);
		if(plans[i].plan.kind != KPXSoundLinkPlan::kMakeLink)
			continue;
		HelperBatchItem item;
		if(plans[i].plan.replaceEarlierLink)
		{
			item.method = HelperMethod::deleteRodaridFile;
			item.path = plans[i].plan.linkText;
			items.push_back(item);
		}
		item.method = HelperMethod::createLink;
		item.path = nativePathText(*file);
		item.secondPath = plans[i].plan.linkText;
		plans[i].linkItem = items.size();
		items.push_back(item);
	}
	std::vector<HelperBatchResult> results;
	bool answered = items.empty() || helperBatch(items, results) == HelperBatchOutcome::kAnswered;
	for(size_t i = 0; i < registrations.size(); i++)
	{
		WQDKPXSound& container = *registrations[i].first;
		if(!answered)
		{
			registerAt(container, registrations[i].second);
			continue;
		}
		const KPXSoundLinkPlan& plan = plans[i].plan;
		bool made = plan.kind == KPXSoundLinkPlan::kMakeLink && results[plans[i].linkItem].success;
		std::vector<std::string> failedLinks;
		Core::URI link;
		bool linked = finishKPXSoundLink(plan, made, failedLinks, link);
		changeUnderLibraryLock(container, [&] { container.addLink(linked ? link : Core::URI(), true); });
	}
}

} // namespace

void moveKPXSoundsInBatch(LibraryMover& mover, const std::vector<std::pair<WQDKPXSound*, IPtr<FNPath>>>& moves,
                                  std::vector<std::pair<WQDKPXSound*, IPtr<FNPath>>>& failed)
{
	LogBatch logBatch;
	std::vector<BatchedMove> batch;
	std::vector<HelperBatchItem> items;
	for(const auto& [container, target] : moves)
	{
		BatchedMove entry;
		entry.container = container;
		entry.target = target;
		entry.sourceText = container->getFileLocation().getFilePath();
		entry.destinationText = target->getText8();
		entry.oldLinks = container->getLinkLocations();
		entry.firstItem = items.size();
		log("moveKPXSound:" + logText(entry.sourceText), 0);
		HelperBatchItem item;
		item.method = HelperMethod::deleteRodaridFile;
		for(auto link = entry.oldLinks.rbegin(); link != entry.oldLinks.rend(); ++link)
		{
			// Only a link goes: a recorded place that holds something else now is left alone.
			item.path = link->getFilePath();
			items.push_back(item);
		}
		if(beforeHelperMoveHook())
			beforeHelperMoveHook()(entry.sourceText, entry.destinationText);
		entry.destinationWasFree = !somethingAt(entry.destinationText);
		item.method = HelperMethod::moveRodaridFile;
		item.path = entry.sourceText;
		item.secondPath = entry.destinationText;
		item.doCopy = false;
		items.push_back(item);
		batch.push_back(std::move(entry));
	}
	// Links whose place holds something other than a link now are not asked for.
	std::vector<bool> skipped(items.size(), false);
	for(const BatchedMove& entry : batch)
		for(size_t i = 0; i < entry.oldLinks.size(); i++)
			skipped[entry.firstItem + i] = Host::itemKind(items[entry.firstItem + i].path.c_str(), false) != Host::ItemKind::kLink;
	std::vector<HelperBatchItem> sent;
	std::vector<size_t> sentIndex(items.size(), SIZE_MAX);
	for(size_t i = 0; i < items.size(); i++)
		if(!skipped[i])
		{
			sentIndex[i] = sent.size();
			sent.push_back(items[i]);
		}

	std::vector<HelperBatchResult> results;
	HelperConnection::takeRefusal();
	HelperBatchOutcome outcome = helperBatch(sent, results);
	const std::string refusal = HelperConnection::takeRefusal();
	if(!refusal.empty())
		log("movefile refused: " + logText(refusal), 0);
	if(outcome == HelperBatchOutcome::kNotSent)
	{
		// Nothing happened yet (the helper was replaced by an older one): one at a time.
		for(const BatchedMove& entry : batch)
			if(!moveKPXSound(mover, *entry.container, *entry.target, false))
				failed.emplace_back(entry.container, entry.target);
		return;
	}
	bool answered = outcome == HelperBatchOutcome::kAnswered;

	std::vector<std::pair<WQDKPXSound*, std::string>> registrations;
	for(BatchedMove& entry : batch)
	{
		WQDKPXSound& container = *entry.container;
		for(size_t i = 0; i < entry.oldLinks.size(); i++)
		{
			size_t at = sentIndex[entry.firstItem + entry.oldLinks.size() - 1 - i];
			const Core::URI& link = entry.oldLinks[i];
			bool ok = at == SIZE_MAX ? Host::itemKind(link.getFilePath().c_str(), false) == Host::ItemKind::kNone
			                         : answered && results[at].success;
			logFileResult("  removeKPXSoundLink ", link, ok);
		}
		changeUnderLibraryLock(container, [&] { container.addLink(Core::URI(), true); });

		size_t moveAt = sentIndex[entry.firstItem + entry.oldLinks.size()];
		if(answered)
		{
			const HelperBatchResult& result = results[moveAt];
			entry.moved = result.value == HelperProtocol::kMoveDone ||
			              (result.value == HelperProtocol::kMovePending && helperWaitForMove(result.moveId));
		}
		std::string moveText = "move '" + entry.sourceText + "' -> '" + entry.destinationText + "'";
		// As for a single move: a copy left by a move cut short goes again, and a move whose
		// answer was lost happened when the file is there and not here.
		if(!entry.moved && entry.destinationWasFree && somethingAt(entry.sourceText) && somethingAt(entry.destinationText))
		{
			bool removed = helperDeleteFile(*entry.target, false);
			log(std::string(removed ? "movefile cut short; removed the copy at the destination:"
			                        : "movefile cut short; the copy at the destination could not be removed:") +
			        logText(moveText),
			    0);
		}
		if(!entry.moved && !somethingAt(entry.sourceText) && somethingAt(entry.destinationText))
		{
			log("movefile reply lost; the file was moved:" + logText(moveText), 0);
			entry.moved = true;
		}
		else
			log(std::string("movefile ") + (entry.moved ? "ok:" : "FAILED:") + logText(moveText), 0);
		if(!entry.moved)
		{
			registrations.emplace_back(&container, entry.sourceText);
			continue;
		}
		Core::URI destination = Core::URI::fromPath(entry.destinationText);
		const Core::URI former = container.getFileLocation();
		changeUnderLibraryLock(container, [&] { container.setFileLocation(destination); });
		if(WQDLibrary* library = container.getLibrary())
			library->rekeyKPXSound(&container, &former);
		registrations.emplace_back(&container, entry.destinationText);
	}
	registerBatchAt(registrations);
	for(const BatchedMove& entry : batch)
	{
		if(entry.moved)
		{
			log("moveKPXSound OK:" + logText(entry.destinationText), 0);
			continue;
		}
		std::string text = "Move '" + entry.sourceText + "' to '" + std::string(Core::parentPath(entry.destinationText)) +
		                   "' failed!\n" + refusal;
		mover.setErrorText(text);
		log("moveKPXSound FAILED:" + logText(text), 0);
		failed.emplace_back(entry.container, entry.target);
	}
}

} // namespace Quillmark::WQD
