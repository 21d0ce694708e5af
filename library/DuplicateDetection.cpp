/*
 * Groups the model's containers by archive GUID and, for each GUID found more than once, chooses
 * one keeper and hands it with the rest to a handler. The choice goes by version first, then by
 * the caller's rank or the creation time. removeDuplicateFiles can serve as such a handler and
 * deletes the rest, while its sibling also collects why a copy stayed. The model lock is held
 * through the last handler call.
 */
#include "library/DuplicateDetection.h"

#include "library/ApplicationLog.h"
#include "library/LibraryDeletion.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <map>
#include <sys/stat.h>

namespace Quillmark::WQD {

namespace {

bool keeperReplacedBy(const WQDKPXSound& keeper, int32 keeperRank, const WQDKPXSound& other, int32 otherRank)
{
	const QuMedia::ArchiveInfo& kept = keeper.getArchiveInfo();
	const QuMedia::ArchiveInfo& candidate = other.getArchiveInfo();
	int32 order = kept.get(QuMedia::ArchiveInfo::kVersion).compare(candidate.get(QuMedia::ArchiveInfo::kVersion), kCaseSensitive);
	if(order < 0)
		return true;
	if(order > 0)
		return false;
	// At equal versions either reason is enough: a rank 1 copy made later takes over from a rank 2
	// keeper.
	return keeperRank < otherRank || kept.compareCreationDateTime(&candidate) < 0;
}

// Both locations name one file: a bind mount or a linked folder among the scan roots.
bool isSameFile(const WQDKPXSound& a, const WQDKPXSound& b)
{
	struct stat first;
	struct stat second;
	// Device and inode are compared together, since inode numbers repeat across devices.
	return ::stat(a.getFileLocation().getFilePath().c_str(), &first) == 0 &&
	       ::stat(b.getFileLocation().getFilePath().c_str(), &second) == 0 && first.st_dev == second.st_dev &&
	       first.st_ino == second.st_ino;
}

} // namespace

int32 processDuplicates(WQDState& state, const DuplicateHandler& handler, const DuplicateRank& rank)
{
	if(!handler || !rank)
		return 0;
	// The group lists hold plain pointers: the scan must not change the model meanwhile.
	WQDState::ModelGuard guard = state.lockModel();
	std::map<FUID, std::vector<WQDKPXSound*>> groups;
	for(const auto& [name, manufacturer] : state.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSoundMutable([&groups](WQDKPXSound* container) {
				if(container->getFileSize() > 0)
					groups[container->getArchiveInfo().getGUID()].push_back(container);
				return false;
			});

	int32 count = 0;
	for(auto& [guid, group] : groups)
	{
		if(group.size() < 2)
			continue;
		size_t keeperIndex = 0;
		int32 keeperRank = rank(*group[0]);
		for(size_t i = 1; i < group.size(); i++)
		{
			int32 otherRank = rank(*group[i]);
			if(keeperReplacedBy(*group[keeperIndex], keeperRank, *group[i], otherRank))
			{
				keeperIndex = i;
				keeperRank = otherRank;
			}
		}
		WQDKPXSound* keeper = group[keeperIndex];
		// The last entry fills the keeper's place: with A kept, A, B, C becomes C, B. The handler
		// therefore cannot rely on the order of the list.
		group[keeperIndex] = group.back();
		group.pop_back();
		count++;
		// True from the handler stops the run; the group it was given is already counted.
		if(handler(*keeper, group))
			break;
	}
	return count;
}

namespace {

bool removeDuplicates(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates, std::vector<std::string>* stayed)
{
	for(WQDKPXSound* duplicate : duplicates)
	{
		if(!duplicate)
			continue;
		// Copied before the deletion, because the fallback reason is put together after it.
		const std::string path = duplicate->getFileLocation().getFilePath();
		std::string reason;
		// Deleting the keeper's own file through its second path would leave no copy at all.
		if(isSameFile(keeper, *duplicate))
			log("removeDuplicateFiles SKIPPED, the kept file itself:" + logText(path), 0);
		else if(!deleteKPXSound(*duplicate, true, true, true, &reason) && stayed)
			stayed->push_back(reason.empty() ? "'" + path + "' could not be moved to the trash" : reason);
		// The mark goes whether the copy was deleted, skipped or had to stay.
		duplicate->setDuplicateText(std::string());
	}
	keeper.setDuplicateText(std::string());
	// As a handler's answer, false lets processDuplicates go on to the next group even when a
	// deletion failed.
	return false;
}

} // namespace

bool removeDuplicateFiles(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates)
{
	return removeDuplicates(keeper, duplicates, nullptr);
}

bool removeDuplicateFilesNotingStayed(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates,
                                      std::vector<std::string>& stayed)
{
	return removeDuplicates(keeper, duplicates, &stayed);
}

} // namespace Quillmark::WQD
