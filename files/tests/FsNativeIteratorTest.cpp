#include "files/fs/NativeFilesystem.h"
#include "files/fs/NativeIterator.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <cerrno>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Quillmark;
using FS::FileType;
using FS::IterationOption;

namespace {

class NativeIteratorTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		top = folder + "/top";
		Host::makeFolders(top + "/sub/deeper");
		touch(top + "/a.txt");
		touch(top + "/.hidden");
		touch(top + "/sub/b.txt");
		touch(top + "/sub/deeper/c.txt");
	}

	// Entry paths relative to the folder, sorted, with their kinds ("sub/b.txt:1").
	std::vector<std::string> list(const std::string& path, IterationOption options, FS::Result<void>* status = nullptr)
	{
		std::vector<std::string> seen;
		FS::Result<void> result = FS::NativeFilesystem::instance().iterate(
		    Core::Path(path), options,
		    [&](const FS::FilesystemBase&, const FS::DirectoryEntry& entry)
		    {
			    std::string text = entry.path.text();
			    if(text.compare(0, folder.size() + 1, folder + "/") == 0)
				    text = text.substr(folder.size() + 1);
			    seen.push_back(text + ":" + std::to_string(int(entry.type)));
			    return true;
		    });
		if(status)
			*status = result;
		else
			EXPECT_TRUE(result) << result.error().message;
		std::sort(seen.begin(), seen.end());
		return seen;
	}

	std::string top;
};

using Entries = std::vector<std::string>;

// Runs the body with the file-system identity of an unprivileged user on this thread alone
// (the kernel drops the file capabilities with it), so that permissions count even for root.
template <class Body>
void asUnprivileged(Body body)
{
	std::thread worker(
	    [&]
	    {
		    if(geteuid() == 0)
		    {
			    setfsgid(65534);
			    setfsuid(65534);
		    }
		    body();
		    if(geteuid() == 0)
		    {
			    setfsuid(0);
			    setfsgid(0);
		    }
	    });
	worker.join();
}

} // namespace

TEST_F(NativeIteratorTest, FlatAndRecursiveListings)
{
	EXPECT_EQ(list(top, IterationOption::none), (Entries{"top/.hidden:1", "top/a.txt:1", "top/sub:2"}));
	EXPECT_EQ(list(top + "/", IterationOption::none), (Entries{"top/.hidden:1", "top/a.txt:1", "top/sub:2"}));
	EXPECT_EQ(list(top, IterationOption::recursive),
	          (Entries{"top/.hidden:1", "top/a.txt:1", "top/sub/b.txt:1", "top/sub/deeper/c.txt:1", "top/sub/deeper:2",
	                   "top/sub:2"}));

	// A folder comes before its contents.
	std::vector<std::string> order;
	ASSERT_TRUE(FS::NativeFilesystem::instance().iterate(Core::Path(top), IterationOption::recursive,
	                                                     [&](const FS::FilesystemBase&, const FS::DirectoryEntry& entry)
	                                                     {
		                                                     order.push_back(entry.path.text());
		                                                     return true;
	                                                     }));
	auto position = [&](const std::string& path) { return std::find(order.begin(), order.end(), path) - order.begin(); };
	EXPECT_LT(position(top + "/sub"), position(top + "/sub/deeper"));
	EXPECT_LT(position(top + "/sub/deeper"), position(top + "/sub/deeper/c.txt"));
}

TEST_F(NativeIteratorTest, EmptyFoldersStopsAndBadArguments)
{
	Host::makeFolders(folder + "/empty");
	EXPECT_TRUE(list(folder + "/empty", IterationOption::recursive).empty());
	FS::Detail::Iterator none("", IterationOption::none);
	none.increment();
	EXPECT_TRUE(none.current() && none.current()->isEnd());

	int calls = 0;
	auto& fs = FS::NativeFilesystem::instance();
	EXPECT_TRUE(fs.iterate(Core::Path(top), IterationOption::recursive,
	                       [&](const FS::FilesystemBase&, const FS::DirectoryEntry&) { return ++calls, false; }));
	EXPECT_EQ(calls, 1);

	FS::Result<void> empty = fs.iterate(Core::Path(top), IterationOption::none, FS::IterationCallback());
	ASSERT_TRUE(empty.hasError());
	EXPECT_EQ(empty.error().code, std::error_code(EINVAL, std::generic_category()));

	for(const std::string& bad : {folder + "/missing", top + "/a.txt"})
	{
		FS::Result<void> status;
		list(bad, IterationOption::skipErrors, &status);
		EXPECT_TRUE(status) << bad; // errors passed over: nothing listed
		list(bad, IterationOption::none, &status);
		ASSERT_TRUE(status.hasError()) << bad;
		EXPECT_EQ(status.error().code.category(), std::system_category());
		EXPECT_FALSE(status.error().message.empty());
	}
}

TEST_F(NativeIteratorTest, FollowingLinks)
{
	Host::makeFolders(folder + "/elsewhere/inner");
	touch(folder + "/elsewhere/e.txt");
	touch(folder + "/elsewhere/inner/f.txt");
	symlink((folder + "/elsewhere").c_str(), (top + "/absolute").c_str());
	symlink("../elsewhere/inner", (top + "/relative").c_str());
	symlink((folder + "/gone").c_str(), (top + "/dangling").c_str());

	// Without following, links are entries like any other.
	Entries plain = list(top, IterationOption::none);
	EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& e) { return e.find(":3") != std::string::npos; }), 3);

	// Entries of a followed link lie under the target's path; a relative target counts from the
	// link's folder; a dangling link is only itself.
	EXPECT_EQ(list(top, IterationOption::followSymlinks),
	          (Entries{"elsewhere/e.txt:1", "elsewhere/inner:2", "top/../elsewhere/inner/f.txt:1", "top/.hidden:1",
	                   "top/a.txt:1", "top/absolute:3", "top/dangling:3", "top/relative:3", "top/sub:2"}));
	Entries deep = list(top, IterationOption::followSymlinks | IterationOption::recursive);
	EXPECT_NE(std::find(deep.begin(), deep.end(), "elsewhere/inner/f.txt:1"), deep.end());
	EXPECT_NE(std::find(deep.begin(), deep.end(), "top/sub/deeper/c.txt:1"), deep.end());
}

// Every entry, also a folder that the walk goes into next, one below it and one reached through a
// followed link, is the one its name names in the folder handle it comes with.
TEST_F(NativeIteratorTest, EachEntryIsFoundByItsNameInItsFolderHandle)
{
	Host::makeFolders(folder + "/elsewhere");
	touch(folder + "/elsewhere/e.txt");
	symlink((folder + "/elsewhere").c_str(), (top + "/linked").c_str());
	int seen = 0;
	FS::Result<void> result = FS::NativeFilesystem::instance().iterate(
	    Core::Path(top), IterationOption::recursive | IterationOption::followSymlinks,
	    [&](const FS::FilesystemBase&, const FS::DirectoryEntry& entry)
	    {
		    const std::string& path = entry.path.text();
		    std::string name = path.substr(path.rfind('/') + 1);
		    struct stat byName;
		    struct stat byPath;
		    EXPECT_EQ(::fstatat(entry.folderHandle, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW), 0) << path;
		    EXPECT_EQ(::lstat(path.c_str(), &byPath), 0) << path;
		    EXPECT_EQ(byName.st_ino, byPath.st_ino) << path;
		    seen++;
		    return true;
	    });
	EXPECT_TRUE(result);
	// .hidden, a.txt, sub, sub/b.txt, sub/deeper, sub/deeper/c.txt, linked and the link's e.txt
	EXPECT_EQ(seen, 8);
}

TEST_F(NativeIteratorTest, LinkCyclesAreBounded)
{
	symlink(top.c_str(), (top + "/sub/up").c_str());          // to an ancestor
	symlink("../sub", (top + "/sub/deeper/again").c_str());   // to a folder being listed
	Host::makeFolders(folder + "/x");
	Host::makeFolders(folder + "/y");
	symlink((folder + "/y").c_str(), (folder + "/x/toY").c_str()); // two folders that lead to each other
	symlink((folder + "/x").c_str(), (folder + "/y/toX").c_str());

	Entries entries = list(top, IterationOption::followSymlinks | IterationOption::recursive);
	EXPECT_EQ(entries.size(), 8u);
	Entries pair = list(folder + "/x", IterationOption::followSymlinks | IterationOption::recursive);
	EXPECT_EQ(pair, (Entries{"x/toY:3", "y/toX:3"}));
}

TEST_F(NativeIteratorTest, UnreadableSubFolderWithAndWithoutSkippingErrors)
{
	// Everyone may pass the temporary root; only "locked" refuses its listing.
	chmod(folder.c_str(), 0755);
	Host::makeFolders(top + "/locked");
	touch(top + "/locked/secret");
	touch(top + "/sub/zz.txt");
	chmod(top.c_str(), 0755);
	for(const char* sub : {"/sub", "/sub/deeper"})
		chmod((top + sub).c_str(), 0755);
	for(const char* file : {"/a.txt", "/.hidden", "/sub/b.txt", "/sub/zz.txt", "/sub/deeper/c.txt"})
		chmod((top + file).c_str(), 0644);
	chmod((top + "/locked").c_str(), 0000);

	bool readable = false;
	Entries skipped;
	FS::Result<void> skipping, stopping;
	size_t seenBeforeError = 0;
	asUnprivileged(
	    [&]
	    {
		    if(DIR* listing = opendir((top + "/locked").c_str()))
		    {
			    readable = true;
			    closedir(listing);
		    }
		    skipped = list(top, IterationOption::recursive | IterationOption::skipErrors, &skipping);
		    seenBeforeError = list(top, IterationOption::recursive, &stopping).size();
	    });
	chmod((top + "/locked").c_str(), 0755);
	if(readable)
		GTEST_SKIP() << "this process reads folders whatever their permissions";

	EXPECT_TRUE(skipping);
	// The step that met the error reports nothing; everything else comes.
	EXPECT_EQ(skipped, (Entries{"top/.hidden:1", "top/a.txt:1", "top/sub/b.txt:1", "top/sub/deeper/c.txt:1",
	                            "top/sub/deeper:2", "top/sub/zz.txt:1", "top/sub:2"}));
	ASSERT_TRUE(stopping.hasError());
	EXPECT_EQ(stopping.error().code, std::error_code(EACCES, std::system_category()));
	EXPECT_LT(seenBeforeError, skipped.size() + 1);
}
