/*
 * Checks Host::FolderHandle and Host::splitItemPath. The handle tests build folders and links
 * below a fresh temporary folder, then look at which paths open, what reason a refusal gives, and
 * whether an open handle stays with its folder when the path is replaced. The split test needs no
 * files and runs from a table.
 */
#include "platform/host/HostFolderHandle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

class HostFolderHandleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/sw-folderhandle-XXXXXX";
		folder = ::mkdtemp(pattern);
	}
	void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

	std::string folder;
};

TEST_F(HostFolderHandleTest, OpensFoldersAndRefusesWhatIsNoneOrMayNotBeFollowed)
{
	const std::string f = folder;
	ASSERT_EQ(::mkdir((f + "/a").c_str(), 0755), 0);
	ASSERT_EQ(::mkdir((f + "/a/b").c_str(), 0755), 0);
	std::ofstream(f + "/a/file") << "x";
	// A folder that every user may change, as a shared drop folder is.
	ASSERT_EQ(::mkdir((f + "/open").c_str(), 0777), 0);
	// mkdir's mode is cut by the umask, for example 0777 to 0755 under 022, so the write bits for
	// others have to be set separately.
	ASSERT_EQ(::chmod((f + "/open").c_str(), 0777), 0);
	ASSERT_EQ(::symlink((f + "/a").c_str(), (f + "/open/planted").c_str()), 0);
	// A relative target is resolved from the folder that holds the link, so near leads to a/b
	// below the test folder.
	ASSERT_EQ(::symlink("a/b", (f + "/near").c_str()), 0);
	ASSERT_EQ(::symlink("loop", (f + "/loop").c_str()), 0);
	// Decides the expectation for the link in the open folder: refused when the test runs as root,
	// followed for another user.
	const bool root = ::geteuid() == 0;

	struct Case
	{
		const char* what;
		std::string path;
		bool opens;
		const char* reason;
	} cases[] = {
	    {"a nested folder", f + "/a/b", true, ""},
	    {"a path with slashes and dots", f + "//a/./b/", true, ""},
	    {"up and down again", f + "/a/b/../b", true, ""},
	    {"a relative link in a folder only root may change", f + "/near", true, ""},
	    {"a missing folder", f + "/a/missing", false, "No such file"},
	    {"a file on the way", f + "/a/file/b", false, "Not a directory"},
	    {"a link that leads to itself", f + "/loop", false, "too many links"},
	    {"a link in a folder other users can change", f + "/open/planted/b", !root,
	     root ? "in a folder that other users can change" : ""},
	    {"nothing named", "", false, "no folder"},
	};
	for(const Case& c : cases)
	{
		Host::FolderHandle handle;
		std::string reason;
		EXPECT_EQ(handle.open(c.path, &reason), c.opens) << c.what << ": " << reason;
		EXPECT_EQ(bool(handle), c.opens) << c.what;
		// Matched as a part of the message, so "No such file" also accepts the system's longer "No
		// such file or directory".
		EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
	}
}

TEST_F(HostFolderHandleTest, AFolderSwappedForALinkAfterItOpenedKeepsTheWorkInTheFolderThatOpened)
{
	const std::string named = folder + "/named", elsewhere = folder + "/elsewhere", moved = folder + "/moved";
	ASSERT_EQ(::mkdir(named.c_str(), 0755), 0);
	ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
	Host::FolderHandle handle;
	ASSERT_TRUE(handle.open(named));
	// An open descriptor refers to the folder itself and not to its name, so it follows the
	// rename, while the old name now leads to elsewhere.
	ASSERT_EQ(::rename(named.c_str(), moved.c_str()), 0);
	ASSERT_EQ(::symlink(elsewhere.c_str(), named.c_str()), 0);
	// Creates the file relative to the descriptor, so the swapped path is not looked up again; the
	// two stat calls below show which folder received it.
	const int file = ::openat(handle.descriptor(), "list.json", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
	ASSERT_GE(file, 0);
	::close(file);
	struct stat info;
	EXPECT_EQ(::stat((moved + "/list.json").c_str(), &info), 0);
	EXPECT_NE(::stat((elsewhere + "/list.json").c_str(), &info), 0);
}

TEST(HostFolderHandleSplitTest, SplitsAPathIntoItsFolderAndItemName)
{
	// A bare name gets "." as its folder, and a trailing slash is ignored: "a/b/" gives "a" and
	// "b". Paths that end in "." or ".." or are just "/" name no item.
	struct Case
	{
		const char* path;
		bool names;
		const char* folder;
		const char* name;
	} cases[] = {
	    {"/a/b/list.json", true, "/a/b", "list.json"}, {"/list.json", true, "/", "list.json"},
	    {"list.json", true, ".", "list.json"},         {"a/b/", true, "a", "b"},
	    {"", false, "", ""},                           {"/", false, "", ""},
	    {"/a/..", false, "", ""},                      {"/a/.", false, "", ""},
	};
	for(const Case& c : cases)
	{
		std::string folder, name;
		ASSERT_EQ(Host::splitItemPath(c.path, folder, name), c.names) << c.path;
		// After a refused split the two outputs are not checked, so the test lays down nothing
		// about their content.
		if(c.names)
		{
			EXPECT_EQ(folder, c.folder) << c.path;
			EXPECT_EQ(name, c.name) << c.path;
		}
	}
}

} // namespace
