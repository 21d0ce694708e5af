/*
 * Answers what must be known before a library is moved or deleted, and formats sizes and
 * durations. The checks walk the containers with a callback that returns true to stop at a finding
 * and false to go on. canMoveLibrary and canDeleteLibrary share isLibraryAccessible and differ in
 * what they exempt; the path it reports can go to unwritableFileText, which looks at the file
 * again to tell the reason. Nothing is kept between calls, so an answer holds for the state of the
 * disk at that moment.
 */
#include "library/LibraryChecks.h"

#include "base/values/ValueTexts.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "files/fs/Resolver.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/HelperClient.h"
#include "library/WQDLibrary.h"
#include "platform/host/HostInfo.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

// Serves both the figure and the check against free space, so the two count alike: 3 GB on another
// volume and 1 GB on the destination's own need 3 GB.
uint64 spaceNeededFor(const std::vector<const WQDLibrary*>& libraries, const Core::URI& destination)
{
	std::string destinationPath = destination.getFilePath();
	uint64 total = 0;
	for(const WQDLibrary* library : libraries)
	{
		library->forEachKPXSound([&](const WQDKPXSound* container) {
			if(!isSameVolume(container->getFileLocation().getFilePath(), destinationPath))
				total += static_cast<uint64>(container->getFileSize());
			return false;
		});
	}
	return total;
}

// The maker's folder of the local domain as the kernel names it; empty when it does not exist.
std::string makersFolderText()
{
	return getRealPath(Host::systemPath(HelperProtocol::kMakersFolder));
}

// Inside the maker's folder the helper moves and removes a user's own containers for the user
// (root renames them there), so the user's own rights on the file do not decide for those.
bool liesInMakersFolder(const std::string& path, const std::string& makers)
{
	// An empty prefix would match every absolute path below, so a missing folder has to be ruled
	// out first.
	if(makers.empty())
		return false;
	// The parent is resolved, not the item itself, so a link counts by where it stands and not by
	// where it leads.
	const std::string folder = getRealPath(std::string(Core::parentPath(path)));
	// The prefix must end at a path boundary: for "/a/maker", "/a/maker/x" lies inside and
	// "/a/maker2" does not.
	return folder.size() >= makers.size() && folder.compare(0, makers.size(), makers) == 0 &&
	       (folder.size() == makers.size() || folder[makers.size()] == '/');
}

} // namespace

bool isLibraryAccessible(const WQDLibrary& library, const std::function<bool(const WQDKPXSound*)>& exempt,
                         std::string* unwritable)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	// Unset means not looked up yet, while an empty string means the folder does not exist; the
	// path is resolved at most once per call, and only when a container needs it.
	std::optional<std::string> makers;
	const uid_t user = ::getuid();
	bool blocked = library.forEachKPXSound([&](const WQDKPXSound* container) {
		if(exempt(container))
			return false;
		const std::string location(container->getFileLocation().getFilePath());
		auto inMakersFolder = [&] {
			if(!makers)
				makers = makersFolderText();
			return liesInMakersFolder(location, *makers);
		};
		// In the maker's folder the helper acts for a user on the user's own items alone, as its
		// gate does, whoever may write the file. Root's own calls have no owner to compare, so
		// only a user's item is looked at (a library of thousands costs root one call per
		// container, not two).
		struct stat item;
		const bool present = user != 0 && !location.empty() && ::lstat(location.c_str(), &item) == 0;
		const bool owned = user == 0 || (present && item.st_uid == user);
		// This blocks even a file the user could write, which is why both the access test and the
		// existence test below are skipped for it.
		const bool othersInMakers = !owned && present && inMakersFolder();
		// A file the caller may write is there and writable: one look answers both.
		if(!othersInMakers && !location.empty() && ::access(location.c_str(), W_OK) == 0)
			return false;
		if(!othersInMakers)
		{
			FS::Result<bool> exists = filesystem->exists(container->getFileLocation());
			if(!exists || !*exists)
				return false;
			// The user's own item passes here although access refused it, since the helper does
			// the work in this folder.
			if(owned && inMakersFolder())
				return false;
		}
		if(unwritable)
			*unwritable = location;
		return true;
	});
	return !blocked;
}

bool canMoveLibrary(const WQDLibrary& library, bool includeDenyMove, std::string* unwritable)
{
	// Worked out once before the walk, as it needs a pass of its own over the whole library to
	// learn whether the user owns anything.
	const std::set<const WQDKPXSound*> others = leftToTheirOwners(library);
	return isLibraryAccessible(
	    library,
	    [&](const WQDKPXSound* container) { return (container->getDenyMove() && !includeDenyMove) || others.count(container); },
	    unwritable);
}

std::set<const WQDKPXSound*> leftToTheirOwners(const WQDLibrary& library)
{
	std::set<const WQDKPXSound*> others;
	const uid_t self = ::getuid();
	if(self == 0)
		return others;
	bool anyOwn = false;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		struct stat item;
		const std::string location(container->getFileLocation().getFilePath());
		// stat follows links, so the owner compared is the target's, unlike the lstat in
		// isLibraryAccessible. A container that cannot be looked up counts neither as the user's
		// nor as another's.
		if(!location.empty() && ::stat(location.c_str(), &item) == 0)
		{
			if(item.st_uid == self)
				anyOwn = true;
			else
				others.insert(container);
		}
		return false;
	});
	// With one container of the user's and two of root's, the two are left behind; with three of
	// root's and none of the user's the set is emptied, so that the access check still sees them.
	if(!anyOwn)
		others.clear();
	return others;
}

// Other owners' containers are not exempt here as they are for a move, so one of them that fails
// the access check blocks the whole deletion.
bool canDeleteLibrary(const WQDLibrary& library, std::string* unwritable)
{
	return isLibraryAccessible(
	    library, [](const WQDKPXSound* container) { return container->getDenyRemove(); }, unwritable);
}

std::string unwritableFileText(const std::string& path, FailureCause* cause)
{
	// errno is taken at once, before the system calls below can overwrite it.
	const int reason = ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
	auto because = [cause](FailureCause found) {
		if(cause)
			*cause = found;
	};
	// Root is the administrator: it is told what stands in the way, not whom to ask.
	const bool administrator = ::getuid() == 0;
	// In the maker's folder what is not the user's is root's or another user's, and stays theirs.
	struct stat item;
	// Ownership is tested before the error, because a change of rights or of the mount would not
	// make another's file the user's to move.
	if(!administrator && liesInMakersFolder(path, makersFolderText()) && ::lstat(path.c_str(), &item) == 0 && item.st_uid != ::getuid())
	{
		because(FailureCause::kOwner);
		return "'" + path + "' belongs to " + (item.st_uid == 0 ? "root: only root" : "another user: only that user or root") +
		       " may move or delete it.";
	}
	if(reason == EROFS)
	{
		because(FailureCause::kReadOnly);
		return "'" + path + "' lies on a volume that is mounted read-only: " +
		       (administrator ? "mount it for writing." : "the administrator can mount it for writing.");
	}
	if(!administrator)
	{
		because(FailureCause::kRights);
		return "You may not write '" + path + "': the administrator can change its rights.";
	}
	// Only root gets this far. With a reason of 0 the sentence ends without an error text.
	because(causeOfError(reason));
	return "'" + path + "' cannot be written" + (reason ? std::string(": ") + std::strerror(reason) : std::string()) + ".";
}

std::string othersOwnerOfLibrary(const WQDLibrary& library)
{
	const uid_t user = ::getuid();
	if(user == 0)
		return std::string();
	std::optional<std::string> makers;
	std::string owner;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		const std::string location(container->getFileLocation().getFilePath());
		struct stat item;
		// The owner is compared first, so paths are resolved only for items that are not the
		// user's.
		if(location.empty() || ::lstat(location.c_str(), &item) != 0 || item.st_uid == user)
			return false;
		if(!makers)
			makers = makersFolderText();
		if(!liesInMakersFolder(location, *makers))
			return false;
		// The walk ends at the first such container, so with several owners the answer names the
		// one met first.
		owner = item.st_uid == 0 ? "root" : "another user";
		return true;
	});
	return owner;
}

bool hasSymbolicLinks(const WQDLibrary& library)
{
	return library.forEachKPXSound([](const WQDKPXSound* container) { return !container->getLinkLocations().empty(); });
}

uint64 getDiskSpaceNeeded(const std::vector<const WQDLibrary*>& libraries, const Core::URI& destination)
{
	return spaceNeededFor(libraries, destination);
}

bool hasEnoughDiskSpace(const std::vector<const WQDLibrary*>& libraries, const Core::URI& destination)
{
	uint64 needed = spaceNeededFor(libraries, destination);
	std::optional<uint64> free = getFreeDiskSpace(destination.getFilePath());
	// Unknown free space counts as too little, and an exact fit is enough.
	return free && *free >= needed;
}

uint64 getSpaceNeededForFiles(const std::vector<Core::URI>& files, const Core::URI& destination, bool countAll)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	std::string destinationPath = destination.getFilePath();
	uint64 total = 0;
	for(const Core::URI& file : files)
	{
		if(!countAll && isSameVolume(file.getFilePath(), destinationPath))
			continue;
		FS::Result<uint64> size = filesystem->fileSize(file);
		if(size)
			total += *size;
	}
	return total;
}

bool formatSize(String& out, int32 maxUnit, double bytes)
{
	char number[64];
	// Written as a negation so that NaN is also caught here and never reaches the unit loop.
	if(maxUnit == 1 || !(bytes > 1024))
	{
		std::snprintf(number, sizeof(number), "%.0f ", bytes);
		out.assign(number);
		out.append(sizeUnitWord(0));
		return true;
	}
	int32 largest = maxUnit == 2 ? 1 : maxUnit == 3 ? 2 : 3;
	int32 unit = 1;
	double value = bytes / 1024;
	// The strict comparison keeps a full 1024 in the smaller unit: 1048576 bytes show as 1024.00
	// and not as 1.00 of the next. With maxUnit 2, 5 MB show as 5120.00 in the first unit above
	// bytes.
	while(value > 1024 && unit < largest)
	{
		value /= 1024;
		unit++;
	}
	std::snprintf(number, sizeof(number), "%.2f ", value);
	out.assign(number);
	out.append(sizeUnitWord(unit));
	return true;
}

FString formatDuration(float seconds)
{
	FString text;
	// The negated test turns away NaN along with zero and negative times.
	if(!(seconds > 0) || std::isinf(seconds))
		return text;
	char buffer[64];
	if(seconds < 60)
		std::snprintf(buffer, sizeof(buffer), "%.1fs", seconds);
	else if(seconds < 3600)
	{
		int minutes = static_cast<int>(seconds / 60);
		int rest = static_cast<int>(seconds - float(minutes) * 60 + 0.5f);
		std::snprintf(buffer, sizeof(buffer), "%2dm %2ds", minutes, rest);
	}
	else
	{
		// Beyond what 32 bits count the conversion means nothing.
		float hoursValue = seconds / 3600;
		if(hoursValue >= 2147483648.0f)
			return text;
		// 3725 seconds give 1 hour with 125 left, then 2 minutes and 5 seconds.
		int hours = static_cast<int>(hoursValue);
		float remainder = seconds - float(hours) * 3600;
		int minutes = static_cast<int>(remainder / 60);
		int rest = static_cast<int>(remainder - float(minutes) * 60 + 0.5f);
		std::snprintf(buffer, sizeof(buffer), "%dh %2dm %2ds", hours, minutes, rest);
	}
	text.assign(buffer);
	return text;
}

std::string getVendorFolderText(int32 folderType)
{
	Core::URI uri;
	if(const FNPath* folder = SystemFolders::getVendorFolder(folderType, false))
		uri = Core::URI::fromPath(folder->getPosixText());
	std::string path = uri.path();
	size_t slash = path.rfind('/');
	// Drops the last component, so "/a/b/c" becomes "/a/b"; a path without a slash, as when no
	// folder was found, becomes empty.
	uri.setPath(slash == std::string::npos ? std::string() : path.substr(0, slash));
	std::string text = Core::toForwardSlashes(uri.toString());
	// The cast to unsigned char is needed because tolower is undefined for negative values, which
	// bytes above 127 can be as plain char.
	for(char& c : text)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

std::string getLocalVendorFolderText()
{
	return getVendorFolderText(2);
}

} // namespace Quillmark::WQD
