#include "library/SystemLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <syslog.h>
#include <unistd.h>

namespace Quillmark::WQD {

void systemLog(const char* format, ...)
{
	char text[2048];
	va_list arguments;
	va_start(arguments, format);
	std::vsnprintf(text, sizeof(text), format, arguments);
	va_end(arguments);
	std::string line = "Shelfwright[" + std::to_string(::getpid()) + "] " + text + "\n";
	// One write, so that lines of several threads stay whole.
	[[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
	::syslog(LOG_NOTICE, "%s", text);
}

void systemNote(const char* format, ...)
{
	char text[2048];
	va_list arguments;
	va_start(arguments, format);
	std::vsnprintf(text, sizeof(text), format, arguments);
	va_end(arguments);
	::syslog(LOG_NOTICE, "%s", text);
}

} // namespace Quillmark::WQD
