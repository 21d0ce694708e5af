#include "library/ApplicationLog.h"

#include "base/CmDate.h"
#include "base/CmTime.h"
#include "base/String.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostInfo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

std::atomic<int32> configuredLogLevel{0};

std::string stampPartUtf8(String& text)
{
	text.toMultiByte(kCP_UTF8);
	return text.text8();
}

// "<short date> <medium time>" in the user's locale.
std::string formatLogTimeStamp()
{
	CmDate date;
	date.setToday();
	String dateText;
	date.toLocalizedString(dateText, 0);
	CmTime time;
	time.setNow();
	String timeText;
	time.toLocalizedString(timeText, 1);
	return stampPartUtf8(dateText) + " " + stampPartUtf8(timeText);
}

// The stamp changes once a second; formatting it in the locale costs far more than the entry's
// write, so it is made once for each second that logs.
std::string logTimeStamp()
{
	static std::mutex lock;
	static std::time_t second = -1;
	static std::string stamp;
	std::time_t now = std::time(nullptr);
	std::lock_guard<std::mutex> guard(lock);
	if(now != second)
	{
		stamp = formatLogTimeStamp();
		second = now;
	}
	return stamp;
}

// Opens the caller's log for appending without following a link and without waiting on a pipe,
// and makes it (the caller's alone) where it is missing. Only the caller's own regular file with
// one link is written: a file at the log's place that another put there, or another name of a
// file of the caller's, never gets a line.
int openLogFile(const std::string& path)
{
	if(path.empty())
		return -1;
	const int common = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
	// The log is nearly always there already: it is opened first, and made only when missing.
	int fd = ::open(path.c_str(), common);
	if(fd < 0 && errno == ENOENT)
	{
		Host::makeFolders(path.substr(0, path.rfind('/')), 0755);
		fd = ::open(path.c_str(), common | O_CREAT | O_EXCL, 0600);
		if(fd < 0 && errno == EEXIST)
			fd = ::open(path.c_str(), common);
	}
	if(fd < 0)
		return -1;
	struct stat info;
	if(::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
	{
		::close(fd);
		return -1;
	}
	return fd;
}

// The entries the thread's batches gather, and how many batches are open on it.
thread_local std::string logBatchEntries;
thread_local int logBatchDepth = 0;
constexpr size_t kLogBatchFlushSize = 64 * 1024;

// One write per call: appends of several threads and processes land whole.
void writeToLog(const std::string& entries)
{
	int fd = openLogFile(logFilePath());
	if(fd < 0)
		return;
	ssize_t written;
	do
		written = ::write(fd, entries.data(), entries.size());
	while(written < 0 && errno == EINTR);
	::close(fd);
}

// The hold of other threads' entries. The release writes what waited before it lifts the hold,
// under the lock, so that no entry of another thread can overtake one that waited.
struct LogHold
{
	std::mutex lock;
	std::atomic<bool> holding{false};
	std::thread::id holder;
	std::string waiting;
};

LogHold& logHold()
{
	static LogHold* hold = new LogHold;
	return *hold;
}

// True when the entries were kept back for the release.
bool keptBack(const std::string& entries)
{
	LogHold& hold = logHold();
	if(!hold.holding.load(std::memory_order_acquire))
		return false;
	std::lock_guard<std::mutex> guard(hold.lock);
	if(!hold.holding.load(std::memory_order_relaxed) || hold.holder == std::this_thread::get_id())
		return false;
	hold.waiting += entries;
	return true;
}

void appendToLog(const std::string& entries)
{
	if(entries.empty() || keptBack(entries))
		return;
	writeToLog(entries);
}

} // namespace

LogBatch::LogBatch()
{
	logBatchDepth++;
}

LogBatch::~LogBatch()
{
	if(--logBatchDepth > 0)
		return;
	appendToLog(logBatchEntries);
	logBatchEntries.clear();
	logBatchEntries.shrink_to_fit();
}

std::string logFilePath()
{
	// Never in a folder that others may write in, where anyone could have put a file of theirs,
	// or another name of one of the caller's files, under the log's name first.
	if(::geteuid() == 0)
		return Host::systemPath("/var/log/Shelfwright.log");
	std::string home = Host::homeFolder();
	while(!home.empty() && home.back() == '/')
		home.pop_back();
	return home + "/Library/Logs/Shelfwright.log";
}

int32 getLogLevel()
{
	return configuredLogLevel.load();
}

bool setLogLevel(int32 level)
{
	if(level < 1 || level > 9)
		return false;
	configuredLogLevel.store(level);
	return true;
}

void resetLogLevel()
{
	configuredLogLevel.store(0);
}

bool setLogLevel(const std::string& text)
{
	if(text.empty())
		return false;
	int32 value = 0;
	for(char c : text)
	{
		if(c < '0' || c > '9')
			return false;
		value = std::min<int32>(value * 10 + (c - '0'), 10);
	}
	return setLogLevel(value);
}

void holdOtherThreadsLogEntries()
{
	LogHold& hold = logHold();
	std::lock_guard<std::mutex> guard(hold.lock);
	hold.holder = std::this_thread::get_id();
	hold.holding.store(true, std::memory_order_release);
}

void releaseHeldLogEntries()
{
	LogHold& hold = logHold();
	if(!hold.holding.load(std::memory_order_acquire))
		return;
	std::lock_guard<std::mutex> guard(hold.lock);
	if(!hold.waiting.empty())
		writeToLog(hold.waiting);
	hold.waiting.clear();
	hold.waiting.shrink_to_fit();
	hold.holding.store(false, std::memory_order_release);
}

void prepareLogTimeStamp()
{
	logTimeStamp();
}

std::string logText(std::string_view text)
{
	static const char* hex = "0123456789abcdef";
	std::string escaped;
	escaped.reserve(text.size());
	for(char c : text)
	{
		const unsigned char byte = static_cast<unsigned char>(c);
		if(c == '\\')
			escaped += "\\\\";
		else if(c == '\n')
			escaped += "\\n";
		else if(c == '\r')
			escaped += "\\r";
		else if(c == '\t')
			escaped += "\\t";
		else if(byte < 0x20 || byte == 0x7f)
		{
			escaped += "\\x";
			escaped += hex[byte >> 4];
			escaped += hex[byte & 15];
		}
		else
			escaped += c;
	}
	return escaped;
}

void log(const std::string& message, int32 level)
{
	if(level > configuredLogLevel.load())
		return;
	const std::string stamp = logTimeStamp();
	// A batch gathers its entries in place: a move logs several lines for each container.
	std::string single;
	std::string& entry = logBatchDepth > 0 ? logBatchEntries : single;
	if(logBatchDepth == 0)
		single.reserve(stamp.size() + 3 + message.size() + 1);
	entry += stamp;
	entry += " : ";
	// Each line after the first is indented under the first line's text.
	for(size_t start = 0;;)
	{
		const size_t end = message.find('\n', start);
		entry.append(message, start, end == std::string::npos ? std::string::npos : end - start);
		if(end == std::string::npos)
			break;
		entry += '\n';
		entry.append(stamp.size() + 3, ' ');
		start = end + 1;
	}
	entry += '\n';
	if(logBatchDepth > 0)
	{
		if(logBatchEntries.size() >= kLogBatchFlushSize)
		{
			appendToLog(logBatchEntries);
			logBatchEntries.clear();
		}
		return;
	}
	appendToLog(entry);
}

} // namespace Quillmark::WQD
