#include "library/ContentRegistration.h"

#include "base/String.h"
#include "core/AlertDialog.h"

#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/HelperSession.h"
#include "library/InstallTimes.h"
#include "library/LibraryDeletion.h"
#include "library/LockedChange.h"
#include "library/PrivilegedHelper.h"
#include "library/RegistrationLayout.h"
#include "library/ReportAlertHandler.h"
#include "library/RodaridInfo.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateThreadProgress.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"

#include <map>
#include <sys/stat.h>

namespace Quillmark::WQD {

namespace {

// Without the helper nothing of the records is registered.
void refuseAll(const std::vector<RodaridInfo>& records, RefusedRecords* refused)
{
	if(refused)
		for(const RodaridInfo& record : records)
			refused->emplace(record.archiveInfo.getGUID(), "the privileged helper is not available");
}

// Why a planned link did not come to be: what its registration folder tells, the plan's own
// reason, or the helper's failure.
std::string whyNotLinked(const KPXSoundLinkPlan& plan)
{
	if(std::string folder = registrationFolderProblemAt(plan.folderText); !folder.empty())
		return folder;
	if(!plan.failure.empty())
		return plan.failure;
	return "the helper could not make its link '" + plan.linkText + "'";
}

// Both paths name one file (the same device and inode).
bool sameFile(const std::string& first, const std::string& second)
{
	struct stat a, b;
	return !first.empty() && !second.empty() && ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
	       a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The replaced container now describes the file that replaced it.
void describeNewFile(WQDState& installed, WQDKPXSound& existing, const RodaridInfo& record, const Core::URI& link)
{
	std::string newPath = record.path ? pathBytes(*record.path) : std::string();
	WQDKPXSound* twin = nullptr;
	{
		WQDState::ModelGuard guard = installed.lockModel();
		twin = installed.findKPXSoundByGUID(record.archiveInfo.getGUID());
	}
	changeUnderLibraryLock(existing, [&] {
		if(twin && twin != &existing)
		{
			existing.setLongName(twin->getLongName());
			existing.setFileSize(twin->getFileSize());
			existing.setDenyMove(twin->getDenyMove());
			existing.setDenyRemove(twin->getDenyRemove());
			existing.setHidden(twin->isHidden());
			existing.setLegacy(twin->isLegacy());
			existing.setNoPictureFolders(twin->hasNoPictureFolders());
			existing.setArchiveInfo(twin->getArchiveInfo());
			existing.setLocationWord(twin->getLocationWord());
			existing.setDependencies(twin->getDependencies());
			existing.setReplacements(twin->getReplacements());
		}
		else if(!twin)
		{
			// The old file is in the trash: the size is the new file's, and nobody has looked at
			// its directory yet.
			existing.setNoPictureFolders(false);
			existing.setFileSize(newPath.empty() ? 0 : static_cast<int64>(getFileSize(FNPath(newPath, FPath::kFile))));
		}
		existing.setFileLocation(newPath.empty() ? Core::URI() : Core::URI::fromPath(newPath));
		existing.addLink(link, true);
	});
	if(WQDLibrary* library = existing.getLibrary())
	{
		if(makeInstallTimesKey(library->getRodaridSetID(), library->getName()) == record.installTimesKey)
			library->rekeyKPXSound(&existing);
		else
			library->retireKPXSound(&existing);
	}
	existing.broadcastChange();
}

} // namespace

int32 registerRodarid(WQDState& installed, WQDStateThreadProgress* progress, std::vector<RodaridInfo>& records, bool quiet,
                      std::string& message, std::vector<ReportSection>* report, RefusedRecords* refused)
{
	// One connection for the whole registration, the helper's version asked first included, and
	// the links of new containers made in batches: one exchange per batch instead of a
	// connection and a caller check per container.
	HelperSession session;
	PrivilegedScope scope;
	if(!scope.isAvailable)
	{
		refuseAll(records, refused);
		return 0;
	}
	log("Register KPX Sounds...", 0);
	RegistrationFolderCache folders;
	std::vector<std::string> failedFolders;
	std::vector<std::string> failedContainers;
	// Only their keys: the install times need no more of the registered records.
	std::vector<std::string> registeredKeys;
	bool allLinked = true;
	// What stands in the way of the first registration that failed, where its folder tells.
	std::string why;
	int32 count = 0;
	struct PlannedLink
	{
		RodaridInfo* record = nullptr;
		KPXSoundLinkPlan plan;
		size_t item = 0;
	};
	std::vector<PlannedLink> planned;
	std::set<std::string> plannedLinks;
	auto finishPlanned = [&] {
		LogBatch logBatch;
		std::vector<HelperBatchItem> items;
		for(PlannedLink& entry : planned)
			if(entry.plan.kind == KPXSoundLinkPlan::kMakeLink)
			{
				HelperBatchItem item;
				item.method = HelperMethod::createLink;
				item.path = nativePathText(*entry.record->path);
				item.secondPath = entry.plan.linkText;
				entry.item = items.size();
				items.push_back(std::move(item));
			}
		std::vector<HelperBatchResult> results;
		const bool answered = !items.empty() && helperBatch(items, results) == HelperBatchOutcome::kAnswered;
		for(PlannedLink& entry : planned)
		{
			RodaridInfo& record = *entry.record;
			bool made = false;
			// Unanswered, each link is asked for on its own: making a link twice does no harm.
			if(entry.plan.kind == KPXSoundLinkPlan::kMakeLink)
				made = answered ? results[entry.item].success
				                : helperCreateLink(*record.path, FNPath(entry.plan.linkText, FPath::kFile));
			// Another run made something under its name meanwhile: it takes the next free one.
			if(!made)
				made = linkPastTakenNames(record, entry.plan, &failedFolders, &folders, nullptr);
			Core::URI link;
			if(!finishKPXSoundLink(entry.plan, made, failedContainers, link))
			{
				allLinked = false;
				if(why.empty())
					why = registrationFolderProblemAt(entry.plan.folderText);
				if(refused)
					refused->emplace(record.archiveInfo.getGUID(), whyNotLinked(entry.plan));
				continue;
			}
			registeredKeys.push_back(record.installTimesKey);
			if(WQDKPXSound* existing = record.existing)
			{
				describeNewFile(installed, *existing, record, link);
				record.existing = nullptr;
			}
		}
		planned.clear();
		plannedLinks.clear();
	};
	for(RodaridInfo& record : records)
	{
		count++;
		WQDKPXSound* existing = record.existing;
		if(existing)
		{
			// Replacing a container removes its links and may remove their emptied folders:
			// what was planned before is done first, and no folder found before is trusted.
			finishPlanned();
			folders.folders.clear();
			record.replacedLocation = existing->getFileLocation();
			std::string newPath = record.path ? pathBytes(*record.path) : std::string();
			// Installed in place: the file is the new content and must not go to the trash.
			if(sameFile(existing->getFileLocation().getFilePath(), newPath))
				changeUnderLibraryLock(*existing, [&] { removeKPXSoundLink(*existing, false); });
			else
				deleteKPXSound(*existing, true, true, false);
		}
		KPXSoundLinkPlan plan = planKPXSoundLink(record, &failedFolders, &folders);
		if(plan.kind == KPXSoundLinkPlan::kMakeLink && plannedLinks.count(plan.linkText))
		{
			// A second container of the same link: the first one's link is made before it is
			// looked at again, as one container after the other.
			finishPlanned();
			plan = planKPXSoundLink(record, &failedFolders, &folders);
		}
		if(plan.kind == KPXSoundLinkPlan::kMakeLink)
		{
			if(plan.replaceEarlierLink)
				removeFile(Core::URI::fromPath(plan.linkText));
			plannedLinks.insert(plan.linkText);
		}
		planned.push_back({&record, std::move(plan)});
		if(plannedLinks.size() >= HelperProtocol::kMaxBatchItems || existing)
			finishPlanned();
	}
	finishPlanned();
	// The scan runs while the helper writes the install times: it does not read them.
	if(progress)
		progress->start();
	updateInstallTimes(registeredKeys);
	if(!allLinked)
	{
		std::vector<ReportSection> sections = {{"Cannot create the following folders:", failedFolders},
		                                       {"Cannot register the following KPX Sounds:", failedContainers}};
		for(const ReportSection& section : sections)
		{
			log(section.title, 0);
			for(const std::string& item : section.items)
				log("  - " + logText(item), 0);
		}
		if(report)
			*report = std::move(sections);
		else
		{
			Alert::Configuration alert;
			alert.kind = Alert::kCritical;
			// The message says what failed also where the report below it cannot be shown.
			const std::string summary = "Registration failed: " + std::to_string(failedContainers.size()) + " of " +
			                            std::to_string(records.size()) + " KPX Sounds could not be registered" +
			                            (why.empty() ? std::string() : ": " + why) + ".";
			alert.message = convertUtf8ToUtf16(summary.data(), summary.size());
			raiseReportAlert(alert, sections);
		}
	}
	else if(!quiet)
		message = "KPX Sounds registered successfully.";
	return count;
}

int32 addRodaridForMoves(WQDState& installed, const WQDState& temporary, WQDStateThreadProgress* progress,
                         const std::vector<RodaridInfo>& records, RefusedRecords* refused)
{
	HelperSession session;
	PrivilegedScope scope;
	if(!scope.isAvailable)
	{
		refuseAll(records, refused);
		return 0;
	}
	// The collection's containers by their files: the model is not changed while they are filed.
	std::map<std::string, const WQDKPXSound*> found;
	{
		WQDState::ModelGuard guard = temporary.lockModel();
		for(const auto& [name, manufacturer] : temporary.getManufacturers())
			for(const auto& [key, library] : manufacturer->getLibraries())
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					if(container->getFileSize() > 0)
						found.emplace(container->getFileLocation().getFilePath(), container);
					return false;
				});
	}
	std::vector<std::string> keys;
	keys.reserve(records.size());
	int32 added = 0;
	for(const RodaridInfo& record : records)
	{
		auto container = record.path ? found.find(pathBytes(*record.path)) : found.end();
		if(container == found.end())
		{
			if(refused)
				refused->emplace(record.archiveInfo.getGUID(), "its file was not read as a container where it was given");
			continue;
		}
		installed.addFoundKPXSound(*container->second, progress);
		keys.push_back(record.installTimesKey);
		added++;
	}
	log("KPX Sounds to be registered where their moves take them: " + std::to_string(added), 0);
	updateInstallTimes(keys);
	return added;
}

bool removeObsoleteContainers(WQDState& installed, WQDState& newRodarid, WQDStateThreadProgress* progress)
{
	if(!newRodarid.hasReplacingKPXSounds())
		return false;
	if(progress)
		progress->lockResults();
	bool result = false;
	bool anyRemoved = false;
	std::vector<WQDKPXSound*> obsolete;
	{
		WQDState::ModelGuard guard = installed.lockModel();
		obsolete = installed.getObsoleteKPXSounds();
	}
	if(!obsolete.empty())
	{
		log("Removing obsolete containers...", 0);
		PrivilegedScope scope;
		// One that cannot go keeps only itself (its failure is logged): the others go all the same.
		if(scope.isAvailable)
		{
			result = true;
			for(WQDKPXSound* container : obsolete)
			{
				const bool removed = deleteKPXSound(*container, true, true, true);
				result = result && removed;
				anyRemoved = anyRemoved || removed;
			}
		}
		log("... done", 0);
	}
	if(progress)
	{
		progress->unlockResults();
		if(anyRemoved)
			progress->start();
	}
	return result;
}

} // namespace Quillmark::WQD
