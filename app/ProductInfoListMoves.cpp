// The moves the library list starts and follows: queued move requests of the command line, the
// move of the selected libraries, the overall progress with its remaining time, the progress
// file an installer watches, the closing alert and quitting when the request asked for it.

#include "app/ProductInfoListController.h"

#include "app/AppTexts.h"
#include "app/ProductInfoController.h"
#include "app/entry/ProgramEntry.h"
#include "base/Timer.h"
#include "base/values/StringValue.h"
#include "archive/ReplaceFile.h"
#include "gui/values/FloatValue.h"
#include "library/ApplicationLog.h"
#include "library/LibraryChecks.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>

namespace Quillmark::WQD {

namespace ProductListMovesDetail {

MoveOptions libraryMoveOptions(const AppCommands& request)
{
	MoveOptions options;
	options.accessCheck = 0;
	options.overwriteWithoutAsking = request.unattended != 0;
	return options;
}

} // namespace ProductListMovesDetail

void ProductInfoListController::queueMoveRequest(AppCommands* request)
{
	if(!request)
		return;
	// The queue takes ownership of the raw pointer, so the caller must not delete the request
	// afterwards.
	moveRequests.emplace_back(request);
	requestTick();
}

void ProductInfoListController::appendMessage(const std::string& text)
{
	// The test looks for the text anywhere in the buffer, so a message that several failures lead
	// to is told once.
	if(text.empty() || messageBuffer.find(text) != std::string::npos)
		return;
	messageBuffer += text + "\n";
	requestTick();
}

void ProductInfoListController::noteMoveFailed(const ProductInfoController* row)
{
	// A message is meant for the case that its whole set of rows has moved; one failed row is
	// therefore enough to drop it.
	std::erase_if(messagesWhenMoved, [row](const MessageWhenMoved& message) { return message.rows.count(row) != 0; });
}

bool ProductInfoListController::isAnyRowMoving() const
{
	for(const auto& group : groups)
		for(const auto& row : group)
			if(row->isMoving())
				return true;
	return false;
}

// Takes one request from the front of the queue and starts its moves in a fixed order: libraries
// by ID, libraries by name, then single containers. The set of triggered rows is shared by the
// three, so a row is started at most once per request, and a failure is counted without stopping
// the rest.
void ProductInfoListController::_startNextMoveRequest()
{
	if(moveRequests.empty())
		return;
	std::unique_ptr<AppCommands> request = std::move(moveRequests.front());
	moveRequests.pop_front();

	progressFile = request->progressFile;
	closeWhenDone = request->autoClose != 0;
	// The request decides about duplicates alone; the other stored actions remain.
	resolveActions = (resolveActions & ~uint32(kDuplicates)) | (request->removeDuplicates ? kDuplicates : 0);

	// The filter is filled before refreshList(), since the lookups below work on the refreshed
	// rows. A name without a library is passed over here and left to the loop over names to
	// report.
	if(libraryFilter)
	{
		*libraryFilter = request->pendingContainers;
		for(const auto& move : request->libraryMovesById)
			libraryFilter->insert(move.library);
		for(const auto& move : request->libraryMovesByName)
			if(WQDLibrary* library = model.findLibraryByName(move.library))
				libraryFilter->insert(library->getRodaridSetID());
		refreshList();
	}

	int32 failures = 0;
	std::unordered_set<ProductInfoController*> triggered;
	auto rowsInOrder = [this] {
		std::vector<IPtr<ProductInfoController>> rows;
		for(const auto& group : groups)
			rows.insert(rows.end(), group.begin(), group.end());
		return rows;
	};

	for(const auto& move : request->libraryMovesById)
	{
		ProductInfoController* row = findRowByLibraryID(move.library);
		if(!row)
		{
			char id[33];
			move.library.toString(id);
			reportRunFailure(std::string("FAILED library controller lookup: ") + id);
			failures++;
			continue;
		}
		std::string name = row->getLibrary() ? row->getLibrary()->getName() : std::string();
		if(model.hasConflictingRodaridSetID(move.library))
		{
			reportRunFailure("FAILED moved due to inconsistent content set id : " + logText(name));
			failures++;
			continue;
		}
		// insert() reports false for a row already started: a library named twice moves once, and
		// the repeat is not a failure.
		if(!triggered.insert(row).second)
			continue;
		MoveOptions options = ProductListMovesDetail::libraryMoveOptions(*request);
		if(!row->moveTo(move.destination, options))
		{
			reportRunFailure("FAILED start uid move: " + logText(name));
			failures++;
		}
	}

	// The star works only as the sole name. Beside other names it is looked up like an ordinary
	// library name.
	if(request->libraryMovesByName.size() == 1 && request->libraryMovesByName.front().library == "*")
	{
		const auto& move = request->libraryMovesByName.front();
		for(const auto& row : rowsInOrder())
		{
			if(!triggered.insert(row.get()).second)
				continue;
			WQDLibrary* library = row->getLibrary();
			std::string name = library ? library->getName() : std::string();
			Core::URI destination = move.destination;
			// The content names the sub-folders: a name that is no folder name of its own would
			// lead the move out of the destination, as root's anywhere.
			std::string strayName;
			if(!destination.isEmpty() && library)
			{
				std::string path = destination.path();
				// Each part of the scheme adds one folder level in the given order: manufacturer
				// "M" and library "L" turn "/data" into "/data/M/L". Unknown parts add nothing.
				// The destination is a copy for this row, so the levels do not pile up from row to
				// row.
				for(int32 part : request->subFolderScheme)
				{
					std::string component;
					if(part == AppCommands::kLibrarySubFolder)
						component = library->getName();
					else if(part == AppCommands::kProductSubFolder)
						component = library->getFamilyDisplayName() ? library->getFamilyDisplayName() : "";
					else if(part == AppCommands::kManufacturerSubFolder)
						component = library->getManufacturer() ? library->getManufacturer()->getName() : std::string();
					else
						continue;
					if(component == "." || component == ".." || component.find('/') != std::string::npos)
						strayName = component;
					path += "/" + component;
				}
				destination.setPath(path);
			}
			if(!strayName.empty())
			{
				reportRunFailure("FAILED start * move: " + logText(name) + ": '" + logText(strayName) +
				                 "' names no folder of its own");
				failures++;
				continue;
			}
			MoveOptions options = ProductListMovesDetail::libraryMoveOptions(*request);
			if(!row->moveTo(destination, options))
			{
				reportRunFailure("FAILED start * move: " + logText(name));
				failures++;
			}
		}
	}
	else
		for(const auto& move : request->libraryMovesByName)
		{
			ProductInfoController* row = findRowByLibraryName(move.library);
			if(!row)
			{
				reportRunFailure("FAILED library lookup for: " + logText(move.library));
				failures++;
				continue;
			}
			if(!triggered.insert(row).second)
				continue;
			MoveOptions options = ProductListMovesDetail::libraryMoveOptions(*request);
			if(!row->moveTo(move.destination, options))
			{
				reportRunFailure("FAILED start name move: " + logText(move.library));
				failures++;
			}
		}

	// Keyed by container, so if a request names the same one twice, the later destination replaces
	// the earlier.
	std::map<WQDKPXSound*, Core::URI> containerGroups;
	// One walk over the model for all the request's containers, not one per container.
	std::set<FUID> wanted;
	for(const auto& move : request->containerMoves)
		wanted.insert(move.container);
	const std::map<FUID, WQDKPXSound*> containers = model.findKPXSoundsByGUID(wanted);
	for(const auto& move : request->containerMoves)
	{
		auto found = containers.find(move.container);
		WQDKPXSound* container = found == containers.end() ? nullptr : found->second;
		if(!container)
		{
			reportRunFailure("FAILED: '" + logText(move.source) + "' was to move to '" + logText(move.destination.getFilePath()) +
			                 "', but none of the libraries this run found holds it: it stays where it was.");
			failures++;
			continue;
		}
		containerGroups[container] = move.destination;
	}
	// Every container of the request that one library holds goes in that library's one move: a
	// library reached by a second container would otherwise leave that container behind at its
	// source (a download folder an installer removes next), while the run reports success. Only
	// a library that a library move of this request already started is passed over.
	std::vector<ProductInfoController*> plannedRows;
	std::map<ProductInfoController*, NewLocations> plans;
	for(const auto& entry : containerGroups)
	{
		for(const auto& row : rowsInOrder())
		{
			WQDLibrary* library = row->getLibrary();
			if(!library || !library->containsKPXSound(entry.first))
				continue;
			auto plan = plans.find(row.get());
			if(plan == plans.end())
			{
				// Reached only when the row has no plan yet, so a row found in the set here was
				// started by a library move above. If one library holds A and B, A creates the
				// plan and enters the row, and B then finds the plan and skips this test.
				if(!triggered.insert(row.get()).second)
				{
					log("Warning! Already triggered: " + logText(library->getName()), 0);
					continue;
				}
				plan = plans.emplace(row.get(), NewLocations()).first;
				plannedRows.push_back(row.get());
			}
			plan->second[entry.first] = entry.second;
		}
	}
	for(ProductInfoController* row : plannedRows)
	{
		MoveOptions options;
		options.accessCheck = request->transferMode;
		options.overwriteWithoutAsking = request->unattended != 0;
		if(!row->moveContainers(plans[row], options))
		{
			reportRunFailure("FAILED start move: " + logText(row->getLibrary() ? row->getLibrary()->getName() : std::string()));
			failures++;
		}
	}

	// One failure withholds the success message. Otherwise it is stored with the rows that were
	// started, which lets noteMoveFailed() drop it if one of them fails later.
	if(failures > 0)
	{
		getRunFailures().movesFailed = true;
		appendMessage("Some KPX Sound files could not be moved to the desired location!");
	}
	else if(!request->messageWhenMoved.empty())
		messagesWhenMoved.push_back({request->messageWhenMoved, {triggered.begin(), triggered.end()}});
}

// Finished rows of the current run stay in both sums with the bytes they moved, so their share is
// not lost when a row ends. One row at 30 of 100 bytes and one finished with 50 give 80 / 150,
// about 0.53. With no row to count the result is 1, and with no bytes known yet it is 0.
float ProductInfoListController::computeOverallProgress(int64& done, int64& totalBytes)
{
	done = 0;
	totalBytes = 0;
	int32 counted = 0;
	for(const auto& group : groups)
		for(const auto& row : group)
		{
			if(row->isMoving())
			{
				done += row->getBytesMoved();
				totalBytes += static_cast<int64>(row->getMoveSize());
				rowsInProgressRun.insert(row.get());
				counted++;
			}
			else if(rowsInProgressRun.count(row.get()))
			{
				done += row->getBytesMoved();
				totalBytes += row->getBytesMoved();
				counted++;
			}
		}
	if(counted == 0)
		return 1.0f;
	if(totalBytes < 1)
		return 0.0f;
	return static_cast<float>(static_cast<double>(done) / static_cast<double>(totalBytes));
}

void ProductInfoListController::writeProgressFile(int32 percent)
{
	if(percent == lastProgressWritten)
		return;
	if(percent > kProgressComplete || progressFile.isEmpty())
		return;
	std::string path = progressFile.getFilePath();
	// Reaching 100 percent still writes a number; only a value above it writes "complete", which
	// progressTick() asks for once no row is moving.
	std::string line = percent > 100 ? std::string("complete\n") : std::to_string(percent) + "\n";
	// The whole line goes to a file beside the target, which then takes the target's place: an
	// installer that polls the file never reads it empty or half written.
	std::string reason;
	if(path.empty())
		reason = "'" + progressFile.toString() + "' names no file";
	if(!reason.empty() || !ReplaceFile::write(path, line.data(), line.size(), &reason, 0644))
	{
		// The installer that asked for the file learns why it is not there, as for the lists: the
		// run fails, and each reason is said once.
		if(reason.empty())
			reason = "'" + path + "' could not be written";
		if(reason != progressFileFailure)
			reportRunFailure("Could not write the progress file: " + logText(reason));
		// lastProgressWritten keeps its old value on this path, so a later call with the same
		// percent tries again, while the remembered reason keeps an unchanged failure from being
		// reported at each try.
		progressFileFailure = reason;
		getRunFailures().progressNotWritten = true;
		return;
	}
	lastProgressWritten = percent;
}

void ProductInfoListController::progressTick()
{
	int64 done = 0;
	int64 totalBytes = 0;
	float fraction = computeOverallProgress(done, totalBytes);
	overallProgress->setFloatValue(fraction, false);
	writeProgressFile(static_cast<int32>(fraction * 100.0f));
	double elapsed = static_cast<double>(Quillmark::getSystemMilliseconds() - progressStart) * 0.001;
	if(elapsed > 0)
	{
		// The time left assumes the average rate since the start: 200 bytes done in 10 seconds, of
		// 500 in all, make 20 per second and 300 / 20 = 15 seconds left. Nothing done yet means a
		// rate of 0, and the division is avoided.
		double rate = static_cast<double>(done) / elapsed;
		double remaining = rate > 0 ? static_cast<double>(totalBytes - done) / rate : 0.0;
		overallProgressText->setString(formatDuration(static_cast<float>(remaining)).text16());
	}
	else
		overallProgressText->setString(u"--");
	// All bytes may be counted while a row is still finishing its move, so both conditions are
	// needed.
	if(fraction == 1.0f && !isAnyRowMoving())
	{
		stopProgressTimer();
		showOverallProgress->setValue(0);
		// Forgets the finished rows; otherwise their bytes would count in the next run's progress.
		rowsInProgressRun.clear();
		writeProgressFile(kProgressComplete);
		if(!closeWhenDone)
			_updateIssues();
	}
}

void ProductInfoListController::moveSelectedLibraries()
{
	std::vector<WQDLibrary*> libraries;
	// The libraries are gathered first because the question for the destination needs them;
	// leaving it without an answer starts no move.
	for(const auto& group : groups)
		for(const auto& row : group)
			if(row->isSelected() && row->isLineViewOpen() && row->getLibrary())
				libraries.push_back(row->getLibrary());
	Core::URI destination;
	if(!askDestination(getDefaultPath(), libraries, destination))
		return;
	for(auto& group : groups)
		for(auto& row : std::vector<IPtr<ProductInfoController>>(group))
		{
			if(!row->isSelected() || !row->isLineViewOpen())
				continue;
			MoveOptions options;
			options.overwriteWithoutAsking = true;
			// A move that does not start ends the work on this group; the next group still
			// follows.
			if(!row->moveTo(destination, options))
				break;
		}
}

} // namespace Quillmark::WQD
