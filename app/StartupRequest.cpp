#include "app/StartupRequest.h"

#include "app/AppSwitches.h"
#include "app/entry/CommandLineOptions.h"
#include "app/entry/ProgramEntry.h"
#include "core/ICommandLine.h"
#include "files/fs/Resolver.h"
#include "archive/ReplaceFile.h"
#include "gui/skin/UIWizard.h"
#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "library/ProductFamilies.h"
#include "library/RunSwitches.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace startuprequest_detail {

using namespace CommandLine;

// Why the run cannot use the path (as pathOfArgument gives it), empty when it can: a name or a
// whole path longer than the system takes, or what the system answers when asked for the item
// ("it does not exist" for one that is not there: a link that leads nowhere names nothing), or a
// folder the user may not list.
std::string unusablePath(const std::string& path)
{
	bool tooLong = path.size() >= PATH_MAX;
	for(size_t start = 0; !tooLong && start < path.size();)
	{
		size_t slash = path.find('/', start);
		if(slash == std::string::npos)
			slash = path.size();
		tooLong = slash - start > NAME_MAX;
		start = slash + 1;
	}
	if(tooLong)
		return std::strerror(ENAMETOOLONG);
	struct stat info;
	if(::stat(path.c_str(), &info) != 0)
		return errno == ENOENT || errno == ENOTDIR ? "it does not exist" : std::strerror(errno);
	// Content is read from a folder given: one the run may not list holds nothing for it.
	if(S_ISDIR(info.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
		return std::strerror(errno);
	return std::string();
}

bool isHexadecimalId(const std::string& text)
{
	if(text.size() != 32)
		return false;
	for(char c : text)
		if(!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
			return false;
	return true;
}

} // namespace startuprequest_detail

AppCommands& StartupRequest::makeRunSettings()
{
	if(!runSettings)
		runSettings = std::make_unique<AppCommands>();
	return *runSettings;
}

int32 readCommandLine(StartupRequest& request)
{
	using namespace startuprequest_detail;
	Model::ICommandLine* commandLine = Model::getCommandLine();
	if(!commandLine || commandLine->count() == 0)
		return 0;
	std::vector<std::string> arguments(commandLine->begin(), commandLine->end());
	logCommandLine(arguments);

	AppSwitches& switches = getAppSwitches();
	bool noCopy = false;
	bool askMove = false;
	size_t index = 1;
	// The option that stood where a value was due.
	std::string followedBy;
	// The value after the option, consumed; false when there is none, or when the next word is an
	// option of its own (which is then read as such, were the reading to go on).
	auto takeValue = [&](std::string& value) {
		if(index + 1 >= arguments.size())
			return false;
		if(isAnOption(arguments[index + 1]))
		{
			followedBy = arguments[index + 1];
			return false;
		}
		value = arguments[++index];
		return true;
	};
	// A value or a path the run cannot act on: named on standard error; the reading goes on so
	// that every such word is named, and the run does nothing.
	auto refuse = [&](const std::string& reason) {
		reportRunFailure(reason + ": the run does nothing.");
		request.refused = true;
		getRunFailures().commandLineRefused = true;
	};
	// An empty text names no file: taken as a path it would be the working folder or nothing,
	// and the option would be done silently or not at all. (A path that cannot be written is
	// said when its write fails.)
	auto named = [&](const std::string& option, const std::string& value) {
		if(value.empty())
			refuse("The option " + logText(option) + " is given an empty path");
		return !value.empty();
	};
	// The option's path as the system names it (pathOfArgument), or the run refused with the
	// cause: false then.
	auto resolved = [&](const std::string& option, const std::string& value, std::string& path) {
		std::string cause;
		path = pathOfArgument(value, cause);
		if(!cause.empty())
			refuse("The option " + logText(option) + " is given '" + logText(value) + "', which cannot be used: " + cause);
		return cause.empty();
	};

	for(bool reading = true; reading && index < arguments.size(); index++)
	{
		const std::string& argument = arguments[index];
		std::string value;
		Option option = findOption(argument);
		switch(option)
		{
		case Option::kAutoClose:
			request.makeRunSettings().autoClose = 1;
			break;
		case Option::kCreateInstallInfoFile:
		{
			std::string path;
			if(!(reading = takeValue(value)) || !named(argument, value) || !resolved(argument, value, path))
				break;
			switches.installInfoFilePath = path;
			break;
		}
		case Option::kVerbose:
			switches.detailedOutput = true;
			break;
		case Option::kProgressFile:
		{
			if(!(reading = takeValue(value)) || !named(argument, value))
				break;
			std::string reason;
			const Core::URI progressFile = progressFileOfArgument(value, reason);
			if(!reason.empty())
				refuse("The option " + logText(argument) + " is given '" + logText(value) + "', which " + reason);
			else
				request.makeRunSettings().progressFile = progressFile;
			break;
		}
		case Option::kUnattended:
			request.makeRunSettings().unattended = 1;
			break;
		case Option::kHide:
			switches.hideWindow = true;
			request.makeRunSettings().autoClose = 1;
			break;
		case Option::kShowCreationDate:
			UIWizard::getInstance()->defineSymbol("ShowCreationDate");
			break;
		case Option::kShowAll:
			setShowAll(true);
			break;
		case Option::kCorrectDefaultPath:
			request.makeRunSettings().correctDefaultPath = 1;
			break;
		case Option::kNoCopy:
			noCopy = true;
			break;
		case Option::kMoveTo:
		case Option::kCopyTo:
		{
			if(!(reading = takeValue(value)) || !named(argument, value))
				break;
			AppCommands& settings = request.makeRunSettings();
			settings.ask = 0;
			if(option == Option::kCopyTo)
				settings.transferMode = AppCommands::kCopy;
			if(value == "default")
				settings.useDefault = 1;
			else if(value == "configured")
				settings.useConfigured = 1;
			else if(value == "updateonly")
				settings.updateOnly = settings.useConfigured = 1;
			else
			{
				std::string path;
				if(!resolved(argument, value, path))
					break;
				Core::URI location = Core::URI::fromPath(path);
				if(isFactoryRodaridLocationURI(location) || getSystemFolderKind(location))
					settings.useDefault = 1;
				else
				{
					settings.destination = location;
					collectRodaridFiles(location, request.filesAtDestinations);
				}
			}
			break;
		}
		case Option::kAskMove:
			askMove = true;
			break;
		case Option::kRemoveDuplicates:
			request.makeRunSettings().removeDuplicates = 1;
			break;
		case Option::kLibrarySubFolder:
			request.makeRunSettings().subFolderScheme.push_back(AppCommands::kLibrarySubFolder);
			break;
		case Option::kManufacturerSubFolder:
			request.makeRunSettings().subFolderScheme.push_back(AppCommands::kManufacturerSubFolder);
			break;
		case Option::kProductSubFolder:
			request.makeRunSettings().subFolderScheme.push_back(AppCommands::kProductSubFolder);
			break;
		case Option::kMoveLibrary:
		{
			std::string library;
			std::string destinationText;
			if(!(reading = takeValue(library) && takeValue(destinationText)))
				break;
			if(library.empty())
			{
				refuse("The option " + logText(argument) + " takes a library's name or ID, not an empty text");
				break;
			}
			if(!named(argument, destinationText))
				break;
			// A destination that does not exist yet is made by the move, as for "-moveto".
			Core::URI destination;
			std::string path;
			if(destinationText != "default")
			{
				if(!resolved(argument, destinationText, path))
					break;
				destination = Core::URI::fromPath(path);
			}
			AppCommands& settings = request.makeRunSettings();
			if(isHexadecimalId(library))
			{
				FUID id;
				id.fromString(library.c_str());
				settings.libraryMovesById.push_back({id, destination});
			}
			else if(!library.empty())
				settings.libraryMovesByName.push_back({library, destination});
			if(!destination.isEmpty())
				collectRodaridFiles(destination, request.filesAtDestinations);
			break;
		}
		case Option::kDelete:
			switches.deleteContent = true;
			break;
		case Option::kCreateList:
		case Option::kCreateMissingList:
		{
			std::string path;
			if(!(reading = takeValue(value)) || !named(argument, value) || !resolved(argument, value, path))
				break;
			if(option == Option::kCreateList)
				request.contentListPath = listPath(path, "contentlist.json");
			else
				request.missingListPath = listPath(path, "missinglist.json");
			break;
		}
		case Option::kSupportAnyFamily:
			setSupportAnyFamily(true);
			break;
		case Option::kInstaller:
			switches.installerDialog = true;
			break;
		case Option::kParallelMoves:
		case Option::kLogLevel:
		{
			if(!(reading = takeValue(value)))
				break;
			int32 number = 0;
			if(!countOf(value, number))
			{
				refuse("The option " + logText(argument) + " takes a count from 1 to 9, not '" + logText(value) + "'");
				break;
			}
			if(option == Option::kParallelMoves)
				setParallelMoves(number);
			else
				setLogLevel(number);
			break;
		}
		case Option::kNone:
		{
			if(argument.empty())
			{
				refuse("A given path is empty");
				break;
			}
			// A word that begins with '-' and names nothing is taken for a misspelt option below.
			const bool optionLike = argument.front() == '-';
			std::string unusable;
			const std::string path = pathOfArgument(argument, unusable);
			if(unusable.empty() && !optionLike)
				unusable = unusablePath(path);
			if(!unusable.empty() && unusable != "it does not exist" && !optionLike)
				refuse("The given path '" + logText(argument) + "' cannot be used: " + unusable);
			else
			{
				const size_t collected = request.filesToInstall.size();
				const Core::URI location = path.empty() ? Core::URI() : Core::URI::fromPath(path);
				if(!location.isEmpty() && collectRodaridFiles(location, request.filesToInstall, &request.filesAtDestinations))
				{
					request.givenContent.push_back(location);
					if(request.filesToInstall.size() == collected)
						request.givenAtDestinations.push_back(location);
				}
				else if(optionLike)
				{
					// Most likely a misspelt option: a script learns that it had no effect.
					const std::string ignored = "Unknown option " + logText(argument) + " ignored.";
					log(ignored, 0);
					std::fprintf(stderr, "Shelfwright: %s\n", ignored.c_str());
				}
				else if(!unusable.empty())
					refuse("The given path '" + logText(location.getFilePath().c_str()) + "' does not exist");
			}
			break;
		}
		}
		if(!reading)
			request.optionWithoutValues = argument;
	}
	// A command line cut short is no request to act on: the run does nothing and fails.
	if(!request.optionWithoutValues.empty())
	{
		const size_t values = valueCount(findOption(request.optionWithoutValues));
		std::string reason = "The option " + logText(request.optionWithoutValues) + " is given without its " +
		                     (values == 1 ? std::string("value") : std::to_string(values) + " values");
		if(!followedBy.empty())
			reason += " ('" + logText(followedBy) + "' after it is an option of its own)";
		reportRunFailure(reason + ": the run does nothing.");
		request.refused = true;
		getRunFailures().optionWithoutValues = true;
	}

	if(noCopy && request.runSettings && request.runSettings->transferMode == AppCommands::kMove)
		request.runSettings->transferMode = AppCommands::kRegisterInPlace;
	if(askMove)
		request.makeRunSettings().ask = 1;
	return 0;
}

} // namespace Quillmark::WQD
