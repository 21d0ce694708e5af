// The move table of two helper processes side by side (two tables in this process: each holds its
// file's lock through a description of its own, as a process would): the next helper answers the
// moves of the one before to their callers alone, once, and a helper that serves for long keeps a
// file no larger than its moves under way need. On a full volume a line is written whole or not
// at all, and a file written anew whole or not at all.

#include "helper/HelperMoveTable.h"
#include "helper/KeptProgramDigest.h"
#include "helper/RodaridInstallerHelperObject.h"

#include "HelperTestRoot.h"

#include <atomic>
#include <cstdarg>
#include <functional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/syscall.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// A file system without files that appear already locked (O_TMPFILE), while a test asks for one,
// and what runs just before the next blocking lock of a file.
std::atomic<bool> noLockedFiles{false};
std::atomic<std::function<void()>*> beforeNextLock{nullptr};

} // namespace

extern "C" int openat(int folder, const char* path, int flags, ...)
{
	mode_t mode = 0;
	if((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
	{
		va_list arguments;
		va_start(arguments, flags);
		mode = static_cast<mode_t>(va_arg(arguments, int));
		va_end(arguments);
	}
	if(noLockedFiles.load() && (flags & O_TMPFILE) == O_TMPFILE)
	{
		errno = EOPNOTSUPP;
		return -1;
	}
	return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

extern "C" int flock(int fd, int operation)
{
	if(operation == LOCK_EX)
		if(std::function<void()>* before = beforeNextLock.exchange(nullptr))
			(*before)();
	return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace {

class HelperMoveTableTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(::geteuid() != 0)
			GTEST_SKIP() << "the table lies in a folder of root's alone";
		root = protectedTemporaryFolder("swt");
		ASSERT_FALSE(root.empty());
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/Library/PrivilegedHelperTools").ok());
	}
	void TearDown() override
	{
		if(!root.empty() && !HasFailure())
			HelperFileManager::removeItem(root);
		::unsetenv("SHELFWRIGHT_ROOT");
	}

	// What the table's files hold together.
	static off_t tableBytes()
	{
		off_t bytes = 0;
		const std::string folder = HelperPaths::moveTableFolder();
		if(DIR* tables = ::opendir(folder.c_str()))
		{
			while(dirent* entry = ::readdir(tables))
			{
				struct stat info;
				if(entry->d_name[0] != '.' && ::lstat((folder + "/" + entry->d_name).c_str(), &info) == 0)
					bytes += info.st_size;
			}
			::closedir(tables);
		}
		return bytes;
	}

	// The folder that makes the move's queued line so long.
	static std::string folderOfLine(int64_t move, size_t bytes)
	{
		std::string folder = "/" + std::string(bytes - HelperMoveTable::queuedLine(move, kUserId, std::string()).size() - 1, 'f');
		while(HelperMoveTable::queuedLine(move, kUserId, folder).size() > bytes)
			folder.pop_back();
		return folder;
	}

	std::string root;
};

// A small memory volume over the folder the table is made in, which a filler fills to the page
// the test leaves. The tests count in its pages of 4 KiB.
class FullVolume
{
public:
	explicit FullVolume(const std::string& at) : at(at)
	{
		if(::sysconf(_SC_PAGESIZE) != 4096)
			unavailable = "its pages are not of 4 KiB";
		else if(::mount("swt-full", at.c_str(), "tmpfs", 0, "size=96k,mode=0755") != 0)
			unavailable = std::strerror(errno);
	}
	~FullVolume()
	{
		if(filler >= 0)
			::close(filler);
		if(unavailable.empty())
			::umount2(at.c_str(), MNT_DETACH);
	}
	// Why there is no such volume here; empty once it is mounted.
	std::string unavailable;
	// Every page but the ones left goes to the filler.
	void fill(off_t pagesLeft = 0)
	{
		filler = ::open((at + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
		const std::string page(4096, 'f');
		off_t size = 0;
		for(ssize_t n; (n = ::write(filler, page.data(), page.size())) > 0;)
			size += n;
		ASSERT_EQ(errno, ENOSPC);
		ASSERT_EQ(size % 4096, 0);
		ASSERT_EQ(::ftruncate(filler, size - pagesLeft * 4096), 0);
	}
	void empty() { ASSERT_EQ(::ftruncate(filler, 0), 0); }

private:
	std::string at;
	int filler = -1;
};

} // namespace

TEST_F(HelperMoveTableTest, ALongServingHelpersFileHoldsItsMovesUnderWayAndAnswersThemToTheirCallers)
{
	HelperMoveTable first;
	ASSERT_TRUE(first.open(1000));
	// One move stays under way while thousands into a deep folder come, end and are told.
	first.queued(1001, kUserId, "/held");
	const std::string deep = "/" + std::string(3000, 'd');
	for(int64_t id = 1002; id < 3002; id++)
	{
		first.queued(id, kUserId, deep);
		first.ended(id, true);
		first.told(id);
	}
	first.queued(3002, kOtherUserId, deep);
	first.ended(3002, true);
	EXPECT_LT(tableBytes(), 256 * 1024) << "2,000 told moves of 3 KB each are kept";

	HelperMoveTable next;
	const auto now = std::chrono::steady_clock::now();
	ASSERT_TRUE(next.open(5000));
	EXPECT_EQ(next.resultOfOthers(1001, kUserId, now), HelperProtocol::kMovePending);
	first.ended(1001, true);
	const struct
	{
		int64_t move;
		uid_t caller;
		int32_t answer;
	} polls[] = {
	    {1001, kOtherUserId, HelperProtocol::kMoveFailed}, // another's: it stays for its caller
	    {1001, kUserId, HelperProtocol::kMoveDone},
	    {1001, kUserId, HelperProtocol::kMoveFailed}, // told once
	    {3002, kUserId, HelperProtocol::kMoveFailed},
	    {3002, kOtherUserId, HelperProtocol::kMoveDone},
	    {2500, kUserId, -1}, // told long ago: no file names it (the poll answers failed)
	    {9999, kUserId, -1},
	};
	for(const auto& poll : polls)
		EXPECT_EQ(next.resultOfOthers(poll.move, poll.caller, now), poll.answer) << poll.move << " for " << poll.caller;
}

// The volume fills while a move ends: its line, which would be cut to "1001", is taken back whole
// and written with the next one, and a move whose line cannot be written is not started. The
// next helper answers both ended moves done.
TEST_F(HelperMoveTableTest, ALineTheFullVolumeCutsShortIsTakenBackAndWrittenWithTheNext)
{
	FullVolume volume(root + "/Library/PrivilegedHelperTools");
	if(!volume.unavailable.empty())
		GTEST_SKIP() << "no small memory volume here: " << volume.unavailable;
	HelperMoveTable first;
	ASSERT_TRUE(first.open(1000));
	ASSERT_EQ(first.queued(1001, kUserId, "/a"), 0);
	// The second move's folder leaves 4 bytes of the file's page.
	ASSERT_EQ(first.queued(1002, kUserId, folderOfLine(1002, 4092 - static_cast<size_t>(tableBytes()))), 0);
	ASSERT_EQ(tableBytes(), 4092);
	volume.fill();
	first.ended(1001, true);
	EXPECT_EQ(first.queued(1003, kUserId, "/c"), ENOSPC) << "a move the table cannot record must not start";
	EXPECT_EQ(tableBytes(), 4092) << "a line cut short stays in the file";
	volume.empty();
	first.ended(1002, true);

	HelperMoveTable next;
	const auto now = std::chrono::steady_clock::now();
	ASSERT_TRUE(next.open(5000));
	for(const auto& [move, answer] : {std::pair{1001, HelperProtocol::kMoveDone}, std::pair{1002, HelperProtocol::kMoveDone},
	                                  std::pair{1003, -1}})
		EXPECT_EQ(next.resultOfOthers(move, kUserId, now), answer) << move;
}

// The told line that takes the volume's last page passes 64 KiB: the file written anew with the
// move still under way finds no page, and the old one serves on, whole.
TEST_F(HelperMoveTableTest, AFileTheFullVolumeCannotTakeAnewServesOn)
{
	FullVolume volume(root + "/Library/PrivilegedHelperTools");
	if(!volume.unavailable.empty())
		GTEST_SKIP() << "no small memory volume here: " << volume.unavailable;
	HelperMoveTable first;
	ASSERT_TRUE(first.open(1000));
	ASSERT_EQ(first.queued(1001, kUserId, "/held"), 0);
	const std::string deep = "/" + std::string(3000, 'd');
	int64_t id = 1002;
	auto moveBytes = [&](const std::string& folder) {
		return HelperMoveTable::queuedLine(id, kUserId, folder).size() + HelperMoveTable::stateLine(id, HelperMoveTable::Move::kDone).size();
	};
	for(; static_cast<size_t>(tableBytes()) + 2 * moveBytes(deep) < 64 * 1024; id++)
	{
		ASSERT_EQ(first.queued(id, kUserId, deep), 0);
		first.ended(id, true);
		first.told(id);
	}
	// The last move leaves the file 5 bytes short of 64 KiB, its told line to cross it.
	const size_t left = 64 * 1024 - 5 - static_cast<size_t>(tableBytes());
	ASSERT_EQ(first.queued(id, kUserId, folderOfLine(id, left - HelperMoveTable::stateLine(id, HelperMoveTable::Move::kDone).size())), 0);
	first.ended(id, true);
	ASSERT_EQ(tableBytes(), 64 * 1024 - 5);
	volume.fill(1);
	first.told(id);
	EXPECT_GT(tableBytes(), 64 * 1024) << "the told line took the last page, and the file stays";

	HelperMoveTable next;
	const auto now = std::chrono::steady_clock::now();
	ASSERT_TRUE(next.open(5000));
	EXPECT_EQ(next.resultOfOthers(1001, kUserId, now), HelperProtocol::kMovePending);
	volume.empty();
	first.ended(1001, true);
	EXPECT_EQ(next.resultOfOthers(1001, kUserId, now), HelperProtocol::kMoveDone);
}

// The next helper tells a move of the first one's, which the first still counts as untold: when
// the first writes its file anew, past 64 KiB, the move stays told.
TEST_F(HelperMoveTableTest, AMoveTheNextHelperToldStaysToldWhenItsFileIsWrittenAnew)
{
	HelperMoveTable first;
	ASSERT_TRUE(first.open(1000));
	ASSERT_EQ(first.queued(1001, kUserId, "/held"), 0);
	ASSERT_EQ(first.queued(1002, kUserId, "/told"), 0);
	first.ended(1002, true);
	HelperMoveTable next;
	const auto now = std::chrono::steady_clock::now();
	ASSERT_TRUE(next.open(5000));
	ASSERT_EQ(next.resultOfOthers(1002, kUserId, now), HelperProtocol::kMoveDone);
	const std::string deep = "/" + std::string(3000, 'd');
	for(int64_t id = 1003; id < 1043; id++)
	{
		ASSERT_EQ(first.queued(id, kUserId, deep), 0);
		first.ended(id, true);
		first.told(id);
	}
	ASSERT_LT(tableBytes(), 64 * 1024) << "the file was written anew";
	EXPECT_EQ(next.resultOfOthers(1002, kUserId, now), -1) << "told once: no file names it any more";
	EXPECT_EQ(next.resultOfOthers(1001, kUserId, now), HelperProtocol::kMovePending);
}

// The files of two helpers that ended, damaged as earlier helpers left them: a reader skips a
// damaged line and reads on, takes nothing of a line cut short, and a tell written after a tail
// cut short is read by the helper after it.
// Where a move comes from and the link its batch makes for it read back as written, also with a
// line end in a name; a "from" line cut short is no line, and its move keeps what it had.
TEST(HelperMoveTableLines, AMovesPlacesReadBackAsWrittenAndOneCutShortIsNoLine)
{
	const HelperMoveTable::MovePlaces places{"/home/u/given", "a\nb.kpxsound", "a\nb.kpxsound", "/reg/KPX Sound - Acme",
	                                         "a\nb.kpxsound", "/volume/a\nb.kpxsound"};
	const std::string queued = HelperMoveTable::queuedLine(7, kUserId, "/volume");
	const std::string from = HelperMoveTable::fromLine(7, places);
	const std::string text = queued + from + HelperMoveTable::stateLine(7, HelperMoveTable::Move::kDone);
	HelperMoveTable::Moves moves;
	EXPECT_EQ(HelperMoveTable::readLines(text, 0, moves), text.size());
	ASSERT_EQ(moves.count(7), 1u);
	const HelperMoveTable::Move& move = moves[7];
	EXPECT_EQ(move.state, HelperMoveTable::Move::kDone);
	EXPECT_EQ(std::vector<std::string>({move.sourceFolder, move.sourceName, move.destinationName, move.linkFolder, move.linkName,
	                                    move.linkText}),
	          std::vector<std::string>({places.sourceFolder, places.sourceName, places.destinationName, places.linkFolder,
	                                    places.linkName, places.linkText}));
	HelperMoveTable::Moves cut;
	EXPECT_EQ(HelperMoveTable::readLines(queued + from.substr(0, from.size() - 5), 0, cut), queued.size());
	EXPECT_EQ(cut[7].sourceName, "");
}

TEST_F(HelperMoveTableTest, DamagedLinesAreSkippedAndWhatFollowsACutTailIsRead)
{
	const std::string folder = HelperPaths::moveTableFolder();
	ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
	const std::string user = std::to_string(kUserId);
	const std::string boot = "boot " + KeptProgramDigest::bootId() + "\n";
	// A folder's text that its line's cut leaves holding lines of its own; with the lines that
	// the next helpers append (the settling's, and two tells), it would end just inside them.
	const std::string forged = "909 queued " + user + " 5:/none\n909 done\n";
	const std::string cutFolder = "/x\n" + forged;
	writeFile(folder + "/900",
	          boot + "901 queued " + user + " 5:/none\n901 done\n902 queued " + user + " 5:/none\n" +
	              // A caller past 32 bits.
	              "906 queued " + std::to_string((1ULL << 32) + kUserId) + " 5:/none\n906 done\n" +
	              // A tell cut short by a helper that ended, begun again on a line of its own.
	              "904 to\n903 queued " + user + " 5:/none\n903 done\n" + "908 queued " + user + " " +
	              std::to_string(cutFolder.size() + 3) + ":" + cutFolder,
	          0600);
	writeFile(folder + "/950", boot + "912 queued " + user + " 5:/none\n912 done\n913 queued " + user + " 5:/none\n913 done\n907 que", 0600);

	struct Poll
	{
		int64_t move;
		uid_t caller;
		int32_t answer;
	};
	const auto now = std::chrono::steady_clock::now();
	auto pollAll = [&](HelperMoveTable& helper, std::initializer_list<Poll> polls, const char* by) {
		for(const Poll& poll : polls)
			EXPECT_EQ(helper.resultOfOthers(poll.move, poll.caller, now), poll.answer) << poll.move << " for " << poll.caller << by;
	};
	HelperMoveTable next;
	ASSERT_TRUE(next.open(5000));
	pollAll(next,
	        {
	            {901, kUserId, HelperProtocol::kMoveDone},
	            {903, kUserId, HelperProtocol::kMoveDone}, // past the damaged line
	            {906, kUserId, -1},
	            {909, kUserId, -1},
	            {907, 0, -1},
	            {912, kUserId, HelperProtocol::kMoveDone},
	        },
	        "");
	HelperMoveTable after;
	ASSERT_TRUE(after.open(6000));
	pollAll(after,
	        {
	            {901, kUserId, HelperProtocol::kMoveFailed}, // told once, across helpers
	            {903, kUserId, HelperProtocol::kMoveFailed},
	            {902, kUserId, HelperProtocol::kMoveFailed}, // its helper ended before it did
	            {909, kUserId, -1},
	            {912, kUserId, HelperProtocol::kMoveFailed},
	            {913, kUserId, HelperProtocol::kMoveDone},
	        },
	        " by the helper after");
}

// A helper that starts on a full volume cannot make its table's file: its move across volumes,
// which the table cannot record, is answered failed and leaves both places as they were; once
// the volume has room, the same move makes the file and is made.
TEST_F(HelperMoveTableTest, AMoveTheTableCannotRecordIsNotStarted)
{
	FullVolume volume(root + "/Library/PrivilegedHelperTools");
	if(!volume.unavailable.empty())
		GTEST_SKIP() << "no small memory volume here: " << volume.unavailable;
	const std::string other = root + "/other";
	ASSERT_TRUE(HelperFileManager::createDirectory(other).ok());
	ASSERT_EQ(::mount("swt-other", other.c_str(), "tmpfs", 0, "size=1m"), 0);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{other};
	writeFile(root + "/moved.kpxsound", "moved");
	volume.fill();
	RodaridInstallerHelperObject helper;
	helper.keepMovesForTheNextHelper();
	const std::vector<HelperBatchItem> move = {{HelperMethod::moveRodaridFile, root + "/moved.kpxsound", other + "/moved.kpxsound", false}};
	std::vector<HelperBatchResult> results;
	helper.performRodaridBatch(move, results);
	ASSERT_EQ(results.size(), 1u);
	EXPECT_EQ(results[0].value, HelperProtocol::kMoveFailed);
	struct stat info;
	EXPECT_EQ(readFile(root + "/moved.kpxsound"), "moved");
	EXPECT_NE(::lstat((other + "/moved.kpxsound").c_str(), &info), 0);
	volume.empty();
	helper.performRodaridBatch(move, results);
	ASSERT_EQ(results.size(), 1u);
	EXPECT_EQ(results[0].value, HelperProtocol::kMoveDone);
	EXPECT_EQ(readFile(other + "/moved.kpxsound"), "moved");
	helper.endMoveTable(false);
}

// Where the file system has no file that appears locked, the table's file is made under its name
// and then locked: another helper that starts in between finds it free and without its boot, and
// removes it as one of a process that ended. The file is made again, and the next helper finds
// the move.
TEST_F(HelperMoveTableTest, AFileMadeThenLockedThatAnotherHelperRemovedInBetweenIsMadeAgain)
{
	noLockedFiles = true;
	HelperMoveTable next;
	std::function<void()> nextStarts = [&] { EXPECT_TRUE(next.open(5000)); };
	beforeNextLock = &nextStarts;
	HelperMoveTable first;
	ASSERT_TRUE(first.open(1000));
	beforeNextLock = nullptr;
	ASSERT_TRUE(next.isOpen()) << "the next helper started in between";
	ASSERT_EQ(first.queued(1001, kUserId, "/a"), 0);
	first.ended(1001, true);
	noLockedFiles = false;
	EXPECT_EQ(next.resultOfOthers(1001, kUserId, std::chrono::steady_clock::now()), HelperProtocol::kMoveDone);
}
