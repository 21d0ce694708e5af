// The judging side of the library list: installation dates, the issue flags behind "HasIssues"
// and "ResolveIssues", the rank that decides which copy of a duplicate stays, the duplicates the
// resolve dialog lists, and the resolve actions.

#include "app/ProductInfoListController.h"

#include "app/AppTexts.h"
#include "app/ProductInfoController.h"
#include "app/ResolveDialogController.h"
#include "app/RodaridManagerViewController.h"
#include "base/CmDate.h"
#include "base/CmTime.h"
#include "base/CmUID.h"
#include "base/values/Value.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "core/AlertDialog.h"
#include "library/ApplicationLog.h"
#include "library/ContentRegistration.h"
#include "library/DuplicateDetection.h"
#include "library/FilePrimitives.h"
#include "library/InstallTimes.h"
#include "library/MissingDependencyReport.h"
#include "library/ProductFamilies.h"
#include "library/RegistrationLayout.h"
#include "library/ReportAlertHandler.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <ctime>

namespace Quillmark::WQD {

namespace ProductListIssuesDetail {

// The creation moment of a file or of a link itself (not its target), in the framework's local
// seconds; false when it cannot be read.
bool readCreationTime(const std::string& path, bool ofLink, uint32& seconds)
{
	struct statx info {};
	if(path.empty() || ::statx(AT_FDCWD, path.c_str(), ofLink ? AT_SYMLINK_NOFOLLOW : 0, STATX_MTIME | STATX_BTIME, &info) != 0)
		return false;
	// Not every file system keeps a creation time; the mask tells whether the kernel filled it in.
	// Without it the time of last modification serves instead, so a readable file still yields a
	// date.
	std::time_t value = (info.stx_mask & STATX_BTIME) ? std::time_t(info.stx_btime.tv_sec) : std::time_t(info.stx_mtime.tv_sec);
	std::tm local{};
	::localtime_r(&value, &local);
	// std::tm counts months from 0 and years from 1900: tm_mon 0 with tm_year 124 becomes month 1
	// of 2024.
	CmDate date(uint32(local.tm_mday), uint32(local.tm_mon + 1), uint32(local.tm_year + 1900));
	seconds = CmTime(date, local.tm_hour, local.tm_min, local.tm_sec).getSeconds();
	return true;
}

// True for the vendor folder itself as well as for whatever lies below it, under either of the two
// system domains asked. A domain that has no folder is passed over, so with neither the answer is
// false.
bool isInVendorFolder(const std::string& path)
{
	FNPath target(path);
	for(int32 domain : {0, 2})
		if(const FNPath* support = SystemFolders::getDomainFolder(domain))
		{
			FNPath vendor(support->getText8() + "/" + utf8Text(SystemFolders::getVendorName()));
			if(isSameOrInside(target, vendor))
				return true;
		}
	return false;
}

} // namespace ProductListIssuesDetail

ProductInfoListController::CreationTimeReader& ProductInfoListController::creationTimeReader()
{
	// One reader for the whole process, returned by reference: assigning to the result replaces
	// the file access that _updateInstallationDates() uses, for each controller alike.
	static CreationTimeReader reader = ProductListIssuesDetail::readCreationTime;
	return reader;
}

// Tries four sources in turn for each library, moving on while the date is still 0: the time the
// library already carries, the table of install times, the earliest registration link, the latest
// container file. When all fail the date stays 0, and the next call tries again.
void ProductInfoListController::_updateInstallationDates()
{
	InstallTimes times;
	readInstallTimes(times);
	bool changed = false;
	// The inner loop walks a copy of the group. The copy holds its own references, so the rows
	// stay alive and the iteration stays valid even if a call changes the group.
	for(auto& group : groups)
		for(auto& row : std::vector<IPtr<ProductInfoController>>(group))
		{
			WQDLibrary* library = row->getLibrary();
			if(!library)
				continue;
			uint32 date = library->getInstallTime().getSeconds();
			if(date == 0)
			{
				std::string key = makeInstallTimesKey(library->getRodaridSetID(), library->getName());
				auto found = times.find(key);
				// A second lookup replaces the first 26 characters of the key by zeros and keeps
				// the rest: a 30-character key keeps its last 4. The length test comes first
				// because substr(26) throws on a key shorter than that.
				if(found == times.end() && key.size() >= 26)
				{
					std::string zeroKey = std::string(26, '0') + key.substr(26);
					found = times.find(zeroKey);
				}
				if(found != times.end())
					date = static_cast<uint32>(found->second);
			}
			if(date == 0)
			{
				// The earliest registration link tells when the library was installed.
				std::vector<std::string> links;
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					for(const Core::URI& link : container->getLinkLocations())
						links.push_back(link.getFilePath());
					return false;
				});
				for(const std::string& link : links)
				{
					uint32 created = 0;
					// A date of 0 means no link has been read yet, so the first readable one is
					// taken whatever its time; later ones must be earlier. Times 500, 300 and 400
					// end at 300. Unreadable links are skipped.
					if(creationTimeReader()(link, true, created) && (date == 0 || created < date))
						date = created;
				}
			}
			if(date == 0)
			{
				// Else the latest container file.
				std::vector<std::string> files;
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					files.push_back(container->getFileLocation().getFilePath());
					return false;
				});
				int32 latest = 0;
				for(const std::string& file : files)
				{
					uint32 created = 0;
					if(creationTimeReader()(file, false, created) && latest < static_cast<int32>(created))
						latest = static_cast<int32>(created);
				}
				date = static_cast<uint32>(latest);
			}
			if(date != library->getInstallTime().getSeconds())
			{
				CmTime time;
				time.setSeconds(date);
				library->setInstallTime(time);
				changed = true;
			}
			row->updateInstallDate();
		}
	if(changed && sortMode == kSortByDate)
	{
		// Moves off the date order first, so that setSortMode() meets a real change of mode and
		// not the value already in force.
		sortMode = kSortByName;
		setSortMode(kSortByDate);
	}
}

void ProductInfoListController::stopDescriptionsTimer()
{
	if(!descriptionsTimer)
		return;
	descriptionsTimer->stop();
	descriptionsTimer->release();
	// describeMissingArchives() starts a timer only while this pointer is null, so it must be
	// cleared once the timer is released.
	descriptionsTimer = nullptr;
}

// Describes either everything at once or just the waiting archives whose library has a row with a
// line view, leaving the others to the timer. The tooltips of those rows are refreshed after the
// descriptions are made.
void ProductInfoListController::describeMissingArchives(bool all)
{
	std::vector<ProductInfoController*> lined;
	std::set<const WQDLibrary*> shown;
	for(const auto& row : allRows)
		if(row->getLineView() && row->getLibrary())
		{
			lined.push_back(row.get());
			shown.insert(row->getLibrary());
		}
	if(all)
	{
		stopDescriptionsTimer();
		waitingArchives.clear();
		updateMissingArchives(model);
	}
	else
	{
		WaitingArchives now, later;
		for(const auto& archive : waitingArchives)
			(shown.count(archive.first->getLibrary()) ? now : later).push_back(archive);
		describeWaitingArchives(model, now);
		waitingArchives = std::move(later);
	}
	{
		WQDState::ModelGuard guard = model.lockModel();
		for(ProductInfoController* row : lined)
			row->updateLineTooltips();
	}
	// The rest once the window has painted what it shows: a pause as between two passes of lines.
	if(!waitingArchives.empty() && !descriptionsTimer)
		descriptionsTimer = Timer::create(this, kLinesPauseMilliseconds);
}

void ProductInfoListController::_updateIssues(bool scanJustEnded)
{
	// The rows' badges and notes and the resolve dialog read the model's table of missing
	// archives, which nothing else fills: it follows the containers as the issues are judged.
	// Whether an archive is missing is all the issues need. At the scan's end a shown window
	// describes the archives once it knows which rows its first lines show (takeScanResults):
	// each description opens a declaring container, and thousands of them held the window's
	// first paint up.
	if(scanJustEnded && !isWindowHidden())
		updateMissingArchives(model, &waitingArchives);
	else
	{
		stopDescriptionsTimer();
		waitingArchives.clear();
		updateMissingArchives(model);
	}
	issueFlags = 0;
	// Serves to count: the first callback touches no file, and equal ranks will do because the
	// choice of a keeper is not used here.
	int32 duplicates = processDuplicates(
	    model, [](WQDKPXSound&, std::vector<WQDKPXSound*>&) { return true; }, [](const WQDKPXSound&) { return 0; });
	if(duplicates > 0)
		issueFlags |= kDuplicates;
	{
		WQDState::ModelGuard guard = model.lockModel();
		if(!model.getBrokenLinks().empty())
			issueFlags |= kBroken;
		if(!model.getMisplacedLinks().empty())
			issueFlags |= kNotOptimized;
	}
	// updateIssues() stands first in the condition so that it runs for each row, even after
	// kScattered is set; the flag merely saves reading further values.
	for(auto& group : groups)
		for(auto& row : std::vector<IPtr<ProductInfoController>>(group))
			if(row->updateIssues(scanJustEnded) && !(issueFlags & kScattered))
				if(Binding::Value* scattered = row->getValue("IsScattered"); scattered && scattered->getValue())
					issueFlags |= kScattered;
	bool any = (issueFlags & kIssueMask) != 0;
	hasIssues->setValue(any ? 1 : 0);
	resolveIssues->setEnabled(any);
	if(any && owner)
	{
		// Brings the user to the page with all rows, sorted by issue. An edit is made only where
		// the value differs, so a list already in that state is not edited again.
		if(Binding::Value* pages = owner->getValue("RodaridPages"); pages && pages->getValue() != kAllRowsPage)
			pages->performEdit(kAllRowsPage);
		if(Binding::Value* sort = owner->getValue("SortMode"); sort && sort->getValue() != kSortByIssue)
			sort->performEdit(kSortByIssue);
	}
}

// Adds up points from 0 to 5: the location gives 2 for the default folder or else 1 for a factory
// location, and one point each goes to a browseable archive tied to the vendor folder, a matching
// parent folder and an issues text without "inconsistent". A copy in the default folder that meets
// just the last two scores 2 + 1 + 1 = 4.
int32 ProductInfoListController::rankContainer(const WQDKPXSound& container) const
{
	std::string file = container.getFileLocation().getFilePath();
	FNPath filePath(file);
	std::string defaultPath = getDefaultPath();
	int32 rank = 0;
	if(!defaultPath.empty() && isSameOrInside(filePath, FNPath(defaultPath)))
		rank = 2;
	else if(isFactoryRodaridLocation(filePath))
		rank = 1;
	if(container.getArchiveInfo().isBrowseable())
	{
		bool inVendor = ProductListIssuesDetail::isInVendorFolder(file);
		if(!inVendor)
			for(const Core::URI& link : container.getLinkLocations())
				if(ProductListIssuesDetail::isInVendorFolder(link.getFilePath()))
				{
					inVendor = true;
					break;
				}
		if(inVendor)
			rank++;
	}
	WQDLibrary* library = container.getLibrary();
	if(library && library->getManufacturer())
	{
		std::string folderName = makeRegistrationFolderName(library->getManufacturer()->getName());
		// Cuts out the name of the folder that holds the file: for "/data/Maker/a.kpx" parent is
		// "/data/Maker" and holder is "Maker".
		size_t slash = file.find_last_of('/');
		std::string parent = slash == std::string::npos ? std::string() : file.substr(0, slash);
		size_t parentSlash = parent.find_last_of('/');
		std::string holder = parentSlash == std::string::npos ? parent : parent.substr(parentSlash + 1);
		const std::string& wanted = folderName.empty() ? std::string("kpx sound") : folderName;
		if(::strcasecmp(holder.c_str(), wanted.c_str()) == 0)
			rank++;
	}
	if(container.getIssuesText().find("inconsistent") == std::string::npos)
		rank++;
	return rank;
}

// Collects for display and removes nothing: each entry pairs the path of the copy to keep with one
// line per copy to go. It ranks with rankContainer() just as performResolveActions() does, so the
// dialog and the removal judge by the same rule.
bool ProductInfoListController::getDuplicatesArray(std::vector<std::pair<std::string, std::vector<std::string>>>& result)
{
	int32 count = processDuplicates(
	    model,
	    [&result](WQDKPXSound& keeper, std::vector<WQDKPXSound*>& copies) {
		    std::vector<std::string> lines;
		    for(WQDKPXSound* copy : copies)
			    lines.push_back("Remove:  '" + copy->getFileLocation().getFilePath() + "'");
		    result.emplace_back(keeper.getFileLocation().getFilePath(), std::move(lines));
		    return false;
	    },
	    [this](const WQDKPXSound& container) { return rankContainer(container); });
	return count > 0;
}

std::vector<WQDLibrary*> ProductInfoListController::getScatteredLibraries() const
{
	std::vector<WQDLibrary*> libraries;
	if(!(issueFlags & kScattered))
		return libraries;
	for(const auto& group : groups)
		for(const auto& row : group)
			if(Binding::Value* scattered = row->getValue("IsScattered"); scattered && scattered->getValue() && row->getLibrary())
				libraries.push_back(row->getLibrary());
	return libraries;
}

// Only stores the choice and asks for a tick; performResolveActions() works from the stored bits.
// The issue bits are replaced as a whole, bits outside kIssueMask survive, and the destination
// changes only if scattered libraries are to be moved.
void ProductInfoListController::setResolveActions(uint32 actions, const Core::URI& destination)
{
	resolveActions = (resolveActions & ~uint32(kIssueMask)) | (actions & kIssueMask);
	if(actions & kScattered)
		scatteredDestination = destination;
	requestTick();
}

void ProductInfoListController::runResolveDialog()
{
	uint32 actions = 0;
	Core::URI destination;
	bool confirmed = hooks().runResolveDialog ? hooks().runResolveDialog(*this, actions, destination)
	                                          : WQD::runResolveDialog(*this, actions, destination);
	if(!confirmed)
		return;
	setResolveActions(actions, destination);
}

// Runs the stored actions in a fixed order and clears each bit before its work, so one request
// leads to one run. Returns true once an action has run, whether or not it succeeded in full.
bool ProductInfoListController::performResolveActions()
{
	bool recompute = false;
	// What an action had to leave as it was (another user's link or copy, say) is told once all
	// have run, with the reason of each.
	std::string summary;
	std::vector<ReportSection> stays;
	auto tellStayed = [&](std::vector<std::string>& stayed, const std::string& what, const std::string& title) {
		if(stayed.empty())
			return;
		// The caller builds this text from stayed.size() before the call, which matters because
		// the list is then emptied by moving it into the report.
		summary += (summary.empty() ? "" : "\n") + what;
		stays.push_back({title, std::move(stayed)});
	};
	if(resolveActions & kDuplicates)
	{
		resolveActions &= ~uint32(kDuplicates);
		std::unique_ptr<std::vector<std::pair<std::string, std::vector<std::string>>>> listed = std::move(listedDuplicates);
		std::vector<std::string> stayed;
		processDuplicates(
		    model,
		    [&listed, &stayed](WQDKPXSound& keeper, std::vector<WQDKPXSound*>& copies) {
			    // With no list each copy may go. With a list only the pairs of keeper and copy
			    // that it names are removed: if B was listed under keeper A and C was not, B goes
			    // and C is logged and left.
			    if(!listed)
				    return removeDuplicateKeepingOne(keeper, copies, &stayed);
			    const std::string keeperPath = keeper.getFileLocation().getFilePath();
			    std::vector<WQDKPXSound*> shown;
			    for(WQDKPXSound* copy : copies)
			    {
				    const std::string copyPath = copy->getFileLocation().getFilePath();
				    if(wasListedForRemoval(*listed, keeperPath, copyPath))
					    shown.push_back(copy);
				    else
					    log("Duplicate not listed, left: " + logText(copyPath), 0);
			    }
			    return !shown.empty() && removeDuplicateKeepingOne(keeper, shown, &stayed);
		    },
		    [this](const WQDKPXSound& container) { return rankContainer(container); });
		tellStayed(stayed,
		           std::to_string(stayed.size()) + (stayed.size() == 1 ? " duplicate" : " duplicates") +
		               " could not be moved to the trash.",
		           "Duplicates that stay:");
		recompute = true;
		refreshList();
	}
	if(resolveActions & kNotOptimized)
	{
		resolveActions &= ~uint32(kNotOptimized);
		std::vector<std::string> stayed;
		model.optimizeRegistrations(&stayed);
		tellStayed(stayed,
		           std::to_string(stayed.size()) + (stayed.size() == 1 ? " registration" : " registrations") +
		               " could not be optimized.",
		           "Registrations that stay as they were:");
		recompute = true;
		refreshList();
	}
	if(resolveActions & kBroken)
	{
		resolveActions &= ~uint32(kBroken);
		// Counted before the removal, so the message can say "2 of 5" of the links there were at
		// the start.
		const size_t broken = model.getBrokenLinks().size();
		std::vector<std::string> stayed;
		model.removeBrokenRegistrations(&stayed);
		tellStayed(stayed,
		           std::to_string(stayed.size()) + " of " + std::to_string(broken) +
		               (broken == 1 ? " link" : " links") + " of missing KPX Sounds could not be unregistered.",
		           "Links that stay:");
		recompute = true;
	}
	if(resolveActions & kScattered)
	{
		resolveActions &= ~uint32(kScattered);
		for(auto& group : groups)
			for(auto& row : std::vector<IPtr<ProductInfoController>>(group))
			{
				Binding::Value* scattered = row->getValue("IsScattered");
				if(!scattered || !scattered->getValue())
					continue;
				MoveOptions options;
				if(!row->moveTo(scatteredDestination, options))
					break;
			}
		recompute = true;
	}
	if(!stays.empty())
	{
		log("Resolve: " + logText(summary), 0);
		Alert::Configuration alert;
		alert.kind = Alert::kCritical;
		alert.message = convertUtf8ToUtf16(summary.data(), summary.size());
		raiseReportAlert(alert, stays);
	}
	return recompute;
}

bool ProductInfoListController::removeDuplicateKeepingOne(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& copies,
                                                          std::vector<std::string>* stayed)
{
	// The keeper was chosen from the scan: when its file has gone since, trashing the other
	// copies would leave none at all, so the whole group stays.
	struct stat info;
	std::string keeperFile = keeper.getFileLocation().getFilePath();
	// stat() follows links, so a link to a regular file passes, while a dangling link, a folder or
	// an empty path does not.
	if(keeperFile.empty() || ::stat(keeperFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
	{
		if(stayed)
			for(const WQDKPXSound* copy : copies)
				stayed->push_back("'" + copy->getFileLocation().getFilePath() + "' stays: the copy to keep, '" + keeperFile +
				                  "', has gone");
		return false;
	}
	return stayed ? removeDuplicateFilesNotingStayed(keeper, copies, *stayed) : removeDuplicateFiles(keeper, copies);
}

} // namespace Quillmark::WQD
