#include "archive/FResourceArchive.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& text)
{
	fs::create_directories(fs::path(path).parent_path());
	std::ofstream out(path, std::ios::binary);
	out << text;
}

std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary | std::ios::ate);
	std::string text(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
	in.seekg(0);
	in.read(text.data(), static_cast<std::streamsize>(text.size()));
	return text;
}

std::string readAll(FFileSystem& system, FStream* stream)
{
	if(!stream)
		return "<none>";
	std::string text;
	char buffer[256];
	for(int64 n; (n = stream->readRaw(buffer, sizeof buffer)) > 0;)
		text.append(buffer, static_cast<size_t>(n));
	system.closeFile(stream);
	return text;
}

FPath* inner(const char16* text, uint16 type = FPath::kFile)
{
	return new FPath(text, type);
}

// Runs every test with a temporary folder of its own as $TMPDIR and no runtime folder, so that
// the archives' cache folders land there.
class FileArchiveTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/filearchXXXXXX";
		temp = mkdtemp(pattern);
		fs::create_directories(temp + "/tmp");
		if(const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
			savedRuntime = runtime;
		if(const char* tmp = std::getenv("TMPDIR"))
			savedTmp = tmp;
		unsetenv("XDG_RUNTIME_DIR");
		setenv("TMPDIR", (temp + "/tmp").c_str(), 1);
	}
	void TearDown() override
	{
		if(savedRuntime.empty())
			unsetenv("XDG_RUNTIME_DIR");
		else
			setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
		if(savedTmp.empty())
			unsetenv("TMPDIR");
		else
			setenv("TMPDIR", savedTmp.c_str(), 1);
		fs::permissions(temp, fs::perms::owner_all, fs::perm_options::add);
		fs::remove_all(temp);
	}

	// An opened resource archive holding the files (path inside -> content).
	FResourceArchive* build(const std::map<std::string, std::string>& files, int32 flags = -1)
	{
		fs::remove_all(temp + "/src");
		fs::create_directories(temp + "/src");
		for(const auto& [name, content] : files)
			writeFile(temp + "/src/" + name, content);
		std::string file = temp + "/a.vqa";
		auto* writer = new FResourceArchive(file);
		EXPECT_TRUE(writer->createFromFolder(temp + "/src", FResourceArchive::kDescend, nullptr, nullptr));
		writer->release();
		auto* archive = new FResourceArchive(file);
		if(flags >= 0)
			archive->setFlags(flags);
		EXPECT_TRUE(archive->open());
		return archive;
	}

	std::string cacheRoot() const { return temp + "/tmp/~Cache-" + std::to_string(::geteuid()); }

	std::string temp;
	std::string savedRuntime;
	std::string savedTmp;
};

} // namespace

TEST_F(FileArchiveTest, FindNodeTriesExactNamesThenCaseThenTrimmedNames)
{
	FResourceArchive* archive = build({{"A/b.txt", "first"}, {"a/B.TXT", "second"}});
	struct Case
	{
		const char16* path;
		const char* parent;
		const char* content;
	};
	for(const Case& c : {Case{u"/a/B.TXT", "a", "second"}, Case{u"/A/B.txt", "A", "first"},
	                     Case{u"/a/ B.TXT", "a", "second"}, Case{u"/A/b.txt ", "A", "first"}})
	{
		FPath* path = inner(c.path);
		FFileArchiveNode* node = archive->findNode(path);
		ASSERT_NE(node, nullptr);
		String parentName(node->getParent()->getName());
		parentName.toMultiByte(kCP_UTF8);
		EXPECT_STREQ(parentName.text8(), c.parent);
		EXPECT_EQ(readAll(*archive, archive->openFile(path, 1, nullptr)), c.content);
		path->release();
	}
	FPath* rootPath = inner(u"/", FPath::kFolder);
	EXPECT_EQ(archive->findNode(rootPath), archive->getRootNode());
	rootPath->release();
	FPath* missing = inner(u"/a/none/B.TXT");
	EXPECT_EQ(archive->findNode(missing), nullptr);
	missing->release();

	// The entry's path inside the archive, as iterators hand it out.
	FPath built;
	archive->buildPath(archive->getRoot()->getChild(1)->getChild(0), built);
	EXPECT_EQ(built.getText8(), "/a/B.TXT");
	EXPECT_TRUE(built.isPlainFile());
	archive->release();
}

TEST_F(FileArchiveTest, FoldersAndDeletedEntriesDoNotOpenButStillIterate)
{
	FResourceArchive* archive = build({{"d/x.txt", "xx"}, {"d/y.txt", "yyy"}});
	FPath* folder = inner(u"/d", FPath::kFile);
	EXPECT_EQ(archive->openFile(folder, 1, nullptr), nullptr);
	folder->release();

	FPath* x = inner(u"/d/x.txt");
	EXPECT_EQ(archive->getFileSize(x), 2);
	ASSERT_TRUE(archive->deleteFile(x));
	EXPECT_FALSE(archive->fileExists(x));
	EXPECT_EQ(archive->openFile(x, 1, nullptr), nullptr);
	EXPECT_FALSE(archive->rename(x, u"z.txt"));
	x->release();

	FPath* d = inner(u"/d/", FPath::kFolder);
	FFileIterator* iterator = archive->createIterator(d, true, true);
	ASSERT_NE(iterator, nullptr);
	std::vector<std::string> names;
	while(FPath* item = iterator->next())
		names.push_back(item->getText8());
	EXPECT_EQ(names, (std::vector<std::string>{"/d/x.txt", "/d/y.txt"}));
	iterator->reset();
	EXPECT_EQ(iterator->current(), nullptr);
	ASSERT_NE(iterator->next(), nullptr);
	EXPECT_EQ(iterator->current()->getText8(), "/d/x.txt");
	// The iterator keeps its folder alive when the archive closes under it.
	archive->close();
	EXPECT_NE(iterator->next(), nullptr);
	EXPECT_EQ(iterator->next(), nullptr);
	iterator->release();
	d->release();
	archive->release();
}

TEST_F(FileArchiveTest, WritingCopiesTheEntryIntoAPrivateCacheThatReadsThenUse)
{
	FResourceArchive* archive = build({{"d/e.txt", "hello"}});
	std::string before = readFile(temp + "/a.vqa");
	FPath* e = inner(u"/d/e.txt");
	FStream* writer = archive->openFile(e, 0x01 | 0x02, nullptr);
	ASSERT_NE(writer, nullptr);
	EXPECT_EQ(writer->writeRaw("HE", 2), 2);
	archive->closeFile(writer);
	EXPECT_TRUE(archive->findNode(e)->isLocal());
	EXPECT_EQ(readAll(*archive, archive->openFile(e, 1, nullptr)), "HEllo");
	EXPECT_EQ(archive->getFileSize(e), 5);
	EXPECT_EQ(readFile(temp + "/a.vqa"), before);

	// The cache lies in a folder of the user's own that nobody else may enter.
	std::string cache = archive->getCacheFolder()->getPosixText();
	EXPECT_EQ(cache.rfind(cacheRoot() + "/a.vqa", 0), 0u) << cache;
	EXPECT_EQ(readFile(cache + "/d/e.txt"), "HEllo");
	struct stat info;
	ASSERT_EQ(::lstat(cacheRoot().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0700u);

	// A new entry gets a local file too; deleting it removes that file.
	FPath* added = inner(u"/new/f.txt");
	FStream* created = archive->createFile(added, 2, nullptr);
	ASSERT_NE(created, nullptr);
	created->writeRaw("n", 1);
	archive->closeFile(created);
	EXPECT_EQ(readAll(*archive, archive->openFile(added, 1, nullptr)), "n");
	EXPECT_TRUE(archive->deleteFile(added));
	EXPECT_FALSE(fs::exists(cache + "/new/f.txt"));
	added->release();
	e->release();
	archive->release();
	EXPECT_FALSE(fs::exists(cache));
}

TEST_F(FileArchiveTest, ArchivesOfOneNameKeepTheirLocalFilesApart)
{
	FResourceArchive* first = build({{"e.txt", "one"}});
	fs::create_directories(temp + "/other");
	fs::copy_file(temp + "/a.vqa", temp + "/other/a.vqa");
	auto* second = new FResourceArchive(temp + "/other/a.vqa");
	ASSERT_TRUE(second->open());
	// Both choose their folders before either holds a local file.
	ASSERT_NE(first->getCacheFolder(), nullptr);
	ASSERT_NE(second->getCacheFolder(), nullptr);
	FPath* e = inner(u"/e.txt");
	for(FResourceArchive* archive : {first, second})
	{
		FStream* writer = archive->openFile(e, 0x01 | 0x02, nullptr);
		ASSERT_NE(writer, nullptr);
		writer->writeRaw(archive == first ? "111" : "222", 3);
		archive->closeFile(writer);
	}
	EXPECT_NE(first->getCacheFolder()->getPosixText(), second->getCacheFolder()->getPosixText());
	first->release();
	EXPECT_EQ(readAll(*second, second->openFile(e, 1, nullptr)), "222");
	e->release();
	second->release();
}

TEST_F(FileArchiveTest, EntryNamesMapOnlyToPathsBelowTheCache)
{
	FResourceArchive* archive = build({{"a.txt", "a"}});
	FNPath* cache = archive->getCacheFolder();
	ASSERT_NE(cache, nullptr);
	std::string base = cache->getPosixText();
	for(const char16* refused : {u"/../x.txt", u"/d/../../x.txt", u"/./x.txt", u"/..", u"/"})
	{
		FPath* path = inner(refused);
		EXPECT_EQ(archive->getLocalPath(path, nullptr), nullptr) << path->getText8();
		path->release();
	}
	EXPECT_FALSE(FFileArchive::isSafeEntryName(ConstString(u"a\0b", 3)));
	EXPECT_FALSE(FFileArchive::isSafeEntryName(ConstString(u"a/b")));
	EXPECT_FALSE(FFileArchive::isSafeEntryName(ConstString(u"")));
	EXPECT_TRUE(FFileArchive::isSafeEntryName(ConstString(u"...")));

	// The joined text may have 1024 characters, not 1025.
	std::string baseText = cache->getText8();
	int32 room = 1024 - static_cast<int32>(baseText.size()) - 1;
	ASSERT_GT(room, 10);
	for(int32 extra : {0, 1})
	{
		std::u16string text = u"/" + std::u16string(static_cast<size_t>(room + extra), u'n');
		FPath* path = inner(text.c_str());
		FNPath* local = archive->getLocalPath(path, nullptr);
		EXPECT_EQ(local != nullptr, extra == 0);
		if(local)
		{
			EXPECT_EQ(local->getText8().size(), 1024u);
			EXPECT_EQ(local->getText8().rfind(baseText + "/", 0), 0u);
			local->release();
		}
		path->release();
	}
	archive->release();
}

TEST_F(FileArchiveTest, TheCacheRootIsOwnerCheckedAndRemovalFollowsNoLinks)
{
	// A link planted where the cache root belongs is not used.
	fs::create_directories(temp + "/elsewhere");
	fs::create_symlink(temp + "/elsewhere", cacheRoot());
	EXPECT_EQ(FFileArchive::getPrivateCacheRoot(), "");
	fs::remove(cacheRoot());

	// A folder of ours with wider rights is narrowed.
	fs::create_directories(cacheRoot());
	::chmod(cacheRoot().c_str(), 0755);
	EXPECT_EQ(FFileArchive::getPrivateCacheRoot(), cacheRoot());
	struct stat info;
	ASSERT_EQ(::lstat(cacheRoot().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0700u);

	// A private runtime folder is preferred; one that others may enter is not.
	fs::create_directories(temp + "/run");
	::chmod((temp + "/run").c_str(), 0700);
	setenv("XDG_RUNTIME_DIR", (temp + "/run").c_str(), 1);
	EXPECT_EQ(FFileArchive::getPrivateCacheRoot(), temp + "/run/~Cache");
	::chmod((temp + "/run").c_str(), 0777);
	EXPECT_EQ(FFileArchive::getPrivateCacheRoot(), cacheRoot());

	// Removing a cache folder removes links, never what they point to.
	writeFile(temp + "/elsewhere/keep.txt", "keep");
	fs::create_directories(cacheRoot() + "/c/sub");
	writeFile(cacheRoot() + "/c/sub/f", "f");
	fs::create_directory_symlink(temp + "/elsewhere", cacheRoot() + "/c/sub/link");
	EXPECT_TRUE(FFileArchive::removeTree(cacheRoot() + "/c"));
	EXPECT_FALSE(fs::exists(cacheRoot() + "/c"));
	EXPECT_EQ(readFile(temp + "/elsewhere/keep.txt"), "keep");
}

TEST_F(FileArchiveTest, EntryStreamsReadAlternatelyWithAndWithoutSeparateStreams)
{
	for(int32 flags : {int32(FFileArchive::kBuffered), int32(FFileArchive::kBuffered | FFileArchive::kSeparateStreams)})
	{
		FResourceArchive* archive = build({{"p", std::string(5000, 'p')}, {"q", std::string(5000, 'q')}}, flags);
		FPath* p = inner(u"/p");
		FPath* q = inner(u"/q");
		FStream* first = archive->openFile(p, 1, nullptr);
		FStream* second = archive->openFile(q, 1, nullptr);
		ASSERT_TRUE(first && second);
		EXPECT_EQ(archive->countOpenSubStreams(), (flags & FFileArchive::kSeparateStreams) ? 2 : 0);
		EXPECT_EQ(archive->getStreamSize(first), 5000);
		std::string a, b;
		char buffer[700];
		for(int i = 0; i < 8; i++)
		{
			int64 n = first->readRaw(buffer, 700);
			if(n > 0)
				a.append(buffer, static_cast<size_t>(n));
			n = second->readRaw(buffer, 700);
			if(n > 0)
				b.append(buffer, static_cast<size_t>(n));
		}
		EXPECT_EQ(a, std::string(5000, 'p'));
		EXPECT_EQ(b, std::string(5000, 'q'));
		// A window over the shared stream copies with its position; one that owns its file
		// does not copy.
		auto* copy = static_cast<FStream*>(first->clone());
		if(flags & FFileArchive::kSeparateStreams)
			EXPECT_EQ(copy, nullptr);
		else
		{
			ASSERT_NE(copy, nullptr);
			EXPECT_EQ(copy->tell(), 5000);
			copy->seek(-4, IBStream::kSeekEnd);
			EXPECT_EQ(readAll(*archive, copy), "pppp");
		}
		archive->closeFile(first);
		archive->closeFile(second);
		EXPECT_EQ(archive->countOpenSubStreams(), 0);
		p->release();
		q->release();
		archive->release();
	}
}

#include "core/ProgressHook.h"

namespace {

// Records the range it is given and cancels once the progress passes a mark.
class RecordingHook : public ProgressHook
{
public:
	void setMaximum(int32 maximum) override { this->maximum = maximum; }
	void setProgress(int32 progress) override
	{
		last = progress;
		if(cancelAbove >= 0 && progress > cancelAbove)
			if(char8* flag = getAbortFlag())
				*flag = 1;
	}
	int32 getProgress() override { return last; }

	int32 maximum = -1;
	int32 last = 0;
	int32 cancelAbove = -1;
};

std::vector<std::string> listing(const std::string& folder)
{
	std::vector<std::string> names;
	for(const auto& item : fs::recursive_directory_iterator(folder))
		names.push_back(fs::relative(item.path(), folder).string());
	std::sort(names.begin(), names.end());
	return names;
}

} // namespace

TEST_F(FileArchiveTest, ExportCopiesFoldersWithProgressAndStopsOnCancel)
{
	FResourceArchive* archive = build({{"f/a", "aaa"}, {"f/b", "bbbbb"}, {"top", "t"}});
	fs::create_directories(temp + "/out");
	auto* destination = new FNPath(temp + "/out", FPath::kFolder);
	auto* hook = new RecordingHook;
	FPath* folder = inner(u"/f", FPath::kFolder);
	ASSERT_TRUE(archive->exportFolder(folder, destination, hook));
	EXPECT_EQ(hook->maximum, 8);
	EXPECT_EQ(hook->getDivisor(), 1);
	EXPECT_EQ(hook->getAbortFlag(), nullptr);
	EXPECT_EQ(readFile(temp + "/out/f/a"), "aaa");
	EXPECT_EQ(readFile(temp + "/out/f/b"), "bbbbb");

	// The root goes straight into the destination.
	fs::remove_all(temp + "/out");
	fs::create_directories(temp + "/out");
	ASSERT_TRUE(archive->exportAll(destination, nullptr));
	EXPECT_EQ(listing(temp + "/out"), (std::vector<std::string>{"f", "f/a", "f/b", "top"}));

	// Cancelling during the second file answers true; the first file stays, the second goes.
	fs::remove_all(temp + "/out");
	fs::create_directories(temp + "/out");
	hook->cancelAbove = 3;
	EXPECT_TRUE(archive->exportFolder(folder, destination, hook));
	EXPECT_EQ(listing(temp + "/out"), (std::vector<std::string>{"f", "f/a"}));

	// Single files; a folder path is no file.
	FPath* top = inner(u"/top");
	EXPECT_TRUE(archive->exportFile(top, destination, nullptr));
	EXPECT_EQ(readFile(temp + "/out/top"), "t");
	EXPECT_FALSE(archive->exportFile(folder, destination, nullptr));
	FPath plainDestination(u"/tmp", FPath::kFolder);
	EXPECT_FALSE(archive->exportFile(top, &plainDestination, nullptr));
	top->release();
	folder->release();
	hook->release();
	destination->release();
	archive->release();
}

TEST_F(FileArchiveTest, ExportCannotEscapeItsFolder)
{
	// Entry names as a damaged or hostile archive may carry them.
	auto record = [](std::string& directory, int32 flags, int64 offset, int64 size, const std::string& name) {
		auto put = [&](uint64 value, int width) {
			for(int i = 0; i < width; i++)
				directory.push_back(static_cast<char>(value >> (8 * i)));
		};
		put(static_cast<uint32>(flags | 8), 4);
		put(static_cast<uint64>(offset), 8);
		put(static_cast<uint64>(size), 8);
		directory += name;
		directory.push_back('\0');
	};
	struct Case
	{
		const char* what;
		bool folder;
		std::string name;
	};
	for(const Case& c : {Case{"file ..", false, ".."}, Case{"folder .", true, "."}, Case{"file with a slash", false, "a/../../x"},
	                     Case{"empty name", false, ""}, Case{"folder with a slash", true, "../up"}})
	{
		std::string file = "Quillmark Resource File\r\nxy";
		std::string directory;
		int32 count = 1;
		if(c.folder)
		{
			record(directory, 1, 0, 0, c.name);
			record(directory, 2, 25, 2, "x");
			record(directory, 1, 0, 0, "..");
			count = 3;
		}
		else
			record(directory, 2, 25, 2, c.name);
		file += directory;
		file += std::string(32, '\0');
		for(int32 value : {static_cast<int32>(directory.size()), count, 48})
			for(int i = 0; i < 4; i++)
				file.push_back(static_cast<char>(value >> (8 * i)));
		file += "VQA3";
		fs::create_directories(temp + "/box/out");
		writeFile(temp + "/box/evil.vqa", file);
		auto* archive = new FResourceArchive(temp + "/box/evil.vqa");
		ASSERT_TRUE(archive->open()) << c.what;
		auto* destination = new FNPath(temp + "/box/out", FPath::kFolder);
		// Reading leaves such records out, a folder with what it holds: there is nothing to
		// export outside the folder.
		EXPECT_EQ(archive->getRootNode()->countChildren(), 0) << c.what;
		archive->exportAll(destination, nullptr);
		EXPECT_EQ(listing(temp + "/box"), (std::vector<std::string>{"evil.vqa", "out"})) << c.what;
		EXPECT_EQ(listing(temp + "/tmp").size(), 0u) << c.what;
		destination->release();
		archive->release();
		fs::remove_all(temp + "/box");
	}
}

TEST_F(FileArchiveTest, LocalFilesFromTheCallerAndFromTheUnpackedFolder)
{
	FResourceArchive* archive = build({{"a.txt", "stored"}, {"b.txt", "stored b"}});
	writeFile(temp + "/a/a.txt", "unpacked");
	writeFile(temp + "/a/sub/new.txt", "new");
	writeFile(temp + "/a/.hidden/h.txt", "hidden");
	FPath* a = inner(u"/a.txt");
	FPath* fresh = inner(u"/sub/new.txt");
	ASSERT_TRUE(archive->attachFolder(false));
	EXPECT_EQ(readAll(*archive, archive->openFile(a, 1, nullptr)), "unpacked");
	EXPECT_FALSE(archive->fileExists(fresh));
	ASSERT_TRUE(archive->attachFolder(true));
	EXPECT_EQ(readAll(*archive, archive->openFile(fresh, 1, nullptr)), "new");
	FPath* hidden = inner(u"/.hidden/h.txt");
	EXPECT_FALSE(archive->fileExists(hidden));
	hidden->release();

	// A local file given by the caller; folders take none.
	writeFile(temp + "/given.txt", "given");
	auto* given = new FNPath(temp + "/given.txt", FPath::kFile);
	FPath* b = inner(u"/b.txt");
	EXPECT_TRUE(archive->setLocalFile(b, given));
	EXPECT_EQ(readAll(*archive, archive->openFile(b, 1, nullptr)), "given");
	FPath* folder = inner(u"/sub", FPath::kFolder);
	EXPECT_FALSE(archive->setLocalFile(folder, given));
	EXPECT_EQ(archive->countChildren(archive->getRootNode(), true, true, nullptr), 4);
	folder->release();
	b->release();
	given->release();
	fresh->release();
	a->release();
	archive->release();

	// Without the folder beside it there is nothing to attach.
	auto* lonely = new FResourceArchive(temp + "/elsewhere.vqa");
	EXPECT_FALSE(lonely->attachFolder(true));
	lonely->release();
}

TEST_F(FileArchiveTest, NamesThatWouldBreakTheDirectoryAreRefused)
{
	// A folder saved as ".." ends its parent for every reader; a name holding "/" cannot be
	// found by path. Renames and additions with such names change nothing.
	FResourceArchive* archive = build({{"d/x.txt", "x"}, {"y.txt", "y"}, {"z.txt", "z"}});
	struct Case
	{
		const char16* path;
		uint16 type;
	} entries[] = {{u"/d/", FPath::kFolder}, {u"/y.txt", FPath::kFile}};
	for(const Case& entry : entries)
		for(const char16* name : {u"", u".", u"..", u"a/b", u"/"})
		{
			FPath* path = inner(entry.path, entry.type);
			EXPECT_FALSE(archive->rename(path, name));
			path->release();
		}
	for(const char16* added : {u"/../w.txt", u"/d/./w.txt", u"/d/../w.txt", u"/d/.."})
	{
		FPath* path = inner(added);
		EXPECT_EQ(archive->createFile(path, 2, nullptr), nullptr) << fs::path(std::u16string(added)).string();
		path->release();
	}
	FPath* renamed = inner(u"/d/", FPath::kFolder);
	EXPECT_TRUE(archive->rename(renamed, u"e"));
	renamed->release();
	ASSERT_TRUE(archive->save());
	archive->release();

	FResourceArchive reader(temp + "/a.vqa");
	ASSERT_TRUE(reader.readDirectory());
	ASSERT_EQ(reader.getRoot()->countChildren(), 3);
	EXPECT_EQ(readAll(reader, reader.openRead("/e/x.txt")), "x");
	EXPECT_EQ(readAll(reader, reader.openRead("/z.txt")), "z");

	// An entry named ".." by hand is not written as a folder record.
	auto* dots = static_cast<FResourceEntry*>(reader.createEntry(true));
	dots->setName(u"..");
	reader.getRoot()->addChild(dots);
	std::string before = readFile(temp + "/a.vqa");
	EXPECT_FALSE(reader.save(0, nullptr));
	EXPECT_EQ(readFile(temp + "/a.vqa"), before);
}

#include "core/ProgressHook.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>

namespace {

// Kills its own process once the first entry of a save has been copied.
class KillingHook : public ProgressHook
{
public:
	void advance(int32) override { ::raise(SIGKILL); }
};

// Runs the work in a child process and waits for its end; true when SIGKILL ended it.
template <class Work>
bool killedInChild(Work work, pid_t& child)
{
	child = fork();
	if(child == 0)
	{
		work();
		_exit(0);
	}
	int status = 0;
	waitpid(child, &status, 0);
	return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool anyNameHolds(const std::string& folder, const std::string& part)
{
	std::error_code error;
	for(const fs::directory_entry& item : fs::directory_iterator(folder, error))
		if(item.path().filename().string().find(part) != std::string::npos)
			return true;
	return false;
}

} // namespace

TEST_F(FileArchiveTest, AKilledSaveLeavesNothingAfterTheNextOpen)
{
	FResourceArchive* archive = build({{"a.txt", "a"}, {"b.txt", "b"}});
	archive->release();
	std::string before = readFile(temp + "/a.vqa");
	pid_t child = 0;
	ASSERT_TRUE(killedInChild(
	    [&] {
		    auto* writer = new FResourceArchive(temp + "/a.vqa");
		    writer->open();
		    FPath* added = inner(u"/big.bin");
		    FStream* created = writer->createFile(added, 2, nullptr);
		    std::string block(1 << 20, 'b');
		    created->writeRaw(block.data(), static_cast<int64>(block.size()));
		    writer->closeFile(created);
		    writer->save(0, new KillingHook);
	    },
	    child));
	std::string pid = std::to_string(child);
	EXPECT_EQ(readFile(temp + "/a.vqa"), before);
	ASSERT_TRUE(fs::exists(temp + "/~a." + pid + ".vqa"));
	ASSERT_TRUE(fs::exists(cacheRoot() + "/a.vqa." + pid + "/big.bin"));

	FResourceArchive reader(temp + "/a.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_FALSE(anyNameHolds(temp, pid));
	EXPECT_FALSE(anyNameHolds(cacheRoot(), pid));
	EXPECT_EQ(readAll(reader, reader.openRead("/b.txt")), "b");
}

TEST_F(FileArchiveTest, ReplacingDataKilledWhileTheTailMovesLeavesTheOriginal)
{
	// The entry grows, so everything behind it moves: a large tail gives the kill time to land.
	FResourceArchive* archive = build({{"a.txt", "a"}, {"b.bin", std::string(32 << 20, 't')}});
	archive->release();
	writeFile(temp + "/new.txt", std::string(100000, 'n'));
	std::string before = readFile(temp + "/a.vqa");
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if(child == 0)
	{
		FResourceArchive::replaceEntryData(temp + "/a.vqa", "/a.txt", temp + "/new.txt");
		_exit(0);
	}
	// Killed as soon as its temporary has some bytes.
	std::string temporary = temp + "/~a." + std::to_string(child) + ".vqa";
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	int status = 0;
	while(waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
	{
		struct stat info;
		if(::stat(temporary.c_str(), &info) == 0 && info.st_size > (1 << 20))
		{
			kill(child, SIGKILL);
			waitpid(child, &status, 0);
			break;
		}
	}
	ASSERT_TRUE(WIFSIGNALED(status)) << "the move ended before it could be interrupted";
	EXPECT_TRUE(readFile(temp + "/a.vqa") == before);
	EXPECT_TRUE(fs::exists(temporary));

	FResourceArchive reader(temp + "/a.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_FALSE(fs::exists(temporary));
	EXPECT_EQ(readAll(reader, reader.openRead("/a.txt")), "a");
}

#include <fcntl.h>

namespace {

// Bytes that no two positions of a MiB share, seeded so that two fills differ everywhere.
std::string patternBytes(size_t size, unsigned seed)
{
	std::string bytes(size, '\0');
	for(size_t i = 0; i < size; i++)
		bytes[i] = static_cast<char>((i * 131 + (i >> 8) * 7 + seed) & 0xFF);
	return bytes;
}

// The byte of a file at a position, or -1 when the file or the position is not there.
int fileByteAt(const std::string& path, int64 position)
{
	int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if(handle < 0)
		return -1;
	unsigned char byte = 0;
	bool read = ::pread(handle, &byte, 1, static_cast<off_t>(position)) == 1;
	::close(handle);
	return read ? byte : -1;
}

int64 replacedFileSize(const std::string& path)
{
	struct stat info;
	return ::stat(path.c_str(), &info) == 0 ? static_cast<int64>(info.st_size) : -1;
}

} // namespace

// Killed at moments spread over a whole run, a replacement leaves the old archive or the new
// one, byte for byte, whatever the sizes. Writing an entry of the same size over its old bytes
// left archives that opened without error but read neither. Each kill comes once the run has
// got that far: its result beside the archive holds so many bytes, or the archive itself shows
// a new byte of the entry there.
TEST_F(FileArchiveTest, ReplacingDataKilledAtAnyMomentLeavesTheOldOrTheNewArchive)
{
	constexpr size_t kEntry = 4 << 20;
	constexpr int kKills = 12;
	FResourceArchive* archive = build({{"a.txt", "a"}, {"big.bin", patternBytes(kEntry, 0)}, {"z.txt", "z"}});
	const int64 entryOffset = archive->findNode("/big.bin")->getOffset();
	archive->release();
	const std::string before = readFile(temp + "/a.vqa");
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
	struct Case
	{
		const char* name;
		size_t size;
	};
	for(const Case& c : {Case{"same size", kEntry}, Case{"grown", kEntry + 70000}, Case{"shrunk", kEntry / 2}})
	{
		writeFile(temp + "/new.bin", patternBytes(c.size, 1));
		writeFile(temp + "/b.vqa", before);
		ASSERT_TRUE(FResourceArchive::replaceEntryData(temp + "/b.vqa", "/big.bin", temp + "/new.bin")) << c.name;
		const std::string after = readFile(temp + "/b.vqa");
		ASSERT_NE(after, before);
		int killed = 0;
		for(int kill = 0; kill < kKills && std::chrono::steady_clock::now() < deadline; kill++)
		{
			writeFile(temp + "/a.vqa", before);
			pid_t child = fork();
			ASSERT_GE(child, 0);
			if(child == 0)
			{
				FResourceArchive::replaceEntryData(temp + "/a.vqa", "/big.bin", temp + "/new.bin");
				_exit(0);
			}
			const std::string temporary = temp + "/~a." + std::to_string(child) + ".vqa";
			const int64 mark = static_cast<int64>(after.size()) * kill / kKills;
			const int64 probe = entryOffset + static_cast<int64>(c.size) * kill / kKills;
			const int oldByte = static_cast<unsigned char>(before[static_cast<size_t>(probe)]);
			const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			int status = 0;
			bool ended = false;
			while(std::chrono::steady_clock::now() < limit)
			{
				if(waitpid(child, &status, WNOHANG) == child)
				{
					ended = true;
					break;
				}
				if(replacedFileSize(temporary) >= mark || fileByteAt(temp + "/a.vqa", probe) != oldByte)
					break;
			}
			if(!ended)
			{
				::kill(child, SIGKILL);
				waitpid(child, &status, 0);
			}
			killed += WIFSIGNALED(status) ? 1 : 0;
			const std::string now = readFile(temp + "/a.vqa");
			EXPECT_TRUE(now == before || now == after) << c.name << ", kill " << kill;
		}
		EXPECT_GT(killed, 0) << c.name;
	}
	// The next reader removes what the killed runs left beside the archive.
	FResourceArchive reader(temp + "/a.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_FALSE(anyNameHolds(temp, "~a."));
}

// The first time a process uses a cache root, the cache folders of processes that ended go,
// whichever archive they belonged to; those of running processes and persistent ones stay.
TEST_F(FileArchiveTest, StartingTheCacheSweepsWhatEndedProcessesLeft)
{
	pid_t ended = fork();
	ASSERT_GE(ended, 0);
	if(ended == 0)
		_exit(0);
	waitpid(ended, nullptr, 0);
	const std::string pid = std::to_string(ended);
	const std::string stale[] = {"other.vqa." + pid, "File Archive." + pid + "-2", "take.2024.vqa." + pid};
	const std::string kept[] = {"mine.vqa." + std::to_string(getpid()), "(1A2B)old.vqa." + pid, "notes." + pid + "x"};
	fs::create_directories(cacheRoot());
	::chmod(cacheRoot().c_str(), 0700);
	for(const std::string& name : stale)
		writeFile(cacheRoot() + "/" + name + "/inner/f", "left");
	for(const std::string& name : kept)
		writeFile(cacheRoot() + "/" + name + "/f", "kept");

	FResourceArchive* archive = build({{"a.txt", "a"}});
	ASSERT_NE(archive->getCacheFolder(), nullptr);
	for(const std::string& name : stale)
		EXPECT_FALSE(fs::exists(cacheRoot() + "/" + name)) << name;
	for(const std::string& name : kept)
		EXPECT_TRUE(fs::exists(cacheRoot() + "/" + name + "/f")) << name;

	// Once per process: later leftovers wait for their own archive.
	writeFile(cacheRoot() + "/" + stale[0] + "/f", "left");
	FResourceArchive* second = build({{"b.txt", "b"}});
	ASSERT_NE(second->getCacheFolder(), nullptr);
	EXPECT_TRUE(fs::exists(cacheRoot() + "/" + stale[0]));
	second->release();
	archive->release();
}
