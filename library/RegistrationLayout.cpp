#include "library/RegistrationLayout.h"

#include "archive/ArchiveFileStream.h"
#include "base/String.h"
#include "base/ToUtf8String.h"
#include "core/URI.h"
#include "files/SystemFolders.h"
#include "library/ApplicationLog.h"
#include "library/ArchiveInfo.h"
#include "library/ClaimedName.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"
#include "library/ProductFamilies.h"
#include "library/RelativeName.h"
#include "library/RodaridInfo.h"
#include "library/RodaridPack.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
	auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
	return std::search(text.begin(), text.end(), part.begin(), part.end(),
	                   [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// Whether the entry is a link whose target text is the container's path.
bool isLinkToContainer(const std::string& link, const std::string& container)
{
	std::string target(container.size() + 1, '\0');
	ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
	return !container.empty() && length == static_cast<ssize_t>(container.size()) && target.compare(0, container.size(), container) == 0;
}

// Whether the entry is a link to the container that this run may take for its registration: one
// its own call made (a user's links are handed to the user; root's are root's, or, for a user's
// container, that user's). Another user's link of the same text is that user's: its run made it
// for a move there that failed, and takes it away again.
bool isOwnLinkToContainer(const std::string& link, const std::string& container)
{
	struct stat own;
	struct stat named;
	const uid_t caller = ::getuid();
	return isLinkToContainer(link, container) && ::lstat(link.c_str(), &own) == 0 &&
	       (own.st_uid == caller || (caller == 0 && ::lstat(container.c_str(), &named) == 0 && own.st_uid == named.st_uid));
}

// The local "Rodarid" folder, which every registration folder must lie below.
std::string localRodaridFolderText()
{
	const FNPath* support = SystemFolders::getLocalApplicationSupport();
	if(!support)
		return std::string();
	FNPath folder(*support);
	SystemFolders::descendVendorRodarid(folder);
	return Core::normalizePath(folder.getText8());
}

// The folder, taken as written (links not followed), lies below the local "Rodarid" folder.
bool liesBelowLocalRodarid(const std::string& folder)
{
	std::string rodarid = localRodaridFolderText();
	std::string normal = Core::normalizePath(folder);
	return !rodarid.empty() && normal.size() > rodarid.size() + 1 && normal.compare(0, rodarid.size(), rodarid) == 0 &&
	       normal[rodarid.size()] == '/';
}

void noteFailedFolder(std::vector<std::string>* failedFolders, const std::string& folderText)
{
	if(!failedFolders)
		return;
	std::string name(Core::fileName(folderText));
	if(std::find(failedFolders->begin(), failedFolders->end(), name) == failedFolders->end())
		failedFolders->push_back(name);
}

// Whether the container file at the path holds the archive of the GUID. Only a regular file is
// read, opened without waiting: a pipe or device behind a link's name must not block the check.
bool holdsArchiveOf(const std::string& path, const CmUID& guid)
{
	bool notRegular = false;
	ArchiveFileStream* file =
	    ArchiveFileStream::open(path, ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock, &notRegular);
	if(!file)
		return false;
	auto* pack = new QuMedia::RodaridPack(file);
	QuMedia::ArchiveInfo info;
	bool same = pack->open() && pack->getArchiveInfo(&info) && FUID(info.getGUID()) == FUID(guid);
	pack->close();
	pack->release();
	file->closeHandle();
	file->release();
	return same;
}

// Whether the earlier link at the place gives way to the container's new link: only when it names
// nothing, the container's own file (where it lies now or where it goes) or another copy of its
// archive. A link of another container is that container's registration.
bool earlierLinkGivesWay(const std::string& link, const RodaridInfo& info, const std::string* movingFrom)
{
	// Another user's link is that user's registration, which only that user or root may replace.
	struct stat own;
	const uid_t caller = ::getuid();
	if(::lstat(link.c_str(), &own) != 0 || (caller != 0 && own.st_uid != caller))
		return false;
	char buffer[4096];
	ssize_t length = ::readlink(link.c_str(), buffer, sizeof(buffer));
	if(length < 0 || static_cast<size_t>(length) >= sizeof(buffer))
		return false;
	std::string_view target(buffer, static_cast<size_t>(length));
	if((info.path && target == pathBytes(*info.path)) || (movingFrom && target == *movingFrom))
		return true;
	struct stat named;
	if(::stat(link.c_str(), &named) != 0)
		return errno == ENOENT || errno == ENOTDIR;
	return S_ISREG(named.st_mode) && holdsArchiveOf(link, info.archiveInfo.getGUID());
}

// Whether the entry is a link to the container that registers it already, and may go on doing so:
// the caller's own, or root's (which no user can remove). Root keeps only its own: a user could
// remove theirs.
bool isKeptLinkTo(const std::string& link, const RodaridInfo& info)
{
	struct stat own;
	const uid_t caller = ::getuid();
	return info.path && ::lstat(link.c_str(), &own) == 0 && S_ISLNK(own.st_mode) && (own.st_uid == caller || own.st_uid == 0) &&
	       isLinkToContainer(link, pathBytes(*info.path));
}

// The item at the place is the container's own file, which moves away before its link is made.
bool isFileThatMovesAway(const std::string& place, const std::string* movingFrom)
{
	struct stat here, moving;
	return movingFrom && ::lstat(place.c_str(), &here) == 0 && S_ISREG(here.st_mode) &&
	       ::lstat(movingFrom->c_str(), &moving) == 0 && here.st_dev == moving.st_dev && here.st_ino == moving.st_ino;
}

// Numbered names tried past those found in use, for names that others make meanwhile; also how
// often a link whose name was taken meanwhile is made again under the next free one.
constexpr uint64 kNamesMadeMeanwhile = 16;

// The numbers of the folder's entries named as the stem with a number and the extension (the
// stem cut before the number where the name would be too long), read in one pass over the
// folder; false when the folder cannot be read.
bool numbersInUse(const std::string& folder, const std::string& stem, const std::string& extension,
                  std::set<uint64>& numbers)
{
	DIR* listing = ::opendir(folder.c_str());
	if(!listing)
		return false;
	while(dirent* entry = ::readdir(listing))
	{
		std::string_view name(entry->d_name);
		if(name.size() <= extension.size() + 3 || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
			continue;
		const std::string_view numbered = name.substr(0, name.size() - extension.size());
		const size_t dash = numbered.rfind('-');
		if(dash == std::string_view::npos)
			continue;
		std::string_view digits = numbered.substr(dash + 1);
		// Beyond nineteen digits no number of ours could reach it.
		if(digits.size() < 2 || digits.size() > 19 ||
		   !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
			continue;
		uint64 number = 0;
		for(char c : digits)
			number = number * 10 + uint64(c - '0');
		if(numberedFileName(stem, extension, number) == name)
			numbers.insert(number);
	}
	::closedir(listing);
	return true;
}

// Why a folder of the relative path cannot be made: the first name in it longer than the system
// allows; empty when every one fits.
std::string overlongNameIn(const std::string& path)
{
	for(size_t start = 0; start < path.size();)
	{
		size_t slash = path.find('/', start);
		if(slash == std::string::npos)
			slash = path.size();
		if(slash - start > NAME_MAX)
			return "its name '" + path.substr(start, slash - start) + "' would have " + std::to_string(slash - start) +
			       " bytes, more than the system's " + std::to_string(NAME_MAX);
		start = slash + 1;
	}
	return std::string();
}

bool isEmptyRegistrationFolder(const std::string& path)
{
	DIR* folder = ::opendir(path.c_str());
	if(!folder)
		return false;
	bool empty = true;
	while(dirent* entry = ::readdir(folder))
	{
		std::string_view name(entry->d_name);
		if(name != "." && name != "..")
		{
			empty = false;
			break;
		}
	}
	::closedir(folder);
	return empty;
}

} // namespace

std::string getDefaultRodaridPath()
{
	return localRodaridFolderText();
}

std::string makeRegistrationFolderName(const std::string& manufacturer)
{
	if(manufacturer.find("Quillmark") != std::string::npos)
		return std::string();
	return "KPX Sound - " + manufacturer;
}

bool isUpdateContainer(const QuMedia::ArchiveInfo& info)
{
	if(!containsIgnoringCase(toUtf8String(info.get(QuMedia::ArchiveInfo::kManufacturer)), "quillmark media"))
		return false;
	std::string shortName = toUtf8String(info.get(QuMedia::ArchiveInfo::kShortName));
	std::string specification = toUtf8String(info.get(QuMedia::ArchiveInfo::kSpecification));
	return shortName == "Rodarid Set Patches" || shortName == "Rodarid Set Pictures" ||
	       specification.compare(0, 8, "updates_") == 0;
}

IPtr<FNPath> getRegistrationFolder(const std::string* subFolder, const std::string& manufacturer,
                                   std::vector<std::string>* failedFolders, bool create, bool update, std::string* madeAt)
{
	bool hasSubFolder = subFolder && !subFolder->empty();
	std::string folderName = update ? std::string("KPX Sound Updates") : makeRegistrationFolderName(manufacturer);
	// Container texts become folders made with root rights: they must name folders below this one.
	bool safe = (!hasSubFolder || RelativeName::isSafe(*subFolder)) &&
	            (update || folderName.empty() ||
	             ((manufacturer.empty() || RelativeName::isSafe(manufacturer)) && RelativeName::isSafe(folderName)));

	std::u16string wideSubFolder;
	if(hasSubFolder)
		wideSubFolder = convertUtf8ToUtf16(subFolder->data(), subFolder->size());
	const FNPath* vendor = safe ? SystemFolders::getVendorFolder(2, false, hasSubFolder ? wideSubFolder.c_str() : nullptr)
	                            : SystemFolders::getVendorFolder(2, false);
	if(!vendor)
		return IPtr<FNPath>();
	IPtr<FNPath> folder = owned(new FNPath(*vendor));
	if(!folderName.empty())
	{
		std::u16string wideName = convertUtf8ToUtf16(folderName.data(), folderName.size());
		folder->descend(wideName.c_str(), FPath::kFolder);
	}
	std::string folderText = folder->getText8();
	if(!safe || !liesBelowLocalRodarid(folderText))
	{
		log("  registration folder refused : '" + logText(folderText) + "'", 0);
		noteFailedFolder(failedFolders, folderText);
		return IPtr<FNPath>();
	}
	if(madeAt)
		*madeAt = folderText;
	if(!create)
		return folder;
	if(createDir(folderText.empty() ? Core::URI() : Core::URI::fromPath(folderText)))
		return folder;
	noteFailedFolder(failedFolders, folderText);
	return IPtr<FNPath>();
}

std::string registrationFolderProblemAt(const std::string& path, FailureCause* cause)
{
	auto because = [cause](FailureCause found, std::string text) {
		if(cause)
			*cause = found;
		return text;
	};
	if(path.empty())
		return std::string();
	struct stat info;
	struct statvfs volume;
	if(::lstat(path.c_str(), &info) == 0)
	{
		if(!S_ISDIR(info.st_mode))
			return because(FailureCause::kInTheWay, "the registration folder '" + path + "' cannot be made: a file is in its place");
		if(::statvfs(path.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
			return because(FailureCause::kReadOnly, "the volume of the registration folder '" + path + "' is mounted read-only");
		if(::statvfs(path.c_str(), &volume) == 0 && (volume.f_bfree == 0 || volume.f_ffree == 0))
			return because(FailureCause::kFull, "the volume of the registration folder '" + path + "' is full");
		return std::string();
	}
	// The nearest item on its way decides.
	std::string nearest = path;
	while(::lstat(nearest.c_str(), &info) != 0 && errno == ENOENT && nearest.size() > 1)
		nearest = std::string(Core::parentPath(nearest));
	const std::string cannot = "the registration folder '" + path + "' cannot be made: ";
	if(::lstat(nearest.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
		return because(FailureCause::kInTheWay, cannot + "a file is in the way at '" + nearest + "'");
	if(::statvfs(nearest.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
		return because(FailureCause::kReadOnly, cannot + "its volume is mounted read-only");
	if(::statvfs(nearest.c_str(), &volume) == 0 && (volume.f_bfree == 0 || volume.f_ffree == 0))
		return because(FailureCause::kFull, cannot + "its volume is full");
	return std::string();
}

IPtr<FNPath> getRegistrationFolderForKPXSound(const WQDKPXSound& container, std::vector<std::string>* failedFolders)
{
	std::string manufacturer;
	if(WQDLibrary* library = container.getLibrary())
		if(WQDManufacturer* entry = library->getManufacturer())
			manufacturer = entry->getName();
	const std::string& word = container.getLocationWord();
	return getRegistrationFolder(&word, manufacturer, failedFolders, failedFolders != nullptr,
	                             isUpdateContainer(container.getArchiveInfo()));
}

KPXSoundLinkPlan planKPXSoundLink(const RodaridInfo& info, std::vector<std::string>* failedFolders,
                                  RegistrationFolderCache* cache, const std::string* movingFrom, bool knownFolderOnly)
{
	KPXSoundLinkPlan plan;
	plan.containerText = info.path ? pathBytes(*info.path) : std::string();
	if(info.path)
	{
		String name;
		info.path->getNameWithoutExtension(name, false);
		plan.shortName = toUtf8String(name);
	}
	std::string manufacturer = toUtf8String(info.archiveInfo.get(QuMedia::ArchiveInfo::kManufacturer));
	bool update = isUpdateContainer(info.archiveInfo);
	IPtr<FNPath> folder;
	// A folder that could not be had is looked for again, so that each container notes it.
	auto key = std::make_tuple(info.locationWord, manufacturer, info.hasLocationWord, update);
	if(cache)
		if(auto known = cache->folders.find(key); known != cache->folders.end())
			folder = known->second;
	if(!folder && knownFolderOnly)
		return plan;
	if(!folder)
	{
		folder = getRegistrationFolder(info.hasLocationWord ? &info.locationWord : nullptr, manufacturer, failedFolders, true,
		                               update, &plan.folderText);
		if(cache && folder)
			cache->folders.emplace(key, folder);
	}
	if(!folder || !info.path)
	{
		plan.failure = info.path ? "its registration folder cannot be made" : "it has no file";
		// A name too long for the system is refused before anything is made: it says why.
		const std::string folderName = update ? std::string("KPX Sound Updates") : makeRegistrationFolderName(manufacturer);
		std::string overlong = overlongNameIn(info.hasLocationWord ? info.locationWord : std::string());
		if(overlong.empty())
			overlong = overlongNameIn(folderName);
		if(info.path && !overlong.empty())
			plan.failure += ": " + overlong;
		return plan;
	}
	plan.folderText = folder->getText8();
	FNPath ownFolder(*info.path);
	ownFolder.ascend();
	if(folder->isEqual(&ownFolder) || isUserFactoryRodaridLocation(*info.path) || isFactoryRodaridLocation(*info.path))
	{
		plan.kind = KPXSoundLinkPlan::kNoLinkNeeded;
		return plan;
	}
	const std::string folderText = folder->getText8();
	// The link is named as the file lies, whatever its bytes.
	const std::string name(Core::fileName(plan.containerText));
	plan.linkText = folderText + "/" + name;
	plan.target = plan.linkText;
	// What lies at the name stays, unless it is the container's own file that moves away first,
	// or an earlier link that gives way to this one. Anything else (another container's link,
	// another user's, a file or folder somebody put there) is passed over for the next free name
	// with a number, as a file at a move's destination is: nobody can keep a container from
	// being registered by taking its names.
	const size_t dot = name.rfind('.');
	const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
	const std::string extension = stem.size() == name.size() ? std::string() : name.substr(dot);
	// A name this process is about to make for another container is taken too: the plan claims
	// the name it makes, until the plan ends, for its archive (one container planned at its old
	// and its new place alike), or for its file when it has no GUID. The name is claimed before
	// its place is looked at: a registration of this process that held it made its link before
	// it let go, so the look sees all there is.
	uint64 claimedByOthers = 0;
	std::string claimOwner = plan.containerText;
	if(info.archiveInfo.getGUID().isValid())
	{
		char8 guid[64] = {};
		info.archiveInfo.getGUID().toString(guid);
		claimOwner = std::string("archive ") + guid;
	}
	// Free, or held by what gives way; false when held.
	auto usable = [&](const std::string& place, bool plainName) {
		ClaimedName claim = ClaimedName::claim(place, claimOwner);
		if(!claim)
		{
			claimedByOthers++;
			return false;
		}
		Host::ItemKind present = Host::itemKind(place.c_str(), false);
		bool replaces = false;
		if(present == Host::ItemKind::kLink && isKeptLinkTo(place, info))
		{
			plan.kind = KPXSoundLinkPlan::kLinked;
			plan.linkText = place;
			plan.target = place;
			return true;
		}
		if(present == Host::ItemKind::kLink && earlierLinkGivesWay(place, info, movingFrom))
			replaces = true;
		else if(present != Host::ItemKind::kNone && !(plainName && isFileThatMovesAway(place, movingFrom)))
			return false;
		plan.kind = KPXSoundLinkPlan::kMakeLink;
		plan.replaceEarlierLink = replaces;
		plan.linkText = place;
		plan.target = place;
		plan.claim = std::move(claim);
		return true;
	};
	if(usable(plan.linkText, true))
		return plan;
	// One look over the folder finds every numbered name in use, so that the work stays linear
	// in the folder's entries however many of them somebody made.
	std::set<uint64> inUse;
	if(!numbersInUse(folderText, stem, extension, inUse))
	{
		plan.failure = "its registration folder '" + folderText + "' cannot be read: " + std::strerror(errno);
		return plan;
	}
	// A link of its own under one of them registers it already.
	for(uint64 number : inUse)
	{
		const std::string place = folderText + "/" + numberedFileName(stem, extension, number);
		if(isKeptLinkTo(place, info))
		{
			plan.kind = KPXSoundLinkPlan::kLinked;
			plan.linkText = place;
			plan.target = place;
			return plan;
		}
	}
	if(numberedFileName(stem, extension, 1).empty())
	{
		plan.failure = "a numbered name for its link would not fit the system's " + std::to_string(NAME_MAX) + " bytes";
		return plan;
	}
	// Among the first numbers one more than those in use (and those claimed meanwhile), one was
	// free at the look; a few more are tried for names made since.
	for(uint64 number = 1; number <= uint64(inUse.size()) + claimedByOthers + 1 + kNamesMadeMeanwhile; number++)
		if(usable(folderText + "/" + numberedFileName(stem, extension, number), false))
			return plan;
	plan.failure = "the names for its link in '" + folderText + "' were taken while it was registered";
	return plan;
}

bool finishKPXSoundLink(const KPXSoundLinkPlan& plan, bool made, std::vector<std::string>& failedLinks,
                        Core::URI& linkLocation)
{
	if(plan.kind == KPXSoundLinkPlan::kNoLinkNeeded)
		return true;
	if(!plan.linkText.empty())
		linkLocation = Core::URI::fromPath(plan.linkText);
	if(plan.kind == KPXSoundLinkPlan::kLinked)
	{
		log("  link in place : " + logText(plan.linkText) + " -> " + logText(plan.containerText), 0);
		return true;
	}
	// The link in its place decides: one the helper made before its answer was cut off is the
	// registration asked for, one it made that something else took the place of since is none, and
	// so is another user's of the same text.
	if(plan.kind == KPXSoundLinkPlan::kMakeLink && isOwnLinkToContainer(plan.linkText, plan.containerText))
	{
		log("  create link ok : " + logText(plan.linkText) + " -> " + logText(plan.containerText), 0);
		return true;
	}
	failedLinks.push_back(plan.shortName);
	const std::string why = !plan.failure.empty()                         ? plan.failure
	                        : made && plan.kind == KPXSoundLinkPlan::kMakeLink ? "something else took its place since"
	                                                                          : std::string();
	log("  create link FAILED : '" + logText(plan.target) + "' -> " + logText(plan.shortName) +
	        (why.empty() ? std::string() : ": " + logText(why)),
	    0);
	return false;
}

bool hasPlannedLink(const KPXSoundLinkPlan& plan)
{
	return plan.kind == KPXSoundLinkPlan::kMakeLink && isOwnLinkToContainer(plan.linkText, plan.containerText);
}

bool linkPastTakenNames(const RodaridInfo& info, KPXSoundLinkPlan& plan, std::vector<std::string>* failedFolders,
                        RegistrationFolderCache* cache, const std::string* movingFrom)
{
	for(uint64 attempt = 0; attempt < kNamesMadeMeanwhile && plan.kind == KPXSoundLinkPlan::kMakeLink && info.path &&
	                        !isOwnLinkToContainer(plan.linkText, plan.containerText) &&
	                        Host::itemKind(plan.linkText.c_str(), false) != Host::ItemKind::kNone;
	     attempt++)
	{
		log("  link place taken meanwhile : " + logText(plan.linkText) + "; the next free name is tried", 0);
		plan = planKPXSoundLink(info, failedFolders, cache, movingFrom);
		if(plan.kind != KPXSoundLinkPlan::kMakeLink)
			break;
		if(plan.replaceEarlierLink)
			removeFile(Core::URI::fromPath(plan.linkText));
		helperCreateLink(*info.path, FNPath(plan.linkText, FPath::kFile));
	}
	return plan.kind == KPXSoundLinkPlan::kNoLinkNeeded || plan.kind == KPXSoundLinkPlan::kLinked ||
	       (plan.kind == KPXSoundLinkPlan::kMakeLink && isOwnLinkToContainer(plan.linkText, plan.containerText));
}

bool createKPXSoundLink(const RodaridInfo& info, std::vector<std::string>* failedFolders,
                        std::vector<std::string>& failedLinks, Core::URI& linkLocation)
{
	KPXSoundLinkPlan plan = planKPXSoundLink(info, failedFolders);
	bool made = false;
	if(plan.kind == KPXSoundLinkPlan::kMakeLink)
	{
		if(plan.replaceEarlierLink)
			removeFile(Core::URI::fromPath(plan.linkText));
		made = helperCreateLink(*info.path, FNPath(plan.linkText, FPath::kFile)) ||
		       linkPastTakenNames(info, plan, failedFolders, nullptr, nullptr);
	}
	return finishKPXSoundLink(plan, made, failedLinks, linkLocation);
}

bool removeKPXSoundLink(WQDKPXSound& container, bool removeEmptyFolders, std::string* reason, FailureCause* cause)
{
	std::vector<Core::URI> links = container.getLinkLocations();
	std::vector<Core::URI> kept;
	for(auto link = links.rbegin(); link != links.rend(); ++link)
	{
		std::string text = link->getFilePath();
		// A recorded location that is no longer a link may be a file or folder put there since.
		Host::ItemKind present = Host::itemKind(text.c_str(), false);
		HelperConnection::takeRefusal();
		bool ok = present == Host::ItemKind::kNone || (present == Host::ItemKind::kLink && removeFile(*link));
		if(ok && removeEmptyFolders)
			removeEmptyParentFolders(*link);
		logFileResult("  removeKPXSoundLink ", *link, ok);
		// Whatever took the place of a link is nobody's registration of it.
		if(ok || present != Host::ItemKind::kLink)
			continue;
		// A link that stays still registers the container: it stays recorded.
		kept.insert(kept.begin(), *link);
		if(reason && reason->empty())
		{
			FailureCause refusalCause = FailureCause::kOther;
			*reason = HelperConnection::takeRefusal(&refusalCause);
			if(reason->empty())
				*reason = "its link '" + text + "' could not be removed";
			if(cause)
				*cause = refusalCause;
		}
	}
	container.addLink(Core::URI(), true);
	for(const Core::URI& link : kept)
		container.addLink(link, false);
	return kept.empty();
}

void removeEmptyParentFolders(const Core::URI& location)
{
	std::string folder(Core::parentPath(location.getFilePath()));
	while(!folder.empty() && folder != "/" && isEmptyRegistrationFolder(folder))
	{
		helperDeleteFile(FNPath(folder, FPath::kFolder), false);
		std::string parent(Core::parentPath(folder));
		if(parent == folder)
			break;
		folder = parent;
	}
}

} // namespace Quillmark::WQD
