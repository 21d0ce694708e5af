#include "app/entry/CommandLineOptions.h"

#include "app/entry/ProgramEntry.h"
#include "archive/ReplaceFile.h"
#include "core/ICommandLine.h"
#include "files/fs/Resolver.h"
#include "library/ApplicationLog.h"
#include "library/RunSwitches.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Quillmark::WQD::CommandLine {

namespace commandlineoptions_detail {

struct OptionName
{
	const char* name;
	Option option;
};

constexpr OptionName kOptionTable[] = {
    {"-autoclose", Option::kAutoClose},
    {"-CreateInstallInfoFile", Option::kCreateInstallInfoFile},
    {"-Verbose", Option::kVerbose},
    {"-progressFile", Option::kProgressFile},
    {"-unattended", Option::kUnattended},
    {"-hide", Option::kHide},
    {"-showcreationdate", Option::kShowCreationDate},
    {"-showall", Option::kShowAll},
    {"-correctdefaultpath", Option::kCorrectDefaultPath},
    {"-nocopy", Option::kNoCopy},
    {"-moveto", Option::kMoveTo},
    {"-copyto", Option::kCopyTo},
    {"-askmove", Option::kAskMove},
    {"-removeDuplicates", Option::kRemoveDuplicates},
    {"-LibrarySubFolder", Option::kLibrarySubFolder},
    {"-ManufacturerSubFolder", Option::kManufacturerSubFolder},
    {"-ProductSubFolder", Option::kProductSubFolder},
    {"-movelibrary", Option::kMoveLibrary},
    {"-delete", Option::kDelete},
    {"-createlist", Option::kCreateList},
    {"-createmissinglist", Option::kCreateMissingList},
    {"-supportanyfamily", Option::kSupportAnyFamily},
    {"-installer", Option::kInstaller},
    {"-parallelMoves", Option::kParallelMoves},
    {"-logLevel", Option::kLogLevel},
};

bool answeredYes(const FS::Result<bool>& answer)
{
	return answer.hasValue() && answer.value();
}

// The value of the leading decimal digits; false when the text does not start with one. Large
// values stay large enough to be refused.
bool leadingNumber(const std::string& text, int32& value)
{
	if(text.empty() || text.front() < '0' || text.front() > '9')
		return false;
	value = 0;
	for(char c : text)
	{
		if(c < '0' || c > '9')
			break;
		value = std::min<int32>(value * 10 + (c - '0'), 1000);
	}
	return true;
}

} // namespace commandlineoptions_detail

using namespace commandlineoptions_detail;

Option findOption(const std::string& argument)
{
	for(const OptionName& entry : kOptionTable)
		if(isOptionName(argument, entry.name))
			return entry.option;
	return Option::kNone;
}

bool isAnOption(const std::string& argument)
{
	return findOption(argument) != Option::kNone || isOptionName(argument, "-installHelper");
}

size_t valueCount(Option option)
{
	switch(option)
	{
	case Option::kCreateInstallInfoFile:
	case Option::kProgressFile:
	case Option::kMoveTo:
	case Option::kCopyTo:
	case Option::kCreateList:
	case Option::kCreateMissingList:
	case Option::kParallelMoves:
	case Option::kLogLevel:
		return 1;
	case Option::kMoveLibrary:
		return 2;
	default:
		return 0;
	}
}

bool countOf(const std::string& text, int32& value)
{
	return leadingNumber(text, value) && value >= 1 && value <= 9;
}

void logCommandLine(const std::vector<std::string>& arguments)
{
	std::string joined;
	for(size_t i = 1; i < arguments.size(); i++)
	{
		if(i > 1)
			joined += ' ';
		joined += arguments[i];
	}
	log("readCommandLine : '" + logText(joined) + "'", 0);
}

std::string pathOfArgument(const std::string& text)
{
	std::string path = text;
	if(!path.empty() && path.front() != '/')
	{
		std::error_code error;
		std::filesystem::path working = std::filesystem::current_path(error);
		if(!error)
			path = working.string() + "/" + path;
	}
	return path;
}

Core::URI uriOfArgument(const std::string& text)
{
	if(text.find("://") != std::string::npos)
		return Core::URI(text);
	return Core::URI::fromPath(pathOfArgument(text));
}

Core::URI listPath(const std::string& value, const char* fileName)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	Core::URI location = uriOfArgument(value);
	std::string path = location.path();
	// A terminal or a pipe ("/dev/stdout", a shell's process substitution, a named pipe) takes
	// the list as it is named.
	if(ReplaceFile::isDeviceOrPipe(location.getFilePath().c_str()))
		return location;
	if(answeredYes(filesystem->isDirectory(location)))
	{
		if(path.empty() || path.back() != '/')
			path += '/';
		path += fileName;
		location = Core::uriWithPath(location, path);
	}
	else
	{
		Core::StringView extension = Core::pathExtension(Core::StringView(path));
		if(extension.view() != ".json")
		{
			path = path.substr(0, path.size() - extension.size()) + ".json";
			location = Core::uriWithPath(location, path);
		}
	}
	// Removed through its folder's descriptor: a folder on the way swapped for a link after the
	// check cannot turn the removal elsewhere.
	std::string reason;
	if(!ReplaceFile::removeFileOrLink(location.getFilePath().c_str(), &reason))
		log("Could not remove the old list: " + logText(reason), 0);
	return location;
}

} // namespace Quillmark::WQD::CommandLine

namespace Quillmark::WQD {

void readScanSwitches()
{
	using namespace CommandLine;
	Model::ICommandLine* commandLine = Model::getCommandLine();
	if(!commandLine || commandLine->count() == 0)
		return;
	std::vector<std::string> arguments(commandLine->begin(), commandLine->end());
	for(size_t index = 1; index < arguments.size(); index++)
	{
		const Option option = findOption(arguments[index]);
		const size_t values = valueCount(option);
		if(index + values >= arguments.size())
			return;
		for(size_t value = 1; value <= values; value++)
			if(isAnOption(arguments[index + value]))
				return;
		if(option == Option::kShowAll)
			setShowAll(true);
		else if(option == Option::kSupportAnyFamily)
			setSupportAnyFamily(true);
		else if(option == Option::kLogLevel)
		{
			int32 number = 0;
			if(countOf(arguments[index + 1], number))
				setLogLevel(number);
		}
		index += values;
	}
}

bool asksForAHiddenRunWithAlertsOnly()
{
	using namespace CommandLine;
	Model::ICommandLine* commandLine = Model::getCommandLine();
	if(!commandLine || commandLine->count() == 0)
		return false;
	std::vector<std::string> arguments(commandLine->begin(), commandLine->end());
	bool hidden = false, unattended = false, contentGiven = false;
	for(size_t index = 1; index < arguments.size(); index++)
	{
		const Option option = findOption(arguments[index]);
		if(option == Option::kAskMove)
			return false;
		hidden = hidden || option == Option::kHide;
		unattended = unattended || option == Option::kUnattended;
		contentGiven = contentGiven || (option == Option::kNone && !isAnOption(arguments[index]));
		// An option's values, as far as they are there and no option of their own.
		for(size_t value = 0; value < valueCount(option) && index + 1 < arguments.size() && !isAnOption(arguments[index + 1]);
		    value++)
			index++;
	}
	return hidden && (unattended || !contentGiven);
}

} // namespace Quillmark::WQD
