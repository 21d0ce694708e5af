/*
 * Tests native folder listing on real files in a temporary root, from the single-folder iterator
 * through the folder walker and countEntries to the plug-in interface. list gathers a listing into
 * a map keyed by entry name, so its callers do not depend on the order in which the system returns
 * entries. An entry carries a composed name for display as well as the exact bytes of its path on
 * disk, and several tests check that both survive copying and renaming.
 */
#include "files/FNFileIterator.h"

#include "files/FNFileSystem.h"
#include "files/FNFolderWalker.h"
#include "files/FNPath.h"
#include "files/IFileIteratorImpl.h"
#include "base/ClassFactory.h"
#include "base/CmString.h"
#include "files/tests/FilesTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {
namespace {

using Testing::u8;

// "é" as a letter and a combining accent, the way some systems store names.
const std::string kDecomposed = "e\xCC\x81";
// The same letter as a single code point, U+00E9: two bytes against the three of kDecomposed, so
// the two spellings are different names to a byte-wise file system.
const std::string kComposed = "\xC3\xA9";

struct Seen
{
	uint16 type;
	bool hidden;
	uint32 size;
	std::string extension;
	std::string posix;
};

class FNFileIteratorTest : public Testing::TemporaryRoot
{
protected:
	std::map<std::string, Seen> list(const std::string& path, bool skipFileTypes = false)
	{
		std::map<std::string, Seen> seen;
		FNPath dir(path, FPath::kFolder);
		FFileIterator* iterator = FNFileSystem::instance()->createIterator(&dir, false, skipFileTypes);
		EXPECT_NE(iterator, nullptr);
		if(!iterator)
			return seen;
		while(FPath* entry = iterator->next())
		{
			// The cast is valid because the iterator comes from FNFileSystem, whose entries are
			// FNPath objects.
			auto* native = static_cast<FNPath*>(entry);
			// Callers keep copies of entries; the size must travel with them.
			FNPath kept(*native);
			// Entries whose names compose to the same text would share one key here, the later
			// replacing the earlier.
			seen[u8(entry->getName())] = Seen{uint16(entry->getPathType()), !entry->isVisible(), kept.getEntrySize(),
			                                  u8(entry->peekFileType().getExtension()), native->getPosixText()};
		}
		iterator->release();
		return seen;
	}
};

TEST_F(FNFileIteratorTest, EntriesCarryKindSizeAndFlags)
{
	std::string dir = folder + "/list";
	mkdir(dir.c_str(), 0755);
	touch(dir + "/Song.WAV", "12345");
	touch(dir + "/.profile", "x");
	touch(dir + "/my song.mix final");
	mkdir((dir + "/sub").c_str(), 0755);
	mkdir((dir + "/Synth.bundle").c_str(), 0755);
	mkdir((dir + "/.hiddenDir").c_str(), 0755);
	// Both links must be listed as links, whether the target is a folder or does not exist, so the
	// listing may not follow them to find the kind.
	symlink("sub", (dir + "/toSub").c_str());
	symlink("nowhere", (dir + "/dangling").c_str());
	// A pipe is neither file, folder nor link. It is absent from the expected names below, so the
	// listing has to leave it out.
	mkfifo((dir + "/pipe").c_str(), 0644);
	// A sparse file just above 4 GiB: the listing keeps the low 32 bits of its size.
	int big = ::open((dir + "/big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
	// ftruncate sets the length without writing data. The size check is left out where the file
	// system refuses such a length; otherwise 2^32 + 7 keeps 7 in its low 32 bits.
	bool sparse = big >= 0 && ftruncate(big, (int64(1) << 32) + 7) == 0;
	if(big >= 0)
		::close(big);

	std::map<std::string, Seen> seen = list(dir);
	std::set<std::string> names;
	for(auto& [name, info] : seen)
		names.insert(name);
	std::set<std::string> expected{"Song.WAV", ".profile", "my song.mix final", "sub", "Synth.bundle",
	                               ".hiddenDir", "toSub", "dangling", "big.bin"};
	EXPECT_EQ(names, expected);

	struct Case
	{
		const char* name;
		uint16 type;
		bool hidden;
		const char* extension;
	};
	const Case cases[] = {
	    {"Song.WAV", FPath::kFile, false, "wav"},      {".profile", FPath::kFile, true, "profile"},
	    {"sub", FPath::kFolder, false, ""},            {"Synth.bundle", FPath::kPackage, false, "bundle"},
	    {".hiddenDir", FPath::kFolder, true, ""},      {"toSub", FPath::kLink, false, "???"},
	    {"dangling", FPath::kLink, false, "???"},      {"big.bin", FPath::kFile, false, "bin"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(seen.count(c.name));
		EXPECT_EQ(seen[c.name].type, c.type);
		EXPECT_EQ(seen[c.name].hidden, c.hidden);
		EXPECT_EQ(seen[c.name].extension, c.extension);
		EXPECT_EQ(seen[c.name].posix, dir + "/" + c.name);
	}
	EXPECT_EQ(seen["Song.WAV"].size, 5u);
	if(sparse)
		EXPECT_EQ(seen["big.bin"].size, 7u);
}

TEST_F(FNFileIteratorTest, DecomposedNamesAreComposedYetReachable)
{
	// A folder and a file inside it, both stored decomposed on disk.
	std::string dir = folder + "/caf" + kDecomposed;
	mkdir(dir.c_str(), 0755);
	touch(dir + "/r" + kDecomposed + "sum" + kDecomposed + ".txt", "abc");

	std::map<std::string, Seen> top = list(folder);
	ASSERT_TRUE(top.count("caf" + kComposed));
	EXPECT_EQ(top["caf" + kComposed].posix, dir);

	FNFileSystem& fs = *FNFileSystem::instance();
	// The tree holds a single plain file, so the loop assigns this once. The heap copy outlives
	// the walker's own entry and is released at the end.
	FNPath* found = nullptr;
	FNPath root(folder, FPath::kFolder);
	FNFolderWalker walker(&root);
	while(FPath* entry = walker.next())
		if(entry->isPlainFile())
			found = new FNPath(*entry);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(u8(found->getName()), "r" + kComposed + "sum" + kComposed + ".txt");
	EXPECT_EQ(u8(found->getFolder()), folder + "/caf" + kComposed + "/");
	// Where names are compared byte by byte, the composed text does not exist on disk, so this
	// succeeds only through the stored bytes that the copy carries along.
	EXPECT_TRUE(fs.fileExists(found));
	EXPECT_EQ(fs.getFileSize(found), 3);
	// A renamed copy still reaches its folder through the folder's bytes.
	FNPath sibling(*found);
	sibling.setName(u"new.txt");
	EXPECT_EQ(sibling.getPosixText(), dir + "/new.txt");
	found->release();
}

TEST_F(FNFileIteratorTest, CursorEmptyAndMissingFolders)
{
	std::string empty = folder + "/empty";
	mkdir(empty.c_str(), 0755);
	EXPECT_TRUE(list(empty).empty());
	// list also expects a non-null iterator, so a missing folder gives an iterator without entries
	// rather than null.
	EXPECT_TRUE(list(folder + "/missing").empty());

	touch(empty + "/a");
	touch(empty + "/b");
	FNPath dir(empty, FPath::kFolder);
	FNFileIterator iterator(&dir, false, true);
	// current looks ahead to the entry that next will return and does not consume it: two further
	// calls of next still succeed for the two files.
	FPath* first = iterator.current();
	ASSERT_NE(first, nullptr);
	std::string firstName = u8(first->getName());
	EXPECT_EQ(u8(iterator.current()->getName()), firstName);
	ASSERT_NE(iterator.next(), nullptr);
	ASSERT_NE(iterator.next(), nullptr);
	EXPECT_EQ(iterator.next(), nullptr);
	EXPECT_EQ(iterator.current(), nullptr);
	iterator.reset();
	ASSERT_NE(iterator.next(), nullptr);
	// After one next, current already shows the second entry, so its name differs from the first.
	EXPECT_EQ(u8(iterator.current()->getName()) != firstName, true);

	// An entry that disappears after the folder was read is skipped.
	iterator.reset();
	// The name was read before the file was removed, and reset does not bring it back as an entry:
	// one of the two remains.
	unlink((empty + "/" + firstName).c_str());
	int count = 0;
	while(iterator.next())
		count++;
	EXPECT_EQ(count, 1);
}

TEST_F(FNFileIteratorTest, WalkerEntersPlainFoldersOnly)
{
	std::string top = folder + "/top";
	// Parents come before their children, because mkdir creates one level at a time.
	for(const char* sub : {"", "/a", "/a/deep", "/b", "/.hidden", "/Kit.bundle"})
		mkdir((top + sub).c_str(), 0755);
	touch(top + "/a/deep/one");
	touch(top + "/b/two");
	touch(top + "/.hidden/secret");
	touch(top + "/Kit.bundle/inside");
	// If the walker followed this link, "two" would turn up a second time as "/linkToB/two".
	symlink((top + "/b").c_str(), (top + "/linkToB").c_str());

	FNPath start(top, FPath::kFolder);
	FNFolderWalker walker(&start);
	std::vector<std::string> seen;
	while(FPath* entry = walker.next())
		seen.push_back(u8(entry->getFullText()).substr(top.size()));
	// A multiset, so that an entry delivered twice is noticed while the order of siblings stays
	// open. The hidden folder and the bundle are expected themselves, but "secret" and "inside"
	// are not, as the walker does not enter either.
	std::multiset<std::string> got(seen.begin(), seen.end());
	std::multiset<std::string> expected{"/a", "/a/deep", "/a/deep/one", "/b", "/b/two", "/.hidden", "/Kit.bundle", "/linkToB"};
	EXPECT_EQ(got, expected);
	// Depth first: everything below a folder comes before the next folder of its level is
	// entered, so "/a/deep/one" directly follows "/a/deep".
	auto deep = std::find(seen.begin(), seen.end(), "/a/deep");
	ASSERT_NE(deep, seen.end());
	// Makes sure there is a following element before it is read.
	ASSERT_NE(deep + 1, seen.end());
	EXPECT_EQ(*(deep + 1), "/a/deep/one");

	// reset starts over; a root that vanished is dropped.
	walker.reset();
	int again = 0;
	while(walker.next())
		again++;
	EXPECT_EQ(again, 8);
	FNPath gone(folder + "/gone", FPath::kFolder);
	// The new root takes part from the next reset. As the folder was never created it adds
	// nothing, not even itself, and the count stays at 8.
	walker.addRoot(&gone);
	walker.reset();
	again = 0;
	while(walker.next())
		again++;
	EXPECT_EQ(again, 8);
}

TEST_F(FNFileIteratorTest, CountEntriesUsesTheListing)
{
	std::string top = folder + "/count";
	mkdir(top.c_str(), 0755);
	mkdir((top + "/sub").c_str(), 0755);
	touch(top + "/one", "1");
	touch(top + "/two", "22");
	touch(top + "/sub/three", "333");
	FNPath dir(top, FPath::kFolder);
	FNFileSystem& fs = *FNFileSystem::instance();
	int64 total = 0;
	// Three files of 1, 2 and 3 bytes give the total of 6. Counting folders adds sub, and without
	// recursion "three" drops out: 4, 2 and 3 below.
	EXPECT_EQ(fs.countEntries(&dir, false, true, &total), 3);
	EXPECT_EQ(total, 6);
	EXPECT_EQ(fs.countEntries(&dir, true, true, nullptr), 4);
	EXPECT_EQ(fs.countEntries(&dir, false, false, nullptr), 2);
	EXPECT_EQ(fs.countEntries(&dir, true, false, nullptr), 3);
}

TEST_F(FNFileIteratorTest, PlugInIteratorInterface)
{
	std::string top = folder + "/plug";
	mkdir(top.c_str(), 0755);
	touch(top + "/only.txt");
	FUnknown* made = ClassFactory::instance()->createByCID(IFileIterator::iid);
	ASSERT_NE(made, nullptr);
	IFileIterator* iterator = static_cast<IFileIterator*>(made);
	// Before a successful open, reset reports the missing folder and next just returns null.
	EXPECT_EQ(iterator->reset(), ResultNotInitialized);
	EXPECT_EQ(iterator->next(), nullptr);
	EXPECT_EQ(iterator->open(nullptr, false), ResultInvalidArgument);
	CmString notAPath;
	// A live object of another class arrives under an IPath pointer, so open can refuse it only by
	// finding out what the object is; a null check is not enough.
	EXPECT_EQ(iterator->open(reinterpret_cast<IPath*>(static_cast<IDependent*>(&notAPath)), false), ResultInvalidArgument);

	FNPath dir(top, FPath::kFolder);
	EXPECT_EQ(iterator->open(dir.asIPath(), false), ResultOk);
	IPath* entry = iterator->next();
	ASSERT_NE(entry, nullptr);
	char16 name[IPath::kPathBufferSize] = {};
	entry->getName(name);
	EXPECT_EQ(u8(ConstString(name)), "only.txt");
	EXPECT_EQ(iterator->next(), nullptr);
	// Reaching the end does not close the iterator: reset makes the same folder available again
	// without another open.
	EXPECT_EQ(iterator->reset(), ResultOk);
	EXPECT_NE(iterator->next(), nullptr);
	iterator->release();
}

} // namespace
} // namespace Quillmark

namespace Quillmark {
namespace {

TEST_F(FNFileIteratorTest, EntriesTooLongForAPathAreSkippedNotTheRest)
{
	// Deep enough that a 250-byte name makes the path longer than the system takes: the entry
	// is made from inside its folder.
	std::string deep = folder;
	// Each round adds 61 characters, so deep ends between PATH_MAX - 200 and PATH_MAX - 140. A
	// slash and 250 letters then exceed the limit by at least 51, while "/short" still fits.
	while(deep.size() < PATH_MAX - 200)
	{
		deep += "/" + std::string(60, 'd');
		mkdir(deep.c_str(), 0755);
	}
	char saved[PATH_MAX];
	// The working directory belongs to the whole process, so it is saved here and restored before
	// the listing starts.
	ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
	ASSERT_EQ(chdir(deep.c_str()), 0);
	touch(std::string(250, 'n'));
	ASSERT_EQ(chdir(saved), 0);
	touch(deep + "/short");
	std::map<std::string, Seen> seen = list(deep);
	// The overlong entry is passed over and the listing goes on, whichever of the two the system
	// returns first.
	EXPECT_EQ(seen.size(), 1u);
	EXPECT_TRUE(seen.count("short"));
}

} // namespace
} // namespace Quillmark
