// The application log: levels, the layout of entries, whose file each user's run writes and what
// lies at its path.

#include "library/ApplicationLog.h"
#include "LibraryTestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

class ApplicationLogTest : public TemporaryRoot
{
protected:
	std::vector<std::string> logLines()
	{
		std::vector<std::string> lines;
		std::string text = readFile(WQD::logFilePath());
		size_t start = 0;
		for(size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
			lines.push_back(text.substr(start, end - start));
		EXPECT_EQ(start, text.size()) << "the log ends inside a line";
		return lines;
	}
};

// The length of the stamp and its separator in front of a message.
size_t messageColumn(const std::string& line)
{
	size_t separator = line.find(" : ");
	return separator == std::string::npos ? 0 : separator + 3;
}

} // namespace

// The only test that changes the process-wide level.
TEST_F(ApplicationLogTest, OnlyLevelsOneToNineAreTakenAndHigherMessagesAreDropped)
{
	ASSERT_EQ(WQD::getLogLevel(), 0);
	WQD::log("detail", 1);
	WQD::log("normal", 0);

	const std::pair<int32, bool> levels[] = {{0, false}, {-1, false}, {10, false}, {9, true}, {3, true}};
	for(auto [level, taken] : levels)
		EXPECT_EQ(WQD::setLogLevel(level), taken) << level;
	const std::pair<const char*, bool> texts[] = {{"", false}, {"x", false}, {"-2", false}, {"10", false},
	                                              {"4x", false}, {"0", false}, {"04", true}, {"1", true}};
	for(auto [text, taken] : texts)
		EXPECT_EQ(WQD::setLogLevel(std::string(text)), taken) << text;
	EXPECT_EQ(WQD::getLogLevel(), 1);

	WQD::log("detail now", 1);
	WQD::log("too detailed", 2);
	WQD::log("never", 1000);
	std::vector<std::string> lines = logLines();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0].substr(messageColumn(lines[0])), "normal");
	EXPECT_EQ(lines[1].substr(messageColumn(lines[1])), "detail now");
}

TEST_F(ApplicationLogTest, ContinuationLinesStartInTheMessageColumn)
{
	WQD::log("", 0);
	WQD::log("first\nsecond\r\nthird", 0);
	WQD::log("ends\n", 0);
	std::vector<std::string> lines = logLines();
	ASSERT_EQ(lines.size(), 6u);
	size_t column = messageColumn(lines[0]);
	ASSERT_GT(column, 3u);
	// An empty message leaves the stamp and the separator.
	EXPECT_EQ(lines[0].size(), column);
	EXPECT_EQ(lines[0].substr(column - 3), " : ");
	EXPECT_EQ(lines[1].substr(column), "first");
	EXPECT_EQ(lines[2], std::string(column, ' ') + "second\r");
	EXPECT_EQ(lines[3], std::string(column, ' ') + "third");
	EXPECT_EQ(lines[4].substr(column), "ends");
	EXPECT_EQ(lines[5], std::string(column, ' '));
}

// Each user's runs log into a file of that user's alone, made 0600: root's below the path root's
// system logs, another user's in that user's home. At the log's place only the caller's own
// regular file with one link is written: another user's file put there first, or another name of
// a file of the caller's, gets no line. Entries appended to the caller's own log keep its mode.
TEST_F(ApplicationLogTest, EachUserLogsIntoAFileOfTheirOwnAlone)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the users' logs are told apart only as root";
	const std::string rootsLog = root + "/var/log/Shelfwright.log";
	ASSERT_EQ(WQD::logFilePath(), rootsLog);
	const mode_t saved = ::umask(0);
	WQD::log("made", 0);
	struct stat info;
	ASSERT_EQ(::stat(rootsLog.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	EXPECT_EQ(info.st_uid, 0u);
	::chmod(rootsLog.c_str(), 0640);
	WQD::log("appended", 0);
	ASSERT_EQ(::stat(rootsLog.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	EXPECT_EQ(logLines().size(), 2u);

	ASSERT_EQ(::unlink(rootsLog.c_str()), 0);
	writeFile(rootsLog, "theirs\n", 0666);
	ASSERT_EQ(::chown(rootsLog.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	WQD::log("into another user's file", 0);
	EXPECT_EQ(readFile(rootsLog), "theirs\n");
	ASSERT_EQ(::unlink(rootsLog.c_str()), 0);
	const std::string secret = root + "/secret";
	writeFile(secret, "secret\n", 0600);
	ASSERT_EQ(::link(secret.c_str(), rootsLog.c_str()), 0);
	WQD::log("into another name of root's file", 0);
	EXPECT_EQ(readFile(secret), "secret\n");
	ASSERT_EQ(::unlink(rootsLog.c_str()), 0);

	// A user's run, with the shared temporary folder's old log planted by another user.
	const std::string home = root + "/home/user";
	ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
	ASSERT_EQ(::chown(home.c_str(), HelperTest::kUserId, HelperTest::kUserGroup), 0);
	const std::string planted = root + "/tmp/Shelfwright.log";
	writeFile(planted, "planted\n", 0666);
	ASSERT_EQ(::chown(planted.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	pid_t child = ::fork();
	if(child == 0)
	{
		::setenv("HOME", home.c_str(), 1);
		if(!HelperTest::becomeUser())
			::_exit(2);
		WQD::log("the user's", 0);
		::_exit(0);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	const std::string usersLog = home + "/Library/Logs/Shelfwright.log";
	ASSERT_EQ(::stat(usersLog.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, HelperTest::kUserId);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	EXPECT_NE(readFile(usersLog).find(" : the user's\n"), std::string::npos);
	EXPECT_NE(::stat(rootsLog.c_str(), &info), 0) << "the user's run wrote root's log";
	EXPECT_EQ(readFile(planted), "planted\n");
	::umask(saved);
}

TEST_F(ApplicationLogTest, WhatIsNoRegularFileAtThePathIsLeftAlone)
{
	std::string path = WQD::logFilePath();
	ASSERT_TRUE(HelperFileManager::createDirectory(path.substr(0, path.rfind('/'))).ok());
	std::string target = root + "/target";
	writeFile(target, "kept\n", 0600);
	ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
	WQD::log("through a link", 0);
	EXPECT_EQ(readFile(target), "kept\n");
	struct stat info;
	ASSERT_EQ(::stat(target.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);

	ASSERT_EQ(::unlink(path.c_str()), 0);
	ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
	WQD::log("into a folder", 0);
	ASSERT_EQ(::stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0700u);

	// A pipe nobody reads must not hold the caller.
	ASSERT_EQ(::rmdir(path.c_str()), 0);
	ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
	WQD::log("into a pipe", 0);
}

TEST_F(ApplicationLogTest, EntriesOfTwoThreadsStayWhole)
{
	const int entries = 300;
	auto writer = [](char mark) {
		std::string message(2000, mark);
		for(int i = 0; i < entries; i++)
			WQD::log(message, 0);
	};
	std::thread first(writer, 'a');
	std::thread second(writer, 'b');
	first.join();
	second.join();
	std::vector<std::string> lines = logLines();
	ASSERT_EQ(lines.size(), size_t(2 * entries));
	for(const std::string& line : lines)
	{
		std::string message = line.substr(messageColumn(line));
		ASSERT_EQ(message.size(), 2000u);
		ASSERT_EQ(message.find_first_not_of(message[0]), std::string::npos);
	}
}

// While the hold lasts, another thread's entries (a single one and a batch) wait behind the
// holder's; they come out in their order at the release, and after it every thread writes at once.
TEST_F(ApplicationLogTest, AHoldKeepsOtherThreadsEntriesBehindTheHoldersUntilItsRelease)
{
	WQD::releaseHeldLogEntries();
	WQD::holdOtherThreadsLogEntries();
	std::thread early([] {
		WQD::log("early one", 0);
		WQD::LogBatch batch;
		WQD::log("early two", 0);
		WQD::log("early three", 0);
	});
	early.join();
	WQD::log("opening", 0);
	EXPECT_EQ(logLines().size(), 1u) << "only the holder's entry is written";
	WQD::releaseHeldLogEntries();
	std::thread late([] { WQD::log("late", 0); });
	late.join();
	WQD::releaseHeldLogEntries();

	std::vector<std::string> messages;
	for(const std::string& line : logLines())
		messages.push_back(line.substr(messageColumn(line)));
	EXPECT_EQ(messages, (std::vector<std::string>{"opening", "early one", "early two", "early three", "late"}));
}
