#include "app/entry/CommandLineOptions.h"

#include "app/entry/ProgramEntry.h"
#include "archive/ReplaceFile.h"
#include "base/HexDigit.h"
#include "core/ICommandLine.h"
#include "files/fs/Resolver.h"
#include "library/ApplicationLog.h"
#include "library/RunSwitches.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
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

// The length of the URI scheme that begins the text and is followed by "://"; 0 when the text
// begins otherwise (a path: "/…", "./…", "Sounds/a://b").
size_t uriSchemeLength(std::string_view text)
{
	auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
	size_t length = 0;
	while(length < text.size() &&
	      (letter(text[length]) || (length > 0 && ((text[length] >= '0' && text[length] <= '9') || text[length] == '+' ||
	                                                 text[length] == '-' || text[length] == '.'))))
		length++;
	return length > 0 && text.substr(length, 3) == "://" ? length : 0;
}

bool isFileScheme(std::string_view scheme)
{
	return scheme.size() == 4 && (scheme[0] | 0x20) == 'f' && (scheme[1] | 0x20) == 'i' && (scheme[2] | 0x20) == 'l' &&
	       (scheme[3] | 0x20) == 'e';
}

// A URI's path with its escapes decoded; false for a '%' without two hexadecimal digits after
// it, for an escaped 0 byte, which no path can hold, and for an escaped '/', which no name can.
bool strictlyDecoded(std::string_view text, std::string& decoded)
{
	decoded.clear();
	for(size_t i = 0; i < text.size(); i++)
	{
		if(text[i] != '%')
		{
			decoded += text[i];
			continue;
		}
		const bool whole = i + 2 < text.size();
		const int32 high = whole ? hexDigitValue(text[i + 1]) : -1;
		const int32 low = whole ? hexDigitValue(text[i + 2]) : -1;
		if(high < 0 || low < 0 || (high == 0 && low == 0) || high * 16 + low == '/')
			return false;
		decoded += static_cast<char>(high * 16 + low);
		i += 2;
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

std::string pathOfArgument(const std::string& text, std::string& cause)
{
	cause.clear();
	std::string path = text;
	if(!path.empty() && path.front() != '/')
	{
		std::error_code error;
		std::filesystem::path working = std::filesystem::current_path(error);
		if(!error)
			path = working.string() + "/" + path;
	}
	// Where its last ".." segment ends.
	size_t end = std::string::npos;
	for(size_t start = 0; start < path.size();)
	{
		const size_t slash = std::min(path.find('/', start), path.size());
		if(slash - start == 2 && path.compare(start, 2, "..") == 0)
			end = slash;
		start = slash + 1;
	}
	if(end == std::string::npos)
		return path;
	// The system takes no longer text, however short the folder it would name.
	if(path.size() >= PATH_MAX)
	{
		cause = std::strerror(ENAMETOOLONG);
		return std::string();
	}
	// A ".." leads from the folder a link before it leads to, not from the link's own folder:
	// the system's own resolution, once, in place of one by the letters.
	char* resolved = ::realpath(path.substr(0, end).c_str(), nullptr);
	if(!resolved)
	{
		const int error = errno;
		cause = error == ENOENT ? "the folder before its '..' does not exist"
		        : error == ENOTDIR ? "what stands before its '..' is no folder"
		                           : std::strerror(error);
		return std::string();
	}
	std::string result(resolved);
	std::free(resolved);
	const size_t rest = path.find_first_not_of('/', end);
	if(rest != std::string::npos)
	{
		if(result.back() != '/')
			result += '/';
		result.append(path, rest, std::string::npos);
	}
	// The folder a link leads to may have a longer name than the link: a path the system would
	// not take is no path to hand on.
	if(result.size() >= PATH_MAX)
	{
		cause = std::strerror(ENAMETOOLONG);
		return std::string();
	}
	return result;
}

Core::URI uriOfArgument(const std::string& text, std::string& cause)
{
	const std::string path = pathOfArgument(text, cause);
	return cause.empty() ? Core::URI::fromPath(path) : Core::URI();
}

Core::URI progressFileOfArgument(const std::string& text, std::string& reason)
{
	reason.clear();
	const size_t scheme = uriSchemeLength(text);
	std::string cause;
	if(scheme == 0)
	{
		const Core::URI location = uriOfArgument(text, cause);
		if(!cause.empty())
			reason = "cannot be used: " + cause;
		return location;
	}
	const std::string_view rest = std::string_view(text).substr(scheme + 3);
	const size_t slash = rest.find('/');
	const std::string_view host = rest.substr(0, slash);
	// What follows the path ("?…", "#…") names nothing of the file.
	const std::string_view path =
	    slash == std::string_view::npos ? std::string_view() : rest.substr(slash, rest.find_first_of("?#", slash) - slash);
	std::string decoded;
	if(!isFileScheme(std::string_view(text).substr(0, scheme)) || !(host.empty() || host == "localhost") || path.empty())
		reason = "names no file of this machine";
	else if(!strictlyDecoded(path, decoded))
		reason = "holds a broken escape, an escaped 0 byte or an escaped '/'";
	if(!reason.empty())
		return Core::URI();
	const Core::URI location = uriOfArgument(decoded, cause);
	if(!cause.empty())
		reason = "cannot be used: " + cause;
	return location;
}

Core::URI listPath(const std::string& given, const char* fileName)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	Core::URI location = Core::URI::fromPath(given);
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
