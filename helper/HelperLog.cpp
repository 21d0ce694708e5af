/*
 * Builds log lines and writes them to standard error, keeping no state between calls. log expands
 * its format and hands the text to logText, which stamps it and writes it out. Neither escapes
 * anything, so a caller's text has to pass through escaped first.
 */
#include "helper/HelperLog.h"

#include "helper/protocol/HelperProtocol.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::HelperLog {

void logText(const std::string& text)
{
	timeval now;
	gettimeofday(&now, nullptr);
	tm local;
	localtime_r(&now.tv_sec, &local);
	char stamp[64];
	size_t length = std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
	std::snprintf(stamp + length, sizeof(stamp) - length, ".%03d", static_cast<int>(now.tv_usec / 1000));

	std::string line = stamp;
	line += " ";
	line += HelperProtocol::kProgramName;
	line += "[";
	line += std::to_string(getpid());
	line += ":";
	line += std::to_string(static_cast<long>(syscall(SYS_gettid)));
	line += "] ";
	line += text;
	if(line.back() != '\n')
		line.push_back('\n');

	size_t done = 0;
	while(done < line.size())
	{
		// A short write goes on where it stopped; a failure other than an interruption drops the
		// rest of the line.
		ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		done += static_cast<size_t>(n);
	}
}

std::string escaped(const std::string& text)
{
	static const char kHexDigits[] = "0123456789abcdef";
	std::string result;
	result.reserve(text.size());
	for(char c : text)
	{
		// Unsigned, so that bytes from 0x80 up pass unchanged instead of counting as control
		// characters; 0x1b gives the digits 1 and b.
		auto byte = static_cast<unsigned char>(c);
		if(c == '\\')
			result += "\\\\";
		else if(c == '\n')
			result += "\\n";
		else if(c == '\r')
			result += "\\r";
		else if(c == '\t')
			result += "\\t";
		else if(byte < 0x20 || byte == 0x7f)
		{
			result += "\\x";
			result.push_back(kHexDigits[byte >> 4]);
			result.push_back(kHexDigits[byte & 15]);
		}
		else
			result.push_back(c);
	}
	return result;
}

void keepPrivate(int fd)
{
	struct stat info;
	// Only the owner's bits stay: 0644 becomes 0600.
	if(::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == 0 && (info.st_mode & 077))
		::fchmod(fd, info.st_mode & 0700);
}

void log(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	va_list copy;
	// Measuring uses up the list it reads, so the original is kept for the second pass.
	va_copy(copy, arguments);
	int needed = std::vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	std::string text;
	if(needed > 0)
	{
		std::vector<char> buffer(static_cast<size_t>(needed) + 1);
		std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
		text.assign(buffer.data(), static_cast<size_t>(needed));
	}
	va_end(arguments);
	logText(text);
}

} // namespace Quillmark::HelperLog
