#include "archive/FArchiveManager.h"
#include "archive/FRemovableFileSystem.h"
#include "archive/FResourceArchive.h"
#include "base/CmArray.h"
#include "files/FNPath.h"
#include "files/FUrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

std::string utf8(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

// The two ways an archive location reaches the manager: a converted URL and a path made from
// the full text.
FPath* makePath(const char16* text, bool asUrl)
{
	if(asUrl)
		return new FUrl(text);
	return new FPath(text, FPath::kFile);
}

class CountingFileSystem : public FRemovableFileSystem
{
public:
	~CountingFileSystem() override { alive--; }
	CountingFileSystem() { alive++; }
	void unmount() override { unmounted++; }
	bool pathQuery2(FPath*) override { return true; }
	void open() { streamOpened(); }
	void close() { streamClosed(); }

	static inline int alive = 0;
	static inline int unmounted = 0;
};

} // namespace

TEST(ArchiveUrl, SchemesKeysRootsAndInnerPaths)
{
	struct Case
	{
		const char16* text;
		bool asUrl;
		const char* scheme; // null: no scheme
		const char* key;    // null: no key
		const char* root;   // null: no root
		const char* inner;  // null: no inner path
	};
	const Case cases[] = {
		{u"kpxsound://abc/x/y.txt", true, "kpxsound", "ABC", "kpxsound://ABC", "/x/y.txt"},
		{u"kpxsound://abc/x/y.txt", false, "kpxsound", "ABC", "kpxsound://ABC", "/x/y.txt"},
		{u"kpxsound://ABC", true, "kpxsound", "ABC", "kpxsound://ABC", "/"},
		// Made from a full text, the folder holds no key.
		{u"kpxsound://ABC", false, "kpxsound", nullptr, nullptr, nullptr},
		{u"vqa:///Users/a/skin.vqa/x", true, "vqa", "", "vqa://", "/Users/a/skin.vqa/x"},
		{u"file:///a/b", true, "file", "", "file://", "/a/b"},
		{u"abcdefghijkl://k/x", true, "abcdefghijkl", "K", "abcdefghijkl://K", "/x"},
		// A scheme of 13 characters is not recognised.
		{u"abcdefghijklm://k/x", true, nullptr, nullptr, nullptr, nullptr},
		// The scheme test does not look for slashes; the key extraction stops at them.
		{u"a/b://k/x", true, "a/b", nullptr, nullptr, nullptr},
		{u"vfs://X//Y", false, "vfs", "X", "vfs://X", "vfs://X//Y"},
		{u"vfs://X", false, "vfs", nullptr, nullptr, nullptr},
	};
	for(const Case& c : cases)
	{
		FPath* path = makePath(c.text, c.asUrl);
		std::string what = utf8(String(c.text)) + (c.asUrl ? " (url)" : " (path)");
		String scheme, key, root;
		EXPECT_EQ(FArchiveManager::getScheme(path, scheme), c.scheme != nullptr) << what;
		if(c.scheme)
			EXPECT_EQ(utf8(scheme), c.scheme) << what;
		EXPECT_EQ(FArchiveManager::getArchiveKey(path, key), c.key != nullptr) << what;
		if(c.key)
			EXPECT_EQ(utf8(key), c.key) << what;
		EXPECT_EQ(FArchiveManager::getArchiveRootUrl(path, root), c.root != nullptr) << what;
		if(c.root)
			EXPECT_EQ(utf8(root), c.root) << what;
		FPath* inner = FArchiveManager::getPathInArchive(path);
		EXPECT_EQ(inner != nullptr, c.inner != nullptr) << what;
		if(inner && c.inner)
			EXPECT_EQ(inner->getText8(), c.inner) << what;
		if(inner)
			inner->release();
		path->release();
	}

	// The text rule of vfs keys.
	String key;
	EXPECT_TRUE(FArchiveManager::extractArchiveKey(String(u"vfs://X//Y"), key));
	EXPECT_EQ(utf8(key), "X");
	EXPECT_TRUE(FArchiveManager::extractArchiveKey(String(u"vfs://X"), key));
	EXPECT_EQ(utf8(key), "X");
	EXPECT_FALSE(FArchiveManager::extractArchiveKey(String(u"vfs:/X"), key));
	// Keys of vfs texts keep their case; others are upper-cased.
	EXPECT_TRUE(FArchiveManager::extractArchiveKey(String(u"vfs://abc//d"), key));
	EXPECT_EQ(utf8(key), "abc");

	// Archive paths by their folder's prefix, case-sensitively; roots by their trailing text.
	FPath lower(u"kpxsound://abc/x", FPath::kFile);
	FPath upper(u"Kpxsound://abc/x", FPath::kFile);
	EXPECT_TRUE(FArchiveManager::isArchivePath(&lower));
	EXPECT_FALSE(FArchiveManager::isArchivePath(&upper));
	EXPECT_TRUE(FArchiveManager::isArchivePath(String(u"archive:x")));
	EXPECT_FALSE(FArchiveManager::isArchivePath(String(u"kpxsoun:x")));
	EXPECT_TRUE(FArchiveManager::isArchiveRoot(String(u"kpxsound://ABC")));
	EXPECT_TRUE(FArchiveManager::isArchiveRoot(String(u"kpxsound://ABC//")));
	EXPECT_FALSE(FArchiveManager::isArchiveRoot(String(u"kpxsound://ABC/x")));

	struct Accepted
	{
		const char16* text;
		bool accepted;
	};
	for(const Accepted& a : {Accepted{u"vfs://a/b.mxf", false}, Accepted{u"vfs://a/b.aaf", false},
	                         Accepted{u"vfs://a/b.wav", true}, Accepted{u"kpxsound://A/b.mxf", true}})
	{
		FPath path(a.text, FPath::kFile);
		EXPECT_EQ(FArchiveManager::isAcceptedPath(&path), a.accepted) << utf8(String(a.text));
	}
	EXPECT_TRUE(FArchiveManager::isAcceptedPath(nullptr));

	// The key is replaced only where it occurs exactly once.
	FPath once(u"kpxsound://ABC/x/y.txt", FPath::kFile);
	EXPECT_TRUE(FArchiveManager::replaceArchiveKey(&once, String(u"NEW")));
	EXPECT_EQ(once.getText8(), "kpxsound://NEW/x/y.txt");
	FPath twice(u"kpxsound://ABC/ABC/y.txt", FPath::kFile);
	EXPECT_FALSE(FArchiveManager::replaceArchiveKey(&twice, String(u"NEW")));
	EXPECT_EQ(twice.getText8(), "kpxsound://ABC/ABC/y.txt");
}

TEST(ArchiveManager, RegistrationCountsUsesAndKeepsTheFirstArchive)
{
	auto* manager = new FArchiveManager;
	auto* first = new CountingFileSystem;
	auto* second = new CountingFileSystem;
	const FUID id(1, 2, 3, 4);
	ASSERT_TRUE(manager->registerArchive(first, String(u"kpxsound"), id));
	ASSERT_TRUE(manager->registerArchive(second, String(u"kpxsound"), id));
	second->release();
	char8 idText[33];
	id.toString(idText);
	ArchiveEntry* entry = manager->findEntry(String(idText));
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(entry->useCount, 2);
	EXPECT_EQ(entry->archive, first);
	EXPECT_EQ(CountingFileSystem::alive, 1);

	// Found as given, upper- or lower-cased.
	String lowerKey(idText);
	lowerKey.toLower();
	EXPECT_TRUE(manager->isRegistered(lowerKey));
	FPath inside(u"kpxsound://00000001000000020000000300000004/a", FPath::kFile);
	EXPECT_TRUE(manager->isRegistered(&inside));
	EXPECT_TRUE(manager->isRegisteredUrl(String(u"kpxsound://00000001000000020000000300000004/a")));
	EXPECT_EQ(manager->getArchive(&inside, false), first);
	EXPECT_TRUE(manager->forwardPathQuery(&inside));

	EXPECT_FALSE(manager->unregisterArchive(String(u"kpxsound"), id, false));
	EXPECT_EQ(manager->findEntry(String(idText))->useCount, 1);
	EXPECT_FALSE(manager->unregisterArchive(String(u"vqa"), id, true));
	EXPECT_TRUE(manager->registerArchive(first, String(u"kpxsound"), id));
	EXPECT_TRUE(manager->unregisterArchive(String(u"kpxsound"), idText, true));
	EXPECT_FALSE(manager->isRegistered(String(idText)));
	EXPECT_FALSE(manager->registerArchive(first, String(u""), String(u"K")));
	EXPECT_FALSE(manager->registerArchive(first, String(u"kpxsound"), FUID()));
	first->release();
	EXPECT_EQ(CountingFileSystem::alive, 0);
	manager->release();
}

TEST(ArchiveManager, CreatorsCloseAndReopenAndIdleRemovablesGo)
{
	auto* manager = new FArchiveManager;
	int made = 0;
	ASSERT_TRUE(manager->registerArchive(
	    [&made]() -> FFileSystem* {
		    made++;
		    return new CountingFileSystem;
	    },
	    String(u"tonecase"), String(u"lazy")));
	FPath inside(u"tonecase://LAZY/a", FPath::kFile);
	EXPECT_EQ(manager->getArchive(&inside, false), nullptr);
	EXPECT_NE(manager->getArchive(&inside, true), nullptr);
	EXPECT_EQ(made, 1);
	// Closing drops an archive its creator can make again; the key is looked up exactly.
	EXPECT_FALSE(manager->closeArchive(String(u"lazy")));
	EXPECT_TRUE(manager->closeArchive(String(u"LAZY")));
	EXPECT_EQ(CountingFileSystem::alive, 0);
	EXPECT_TRUE(manager->closeArchive(String(u"LAZY")));
	EXPECT_NE(manager->getArchive(&inside, true), nullptr);
	EXPECT_EQ(made, 2);

	auto* fixed = new CountingFileSystem;
	manager->registerArchive(fixed, String(u"vqa"), String(u"fixed"));
	EXPECT_FALSE(manager->closeArchive(String(u"FIXED")));

	// Idle removables go, one with an open stream stays until it is closed.
	fixed->open();
	CountingFileSystem::unmounted = 0;
	manager->releaseIdleRemovables();
	EXPECT_EQ(CountingFileSystem::unmounted, 1);
	EXPECT_FALSE(manager->isRegistered(String(u"LAZY")));
	EXPECT_TRUE(manager->isRegistered(String(u"FIXED")));
	fixed->close();
	manager->releaseIdleRemovables();
	EXPECT_FALSE(manager->isRegistered(String(u"FIXED")));
	fixed->release();
	EXPECT_EQ(CountingFileSystem::alive, 0);

	// An unknown key with nothing to make it gives no archive and registers nothing.
	FPath unknown(u"vqa://nobody/x", FPath::kFile);
	EXPECT_EQ(manager->getArchive(&unknown, true), nullptr);
	EXPECT_EQ(manager->countEntries(), 0);
	manager->release();
}

TEST(ArchiveManager, IteratorsHandOutArchiveUrlsAndRootsAreCollected)
{
	char pattern[] = "/tmp/archmanXXXXXX";
	std::string temp = mkdtemp(pattern);
	fs::create_directories(temp + "/src/d");
	std::ofstream(temp + "/src/d/a.txt") << "a";
	std::ofstream(temp + "/src/d/b.txt") << "b";
	auto* writer = new FResourceArchive(temp + "/x.vqa");
	ASSERT_TRUE(writer->createFromFolder(temp + "/src", FResourceArchive::kDescend, nullptr, nullptr));
	writer->release();
	auto* archive = new FResourceArchive(temp + "/x.vqa");
	ASSERT_TRUE(archive->open());

	auto* manager = new FArchiveManager;
	manager->registerArchive(archive, String(u"vqa"), String(u"key"));
	FPath folder(u"vqa://KEY/d/", FPath::kFolder);
	FFileIterator* iterator = manager->createIterator(&folder, true);
	ASSERT_NE(iterator, nullptr);
	std::vector<std::string> items;
	while(FPath* item = iterator->next())
		items.push_back(item->getText8());
	EXPECT_EQ(items, (std::vector<std::string>{"vqa://KEY/d/a.txt", "vqa://KEY/d/b.txt"}));
	EXPECT_NE(FFileIteratorUrlWrapper::unwrap(iterator), iterator);
	iterator->release();

	// Reopening reads the archive again.
	manager->reopenArchive(String(u"key"));
	EXPECT_TRUE(archive->isOpen());
	FPath entry(u"/d/a.txt", FPath::kFile);
	EXPECT_TRUE(archive->fileExists(&entry));

	manager->registerArchive(archive, String(u"vfs"), String(u"/some/where.vqa"));
	CmArray roots;
	roots.setOwnership(CmContainer::kOwned);
	manager->collectArchiveRoots(roots);
	ASSERT_EQ(roots.count(), 2);
	EXPECT_EQ(static_cast<FPath*>(roots.at(0))->getText8(), "vqa://KEY");
	EXPECT_EQ(static_cast<FPath*>(roots.at(1))->getText8(), "/SOME/WHERE.VQA");
	FNPath* root = manager->getRootPath(String(u"key"));
	ASSERT_NE(root, nullptr);
	EXPECT_TRUE(root->isFolder());
	root->release();

	EXPECT_TRUE(manager->unregisterArchive(archive));
	archive->release();
	manager->release();
	fs::remove_all(temp);
}

TEST(ArchiveManager, RegistryOperationsAreSafeFromSeveralThreads)
{
	auto* manager = new FArchiveManager;
	auto* system = new CountingFileSystem;
	auto work = [&](int seed) {
		for(int i = 0; i < 300; i++)
		{
			String key;
			key.printf("K%d", (seed + i) % 7);
			manager->registerArchive(system, String(u"vqa"), key);
			manager->findEntry(key);
			manager->isRegistered(key);
			if(FNPath* root = manager->getRootPath(key))
				root->release();
			CmArray roots;
			roots.setOwnership(CmContainer::kOwned);
			manager->collectArchiveRoots(roots);
			manager->unregisterArchive(system);
			manager->releaseIdleRemovables();
		}
	};
	std::thread a(work, 0), b(work, 3);
	a.join();
	b.join();
	manager->release();
	system->release();
	EXPECT_EQ(CountingFileSystem::alive, 0);
}

TEST(ArchiveManager, TheProcessInstanceEndsWithTerminate)
{
	FArchiveManager* manager = FArchiveManager::instance();
	EXPECT_EQ(FArchiveManager::instance(), manager);
	FArchiveManager::terminate();
	FArchiveManager* again = FArchiveManager::instance();
	EXPECT_NE(again, nullptr);
	EXPECT_EQ(again->countEntries(), 0);
}
