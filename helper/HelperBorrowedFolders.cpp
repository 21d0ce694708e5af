/*
 * Rewrites paths that run through another process's descriptor to run through one opened here, and
 * counts those descriptors per user under a mutex. A share is taken before the open, given back at
 * once if the open fails, and otherwise returned by the destructor, so the budget must outlive the
 * holder.
 */
#include "helper/HelperBorrowedFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Quillmark {

namespace {

// The length of the leading "/proc/<pid>/fd/<n>" of the path, where <pid> is a number (not
// "self": that is the helper's own table); 0 when the path does not start so.
size_t borrowedFolderLength(const std::string& path)
{
	static constexpr char kProc[] = "/proc/";
	static constexpr char kFd[] = "/fd/";
	auto digitsFrom = [&](size_t at) {
		size_t end = at;
		while(end < path.size() && path[end] >= '0' && path[end] <= '9')
			end++;
		return end;
	};
	if(path.compare(0, sizeof(kProc) - 1, kProc) != 0)
		return 0;
	size_t pidEnd = digitsFrom(sizeof(kProc) - 1);
	if(pidEnd == sizeof(kProc) - 1 || path.compare(pidEnd, sizeof(kFd) - 1, kFd) != 0)
		return 0;
	size_t fdStart = pidEnd + sizeof(kFd) - 1;
	size_t fdEnd = digitsFrom(fdStart);
	// The number must end the path or meet a slash: "/proc/12/fd/7/a" gives 13, "/proc/12/fd/7x"
	// gives 0.
	if(fdEnd == fdStart || (fdEnd < path.size() && path[fdEnd] != '/'))
		return 0;
	return fdEnd;
}

} // namespace

bool HelperFolderBudget::take(uid_t user)
{
	std::lock_guard<std::mutex> guard(mutex);
	size_t& count = held[user];
	if(count >= perUser)
		return false;
	count++;
	return true;
}

void HelperFolderBudget::give(uid_t user, size_t count)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto entry = held.find(user);
	if(entry == held.end())
		return;
	// Clamped, since the unsigned count would otherwise wrap to a huge value and block the user's
	// later takes.
	entry->second -= std::min(entry->second, count);
	if(entry->second == 0)
		held.erase(entry);
}

HelperBorrowedFolders::~HelperBorrowedFolders()
{
	// Closed before the shares go back, so the count never falls below the descriptors still open.
	for(const auto& entry : held)
		::close(entry.second);
	if(budget)
		budget->give(user, held.size());
}

bool HelperBorrowedFolders::hold(std::string& path)
{
	size_t length = borrowedFolderLength(path);
	if(length == 0)
		return true;
	std::string folder = path.substr(0, length);
	int fd = -1;
	// A folder already held is reused and costs no second share.
	for(const auto& entry : held)
		if(entry.first == folder)
			fd = entry.second;
	if(fd < 0)
	{
		if(budget && !budget->take(user))
		{
			refused = true;
			errno = EMFILE;
			return false;
		}
		fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
		if(fd < 0)
		{
			int error = errno;
			if(budget)
				budget->give(user, 1);
			errno = error;
			return false;
		}
		held.emplace_back(folder, fd);
	}
	// With fd 9, "/proc/12/fd/7/a" becomes "/proc/self/fd/9/a"; a failure leaves the path
	// untouched.
	path = "/proc/self/fd/" + std::to_string(fd) + path.substr(length);
	return true;
}

} // namespace Quillmark
