#include "files/FNFileSystem.h"

#include "base/CmArray.h"
#include "base/CmDate.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "base/FMessenger.h"
#include "core/ProgressHook.h"
#include "files/FFileStream.h"
#include "files/FNPath.h"
#include "files/FUrl.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostVolumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <fstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <linux/magic.h>
#include <sys/time.h>
#include <unistd.h>

namespace Quillmark {
namespace {

using Testing::u8;

// Its temporary root provides `folder`, below which the tests build their items. The file system
// itself is not created per test, so settings made through `fs` outlive the test that made them.
class FNFileSystemTest : public Testing::TemporaryRoot
{
protected:
	// Writes or overwrites a file below the root and returns its full path. The parent folder has
	// to exist already, because an output stream creates no folders.
	std::string place(const std::string& name, const std::string& content)
	{
		std::string path = folder + "/" + name;
		// The unnamed stream is destroyed at the end of this statement, so the content is flushed
		// and the file closed before the path is returned.
		std::ofstream(path) << content;
		return path;
	}
	// A file that cannot be opened reads as an empty string. Comparing with non-empty text
	// therefore also proves that the file exists.
	static std::string contentOf(const std::string& path)
	{
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), {});
	}
	FNFileSystem& fs = *FNFileSystem::instance();
};

// Makes test bytes in which a shifted or swapped run shows up. The product alone would repeat
// after 256 bytes; the shifted term moves neighbouring runs apart, so byte 0 is 0 while byte 256
// is 1792 + 1, which is 1 in eight bits.
std::string patternOf(size_t size)
{
	std::string bytes(size, 0);
	for(size_t i = 0; i < size; i++)
		bytes[i] = char(i * 7 + (i >> 8));
	return bytes;
}

// Uses lstat, which does not follow links: a dangling link counts as existing, and a link to a
// device is judged as the link itself.
bool exists(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

// A scratch folder on another volume than the temporary root (/dev/shm is a memory file
// system on most machines); empty when there is none.
std::string otherVolumeFolder(const std::string& near)
{
	struct stat shm, here;
	// Differing device numbers are what make a volume another one. A machine whose temporary root
	// already lies in /dev/shm therefore gets the empty answer.
	if(::stat("/dev/shm", &shm) != 0 || ::stat(near.c_str(), &here) != 0 || shm.st_dev == here.st_dev ||
	   ::access("/dev/shm", W_OK) != 0)
		return {};
	// mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
	// Its result points into the array and is copied into the returned string. The caller removes
	// the folder.
	char pattern[] = "/dev/shm/sw-files-XXXXXX";
	const char* made = ::mkdtemp(pattern);
	return made ? made : "";
}

// Cancels once the progress passes a value.
class NativeCancellingHook : public ProgressHook
{
public:
	explicit NativeCancellingHook(int32 cancelAt) : cancelAt(cancelAt) {}
	// The base class records the progress first. The abort flag may be absent, hence the check
	// before writing through it; the running operation has to look at the flag itself to stop.
	void setProgress(int32 progress) override
	{
		ProgressHook::setProgress(progress);
		if(progress >= cancelAt && getAbortFlag())
			*getAbortFlag() = 1;
	}
	int32 cancelAt;
};

// A native file system whose read streams fail from their second block on.
class FailingReadsFileSystem : public FNFileSystem
{
public:
	// Wraps a real stream and forwards to it, apart from writes and later reads. It keeps the file
	// system that opened the inner stream, because that object also has to close it.
	class Stream : public FStream
	{
	public:
		Stream(FStream* inner, FNFileSystem* owner) : inner(inner), owner(owner) {}
		// The qualified name calls the base version directly, so closing the inner stream does not
		// go through virtual dispatch back into a derived class.
		~Stream() override { owner->FNFileSystem::closeFile(inner); }
		void rewind() override { inner->rewind(); }
		// The counter rises before the test: read 1 is forwarded, read 2 and those after it return
		// -1. Rewinding does not reset the count.
		int64 readRaw(void* buffer, int64 size) override { return ++reads >= 2 ? -1 : inner->readRaw(buffer, size); }
		int64 writeRaw(const void*, int64) override { return -1; }
		using FStream::seek;
		using FStream::tell;
		// Declaring seek and tell in this class would hide overloads of the same names in FStream;
		// the using lines above keep those callable.
		int64 seek(int64 pos, int32 mode) override { return inner->seek(pos, mode); }
		int64 tell() override { return inner->tell(); }

		FStream* inner;
		FNFileSystem* owner;
		int reads = 0;
	};

	// A failed open passes through as null with its error code untouched, so only streams that
	// really opened are wrapped.
	FStream* openFile(FPath* path, int32 mode, int32* error) override
	{
		FStream* stream = FNFileSystem::openFile(path, mode, error);
		return stream ? new Stream(stream, this) : nullptr;
	}
};

TEST_F(FNFileSystemTest, MakeValidName)
{
	// The result tells whether the name was changed. With a replacement of 0 the three forbidden
	// characters each become an underscore.
	String name(u"a/b*c?");
	EXPECT_TRUE(fs.makeValidName(name, 0, false));
	EXPECT_EQ(u8(name), "a_b_c_");
	String plain(u"abc");
	EXPECT_FALSE(fs.makeValidName(plain, 0, false));
	EXPECT_EQ(u8(plain), "abc");

	struct Case
	{
		const char16* name;
		char16 replacement;
		bool trim;
		const char* expected;
		bool changed;
	};
	// Tab, line feed and carriage return are replaced like forbidden characters. Outer blanks are
	// valid by themselves: without trimming, "  ab  " stays as it is and reports no change.
	const Case cases[] = {
	    {u"  a\tb\nc\rd  ", u'-', true, "a-b-c-d", true},
	    {u"  ab  ", 0, false, "  ab  ", false},
	    {u"  ab  ", 0, true, "ab", true},
	};
	for(const Case& c : cases)
	{
		String name(c.name);
		EXPECT_EQ(fs.makeValidName(name, c.replacement, c.trim), c.changed) << u8(String(c.name));
		EXPECT_EQ(u8(name), c.expected);
	}
	// A valid name is one the system takes: 255 bytes of UTF-8 at most, cut before a whole
	// character.
	const struct
	{
		std::u16string name;
		bool changed;
		size_t bytes;
	} lengths[] = {
	    {std::u16string(255, u'x'), false, 255},
	    {std::u16string(256, u'x'), true, 255},
	    {std::u16string(1100, u'x'), true, 255},
	    {std::u16string(128, u'\u00E9'), true, 254},
	    {u"x" + std::u16string(127, u'\u00E9'), false, 255},
	};
	// The accented letter takes two bytes in UTF-8. 128 of them are 256 bytes, and a cut at 255
	// would split the last one, so 254 remain. One x and 127 of them make 1 + 254 = 255, which
	// fits unchanged.
	for(const auto& entry : lengths)
	{
		String name(entry.name.c_str());
		EXPECT_EQ(fs.makeValidName(name, 0, false), entry.changed) << entry.name.size();
		EXPECT_EQ(u8(name).size(), entry.bytes) << entry.name.size();
	}
}

TEST_F(FNFileSystemTest, FileExistsAndFolders)
{
	FNPath dir(folder, FPath::kFolder);
	EXPECT_TRUE(fs.fileExists(&dir));
	EXPECT_TRUE(fs.folderExists(&dir));
	FNPath nested(folder + "/a/b/c", FPath::kFolder);
	// Nothing of a/b/c exists yet, so one call has to make the three levels.
	EXPECT_TRUE(fs.createFolder(&nested));
	EXPECT_TRUE(Host::isDirectory((folder + "/a/b/c").c_str()));
	// For a file path only the folder part is created; z.txt must not turn into a folder.
	FNPath inFile(folder + "/x/y/z.txt", FPath::kFile);
	EXPECT_TRUE(fs.createFolder(&inFile));
	EXPECT_TRUE(Host::isDirectory((folder + "/x/y").c_str()));
	EXPECT_FALSE(Host::isDirectory((folder + "/x/y/z.txt").c_str()));
	place("a/b/c/f", "1");
	FNPath a(folder + "/a", FPath::kFolder);
	// Without the recursive flag a folder that still has content is refused and left in place,
	// which the second call relies on.
	EXPECT_FALSE(fs.removeFolder(&a, false));
	EXPECT_TRUE(fs.removeFolder(&a, true));
	EXPECT_FALSE(Host::isDirectory((folder + "/a").c_str()));
}

TEST_F(FNFileSystemTest, RenameReplacesAndRestoresNameOnFailure)
{
	place("one", "1");
	place("two", "2");
	FNPath one(folder + "/one", FPath::kFile);
	// An existing item of the new name is replaced, and the path object takes the new name. When
	// the rename fails, as for the absent item below, the object has to keep its old name so that
	// it still names what the caller meant.
	EXPECT_TRUE(fs.rename(&one, u"two"));
	EXPECT_EQ(u8(one.getName()), "two");
	EXPECT_EQ(contentOf(folder + "/two"), "1");
	FNPath missing(folder + "/none", FPath::kFile);
	EXPECT_FALSE(fs.rename(&missing, u"other"));
	EXPECT_EQ(u8(missing.getName()), "none");
}

TEST_F(FNFileSystemTest, MoveRefusesExistingTargetsEvenUnreadableOnes)
{
	std::string from = place("from", "source");
	std::string to = place("to", "target");
	FNPath source(from, FPath::kFile), target(to, FPath::kFile);
	EXPECT_FALSE(fs.move(&source, &target, true));
	::chmod(to.c_str(), 0);
	// Mode 0 keeps an ordinary user from opening the target, so a test for existence by opening it
	// would miss the file. The mode is restored before the contents are compared.
	EXPECT_FALSE(fs.move(&source, &target, true));
	::chmod(to.c_str(), 0644);
	EXPECT_EQ(contentOf(from), "source");
	EXPECT_EQ(contentOf(to), "target");

	// A dangling link is an existing item too (even to a process that may read anything).
	std::string link = folder + "/link";
	ASSERT_EQ(::symlink((folder + "/nowhere").c_str(), link.c_str()), 0);
	FNPath linkTarget(link, FPath::kFile);
	EXPECT_FALSE(fs.move(&source, &linkTarget, true));
	EXPECT_EQ(contentOf(from), "source");
	// Had the move written through the link, the file it points to would have appeared here.
	EXPECT_FALSE(exists(folder + "/nowhere"));

	FNPath fresh(folder + "/moved", FPath::kFile);
	EXPECT_TRUE(fs.move(&source, &fresh, true));
	EXPECT_EQ(contentOf(folder + "/moved"), "source");
	// After a successful move the source object names the new place, so callers can go on using
	// it.
	EXPECT_EQ(source.getPosixText(), folder + "/moved");
	EXPECT_FALSE(Host::canOpenForReading(from.c_str()));
}

TEST_F(FNFileSystemTest, ChangeFileTypeKeepsPathWhenRenameFails)
{
	FNPath missing(folder + "/none.wav", FPath::kFile);
	FNPath other(folder + "/x.aif", FPath::kFile);
	// The path may take its new extension only if the item on disk was renamed too; otherwise
	// object and disk would disagree.
	EXPECT_FALSE(fs.changeFileType(&missing, &other));
	EXPECT_EQ(u8(missing.getName()), "none.wav");
}

TEST_F(FNFileSystemTest, WritableForOthersByTheirBits)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "giving a file to another user needs privileges";
	std::string path = place("theirs", "1");
	// Owner and group are now foreign to the process, which leaves the permission bits for others
	// as the ones that apply.
	ASSERT_EQ(::chown(path.c_str(), 54321, 54321), 0);
	FNPath item(path, FPath::kFile);
	// Others may write only with 0646, whose last digit holds the write bit. 0644 gives them
	// reading, and the group's write bit in 0664 does not help a process outside the group. The
	// answer follows the bits even though the privileged user running this could write in each
	// case.
	for(auto [mode, writable] : {std::pair{0644, false}, std::pair{0646, true}, std::pair{0664, false}})
	{
		ASSERT_EQ(::chmod(path.c_str(), mode_t(mode)), 0);
		EXPECT_EQ(fs.isWritable(&item), writable) << std::oct << mode;
	}
}

TEST_F(FNFileSystemTest, WritableBits)
{
	std::string path = place("w", "1");
	FNPath item(path, FPath::kFile);
	EXPECT_TRUE(fs.setWritable(&item, false));
	struct stat info;
	::stat(path.c_str(), &info);
	// The disk is asked directly, so the test does not depend on isWritable agreeing with
	// setWritable.
	EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
	EXPECT_TRUE(fs.setWritable(&item, true));
	EXPECT_TRUE(fs.isWritable(&item));
	EXPECT_EQ(fs.getFileSize(&item), 1);
}

TEST_F(FNFileSystemTest, ChangeFileTypeRenamesTheItem)
{
	place("song.wav", "x");
	FNPath song(folder + "/song.wav", FPath::kFile);
	// This path only lends its file type: no x.aif is ever created on disk.
	FNPath other(folder + "/x.aif", FPath::kFile);
	other.updateFileType(false);
	ASSERT_TRUE(fs.changeFileType(&song, &other));
	std::string renamed = song.getPosixText();
	// The exact new name is left open. What counts is that the path object moved away from the old
	// name and now names the existing file.
	EXPECT_NE(renamed, folder + "/song.wav");
	EXPECT_TRUE(exists(renamed));
	EXPECT_FALSE(exists(folder + "/song.wav"));
}

TEST_F(FNFileSystemTest, CreateOpenAndCloseStreams)
{
	// Nested: every missing folder of the file is made first.
	FNPath nested(folder + "/a/b/c.txt", FPath::kFile);
	int32 error = -1;
	FStream* stream = fs.createFile(&nested, 2, &error);
	ASSERT_NE(stream, nullptr);
	EXPECT_TRUE(Host::isDirectory((folder + "/a/b").c_str()));
	EXPECT_EQ(stream->writeRaw("hello", 5), 5);
	// Flushed first, so that the five bytes have left the buffer before the size is asked.
	stream->flush();
	EXPECT_EQ(fs.getStreamSize(stream), 5);
	EXPECT_TRUE(fs.closeFile(stream));
	EXPECT_EQ(contentOf(folder + "/a/b/c.txt"), "hello");

	// Unbuffered: a descriptor with the volume's block size, writes reach the file at once.
	FNPath direct(folder + "/direct.bin", FPath::kFile);
	// 0x22 is the 2 used above plus 0x20. Without a buffer there is no FILE behind the stream, so
	// getFile answers null.
	auto* file = dynamic_cast<FFileStream*>(fs.createFile(&direct, 0x22, nullptr));
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->getFile(), nullptr);
	EXPECT_GT(file->getBlockSize(), 0);
	EXPECT_EQ(file->writeRaw("0123456789", 10), 10);
	// Asked without a flush, unlike the buffered case: the ten bytes have to be in the file
	// already.
	EXPECT_EQ(fs.getStreamSize(file), 10);
	EXPECT_TRUE(fs.closeFile(file));

	for(int32 mode : {1, 0x21, 0x0A})
	{
		FStream* reader = fs.openFile(&direct, mode, nullptr);
		ASSERT_NE(reader, nullptr) << mode;
		// The request is for 16 bytes but the file has ten, so a short read returns the real
		// count. The zero fill leaves six zeros behind the data, which end the string compared
		// below.
		char buffer[16] = {};
		EXPECT_EQ(reader->readRaw(buffer, sizeof buffer), 10) << mode;
		EXPECT_EQ(std::string(buffer), "0123456789");
		EXPECT_TRUE(fs.closeFile(reader));
	}

	// Folders are no files: as folder paths and as file paths.
	FNPath dir(folder + "/a", FPath::kFolder);
	EXPECT_EQ(fs.openFile(&dir, 1, nullptr), nullptr);
	FNPath dirAsFile(folder + "/a", FPath::kFile);
	// Reset so that the code found afterwards comes from this call. POSIX lets a folder be opened
	// for reading, so the refusal needs an explicit check in the file system.
	error = 0;
	EXPECT_EQ(fs.openFile(&dirAsFile, 1, &error), nullptr);
	EXPECT_EQ(error, EISDIR);

	FNPath missing(folder + "/none", FPath::kFile);
	EXPECT_EQ(fs.openFile(&missing, 1, &error), nullptr);
	EXPECT_EQ(error, ENOENT);
	EXPECT_EQ(FNFileSystem::getErrorCode(error), FNFileSystem::kErrorNotFound);

	// A "file" URL reaches the same file.
	FUrl url(Testing::u16("file://" + folder + "/a/b/c.txt").c_str());
	FStream* byUrl = fs.openFile(&url, 1, nullptr);
	ASSERT_NE(byUrl, nullptr);
	EXPECT_EQ(fs.getStreamSize(byUrl), 5);
	fs.closeFile(byUrl);
}

TEST_F(FNFileSystemTest, CreatorCodeGoesIntoNewFiles)
{
	FNPath path(folder + "/typed.wav", FPath::kFile);
	path.updateFileType(false);
	// The code is state of the shared object. It is set just before the creation and reset right
	// after it, ahead of the first assertion that could leave the test early.
	fs.setCreatorCode(0x53574654);
	FStream* stream = fs.createFile(&path, 2, nullptr);
	fs.setCreatorCode(FNFileSystem::kNoCreatorCode);
	ASSERT_NE(stream, nullptr);
	fs.closeFile(stream);
	uint32_t type = 0, creator = 0;
	// Type and creator live in extended attributes, which not every file system keeps, so their
	// absence skips the test.
	if(!Host::readTypeAndCreator(path.getPosixText().c_str(), type, creator))
		GTEST_SKIP() << "no extended attributes here";
	EXPECT_EQ(creator, 0x53574654u);
	EXPECT_EQ(type, uint32_t(path.getFileType().getMacType()));
}

TEST_F(FNFileSystemTest, CopyFileOnDiskCancelAndReadErrors)
{
	// Four whole blocks of 65536 bytes and a short one of 100, 262244 in all, so the copy has to
	// handle a last block that is not full.
	std::string data = patternOf(4 * 65536 + 100);
	std::string from = place("big.bin", data);
	FNPath source(from, FPath::kFile);
	FNPath target(folder + "/copy.bin", FPath::kFile);

	// The returned path carries a reference for the caller, which is why each successful copy is
	// followed by a release.
	FPath* copied = fs.copyFileTo(&source, &target, nullptr, 0, false);
	ASSERT_NE(copied, nullptr);
	copied->release();
	EXPECT_EQ(contentOf(folder + "/copy.bin"), data);

	// Into a folder: the source's name inside it.
	FNPath into(folder + "/into", FPath::kFolder);
	ASSERT_TRUE(fs.createFolder(&into));
	copied = fs.copyFileTo(&source, &into, nullptr, 0, false);
	ASSERT_NE(copied, nullptr);
	copied->release();
	EXPECT_EQ(contentOf(folder + "/into/big.bin"), data);

	// Cancelled in the second block: no target is left.
	FNPath cancelled(folder + "/cancelled.bin", FPath::kFile);
	// One more than a block: the report after the first 65536 bytes stays below the limit, and the
	// next one sets the abort flag.
	NativeCancellingHook hook(65537);
	EXPECT_EQ(FFileSystem::copyFile(&fs, &source, &fs, &cancelled, &hook, false, nullptr), nullptr);
	EXPECT_FALSE(exists(folder + "/cancelled.bin"));

	// A real read error (the process's own memory map fails at address 0) fails the copy.
	FNPath unreadable("/proc/self/mem", FPath::kFile);
	FNPath partial(folder + "/partial.bin", FPath::kFile);
	EXPECT_EQ(FFileSystem::copyFile(&fs, &unreadable, &fs, &partial, nullptr, false, nullptr), nullptr);
	EXPECT_FALSE(exists(folder + "/partial.bin"));

	// An injected failure in the second block as well.
	FailingReadsFileSystem failing;
	EXPECT_EQ(FNFileSystem::instance(), &fs) << "a second object never replaces the process's one";
	// The target path is the one of the failed copy before; that copy left nothing behind, so any
	// file found afterwards would come from this call.
	EXPECT_EQ(FFileSystem::copyFile(&failing, &source, &failing, &partial, nullptr, false, nullptr), nullptr);
	EXPECT_FALSE(exists(folder + "/partial.bin"));

	// A write error that shows only when the last buffered block is flushed (the target is a
	// link to a device that is always full; the link, not the device, is removed).
	std::string small = place("small.bin", "a few bytes");
	std::string full = folder + "/full.bin";
	if(::access("/dev/full", W_OK) == 0 && ::symlink("/dev/full", full.c_str()) == 0)
	{
		FNPath smallSource(small, FPath::kFile), fullTarget(full, FPath::kFile);
		EXPECT_EQ(FFileSystem::copyFile(&fs, &smallSource, &fs, &fullTarget, nullptr, true, nullptr), nullptr);
		EXPECT_FALSE(exists(full));
		// Checks that the clean-up removed the link and did not follow it.
		EXPECT_TRUE(exists("/dev/full"));
	}
}

TEST_F(FNFileSystemTest, MoveAcrossVolumesCopiesThenDeletesAndKeepsSourceOnFailure)
{
	// A plain rename cannot cross volumes, so a second one is needed to reach the path that copies
	// and then deletes.
	std::string other = otherVolumeFolder(folder);
	if(other.empty())
		GTEST_SKIP() << "no second volume";
	// Three blocks, so a failure at the second read comes after one block was already copied and
	// the partial target has to be cleaned away.
	std::string data = patternOf(3 * 65536);
	std::string from = other + "/song.wav";
	std::ofstream(from) << data;
	FNPath source(from, FPath::kFile);

	// The copy fails in its second block: the source stays whole, no target is left.
	FailingReadsFileSystem failing;
	FNPath target(folder + "/song.wav", FPath::kFile);
	// move has to read through the virtual openFile for the injected failure to take effect.
	EXPECT_FALSE(failing.move(&source, &target, true));
	EXPECT_EQ(contentOf(from), data);
	EXPECT_FALSE(exists(folder + "/song.wav"));
	EXPECT_EQ(source.getPosixText(), from);

	EXPECT_TRUE(fs.move(&source, &target, true));
	EXPECT_EQ(contentOf(folder + "/song.wav"), data);
	// With the source deleted the scratch folder is empty, which the rmdir below needs to succeed.
	EXPECT_FALSE(exists(from));
	EXPECT_EQ(source.getPosixText(), folder + "/song.wav");
	::rmdir(other.c_str());
}

TEST_F(FNFileSystemTest, FileTimesAreLocalWithCreationFallingBack)
{
	const char* oldZone = std::getenv("TZ");
	// Copied at once, because changing the variable may invalidate the pointer from getenv.
	std::string saved = oldZone ? oldZone : "";
	::setenv("TZ", "UTC", 1);
	::tzset();
	std::string path = place("t", "1");
	// 2021-03-04 05:06:07 UTC
	struct timeval times[2] = {{1614834367, 0}, {1614834367, 0}};
	ASSERT_EQ(::utimes(path.c_str(), times), 0);
	FNPath item(path, FPath::kFile);
	// The stamp lies 18367 seconds after midnight: 5 hours are 18000, 6 minutes are 360, and 7
	// seconds remain. With the zone set to UTC, local and UTC readings agree.
	CmTime modified, created;
	ASSERT_TRUE(fs.getFileTimes(&item, &modified, &created));
	CmDate date;
	date.setFromTime(modified);
	EXPECT_EQ(date.getYear(), 2021u);
	EXPECT_EQ(date.getMonth(), 3u);
	EXPECT_EQ(date.getDay(), 4u);
	EXPECT_EQ(modified.getHour(), 5u);
	EXPECT_EQ(modified.getMinute(), 6u);
	EXPECT_EQ(modified.getSecond(), 7u);
	// utimes cannot set a creation time, so no exact value can be expected, only that some time
	// was found.
	EXPECT_NE(created.getSeconds(), 0u);
	// Both results are required here, whereas getItemInfo below accepts null for the times.
	EXPECT_FALSE(fs.getFileTimes(&item, &modified, nullptr));
	FNPath missing(folder + "/none", FPath::kFile);
	EXPECT_FALSE(fs.getFileTimes(&missing, &modified, &created));

	bool writable = false;
	int64 size = 0;
	EXPECT_TRUE(fs.getItemInfo(&item, nullptr, nullptr, &writable, &size));
	EXPECT_TRUE(writable);
	EXPECT_EQ(size, 1);
	// An unset zone has to become unset again: an empty TZ is not the same thing, since it selects
	// UTC.
	if(oldZone)
		::setenv("TZ", saved.c_str(), 1);
	else
		::unsetenv("TZ");
	::tzset();
}

TEST_F(FNFileSystemTest, TrashTwiceRenamesOnClash)
{
	const char* oldData = std::getenv("XDG_DATA_HOME");
	std::string saved = oldData ? oldData : "";
	::unsetenv("XDG_DATA_HOME");
	// With the variable unset the trash falls back to .local/share below the home folder, which
	// here is the one inside the temporary root.
	std::string trash = folder + "/home/.local/share/Trash";

	place("Song.wav", "one");
	FNPath first(folder + "/Song.wav", FPath::kFile);
	ASSERT_TRUE(fs.moveToTrash(&first));
	EXPECT_EQ(contentOf(trash + "/files/Song.wav"), "one");
	// The info file records where the item came from. The newline in the search text pins the end
	// of the path, so a longer path would not match.
	EXPECT_NE(contentOf(trash + "/info/Song.wav.trashinfo").find("Path=" + folder + "/Song.wav\n"), std::string::npos);

	// The second item of the name is renamed in its folder with the time of day, then moved.
	place("Song.wav", "two");
	FNPath second(folder + "/Song.wav", FPath::kFile);
	ASSERT_TRUE(fs.moveToTrash(&second));
	EXPECT_FALSE(exists(folder + "/Song.wav"));
	// The time of the rename cannot be foreseen, so the new name is taken from the path object,
	// which the move updated.
	std::string name = Testing::u8(second.getName());
	EXPECT_EQ(name.substr(0, 5), "Song ");
	EXPECT_EQ(name.substr(name.size() - 4), ".wav");
	int hour = -1, minute = -1, secondOfMinute = -1;
	// A result of 3 proves the three numbers but not the text after them, hence the separate check
	// of the ending above.
	EXPECT_EQ(std::sscanf(name.c_str(), "Song %d-%d-%d.wav", &hour, &minute, &secondOfMinute), 3) << name;
	EXPECT_EQ(contentOf(trash + "/files/" + name), "two");
	EXPECT_TRUE(exists(trash + "/info/" + name + ".trashinfo"));

	// A neighbour that already has the stamped name is never replaced: the trash move fails.
	place("Song.wav", "three");
	std::time_t now = std::time(nullptr);
	// The clock may tick between this loop and the trash move, so the names for the current second
	// and the two after it are occupied.
	for(int step = 0; step < 3; step++)
	{
		std::time_t when = now + step;
		std::tm local {};
		::localtime_r(&when, &local);
		char stamped[64];
		// The numbers have no leading zeros: 9:05:07 gives "Song 9-5-7.wav". The form has to equal
		// the one the file system builds, or there would be no clash.
		std::snprintf(stamped, sizeof stamped, "Song %d-%d-%d.wav", local.tm_hour, local.tm_min, local.tm_sec);
		place(stamped, "neighbour");
	}
	FNPath third(folder + "/Song.wav", FPath::kFile);
	EXPECT_FALSE(fs.moveToTrash(&third));
	EXPECT_EQ(contentOf(folder + "/Song.wav"), "three");
	// The failed attempt leaves the item and its path object with the original name.
	EXPECT_EQ(u8(third.getName()), "Song.wav");
	{
		std::tm local {};
		::localtime_r(&now, &local);
		char stamped[64];
		std::snprintf(stamped, sizeof stamped, "/Song %d-%d-%d.wav", local.tm_hour, local.tm_min, local.tm_sec);
		EXPECT_EQ(contentOf(folder + stamped), "neighbour");
	}

	FNPath missing(folder + "/none", FPath::kFile);
	EXPECT_FALSE(fs.moveToTrash(&missing));
	if(oldData)
		::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(FNFileSystemErrors, CodesAndTextsBySymbol)
{
	struct Case
	{
		int32 error, code;
		const char* text;
	};
	// A null text marks errors without a wording of their own; they share the code -2000 and show
	// the system's description.
	const Case cases[] = {
	    {0, 0, "No error occurred."},
	    {EPERM, -2006, "This operation is not allowed."},
	    {EACCES, -2006, "This operation is not allowed."},
	    {ENOENT, -2002, "The file/folder could not be found at this location."},
	    {EIO, -2001, "A reading/writing error occurred. This disk is not working normaly."},
	    {ENOSPC, -2004, "This disk is full."},
	    {EROFS, -2005, "This disk is read only."},
	    {ENAMETOOLONG, -2003, "This name is too long."},
	    // 63 is the other system's number for a long name; here it is something else.
	    {63, -2000, nullptr},
	    {EINVAL, -2000, nullptr},
	};
	// Pins the number this platform uses, so that the row with 63 really tests a different error.
	EXPECT_EQ(ENAMETOOLONG, 36);
	for(const Case& c : cases)
	{
		EXPECT_EQ(FNFileSystem::getErrorCode(c.error), c.code) << c.error;
		String text;
		FNFileSystem::getErrorText(c.error, text);
		std::string expected = c.text ? c.text : std::string("An unexpected error occurred. The system's description is: ") + std::strerror(c.error);
		EXPECT_EQ(u8(text), expected) << c.error;
	}
}

TEST_F(FNFileSystemTest, StreamErrorsAreReportedAsCodes)
{
	// Writing to a stream opened for reading fails with EBADF, an unexpected error.
	std::string path = place("r", "abc");
	FNPath item(path, FPath::kFile);
	auto* stream = dynamic_cast<FFileStream*>(fs.openFile(&item, 1, nullptr));
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(stream->getError(false), 0);
	// The wrong-way write may sit in a buffer, so the flush pushes it out. The read that follows
	// must not clear the recorded error.
	stream->writeRaw("x", 1);
	stream->flush();
	char buffer[4];
	stream->readRaw(buffer, 4);
	ASSERT_TRUE(stream->hasError());
	// With true the raw system number is returned, with false the file system's own code for it.
	// Before the first error the answer is 0.
	EXPECT_EQ(stream->getError(true), EBADF);
	EXPECT_EQ(stream->getError(false), -2000);
	fs.closeFile(stream);

	auto* full = dynamic_cast<FFileStream*>(fs.openFile(&item, 2, nullptr));
	ASSERT_NE(full, nullptr);
	full->close();
	EXPECT_TRUE(fs.closeFile(full)) << "closing a closed stream still answers true";
}

TEST_F(FNFileSystemTest, SizeTexts)
{
	struct Case
	{
		int64 size;
		int32 largest;
		const char* text;
	};
	// The second column is the largest unit allowed: 1 for bytes, 2 for KB, 3 for MB and 0 for no
	// limit. 1536 / 1024 gives "1.500 KB", but held to bytes it reads "1.536 Bytes". Exactly 1024
	// stays in bytes. Five GB held to KB is 5 * 1024 * 1024 = 5242880.
	const Case cases[] = {
	    {500, 0, "0.500 Bytes"},
	    {1024, 0, "1.024 Bytes"},
	    {1536, 0, "1.500 KB"},
	    {1536, 1, "1.536 Bytes"},
	    {3 * 1024 * 1024, 0, "3.000 MB"},
	    {5LL * 1024 * 1024 * 1024, 2, "5242880.000 KB"},
	    {5LL * 1024 * 1024 * 1024, 3, "5120.000 MB"},
	    {5LL * 1024 * 1024 * 1024, 0, "5.000 GB"},
	};
	std::string path = folder + "/sized";
	FNPath item(path, FPath::kFile);
	for(const Case& c : cases)
	{
		touch(path);
		// Growing a file by truncate normally leaves a hole, so even the 5 GB cases need hardly
		// any disk space.
		ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
		String text;
		ASSERT_TRUE(fs.getSizeText(&item, text, c.largest)) << c.size;
		EXPECT_EQ(u8(text), c.text) << c.size << " " << c.largest;
	}
	touch(path);
	// When no text can be made, the caller's string has to stay as it was.
	String untouched(u"keep");
	EXPECT_FALSE(fs.getSizeText(&item, untouched, 0));
	EXPECT_EQ(u8(untouched), "keep");
}

TEST_F(FNFileSystemTest, VolumesKindsAndSpace)
{
	FNPath here(folder, FPath::kFolder);
	uint64 free = 0, total = 0;
	EXPECT_TRUE(fs.getVolumeSpace(&here, &free, &total));
	EXPECT_GT(total, 0u);
	EXPECT_LE(free, total);
	FNPath missing(folder + "/none", FPath::kFile);
	// An item that does not exist is answered for the volume it would lie on.
	EXPECT_TRUE(fs.getVolumeSpace(&missing, &free, &total));
	FPath foreign(u"x", u"/", FPath::kFile);
	// A value other than 0 shows that the failing call really clears the total. The free space is
	// set to 0x7FFFFFFF instead of being left alone.
	total = 5;
	EXPECT_FALSE(fs.getVolumeSpace(&foreign, &free, &total));
	EXPECT_EQ(free, 0x7FFFFFFFu);
	EXPECT_EQ(total, 0u);

	FNPath proc("/proc/self", FPath::kFolder);
	EXPECT_EQ(fs.getDriveKind(&proc), 0);
	FNPath archive(u"kpxsound://lib/a.wav", FPath::kFile);
	EXPECT_EQ(fs.getDriveKind(&archive), 64);

	// The caller gets a reference to the root path. It is released further down, after the last
	// comparison that reads its text.
	FNPath* root = fs.getVolumeRoot(&missing);
	ASSERT_NE(root, nullptr);
	EXPECT_TRUE(fs.folderExists(root));
	String name;
	EXPECT_TRUE(fs.getVolumeName(&missing, name));
	EXPECT_FALSE(name.isEmpty());

	CmArray shown, hidden;
	// Owning arrays dispose of the paths that getVolumes puts into them.
	shown.setOwnership(CmContainer::kOwned);
	hidden.setOwnership(CmContainer::kOwned);
	fs.getVolumes(&shown, FNFileSystem::kAllShownDrives);
	fs.getVolumes(&hidden, FNFileSystem::kHiddenDrives);
	auto holds = [](CmArray& list, const std::string& posix) {
		for(int32 i = 0; i < list.count(); i++)
			if(static_cast<FNPath*>(list.at(i))->getPosixText() == posix)
				return true;
		return false;
	};
	// The two lists must not overlap: the test's own volume is in the shown list alone, the
	// kernel's /proc in the hidden one alone.
	EXPECT_TRUE(holds(shown, root->getPosixText()));
	EXPECT_FALSE(holds(hidden, root->getPosixText()));
	EXPECT_TRUE(holds(hidden, "/proc"));
	EXPECT_FALSE(holds(shown, "/proc"));
	root->release();

	struct Kind
	{
		int32 kind;
		const char* name;
	};
	// 0, 16 and 64 have no display name and give null, so a caller has to check the result before
	// making a string of it.
	for(Kind k : {Kind{2, "Harddisk"}, Kind{4, "Removable Drive"}, Kind{8, "Compact Disc"}, Kind{32, "Network Drive"},
	              Kind{0, nullptr}, Kind{64, nullptr}, Kind{16, nullptr}})
	{
		const char16* text = fs.getDriveKindName(k.kind);
		if(!k.name)
			EXPECT_EQ(text, nullptr) << k.kind;
		else
			EXPECT_EQ(u8(String(text)), k.name);
	}
}

TEST_F(FNFileSystemTest, VolumeIdentity)
{
	// Flags: the mount flags of the item's volume, those of its nearest folder for a missing
	// item, 0 for what is no local path.
	FNPath here(folder, FPath::kFolder);
	FNPath missing(folder + "/none/deeper", FPath::kFile);
	uint32 flags = fs.getVolumeFlags(&here);
	Host::VolumeFacts facts;
	ASSERT_TRUE(Host::volumeOfPath(folder, facts));
	// Compared with the facts the host layer reports on its own, so the test holds on read-only
	// and writable volumes alike.
	EXPECT_EQ((flags & ST_RDONLY) != 0, facts.readOnly);
	EXPECT_EQ(fs.getVolumeFlags(&missing), 0u);
	FPath foreign(u"x", u"/", FPath::kFile);
	EXPECT_EQ(fs.getVolumeFlags(&foreign), 0u);

	// Disk ids are the kernel's block-device names; the whole disk is the partition's parent in
	// the block-device tree, so that sda1 gives sda and nvme0n1p2 gives nvme0n1.
	CmString id;
	String whole;
	// Some volumes, such as memory or overlay file systems, have no block device. Both ids must
	// then be refused.
	if(facts.deviceName.empty())
	{
		EXPECT_FALSE(fs.getDiskId(&here, &id));
		EXPECT_FALSE(fs.getWholeDiskId(&here, whole));
	}
	else
	{
		// Asked through the item that does not exist, which has to lead to the same volume as its
		// nearest existing folder.
		ASSERT_TRUE(fs.getDiskId(&missing, &id));
		std::string name = id.getText8() ? id.getText8() : "";
		EXPECT_TRUE(exists("/sys/class/block/" + name)) << name;
		ASSERT_TRUE(fs.getWholeDiskId(&here, whole));
		std::string disk = u8(whole);
		EXPECT_TRUE(exists("/sys/class/block/" + disk)) << disk;
		// The kernel puts a "partition" entry into the folders of partitions only, so its absence
		// shows that the id names a whole disk.
		EXPECT_FALSE(exists("/sys/class/block/" + disk + "/partition")) << disk;
		// Either the volume sits directly on the disk, or its partition is a child folder of that
		// disk.
		EXPECT_TRUE(disk == name || exists("/sys/class/block/" + disk + "/" + name)) << disk << " " << name;
	}
	std::string memory = otherVolumeFolder(folder);
	if(!memory.empty())
	{
		FNPath shm(memory, FPath::kFolder);
		EXPECT_FALSE(fs.getDiskId(&shm, &id));
		EXPECT_FALSE(fs.getWholeDiskId(&shm, whole));
		EXPECT_FALSE(fs.isLargeFileLimited(&shm));
		::rmdir(memory.c_str());
	}
	FNPath archive(u"kpxsound://lib/a.wav", FPath::kFile);
	EXPECT_FALSE(fs.getDiskId(&archive, &id));
	EXPECT_FALSE(fs.getDiskId(&here, nullptr));

	// Large files: a volume that cannot be asked counts as limited.
	struct statfs volume;
	// The limit is checked only for file systems known to take files beyond 4 GB; other types
	// could rightly answer either way.
	ASSERT_EQ(::statfs(folder.c_str(), &volume), 0);
	if(volume.f_type == EXT4_SUPER_MAGIC || volume.f_type == TMPFS_MAGIC || volume.f_type == XFS_SUPER_MAGIC ||
	   volume.f_type == BTRFS_SUPER_MAGIC)
	{
		EXPECT_FALSE(fs.isLargeFileLimited(&here));
	}
	// Unlike the space query, this one does not move up to an existing folder, so an absent item
	// counts as limited.
	EXPECT_TRUE(fs.isLargeFileLimited(&missing));
	EXPECT_TRUE(fs.isLargeFileLimited(&foreign));
}

TEST_F(FNFileSystemTest, PathTests)
{
	// Null and absent items count as hidden, so a caller that filters by this leaves them out.
	EXPECT_TRUE(fs.isHidden(nullptr));
	place("visible", "");
	place(".invisible", "");
	FNPath visible(folder + "/visible", FPath::kFile), invisible(folder + "/.invisible", FPath::kFile),
	    missing(folder + "/none", FPath::kFile);
	EXPECT_FALSE(fs.isHidden(&visible));
	EXPECT_TRUE(fs.isHidden(&invisible));
	EXPECT_TRUE(fs.isHidden(&missing));

	struct Case
	{
		const char16* folderText;
		bool absolute;
	};
	for(Case c : {Case{u"../x/", false}, Case{u"/Users/", true}, Case{u"", false}, Case{u"kpxsound://lib/", true},
	              Case{u"x/", false}})
	{
		FPath path(u"a", c.folderText, FPath::kFile);
		EXPECT_EQ(fs.isAbsolutePath(&path), c.absolute) << u8(String(c.folderText));
	}
	EXPECT_TRUE(fs.isRootText(u"/"));
	EXPECT_FALSE(fs.isRootText(u"/x"));
	EXPECT_FALSE(fs.isRootText(nullptr));

	EXPECT_TRUE(fs.isAcceptedPath(nullptr));
	FPath vfsMedia(u"a.mxf", u"vfs://x/", FPath::kFile), vfsOther(u"a.wav", u"vfs://x/", FPath::kFile);
	EXPECT_FALSE(fs.isAcceptedPath(&vfsMedia));
	EXPECT_TRUE(fs.isAcceptedPath(&vfsOther));
	EXPECT_TRUE(fs.isAcceptedPath(&visible));
}

class FNFileSystemFolders : public FNFileSystemTest
{
protected:
	// Folders end with "/"; everything else is a file holding its own name.
	void build(std::initializer_list<const char*> items)
	{
		for(const char* item : items)
		{
			std::string path = folder + "/" + item;
			// Cutting at the last slash serves both kinds: "a/f" makes a, and "a/b/" makes a/b
			// itself. Parents come first, since place creates none.
			Host::makeFolders(path.substr(0, path.rfind('/')));
			if(path.back() != '/')
				place(item, item);
		}
	}
	// Every item below a folder, folders with a trailing "/", sorted.
	std::vector<std::string> listing(const std::string& below)
	{
		std::vector<std::string> items;
		std::string root = folder + "/" + below;
		// A std::function, because the lambda has to call itself by name for the folders below.
		std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& at, const std::string& prefix) {
			DIR* dir = ::opendir(at.c_str());
			if(!dir)
				return;
			while(dirent* entry = ::readdir(dir))
			{
				std::string name = entry->d_name;
				if(name == "." || name == "..")
					continue;
				if(Host::isDirectory((at + "/" + name).c_str()))
				{
					items.push_back(prefix + name + "/");
					walk(at + "/" + name, prefix + name + "/");
				}
				else
					items.push_back(prefix + name);
			}
			::closedir(dir);
		};
		walk(root, "");
		// readdir gives no fixed order, so sorting makes the lists comparable.
		std::sort(items.begin(), items.end());
		return items;
	}
	using Items = std::vector<std::string>;
};

TEST_F(FNFileSystemFolders, CopyFolderStructureIntoItself)
{
	build({"a/x/y/", "a/z/", "a/f", "a/b/"});
	FNPath a(folder + "/a", FPath::kFolder), b(folder + "/a/b", FPath::kFolder);
	// The target lies inside the source. The walk must not enter b, or it would copy its own
	// output again and again. The file f is left out because only folders are copied.
	EXPECT_TRUE(fs.copyFolderStructure(&a, &b));
	EXPECT_EQ(listing("a/b"), (Items{"x/", "x/y/", "z/"}));
}

TEST_F(FNFileSystemFolders, CopyFolderByDepth)
{
	build({"src/top", "src/one/first", "src/one/two/second", "src/one/two/three/third"});
	struct Case
	{
		int32 depth;
		Items expected;
	};
	// Depth 0 takes just the files at the top, 1 goes one folder down, and -1 has no limit. At
	// depth 1 the deeper folder two is left out altogether, not created empty.
	const Case cases[] = {
	    {0, {"top"}},
	    {1, {"one/", "one/first", "top"}},
	    {-1, {"one/", "one/first", "one/two/", "one/two/second", "one/two/three/", "one/two/three/third", "top"}},
	};
	FNPath source(folder + "/src", FPath::kFolder);
	for(const Case& c : cases)
	{
		std::string name = "dst" + std::to_string(c.depth);
		FNPath target(folder + "/" + name, FPath::kFolder);
		ASSERT_TRUE(fs.createFolder(&target));
		EXPECT_TRUE(fs.copyFolder(&source, &target, c.depth, false)) << c.depth;
		EXPECT_EQ(listing(name), c.expected) << c.depth;
	}
	// build gives each file its own name as content, so this shows that the right bytes arrived,
	// not just an item of the right name.
	EXPECT_EQ(contentOf(folder + "/dst-1/one/two/second"), "src/one/two/second");
}

TEST_F(FNFileSystemFolders, RemoveEmptyFoldersAndEmptiness)
{
	build({"e/a/b/", "e/c/", "e/keep/d/", "e/keep/d/file"});
	FNPath e(folder + "/e", FPath::kFolder), keep(folder + "/e/keep/d", FPath::kFolder);
	EXPECT_FALSE(fs.isFolderEmpty(&e));
	// The answer is false because a file keeps part of the tree, yet the empty branches a and c
	// are still removed.
	EXPECT_FALSE(fs.removeEmptyFolders(&e));
	EXPECT_EQ(listing("e"), (Items{"keep/", "keep/d/", "keep/d/file"}));

	build({"only/a/b/", "only/c/", "only/.hidden/"});
	FNPath only(folder + "/only", FPath::kFolder);
	// a goes only because a/b was removed before it. The top folder itself stays, now empty.
	EXPECT_TRUE(fs.removeEmptyFolders(&only));
	EXPECT_EQ(listing("only"), Items{});
	EXPECT_TRUE(fs.isFolderEmpty(&only));
	build({"only/.dot"});
	EXPECT_FALSE(fs.isFolderEmpty(&only)) << "hidden items count";
}

// Lives outside the test so that a callback without captures can count in it.
int idleCalls = 0;

TEST_F(FNFileSystemFolders, FindAllAndMatchNameCase)
{
	// Covers a different spelling, Song.wav, which must not match, and a folder named song.wav,
	// which must.
	build({"t/song.wav", "t/a/song.wav", "t/a/Song.wav", "t/a/b/song.wav/", "t/c/"});
	FNPath top(folder + "/t", FPath::kFolder);
	CmArray found;
	found.setOwnership(CmContainer::kOwned);
	idleCalls = 0;
	FNFileSystem::setIdleCallback([] { idleCalls++; });
	EXPECT_TRUE(fs.findAll(u"song.wav", &top, &found));
	// Cleared before the results are checked, so later tests do not call into this one's counter.
	FNFileSystem::setIdleCallback(nullptr);
	std::vector<std::string> paths;
	// The 3 skips "/t/" after the root, leaving paths relative to the searched folder.
	for(int32 i = 0; i < found.count(); i++)
		paths.push_back(static_cast<FNPath*>(found.at(i))->getPosixText().substr(folder.size() + 3));
	std::sort(paths.begin(), paths.end());
	EXPECT_EQ(paths, (Items{"a/b/song.wav", "a/song.wav", "song.wav"}));
	// The folders are t, a, a/b, a/b/song.wav and c: a folder that matches is itself searched too.
	EXPECT_EQ(idleCalls, 5) << "once per searched folder";

	CmArray none;
	EXPECT_FALSE(fs.findAll(u"missing", &top, &none));

	// Only the case differs from the folder on disk, and the path object is corrected to the real
	// spelling.
	FNPath loose(folder + "/t/C", FPath::kFolder);
	EXPECT_TRUE(fs.matchNameCase(&loose));
	EXPECT_EQ(u8(loose.getName()), "c");
	FNPath absent(folder + "/t/nothing", FPath::kFile);
	EXPECT_FALSE(fs.matchNameCase(&absent));
}

TEST(FNFileSystemVolumes, BroadcastOnlyMountMessages)
{
	FNFileSystem& fs = *FNFileSystem::instance();
	FMessenger* messenger = FMessenger::instance();
	ASSERT_NE(messenger, nullptr);
	// Serves merely as an object to receive messages; nothing of that name has to exist.
	FNPath receiver("/listener", FPath::kFile);
	FNPath root("/media/disk", FPath::kFolder);
	EXPECT_TRUE(fs.addVolumeListener(&receiver));
	EXPECT_FALSE(fs.broadcastVolumeChange("VolOther", &root));
	EXPECT_FALSE(messenger->hasMessages(&receiver, nullptr));
	EXPECT_TRUE(fs.broadcastVolumeChange("VolMount", &root));
	EXPECT_TRUE(messenger->hasMessages(&receiver, "VolMount"));
	// Empties the queue, so that the check after the unmount cannot see the earlier mount message.
	messenger->removeMessages(&receiver);
	EXPECT_TRUE(fs.removeVolumeListener(&receiver));
	EXPECT_FALSE(fs.removeVolumeListener(&receiver));
	// The broadcast succeeds without listeners; the result tells that the message was a known one,
	// not that somebody received it.
	EXPECT_TRUE(fs.broadcastVolumeChange("VolUnmount", &root));
	EXPECT_FALSE(messenger->hasMessages(&receiver, nullptr));

	// Starting twice is harmless, and the last call leaves the process without a mount watch.
	EXPECT_TRUE(fs.watchMounts(true));
	EXPECT_TRUE(fs.watchMounts(true));
	EXPECT_FALSE(fs.watchMounts(false));
}

TEST_F(FNFileSystemTest, RelativeLinksResolveFromTheirOwnFolder)
{
	place("target.txt", "t");
	ASSERT_TRUE(Host::makeFolder((folder + "/sub").c_str()));
	std::string link = folder + "/sub/link";
	FNPath target(folder + "/sub/../target.txt", FPath::kFile), linkPath(link, FPath::kFile);
	ASSERT_EQ(::symlink("../target.txt", link.c_str()), 0);
	EXPECT_TRUE(fs.isSymbolicLink(&linkPath));
	String text;
	// Reading gives the stored text as it is, still relative; turning it into a usable path is the
	// task of resolveLink.
	EXPECT_TRUE(fs.readSymbolicLink(&linkPath, text));
	EXPECT_EQ(u8(text), "../target.txt");

	// The working folder holds no target.txt: only the link's folder makes the text right.
	char saved[4096];
	ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
	ASSERT_EQ(::chdir((folder + "/home").c_str()), 0);
	// An EXPECT, not an ASSERT, so that the working folder is restored even when this fails.
	EXPECT_TRUE(fs.resolveLink(&linkPath));
	EXPECT_EQ(::chdir(saved), 0);
	EXPECT_EQ(contentOf(linkPath.getPosixText()), "t");
	EXPECT_NE(linkPath.getPosixText(), link);

	FNPath plain(folder + "/target.txt", FPath::kFile);
	// An ordinary file is not a link, so there is nothing to resolve and the answer is false.
	EXPECT_FALSE(fs.resolveLink(&plain));
	FNPath madeLink(folder + "/made", FPath::kFile);
	EXPECT_TRUE(fs.makeSymbolicLink(&plain, &madeLink));
	EXPECT_EQ(contentOf(folder + "/made"), "t");
	EXPECT_FALSE(fs.canMakeAlias(&plain, &madeLink));
}

// A link's target text is read whole, up to the longest the system stores (one byte short of
// PATH_MAX), and the link resolves to it: a text cut to a buffer would name another item.
TEST_F(FNFileSystemTest, LinkTargetsAreReadWholeUpToTheSystemsLimit)
{
	// 1023 and 1024 lie on either side of a 1024-byte buffer with its end mark. PATH_MAX counts
	// the closing zero, so the longest text is one byte shorter.
	for(size_t bytes : {size_t(1023), size_t(1024), size_t(PATH_MAX - 1)})
	{
		SCOPED_TRACE(bytes);
		const std::string target = Testing::pathOfLength(folder + "/deep" + std::to_string(bytes), bytes, "target.txt");
		// A path of any other length would test a different boundary, so the loop stops here if
		// the helper missed it.
		ASSERT_EQ(target.size(), bytes);
		touch(target, "deep");
		const std::string link = folder + "/link" + std::to_string(bytes);
		ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
		FNPath linkPath(link, FPath::kFile);
		String text;
		ASSERT_TRUE(fs.readSymbolicLink(&linkPath, text));
		EXPECT_EQ(u8(text), target);
		EXPECT_TRUE(fs.resolveLink(&linkPath));
		// The path itself is compared, since a shortened text could still name some existing item.
		EXPECT_EQ(linkPath.getPosixText(), target);
	}
}

} // namespace
} // namespace Quillmark
