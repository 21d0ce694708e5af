/*
 * Checks the native filesystem against real files, links, pipes and mounts below a temporary
 * folder made for the test. Paths are built as text under that folder, acted on through the one
 * shared filesystem object, and the outcome is then checked through a second query, plain C file
 * reading or a system call. Failures come back as results holding an error, so a test asserts
 * success or failure before it reads a value or an error code. The filesystem object and the
 * process's current folder outlive a single test, so a test that changes the latter has to put it
 * back.
 */
#include "files/fs/BufferedFileHandle.h"
#include "files/fs/IStream.h"
#include "files/fs/NativeFilesystem.h"
#include "files/fs/Resolver.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostTrash.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Quillmark;
using FS::FileType;
using FS::NativeFilesystem;

namespace {

class NativeFilesystemTest : public Testing::TemporaryRoot
{
protected:
	NativeFilesystem& fs = NativeFilesystem::instance();

	// Joins by text only, so the item need not exist and a name such as "none/file" may point into
	// a missing folder.
	Core::Path at(const std::string& relative) const { return Core::Path(folder + "/" + relative); }
	// Reads with the C library and not through the filesystem under test. A file that cannot be
	// opened gives the same empty text as an empty file, so an expected "" does not prove that the
	// file exists.
	std::string contentOf(const std::string& relative)
	{
		std::string text;
		if(FILE* file = fopen((folder + "/" + relative).c_str(), "rb"))
		{
			char buffer[256];
			size_t count;
			while((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
				text.append(buffer, count);
			fclose(file);
		}
		return text;
	}
	// Compares the category as well as the number, because the same number in the generic category
	// is a different error code. A failed open, for one, is reported in the generic category and
	// would not match here.
	static bool isErrno(const FS::Error& error, int value)
	{
		return error.code.value() == value && error.code.category() == std::system_category();
	}
};

} // namespace

TEST_F(NativeFilesystemTest, EmptySchemeAndFileResolveToTheOneNativeFilesystem)
{
	FS::IResolver* resolver = FS::getResolver();
	ASSERT_TRUE(resolver);
	EXPECT_EQ(resolver->find(Core::URI::fromPath("/x")), &fs);
	EXPECT_EQ(resolver->find(Core::URI("file:///x")), &fs);
	EXPECT_EQ(FS::getLocalFilesystem(), &fs);
	// Application code reaches it through the URI file system.
	FS::IFilesystem* uriFilesystem = FS::getFilesystem();
	ASSERT_TRUE(uriFilesystem);
	EXPECT_TRUE(*uriFilesystem->isDirectory(Core::URI::fromPath(folder)));
	EXPECT_FALSE(*uriFilesystem->exists(Core::URI::fromPath(folder + "/missing")));

	// A separate resolver lets the handler's lifetime be tested without disturbing the global
	// registration. The handler serves both the empty scheme and "file" while it lives, and its
	// destructor takes both away.
	FS::Resolver own;
	{
		FS::NativeFilesystemHandler handler(own);
		EXPECT_EQ(own.find(Core::URI()), &fs);
		EXPECT_EQ(own.find(Core::URI("file:///x")), &fs);
	}
	EXPECT_EQ(own.find(Core::URI()), nullptr);
	EXPECT_EQ(own.find(Core::URI("file:///x")), nullptr);
	EXPECT_FALSE(fs.isReadOnly());
	EXPECT_EQ(fs.temporaryDirectory().text(), folder + "/tmp"); // per user: $TMPDIR here
}

TEST_F(NativeFilesystemTest, KindsOfItemsAndLinks)
{
	touch(folder + "/file", "12345");
	mkdir((folder + "/dir").c_str(), 0755);
	symlink((folder + "/dir").c_str(), (folder + "/toDir").c_str());
	// A relative target counts from the folder of the link, so this leads to the file made above
	// whatever the current folder is.
	symlink("file", (folder + "/relative").c_str());
	symlink((folder + "/missing").c_str(), (folder + "/dangling").c_str());
	// A pipe is neither file, folder nor link. It stands for the kinds that are reported as
	// unknown.
	mkfifo((folder + "/fifo").c_str(), 0644);

	struct Case
	{
		const char* name;
		bool follow;
		FileType type;
	};
	const Case cases[] = {
	    {"file", false, FileType::regular},   {"dir", true, FileType::directory},
	    {"toDir", false, FileType::symlink},  {"toDir", true, FileType::directory},
	    {"relative", true, FileType::regular}, {"dangling", false, FileType::symlink},
	    {"fifo", false, FileType::unknown},
	};
	for(const Case& c : cases)
	{
		FS::Result<FileType> type = fs.status(at(c.name), c.follow);
		ASSERT_TRUE(type) << c.name;
		EXPECT_EQ(*type, c.type) << c.name << " follow " << c.follow;
	}

	FS::Result<FileType> missing = fs.status(at("missing"), false);
	ASSERT_TRUE(missing.hasError());
	EXPECT_TRUE(isErrno(missing.error(), ENOENT));
	EXPECT_FALSE(missing.error().message.empty());
	// A missing item is an answer and not a failure: the result is a success that holds false. The
	// same goes for a dangling link, since the question is asked of the link's target.
	EXPECT_FALSE(*fs.exists(at("missing")));
	EXPECT_FALSE(*fs.exists(at("dangling")));
	EXPECT_TRUE(*fs.exists(at("toDir")));

	// The size is that of the target: "12345" has 5 bytes, while the link's own text "file" has 4.
	EXPECT_EQ(*fs.fileSize(at("relative")), 5u);
	EXPECT_EQ(fs.readSymlink(at("relative"))->text(), "file");
	EXPECT_TRUE(fs.readSymlink(at("file")).hasError());
}

TEST_F(NativeFilesystemTest, CanonicalResolvesByTextAndNeverFails)
{
	mkdir((folder + "/real").c_str(), 0755);
	mkdir((folder + "/real/inner").c_str(), 0755);
	symlink((folder + "/real").c_str(), (folder + "/link").c_str());
	symlink("real/inner", (folder + "/relative").c_str());
	// The two links name each other, so neither ever reaches a real item.
	symlink("loopB", (folder + "/loopA").c_str());
	symlink("loopA", (folder + "/loopB").c_str());

	struct Case
	{
		std::string path;
		std::string expected;
	};
	// In the second case link becomes real first, then ".." takes inner away, which gives
	// real/x/missing though x does not exist. The others show that a trailing slash, a doubled
	// slash and "." vanish, while the root keeps its slash.
	const Case cases[] = {
	    {folder + "/link/inner", folder + "/real/inner"},
	    {folder + "/link/inner/../x/missing", folder + "/real/x/missing"}, // the rest stays as written
	    {folder + "/relative/", folder + "/real/inner"},
	    {folder + "/./real//inner/.", folder + "/real/inner"},
	    {"/", "/"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(fs.canonical(Core::Path(c.path))->text(), c.expected) << c.path;

	// A link cycle ends after the system's number of links instead of looping.
	FS::Result<Core::Path> loop = fs.canonical(at("loopA"));
	ASSERT_TRUE(loop);
	// Only a non-empty path is asked for, because which of the two links the walk stops on depends
	// on the system's limit.
	EXPECT_FALSE(loop->text().empty());
	// What is left is a link: following links ends on it.
	EXPECT_EQ(*fs.status(at("loopA"), true), FileType::symlink);
}

TEST_F(NativeFilesystemTest, WriteTimesAreWholeSeconds)
{
	touch(folder + "/file");
	using namespace std::chrono;
	const FS::TimePoint whole(seconds(1700000000));
	// 5900 milliseconds become 5 seconds and not 6: the fraction is cut off, not rounded.
	ASSERT_TRUE(fs.setLastWriteTime(at("file"), whole + milliseconds(5900)));
	EXPECT_EQ(*fs.lastWriteTime(at("file")), whole + seconds(5));

	// Sets the time past the filesystem object, with a real fraction of 0.7 seconds, so that
	// reading is tested by itself. UTIME_OMIT leaves the access time alone, and only the second
	// entry, the write time, changes.
	struct timespec times[2] = {{0, UTIME_OMIT}, {1700000010, 700000000}};
	ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/file").c_str(), times, 0), 0);
	EXPECT_EQ(*fs.lastWriteTime(at("file")), whole + seconds(10));
	EXPECT_TRUE(fs.setLastWriteTime(at("missing"), whole).hasError());
}

TEST_F(NativeFilesystemTest, OpeningFiles)
{
	FS::Result<std::shared_ptr<FS::IStream>> missing = fs.open(at("missing"), FS::OpenMode::read, false);
	ASSERT_TRUE(missing.hasError());
	// Opening does not pass on the system's reason: the code is a plain 1 in the generic category,
	// not ENOENT.
	EXPECT_EQ(missing.error().code, std::error_code(1, std::generic_category()));
	EXPECT_EQ(missing.error().message, "unable to open file");

	FS::Result<std::shared_ptr<FS::IStream>> written = fs.open(at("new"), FS::OpenMode::write, true);
	ASSERT_TRUE(written);
	EXPECT_TRUE(std::dynamic_pointer_cast<FS::BufferedFileHandle>(*written));
	EXPECT_EQ((*written)->write("abc", 3), 3u);
	(*written)->close();
	// The content is checked only after close, since a buffered handle may hold bytes back until
	// then.
	EXPECT_EQ(contentOf("new"), "abc");

	struct Case
	{
		int64 reported;
		size_t block;
	};
	// The expected sizes fit eight times the reported size, held at 16384: 512 gives 4096, 1024
	// gives 8192, and 4096 would give 32768 but stops at the limit. A reported size of 0 still
	// gives a usable block of 8192.
	for(Case c : {Case{0, 8192}, Case{512, 4096}, Case{1024, 8192}, Case{4096, 16384}, Case{65536, 16384}})
		EXPECT_EQ(NativeFilesystem::bufferedBlockSize(c.reported), c.block) << c.reported;
}

TEST_F(NativeFilesystemTest, CreatingItems)
{
	touch(folder + "/full", "content");
	// Creating a file over an existing one succeeds and empties it.
	ASSERT_TRUE(fs.createFile(at("full")));
	EXPECT_EQ(contentOf("full"), "");
	FS::Result<void> noParent = fs.createFile(at("none/file"));
	ASSERT_TRUE(noParent.hasError());
	EXPECT_TRUE(isErrno(noParent.error(), ENOENT));
	EXPECT_TRUE(noParent.error().message.empty()); // the platform only answers no here

	EXPECT_TRUE(fs.createDirectory(at("dir")));
	// The single form fails on an existing folder and on a missing parent. The form for whole
	// paths accepts the first and makes the second, but cannot go through "full", which is a file.
	EXPECT_TRUE(fs.createDirectory(at("dir")).hasError());
	EXPECT_TRUE(fs.createDirectory(at("a/b")).hasError());
	EXPECT_TRUE(fs.createDirectories(at("dir")));
	EXPECT_TRUE(fs.createDirectories(at("a/b/c")));
	EXPECT_EQ(*fs.status(at("a/b/c"), false), FileType::directory);
	EXPECT_TRUE(fs.createDirectories(at("full/sub")).hasError());

	ASSERT_TRUE(fs.createHardLink(at("full"), at("hard")));
	EXPECT_EQ(*fs.status(at("hard"), false), FileType::regular);
	// The target comes first and the link second. The target is stored as written, "dir", while
	// the result is the path of the new link.
	FS::Result<Core::Path> link = fs.createSymlink(Core::Path(std::string("dir")), at("soft"));
	ASSERT_TRUE(link);
	EXPECT_EQ(link->text(), folder + "/soft");
	EXPECT_EQ(fs.readSymlink(at("soft"))->text(), "dir");
	EXPECT_TRUE(fs.createSymlink(Core::Path(std::string("dir")), at("soft")).hasError());

	// The current folder belongs to the whole process, so it is saved here and restored at the end
	// for whatever runs next.
	char saved[4096];
	ASSERT_TRUE(getcwd(saved, sizeof(saved)));
	FS::Result<void> change = fs.setCurrentDirectory(at("missing"));
	ASSERT_TRUE(change.hasError());
	EXPECT_TRUE(isErrno(change.error(), ENOENT));
	ASSERT_TRUE(fs.setCurrentDirectory(at("dir")));
	EXPECT_EQ(fs.currentDirectory().text(), folder + "/dir");
	ASSERT_EQ(chdir(saved), 0);
}

TEST_F(NativeFilesystemTest, CopyingAndRemovingTopItemOrTree)
{
	Host::makeFolders(folder + "/tree/sub");
	touch(folder + "/tree/a", "A");
	touch(folder + "/tree/sub/b", "B");
	symlink("a", (folder + "/tree/link").c_str());

	// The plain copy of a folder makes the folder without its contents; only the recursive copy
	// goes down into it.
	ASSERT_TRUE(fs.copy(at("tree"), at("flat")));
	EXPECT_TRUE(*fs.isEmpty(at("flat")));
	ASSERT_TRUE(fs.copyRecursive(at("tree"), at("deep")));
	EXPECT_EQ(contentOf("deep/sub/b"), "B");
	EXPECT_EQ(*fs.status(at("deep/link"), false), FileType::symlink); // links stay links
	ASSERT_TRUE(fs.copy(at("tree/a"), at("single")));
	EXPECT_EQ(contentOf("single"), "A");

	// An empty folder, a full one and a file are each refused as a destination, so a copy neither
	// merges nor overwrites.
	for(const char* existing : {"flat", "deep", "single"})
	{
		FS::Result<void> again = fs.copyRecursive(at("tree"), at(existing));
		ASSERT_TRUE(again.hasError()) << existing;
		EXPECT_TRUE(isErrno(again.error(), EEXIST));
		EXPECT_TRUE(fs.copy(at("tree/a"), at(existing)).hasError());
	}
	EXPECT_EQ(contentOf("single"), "A");

	// Into its own tree: refused before anything is made.
	FS::Result<void> intoItself = fs.copyRecursive(at("tree"), at("tree/sub/copy"));
	ASSERT_TRUE(intoItself.hasError());
	EXPECT_TRUE(isErrno(intoItself.error(), EINVAL));
	EXPECT_FALSE(*fs.exists(at("tree/sub/copy")));
	EXPECT_TRUE(fs.copy(at("tree"), at("tree/sub/top"))); // the folder alone is fine

	// Plain removal takes a folder only when it is empty. The failed call must leave the tree
	// whole, hence the look at a file deep inside.
	FS::Result<void> notEmpty = fs.remove(at("deep"));
	ASSERT_TRUE(notEmpty.hasError());
	EXPECT_TRUE(isErrno(notEmpty.error(), ENOTEMPTY));
	EXPECT_EQ(contentOf("deep/sub/b"), "B");
	EXPECT_TRUE(fs.remove(at("deep/link")));
	EXPECT_TRUE(*fs.exists(at("deep/a"))); // the link went, not its target
	EXPECT_TRUE(fs.remove(at("flat")));
	EXPECT_TRUE(fs.remove(at("single")));
	EXPECT_TRUE(fs.removeAll(at("deep")));
	EXPECT_FALSE(*fs.exists(at("deep")));
	// Removing a tree that is already gone is an error, not a silent success.
	EXPECT_TRUE(fs.removeAll(at("deep")).hasError());
}

TEST_F(NativeFilesystemTest, RenameNeverReplaces)
{
	touch(folder + "/one", "1");
	touch(folder + "/two", "2");
	// The POSIX rename call would replace the second file without a word. Here the clash is an
	// error, and both contents are read to show that neither file was touched.
	FS::Result<void> clash = fs.rename(at("one"), at("two"));
	ASSERT_TRUE(clash.hasError());
	EXPECT_TRUE(isErrno(clash.error(), EEXIST));
	EXPECT_EQ(contentOf("one"), "1");
	EXPECT_EQ(contentOf("two"), "2");

	ASSERT_TRUE(fs.rename(at("one"), at("three")));
	EXPECT_EQ(contentOf("three"), "1");
	EXPECT_FALSE(*fs.exists(at("one")));
	EXPECT_TRUE(fs.rename(at("one"), at("four")).hasError());
}

TEST_F(NativeFilesystemTest, TrashMovesAndMembership)
{
	touch(folder + "/doomed", "x");
	ASSERT_TRUE(fs.moveToTrash(at("doomed")));
	EXPECT_FALSE(*fs.exists(at("doomed")));
	const std::string trash = Host::homeTrashFolder();
	ASSERT_FALSE(trash.empty());
	EXPECT_TRUE(*fs.isInTrash(Core::Path(trash + "/files/doomed")));
	// The trash folder does not count as an item in the trash; only what lies below it does.
	EXPECT_FALSE(*fs.isInTrash(Core::Path(trash)));
	touch(folder + "/kept");
	EXPECT_FALSE(*fs.isInTrash(at("kept")));

	// A second item of the same name is taken too, under another name.
	touch(folder + "/doomed", "y");
	EXPECT_TRUE(fs.moveToTrash(at("doomed")));
	// The second item has been moved as well, so nothing is left at this path and the call fails.
	EXPECT_TRUE(fs.moveToTrash(at("doomed")).hasError());
}

TEST_F(NativeFilesystemTest, VolumesAgreeWithTheMountTableAndStatvfs)
{
	FS::Result<std::vector<Core::Path>> volumes = fs.volumes();
	ASSERT_TRUE(volumes);
	EXPECT_NE(std::find(volumes->begin(), volumes->end(), Core::Path(std::string("/"))), volumes->end());
	// rfind with position 0 matches only at the start: "/proc/sys" gives 0 and fails, while
	// "/mnt/proc" passes.
	for(const Core::Path& volume : *volumes)
		EXPECT_NE(volume.text().rfind("/proc", 0), 0u) << volume.text();

	// A relative path lies below no mount root as text. That gives a success with an empty path,
	// not an error.
	EXPECT_EQ(fs.volumeOf(Core::Path(std::string("relative/x")))->text(), "");
	EXPECT_FALSE(fs.volumeOf(at("x"))->text().empty());

	FS::Result<FS::VolumeInfo> info = fs.volumeInfo(Core::Path(folder));
	ASSERT_TRUE(info);
	struct statvfs facts;
	ASSERT_EQ(statvfs(folder.c_str(), &facts), 0);
	// statvfs counts blocks in units of f_frsize. The cast comes before the multiplication so that
	// the product is formed in 64 bits.
	EXPECT_EQ(info->totalCapacity, uint64(facts.f_blocks) * facts.f_frsize);
	// Other processes may use or free space between the two queries, so the values may differ by
	// up to 64 MiB.
	EXPECT_NEAR(double(info->availableCapacity), double(facts.f_bavail) * double(facts.f_frsize), 64.0 * 1024 * 1024);
	FS::Result<FS::VolumeInfo> missing = fs.volumeInfo(at("missing"));
	ASSERT_TRUE(missing.hasError());
	EXPECT_TRUE(isErrno(missing.error(), ENOENT));
}

TEST_F(NativeFilesystemTest, VolumeOfIsAPlainTextPrefix)
{
	// Needs two mounts whose roots share a text prefix: possible only where mounting is allowed.
	Host::makeFolders(folder + "/Data");
	Host::makeFolders(folder + "/Database");
	if(mount("shelfwright-test", (folder + "/Data").c_str(), "tmpfs", 0, "size=1m") != 0)
		GTEST_SKIP() << "mounting is not allowed here";
	const std::string data = folder + "/Data";
	EXPECT_EQ(fs.volumeOf(Core::Path(data + "/x"))->text(), data);
	// "/Database/x" begins with the text "/Data", and no separator is asked for after the match,
	// so the mounted folder is the answer although the path lies outside it.
	EXPECT_EQ(fs.volumeOf(Core::Path(folder + "/Database/x"))->text(), data);

	// A memory file system has no disk: kind Unknown and read-only, capacities still given.
	FS::Result<FS::VolumeInfo> info = fs.volumeInfo(Core::Path(data));
	ASSERT_TRUE(info);
	EXPECT_EQ(info->kind, FS::VolumeKind::Unknown);
	EXPECT_TRUE(info->readOnly);
	EXPECT_EQ(info->totalCapacity, 1024u * 1024u);
	// A folder cannot be removed while something is mounted on it, so the mount has to go before
	// the temporary folder is cleared.
	EXPECT_EQ(umount(data.c_str()), 0);
}
