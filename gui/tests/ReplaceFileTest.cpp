// Whole-file replacement for paths that someone else named: an installer's list or progress
// file, written by root into a folder other users may change.
#include "gui/app/ReplaceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Quillmark {

namespace replacefile_test {

// Reads through links, and gives an empty string for a file that can't be opened.
std::string textOf(const std::string& path)
{
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplaceFileTest : public ::testing::Test
{
protected:
	// Each test starts in a fresh folder that holds one entry, the victim. Its text is the marker
	// that shows whether a write went through a link.
	void SetUp() override
	{
		// mkdtemp writes the final name into this array, so it can't be a string literal.
		char pattern[] = "/tmp/sw-replacefile-XXXXXX";
		folder = ::mkdtemp(pattern);
		// The path is set and the file written in one statement; the unnamed stream closes at its
		// end.
		std::ofstream(victim = folder + "/victim") << "root's own";
		::chmod(victim.c_str(), 0600);
	}
	// remove_all deletes links themselves and does not follow them.
	void TearDown() override { std::filesystem::remove_all(folder); }

	// Counts links, pipes and folders as well as files, so a forgotten temporary shows in the
	// number.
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
	// With the victim, three links and the list, the folder must hold five entries.
	EXPECT_EQ(textOf(victim), "root's own");
	// Only the list is new: no temporary is left, and the planted links are still links.
	EXPECT_EQ(itemCount(), 5u);
}

TEST_F(ReplaceFileTest, OnlyAFileOrALinkIsReplacedAndALinkItselfNotWhatItLeadsTo)
{
	const std::string link = folder + "/link", pipe = folder + "/pipe", sub = folder + "/folder";
	ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
	std::string reason;
	// The link's own entry is replaced by a regular file; the file it led to keeps its text.
	ASSERT_TRUE(ReplaceFile::write(link, "new", 3, &reason)) << reason;
	EXPECT_FALSE(std::filesystem::is_symlink(link));
	EXPECT_EQ(textOf(link), "new");
	EXPECT_EQ(textOf(victim), "root's own");

	std::vector<std::string> refused = {pipe, sub};
	// A device, as root's "/dev/null" would be.
	const std::string device = folder + "/null";
	// Making a device node needs privileges. Without them the call fails and the device is left
	// out of the targets.
	if(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
		refused.push_back(device);
	for(const std::string& target : refused)
	{
		struct stat before;
		ASSERT_EQ(::lstat(target.c_str(), &before), 0);
		// Emptied so that the text of an earlier round can't satisfy the check below.
		reason.clear();
		EXPECT_FALSE(ReplaceFile::write(target, "new", 3, &reason)) << target;
		EXPECT_NE(reason.find("not a file: it is not replaced"), std::string::npos) << reason;
		struct stat after;
		ASSERT_EQ(::lstat(target.c_str(), &after), 0);
		// The same inode and type show that the entry was left in place, not removed and made
		// again.
		EXPECT_EQ(after.st_ino, before.st_ino) << target;
		EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << target;
	}
	// A missing parent folder is not created; the reason carries the system's own error text.
	EXPECT_FALSE(ReplaceFile::write(folder + "/missing/list.json", "new", 3, &reason));
	EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
	// The two others are the victim and the replaced link: 4 entries without the device, 5 with
	// it.
	EXPECT_EQ(itemCount(), refused.size() + 2);
}

TEST_F(ReplaceFileTest, RemovingAnOldFileTakesFilesAndLinksAndLeavesEverythingElse)
{
	const std::string file = folder + "/old.json", link = folder + "/link.json", pipe = folder + "/pipe.json";
	std::ofstream(file) << "old";
	ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	// True does not mean that something was removed: the pipe stays and the last path never
	// existed, yet both count as success.
	for(const std::string& target : {file, link, pipe, folder + "/never-there.json"})
		EXPECT_TRUE(ReplaceFile::removeFileOrLink(target)) << target;
	// symlink_status looks at the entry itself, so a link left behind would be noticed even if it
	// led nowhere.
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
	EXPECT_TRUE(std::filesystem::is_fifo(pipe));
	EXPECT_EQ(textOf(victim), "root's own");
}

} // namespace replacefile_test

} // namespace Quillmark
