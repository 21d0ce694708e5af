#include "app/entry/RunLists.h"

#include "app/entry/ProgramEntry.h"
#include "archive/ReplaceFile.h"
#include "files/FMemoryStream.h"
#include "library/ApplicationLog.h"
#include "library/MissingDependencyReport.h"
#include "library/WQDState.h"

#include <cstdio>
#include <string>

namespace Quillmark::WQD {

std::string_view streamText(const FMemoryStream& stream)
{
	return std::string_view(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

bool writeWhole(const Core::URI& target, std::string_view text)
{
	const std::string path = target.getFilePath().c_str();
	if(path.empty())
	{
		reportRunFailure("Could not write '" + logText(target.toString()) + "': it names no file.");
		return false;
	}
	std::string reason;
	const bool written = ReplaceFile::isDeviceOrPipe(path)
	                         ? ReplaceFile::writeIntoDeviceOrPipe(path, text.data(), text.size(), &reason)
	                         : ReplaceFile::write(path, text.data(), text.size(), &reason, 0666, ReplaceFile::Flush::kNone);
	if(!written)
		reportRunFailure("Could not write '" + logText(path) + "': " + logText(reason));
	return written;
}

std::vector<std::string> reportGivenPassedOver(const WQDState& given, const std::string& consequence)
{
	std::vector<std::string> lines;
	{
		WQDState::ModelGuard guard = given.lockModel();
		for(const std::string& unread : given.getUnreadFolders())
			lines.push_back(consequence + ": " + unread);
	}
	for(const std::string& line : lines)
		reportRunFailure(line);
	if(!lines.empty())
		getRunFailures().givenPassedOver = true;
	return lines;
}

void writeRunLists(const WQDState& model, const Core::URI& contentList, const Core::URI& missingList, bool verbose)
{
	if(contentList.isEmpty() && missingList.isEmpty())
		return;
	// The lists leave out what lay in a folder the scan could not read: the script that asked
	// for them learns which.
	{
		WQDState::ModelGuard guard = model.lockModel();
		for(const std::string& unread : model.getUnreadFolders())
			std::fprintf(stderr, "Shelfwright: %s\n", unread.c_str());
	}
	if(!missingList.isEmpty())
	{
		FMemoryStream stream;
		logMissingDependencies(&stream, model);
		if(!writeWhole(missingList, streamText(stream)))
			getRunFailures().listNotWritten = true;
	}
	if(!contentList.isEmpty())
	{
		FMemoryStream stream;
		logInstalledRodarid(&stream, model, verbose ? kVerboseListFlags : 0);
		if(!writeWhole(contentList, streamText(stream)))
			getRunFailures().listNotWritten = true;
	}
}

} // namespace Quillmark::WQD
