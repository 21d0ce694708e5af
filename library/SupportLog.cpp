#include "library/SupportLog.h"

#include "helper/protocol/HelperProtocol.h"
#include "library/ApplicationLog.h"
#include "platform/host/HostInfo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

std::string helperLogFilePath()
{
	return Host::systemPath(std::string("/var/log/") + HelperProtocol::kLabel + ".log");
}

void appendLogFileText(const std::string& path, std::string& text)
{
	// The application's log lies in a folder every user may write: a link planted there must
	// not pull another file into a support mail, and a pipe must not hang the window.
	int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(fd < 0)
		return;
	struct stat info;
	if(::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
	{
		::close(fd);
		return;
	}
	// A log only grows: of a long one the end tells what happened last.
	int64 size = int64(info.st_size);
	int64 start = size > kSupportLogLimit ? size - kSupportLogLimit : 0;
	if(start > 0 && ::lseek(fd, off_t(start), SEEK_SET) != off_t(start))
	{
		::close(fd);
		return;
	}
	text += "\n";
	text += path;
	text += ":\n";
	text += "--------------------\n";
	size_t base = text.size();
	int64 wanted = size - start;
	text.resize(base + size_t(wanted));
	int64 got = 0;
	while(got < wanted)
	{
		ssize_t count = ::read(fd, &text[base + size_t(got)], size_t(wanted - got));
		if(count < 0 && errno == EINTR)
			continue;
		if(count <= 0)
			break;
		got += count;
	}
	// A file that shrank meanwhile adds only what was there.
	text.resize(base + size_t(got));
	::close(fd);
}

void collectLogFiles(std::string& text)
{
	appendLogFileText(logFilePath(), text);
	appendLogFileText(helperLogFilePath(), text);
}

} // namespace Quillmark::WQD
