// The application log: levels, the layout of entries, the file's mode and what lies at its path.

#include "library/ApplicationLog.h"
#include "LibraryTestSupport.h"

#include <sys/stat.h>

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

TEST_F(ApplicationLogTest, TheMakerOpensTheFileToEveryoneLaterEntriesKeepItsMode)
{
	mode_t saved = ::umask(022);
	WQD::log("made", 0);
	struct stat info;
	ASSERT_EQ(::stat(WQD::logFilePath().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0666u);

	::chmod(WQD::logFilePath().c_str(), 0600);
	WQD::log("appended", 0);
	ASSERT_EQ(::stat(WQD::logFilePath().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	EXPECT_EQ(logLines().size(), 2u);
	::umask(saved);
}

TEST_F(ApplicationLogTest, WhatIsNoRegularFileAtThePathIsLeftAlone)
{
	std::string path = WQD::logFilePath();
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
