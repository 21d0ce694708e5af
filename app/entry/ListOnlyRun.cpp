#include "app/entry/ListOnlyRun.h"

#include "app/entry/CommandLineOptions.h"
#include "app/entry/ProgramEntry.h"
#include "app/entry/RunLists.h"
#include "app/entry/StartupScan.h"
#include "core/ApplicationIdentity.h"
#include "core/ICommandLine.h"
#include "library/ApplicationLog.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"

#include <memory>

#ifndef SHELFWRIGHT_VERSION
#define SHELFWRIGHT_VERSION "0.0.0"
#endif
#ifndef SHELFWRIGHT_BUILD
#define SHELFWRIGHT_BUILD "0"
#endif

namespace Quillmark::WQD {

std::optional<ListOnlyRequest> readListOnlyRequest(const std::vector<std::string>& arguments)
{
	using namespace CommandLine;
	ListOnlyRequest request;
	bool hidden = false;
	for(size_t index = 1; index < arguments.size(); index++)
	{
		const Option option = findOption(arguments[index]);
		std::string value;
		if(valueCount(option) == 1)
		{
			// A value that is missing, empty or another option is refused by the whole reading,
			// which says why.
			if(index + 1 >= arguments.size() || arguments[index + 1].empty() || isAnOption(arguments[index + 1]))
				return std::nullopt;
			value = arguments[++index];
		}
		int32 count = 0;
		switch(option)
		{
		case Option::kHide:
			hidden = true;
			break;
		// Nothing of a run without content, moves or a window.
		case Option::kAutoClose:
		case Option::kUnattended:
		case Option::kShowCreationDate:
		case Option::kInstaller:
		case Option::kNoCopy:
		case Option::kLibrarySubFolder:
		case Option::kManufacturerSubFolder:
		case Option::kProductSubFolder:
		// What the scan finds, read by the scan's own reading of its switches.
		case Option::kShowAll:
		case Option::kSupportAnyFamily:
			break;
		case Option::kVerbose:
			request.verbose = true;
			break;
		case Option::kParallelMoves:
		case Option::kLogLevel:
			if(!countOf(value, count))
				return std::nullopt;
			break;
		case Option::kCreateList:
		case Option::kCreateMissingList:
		{
			// A path the system reaches no folder through is refused by the whole reading.
			std::string cause;
			std::string path = pathOfArgument(value, cause);
			if(!cause.empty())
				return std::nullopt;
			request.lists.push_back({value, std::move(path), option == Option::kCreateMissingList});
			break;
		}
		default:
			return std::nullopt;
		}
	}
	if(!hidden || request.lists.empty())
		return std::nullopt;
	return request;
}

int runListsOnly(const ListOnlyRequest& request)
{
	// A stop ends the wait for another run, or the run once its lists are written.
	catchStopSignals();
	if(!waitForOtherRuns())
		return 1;
	// The scan's log entries wait behind the run's opening lines, which read as every hidden
	// run's: the platform it would have had, the program and the command line.
	holdOtherThreadsLogEntries();
	// The scan finds the vendor's folders by the identity's company.
	setApplicationIdentityOnce("Shelfwright", SHELFWRIGHT_VERSION, SHELFWRIGHT_BUILD, "Quillmark");
	StartupScan scan = StartupScan::begin();
	log(headlessPlatformLine(headlessIsForced(), !headlessIsForced() && displayIsSet()), 0);
	log(runOpeningLine("Shelfwright", SHELFWRIGHT_VERSION, SHELFWRIGHT_BUILD), 0);
	Model::ICommandLine* commandLine = Model::getCommandLine();
	CommandLine::logCommandLine(commandLine ? std::vector<std::string>(commandLine->begin(), commandLine->end())
	                                        : std::vector<std::string>());
	Core::URI contentList, missingList;
	for(const ListOnlyRequest::List& list : request.lists)
		(list.missing ? missingList : contentList) =
		    CommandLine::listPath(list.path, list.missing ? "missinglist.json" : "contentlist.json");
	releaseHeldLogEntries();

	if(!stopSignal() && scan.scanner)
	{
		// The scan's own end, not a check every few milliseconds: the lists are written the
		// moment it is done.
		scan.scanner->waitForEnd();
		writeRunLists(*scan.model, contentList, missingList, request.verbose);
	}
	scan.scanner.reset();
	// The model is the run's last use of its memory: the process's end frees it at once, where
	// taking its libraries and containers apart one by one would hold up whoever waits for the
	// run (tens of milliseconds for tens of thousands of containers). Kept reachable until then,
	// never destroyed.
	[[maybe_unused]] static WQDState* keptUntilExit = nullptr;
	keptUntilExit = scan.model.release();
	log("--- closed ----", 0);
	failOnUnreportedStop();
	return loggedExitStatus();
}

} // namespace Quillmark::WQD
