#include "library/LibraryMover.h"

#include "base/ToUtf8String.h"
#include "core/AlertDialog.h"
#include "core/Semaphore.h"
#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/LibraryAlerts.h"
#include "library/LibraryChecks.h"
#include "library/PrivilegedHelper.h"
#include "library/RegisterSettings.h"
#include "library/RodaridInfo.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <cerrno>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

// Without an answer the access check gives up after this many checks, one a second.
constexpr int32 kMaxAccessChecks = 30;

// Whether the user's rights, not the medium, keep one of the library's containers from being
// changed. A copy in a move's stead is for content that nobody could move (a read-only file
// system, an immutable file). Content of another user's goes as a move, and when the user may
// not make it, the helper's gate refuses it with its reason before anything is copied.
bool userRightsKeepInPlace(const WQDLibrary& library, bool includeDenyMove)
{
	return library.forEachKPXSound([includeDenyMove](const WQDKPXSound* container) {
		if(container->getDenyMove() && !includeDenyMove)
			return false;
		const std::string path = container->getFileLocation().getFilePath();
		return !path.empty() && ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
	});
}

// Answers whether the move may go on; notMovable tells that the library is to be copied.
bool checkAccess(WQDLibrary& library, const NewLocations* newLocations, int32 accessCheck, bool& notMovable)
{
	bool includeDenyMove = newLocations != nullptr;
	switch(accessCheck)
	{
		case 2:
			return true;
		case 1:
			notMovable = !canMoveLibrary(library, includeDenyMove) && !userRightsKeepInPlace(library, includeDenyMove);
			return true;
		case 0:
			for(std::string unwritable; !canMoveLibrary(library, includeDenyMove, &unwritable);)
			{
				// The rights are asked after only where they are what stands in the way.
				FailureCause cause = FailureCause::kOther;
				const std::string why = unwritableFileText(unwritable, &cause);
				const bool rights = cause == FailureCause::kRights;
				const std::string text = library.getName() + " cannot be moved.\n" +
				                         (rights ? "Make sure that\n- all files permissions allow read and write access.\n" : "") +
				                         why + "\n";
				// What is another owner's stays theirs: no retry changes that.
				if(cause == FailureCause::kOwner)
				{
					runAlert(Alert::kCritical, text, "OK");
					return false;
				}
				if(runAlert(Alert::kCritical, text, "Retry", "OK") != 1)
					return false;
			}
			return true;
		default:
			for(int32 check = 1; !canMoveLibrary(library, includeDenyMove); check++)
			{
				if(check >= kMaxAccessChecks)
					return false;
				Threading::sleep(1000);
			}
			return true;
	}
}

// What the destination folders hold, each folder listed once for all the library's containers
// rather than each destination looked at by itself.
class DestinationListings
{
public:
	// Whether something other than a link is at the path (as lstat would tell).
	bool holdsOtherThanALink(const std::string& path)
	{
		const size_t slash = path.rfind('/');
		if(slash == std::string::npos || slash + 1 >= path.size())
			return lookedAt(path);
		auto [listing, made] = folders.try_emplace(path.substr(0, slash));
		if(made)
			listing->second = list(slash == 0 ? std::string("/") : listing->first);
		if(!listing->second)
			return lookedAt(path);
		auto found = listing->second->find(path.substr(slash + 1));
		if(found == listing->second->end())
			return false;
		return found->second == DT_UNKNOWN ? lookedAt(path) : found->second != DT_LNK;
	}

private:
	using Names = std::unordered_map<std::string, unsigned char>;

	static bool lookedAt(const std::string& path)
	{
		struct stat info;
		return ::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode);
	}

	// The names in the folder with their kinds; an empty set for a folder that is not there,
	// none when it cannot be listed (each path is then looked at by itself).
	static std::optional<Names> list(const std::string& folder)
	{
		DIR* listing = ::opendir(folder.c_str());
		if(!listing)
			return errno == ENOENT || errno == ENOTDIR ? std::optional<Names>(Names()) : std::nullopt;
		Names names;
		errno = 0;
		while(dirent* item = ::readdir(listing))
			names.emplace(item->d_name, item->d_type);
		const bool whole = errno == 0;
		::closedir(listing);
		return whole ? std::optional<Names>(std::move(names)) : std::nullopt;
	}

	std::unordered_map<std::string, std::optional<Names>> folders;
};

} // namespace

bool askMoveDestination(const std::string& initialPath, const std::vector<const WQDLibrary*>& libraries, Core::URI& destination)
{
	std::vector<RodaridInfo> contents;
	for(const WQDLibrary* library : libraries)
		if(library)
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				IPtr<FNPath> file = owned(new FNPath(std::string(container->getFileLocation().getFilePath()), FPath::kFile));
				contents.emplace_back(file.get(), container->getArchiveInfo(), false, std::string(), false,
				                      const_cast<WQDKPXSound*>(container), true, false, std::string());
				return false;
			});
	RegisterSettings settings;
	settings.mode = initialPath.empty() ? RegisterSettings::kInstallToDefault : RegisterSettings::kInstallToPath;
	settings.setFolder(initialPath);
	RegisterSettings answer = runRegisterDialog(contents, settings, "MoveDialog");
	std::string text;
	if(answer.mode != RegisterSettings::kInstallToDefault)
	{
		// A folder was asked for but none given: nothing to move to.
		text = answer.folder();
		if(text.empty())
			return false;
	}
	if(!answer.confirmed)
		return false;
	// Taken as a path: "#", "?" or "%" in a folder name must not become parts of a URI.
	destination = text.empty() ? Core::URI() : Core::URI::fromPath(text);
	return true;
}

std::unique_ptr<LibraryMover> moveLibrary(WQDLibrary& library, IPtr<FNPath>& destinationFolder, bool useDefaultLocation,
                                          const NewLocations* newLocations, MoveOptions& options)
{
	PrivilegedScope scope;
	if(!scope.isAvailable)
		return nullptr;
	// Given content that was to be registered by its move has no registration yet: when it
	// does not move, it is registered where it lies.
	auto staysWhereItIs = [&]() -> std::unique_ptr<LibraryMover> {
		if(!newLocations)
			return nullptr;
		std::vector<WQDKPXSound*> listed;
		library.forEachKPXSoundMutable([&](WQDKPXSound* container) {
			if(newLocations->count(container))
				listed.push_back(container);
			return false;
		});
		registerWhereTheyLie(listed, nullptr);
		return nullptr;
	};
	bool notMovable = false;
	if(!checkAccess(library, newLocations, options.accessCheck, notMovable))
		return staysWhereItIs();
	if(!newLocations && !destinationFolder && !useDefaultLocation)
	{
		Core::URI chosen;
		if(!askMoveDestination(std::string(), {&library}, chosen))
			return nullptr;
		useDefaultLocation = chosen.isEmpty();
		destinationFolder = useDefaultLocation ? nullptr : owned(new FNPath(std::string(chosen.getFilePath()), FPath::kFolder));
	}

	std::vector<const WQDKPXSound*> containers;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		containers.push_back(container);
		return false;
	});
	// The questions are asked without the library's lock: a scan must not wait for the user.
	// A run that asks nothing looks at no destination.
	DestinationListings listings;
	for(const WQDKPXSound* container : containers)
	{
		if(options.overwriteWithoutAsking || options.overwriteConfirmed)
			break;
		IPtr<FNPath> target = getDestinationPath(*container, destinationFolder, useDefaultLocation, newLocations);
		if(!target)
			continue;
		std::string targetText = pathBytes(*target);
		// Only what is at the destination may be overwritten: the look there comes before the
		// comparison of the two places' texts, which costs more and is needed only then.
		if(!listings.holdsOtherThanALink(targetText))
			continue;
		if(locationTextsEqualIgnoringCase(Core::URI::fromPath(targetText).toString(), container->getFileLocation().toString()))
			continue;
		bool suppress = false;
		int32 answer = runAlert(Alert::kCritical,
		                        "Moving " + library.getName() + " might overwrite\n'" + toUtf8String(target->getName()) + "'!",
		                        "OK", "Cancel", std::string(), &suppress);
		if(answer != 1)
			return staysWhereItIs();
		options.overwriteConfirmed = suppress;
	}
	bool copy = options.accessCheck == 2 || (options.accessCheck == 1 && notMovable);
	return std::make_unique<LibraryMover>(library, destinationFolder, useDefaultLocation, newLocations, copy);
}

} // namespace Quillmark::WQD
