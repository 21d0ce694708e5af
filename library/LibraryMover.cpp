#include "library/LibraryMover.h"

#include "base/ToUtf8String.h"
#include "core/Semaphore.h"
#include "core/UniqueFunction.h"
#include "library/ApplicationLog.h"
#include "library/ArchiveInfo.h"
#include "library/ClaimedName.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"
#include "library/HelperGate.h"
#include "library/HelperSession.h"
#include "platform/host/HostFiles.h"
#include "helper/protocol/HelperMessage.h"
#include "library/LibraryChecks.h"
#include "library/LibraryRunLock.h"
#include "library/LockFile.h"
#include "library/LockedChange.h"
#include "library/PrivilegedHelper.h"
#include "library/ProductFamilies.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/RodaridPack.h"
#include "library/RunSwitches.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace Quillmark::WQD {

namespace {

// How many movers move files at once. Each holds a connection to the helper while it works, and
// the helper serves a user other than root only so many at a time: a user's run leaves one of
// them to its other calls.
int32 moversAtOnce()
{
	const int32 asked = getParallelMoves();
	if(::getuid() == 0 || asked < HelperProtocol::kMaxConnectionsPerUser)
		return asked;
	log("LibraryMover: " + std::to_string(HelperProtocol::kMaxConnectionsPerUser - 1) +
	        " libraries move at once: the helper serves a user " + std::to_string(HelperProtocol::kMaxConnectionsPerUser) +
	        " connections at a time.",
	    0);
	return HelperProtocol::kMaxConnectionsPerUser - 1;
}

// Made by the first mover and kept until the process ends.
Threading::Semaphore* moveSemaphore()
{
	static Threading::Semaphore* semaphore = Threading::Semaphore::create(moversAtOnce()).release();
	return semaphore;
}

// Each mover's own owner of the names it claims.
std::atomic<uint64>& moversMade()
{
	static std::atomic<uint64> made{0};
	return made;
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

// What lies at a path, as a move compares it before and after its helper call: the item itself,
// and the size and time that the helper's copy of a file keeps.
struct PlacedItem
{
	bool present = false;
	bool regular = false;
	bool link = false;
	dev_t device = 0;
	ino_t inode = 0;
	off_t size = 0;
	time_t modified = 0;
	uid_t owner = 0;

	bool isSameItemAs(const PlacedItem& other) const
	{
		return present && other.present && device == other.device && inode == other.inode;
	}
	bool looksLikeCopyOf(const PlacedItem& other) const
	{
		return regular && other.regular && size == other.size && modified == other.modified;
	}
};

PlacedItem placedAt(const std::string& path)
{
	PlacedItem item;
	struct stat info;
	if(path.empty() || ::lstat(path.c_str(), &info) != 0)
		return item;
	item.present = true;
	item.regular = S_ISREG(info.st_mode);
	item.link = S_ISLNK(info.st_mode);
	item.device = info.st_dev;
	item.inode = info.st_ino;
	item.size = info.st_size;
	item.modified = info.st_mtim.tv_sec;
	item.owner = info.st_uid;
	return item;
}

// Whether the two regular files hold the same bytes, read through descriptors that are checked
// to be the items looked at; false when either cannot be read.
bool holdSameBytes(const std::string& path, const PlacedItem& item, const std::string& otherPath, const PlacedItem& other)
{
	auto open = [](const std::string& at, const PlacedItem& expected) {
		int fd = ::open(at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		struct stat info;
		if(fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != expected.device ||
		               info.st_ino != expected.inode))
		{
			::close(fd);
			fd = -1;
		}
		return fd;
	};
	int first = open(path, item);
	int second = first >= 0 ? open(otherPath, other) : -1;
	bool same = first >= 0 && second >= 0;
	std::vector<char> a(64 * 1024), b(64 * 1024);
	while(same)
	{
		ssize_t got = ::read(first, a.data(), a.size());
		if(got < 0)
		{
			same = false;
			break;
		}
		ssize_t match = 0;
		while(match < got)
		{
			ssize_t more = ::read(second, b.data() + match, size_t(got - match));
			if(more <= 0)
				break;
			match += more;
		}
		same = match == got && std::equal(a.begin(), a.begin() + got, b.begin());
		if(got == 0)
		{
			same = same && ::read(second, b.data(), 1) == 0;
			break;
		}
	}
	if(first >= 0)
		::close(first);
	if(second >= 0)
		::close(second);
	return same;
}

// Whether the path lies in the local content folder (rodarid, as getDefaultRodaridPath names
// it), where every link is a registration.
bool liesInRegistrations(const std::string& path, const std::string& rodarid)
{
	return !rodarid.empty() && path.size() > rodarid.size() && path.compare(0, rodarid.size(), rodarid) == 0 &&
	       path[rodarid.size()] == '/';
}

bool liesInRegistrations(const std::string& path)
{
	return liesInRegistrations(path, getDefaultRodaridPath());
}

// Where a move or copy that the helper did not answer as done left the container's file.
enum class MoveEnd
{
	kMoved,         // at the destination: the move happened, its answer was lost
	kNotMoved,      // at the source still
	kGoneElsewhere, // neither: somebody else (another run) moved it meanwhile
	kUndecided,     // not looked at: the helper, silent, may still move it
};

// Looks at both places, once the helper has ended the move: until then only the helper knows
// where the container goes, and may still remove the source of a copy that lies whole at the
// destination. The file at the source before the call is the container's; a rename
// keeps that very item, a move across file systems makes a copy with its size and time. A whole
// copy left at the destination by a move cut short between its copy and the removal of its
// source is removed, and only that: an item of the same bytes as the source, which was free
// before the call. Whatever else lies there is somebody's and stays.
MoveEnd lookWhereItWent(const PlacedItem& before, const std::string& source, const std::string& destination,
                        bool destinationWasFree, bool copy, const std::string& moveText)
{
	PlacedItem atSource = placedAt(source), atDestination = placedAt(destination);
	if(!copy && atDestination.isSameItemAs(before))
		return MoveEnd::kMoved;
	if(atSource.isSameItemAs(before))
	{
		if(destinationWasFree && atDestination.looksLikeCopyOf(before) &&
		   holdSameBytes(source, atSource, destination, atDestination))
		{
			bool removed = helperDeleteFile(FNPath(destination, FPath::kFile), false);
			log(std::string(removed ? "movefile cut short; removed the copy at the destination:"
			                        : "movefile cut short; the copy at the destination could not be removed:") +
			        logText(moveText),
			    0);
		}
		return MoveEnd::kNotMoved;
	}
	if(!copy && destinationWasFree && atDestination.looksLikeCopyOf(before))
		return MoveEnd::kMoved;
	return MoveEnd::kGoneElsewhere;
}

// What a failure for the item at the path is caused by, as the advice tells what to do: a file in
// the way, which the caller may move elsewhere, or an item another user owns, which is that
// owner's to move (root may move any).
FailureCause inTheWayCause(const std::string& path)
{
	struct stat info;
	const uid_t self = ::getuid();
	if(self != 0 && ::lstat(path.c_str(), &info) == 0 && info.st_uid != self)
		return FailureCause::kOwner;
	return FailureCause::kInTheWay;
}

// Why a move or copy that did not happen failed, when the places tell: its file left the source,
// or another item took the destination.
std::string reasonOfFailedMove(MoveEnd end, const std::string& source, const std::string& destination,
                               bool destinationWasFree, FailureCause& cause)
{
	cause = FailureCause::kOther;
	if(end == MoveEnd::kGoneElsewhere)
		return "Its file left '" + source + "' meanwhile: another run (or somebody else) moved it.";
	if(destinationWasFree && somethingAt(destination))
	{
		cause = inTheWayCause(destination);
		return "Another file took its place '" + destination + "' meanwhile, and stays there.";
	}
	return std::string();
}

// Why the system cannot take the destination's path or its name; empty when it can.
std::string destinationLengthProblem(const std::string& destination)
{
	if(std::string why = pathLengthProblem(destination.size()); !why.empty())
		return "Its path at the destination would have " + why + ".";
	if(std::string why = nameLengthProblem(Core::fileName(destination).size()); !why.empty())
		return "Its name at the destination would have " + why + ".";
	return std::string();
}

enum class ExistingFile
{
	kReplace,
	kRename,
	kKeep,
	kRefuse // no file of the container's name: nothing goes there
};

// What to do with the item at the destination. Only the container's own earlier copy is ever
// replaced: a regular file of the caller's under the container's own name that holds an older
// copy of its archive, the very item looked at (replaced names it); only the caller's copy as new
// is kept in its place. Anything else there is somebody's and stays: a file that is no container of that archive, or one under another name, leaves the
// container a free name beside it; an item that is no file at all, under another name (the
// destination's folder itself, handed over as a target), takes nothing.
ExistingFile decideAboutExistingFile(const std::string& destination, const std::string& source,
                                     const QuMedia::ArchiveInfo& moving, QuMedia::ArchiveInfo& existing,
                                     PlacedItem& replaced)
{
	const bool ownName = Core::fileName(destination) == Core::fileName(source);
	const PlacedItem before = placedAt(destination);
	if(!before.regular)
		return ownName ? ExistingFile::kRename : ExistingFile::kRefuse;
	// Another user's file, another run's just installed among them, is that user's to keep or
	// remove, whatever it holds: registered, it would leave the container unregistered at its
	// source and the registration at a file its owner may remove. The container takes a free
	// name beside it. Root's run keeps or replaces any.
	const uid_t self = ::getuid();
	if(self != 0 && before.owner != self)
		return ExistingFile::kRename;
	auto* pack = new QuMedia::RodaridPack(destination);
	bool readable = pack->open() && pack->getArchiveInfo(&existing);
	pack->close();
	pack->release();
	if(!readable || existing.compare(&moving) != 0)
		return ExistingFile::kRename;
	int32 version = existing.compareVersion(&moving);
	if(version > 0 || (version == 0 && existing.compareCreationDateTime(&moving) >= 0))
		return ExistingFile::kKeep;
	// What was read is what lies there, under the container's own name.
	if(!ownName || !placedAt(destination).isSameItemAs(before))
		return ExistingFile::kRename;
	replaced = before;
	return ExistingFile::kReplace;
}

// The registration of the container's file at the path.
RodaridInfo registrationAt(const WQDKPXSound& container, const std::string& path)
{
	IPtr<FNPath> file = owned(new FNPath(path, FPath::kFile));
	bool hasWord = !container.isLegacy() || !container.getLocationWord().empty();
	return RodaridInfo(file, container.getArchiveInfo(), false, container.getLocationWord(), hasWord, nullptr, false,
	                   container.getDenyRemove(), std::string());
}

// Registers the container's file at the path and records the link, when one was made; false
// when the file is registered nowhere now.
bool registerAt(WQDKPXSound& container, const std::string& path)
{
	RodaridInfo info = registrationAt(container, path);
	std::vector<std::string> failedFolders;
	std::vector<std::string> failedLinks;
	Core::URI link;
	bool linked = createKPXSoundLink(info, &failedFolders, failedLinks, link);
	changeUnderLibraryLock(container, [&] { container.addLink(linked ? link : Core::URI(), true); });
	return linked;
}

// registerAt, and the mover learns of a file left unregistered.
void registerAt(LibraryMover& mover, WQDKPXSound& container, const std::string& path)
{
	if(!registerAt(container, path))
		mover.noteUnregistered(path);
}

// A container moved where it could not be registered goes back where it came from, so that no
// moved container lies unregistered; false when it could not be moved back (it stays where it is).
bool putBackUnregistrable(LibraryMover& mover, WQDKPXSound& container, const std::string& from, const std::string& to)
{
	const HelperMoveEnd end = helperMove(FNPath(from, FPath::kFile), FNPath(to, FPath::kFile), false);
	// As for any move: one whose answer was lost happened when the file is there and not here.
	const bool back = end == HelperMoveEnd::kDone || (end == HelperMoveEnd::kEnded && !somethingAt(from) && somethingAt(to));
	log(std::string("movefile back ") + (back ? "ok:" : end == HelperMoveEnd::kUndecided ? "undecided:" : "FAILED:") +
	        logText("move '" + from + "' -> '" + to + "'"),
	    0);
	if(end == HelperMoveEnd::kUndecided)
		mover.noteUndecided(false);
	if(!back)
		return false;
	const Core::URI former = container.getFileLocation();
	changeUnderLibraryLock(container, [&] { container.setFileLocation(Core::URI::fromPath(to)); });
	if(WQDLibrary* library = container.getLibrary())
		library->rekeyKPXSound(&container, &former);
	return true;
}

// After a failed container: whether the destination's volume can take nothing more (it is
// read-only, or has less room than the container needs), so that the containers left would
// fail the same way. The reason for the error text; empty when the volume may still take them.
std::string destinationRefusesMore(const FNPath& destinationPath, const WQDKPXSound& container, FailureCause& cause)
{
	// A folder the move was to make is not there yet: its volume is the nearest folder's that is.
	std::string folder(Core::parentPath(pathBytes(destinationPath)));
	struct statvfs volume;
	while(!folder.empty() && ::statvfs(folder.c_str(), &volume) != 0 && (errno == ENOENT || errno == ENOTDIR))
		folder = std::string(Core::parentPath(folder));
	if(folder.empty() || ::statvfs(folder.c_str(), &volume) != 0)
		return std::string();
	if(volume.f_flag & ST_RDONLY)
	{
		cause = FailureCause::kReadOnly;
		return "The destination cannot be written.";
	}
	// The helper writes as root, who may use the blocks kept back from other users.
	uint64 room = static_cast<uint64>(volume.f_bfree) * static_cast<uint64>(volume.f_frsize);
	uint64 needed = container.getFileSize() > 0 ? static_cast<uint64>(container.getFileSize()) : 0;
	if(room < needed)
	{
		cause = FailureCause::kFull;
		return "The destination is full.";
	}
	// Room for the bytes is no room for a file without a free inode (a volume that counts none,
	// as some do, has no such limit).
	if(volume.f_files > 0 && volume.f_ffree == 0)
	{
		cause = FailureCause::kFull;
		return "The destination is full: its volume has no room for another file (no free inodes).";
	}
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

// What stands in the way of the container's registration folder, as the error text names it;
// empty when nothing there tells why it takes no link.
std::string registrationFolderProblem(const WQDKPXSound& container, FailureCause& cause)
{
	IPtr<FNPath> folder = getRegistrationFolderForKPXSound(container, nullptr);
	return folder ? registrationFolderProblemAt(folder->getText8(), &cause) : std::string();
}

// What the error text says of a container that is not moved because it could not be
// registered at its destination, with why where the plan or what stands in the way tells.
constexpr const char* kCannotRegisterThere = "It could not be registered there.";
std::string cannotRegisterThere(FailureCause& cause, const WQDKPXSound& container, const KPXSoundLinkPlan* plan = nullptr)
{
	cause = FailureCause::kOther;
	const std::string problem = registrationFolderProblem(container, cause);
	if(!problem.empty())
		return "It could not be registered there: " + problem + ".";
	if(!plan || plan->failure.empty())
		return kCannotRegisterThere;
	std::string why = plan->failure;
	if(why[0] >= 'a' && why[0] <= 'z')
		why[0] = char(why[0] - 'a' + 'A');
	return std::string(kCannotRegisterThere) + " " + why + ".";
}

// What it says of a move the helper failed or never answered, when nothing else tells why.
constexpr const char* kHelperCouldNotMove = "The helper could not move it: its log says why.";
constexpr const char* kHelperDidNotAnswer = "The helper ended before it answered: the file stays where it was.";
constexpr const char* kNoFreeNameFits = "File of same name already exists at destination, and no free name beside it fits!";
// How often a move goes again under a free name after another process took the one it was to have
// between the look and the helper's act: each time, another mover of another run (at most nine
// of each) made a file under the name just found free.
constexpr int kTakenNameRounds = 32;

// A free name beside the path, claimed for the owner: nothing lies there, and no other mover of
// this run is about to make a file of that name; empty when no free name fits.
std::string claimFreeName(const std::string& path, const std::string& owner, ClaimedName& claim)
{
	auto claimedByAnother = [&owner](const std::string& candidate) { return ClaimedName::isClaimedByAnother(candidate, owner); };
	// Each round loses only to a mover that claimed the name since the look, or made its file
	// under it and let go of it since: once the name is held, nothing of this run comes there
	// but through this claim.
	for(int round = 0; round < 64; round++)
	{
		const std::string free = uniqueFreePath(path, claimedByAnother);
		if(free.empty())
			return free;
		ClaimedName claimed = ClaimedName::claim(free, owner);
		if(claimed && !somethingAt(free))
		{
			claim = std::move(claimed);
			return free;
		}
	}
	return std::string();
}

// The gate this run speaks to the helper through ended (it was killed alone): the helper may well
// go on, so its end is not the helper's.
constexpr const char* kGateEnded = "This run's gate to the helper ended before the helper answered: the file stays where it was.";
constexpr const char* kGateEndedBefore = "This run's gate to the helper ended: the KPX Sounds left stay where they are.";

// What it says of a move the helper did not answer as done, when nothing else tells why.
const char* unansweredMoveReason(bool answered)
{
	if(HelperGate::hasEnded())
		return kGateEnded;
	if(!answered && HelperGate::channel() >= 0)
	{
		// A gate killed alone closes its descriptors one by one, so the connection that went
		// silent may have closed before the channel shows its end. A question sent through the
		// gate settles it: a gate that lives takes it (and answers it, or closes it when the
		// helper is gone, its channel still open), while a dying gate can take nothing, and its
		// channel shows its end by the time the question comes back unanswered.
		int32 major = -1;
		int32 minor = -1;
		getHelperVersion(major, minor);
		if(major < 0 && HelperGate::hasEnded())
			return kGateEnded;
	}
	return answered ? kHelperCouldNotMove : kHelperDidNotAnswer;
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
	IPtr<FNPath> folder;
	if(useDefaultLocation)
		folder = getRegistrationFolderForKPXSound(container, nullptr);
	else if(destinationFolder)
		folder = owned(new FNPath(*destinationFolder));
	if(!folder)
		return IPtr<FNPath>();
	// Made from the bytes, not the text: a name that is no UTF-8 keeps them only so.
	std::string path = pathBytes(*folder);
	if(path.empty() || path.back() != '/')
		path += '/';
	return owned(new FNPath(path + name, FPath::kFile));
}

// Batched moves -----------------------------------------------------------

namespace {

// A container of a batch: the removals of its links, its move and then its registration at its
// destination, all in one exchange, so that it is never unregistered for longer than the
// helper takes to carry out the items of one container.
struct BatchedMove
{
	WQDKPXSound* container = nullptr;
	IPtr<FNPath> target;
	std::string sourceText;
	std::string destinationText;
	std::vector<Core::URI> oldLinks;
	// The registration at the destination.
	KPXSoundLinkPlan plan;
	// A link that is none of the container's own lies where its new link goes: it goes first.
	bool removesOtherLink = false;
	// Nothing was at the destination just before the move went out.
	bool destinationWasFree = false;
	// What lay at the source then: the container's file.
	PlacedItem sourceBefore;
	// Its file had left the source before the batch went out: nothing of it was sent.
	bool notSent = false;
	// Its file left the source for a place another run (or somebody else) chose, before or while
	// the batch went out.
	bool goneElsewhere = false;
	// Why it failed, when the places tell.
	std::string reason;
	FailureCause cause = FailureCause::kOther;
	bool moved = false;
	// Moved, then moved back, because it could not be registered at its destination.
	bool wentBack = false;
	// The helper, silent, did not end its move within the run's wait: it stays as the helper
	// leaves it.
	bool undecided = false;
	// Not moved because the helper refused it before queueing it (it had no room for the
	// user's moves): it goes again on its own.
	bool goesAgain = false;
	// The destination's name, this mover's until the batch has ended.
	ClaimedName destinationClaim;
	// For a move that failed: the link at its planned place is one the batch made.
	bool linkMadeByBatch = false;
	// The batch's items of this container, before the links no longer there are left out:
	// the removals of its links (in the order of oldLinks), then its move, then the removal of
	// the other link and the new link when it has them.
	std::vector<size_t> oldLinkItems;
	size_t moveItem = 0;
	size_t linkItem = SIZE_MAX;

	size_t itemCount() const
	{
		return oldLinks.size() + 1 + (removesOtherLink ? 1 : 0) + (plan.kind == KPXSoundLinkPlan::kMakeLink ? 1 : 0);
	}
};

BatchedMove prepareBatchedMove(WQDKPXSound* container, const IPtr<FNPath>& target, RegistrationFolderCache& folders,
                               bool knownFolderOnly = false)
{
	BatchedMove entry;
	entry.container = container;
	entry.target = target;
	entry.sourceText = container->getFileLocation().getFilePath();
	entry.destinationText = pathBytes(*target);
	entry.oldLinks = container->getLinkLocations();
	entry.plan = planKPXSoundLink(registrationAt(*container, entry.destinationText), nullptr, &folders, &entry.sourceText,
	                              knownFolderOnly);
	entry.removesOtherLink = entry.plan.kind == KPXSoundLinkPlan::kMakeLink && entry.plan.replaceEarlierLink &&
	                         std::none_of(entry.oldLinks.begin(), entry.oldLinks.end(),
	                                      [&](const Core::URI& link) { return link.getFilePath() == entry.plan.linkText; });
	return entry;
}

// A container of the next batch, planned while the batch before it was carried out.
struct PlannedAhead
{
	IPtr<FNPath> target;
	std::string destinationKey;
	BatchedMove entry;
	bool taken = false;
};

// The move's second thread, which plans the next batch while the helper carries one out. It is
// started once, for the first job, and ends with the mover's work.
class AheadPlanner
{
public:
	AheadPlanner() = default;
	~AheadPlanner() { stop(); }
	AheadPlanner(const AheadPlanner&) = delete;
	AheadPlanner& operator=(const AheadPlanner&) = delete;

	// Hands the job to the planner's thread; false (the job not run) when no thread could start.
	bool run(std::function<void()> next)
	{
		if(!thread)
		{
			auto body = Core::Detail::makeUniqueFunction<void()>([this] { loop(); });
			thread = Threading::Thread::create("LibraryPlanner", body);
			if(!thread)
				return false;
			thread->start();
		}
		std::lock_guard<std::mutex> guard(lock);
		job = std::move(next);
		busy = true;
		changed.notify_all();
		return true;
	}

	// Until the job handed over last has ended.
	void wait()
	{
		std::unique_lock<std::mutex> guard(lock);
		changed.wait(guard, [this] { return !busy; });
	}

private:
	void loop()
	{
		std::unique_lock<std::mutex> guard(lock);
		for(;;)
		{
			changed.wait(guard, [this] { return busy || ending; });
			if(!busy)
				return;
			std::function<void()> todo = std::move(job);
			guard.unlock();
			todo();
			guard.lock();
			busy = false;
			changed.notify_all();
		}
	}

	void stop()
	{
		if(!thread)
			return;
		{
			std::lock_guard<std::mutex> guard(lock);
			ending = true;
			changed.notify_all();
		}
		thread->join();
		thread.reset();
	}

	std::unique_ptr<Threading::Thread> thread;
	std::mutex lock;
	std::condition_variable changed;
	std::function<void()> job;
	bool busy = false;
	bool ending = false;
};

// Every place the batch's items touch, as the moves' checks compare them.
std::set<std::string> placesOf(const std::vector<BatchedMove>& batch)
{
	std::set<std::string> places;
	for(const BatchedMove& entry : batch)
	{
		places.insert(lowerAscii(entry.sourceText));
		places.insert(lowerAscii(entry.destinationText));
		for(const Core::URI& link : entry.oldLinks)
			places.insert(lowerAscii(link.getFilePath()));
		if(!entry.plan.linkText.empty())
			places.insert(lowerAscii(entry.plan.linkText));
	}
	return places;
}

// The container stays where it is, registered there: it could not be registered at the
// destination.
void refuseUnregistrableMove(LibraryMover& mover, const BatchedMove& entry)
{
	FailureCause cause = FailureCause::kOther;
	std::string text = "Move '" + entry.sourceText + "' to '" + std::string(Core::parentPath(entry.destinationText)) +
	                   "' failed!\n" + cannotRegisterThere(cause, *entry.container, &entry.plan);
	mover.setErrorText(text, cause);
	log("moveKPXSound FAILED:" + logText(text), 0);
}

// Registers each container at the path given with it, their links made in exchanges of a
// batch each; the links of a batch that got no answer are made one by one (making a link twice
// does no harm). A link to the place given with a container in formerPlaces (when not empty)
// is the container's own too: one made for a move that failed. Answers which of them are
// registered now.
std::vector<bool> registerBatchAt(const std::vector<std::pair<WQDKPXSound*, std::string>>& registrations,
                                  const std::vector<std::string>* formerPlaces = nullptr)
{
	std::vector<bool> registered(registrations.size(), false);
	RegistrationFolderCache folders;
	for(size_t first = 0; first < registrations.size();)
	{
		std::vector<KPXSoundLinkPlan> plans;
		std::vector<size_t> linkItems;
		std::vector<HelperBatchItem> items;
		std::set<std::string> plannedLinks;
		size_t end = first;
		for(; end < registrations.size() && items.size() + 2 <= HelperProtocol::kMaxBatchItems; end++)
		{
			WQDKPXSound& container = *registrations[end].first;
			RodaridInfo info = registrationAt(container, registrations[end].second);
			const std::string* former = formerPlaces && end < formerPlaces->size() && !(*formerPlaces)[end].empty()
			                                ? &(*formerPlaces)[end]
			                                : nullptr;
			KPXSoundLinkPlan planned = planKPXSoundLink(info, nullptr, &folders, former);
			// A second container for the same link is planned once the first one's link is made.
			if(planned.kind == KPXSoundLinkPlan::kMakeLink && !plannedLinks.insert(planned.linkText).second)
				break;
			plans.push_back(std::move(planned));
			linkItems.push_back(SIZE_MAX);
			if(plans.back().kind != KPXSoundLinkPlan::kMakeLink)
				continue;
			const KPXSoundLinkPlan& plan = plans.back();
			HelperBatchItem item;
			if(plan.replaceEarlierLink)
			{
				item.method = HelperMethod::deleteRodaridFile;
				item.path = plan.linkText;
				items.push_back(item);
			}
			item.method = HelperMethod::createLink;
			item.path = nativePathText(*info.path);
			item.secondPath = plan.linkText;
			linkItems.back() = items.size();
			items.push_back(item);
		}
		std::vector<HelperBatchResult> results;
		bool answered = items.empty() || helperBatch(items, results) == HelperBatchOutcome::kAnswered;
		for(size_t i = first; i < end; i++)
		{
			WQDKPXSound& container = *registrations[i].first;
			if(!answered)
			{
				registered[i] = registerAt(container, registrations[i].second);
				continue;
			}
			KPXSoundLinkPlan& plan = plans[i - first];
			bool made = linkItems[i - first] != SIZE_MAX && results[linkItems[i - first]].success;
			// Another run made something under its name meanwhile: it takes the next free one.
			if(!made)
			{
				const std::string* former = formerPlaces && i < formerPlaces->size() && !(*formerPlaces)[i].empty()
				                                ? &(*formerPlaces)[i]
				                                : nullptr;
				made = linkPastTakenNames(registrationAt(container, registrations[i].second), plan, nullptr, &folders, former);
			}
			std::vector<std::string> failedLinks;
			Core::URI link;
			bool linked = finishKPXSoundLink(plan, made, failedLinks, link);
			changeUnderLibraryLock(container, [&] { container.addLink(linked ? link : Core::URI(), true); });
			registered[i] = linked;
		}
		first = end;
	}
	return registered;
}

// A batch's exchange with the helper: the items sent for its containers, the room held for the
// moves the helper may queue, and the answer.
struct BatchExchange
{
	std::vector<size_t> sentIndex;
	std::vector<HelperBatchItem> sent;
	std::unique_ptr<HelperMoveRoom> room;
	HelperBatchCall call;
	HelperBatchOutcome outcome = HelperBatchOutcome::kNotSent;
	std::vector<HelperBatchResult> results;
	std::string refusal;
	FailureCause refusalCause = FailureCause::kOther;
	// The "moveKPXSound:" lines of its containers, logged when its answer is handled, so that a
	// batch sent while the one before it is handled still logs after it.
	std::vector<std::string> announced;
};

// Looks at each container's places just before its batch goes out and makes its items: the
// removals of its links, its move and its new link.
void prepareBatchExchange(std::vector<BatchedMove>& batch, BatchExchange& exchange)
{
	std::vector<HelperBatchItem> items;
	// The removals of links that are no links (any more) are not asked for.
	std::vector<bool> skipped;
	for(BatchedMove& entry : batch)
	{
		exchange.announced.push_back("moveKPXSound:" + logText(entry.sourceText));
		// A registration link where the container's file lay, or nothing: another run moved it
		// since it was planned. Its move must not take that link along, and nothing else of it is
		// done.
		entry.sourceBefore = placedAt(entry.sourceText);
		if(!entry.sourceBefore.present || (entry.sourceBefore.link && liesInRegistrations(entry.sourceText)))
		{
			entry.notSent = true;
			continue;
		}
		HelperBatchItem item;
		item.method = HelperMethod::deleteRodaridFile;
		entry.oldLinkItems.assign(entry.oldLinks.size(), 0);
		for(size_t i = entry.oldLinks.size(); i-- > 0;)
		{
			// Only a link goes: a recorded place that holds something else now is left alone.
			item.path = entry.oldLinks[i].getFilePath();
			entry.oldLinkItems[i] = items.size();
			skipped.push_back(Host::itemKind(item.path.c_str(), false) != Host::ItemKind::kLink);
			items.push_back(item);
		}
		if(beforeHelperMoveHook())
			beforeHelperMoveHook()(entry.sourceText, entry.destinationText);
		entry.destinationWasFree = !somethingAt(entry.destinationText);
		item.method = HelperMethod::moveRodaridFile;
		item.path = entry.sourceText;
		item.secondPath = entry.destinationText;
		item.doCopy = false;
		entry.moveItem = items.size();
		skipped.push_back(false);
		items.push_back(item);
		item.secondPath.clear();
		if(entry.removesOtherLink)
		{
			item.method = HelperMethod::deleteRodaridFile;
			item.path = entry.plan.linkText;
			skipped.push_back(false);
			items.push_back(item);
		}
		if(entry.plan.kind == KPXSoundLinkPlan::kMakeLink)
		{
			// The link's text is the destination's: the helper does not look at it, so the
			// link is made also while a copy across file systems still runs.
			item.method = HelperMethod::createLink;
			item.path = nativePathText(*entry.target);
			item.secondPath = entry.plan.linkText;
			entry.linkItem = items.size();
			skipped.push_back(false);
			items.push_back(item);
		}
	}
	exchange.sentIndex.assign(items.size(), SIZE_MAX);
	for(size_t i = 0; i < items.size(); i++)
		if(!skipped[i])
		{
			exchange.sentIndex[i] = exchange.sent.size();
			exchange.sent.push_back(std::move(items[i]));
		}

	// The moves the helper queues (all but its renames within one file system) count against its
	// bound for the user until they end: the batch waits for room for them, and holds it until it
	// has waited for their ends.
	std::map<std::string, dev_t> folderDevices;
	auto mayBeQueued = [&folderDevices](const BatchedMove& entry) {
		const std::string folder(Core::parentPath(entry.destinationText));
		auto known = folderDevices.find(folder);
		if(known == folderDevices.end())
		{
			struct stat info;
			known = folderDevices.emplace(folder, ::stat(folder.c_str(), &info) == 0 ? info.st_dev : dev_t(-1)).first;
		}
		return known->second == dev_t(-1) || known->second != entry.sourceBefore.device;
	};
	size_t queuedMoves = 0;
	for(const BatchedMove& entry : batch)
		queuedMoves += !entry.notSent && mayBeQueued(entry) ? 1 : 0;
	if(!exchange.sent.empty())
		exchange.room = std::make_unique<HelperMoveRoom>(queuedMoves);
}

// Sends the prepared batch; nothing to send when every container's file left before it went
// out. The session's other calls wait until its answer was taken with receiveBatchAnswer.
void sendBatchExchange(BatchExchange& exchange)
{
	HelperConnection::takeRefusal();
	exchange.outcome = exchange.sent.empty() ? HelperBatchOutcome::kAnswered : helperSendBatch(exchange.call, exchange.sent);
}

bool isBatchUnderWay(const BatchExchange& exchange)
{
	return !exchange.sent.empty() && exchange.outcome == HelperBatchOutcome::kAnswered && exchange.results.empty();
}

void receiveBatchAnswer(BatchExchange& exchange)
{
	if(isBatchUnderWay(exchange))
		exchange.outcome = helperReceiveBatch(exchange.call, exchange.results);
	exchange.refusal = HelperConnection::takeRefusal(&exchange.refusalCause);
}

// Whether the helper answered that every item of every container was carried out: each move
// done and each link removed or made, with nothing refused. Then nothing of the batch is to be
// mended, and handling its answer asks the helper nothing more.
bool wentAsAsked(const std::vector<BatchedMove>& batch, const BatchExchange& exchange)
{
	if(exchange.outcome != HelperBatchOutcome::kAnswered || !exchange.refusal.empty() ||
	   exchange.results.size() != exchange.sent.size())
		return false;
	for(const BatchedMove& entry : batch)
	{
		if(entry.notSent)
			return false;
		if(exchange.results[exchange.sentIndex[entry.moveItem]].value != HelperProtocol::kMoveDone)
			return false;
		if(entry.linkItem != SIZE_MAX && !exchange.results[exchange.sentIndex[entry.linkItem]].success)
			return false;
		for(size_t item : entry.oldLinkItems)
			if(exchange.sentIndex[item] != SIZE_MAX && !exchange.results[exchange.sentIndex[item]].success)
				return false;
	}
	return true;
}

// Ends the batch's containers as its answer tells: their links went, their files were moved
// (renamed within one file system, copied across two) and their new links made. Each container
// ends as moveKPXSound would leave it; when nothing was sent, moveKPXSound moves them one at a
// time. Each container moved is told as soon as its move is known to have ended (the copies of
// a batch end one after another); the containers that failed are put in failed, in order.
// asPlanned tells whether every container went as planned (moved and registered by the batch
// itself, with nothing to mend afterwards).
void handleBatchAnswer(LibraryMover& mover, std::vector<BatchedMove>& batch, BatchExchange& exchange,
                       std::vector<std::pair<WQDKPXSound*, IPtr<FNPath>>>& failed,
                       const std::function<void(const WQDKPXSound&)>& movedOne, bool& asPlanned, bool& movedByAnother)
{
	asPlanned = false;
	movedByAnother = false;
	LogBatch logBatch;
	for(const std::string& line : exchange.announced)
		log(line, 0);
	if(!exchange.refusal.empty())
		log("movefile refused: " + logText(exchange.refusal), 0);
	const HelperBatchOutcome outcome = exchange.outcome;
	const std::vector<HelperBatchResult>& results = exchange.results;
	const std::vector<size_t>& sentIndex = exchange.sentIndex;
	const std::string& refusal = exchange.refusal;
	const FailureCause refusalCause = exchange.refusalCause;
	std::unique_ptr<HelperMoveRoom>& room = exchange.room;
	if(outcome == HelperBatchOutcome::kNotSent)
	{
		room.reset();
		// Nothing happened yet (the helper was replaced by an older one): one at a time.
		for(const BatchedMove& entry : batch)
		{
			if(moveKPXSound(mover, *entry.container, *entry.target, false))
				movedOne(*entry.container);
			else
				failed.emplace_back(entry.container, entry.target);
		}
		return;
	}
	bool answered = outcome == HelperBatchOutcome::kAnswered;
	// A container whose move or link did not end as the batch asked.
	bool mended = !answered || !refusal.empty();
	// Without an answer no move id is known: the helper holds the user's moves lock from the
	// request until every move it queued has ended, and only then do the places tell; a batch
	// that a gate may still hand to the helper is undecided.
	const bool helperEnded = answered || (!mover.isHelperSilent() && exchange.call.lockTells && helperWaitForMovesToEnd());

	// Registered after the batch: those that stay where they were, there again, and those moved
	// whose link is not there (movedTo names their entries).
	std::vector<std::pair<WQDKPXSound*, std::string>> registrations;
	std::vector<BatchedMove*> movedTo;
	std::vector<std::string> formerPlaces;
	for(BatchedMove& entry : batch)
	{
		WQDKPXSound& container = *entry.container;
		if(entry.notSent)
		{
			// A registration link in its place tells that another run moves the library.
			movedByAnother = movedByAnother || entry.sourceBefore.link;
			entry.goneElsewhere = true;
			mover.noteTakenByAnother();
			entry.reason = reasonOfFailedMove(MoveEnd::kGoneElsewhere, entry.sourceText, entry.destinationText, false, entry.cause);
			log("movefile FAILED:" + logText("move '" + entry.sourceText + "' -> '" + entry.destinationText + "': " + entry.reason), 0);
			continue;
		}
		// The links whose removal failed and that are still there register it where it lies; the
		// batch's new link in the place of one is none of them.
		std::vector<Core::URI> keptLinks;
		for(size_t i = 0; i < entry.oldLinks.size(); i++)
		{
			size_t at = sentIndex[entry.oldLinkItems[i]];
			const Core::URI& link = entry.oldLinks[i];
			bool ok = at == SIZE_MAX ? Host::itemKind(link.getFilePath().c_str(), false) == Host::ItemKind::kNone
			                         : answered && results[at].success;
			logFileResult("  removeKPXSoundLink ", link, ok);
			if(!ok && Host::itemKind(link.getFilePath().c_str(), false) == Host::ItemKind::kLink &&
			   !(link.getFilePath() == entry.plan.linkText && hasPlannedLink(entry.plan)))
				keptLinks.push_back(link);
		}
		changeUnderLibraryLock(container, [&] {
			container.addLink(Core::URI(), true);
			for(const Core::URI& link : keptLinks)
				container.addLink(link, false);
		});

		// Refused before it was queued (the helper's bound for the user, reached by another run's
		// moves or by ours before the helper counted them as ended).
		bool refusedUnqueued = false;
		entry.undecided = !helperEnded;
		if(answered)
		{
			const HelperBatchResult& result = results[sentIndex[entry.moveItem]];
			// A helper found silent for the run's whole wait is not waited for again, move by move.
			const HelperMoveEnd end = result.value == HelperProtocol::kMoveDone      ? HelperMoveEnd::kDone
			                          : result.value != HelperProtocol::kMovePending ? HelperMoveEnd::kEnded
			                          : mover.isHelperSilent()                       ? HelperMoveEnd::kUndecided
			                                                                         : helperWaitForMoveEnd(result.moveId);
			entry.moved = end == HelperMoveEnd::kDone;
			entry.undecided = end == HelperMoveEnd::kUndecided;
			refusedUnqueued = result.moveId == HelperProtocol::kNoMoveId;
		}
		std::string moveText = "move '" + entry.sourceText + "' -> '" + entry.destinationText + "'";
		if(entry.undecided)
		{
			// Nothing of it is looked at, removed or registered anew: the link the batch made at
			// its destination names where the helper's move takes it.
			log("movefile undecided (the helper does not answer):" + logText(moveText), 0);
			mover.noteUndecided(!answered || entry.plan.kind != KPXSoundLinkPlan::kMakeLink ||
			                    (entry.linkItem != SIZE_MAX && results[sentIndex[entry.linkItem]].success));
			mended = true;
			continue;
		}
		// As for a single move: a copy left by a move cut short goes again, and a move whose
		// answer was lost happened when the file is there and not here.
		MoveEnd end = entry.moved ? MoveEnd::kMoved
		                          : lookWhereItWent(entry.sourceBefore, entry.sourceText, entry.destinationText,
		                                            entry.destinationWasFree, false, moveText);
		if(!entry.moved && end == MoveEnd::kMoved)
		{
			log("movefile reply lost; the file was moved:" + logText(moveText), 0);
			entry.moved = true;
			mended = true;
		}
		else
			log(std::string("movefile ") + (entry.moved ? "ok:" : "FAILED:") + logText(moveText), 0);
		if(!entry.moved)
		{
			entry.reason = reasonOfFailedMove(end, entry.sourceText, entry.destinationText, entry.destinationWasFree, entry.cause);
			if(entry.reason.empty())
				entry.reason = unansweredMoveReason(answered);
			// The helper had no room for it, or another process (another run, another user's) made
			// something under the name it was to have, found free when the batch was planned: it
			// goes again on its own once the batch has ended, under a free name where the one it
			// was to have is taken now.
			entry.goesAgain = end == MoveEnd::kNotMoved && refusal.empty() && (refusedUnqueued || somethingAt(entry.destinationText));
		}
		if(end == MoveEnd::kGoneElsewhere)
		{
			// Its file lies where it cannot be registered from here: nothing is registered for it.
			// The gate's refusal of what now lies at the source (another run's link) is no reason
			// of its own: the file had left.
			mended = true;
			entry.goneElsewhere = true;
			entry.reason = reasonOfFailedMove(end, entry.sourceText, entry.destinationText, entry.destinationWasFree, entry.cause);
			mover.noteTakenByAnother();
			movedByAnother = movedByAnother || (placedAt(entry.sourceText).link && liesInRegistrations(entry.sourceText));
			continue;
		}
		if(!entry.moved)
		{
			// Still registered by a link the batch did not remove: nothing more is registered
			// for it, so a refused run leaves no link of its own.
			if(!keptLinks.empty())
				continue;
			// A new link the batch made before the move failed leads nowhere of the container's:
			// the registration at the source takes its place. A link there that the batch did not
			// make is somebody else's registration (another run's of the file now at the
			// destination), and stays.
			entry.linkMadeByBatch = answered ? entry.linkItem != SIZE_MAX && results[sentIndex[entry.linkItem]].success
			                                 : !somethingAt(entry.destinationText);
			registrations.emplace_back(&container, entry.sourceText);
			formerPlaces.resize(registrations.size());
			if(entry.linkMadeByBatch)
				formerPlaces.back() = entry.destinationText;
			continue;
		}
		movedOne(container);
		Core::URI destination = Core::URI::fromPath(entry.destinationText);
		const Core::URI former = container.getFileLocation();
		changeUnderLibraryLock(container, [&] { container.setFileLocation(destination); });
		if(WQDLibrary* library = container.getLibrary())
			library->rekeyKPXSound(&container, &former);
		// Without an answer a link in place is the one asked for. A link not made while the batch
		// ran (its place still held the container's own file while its copy ran, or the folder
		// had no room) is asked for again now that the batch's moves have ended.
		bool made = answered && entry.linkItem != SIZE_MAX && results[sentIndex[entry.linkItem]].success;
		if(entry.plan.kind == KPXSoundLinkPlan::kMakeLink && !made && !hasPlannedLink(entry.plan))
		{
			registrations.emplace_back(&container, entry.destinationText);
			movedTo.resize(registrations.size(), nullptr);
			movedTo.back() = &entry;
			continue;
		}
		std::vector<std::string> failedLinks;
		Core::URI link;
		finishKPXSoundLink(entry.plan, true, failedLinks, link);
		changeUnderLibraryLock(container, [&] { container.addLink(link, true); });
	}
	// Every move of the batch has ended.
	room.reset();
	movedTo.resize(registrations.size(), nullptr);
	std::vector<bool> registered = registerBatchAt(registrations, &formerPlaces);
	// A container that cannot be registered at its destination goes back and is registered where
	// it was, as if it had not been moved; one that cannot go back stays unregistered, and the
	// mover says where.
	std::vector<std::pair<WQDKPXSound*, std::string>> wentBack;
	for(size_t i = 0; i < registrations.size(); i++)
	{
		if(registered[i])
			continue;
		BatchedMove* entry = movedTo[i];
		if(entry && putBackUnregistrable(mover, *entry->container, entry->destinationText, entry->sourceText))
		{
			entry->moved = false;
			entry->wentBack = true;
			wentBack.emplace_back(entry->container, entry->sourceText);
			continue;
		}
		mover.noteUnregistered(registrations[i].second);
	}
	std::vector<bool> registeredBack = registerBatchAt(wentBack);
	for(size_t i = 0; i < wentBack.size(); i++)
		if(!registeredBack[i])
			mover.noteUnregistered(wentBack[i].second);
	for(const BatchedMove& entry : batch)
	{
		if(entry.moved)
		{
			log("moveKPXSound OK:" + logText(entry.destinationText), 0);
			continue;
		}
		if(entry.undecided)
			continue;
		// A link the batch made for a move that did not happen names nothing of the container's:
		// unless its registration took that place again, it goes.
		const std::vector<Core::URI> links = entry.container->getLinkLocations();
		if(!entry.notSent && entry.linkMadeByBatch && hasPlannedLink(entry.plan) &&
		   std::none_of(links.begin(), links.end(), [&](const Core::URI& link) { return link.getFilePath() == entry.plan.linkText; }))
		{
			bool removed = helperDeleteFile(FNPath(entry.plan.linkText, FPath::kFile), false);
			logFileResult("  removeKPXSoundLink ", Core::URI::fromPath(entry.plan.linkText), removed);
		}
		mended = true;
		if(entry.goesAgain && !entry.wentBack)
		{
			log("moveKPXSound goes again on its own:" + logText(entry.sourceText), 0);
			if(moveKPXSound(mover, *entry.container, *entry.target, false))
				movedOne(*entry.container);
			else
				failed.emplace_back(entry.container, entry.target);
			continue;
		}
		// A file that left for another run's place is why, whatever the gate said of what lies at
		// the source now.
		const bool ownReason = refusal.empty() || entry.goneElsewhere;
		FailureCause cause = ownReason ? entry.cause : refusalCause;
		const std::string reason = entry.wentBack ? cannotRegisterThere(cause, *entry.container) : ownReason ? entry.reason : refusal;
		std::string text = "Move '" + entry.sourceText + "' to '" + std::string(Core::parentPath(entry.destinationText)) +
		                   "' failed!\n" + reason;
		mover.setErrorText(text, cause);
		log("moveKPXSound FAILED:" + logText(text), 0);
		failed.emplace_back(entry.container, entry.target);
	}
	asPlanned = !mended && registrations.empty();
}

} // namespace

void registerWhereTheyLie(const std::vector<WQDKPXSound*>& containers, LibraryMover* mover)
{
	std::vector<std::pair<WQDKPXSound*, std::string>> registrations;
	std::set<const WQDKPXSound*> seen;
	// Content in a factory folder is registered where it lies without a link: it needs nothing,
	// whatever stands in the way of its registration folder.
	for(WQDKPXSound* container : containers)
		if(container && container->getLinkLocations().empty() && !isFactoryRodaridLocationURI(container->getFileLocation()) &&
		   seen.insert(container).second)
			registrations.emplace_back(container, container->getFileLocation().getFilePath());
	if(registrations.empty())
		return;
	LogBatch logBatch;
	std::vector<bool> registered = registerBatchAt(registrations);
	for(size_t i = 0; i < registrations.size(); i++)
		if(!registered[i] && mover)
			mover->noteUnregistered(registrations[i].second);
}

// Mover ---------------------------------------------------------------------------------------

LibraryMover::LibraryMover(WQDLibrary& library, FNPath* destination, bool toDefaultLocation,
                           const NewLocations* newLocations, bool copy)
: totalSize(static_cast<uint64>(library.getTotalSize())), library(library), destination(destination),
  toDefaultLocation(toDefaultLocation), copy(copy), claimOwner("mover " + std::to_string(++moversMade()))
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

FailureCause LibraryMover::getErrorCause() const
{
	std::lock_guard<std::mutex> guard(errorLock);
	return errorCause;
}

void LibraryMover::setErrorText(const std::string& text, FailureCause cause)
{
	std::lock_guard<std::mutex> guard(errorLock);
	errorText = text;
	errorCause = cause;
}

void LibraryMover::noteUnregistered(const std::string& path)
{
	std::lock_guard<std::mutex> guard(errorLock);
	unregisteredCount++;
	std::string folder(Core::parentPath(path));
	if(std::find(unregisteredFolders.begin(), unregisteredFolders.end(), folder) == unregisteredFolders.end())
		unregisteredFolders.push_back(std::move(folder));
}

void LibraryMover::reportUnregistered()
{
	std::lock_guard<std::mutex> guard(errorLock);
	if(unregisteredCount == 0)
		return;
	// The containers named, not the library: its others are registered, and it stays listed.
	std::string text = std::to_string(unregisteredCount) + (unregisteredCount == 1 ? " KPX Sound" : " KPX Sounds") +
	                   " of the library " + library.getName() + " could not be registered where " +
	                   (unregisteredCount == 1 ? "it lies" : "they lie") + ".\nIts files lie in ";
	for(size_t i = 0; i < unregisteredFolders.size(); i++)
		text += (i == 0 ? "'" : i + 1 == unregisteredFolders.size() ? "' and '" : "', '") + unregisteredFolders[i];
	text += "'.";
	log("LibraryMover FAILED: " + text, 0);
	errorText = errorText.empty() ? text : errorText + "\n\n" + text;
}

void LibraryMover::reportNotMoved(size_t count)
{
	// One is named by the error text already.
	if(count < 2)
		return;
	std::lock_guard<std::mutex> guard(errorLock);
	const std::string text = std::to_string(count) + " KPX Sounds of the library " + library.getName() + " were not moved.";
	log("LibraryMover FAILED: " + logText(text), 0);
	errorText = errorText.empty() ? text : errorText + "\n\n" + text;
}

std::string LibraryMover::getNoteText() const
{
	std::lock_guard<std::mutex> guard(errorLock);
	return noteText;
}

void LibraryMover::noteKeptInItsPlace(const std::string& path)
{
	std::lock_guard<std::mutex> guard(errorLock);
	keptInTheirPlace.push_back(path);
}

namespace {

// The containers' paths in a note: the one, or how many and in which folders.
std::string namedPlaces(const std::vector<std::string>& paths, const std::string& one, const std::string& several)
{
	if(paths.size() == 1)
		return one + " '" + paths.front() + "'";
	std::vector<std::string> folders;
	for(const std::string& path : paths)
		if(std::string folder(Core::parentPath(path)); std::find(folders.begin(), folders.end(), folder) == folders.end())
			folders.push_back(std::move(folder));
	std::string text = std::to_string(paths.size()) + " " + several + " in ";
	for(size_t i = 0; i < folders.size(); i++)
		text += (i == 0 ? "'" : i + 1 == folders.size() ? "' and '" : "', '") + folders[i];
	return text + "'";
}

} // namespace

void LibraryMover::noteWhatStays()
{
	std::vector<std::string> notes;
	if(!leftToOwners.empty())
		notes.push_back(namedPlaces(leftToOwners, "The KPX Sound", "KPX Sounds") + " of the library " + library.getName() +
		                (leftToOwners.size() == 1 ? " is another user's (or root's): this run leaves it where it is, for its owner to move."
		                                          : " are other users' (or root's): this run leaves them where they are, for their "
		                                            "owners to move."));
	std::lock_guard<std::mutex> guard(errorLock);
	if(!keptInTheirPlace.empty())
		notes.push_back(namedPlaces(keptInTheirPlace, "The KPX Sound", "KPX Sounds") + " of the library " + library.getName() +
		                (keptInTheirPlace.size() == 1 ? " stays where it was, unregistered: a copy at least as new at its destination "
		                                                "is registered in its place."
		                                              : " stay where they were, unregistered: copies at least as new at their "
		                                                "destination are registered in their place."));
	for(const std::string& note : notes)
	{
		log("LibraryMover: " + logText(note), 0);
		noteText += (noteText.empty() ? "" : "\n\n") + note;
	}
}

void LibraryMover::noteTakenByAnother()
{
	std::lock_guard<std::mutex> guard(errorLock);
	takenByAnother++;
}

void LibraryMover::reportTakenByAnother()
{
	std::lock_guard<std::mutex> guard(errorLock);
	if(takenByAnother == 0)
		return;
	const bool one = takenByAnother == 1;
	std::string text = std::to_string(takenByAnother) + (one ? " KPX Sound" : " KPX Sounds") + " of the library " +
	                   library.getName() + (one ? " was" : " were") +
	                   " taken by another run (or somebody else) meanwhile: " + (one ? "it lies" : "they lie") +
	                   " where that run put " + (one ? "it" : "them") + ", not where this run was to.";
	log("LibraryMover FAILED: " + text, 0);
	errorText = errorText.empty() ? text : errorText + "\n\n" + text;
}

void LibraryMover::noteUndecided(bool registeredAtDestination)
{
	std::lock_guard<std::mutex> guard(errorLock);
	undecided++;
	undecidedUnregistered += registeredAtDestination ? 0 : 1;
	helperSilent = true;
}

void LibraryMover::reportUndecided()
{
	std::lock_guard<std::mutex> guard(errorLock);
	if(undecided == 0)
		return;
	const bool one = undecided == 1;
	// A gate that ended asks nothing: the helper's hold on the moves told that it did not go on.
	std::string text = (HelperGate::hasEnded() ? "This run's gate to the helper ended, and the helper has not gone on for "
	                                           : "The helper has not answered for ") +
	                   helperLateWaitText() + " (it is stopped or starved of processor time): it has not ended the move of " +
	                   std::to_string(undecided) +
	                   (one ? " KPX Sound" : " KPX Sounds") + " of the library " + library.getName() + ". This run leaves " +
	                   (one ? "it" : "them") + " as the helper's move leaves " + (one ? "it" : "them") + ", ";
	if(undecidedUnregistered == 0)
		text += "registered where the move takes " + std::string(one ? "it" : "them");
	else if(undecidedUnregistered == undecided)
		text += "registered nowhere";
	else
		text += std::to_string(undecidedUnregistered) + " of them registered nowhere";
	text += ", and the next run settles " + std::string(one ? "it" : "them") +
	        ". The containers left stay where they are.";
	log("LibraryMover FAILED: " + text, 0);
	errorText = errorText.empty() ? text : errorText + "\n\n" + text;
	errorCause = FailureCause::kUndecided;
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
		setErrorText("Moving " + library.getName() + " failed!\nThe privileged helper is not available.", FailureCause::kOther);
		log("LibraryMover FAILED: the privileged helper is not available", 0);
		finish();
		return;
	}
	workList.clear();
	bytesDone = 0;
	leftToOwners.clear();
	movingPlaces.clear();
	// The containers this run moves. A user's run of a library that holds containers of the user's
	// moves the user's own alone: another user's (or root's) container of it, one put into its
	// folder or one that shares its maker and content set elsewhere, is its owner's to move, and
	// stays where it is; it fails nothing of the user's. A run with none of its own to move tries
	// them all, and the gate says why it may not.
	const std::set<const WQDKPXSound*> others = leftToTheirOwners(library);
	const bool root = ::getuid() == 0;
	library.forEachKPXSoundMutable([&](WQDKPXSound* container) {
		if(destinationOf(*container))
		{
			if(others.count(container))
			{
				leftToOwners.push_back(container->getFileLocation().getFilePath());
				bytesDone += container->getFileSize() > 0 ? static_cast<uint64>(container->getFileSize()) : 0;
				return false;
			}
			if(root)
				movingPlaces[LibraryRunLock::ownerOf(*container)].push_back(container->getFileLocation().getFilePath());
		}
		workList.push_back(container);
		return false;
	});
	// Two runs that move one container at once would split its library between their destinations.
	// Root's run looked at the owners of what it moves just now: the lock takes them from there.
	std::set<long> movingOwners;
	for(const auto& [owner, places] : movingPlaces)
		if(owner >= 0)
			movingOwners.insert(owner);
	runLock = std::make_unique<LibraryRunLock>(library, std::move(movingOwners));
	if(!runLock->refusal().empty())
	{
		const std::string reason = runLock->refusal();
		runLock.reset();
		leftToOwners.clear();
		setErrorText("Moving " + library.getName() + " failed!\n" + reason, FailureCause::kOther);
		log("LibraryMover FAILED: " + logText(reason), 0);
		finish();
		return;
	}
	finished = false;
	auto body = Core::Detail::makeUniqueFunction<void()>([this] { work(); });
	worker = Threading::Thread::create("LibraryMover", body);
	if(!worker)
	{
		runLock.reset();
		setErrorText("Moving " + library.getName() + " failed!\nNo thread could be started.", FailureCause::kOther);
		finish();
		return;
	}
	worker->start();
}

IPtr<FNPath> LibraryMover::destinationOf(const WQDKPXSound& container) const
{
	// A container that may not move stays in a system folder unless it is listed.
	const bool notMovable = container.getDenyMove();
	if(notMovable && getSystemFolderKind(container.getFileLocation()) && !newLocations.count(&container))
		return IPtr<FNPath>();
	return getDestinationPath(container, destination, notMovable || toDefaultLocation,
	                          newLocations.empty() ? nullptr : &newLocations);
}

void LibraryMover::work()
{
	finished = false;
	// Root moves a user's containers: a run of that user's that died with its gate may have left
	// the helper moving them, and what this run looked at may be moving still. Only the helper's
	// moves that touch them count: such a move holds the folder a container lies in, or the
	// container itself. The library is left as it is then, for a run that looks at it once those
	// moves have ended, rather than waited for: the user could keep moves going for as long as
	// they like. Moves of the user's elsewhere (any user's copies of their own) hold nobody back.
	std::string movingFor;
	for(long owner : runLock->owners())
		if(owner > 0 && movingFor.empty() && LockFile::helperMovesTouch(static_cast<uid_t>(owner), movingPlaces[owner]))
			movingFor = LockFile::userText(owner);
	// The library's lock keeps another run from moving it now, not from having moved it while
	// this run looked at it: a container whose file lay in the local content folder, and whose
	// place holds a registration link now, went with another run's move. Moving on from such a
	// view would split the library between that run's destination and this one's.
	const std::string rodarid = getDefaultRodaridPath();
	const bool movedMeanwhile = std::any_of(workList.begin(), workList.end(), [&rodarid](const WQDKPXSound* container) {
		const std::string at = container->getFileLocation().getFilePath();
		struct stat info;
		return liesInRegistrations(at, rodarid) && ::lstat(at.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
	});
	if(movedMeanwhile || !movingFor.empty())
	{
		const std::string reason =
		    movedMeanwhile ? "Another run (or somebody else) moved the library " + library.getName() +
		                         " since this run looked at it: this run leaves it as it is."
		                   : "This run looked at the library " + library.getName() +
		                         " while the helper still moves content of an earlier run of " + movingFor +
		                         ": this run leaves it as it is, for a run that looks at it once those moves have ended.";
		setErrorText("Moving " + library.getName() + " failed!\n" + reason, FailureCause::kOther);
		log("LibraryMover FAILED: " + logText(reason), 0);
		runLock.reset();
		finish();
		return;
	}
	// Every helper call of this move goes over one connection, which is closed before the next
	// mover may start: movers at once are bounded by the connections they hold.
	std::optional<HelperSession> session(std::in_place);
	bool holdsSemaphore = false;
	// A failed container whose destination can take nothing more fails every container left:
	// they stay where they are, registered there, and the move ends.
	auto stopsTheMove = [this](const FNPath& target, const WQDKPXSound& container) {
		FailureCause cause = FailureCause::kOther;
		std::string reason = destinationRefusesMore(target, container, cause);
		if(reason.empty())
			return false;
		// A failed file move has no reason of its own yet ("... failed!\n"), or only the helper's
		// failure, which this one explains.
		std::string text = getErrorText();
		const std::string generic = kHelperCouldNotMove;
		if(text.size() >= generic.size() && text.compare(text.size() - generic.size(), generic.size(), generic) == 0)
			text.resize(text.size() - generic.size());
		if(!text.empty() && text.back() == '\n')
			setErrorText(text + reason, cause);
		log("LibraryMover stopped: " + logText(reason) + " The containers left stay where they are.", 0);
		return true;
	};
	// Moves to a free place are gathered and done in batches, when the helper takes them (it
	// renames within one file system and copies across two, one container after another);
	// anything else goes one container at a time, in order.
	std::optional<bool> batches;
	// The destination folder last found ready: a library's containers mostly share one.
	std::string readyFolder;
	RegistrationFolderCache registrationFolders;
	std::vector<BatchedMove> batch;
	// The batch's destinations, as the moves' checks compare them, and its new links: a second
	// container for one of them must find the first there, as a move of its own does, so the
	// batch goes first.
	std::set<std::string> batchDestinations;
	std::set<std::string> batchLinks;
	size_t batchItems = 0;
	// Containers that were to move and were not tried (a failed move registers its container
	// where it stays by itself).
	std::vector<WQDKPXSound*> leftBehind;
	// Where each container this mover moved lies, as it lay just after its move: another run
	// whose view of the library was taken later moves it on from there, and this mover then has
	// not moved it after all.
	std::vector<std::pair<std::string, PlacedItem>> placed;
	auto notePlaced = [&placed](const WQDKPXSound& container) {
		std::string at = container.getFileLocation().getFilePath();
		PlacedItem item = placedAt(at);
		placed.emplace_back(std::move(at), item);
	};
	auto sizeOf = [](const WQDKPXSound& container) {
		return container.getFileSize() > 0 ? static_cast<uint64>(container.getFileSize()) : uint64(0);
	};
	// The containers from first on as the next batch would take them, planned on a second thread
	// while the helper carries out the batch whose places are busy. Only plans that nothing of
	// that batch can change are made, with nothing made or logged on the way: every place looked
	// at lies outside the batch, the destination's folder is the one found ready, the registration
	// folder is known and nothing is at the link's place. It stops at the first container that
	// does not qualify, and where the batch would have to go out.
	// whole tells whether the plans make a whole batch: they end where the batch is full or the
	// work list ends.
	auto planAhead = [this](size_t first, const std::string& folder, const std::set<std::string>& busy,
	                        RegistrationFolderCache& folders, bool& whole) {
		whole = false;
		std::vector<PlannedAhead> ahead;
		std::set<std::string> destinations;
		std::set<std::string> links;
		size_t items = 0;
		std::string knownFolder = folder;
		for(size_t index = first; index < workList.size() && !stopRequest.load(); index++)
		{
			WQDKPXSound* container = workList[index];
			if(container->getDenyMove())
				break;
			if(!newLocations.empty())
			{
				auto location = newLocations.find(container);
				if(location == newLocations.end() || location->second.isEmpty())
					break;
			}
			IPtr<FNPath> target =
			    getDestinationPath(*container, destination, false, newLocations.empty() ? nullptr : &newLocations);
			if(!target)
				break;
			const std::string destinationText = pathBytes(*target);
			std::string destinationKey = lowerAscii(destinationText);
			// Held before it is looked at: no other mover of this run comes there meanwhile.
			ClaimedName destinationClaim = ClaimedName::claim(destinationText, claimOwner);
			if(!destinationClaim || busy.count(destinationKey) || destinations.count(destinationKey) ||
			   Core::parentPath(destinationText) != folder || !isBatchableMove(*container, *target, &knownFolder))
				break;
			BatchedMove entry = prepareBatchedMove(container, target, folders, true);
			entry.destinationClaim = std::move(destinationClaim);
			const KPXSoundLinkPlan& plan = entry.plan;
			if(plan.kind == KPXSoundLinkPlan::kFailed || busy.count(lowerAscii(entry.sourceText)) ||
			   std::any_of(entry.oldLinks.begin(), entry.oldLinks.end(),
			               [&](const Core::URI& link) { return busy.count(lowerAscii(link.getFilePath())) != 0; }))
				break;
			if(plan.kind == KPXSoundLinkPlan::kMakeLink &&
			   (plan.replaceEarlierLink || Core::fileName(plan.linkText) != Core::fileName(destinationText) ||
			    links.count(plan.linkText) || busy.count(lowerAscii(plan.linkText))))
				break;
			if(items + entry.itemCount() > HelperProtocol::kMaxBatchItems)
			{
				whole = true;
				break;
			}
			items += entry.itemCount();
			destinations.insert(destinationKey);
			if(plan.kind == KPXSoundLinkPlan::kMakeLink)
				links.insert(plan.linkText);
			PlannedAhead planned;
			planned.target = target;
			planned.destinationKey = std::move(destinationKey);
			planned.entry = std::move(entry);
			ahead.push_back(std::move(planned));
			whole = index + 1 == workList.size() && !stopRequest.load();
		}
		return ahead;
	};
	// The containers that were to move and were not moved (failed, or left when the move stopped
	// on a failure).
	size_t notMoved = 0;
	// This run's gate to the helper ended while it moved.
	bool gateEnded = false;
	size_t next = 0;
	AheadPlanner planner;
	// The next batch's first containers, planned while the helper carries a batch out; they are
	// the plans made after that batch had ended, and hold until another batch goes out.
	std::vector<PlannedAhead> plannedAhead;
	size_t plannedFrom = 0;
	auto plannedAt = [&](size_t index) -> PlannedAhead* {
		if(index < plannedFrom || index - plannedFrom >= plannedAhead.size())
			return nullptr;
		PlannedAhead& planned = plannedAhead[index - plannedFrom];
		return planned.taken ? nullptr : &planned;
	};
	// Carries out the gathered batch. With mayGoOn, when the helper answers that the batch went
	// as asked and the containers after it were planned meanwhile as a whole batch (it is full,
	// or the work list ends), that next batch goes out at once, before this one's answer is
	// handled, so that the helper works on it meanwhile, and the containers after it are planned
	// meanwhile too; and so on while that holds. next is then the first container after the
	// batches carried out, which go in order, each ended as if it had gone out alone.
	auto flush = [&](bool mayGoOn) {
		if(batch.empty())
			return false;
		std::unique_ptr<BatchExchange> sentAhead;
		bool stopped = false;
		// The plans of the containers after the batch under way, made on the planner's thread
		// while the helper carries that batch out.
		std::vector<PlannedAhead> ahead;
		bool aheadWhole = false;
		std::set<std::string> busy;
		bool planning = false;
		auto planAfter = [&](const std::vector<BatchedMove>& underWay, size_t first) {
			if(copy || first >= workList.size() || readyFolder.empty() || toDefaultLocation || stopRequest.load() ||
			   (newLocations.empty() && !destination))
				return;
			busy = placesOf(underWay);
			planning = planner.run([&, first, folder = readyFolder] {
				ahead = planAhead(first, folder, busy, registrationFolders, aheadWhole);
			});
		};
		for(;;)
		{
			plannedAhead.clear();
			std::vector<std::pair<WQDKPXSound*, IPtr<FNPath>>> failed;
			std::unique_ptr<BatchExchange> exchange = std::move(sentAhead);
			if(!exchange)
			{
				exchange = std::make_unique<BatchExchange>();
				prepareBatchExchange(batch, *exchange);
				sendBatchExchange(*exchange);
				if(isBatchUnderWay(*exchange))
					planAfter(batch, next);
			}
			receiveBatchAnswer(*exchange);
			std::vector<PlannedAhead> planned;
			bool plannedWhole = false;
			auto takePlans = [&] {
				if(planning)
					planner.wait();
				planning = false;
				planned = std::move(ahead);
				ahead.clear();
				plannedWhole = aheadWhole;
				aheadWhole = false;
			};
			// Only a batch that went as asked may have the next one follow at once; the plans of
			// any other are made while its answer is handled.
			const bool mayFollow = mayGoOn && !stopped && !stopRequest.load() && wentAsAsked(batch, *exchange);
			if(mayFollow)
				takePlans();
			// The next batch, sent while this one's answer is handled: every move of this one has
			// ended, so its room goes first. Nothing of this batch's places changes meanwhile: its
			// handling only looks at them.
			std::vector<BatchedMove> following;
			if(mayFollow && plannedWhole && !planned.empty())
			{
				exchange->room.reset();
				for(PlannedAhead& plan : planned)
					following.push_back(std::move(plan.entry));
				planned.clear();
				sentAhead = std::make_unique<BatchExchange>();
				prepareBatchExchange(following, *sentAhead);
				sendBatchExchange(*sentAhead);
				if(isBatchUnderWay(*sentAhead))
					planAfter(following, next + following.size());
			}
			bool asPlanned = false;
			bool movedByAnother = false;
			handleBatchAnswer(*this, batch, *exchange, failed, [&](const WQDKPXSound& container) { bytesDone += sizeOf(container); },
			                  asPlanned, movedByAnother);
			exchange.reset();
			if(!mayFollow)
				takePlans();
			for(const BatchedMove& entry : batch)
				if(entry.container->getFileLocation().getFilePath() != entry.sourceText)
					notePlaced(*entry.container);
			if(asPlanned && !sentAhead)
			{
				plannedAhead = std::move(planned);
				plannedFrom = next;
			}
			batch.clear();
			batchDestinations.clear();
			batchLinks.clear();
			batchItems = 0;
			// Another run moves the library as well: the containers left are its to move, and stay
			// where they are for now. A helper that stays silent takes no more either.
			if(isHelperSilent())
			{
				log("LibraryMover stopped: the helper does not answer. The containers left stay where they are.", 0);
				notMoved += failed.size();
				stopped = true;
			}
			else if(movedByAnother)
			{
				log("LibraryMover stopped: its containers are being moved by another run. The containers left stay where they are.", 0);
				stopped = true;
			}
			else
			{
				notMoved += failed.size();
				stopped = stopped || (!failed.empty() && stopsTheMove(*failed.front().second, *failed.front().first));
			}
			if(!sentAhead)
				return stopped;
			// The batch under way is ended like any other, whatever this one's end says.
			next += following.size();
			batch = std::move(following);
		}
	};
	for(; next < workList.size(); next++)
	{
		WQDKPXSound* container = workList[next];
		// The gate this run reaches the helper through ended: nothing more can be asked.
		if(HelperGate::hasEnded() && !gateEnded)
		{
			gateEnded = true;
			log("LibraryMover stopped: this run's gate to the helper ended. The containers left stay where they are.", 0);
			if(getErrorText().empty())
				setErrorText("Moving " + library.getName() + " failed!\n" + kGateEndedBefore, FailureCause::kOther);
			for(const BatchedMove& entry : batch)
				leftBehind.push_back(entry.container);
			notMoved += batch.size();
			batch.clear();
			break;
		}
		if(stopRequest.load())
		{
			// Gathered containers of an unsent batch were not touched yet: they stay too.
			log("LibraryMover stopped on request. The containers left stay where they are.", 0);
			for(const BatchedMove& entry : batch)
				leftBehind.push_back(entry.container);
			batch.clear();
			break;
		}
		PlannedAhead* planned = plannedAt(next);
		IPtr<FNPath> target = planned ? planned->target : destinationOf(*container);
		if(!target)
		{
			bytesDone += sizeOf(*container);
			continue;
		}
		if(!holdsSemaphore)
		{
			moveSemaphore()->wait(-1);
			holdsSemaphore = true;
		}
		std::string destinationKey = planned ? planned->destinationKey : lowerAscii(pathBytes(*target));
		if(batchDestinations.count(destinationKey) && flush(false))
			break;
		// A batch that went out meanwhile planned this container anew.
		planned = plannedAt(next);
		// The name is held before the destination is looked at. Another mover of this run about
		// to make a file of that name there holds it: this container takes a name of its own
		// beside it, on its own.
		ClaimedName destinationClaim;
		if(!copy && !planned)
			destinationClaim = ClaimedName::claim(pathBytes(*target), claimOwner);
		const bool batchable = !copy && (planned || (destinationClaim && isBatchableMove(*container, *target, &readyFolder)));
		if(batchable)
		{
			if(!batches)
				batches = helperSpeaksBatches().value_or(false);
			if(*batches)
			{
				BatchedMove entry;
				if(planned)
				{
					planned->taken = true;
					entry = std::move(planned->entry);
				}
				else
				{
					entry = prepareBatchedMove(container, target, registrationFolders);
					entry.destinationClaim = std::move(destinationClaim);
				}
				if(entry.plan.kind == KPXSoundLinkPlan::kMakeLink && batchLinks.count(entry.plan.linkText))
				{
					if(flush(false))
						break;
					destinationClaim = std::move(entry.destinationClaim);
					entry = prepareBatchedMove(container, target, registrationFolders);
					entry.destinationClaim = std::move(destinationClaim);
				}
				if(entry.plan.kind == KPXSoundLinkPlan::kFailed)
				{
					refuseUnregistrableMove(*this, entry);
					leftBehind.push_back(container);
					notMoved++;
					continue;
				}
				if(batchItems + entry.itemCount() > HelperProtocol::kMaxBatchItems)
				{
					const size_t at = next;
					if(flush(true))
						break;
					// Batches planned meanwhile went out from this container on: it went with them.
					if(next != at)
					{
						next--;
						continue;
					}
				}
				batchDestinations.insert(std::move(destinationKey));
				if(entry.plan.kind == KPXSoundLinkPlan::kMakeLink)
					batchLinks.insert(entry.plan.linkText);
				batchItems += entry.itemCount();
				batch.push_back(std::move(entry));
				continue;
			}
		}
		if(flush(false))
			break;
		if(moveKPXSound(*this, *container, *target, copy))
		{
			bytesDone += sizeOf(*container);
			notePlaced(*container);
			continue;
		}
		if(isHelperSilent())
		{
			log("LibraryMover stopped: the helper does not answer. The containers left stay where they are.", 0);
			next++;
			break;
		}
		notMoved++;
		if(stopsTheMove(*target, *container))
		{
			next++;
			break;
		}
	}
	if(next == workList.size() && !gateEnded)
		flush(false);
	const bool stoppedOnRequest = stopRequest.load();
	for(; next < workList.size(); next++)
		if(getDestinationPath(*workList[next], destination, workList[next]->getDenyMove() || toDefaultLocation,
		                      newLocations.empty() ? nullptr : &newLocations))
		{
			leftBehind.push_back(workList[next]);
			notMoved += stoppedOnRequest ? 0 : 1;
		}
	// What stays where it was is registered there: content given to be moved had no
	// registration yet, and must not be left without. A helper that does not answer (or a gate
	// that ended) registers nothing: each such call would only wait out its deadline.
	if(isHelperSilent() || gateEnded)
	{
		for(WQDKPXSound* container : leftBehind)
			if(container->getLinkLocations().empty() && !isFactoryRodaridLocationURI(container->getFileLocation()))
				noteUnregistered(container->getFileLocation().getFilePath());
	}
	else
		registerWhereTheyLie(leftBehind, this);
	for(const auto& [at, item] : placed)
		if(!placedAt(at).isSameItemAs(item))
			noteTakenByAnother();
	reportUndecided();
	reportNotMoved(notMoved);
	reportTakenByAnother();
	reportUnregistered();
	noteWhatStays();
	session.reset();
	if(holdsSemaphore)
		moveSemaphore()->signal(1);
	runLock.reset();
	finish();
}

void LibraryMover::finish()
{
	finished = true;
	if(finishedNotice)
		finishedNotice();
}

// One container ----------------------------------------------------------------------------------

bool moveKPXSound(LibraryMover& mover, WQDKPXSound& container, const FNPath& destinationPath, bool copy)
{
	IPtr<FNPath> target = owned(new FNPath(destinationPath));
	std::string destinationText = pathBytes(*target);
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
			registerAt(mover, container, destinationText);
		}
		else
			log("ok. Already in place.", 0);
		return true;
	}

	std::string prefix = std::string(copy ? "Copy '" : "Move '") + sourceText + "' to '" +
	                     std::string(Core::parentPath(destination.getFilePath())) + "' failed!\n";
	auto fail = [&](const std::string& text, FailureCause cause) {
		mover.setErrorText(text, cause);
		log("moveKPXSound FAILED:" + logText(text), 0);
		return false;
	};
	if(!somethingAt(sourceText))
		return fail(prefix + "Can not read source file!", FailureCause::kOther);
	// A path the system cannot take names nothing there: the container stays where it is,
	// registered there (given content has no registration yet).
	if(std::string why = destinationLengthProblem(destinationText); !why.empty())
	{
		registerWhereTheyLie({&container}, &mover);
		return fail(prefix + why, FailureCause::kOther);
	}
	auto moveTo = [&](const std::string& text) {
		destinationText = text;
		target = owned(new FNPath(destinationText, FPath::kFile));
		destination = Core::URI::fromPath(destinationText);
		log("moveKPXSound renaming destination:" + logText(std::string(Core::fileName(destinationText))), 0);
	};
	// The name is this mover's until the move has ended. Another mover of this run about to make
	// a file of that name there is as a container of another archive there: this one takes a
	// free name beside it.
	ClaimedName destinationClaim = ClaimedName::claim(destinationText, mover.nameClaimOwner());
	if(!destinationClaim)
	{
		const std::string freeText = claimFreeName(destinationText, mover.nameClaimOwner(), destinationClaim);
		if(freeText.empty())
			return fail(prefix + kNoFreeNameFits, inTheWayCause(destinationText));
		moveTo(freeText);
	}
	// Moved, the container would be registered nowhere: it stays where it is.
	KPXSoundLinkPlan refused;
	auto registrable = [&container, &sourceText, &refused](const std::string& path) {
		refused = planKPXSoundLink(registrationAt(container, path), nullptr, nullptr, &sourceText);
		return refused.kind != KPXSoundLinkPlan::kFailed;
	};
	FailureCause cause = FailureCause::kOther;
	if(!registrable(destinationText))
		return fail(prefix + cannotRegisterThere(cause, container, &refused), cause);

	// A link that cannot be removed (another user's, or root's) keeps registering the container
	// where it lies: moved or copied, the container would be registered twice, or at a place it
	// left. Nothing moves, and nothing is registered anew.
	std::string linkStays;
	bool unlinked = true;
	changeUnderLibraryLock(container, [&] { unlinked = removeKPXSoundLink(container, false, &linkStays, &cause); });
	if(!unlinked)
		return fail(prefix + linkStays, cause);

	bool moved = false;
	bool keep = false;
	if(somethingAt(destinationText))
	{
		QuMedia::ArchiveInfo existing;
		PlacedItem replaced;
		switch(decideAboutExistingFile(destinationText, sourceText, container.getArchiveInfo(), existing, replaced))
		{
			case ExistingFile::kRefuse:
				registerAt(mover, container, sourceText);
				return fail(prefix + "Its destination '" + destinationText +
				                "' is no file under its name: it stays as it is, and the container where it was.",
				            inTheWayCause(destinationText));
			case ExistingFile::kKeep:
				changeUnderLibraryLock(container, [&] { container.setArchiveInfo(existing); });
				log("moveKPXSound skipping newer file at destination.", 0);
				keep = true;
				// The file given stays where it was, unregistered: the run says so.
				if(!copy)
					mover.noteKeptInItsPlace(sourceText);
				break;
			case ExistingFile::kReplace:
				log("moveKPXSound remove file at destination.", 0);
				// The item decided about, still there: another one that took its place stays, and
				// the container takes a free name beside it, as beside any other file.
				if(placedAt(destinationText).isSameItemAs(replaced))
				{
					if(!trashFile(destination))
					{
						// The links were removed: the container is registered at its old place again.
						registerAt(mover, container, sourceText);
						return fail(prefix + "File of same name already exists at destination!", inTheWayCause(destinationText));
					}
					break;
				}
				[[fallthrough]];
			case ExistingFile::kRename:
			{
				// The free name is made from the name's bytes, which its text need not keep.
				const std::string freeText = claimFreeName(destinationText, mover.nameClaimOwner(), destinationClaim);
				if(freeText.empty())
				{
					registerAt(mover, container, sourceText);
					return fail(prefix + kNoFreeNameFits, inTheWayCause(destinationText));
				}
				moveTo(freeText);
				if(!registrable(destinationText))
				{
					registerAt(mover, container, sourceText);
					return fail(prefix + cannotRegisterThere(cause, container, &refused), cause);
				}
				break;
			}
		}
	}

	if(!keep)
	{
		// The gate's reason when it refused a call of this container's move; one left from an
		// earlier call is forgotten.
		std::string refusal;
		MoveEnd end = MoveEnd::kNotMoved;
		for(int round = 1;; round++)
		{
			const std::string moveText = std::string(copy ? "copy '" : "move '") + sourceText + "' -> '" + destinationText + "'";
			const std::string folderText(Core::parentPath(destinationText));
			refusal.clear();
			end = MoveEnd::kNotMoved;
			HelperConnection::takeRefusal();
			if(!createDir(Core::URI::fromPath(folderText)))
			{
				refusal = HelperConnection::takeRefusal(&cause);
				log("create target folder failed" + (refusal.empty() ? std::string() : ": " + logText(refusal)), 0);
				break;
			}
			if(beforeHelperMoveHook())
				beforeHelperMoveHook()(sourceText, destinationText);
			bool destinationWasFree = !somethingAt(destinationText);
			const PlacedItem sourceBefore = placedAt(sourceText);
			// Another run moved it and linked its place: the link is no container to move.
			if(sourceBefore.link && liesInRegistrations(sourceText))
				end = MoveEnd::kGoneElsewhere;
			else
			{
				const HelperMoveEnd answer = helperMove(FNPath(sourceText, FPath::kFile), *target, copy);
				moved = answer == HelperMoveEnd::kDone;
				refusal = HelperConnection::takeRefusal(&cause);
				if(!refusal.empty())
					log("movefile refused: " + logText(refusal), 0);
				// The helper gives a copy its name only when it is whole, and removes the source
				// of a move only after that. Cut off in between (it ended, or its answer was
				// lost), it leaves a whole second file: that goes again, so the container is in
				// one place. The answer can be lost after the helper moved the file: then the file
				// is there and not here any more, and must never be registered at its old place.
				// A helper that stays silent may still do either: nothing is looked at then.
				end = moved                                 ? MoveEnd::kMoved
				      : answer == HelperMoveEnd::kUndecided ? MoveEnd::kUndecided
				                                            : lookWhereItWent(sourceBefore, sourceText, destinationText,
				                                                              destinationWasFree, copy, moveText);
			}
			if(end == MoveEnd::kUndecided)
			{
				log("movefile undecided (the helper does not answer):" + logText(moveText), 0);
				mover.noteUndecided(false);
				return false;
			}
			if(!moved && end == MoveEnd::kMoved)
			{
				log("movefile reply lost; the file was moved:" + logText(moveText), 0);
				moved = true;
			}
			else
				log(std::string("movefile ") + (moved ? "ok:" : "FAILED:") + logText(moveText), 0);
			// The name was free at the look (or chosen free): another process (another run, another
			// user's) made something under it before the helper came to it. It is taken, as one
			// that was there at the look: the move goes again under the next free name, claimed.
			const bool takenSinceTheLook = !moved && end == MoveEnd::kNotMoved && refusal.empty() && somethingAt(destinationText);
			if(takenSinceTheLook && round >= kTakenNameRounds)
				refusal = reasonOfFailedMove(end, sourceText, destinationText, true, cause);
			if(takenSinceTheLook && round < kTakenNameRounds)
			{
				const std::string freeText = claimFreeName(destinationText, mover.nameClaimOwner(), destinationClaim);
				if(freeText.empty())
				{
					refusal = kNoFreeNameFits;
					cause = inTheWayCause(destinationText);
					break;
				}
				log("movefile: its destination was taken meanwhile; it goes again under a free name.", 0);
				moveTo(freeText);
				if(!registrable(destinationText))
				{
					refusal = cannotRegisterThere(cause, container, &refused);
					break;
				}
				continue;
			}
			// A file that left for another run's place is why, whatever the gate said of what
			// lies at the source now.
			if(!moved && end == MoveEnd::kGoneElsewhere)
			{
				refusal = reasonOfFailedMove(end, sourceText, destinationText, destinationWasFree, cause);
				mover.noteTakenByAnother();
			}
			if(!moved && refusal.empty())
				refusal = reasonOfFailedMove(end, sourceText, destinationText, destinationWasFree, cause);
			if(!moved && refusal.empty())
				refusal = unansweredMoveReason(true);
			break;
		}
		if(!moved)
		{
			// Its file left for a place of somebody else's choosing: it is registered from there,
			// not here.
			if(end != MoveEnd::kGoneElsewhere)
				registerAt(mover, container, sourceText);
			return fail(prefix + refusal, cause);
		}
	}

	const Core::URI former = container.getFileLocation();
	changeUnderLibraryLock(container, [&] { container.setFileLocation(destination); });
	if(WQDLibrary* library = container.getLibrary())
		library->rekeyKPXSound(&container, &former);
	if(!registerAt(container, destinationText))
	{
		// Moved where nothing registers it: it goes back and is registered where it was.
		if(!copy && !keep && putBackUnregistrable(mover, container, destinationText, sourceText))
		{
			registerAt(mover, container, sourceText);
			return fail(prefix + cannotRegisterThere(cause, container), cause);
		}
		mover.noteUnregistered(destinationText);
	}
	log("moveKPXSound OK:" + logText(destination.getFilePath()), 0);
	return true;
}

// Batchable moves ---------------------------------------------------------

bool isBatchableMove(const WQDKPXSound& container, const FNPath& destinationPath, std::string* knownFolder)
{
	std::string sourceText = container.getFileLocation().getFilePath();
	std::string destinationText = pathBytes(destinationPath);
	if(sourceText.empty() || destinationText.empty() || !destinationLengthProblem(destinationText).empty() ||
	   somethingAt(destinationText) ||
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

} // namespace Quillmark::WQD
