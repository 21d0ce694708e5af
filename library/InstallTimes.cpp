#include "library/InstallTimes.h"

#include "base/CmDate.h"
#include "base/CmTime.h"
#include "base/CmUID.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/HelperClient.h"
#include "library/PrivilegedHelper.h"
#include "platform/host/HostInfo.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

bool isInstallTimesBlank(char c)
{
	return c == ' ' || c == '\t';
}

// The whole file, or nothing when it cannot be opened or is no plain file (a FIFO there must
// not stop the library list).
bool readInstallTimesFile(const std::string& path, std::string& text)
{
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if(fd < 0)
		return false;
	struct stat info;
	bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
	char buffer[16384];
	while(ok)
	{
		ssize_t got = ::read(fd, buffer, sizeof(buffer));
		if(got < 0 && errno == EINTR)
			continue;
		if(got <= 0)
		{
			ok = got == 0;
			break;
		}
		text.append(buffer, size_t(got));
	}
	::close(fd);
	return ok;
}

void addInstallTimesLine(std::string_view line, InstallTimes& times)
{
	while(!line.empty() && isInstallTimesBlank(line.front()))
		line.remove_prefix(1);
	while(!line.empty() && isInstallTimesBlank(line.back()))
		line.remove_suffix(1);
	size_t colon = line.rfind(':');
	if(colon == std::string_view::npos || colon == 0)
		return;
	std::string_view digits = line.substr(colon + 1);
	uint64 seconds = 0;
	auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds, 10);
	if(digits.empty() || error != std::errc() || end != digits.data() + digits.size())
		return;
	times.emplace(std::string(line.substr(0, colon)), seconds);
}

} // namespace

FNPath getInstallTimesPath()
{
	return FNPath(Host::systemPath(HelperProtocol::kInstallTimesPath), FPath::kFile);
}

void readInstallTimes(InstallTimes& times)
{
	std::string text;
	if(readInstallTimesFile(getInstallTimesPath().getText8(), text))
		parseInstallTimes(text, times);
}

void parseInstallTimes(std::string_view text, InstallTimes& times)
{
	while(!text.empty())
	{
		size_t end = text.find_first_of("\r\n");
		addInstallTimesLine(text.substr(0, end), times);
		if(end == std::string_view::npos)
			break;
		text.remove_prefix(end + 1);
	}
}

std::string composeInstallTimes(const InstallTimes& times)
{
	std::string text;
	for(const auto& [key, seconds] : times)
		text += key + ":" + std::to_string(seconds) + "\n";
	return text;
}

void updateInstallTimes(const std::vector<std::string>& installTimesKeys)
{
	PrivilegedScope scope;
	if(!scope.isAvailable)
		return;
	InstallTimes times;
	readInstallTimes(times);
	CmDate today;
	today.setToday();
	CmTime timeOfDay;
	timeOfDay.setNow();
	uint64 now = CmTime(today, timeOfDay).getSeconds();
	for(const std::string& key : installTimesKeys)
		times[key] = now;
	FNPath file = getInstallTimesPath();
	FNPath folder(file);
	folder.ascend();
	helperCreateFolder(folder);
	helperWriteInstallTimes(composeInstallTimes(times).c_str());
}

std::string makeInstallTimesKey(const CmUID& rodaridSetId, std::string_view libraryName)
{
	char8 packed[CmUID::kPackedLength + 1];
	rodaridSetId.toPackedString(packed);
	std::string key = packed;
	key += ' ';
	for(char c : libraryName)
	{
		bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
		            c == ' ' || c == '\t' || c == '\v' || c == '\f';
		if(keep)
			key += c;
	}
	return key;
}

} // namespace Quillmark::WQD
