#include "helper/HelperMoveTable.h"

#include "helper/HelperActingAs.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperPaths.h"
#include "helper/KeptProgramDigest.h"
#include "helper/protocol/HelperProtocol.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace movetable_detail {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names of the folder's files that tables could be: a move id, nothing else.
std::vector<std::string> tableNames(int folder, const std::string& own)
{
	std::vector<std::string> names;
	const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
	DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
	if(!entries)
	{
		if(listed >= 0)
			::close(listed);
		return names;
	}
	::rewinddir(entries);
	while(dirent* entry = ::readdir(entries))
	{
		const std::string name = entry->d_name;
		if(!name.empty() && name != own && name.find_first_not_of("0123456789") == std::string::npos)
			names.push_back(name);
	}
	::closedir(entries);
	return names;
}

// The whole text of the file from its start.
std::string wholeText(int fd)
{
	std::string text;
	char buffer[8192];
	for(off_t at = 0;;)
	{
		const ssize_t n = ::pread(fd, buffer, sizeof(buffer), at);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			return text;
		text.append(buffer, static_cast<size_t>(n));
		at += n;
	}
}

bool takeNumber(const std::string& text, size_t& at, long long& value)
{
	const size_t start = at;
	while(at < text.size() && text[at] >= '0' && text[at] <= '9')
		at++;
	if(at == start || at - start > 18)
		return false;
	value = std::strtoll(text.c_str() + start, nullptr, 10);
	return true;
}

bool takeText(const std::string& text, size_t& at, const char* expected)
{
	const size_t length = std::strlen(expected);
	if(text.compare(at, length, expected) != 0)
		return false;
	at += length;
	return true;
}

// Whether the process that holds the file's lock for its life has ended: the lock is free. The
// caller then holds it.
bool ownerHasEnded(int fd)
{
	return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace movetable_detail

HelperMoveTable::~HelperMoveTable()
{
	if(own >= 0)
		::close(own);
	if(folder >= 0)
		::close(folder);
}

bool HelperMoveTable::open(int64_t firstMoveId)
{
	const std::string& boot = KeptProgramDigest::bootId();
	if(boot.empty() || folder >= 0)
		return false;
	// As the records of copies: in a folder of root's alone, in a folder no user can change.
	const std::string path = HelperPaths::moveTableFolder();
	const size_t slash = path.rfind('/');
	const int tools = ::open(path.substr(0, slash).c_str(), movetable_detail::kFolderFlags);
	struct stat info;
	if(tools < 0)
		return false;
	const std::string name = path.substr(slash + 1);
	if(::fstat(tools, &info) < 0 || info.st_uid != 0 || (info.st_mode & 022) ||
	   (::mkdirat(tools, name.c_str(), 0700) < 0 && errno != EEXIST))
	{
		::close(tools);
		return false;
	}
	folder = ::openat(tools, name.c_str(), movetable_detail::kFolderFlags);
	::close(tools);
	if(folder < 0 || ::fstat(folder, &info) < 0 || info.st_uid != 0 || (info.st_mode & 077))
	{
		if(folder >= 0)
			::close(folder);
		folder = -1;
		return false;
	}
	// The file appears locked and with its boot: no other helper can take it for one whose
	// process has ended.
	ownName = std::to_string(firstMoveId);
	header = "boot " + boot + "\n";
	int made = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_APPEND | O_CLOEXEC, 0600);
	const bool anonymous = made >= 0;
	if(!anonymous)
		made = ::openat(folder, ownName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
	bool ok = made >= 0 && ::flock(made, LOCK_EX) == 0;
	if(ok)
	{
		own = made;
		append(own, header);
	}
	if(ok && anonymous)
		ok = ::linkat(own, "", folder, ownName.c_str(), AT_EMPTY_PATH) == 0;
	if(!ok)
	{
		if(made >= 0)
			::close(made);
		own = -1;
		return false;
	}
	settleEnded();
	return true;
}

void HelperMoveTable::append(int fd, const std::string& line)
{
	// One write: lines of several threads and processes never mix.
	ssize_t written;
	do
		written = ::write(fd, line.data(), line.size());
	while(written < 0 && errno == EINTR);
}

void HelperMoveTable::queued(int64_t moveId, const std::string& destinationFolder)
{
	std::lock_guard<std::mutex> guard(mutex);
	if(own < 0)
		return;
	append(own, std::to_string(moveId) + " queued " + std::to_string(destinationFolder.size()) + ":" + destinationFolder + "\n");
	untold.insert(moveId);
}

void HelperMoveTable::ended(int64_t moveId, bool done)
{
	std::lock_guard<std::mutex> guard(mutex);
	if(own >= 0 && untold.count(moveId))
		append(own, std::to_string(moveId) + (done ? " done\n" : " failed\n"));
}

void HelperMoveTable::told(int64_t moveId)
{
	std::lock_guard<std::mutex> guard(mutex);
	if(own < 0 || untold.erase(moveId) == 0)
		return;
	// Nothing in the file is anybody's to ask for any more.
	if(untold.empty())
	{
		if(::ftruncate(own, static_cast<off_t>(header.size())) == 0)
			return;
	}
	append(own, std::to_string(moveId) + " told\n");
}

bool HelperMoveTable::readMoves(int fd, Moves& moves) const
{
	const std::string text = movetable_detail::wholeText(fd);
	if(text.compare(0, header.size(), header) != 0)
		return false;
	// A line cut short (its writer is writing it) ends what is read.
	for(size_t at = header.size(); at < text.size();)
	{
		long long id = 0;
		if(!movetable_detail::takeNumber(text, at, id) || !movetable_detail::takeText(text, at, " "))
			break;
		Move& move = moves[id];
		long long length = 0;
		if(movetable_detail::takeText(text, at, "queued "))
		{
			if(!movetable_detail::takeNumber(text, at, length) || !movetable_detail::takeText(text, at, ":") ||
			   at + static_cast<size_t>(length) >= text.size())
				break;
			move.folder = text.substr(at, static_cast<size_t>(length));
			at += static_cast<size_t>(length);
			move.state = Move::kQueued;
		}
		else if(movetable_detail::takeText(text, at, "done"))
			move.state = Move::kDone;
		else if(movetable_detail::takeText(text, at, "failed"))
			move.state = Move::kFailed;
		else if(movetable_detail::takeText(text, at, "told"))
			move.state = Move::kTold;
		else
			break;
		if(!movetable_detail::takeText(text, at, "\n"))
			break;
	}
	return true;
}

int HelperMoveTable::openOther(const std::string& name) const
{
	const int fd = ::openat(folder, name.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	struct stat info;
	if(fd >= 0 && (::fstat(fd, &info) < 0 || !S_ISREG(info.st_mode) || info.st_uid != 0 || info.st_nlink != 1))
	{
		::close(fd);
		return -1;
	}
	return fd;
}

void HelperMoveTable::settle(int fd, Moves& moves)
{
	std::set<std::string> cleared;
	for(auto& [id, move] : moves)
	{
		if(move.state != Move::kQueued)
			continue;
		// What the copy cut short left is recorded, and cleared as the first copy into the folder
		// would clear it: only the very item recorded. The folder is looked up by the name it had,
		// and the records tell whether it is the one they name.
		if(!move.folder.empty() && cleared.insert(move.folder).second)
		{
			HelperActingAs root(nullptr);
			const int held = root.ok() ? ::open(move.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC) : -1;
			if(held >= 0)
			{
				HelperFileManager::clearLeftoverCopiesIn(held);
				::close(held);
			}
		}
		append(fd, std::to_string(id) + " failed\n");
		move.state = Move::kFailed;
	}
}

void HelperMoveTable::settleEnded()
{
	for(const std::string& name : movetable_detail::tableNames(folder, ownName))
	{
		const int fd = openOther(name);
		if(fd < 0)
			continue;
		Moves moves;
		if(movetable_detail::ownerHasEnded(fd))
		{
			const bool ofThisBoot = readMoves(fd, moves);
			if(ofThisBoot)
				settle(fd, moves);
			bool asked = false;
			for(const auto& entry : moves)
				asked = asked || entry.second.state != Move::kTold;
			if(!asked)
				::unlinkat(folder, name.c_str(), 0);
		}
		::close(fd);
	}
}

int32_t HelperMoveTable::resultOfOthers(int64_t moveId, std::chrono::steady_clock::time_point deadline)
{
	if(folder < 0)
		return -1;
	for(const std::string& name : movetable_detail::tableNames(folder, ownName))
	{
		const int fd = openOther(name);
		if(fd < 0)
			continue;
		Moves moves;
		if(!readMoves(fd, moves) || !moves.count(moveId))
		{
			::close(fd);
			continue;
		}
		int watch = -1;
		int32_t result = HelperProtocol::kMovePending;
		for(;;)
		{
			auto move = moves.find(moveId);
			// Gone from a file its process started afresh: that process told it itself.
			if(move == moves.end())
			{
				result = HelperProtocol::kMoveFailed;
				break;
			}
			if(move->second.state == Move::kQueued && movetable_detail::ownerHasEnded(fd))
			{
				settle(fd, moves);
				::flock(fd, LOCK_UN);
			}
			if(move->second.state == Move::kTold)
			{
				result = HelperProtocol::kMoveFailed;
				break;
			}
			if(move->second.state != Move::kQueued)
			{
				append(fd, std::to_string(moveId) + " told\n");
				result = move->second.state == Move::kDone ? HelperProtocol::kMoveDone : HelperProtocol::kMoveFailed;
				break;
			}
			const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
			if(left.count() <= 0)
				break;
			// Under way in a helper that runs: its end changes the file. The file is read again once
			// it is watched, so that a change in between is not missed.
			if(watch < 0)
			{
				watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
				if(watch < 0 || ::inotify_add_watch(watch, ("/proc/self/fd/" + std::to_string(fd)).c_str(), IN_MODIFY) < 0)
					break;
			}
			else
			{
				pollfd changed{watch, POLLIN, 0};
				if(::poll(&changed, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
					break;
				char events[4096];
				while(::read(watch, events, sizeof(events)) > 0)
				{
				}
			}
			moves.clear();
			if(!readMoves(fd, moves))
				break;
		}
		if(watch >= 0)
			::close(watch);
		::close(fd);
		return result;
	}
	return -1;
}

void HelperMoveTable::closeAtEnd(bool keepOwn)
{
	std::lock_guard<std::mutex> guard(mutex);
	if(folder < 0)
		return;
	for(const std::string& name : movetable_detail::tableNames(folder, ownName))
	{
		const int fd = openOther(name);
		if(fd >= 0 && movetable_detail::ownerHasEnded(fd))
			::unlinkat(folder, name.c_str(), 0);
		if(fd >= 0)
			::close(fd);
	}
	if(!keepOwn && own >= 0)
		::unlinkat(folder, ownName.c_str(), 0);
}

} // namespace Quillmark
