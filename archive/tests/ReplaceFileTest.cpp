// Whole-file replacement for paths that someone else named: an installer's list or progress
// file, written by root into a folder other users may change.
#include "archive/ReplaceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Quillmark {

namespace replacefile_test {

std::string textOf(const std::string& path)
{
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplaceFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/sw-replacefile-XXXXXX";
		folder = ::mkdtemp(pattern);
		std::ofstream(victim = folder + "/victim") << "root's own";
		::chmod(victim.c_str(), 0600);
	}
	void TearDown() override { std::filesystem::remove_all(folder); }

	size_t itemCount() const
	{
		size_t count = 0;
		for([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder))
			count++;
		return count;
	}

	std::string folder, victim;
};

TEST_F(ReplaceFileTest, LinksPlantedUnderTheTemporarysNamesAreNeverWrittenThrough)
{
	// The names a temporary of this process had before it got a part nobody can guess.
	const std::string pid = std::to_string(::getpid());
	for(const std::string& name : {".saving." + pid + ".tmp", ".saving." + pid + "-1.tmp", "list.json.writing-" + pid})
		ASSERT_EQ(::symlink(victim.c_str(), (folder + "/" + name).c_str()), 0);
	const std::string list = folder + "/list.json";
	std::string reason;
	ASSERT_TRUE(ReplaceFile::write(list, "{}", 2, &reason)) << reason;
	EXPECT_EQ(textOf(list), "{}");
	EXPECT_EQ(textOf(victim), "root's own");
	// Only the list is new: no temporary is left, and the planted links are still links.
	EXPECT_EQ(itemCount(), 5u);
}

// A report that is not put on the disk before its rename replaces its target as whole as one
// that is: the new text in place, no temporary left beside it.
TEST_F(ReplaceFileTest, BothFlushesReplaceTheTargetWholeAndLeaveNoTemporary)
{
	const std::string list = folder + "/list.json";
	for(ReplaceFile::Flush flush : {ReplaceFile::Flush::kToDisk, ReplaceFile::Flush::kNone})
	{
		std::string reason;
		ASSERT_TRUE(ReplaceFile::write(list, "old", 3, &reason, 0666, flush)) << reason;
		ASSERT_TRUE(ReplaceFile::write(list, "{\"new\": 1}", 10, &reason, 0666, flush)) << reason;
		EXPECT_EQ(textOf(list), "{\"new\": 1}");
		EXPECT_EQ(itemCount(), 2u) << "the list and the victim only";
		ASSERT_EQ(::unlink(list.c_str()), 0);
	}
}

TEST_F(ReplaceFileTest, OnlyAFileOrALinkIsReplacedAndALinkItselfNotWhatItLeadsTo)
{
	const std::string link = folder + "/link", pipe = folder + "/pipe", sub = folder + "/folder";
	ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
	std::string reason;
	ASSERT_TRUE(ReplaceFile::write(link, "new", 3, &reason)) << reason;
	EXPECT_FALSE(std::filesystem::is_symlink(link));
	EXPECT_EQ(textOf(link), "new");
	EXPECT_EQ(textOf(victim), "root's own");

	std::vector<std::string> refused = {pipe, sub};
	// A device, as root's "/dev/null" would be.
	const std::string device = folder + "/null";
	if(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
		refused.push_back(device);
	for(const std::string& target : refused)
	{
		struct stat before;
		ASSERT_EQ(::lstat(target.c_str(), &before), 0);
		reason.clear();
		EXPECT_FALSE(ReplaceFile::write(target, "new", 3, &reason)) << target;
		EXPECT_NE(reason.find("not a file: it is not replaced"), std::string::npos) << reason;
		struct stat after;
		ASSERT_EQ(::lstat(target.c_str(), &after), 0);
		EXPECT_EQ(after.st_ino, before.st_ino) << target;
		EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << target;
	}
	EXPECT_FALSE(ReplaceFile::write(folder + "/missing/list.json", "new", 3, &reason));
	EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
	EXPECT_EQ(itemCount(), refused.size() + 2);
}

// A device or a pipe takes the text as it is. A pipe nobody reads fails at once rather than
// waiting, a plain file is no device, and with root's rights a link in a folder another user may
// change is not followed to a pipe (or a device such as /dev/mem) that the user chose.
TEST_F(ReplaceFileTest, ADeviceOrAPipeIsWrittenIntoAsItIsAndOnlyThroughLinksNobodyElsePlanted)
{
	const std::string pipe = folder + "/pipe", shared = folder + "/shared";
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
	std::filesystem::create_directory(shared);
	::chmod(shared.c_str(), 0777);
	ASSERT_EQ(::symlink(pipe.c_str(), (shared + "/list").c_str()), 0);
	ASSERT_EQ(::symlink("pipe", (folder + "/relative").c_str()), 0);
	std::string reason;
	EXPECT_TRUE(ReplaceFile::isDeviceOrPipe(pipe) && ReplaceFile::isDeviceOrPipe(shared + "/list") &&
	            ReplaceFile::isDeviceOrPipe("/dev/null") && !ReplaceFile::isDeviceOrPipe(victim));
	EXPECT_FALSE(ReplaceFile::writeIntoDeviceOrPipe(pipe, "[]", 2, &reason));
	EXPECT_NE(reason.find("nothing reads from the pipe"), std::string::npos) << reason;
	EXPECT_FALSE(ReplaceFile::writeIntoDeviceOrPipe(victim, "[]", 2, &reason));
	EXPECT_EQ(textOf(victim), "root's own");

	const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	ASSERT_GE(reader, 0);
	auto arrived = [reader] {
		char buffer[64];
		const ssize_t count = ::read(reader, buffer, sizeof buffer);
		return count > 0 ? std::string(buffer, size_t(count)) : std::string();
	};
	EXPECT_TRUE(ReplaceFile::writeIntoDeviceOrPipe(pipe, "[1]", 3, &reason)) << reason;
	EXPECT_EQ(arrived(), "[1]");
	EXPECT_TRUE(ReplaceFile::writeIntoDeviceOrPipe(folder + "/relative", "[2]", 3, &reason)) << reason;
	EXPECT_EQ(arrived(), "[2]");
	EXPECT_TRUE(ReplaceFile::writeIntoDeviceOrPipe("/dev/null", "[]", 2, &reason)) << reason;
	const bool written = ReplaceFile::writeIntoDeviceOrPipe(shared + "/list", "[3]", 3, &reason);
	if(::geteuid() == 0)
	{
		EXPECT_FALSE(written);
		EXPECT_NE(reason.find("a link in a folder that other users can change"), std::string::npos) << reason;
		EXPECT_EQ(arrived(), "");
	}
	else
		EXPECT_TRUE(written) << reason;
	::close(reader);
}

TEST_F(ReplaceFileTest, RemovingAnOldFileTakesFilesAndLinksAndLeavesEverythingElse)
{
	const std::string file = folder + "/old.json", link = folder + "/link.json", pipe = folder + "/pipe.json";
	std::ofstream(file) << "old";
	ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	for(const std::string& target : {file, link, pipe, folder + "/never-there.json"})
		EXPECT_TRUE(ReplaceFile::removeFileOrLink(target)) << target;
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
	EXPECT_TRUE(std::filesystem::is_fifo(pipe));
	EXPECT_EQ(textOf(victim), "root's own");
}

} // namespace replacefile_test

} // namespace Quillmark
