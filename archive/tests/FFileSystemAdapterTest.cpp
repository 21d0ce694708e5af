/*
 * Drives the file system adapter and the archive manager against plug-ins that live in this
 * process and serve two invented files. Each test gets a fresh temporary folder with an archive in
 * it and three registered factories; createForPath picks a factory by file extension, starts it,
 * hands it the archive's stream and gets a file system back. The plug-ins count what is asked of
 * them in one shared state object, which the tests compare with what the adapter returns. Registry
 * and state outlive a single test, so set-up resets the counters and tear-down removes the
 * registrations.
 */
#include "archive/FArchiveManager.h"
#include "archive/FFileSystemAdapter.h"
#include "components/FComponentRegistry.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

// What the test's plug-ins do, and what was asked of them.
struct PluginState
{
	// Read when the capability is asked for, so a test can change it between two adapters.
	bool canWrite = true;
	// What initialize answers when it is given a context; a null context fails whatever is set
	// here.
	tresult initResult = ResultOk;
	int created = 0;
	int initialized = 0;
	int terminated = 0;
	int fileSystemCalls = 0;
	std::string archiveBytes;
};

PluginState state;

// Gives the path as UTF-8. A null path, or one whose text cannot be fetched, gives an empty
// string, which matches none of the known names.
std::string textOf(IPath2* path)
{
	char16 buffer[IPath::kPathBufferSize] = {};
	if(!path || path->getPath(buffer) != ResultOk)
		return {};
	String text(buffer);
	text.toMultiByte(kCP_UTF8);
	return text.text8() ? text.text8() : "";
}

// Adds reference counting to the interface passed as Self. The count starts at 1, so whoever calls
// new owns the object and a single release deletes it.
template <class Self>
class Counted : public Self
{
public:
	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		// The new count is kept in a local because the member is gone once the object has deleted
		// itself.
		uint32 left = --count;
		if(left == 0)
			delete this;
		return left;
	}
	// Virtual, so that "delete this" above also destroys the members of the derived class, such as
	// the iterator's names.
	virtual ~Counted() = default;

protected:
	std::atomic<uint32> count{1};
};

class TestIterator : public Counted<IVirtualFileIterator>
{
public:
	explicit TestIterator(std::vector<std::string> names) : names(std::move(names)) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	tresult next(IPath2* item) override
	{
		// At the end the item is left untouched and the index stays put, so further calls keep
		// failing until reset.
		if(index >= names.size())
			return ResultFalse;
		String text(names[index++].c_str());
		text.toWideString();
		return item->setPath(text.text16(), 0);
	}
	tresult reset() override
	{
		index = 0;
		return ResultOk;
	}

	std::vector<std::string> names;
	size_t index = 0;
};

// Files in memory: "/a.txt" holds "alpha", "/b.txt" exists in state 3.
class TestFileSystem : public Counted<IVirtualFileSystem>
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// Only "/a.txt" can be opened; "/b.txt" is refused although getItemState knows it. A refusal
	// leaves *stream as it was, so the caller has to go by the result.
	tresult openRead(IPath2* path, int32 mode, IBStream** stream) override
	{
		state.fileSystemCalls++;
		std::string name = textOf(path);
		if(name != "/a.txt")
			return ResultFalse;
		auto* memory = new FMemoryStream;
		memory->writeRaw("alpha", 5);
		// Writing left the position at 5; without this the reader would start at the end and get
		// nothing.
		memory->rewind();
		*stream = static_cast<IBStream*>(memory);
		return ResultOk;
	}
	// Gives 0 for "/a.txt", 3 for "/b.txt" and 1 for all other names. The first test expects
	// fileExists to accept 0 and 3 and to refuse 1.
	tresult getItemState(IPath2* path, int32) override
	{
		state.fileSystemCalls++;
		std::string name = textOf(path);
		return name == "/a.txt" ? 0 : name == "/b.txt" ? 3 : 1;
	}
	tresult getFileSize(IPath2* path, int64* size) override
	{
		// The size is set to 5 even when the call fails, so the 0 that the test expects for
		// "/c.txt" cannot come from this value.
		state.fileSystemCalls++;
		*size = 5;
		return textOf(path) == "/a.txt" ? ResultOk : ResultFalse;
	}
	IVirtualFileIterator* createIterator(bool, IPath2*) override
	{
		state.fileSystemCalls++;
		return new TestIterator({"/a.txt", "/b.txt"});
	}
	// The caller owns the new stream. It is not kept here, so what is written to it never shows up
	// in a later openRead.
	tresult create(IPath2*, int32, IBStream** stream) override
	{
		state.fileSystemCalls++;
		*stream = static_cast<IBStream*>(new FMemoryStream);
		return ResultOk;
	}
	// This call and the three below count themselves and then succeed, so a refusal seen by a test
	// comes from the adapter.
	tresult deleteItem(IPath2*) override { return ++state.fileSystemCalls, ResultOk; }
	tresult rename(IPath2*, const char16*) override { return ++state.fileSystemCalls, ResultOk; }
	tresult move(IPath2*, IPath2*, bool) override { return ++state.fileSystemCalls, ResultOk; }
	tresult createFolder(IPath2*) override { return ++state.fileSystemCalls, ResultOk; }
};

class TestFactory : public Counted<IVirtualFileSystemFactory>
{
public:
	// Counts every factory made, matching or not, which shows how far the search went.
	explicit TestFactory(const char* extension) : extension(extension) { state.created++; }
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// A successful query adds a reference that the caller must release; an id not listed here
		// gives null.
		if(iid == FUnknown::iid || iid == IPluginLifecycle::iid || iid == IVirtualFileSystemFactory::iid)
		{
			addRef();
			*obj = static_cast<IVirtualFileSystemFactory*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	// Counted before the answer is chosen, so failed starts are included.
	tresult initialize(FUnknown* context) override
	{
		state.initialized++;
		return context ? state.initResult : ResultFalse;
	}
	tresult terminate() override
	{
		state.terminated++;
		return ResultOk;
	}
	// The extension is the one field that differs between the test's factories, so it decides the
	// match.
	tresult getFileType(VirtualFileTypeDescriptor* descriptor) override
	{
		descriptor->macType = 0x545A4950;
		std::snprintf(descriptor->extension, sizeof descriptor->extension, "%s", extension);
		std::snprintf(descriptor->name, sizeof descriptor->name, "Test Archive");
		return ResultOk;
	}
	tresult hasCapability(const char8* name) override
	{
		std::string capability = name;
		if(capability == "CanWrite")
			return state.canWrite ? ResultOk : ResultFalse;
		return capability == "CanRead" || capability == "CanIterate" ? ResultOk : ResultFalse;
	}
	IVirtualFileSystem* createFileSystem(IBStream* archiveStream) override
	{
		char buffer[64] = {};
		int32 count = 0;
		// One read of at most 64 bytes is enough for the short test archives. It also shows that
		// the stream arrives positioned at the start of the file.
		archiveStream->read(buffer, sizeof buffer, &count);
		// A negative count would turn into a huge size in the cast, so it is taken as 0.
		state.archiveBytes.assign(buffer, static_cast<size_t>(count > 0 ? count : 0));
		return new TestFileSystem;
	}

	// Points at the caller's text without copying it; the string literals used here outlive every
	// factory.
	const char* extension;
};

constexpr FUID kOtherId(0xF5000001, 0, 0, 1);
constexpr FUID kFirstId(0xF5000001, 0, 0, 2);
constexpr FUID kSecondId(0xF5000001, 0, 0, 3);

FUnknown* makeOther(FUnknown*, FComponentDescription*)
{
	return static_cast<IVirtualFileSystemFactory*>(new TestFactory("nop"));
}

FUnknown* makeMatching(FUnknown*, FComponentDescription*)
{
	return static_cast<IVirtualFileSystemFactory*>(new TestFactory("tzp"));
}

class FileSystemAdapterTest : public ::testing::Test
{
protected:
	// The factory that does not match is registered ahead of the two that do, and its name sorts
	// first as well. The first test needs it to be tried before them.
	void SetUp() override
	{
		state = PluginState();
		// A writable array, because mkdtemp replaces the six X characters in place.
		char pattern[] = "/tmp/vfsadaptXXXXXX";
		temp = mkdtemp(pattern);
		std::ofstream(temp + "/x.tzp") << "archive bytes";
		FComponentRegistry* registry = FComponentRegistry::instance();
		registry->registerCompiledIn(FFileSystemAdapter::kCategory, "A Other", 0, makeOther, kOtherId);
		registry->registerCompiledIn(FFileSystemAdapter::kCategory, "B Matching", 0, makeMatching, kFirstId);
		registry->registerCompiledIn(FFileSystemAdapter::kCategory, "C Second", 0, makeMatching, kSecondId);
	}
	void TearDown() override
	{
		FComponentRegistry* registry = FComponentRegistry::instance();
		for(const FUID& id : {kOtherId, kFirstId, kSecondId})
			registry->removeComponent(id);
		fs::remove_all(temp);
	}

	// The caller owns the returned path and has to release it.
	FNPath* archivePath() { return new FNPath(temp + "/x.tzp", FPath::kFile); }

	std::string temp;
};

// Reads until a call gives 0 or less. A null stream gives an empty text, and the stream is not
// released here.
std::string adapterReadAll(FStream* stream)
{
	std::string text;
	char buffer[64];
	for(int64 n; stream && (n = stream->readRaw(buffer, sizeof buffer)) > 0;)
		text.append(buffer, static_cast<size_t>(n));
	return text;
}

} // namespace

TEST_F(FileSystemAdapterTest, TheFirstMatchingPlugInServesTheArchive)
{
	FNPath* path = archivePath();
	FFileSystemAdapter* adapter = FFileSystemAdapter::createForPath(path);
	ASSERT_NE(adapter, nullptr);
	EXPECT_TRUE(adapter->isTypeOf("FRemovableFileSystem", false));
	EXPECT_EQ(adapter->getCapabilities(), 7);
	// The plug-in that does not match was made and let go; the second matching one never.
	EXPECT_EQ(state.created, 2);
	// The extension is asked for before a plug-in is started, so the one that does not match
	// counts as created but not as initialized.
	EXPECT_EQ(state.initialized, 1);
	EXPECT_EQ(state.archiveBytes, "archive bytes");

	FPath a(u"/a.txt", FPath::kFile);
	FPath b(u"/b.txt", FPath::kFile);
	FPath c(u"/c.txt", FPath::kFile);
	EXPECT_TRUE(adapter->fileExists(&a));
	EXPECT_TRUE(adapter->fileExists(&b));
	EXPECT_FALSE(adapter->fileExists(&c));
	EXPECT_EQ(adapter->getFileSize(&a), 5);
	EXPECT_EQ(adapter->getFileSize(&c), 0);
	EXPECT_EQ(adapter->openFile(&c, 1, nullptr), nullptr);

	FPath root(u"/", FPath::kFolder);
	FFileIterator* iterator = adapter->createIterator(&root, true, true);
	ASSERT_NE(iterator, nullptr);
	EXPECT_EQ(iterator->current(), nullptr);
	ASSERT_NE(iterator->next(), nullptr);
	ASSERT_NE(iterator->next(), nullptr);
	EXPECT_EQ(iterator->current()->getText8(), "/b.txt");
	EXPECT_EQ(iterator->next(), nullptr);
	// After reset the iterator already stands on the first item, unlike a new one, whose current
	// item is null. The following next therefore gives "/b.txt".
	iterator->reset();
	EXPECT_EQ(iterator->current()->getText8(), "/a.txt");
	EXPECT_EQ(iterator->next()->getText8(), "/b.txt");
	iterator->release();

	// Open streams keep the adapter registered until the last one goes.
	auto* manager = new FArchiveManager;
	manager->registerArchive(adapter, String(u"tzp"), String(u"x"));
	FStream* first = adapter->openFile(&a, 1, nullptr);
	FStream* second = adapter->openFile(&a, 1, nullptr);
	EXPECT_EQ(adapterReadAll(first), "alpha");
	EXPECT_EQ(adapter->countOpenStreams(), 2);
	adapter->closeFile(first);
	EXPECT_EQ(adapter->countOpenStreams(), 1);
	// The adapter lives on without the test's own reference, as the plug-in that is not yet
	// terminated shows below.
	adapter->release();
	// One stream is still open, so the adapter does not count as idle and stays.
	manager->releaseIdleRemovables();
	// Registered as "x" and found as "X": the case of the key does not matter.
	EXPECT_TRUE(manager->isRegistered(String(u"X")));
	EXPECT_EQ(state.terminated, 0);
	// The copy has a reference count of its own, so releasing it leaves the second stream open.
	FStream* copy = static_cast<FStream*>(second->clone());
	EXPECT_EQ(copy->getRefCount(), 1);
	copy->release();
	second->release();
	// With the last stream gone, the same call now drops the adapter, and that terminates the
	// plug-in.
	manager->releaseIdleRemovables();
	EXPECT_FALSE(manager->isRegistered(String(u"X")));
	EXPECT_EQ(state.terminated, 1);
	manager->release();
	path->release();
}

TEST_F(FileSystemAdapterTest, MissingCapabilitiesNeverReachThePlugIn)
{
	state.canWrite = false;
	FNPath* path = archivePath();
	FFileSystemAdapter* adapter = FFileSystemAdapter::createForPath(path);
	ASSERT_NE(adapter, nullptr);
	EXPECT_EQ(adapter->getCapabilities(), FFileSystemAdapter::kCanRead | FFileSystemAdapter::kCanIterate);
	FPath a(u"/a.txt", FPath::kFile);
	FPath b(u"/b.txt", FPath::kFile);
	// Taken after the adapter was made, so that calls during its creation do not matter.
	int before = state.fileSystemCalls;
	EXPECT_EQ(adapter->createFile(&a, 2, nullptr), nullptr);
	EXPECT_FALSE(adapter->deleteFile(&a));
	EXPECT_FALSE(adapter->rename(&a, u"z"));
	EXPECT_FALSE(adapter->move(&a, &b, false));
	EXPECT_FALSE(adapter->createFolder(&a));
	// The fake would have counted and accepted all five calls, so the adapter refused them by
	// itself.
	EXPECT_EQ(state.fileSystemCalls, before);
	EXPECT_EQ(adapter->copy(&a, &b, nullptr, nullptr), nullptr);
	EXPECT_EQ(adapter->countEntries(&a, true, true, nullptr), -1);
	adapter->release();

	// A plug-in that could write still gets a read-only archive file when that is all there is.
	state.canWrite = true;
	// Root may write to a file whatever its permission bits say, so the read-only case cannot be
	// set up for it and the writable one is checked instead.
	if(::geteuid() != 0)
	{
		fs::permissions(temp + "/x.tzp", fs::perms::owner_read);
		FFileSystemAdapter* readOnly = FFileSystemAdapter::createForPath(path);
		ASSERT_NE(readOnly, nullptr);
		EXPECT_EQ(readOnly->getCapabilities() & FFileSystemAdapter::kCanWrite, 0);
		readOnly->release();
	}
	else
	{
		FFileSystemAdapter* writable = FFileSystemAdapter::createForPath(path);
		ASSERT_NE(writable, nullptr);
		EXPECT_EQ(writable->getCapabilities() & FFileSystemAdapter::kCanWrite, FFileSystemAdapter::kCanWrite);
		FStream* created = writable->createFile(&a, 2, nullptr);
		EXPECT_NE(created, nullptr);
		writable->closeFile(created);
		writable->release();
	}
	path->release();
}

TEST_F(FileSystemAdapterTest, NoMatchOrAFailedStartGivesNoAdapter)
{
	auto* other = new FNPath(temp + "/x.zzz", FPath::kFile);
	EXPECT_EQ(FFileSystemAdapter::createForPath(other), nullptr);
	other->release();

	// The first matching plug-in ends the search even when it fails to start.
	state.initResult = ResultFalse;
	FNPath* path = archivePath();
	EXPECT_EQ(FFileSystemAdapter::createForPath(path), nullptr);
	// The second matching factory would have raised this to 2.
	EXPECT_EQ(state.initialized, 1);
	path->release();

	// A file that cannot be opened gives none either.
	state.initResult = ResultOk;
	// The extension matches and the plug-in would start, so the absent file is what gives null.
	auto* missing = new FNPath(temp + "/missing.tzp", FPath::kFile);
	EXPECT_EQ(FFileSystemAdapter::createForPath(missing), nullptr);
	missing->release();
}

TEST_F(FileSystemAdapterTest, TheManagerMakesAdaptersForUnknownKeys)
{
	char saved[4096];
	// The archive's name is looked up in the current folder, so the test moves into its own and
	// has to remember the old one.
	ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
	ASSERT_EQ(::chdir(temp.c_str()), 0);
	// The key "x.tzp" is turned into "X.TZP" and opened under that name, which is why the bytes
	// expected below are "upper".
	std::ofstream(temp + "/X.TZP") << "upper";
	auto* manager = new FArchiveManager;
	FPath inside(u"archive://x.tzp/a.txt", FPath::kFile);
	FFileSystem* archive = manager->getArchive(&inside, false);
	ASSERT_NE(archive, nullptr);
	EXPECT_EQ(state.archiveBytes, "upper");
	EXPECT_TRUE(manager->isRegistered(String(u"X.TZP")));
	FFileIterator* iterator = manager->createIterator(&inside, true);
	ASSERT_NE(iterator, nullptr);
	// The plug-in only says "/a.txt"; the manager's iterator puts the scheme and the key in front.
	EXPECT_EQ(iterator->next()->getText8(), "archive://X.TZP/a.txt");
	iterator->release();
	// vfs paths are never made on demand.
	FPath vfs(u"vfs://other.tzp//a.txt", FPath::kFile);
	EXPECT_EQ(manager->getArchive(&vfs, true), nullptr);
	manager->release();
	// Leaves the temporary folder before tear-down deletes it.
	ASSERT_EQ(::chdir(saved), 0);
}
