/*
 * Exercises what FilesystemBase builds on top of a concrete filesystem: globbing, kind checks,
 * emptiness, absolute paths and the default monitor. A fake filesystem stands below it, and the
 * tests fill it with items, set its working directory and switch its listing to fail. Errors
 * travel as Result values, so a test first asks whether there is a result and only then looks at
 * the value or the error. The end of the file checks Iterator against a scripted list and the
 * helpers that take path text apart.
 */
#include "files/fs/FilesystemBase.h"
#include "files/fs/IMonitor.h"
#include "files/fs/Iterator.h"
#include "files/fs/PathText.h"
#include "files/tests/FsFakeFilesystem.h"

#include <gtest/gtest.h>

#include <set>

namespace Quillmark::FS {

using Testing::FakeFilesystem;
using Testing::P;

namespace {

// Reduces entries to their bare names in a set, so the comparison depends neither on the listing
// order nor on the folder. Duplicates collapse too; a test that cares about the number of entries
// has to look at the vector.
std::set<Core::String> names(const std::vector<DirectoryEntry>& entries)
{
	std::set<Core::String> result;
	for(const DirectoryEntry& entry : entries)
		result.insert(pathFileName(entry.path.text()));
	return result;
}

} // namespace

TEST(FsResult, SuccessReadsAsSystemCodeZero)
{
	Result<void> ok;
	EXPECT_TRUE(ok.hasValue());
	EXPECT_EQ(ok.error().code.value(), 0);
	// Error categories are told apart by address, hence the comparison of pointers.
	EXPECT_EQ(&ok.error().code.category(), &std::system_category());
	EXPECT_TRUE(ok.error().message.empty());

	Result<int> failed = genericError(1, ErrorText::noMonitor);
	EXPECT_FALSE(failed);
	EXPECT_EQ(failed.error().code, std::error_code(1, std::generic_category()));
	// A failed Result still has a readable value, the default one of its type, here 0. Reading it
	// does not reveal the failure.
	EXPECT_EQ(failed.value(), 0);
}

TEST(FsFilesystemBase, GlobTranslatesWildcards)
{
	FakeFilesystem fs;
	for(const char8* name : {"a.txt", ".txt", "atxt", "file1.txt", "file10.txt", "a", "b", "aab", "cab", "ab"})
		fs.add(Core::String("/d/") + name, FileType::regular);

	struct Case
	{
		const char8* pattern;
		std::set<Core::String> expected;
	};
	// '*' also matches nothing, which lets ".txt" in, and "atxt" stays out because the dot is
	// literal. '?' takes exactly one character, so "file10.txt" fails. "a+b" means one or more 'a'
	// and then 'b'; "cab" is out because the match has to start at the first character.
	const Case cases[] = {
	    {"*.txt", {"a.txt", ".txt", "file1.txt", "file10.txt"}},
	    {"file?.txt", {"file1.txt"}},
	    {"[!a]*", {".txt", "file1.txt", "file10.txt", "b", "cab"}},
	    // No escaping beyond the dot: '+' keeps its repetition meaning.
	    {"a+b", {"aab", "ab"}},
	};
	for(const Case& test : cases)
	{
		Result<std::vector<DirectoryEntry>> matched = fs.glob(P("/d"), test.pattern, IterationOption::none);
		ASSERT_TRUE(matched) << test.pattern;
		EXPECT_EQ(names(matched.value()), test.expected) << test.pattern;
	}

	// Whole names only.
	Result<std::vector<DirectoryEntry>> whole = fs.globRegEx(P("/d"), "ab", IterationOption::none);
	ASSERT_TRUE(whole);
	// "aab" and "cab" contain "ab" as well, but a partial match is not enough.
	EXPECT_EQ(names(whole.value()), std::set<Core::String>{"ab"});
}

TEST(FsFilesystemBase, InvalidPatternIsAnError)
{
	FakeFilesystem fs;
	fs.add("/d/a", FileType::regular);
	// The opening brackets are never closed and keep their special meaning through the wildcard
	// translation, so no expression can be built. The caller gets that as an error value.
	for(const char8* pattern : {"[", "a(", "*{"})
	{
		Result<std::vector<DirectoryEntry>> matched = fs.glob(P("/d"), pattern, IterationOption::none);
		ASSERT_FALSE(matched) << pattern;
		EXPECT_EQ(matched.error().code, std::make_error_code(std::errc::invalid_argument));
		EXPECT_EQ(matched.error().message, ErrorText::invalidPattern);
	}
	EXPECT_FALSE(fs.globRegEx(P("/d"), "(", IterationOption::none));
}

TEST(FsFilesystemBase, GlobRecursiveAndListingFailure)
{
	FakeFilesystem fs;
	fs.add("/d/x.txt", FileType::regular);
	fs.add("/d/sub", FileType::directory);
	fs.add("/d/sub/y.txt", FileType::regular);

	Result<std::vector<DirectoryEntry>> flat = fs.glob(P("/d"), "*.txt", IterationOption::none);
	ASSERT_TRUE(flat);
	EXPECT_EQ(flat->size(), 1u);
	Result<std::vector<DirectoryEntry>> deep = fs.glob(P("/d"), "*.txt", IterationOption::recursive);
	ASSERT_TRUE(deep);
	ASSERT_EQ(deep->size(), 2u);
	// The folder "sub" does not match "*.txt" itself and is missing from the result, yet the
	// search goes down into it. The pattern filters what is returned, not where the search goes.
	EXPECT_EQ(deep->at(0).path.text(), "/d/sub/y.txt");
	EXPECT_EQ(deep->at(0).type, FileType::regular);

	fs.failListing = true;
	fs.failAfter = 1;
	Result<std::vector<DirectoryEntry>> failed = fs.glob(P("/d"), "*", IterationOption::recursive);
	// The listing's own error 13 is passed on, and the value is empty, so a caller never takes
	// part of a listing for the whole.
	ASSERT_FALSE(failed);
	EXPECT_EQ(failed.error().code.value(), 13);
	EXPECT_TRUE(failed->empty());
}

TEST(FsFilesystemBase, KindPredicates)
{
	FakeFilesystem fs;
	fs.add("/file", FileType::regular);
	fs.add("/dir", FileType::directory);
	fs.add("/link", FileType::symlink);
	fs.add("/sock", FileType::socket);
	fs.add("/dev", FileType::character);
	fs.add("/odd", FileType::unknown);

	EXPECT_TRUE(fs.isRegularFile(P("/file")).value());
	EXPECT_FALSE(fs.isRegularFile(P("/dir")).value());
	EXPECT_TRUE(fs.isDirectory(P("/dir")).value());
	EXPECT_TRUE(fs.isSymlink(P("/link")).value());
	// Whatever exists and is neither a regular file, a directory nor a symlink counts as other,
	// including an item of unknown type.
	for(const char8* other : {"/sock", "/dev", "/odd"})
		EXPECT_TRUE(fs.isOther(P(other)).value()) << other;
	for(const char8* plain : {"/file", "/dir", "/link"})
		EXPECT_FALSE(fs.isOther(P(plain)).value()) << plain;

	// A missing item: isOther says false (exists first); the others pass the error on.
	Result<bool> missingOther = fs.isOther(P("/missing"));
	ASSERT_TRUE(missingOther);
	EXPECT_FALSE(missingOther.value());
	Result<bool> missingDirectory = fs.isDirectory(P("/missing"));
	ASSERT_FALSE(missingDirectory);
	EXPECT_EQ(missingDirectory.error().code.value(), 2);
}

TEST(FsFilesystemBase, IsEmpty)
{
	FakeFilesystem fs;
	fs.add("/empty.bin", FileType::regular, 0);
	fs.add("/one.bin", FileType::regular, 1);
	fs.add("/hidden", FileType::directory);
	// The folder's only entry is a dot file, and it is enough to make the folder not empty.
	fs.add("/hidden/.dot", FileType::regular);
	fs.add("/nothing", FileType::directory);

	EXPECT_TRUE(fs.isEmpty(P("/empty.bin")).value());
	EXPECT_FALSE(fs.isEmpty(P("/one.bin")).value());
	EXPECT_FALSE(fs.isEmpty(P("/hidden")).value());
	EXPECT_TRUE(fs.isEmpty(P("/nothing")).value());
	// There is no value() here on purpose: the Result itself has failed, which is different from
	// the answer "not empty".
	EXPECT_FALSE(fs.isEmpty(P("/missing")));

	// A folder that cannot be listed counts as empty.
	fs.failListing = true;
	Result<bool> unlistable = fs.isEmpty(P("/hidden"));
	ASSERT_TRUE(unlistable);
	EXPECT_TRUE(unlistable.value());
}

TEST(FsFilesystemBase, AbsoluteAndMonitor)
{
	FakeFilesystem fs;
	// With or without a slash at its end, the working directory is joined with exactly one.
	for(const char8* directory : {"/x/", "/x"})
	{
		fs.workingDirectory = directory;
		EXPECT_EQ(fs.absolute(P("a")).text(), "/x/a");
		EXPECT_EQ(fs.absolute(P("/y/a")).text(), "/y/a");
	}
	// Without a working directory a relative path is placed below the root.
	fs.workingDirectory.clear();
	EXPECT_EQ(fs.absolute(P("a/b")).text(), "/a/b");

	Result<std::shared_ptr<IMonitor>> monitor = fs.monitor();
	ASSERT_FALSE(monitor);
	EXPECT_EQ(monitor.error(), genericError(1, "no monitor available"));
}

namespace {

// Lists the given entries, or fails at the given step.
class ListImpl : public IIteratorImpl
{
public:
	std::vector<DirectoryEntry> entries;
	// No step reaches SIZE_MAX, so by default the list never fails.
	size_t failAt = SIZE_MAX;

	void increment() override
	{
		// The failing step is tested before the entries, so failAt = 0 fails at once even on an
		// empty list. Past the last entry a default DirectoryEntry is stored, which is what an
		// iterator at the end holds.
		if(step == failAt)
			entry = systemError(13, "denied");
		else if(step < entries.size())
			entry = entries[step];
		else
			entry = DirectoryEntry();
		step++;
	}
	const Result<DirectoryEntry>& current() const override { return entry; }

private:
	size_t step = 0;
	Result<DirectoryEntry> entry;
};

} // namespace

TEST(FsIterator, WalksEntriesAndStopsAtAnError)
{
	auto list = std::make_shared<ListImpl>();
	list->entries = {{P("/a"), FileType::regular}, {P("/b"), FileType::directory}};
	std::vector<Core::String> seen;
	// Nothing here calls increment() before the loop, and ListImpl has no entry until its first
	// step, so the Iterator has to take that step itself.
	Iterator it(list);
	for(; it != Iterator(); ++it)
		seen.push_back(it->path.text());
	EXPECT_EQ(seen, (std::vector<Core::String>{"/a", "/b"}));
	EXPECT_TRUE(it.status());

	auto failing = std::make_shared<ListImpl>();
	failing->failAt = 0;
	Iterator broken(failing);
	// An iterator that failed equals the end iterator, so a loop stops in the same way in both
	// cases. Only status() tells a complete walk from a broken one.
	EXPECT_TRUE(broken == Iterator());
	ASSERT_FALSE(broken.status());
	EXPECT_EQ(broken.status().error().code.value(), 13);

	// Two iterators on equal entries compare equal.
	auto first = std::make_shared<ListImpl>();
	auto second = std::make_shared<ListImpl>();
	first->entries = second->entries = {{P("/a"), FileType::regular}};
	EXPECT_TRUE(Iterator(first) == Iterator(second));
}

TEST(FsPathText, Helpers)
{
	EXPECT_TRUE(isAbsolutePath("/a"));
	EXPECT_TRUE(isAbsolutePath("C:/a"));
	EXPECT_FALSE(isAbsolutePath("a/b"));
	EXPECT_FALSE(isAbsolutePath(""));
	EXPECT_EQ(joinPath("/x/", "//a"), "/x/a");
	EXPECT_EQ(joinPath("/x", "/a"), "/x/a");
	EXPECT_EQ(joinPath("/x", ""), "/x");
	EXPECT_EQ(pathFileName("/"), "");
	EXPECT_EQ(pathFileName("name"), "name");
	// Only the last extension is dropped. In ".hidden" the last dot is the first character, which
	// leaves an empty stem, while ".." is kept whole.
	EXPECT_EQ(pathStem("/a/b.tar.gz"), "b.tar");
	EXPECT_EQ(pathStem(".hidden"), "");
	EXPECT_EQ(pathStem(".."), "..");
	EXPECT_EQ(pathStem("con"), "con");
}

} // namespace Quillmark::FS
