#include "library/LibraryDeletion.h"

#include "core/AlertDialog.h"
#include "library/ApplicationLog.h"
#include "library/DependentLibraries.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/HelperSession.h"
#include "library/LibraryAlerts.h"
#include "library/LibraryChecks.h"
#include "library/LibraryRunLock.h"
#include "library/LockedChange.h"
#include "library/PrivilegedHelper.h"
#include "library/RegistrationLayout.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace Quillmark::WQD {

bool deleteKPXSound(WQDKPXSound& container, bool moveToTrash, bool ignoreDenyRemove, bool resetInModel,
                    std::string* reason)
{
	std::string path = container.getFileLocation().getFilePath();
	if(!ignoreDenyRemove && container.getDenyRemove())
	{
		log("deleteKPXSound DENIED:" + logText(path), 0);
		if(reason)
			*reason = "'" + path + "' may not be removed: its library denies it";
		return false;
	}
	if(moveToTrash && !trashFile(container.getFileLocation(), reason))
	{
		log("deleteKPXSound FAILED:" + logText(path), 0);
		return false;
	}
	// An unregistration is its links' removal: one that stays (another user's or root's, which
	// the gate does not let this user remove) leaves the container registered, and that is a
	// failure with the gate's reason. A trashed container's file is gone either way.
	std::string linkStays;
	bool unlinked = true;
	changeUnderLibraryLock(container, [&] {
		unlinked = removeKPXSoundLink(container, false, &linkStays);
		if(resetInModel && (moveToTrash || unlinked))
		{
			container.setFileSize(0);
			container.setDependencies({});
		}
	});
	if(!moveToTrash && !unlinked)
	{
		log("unregister KPXSound FAILED:" + logText(path) + ": " + logText(linkStays), 0);
		if(reason)
			*reason = linkStays;
		return false;
	}
	if(resetInModel)
		container.broadcastChange();
	log((moveToTrash ? "delete KPXSound ok:" : "unregister KPXSound ok:") + logText(path), 0);
	return true;
}

int32 deleteKPXSounds(const std::vector<WQDKPXSound*>& containers, bool moveToTrash, bool includeDenyRemove,
                      std::vector<std::string>* reasons)
{
	HelperSession session;
	PrivilegedScope scope;
	if(containers.empty())
		return 0;
	if(!scope.isAvailable)
	{
		if(reasons)
			reasons->push_back("the privileged helper is not available");
		return 0;
	}
	// One that fails costs itself alone: the others, of its library and of the libraries after
	// it, are tried all the same.
	int32 count = 0;
	for(WQDKPXSound* container : containers)
	{
		if(!includeDenyRemove && container->getDenyRemove())
			continue;
		std::string reason;
		if(deleteKPXSound(*container, moveToTrash, includeDenyRemove, true, &reason))
			count++;
		else if(reasons)
			reasons->push_back(reason.empty() ? "'" + std::string(container->getFileLocation().getFilePath()) +
			                                        (moveToTrash ? "' could not be moved to the trash" : "' could not be unregistered")
			                                  : reason);
	}
	return count;
}

bool deleteLibrary(WQDLibrary& library)
{
	PrivilegedScope scope;
	if(!scope.isAvailable)
		return false;
	// A deletion beside another run's move of the library would leave it split between the trash
	// and that run's destination: it waits for no question while the other run holds it.
	LibraryRunLock runLock(library);
	if(!runLock.refusal().empty())
	{
		const std::string text = library.getName() + " cannot be deleted.\n" + runLock.refusal();
		log("deleteLibrary FAILED: " + logText(text), 0);
		runAlert(Alert::kCritical, text, "OK");
		return false;
	}
	bool linked = hasSymbolicLinks(library);
	std::string unwritable;
	bool locked = !canDeleteLibrary(library, &unwritable);
	const std::string& name = library.getName();
	if(locked && !linked)
	{
		FailureCause cause = FailureCause::kOther;
		const std::string why = unwritableFileText(unwritable, &cause);
		const bool rights = cause == FailureCause::kRights;
		runAlert(Alert::kCritical,
		         name + " cannot be deleted.\n" + (rights ? "Make sure that the files are accessible.\n" : "") + why, "OK");
		return false;
	}

	std::string question = "Are you sure you want to remove '" + name + "' ?";
	std::vector<const WQDLibrary*> dependents;
	getDependentLibraries(library, dependents, true);
	if(!dependents.empty())
	{
		question += "\nThis library is required by at least the following libraries:\n";
		for(size_t index = 0; index < std::min<size_t>(dependents.size(), 4); index++)
			question += "- " + dependents[index]->getName() + "\n";
		if(dependents.size() >= 4)
			question += "...\n";
	}
	int32 kind = dependents.empty() ? Alert::kWarning : Alert::kCritical;

	std::string trashButton;
	std::string unregisterButton;
	if(linked && locked)
	{
		question += "\n\nThe library files cannot be moved to trash,\nbut you can unregister them from use in Quillmark products.";
		unregisterButton = "Unregister";
	}
	else if(linked)
	{
		question += "\n\nYou can move the library files to trash to free disk space,\nor simply unregister them from use in "
		            "Quillmark products.";
		trashButton = "To Trash";
		unregisterButton = "Unregister";
	}
	else
		trashButton = "Move to Trash";

	bool moveToTrash = false;
	int32 answer = trashButton.empty() ? runAlert(kind, question, "Cancel", unregisterButton)
	                                   : runAlert(kind, question, "Cancel", trashButton, unregisterButton);
	if(answer == 2 && !trashButton.empty())
		moveToTrash = true;
	else if((answer == 2 && trashButton.empty()) || (answer == 3 && !unregisterButton.empty()))
		moveToTrash = false;
	else
		return false;

	bool failed = false;
	int32 done = 0;
	std::string reason;
	HelperSession session;
	library.forEachKPXSoundMutable([&](WQDKPXSound* container) {
		if(container->getDenyRemove())
			return false;
		failed = !deleteKPXSound(*container, moveToTrash, false, true, &reason);
		done += failed ? 0 : 1;
		return failed;
	});
	if(failed)
	{
		const std::string text = deletionFailureText(name, moveToTrash, done, reason);
		log("deleteLibrary FAILED: " + logText(text), 0);
		runAlert(Alert::kCritical, text, "OK");
	}
	return !failed;
}

std::string deletionFailureText(const std::string& library, bool moveToTrash, int32 done, const std::string& reason)
{
	std::string text = library + (moveToTrash ? " could not be moved to the trash" : " could not be unregistered");
	text += reason.empty() ? std::string(".") : ":\n" + reason + ".";
	if(done > 0)
		text += "\n" + std::to_string(done) + (done == 1 ? " KPX Sound was" : " KPX Sounds were") +
		        (moveToTrash ? " moved to the trash" : " unregistered") + "; the others stay where they were.";
	else
		text += "\nIts files stay where they were.";
	return text;
}

namespace {

// What the content was given by, each path on its own: a folder (resolved) or a file (by its
// identity on disk).
class GivenPaths
{
public:
	explicit GivenPaths(const std::vector<std::string>& paths)
	{
		for(const std::string& path : paths)
		{
			Given given;
			struct stat info;
			if(::stat(path.c_str(), &info) == 0)
			{
				if(!S_ISDIR(info.st_mode))
					given.file = std::make_pair(info.st_dev, info.st_ino);
				else if(std::string real = getRealPath(path); !real.empty())
					given.folder = real == "/" ? real : real + "/";
			}
			entries.push_back(std::move(given));
		}
	}

	// Marks each given path that names the container (it is that file, or lies at or below that
	// folder) in `named`, which has an entry per given path; true when one does.
	bool mark(const WQDKPXSound& container, std::vector<bool>& named) const
	{
		const std::string path(container.getFileLocation().getFilePath());
		struct stat info;
		const bool stated = ::stat(path.c_str(), &info) == 0;
		std::string real;
		bool resolved = false;
		bool any = false;
		for(size_t i = 0; i < entries.size(); i++)
		{
			const Given& given = entries[i];
			bool names = stated && given.file && *given.file == std::make_pair(info.st_dev, info.st_ino);
			if(!names && !given.folder.empty())
			{
				if(!resolved)
				{
					real = getRealPath(path);
					resolved = true;
				}
				names = !real.empty() && real.compare(0, given.folder.size(), given.folder) == 0;
			}
			if(names)
				named[i] = any = true;
		}
		return any;
	}

	size_t size() const { return entries.size(); }

private:
	struct Given
	{
		// Empty for a file, or for a path that is no longer there.
		std::string folder;
		std::optional<std::pair<dev_t, ino_t>> file;
	};
	std::vector<Given> entries;
};

} // namespace

std::vector<WQDKPXSound*> deleteRodarid(const WQDState& given, const WQDState& installed,
                                        const std::vector<std::string>& givenPaths,
                                        std::vector<std::string>* nothingInstalled, std::vector<std::string>* installedNowhere)
{
	std::vector<WQDKPXSound*> twins;
	const GivenPaths paths(givenPaths);
	// Per given path: whether a library it names has an installed twin.
	std::vector<bool> found(paths.size(), false);
	// The containers without a twin, with the given paths that name their library.
	std::vector<std::pair<std::string, std::vector<bool>>> untwinned;
	WQDState::ModelGuard givenGuard = given.lockModel();
	WQDState::ModelGuard installedGuard = installed.lockModel();
	for(const auto& [name, manufacturer] : given.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
		{
			std::vector<bool> naming(paths.size(), false);
			bool named = givenPaths.empty();
			if(!named)
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					named = paths.mark(*container, naming) || named;
					return false;
				});
			if(!named)
				continue;
			bool twinned = false;
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				WQDKPXSound* twin = installed.findKPXSoundByGUID(container->getArchiveInfo().getGUID());
				twinned = twinned || twin;
				if(!twin && installedNowhere)
					untwinned.emplace_back(container->getFileLocation().getFilePath(), naming);
				// Two given copies of one archive name the same twin: it is removed once, so that
				// the second removal cannot fail the whole deletion.
				if(twin && std::find(twins.begin(), twins.end(), twin) == twins.end())
					twins.push_back(twin);
				return false;
			});
			for(size_t i = 0; twinned && i < naming.size(); i++)
				found[i] = found[i] || naming[i];
		}
	if(nothingInstalled)
		for(size_t i = 0; i < givenPaths.size(); i++)
			if(!found[i])
				nothingInstalled->push_back(givenPaths[i]);
	// A path of which nothing is installed is named whole; of the others, each container that is
	// installed nowhere.
	for(const auto& [path, naming] : untwinned)
		for(size_t i = 0; i < naming.size(); i++)
			if(naming[i] && found[i])
			{
				installedNowhere->push_back(path);
				break;
			}
	return twins;
}

} // namespace Quillmark::WQD
