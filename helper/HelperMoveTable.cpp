#include "helper/HelperMoveTable.h"

#include "helper/HelperActingAs.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperLog.h"
#include "helper/HelperPaths.h"
#include "helper/KeptProgramDigest.h"
#include "helper/protocol/HelperProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace movetable_detail {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A file is written anew once it is past this size and the lines of its moves still to be told
// take less than half of it: every other helper reads it whole at each poll of a move it does not
// know.
constexpr size_t kCompactedFrom = 64 * 1024;
// How long a process waits for another's hold of a file's lines (held for the few calls of an
// append or a read) before it takes the file for one it cannot have now: a helper that is stopped
// while it holds them holds back nobody for longer.
constexpr std::chrono::milliseconds kLinesWait{1000};
// The highest uid a line can name: (uid_t)-1 is none.
constexpr long long kHighestUid = 0xfffffffeLL;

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
	while(at < text.size() && at - start <= 18 && text[at] >= '0' && text[at] <= '9')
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

// A file's lines lock, held while it lives: shared to read them, alone to change them. It is
// tried until the deadline rather than waited for, so that a holder that is stopped holds back
// nobody past it.
class LinesLock
{
public:
	LinesLock(int fd, short type, std::chrono::steady_clock::time_point deadline) : fd(fd)
	{
		struct flock range{};
		range.l_type = type;
		range.l_whence = SEEK_SET;
		for(auto pause = std::chrono::microseconds(50);;)
		{
			if(::fcntl(fd, F_OFD_SETLK, &range) == 0)
			{
				held = true;
				return;
			}
			if(errno != EAGAIN && errno != EACCES && errno != EINTR)
				return;
			const auto now = std::chrono::steady_clock::now();
			if(now >= deadline)
			{
				errno = EAGAIN;
				return;
			}
			std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
			pause = std::min(pause * 2, std::chrono::microseconds(5000));
		}
	}
	~LinesLock()
	{
		if(!held)
			return;
		struct flock range{};
		range.l_type = F_UNLCK;
		range.l_whence = SEEK_SET;
		::fcntl(fd, F_OFD_SETLK, &range);
	}
	LinesLock(const LinesLock&) = delete;
	LinesLock& operator=(const LinesLock&) = delete;
	bool isHeld() const { return held; }

private:
	int fd;
	bool held = false;
};

int writeAll(int fd, const std::string& text)
{
	for(size_t done = 0; done < text.size();)
	{
		const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			return n < 0 ? errno : EIO;
		done += static_cast<size_t>(n);
	}
	return 0;
}

// Appends the lines whole, or takes back what of them reached the file (a full volume takes a
// line in part), under the lines lock the caller holds alone: 0, or why they are not in the file.
// Should the file not end with a line end (a line cut short by a process that ended before it
// took it back), they begin on a line of their own, which a reader takes whole.
int appendWhole(int fd, std::string text)
{
	struct stat info;
	if(::fstat(fd, &info) < 0)
		return errno;
	char last = '\n';
	if(info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
		text.insert(0, "\n");
	const int error = writeAll(fd, text);
	if(error)
		(void)::ftruncate(fd, info.st_size);
	return error;
}

} // namespace movetable_detail

std::string HelperMoveTable::queuedLine(int64_t moveId, uid_t caller, const std::string& destinationFolder)
{
	return std::to_string(moveId) + " queued " + std::to_string(caller) + " " + std::to_string(destinationFolder.size()) + ":" +
	       destinationFolder + "\n";
}

std::string HelperMoveTable::fromLine(int64_t moveId, const MovePlaces& places)
{
	std::string line = std::to_string(moveId) + " from";
	for(const std::string* text : {&places.sourceFolder, &places.sourceName, &places.destinationName, &places.linkFolder,
	                               &places.linkName, &places.linkText})
		line += " " + std::to_string(text->size()) + ":" + *text;
	return line + "\n";
}

std::string HelperMoveTable::stateLine(int64_t moveId, Move::State state)
{
	const char* word = state == Move::kDone ? " done\n" : state == Move::kFailed ? " failed\n" : state == Move::kTold ? " told\n" : nullptr;
	return word ? std::to_string(moveId) + word : std::string();
}

namespace movetable_detail {

// One line of a file from the offset: what it tells, and the offset past its line end; damaged,
// the offset where it went wrong; cut short, the line runs past the text.
struct Line
{
	long long id = 0;
	HelperMoveTable::Move::State state = HelperMoveTable::Move::kQueued;
	long long caller = 0;
	size_t folderAt = 0;
	size_t folderLength = 0;
	// A "from" line's texts.
	static constexpr int kFromTexts = 6;
	bool from = false;
	size_t textAt[kFromTexts] = {};
	size_t textLength[kFromTexts] = {};
};

enum class Parsed
{
	whole,
	damaged,
	cut,
};

Parsed parseLine(const std::string& text, size_t& at, Line& line)
{
	using Move = HelperMoveTable::Move;
	if(!takeNumber(text, at, line.id) || !takeText(text, at, " "))
		return Parsed::damaged;
	if(takeText(text, at, "queued "))
	{
		long long length = 0;
		if(!takeNumber(text, at, line.caller) || line.caller > kHighestUid || !takeText(text, at, " ") ||
		   !takeNumber(text, at, length) || !takeText(text, at, ":"))
			return Parsed::damaged;
		// A folder that runs past the text was cut short with its line, whatever line ends its
		// text holds.
		if(static_cast<unsigned long long>(length) >= text.size() - at)
			return Parsed::cut;
		line.folderAt = at;
		line.folderLength = static_cast<size_t>(length);
		at += line.folderLength;
	}
	else if(takeText(text, at, "from "))
	{
		line.from = true;
		for(int part = 0; part < Line::kFromTexts; part++)
		{
			long long length = 0;
			if((part > 0 && !takeText(text, at, " ")) || !takeNumber(text, at, length) || !takeText(text, at, ":"))
				return Parsed::damaged;
			if(static_cast<unsigned long long>(length) >= text.size() - at)
				return Parsed::cut;
			line.textAt[part] = at;
			line.textLength[part] = static_cast<size_t>(length);
			at += line.textLength[part];
		}
	}
	else if(takeText(text, at, "done"))
		line.state = Move::kDone;
	else if(takeText(text, at, "failed"))
		line.state = Move::kFailed;
	else if(takeText(text, at, "told"))
		line.state = Move::kTold;
	else
		return Parsed::damaged;
	return takeText(text, at, "\n") ? Parsed::whole : Parsed::damaged;
}

} // namespace movetable_detail

size_t HelperMoveTable::readLines(const std::string& text, size_t from, Moves& moves)
{
	using namespace movetable_detail;
	size_t whole = from;
	for(size_t at = from; at < text.size(); whole = at)
	{
		Line line;
		const Parsed parsed = parseLine(text, at, line);
		if(parsed == Parsed::cut)
			break;
		if(parsed == Parsed::damaged)
		{
			// The next line begins after the first line end from where it went wrong (a folder's
			// text, which may hold line ends of its own, is no line), and what comes before that
			// line end decides that: so do the lines after it, whatever follows. Without one it is
			// the tail cut short.
			const size_t end = text.find('\n', at);
			if(end == std::string::npos)
				break;
			at = end + 1;
			continue;
		}
		if(line.from)
		{
			if(auto move = moves.find(line.id); move != moves.end())
			{
				move->second.sourceFolder = text.substr(line.textAt[0], line.textLength[0]);
				move->second.sourceName = text.substr(line.textAt[1], line.textLength[1]);
				move->second.destinationName = text.substr(line.textAt[2], line.textLength[2]);
				move->second.linkFolder = text.substr(line.textAt[3], line.textLength[3]);
				move->second.linkName = text.substr(line.textAt[4], line.textLength[4]);
				move->second.linkText = text.substr(line.textAt[5], line.textLength[5]);
			}
		}
		else if(line.state == Move::kQueued)
			moves[line.id] = Move{Move::kQueued, static_cast<uid_t>(line.caller), text.substr(line.folderAt, line.folderLength)};
		else if(auto move = moves.find(line.id); move != moves.end())
			move->second.state = line.state;
	}
	return whole;
}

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
	header = "boot " + boot + "\n";
	{
		std::lock_guard<std::mutex> guard(mutex);
		makeOwn(firstMoveId);
	}
	settleEnded();
	return true;
}

int HelperMoveTable::makeOwn(int64_t nameId)
{
	const std::string name = std::to_string(nameId);
	// The file appears locked and with its boot: no other helper can take it for one whose
	// process has ended.
	int made = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_APPEND | O_CLOEXEC, 0600);
	int error = 0;
	if(made >= 0)
	{
		if(::flock(made, LOCK_EX) != 0 || (error = movetable_detail::writeAll(made, header)) != 0 ||
		   ::linkat(made, "", folder, name.c_str(), AT_EMPTY_PATH) != 0)
		{
			error = error ? error : errno;
			::close(made);
			return error;
		}
	}
	else
	{
		// Without a file that appears locked, it is made under its name and then locked: another
		// helper that finds it in between, free and without a boot, removes it as one of a process
		// that has ended, and it is made again.
		for(int attempt = 0; attempt < 3 && made < 0; attempt++)
		{
			made = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
			if(made < 0)
				return errno;
			struct stat info;
			if(::flock(made, LOCK_EX) != 0 || ::fstat(made, &info) != 0 || info.st_nlink != 1)
			{
				::close(made);
				made = -1;
			}
		}
		if(made < 0)
			return EAGAIN;
		if((error = movetable_detail::writeAll(made, header)) != 0)
		{
			::unlinkat(folder, name.c_str(), 0);
			::close(made);
			return error;
		}
	}
	own = made;
	ownName = name;
	ownBytes = header.size();
	return 0;
}

int HelperMoveTable::appendOwn(const std::string& line)
{
	movetable_detail::LinesLock lock(own, F_WRLCK, std::chrono::steady_clock::now() + movetable_detail::kLinesWait);
	if(!lock.isHeld())
		return errno;
	const std::string text = unwritten + line;
	if(const int error = movetable_detail::appendWhole(own, text))
		return error;
	ownBytes += text.size();
	unwritten.clear();
	return 0;
}

int HelperMoveTable::queued(int64_t moveId, uid_t caller, const std::string& destinationFolder, const MovePlaces* from)
{
	std::lock_guard<std::mutex> guard(mutex);
	if(folder < 0)
		return 0;
	if(own < 0)
	{
		if(const int error = makeOwn(moveId))
			return error;
	}
	const std::string line = queuedLine(moveId, caller, destinationFolder) + (from ? fromLine(moveId, *from) : std::string());
	if(const int error = appendOwn(line))
		return error;
	untold[moveId] = line;
	untoldBytes += line.size();
	newestQueued = moveId;
	return 0;
}

void HelperMoveTable::ended(int64_t moveId, bool done)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto move = untold.find(moveId);
	if(own < 0 || move == untold.end())
		return;
	const std::string line = stateLine(moveId, done ? Move::kDone : Move::kFailed);
	if(appendOwn(line) != 0)
		unwritten += line;
	move->second += line;
	untoldBytes += line.size();
}

void HelperMoveTable::told(int64_t moveId)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto move = untold.find(moveId);
	if(own < 0 || move == untold.end())
		return;
	untoldBytes -= move->second.size();
	untold.erase(move);
	// Nothing in the file is anybody's to ask for any more.
	if(untold.empty())
	{
		movetable_detail::LinesLock lock(own, F_WRLCK, std::chrono::steady_clock::now() + movetable_detail::kLinesWait);
		if(lock.isHeld() && ::ftruncate(own, static_cast<off_t>(header.size())) == 0)
		{
			ownBytes = header.size();
			unwritten.clear();
			return;
		}
	}
	const std::string line = stateLine(moveId, Move::kTold);
	if(appendOwn(line) != 0)
		unwritten += line;
	if(ownBytes > movetable_detail::kCompactedFrom && ownBytes > 2 * (header.size() + untoldBytes))
		compactOwn();
}

void HelperMoveTable::compactOwn()
{
	// The new file appears locked and whole, under a name of its own (the newest move's id, which
	// no other process's file has: ids start from the clock at each start), before the old one
	// goes; a helper that reads the old one meanwhile reads what it held. Where it cannot be made
	// whole, or no move came since the last time, the old file serves on.
	const std::string name = std::to_string(newestQueued);
	if(name == ownName)
		return;
	const int old = own;
	{
		// The old file's lines stay as they are until it has gone: what another helper told from
		// it is read here and goes with it, and a tell that comes after finds it gone and looks
		// for the move where it is now.
		movetable_detail::LinesLock lock(old, F_WRLCK, std::chrono::steady_clock::now() + movetable_detail::kLinesWait);
		if(!lock.isHeld())
			return;
		Moves inFile;
		size_t wholeEnd = 0;
		off_t size = 0;
		if(readMovesLocked(old, inFile, wholeEnd, size) == Reading::ofThisBoot)
		{
			for(auto entry = untold.begin(); entry != untold.end();)
			{
				auto told = inFile.find(entry->first);
				if(told != inFile.end() && told->second.state == Move::kTold)
				{
					untoldBytes -= entry->second.size();
					entry = untold.erase(entry);
				}
				else
					++entry;
			}
		}
		const int made = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_APPEND | O_CLOEXEC, 0600);
		if(made < 0)
			return;
		std::string text = header;
		for(const auto& entry : untold)
			text += entry.second;
		if(::flock(made, LOCK_EX) != 0 || movetable_detail::writeAll(made, text) != 0 ||
		   ::linkat(made, "", folder, name.c_str(), AT_EMPTY_PATH) != 0)
		{
			::close(made);
			return;
		}
		::unlinkat(folder, ownName.c_str(), 0);
		own = made;
		ownName = name;
		ownBytes = text.size();
		unwritten.clear();
	}
	::close(old);
}

HelperMoveTable::Reading HelperMoveTable::readMovesLocked(int fd, Moves& moves, size_t& wholeEnd, off_t& size) const
{
	const std::string text = movetable_detail::wholeText(fd);
	size = static_cast<off_t>(text.size());
	if(text.compare(0, header.size(), header) != 0)
		return Reading::ofAnotherBoot;
	wholeEnd = readLines(text, header.size(), moves);
	return Reading::ofThisBoot;
}

HelperMoveTable::Reading HelperMoveTable::readMoves(int fd, Moves& moves, std::chrono::steady_clock::time_point deadline) const
{
	movetable_detail::LinesLock lock(fd, F_RDLCK, deadline);
	if(!lock.isHeld())
		return Reading::held;
	size_t wholeEnd = 0;
	off_t size = 0;
	return readMovesLocked(fd, moves, wholeEnd, size);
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

void HelperMoveTable::settle(int fd, Moves& moves, std::chrono::steady_clock::time_point deadline)
{
	std::set<std::string> cleared;
	std::string ends;
	// A move whose copy its helper had put in place, and whose source it had not removed yet,
	// left the container whole twice: the copy goes (or, the source gone, the move had ended
	// moved). This comes before the left-over copies are cleared, which drops the records of
	// copies no longer under their temporary names.
	for(auto& [id, move] : moves)
	{
		if(move.state != Move::kQueued || move.destinationName.empty() || move.folder.empty() || move.sourceFolder.empty())
			continue;
		HelperActingAs root(nullptr);
		const int to = root.ok() ? ::open(move.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC) : -1;
		const int from = to >= 0 ? ::open(move.sourceFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC) : -1;
		const HelperFileManager::SettledMove settled =
		    from >= 0 ? HelperFileManager::settleCopyOfEndedMove(to, move.destinationName, from, move.sourceName)
		              : HelperFileManager::SettledMove::kNone;
		if(settled == HelperFileManager::SettledMove::kTakenBack)
			HelperLog::log("the copy '%s' that a helper which ended left beside its whole source '%s' goes again",
			               HelperLog::escaped(move.folder + "/" + move.destinationName).c_str(),
			               HelperLog::escaped(move.sourceFolder + "/" + move.sourceName).c_str());
		// Its container lies at its source: the link its batch made names the source again.
		if(settled != HelperFileManager::SettledMove::kMoved && !move.linkName.empty() && from >= 0)
		{
			struct stat source;
			if(::fstatat(from, move.sourceName.c_str(), &source, AT_SYMLINK_NOFOLLOW) == 0)
			{
				const HelperFileResult linked = HelperFileManager::registerAgainAt(
				    move.linkFolder + "/" + move.linkName, move.linkText, move.sourceFolder + "/" + move.sourceName,
				    HelperFileOwner{source.st_uid, source.st_gid, {}});
				if(linked.ok())
					HelperLog::log("link '%s' names '%s' again: the move of its container had not ended when its helper did",
					               HelperLog::escaped(move.linkFolder + "/" + move.linkName).c_str(),
					               HelperLog::escaped(move.sourceFolder + "/" + move.sourceName).c_str());
			}
		}
		if(settled == HelperFileManager::SettledMove::kMoved)
		{
			ends += stateLine(id, Move::kDone);
			move.state = Move::kDone;
		}
		for(int fd : {to, from})
			if(fd >= 0)
				::close(fd);
	}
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
		ends += stateLine(id, Move::kFailed);
		move.state = Move::kFailed;
	}
	// The tail that the process cut short as it ended is taken away before anything follows it
	// (a folder's text cut short would take in what follows). Where the file cannot take the lines,
	// the moves are failed all the same, and the next helper to look settles them again.
	movetable_detail::LinesLock lock(fd, F_WRLCK, deadline);
	Moves now;
	size_t wholeEnd = 0;
	off_t size = 0;
	if(!lock.isHeld() || readMovesLocked(fd, now, wholeEnd, size) != Reading::ofThisBoot)
		return;
	if(static_cast<off_t>(wholeEnd) < size)
		(void)::ftruncate(fd, static_cast<off_t>(wholeEnd));
	if(!ends.empty())
		(void)movetable_detail::appendWhole(fd, ends);
}

void HelperMoveTable::settleEnded()
{
	for(const std::string& name : movetable_detail::tableNames(folder, ownName))
	{
		const int fd = openOther(name);
		if(fd < 0)
			continue;
		if(movetable_detail::ownerHasEnded(fd))
		{
			const auto deadline = std::chrono::steady_clock::now() + movetable_detail::kLinesWait;
			Moves moves;
			const Reading reading = readMoves(fd, moves, deadline);
			if(reading == Reading::ofThisBoot)
				settle(fd, moves, deadline);
			bool asked = reading == Reading::held;
			for(const auto& entry : moves)
				asked = asked || entry.second.state != Move::kTold;
			if(!asked)
				::unlinkat(folder, name.c_str(), 0);
		}
		::close(fd);
	}
}

namespace {

// The answer of a file that was written anew (its process compacted it) while it was read: the
// move is looked for where it is now.
constexpr int32_t kLookAgain = -2;

} // namespace

int32_t HelperMoveTable::tell(int fd, int64_t moveId, Move::State known, std::chrono::steady_clock::time_point deadline)
{
	// Whether it was told, and its tell, are one step under the lines lock: two polls of one move
	// (of two helpers, or two threads) never both learn its result.
	movetable_detail::LinesLock lock(fd, F_WRLCK, deadline);
	if(!lock.isHeld())
		return HelperProtocol::kMovePending;
	Moves moves;
	size_t wholeEnd = 0;
	off_t size = 0;
	struct stat info;
	if(::fstat(fd, &info) == 0 && info.st_nlink == 0)
		return kLookAgain;
	if(readMovesLocked(fd, moves, wholeEnd, size) != Reading::ofThisBoot)
		return HelperProtocol::kMoveFailed;
	auto move = moves.find(moveId);
	// Gone from a file its process started afresh, or told already: that process or another
	// helper told it.
	if(move == moves.end() || move->second.state == Move::kTold)
		return HelperProtocol::kMoveFailed;
	// Still queued in the file: failed by the settling that the file could not take.
	const Move::State state = move->second.state == Move::kQueued ? known : move->second.state;
	// A tail that its process cut short as it ended goes first, as the settling takes it away.
	const bool writerEnded = movetable_detail::ownerHasEnded(fd);
	if(writerEnded && static_cast<off_t>(wholeEnd) < size)
		(void)::ftruncate(fd, static_cast<off_t>(wholeEnd));
	// A tell that the file cannot take is answered all the same: its caller waits for it, and
	// nobody else asks for that move.
	(void)movetable_detail::appendWhole(fd, stateLine(moveId, Move::kTold));
	if(writerEnded)
		::flock(fd, LOCK_UN);
	return state == Move::kDone ? HelperProtocol::kMoveDone : HelperProtocol::kMoveFailed;
}

int32_t HelperMoveTable::answerFrom(int fd, int64_t moveId, uid_t caller, Moves& moves, std::chrono::steady_clock::time_point deadline)
{
	// Another caller's move: as if unknown, and left for its own caller to learn.
	if(moves[moveId].caller != caller)
		return HelperProtocol::kMoveFailed;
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
			// Its process wrote its file anew meanwhile, and let this one go: the move is looked
			// for where it is now.
			struct stat info;
			if(::fstat(fd, &info) == 0 && info.st_nlink == 0)
			{
				::flock(fd, LOCK_UN);
				result = kLookAgain;
				break;
			}
			settle(fd, moves, deadline);
			::flock(fd, LOCK_UN);
		}
		if(move->second.state == Move::kTold)
		{
			result = HelperProtocol::kMoveFailed;
			break;
		}
		if(move->second.state != Move::kQueued)
		{
			result = tell(fd, moveId, move->second.state, deadline);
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
		if(readMoves(fd, moves, deadline) != Reading::ofThisBoot)
			break;
	}
	if(watch >= 0)
		::close(watch);
	return result;
}

int32_t HelperMoveTable::resultOfOthers(int64_t moveId, uid_t caller, std::chrono::steady_clock::time_point deadline)
{
	if(folder < 0)
		return -1;
	for(;;)
	{
		std::string ownNow;
		{
			std::lock_guard<std::mutex> guard(mutex);
			ownNow = ownName;
		}
		// A file whose lines are held past the deadline may name the move: it is not known yet.
		bool unread = false;
		int32_t result = -1;
		for(const std::string& name : movetable_detail::tableNames(folder, ownNow))
		{
			const int fd = openOther(name);
			if(fd < 0)
				continue;
			Moves moves;
			const Reading reading = readMoves(fd, moves, deadline);
			unread = unread || reading == Reading::held;
			if(reading == Reading::ofThisBoot && moves.count(moveId))
				result = answerFrom(fd, moveId, caller, moves, deadline);
			::close(fd);
			if(result != -1)
				break;
		}
		if(result != kLookAgain)
			return result == -1 && unread ? HelperProtocol::kMovePending : result;
	}
}

void HelperMoveTable::closeAtEnd(bool keepOwn)
{
	std::lock_guard<std::mutex> guard(mutex);
	if(folder < 0)
		return;
	// The ends and tells its file could not take yet are its last chance to reach the next helper.
	if(keepOwn && own >= 0 && !unwritten.empty())
		appendOwn(std::string());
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
