/*
 * Scans the given files and folders into a temporary model and picks out the containers worth
 * installing over what the installed model holds. collectRodaridToBeInstalled does the picking;
 * computeInstallStatistics runs it and turns its records into file counts and, through
 * getInstallSize, a byte balance. The scans come first, then the locks in a fixed order: progress
 * results, installed model, temporary model. A record points to the installed container it
 * supersedes, or holds null, and the later counts and sizes rest on that pointer.
 */
#include "library/ContentCollection.h"

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/InstallTimes.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/RodaridSets.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateThreadProgress.h"

#include <set>

namespace Quillmark::WQD {

namespace {

// The installed twin is at least as new: a higher version, or the same one made no earlier.
bool installedIsAsNew(const WQDKPXSound& installed, const WQDKPXSound& found)
{
	// An installed 1.2 against a found 1.1 gives a positive result, so the found one is not
	// needed. At equal versions, equal creation times also count as new enough, so giving the same
	// file again installs nothing.
	int32 version = installed.getArchiveInfo().compareVersion(&found.getArchiveInfo());
	if(version != 0)
		return version > 0;
	return installed.getArchiveInfo().compareCreationDateTime(&found.getArchiveInfo()) >= 0;
}

} // namespace

int32 collectRodaridToBeInstalled(WQDState& temporary, std::vector<RodaridInfo>& records, int32& alreadyInstalled,
                                  const std::vector<Core::URI>& paths, WQDStateThreadProgress* progress,
                                  WQDState& installed, IRegisterFeedback* feedback, std::string* errorText, int64 flags)
{
	for(const Core::URI& path : paths)
		temporary.scanPathLocked(path, true, feedback, errorText);
	if(progress)
		progress->lockResults();
	// The installed model's lock first: its scanner takes it for every insertion.
	WQDState::ModelGuard installedGuard = installed.lockModel();
	std::set<FUID> replaced = installed.getReplacedGUIDs();
	// Set afresh, while records is appended to: the returned count covers this call only.
	alreadyInstalled = 0;
	int32 count = 0;
	WQDState::ModelGuard guard = temporary.lockModel();
	// Room for every container found at once: the records are large, and each growth of the
	// list would move all of them.
	size_t found = 0;
	for(const auto& [name, manufacturer] : temporary.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			found += static_cast<size_t>(library->getKPXSoundCount());
	records.reserve(records.size() + found);
	for(const auto& [name, manufacturer] : temporary.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
		{
			// Must come before the key, which is built from the set ID.
			if(!library->getRodaridSetID().isValid())
				guessRodaridSetID(*library);
			std::string installTimesKey = makeInstallTimesKey(library->getRodaridSetID(), library->getName());
			library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
				// False keeps the walk going, so each early return skips just this container.
				if(container->getFileSize() <= 0)
					return false;
				std::string path = container->getFileLocation().getFilePath();
				if(container->isLegacy() && !(flags & kAllowLegacy))
				{
					if(errorText)
						*errorText += "'" + path + "' is an unsupported old style file.\n";
					return false;
				}
				const FUID& guid = container->getArchiveInfo().getGUID();
				// An archive that installed content replaces is dropped silently: neither counted
				// as already installed nor named in errorText.
				if(replaced.count(guid))
					return false;
				WQDKPXSound* twin = installed.findKPXSoundByGUID(guid);
				if(twin && installedIsAsNew(*twin, *container))
				{
					alreadyInstalled++;
					return false;
				}
				// An older twin gets past this test, so updates still go through under
				// kUpdateOnly.
				if(!twin && (flags & kUpdateOnly))
					return false;
				IPtr<FNPath> file = owned(new FNPath(path, FPath::kFile));
				records.emplace_back(file, container->getArchiveInfo(), false, container->getLocationWord(), true, twin,
				                     container->isLegacy() && !isUpdateContainer(container->getArchiveInfo()),
				                     container->getDenyRemove(), installTimesKey);
				count++;
				return false;
			});
		}
	if(progress)
		progress->unlockResults();
	return count;
}

int64 getInstallSize(const std::vector<RodaridInfo>& records)
{
	// For a 300-byte file replacing a 500-byte container the sum is 300 - 500 = -200; if both are
	// the same path, it stays 300.
	int64 bytes = 0;
	for(const RodaridInfo& record : records)
	{
		if(record.path)
			bytes += static_cast<int64>(getFileSize(*record.path));
		// A move names the container itself as the one it replaces: its own file stays counted.
		if(record.existing && !(record.path && pathBytes(*record.path) == std::string(record.existing->getFileLocation().getFilePath())))
			bytes -= record.existing->getFileSize();
	}
	return bytes;
}

InstallStatistics computeInstallStatistics(const std::vector<Core::URI>& paths, WQDState& installed,
                                           WQDStateThreadProgress* progress, int64 flags, WQDState* temporary)
{
	std::unique_ptr<WQDState> own;
	if(!temporary)
	{
		own = std::make_unique<WQDState>();
		temporary = own.get();
	}
	std::vector<RodaridInfo> records;
	int32 alreadyInstalled = 0;
	collectRodaridToBeInstalled(*temporary, records, alreadyInstalled, paths, progress, installed, nullptr, nullptr, flags);
	InstallStatistics statistics;
	statistics.bytes = getInstallSize(records);
	for(const RodaridInfo& record : records)
		if(record.existing)
			statistics.updateFiles++;
	// With 5 records, 2 of them with an installed predecessor, and 3 containers already installed,
	// the total is 8, updates 2 and new 3. Containers skipped for other reasons are in none of
	// these numbers.
	statistics.totalFiles = static_cast<int32>(records.size()) + alreadyInstalled;
	statistics.newFiles = static_cast<int32>(records.size()) - statistics.updateFiles;
	return statistics;
}

bool isContainerFile(const FPath& path)
{
	if(toUtf8String(path.peekFileType().getTypeIdentifier()) == "com.quillmark.kpxsound")
		return true;
	std::string name = toUtf8String(path.getName());
	// "Bank.v2.kpxsound" matches by its last dot; "Bank.KPXSOUND" and a name without a dot do not.
	size_t dot = name.rfind('.');
	return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "kpxsound") == 0;
}

} // namespace Quillmark::WQD
