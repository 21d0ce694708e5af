/*
 * Sends URI requests through FS::getFilesystem() and the resolver to archives registered with
 * FArchiveManager, and checks the answers and errors that come back. The fixture registers the
 * legacy schemes and two in-memory archives under the keys ABC and DEF; the host part of a URI
 * picks the archive, which then sees just the inner path. Those registrations sit in the shared
 * manager, so each test takes its own out again at the end.
 */
#include "archive/FArchiveManager.h"
#include "files/FMemoryStream.h"
#include "files/FPath.h"
#include "files/fs/Filesystem.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/IStream.h"
#include "files/fs/LegacyFilesystemHandler.h"
#include "files/fs/Resolver.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Quillmark;

namespace {

// Answers for inner paths it holds; counts the streams it hands out.
class InnerFiles : public FFileSystem
{
public:
	std::map<std::string, std::string> files;

	static std::string textOf(FPath* path)
	{
		// The conversion to UTF-8 changes the string in place, so it runs on a copy.
		String copy(path->getFullText());
		copy.toMultiByte(kCP_UTF8);
		// A std::string must not be built from a null pointer, so a null text becomes an empty
		// one.
		return copy.text8() ? copy.text8() : "";
	}
	CmObject* clone() const override { return nullptr; }
	bool fileExists(FPath* path) override { return files.count(textOf(path)) != 0; }
	FStream* openFile(FPath* path, int32, int32*) override
	{
		auto found = files.find(textOf(path));
		if(found == files.end())
			return nullptr;
		auto* stream = new FMemoryStream;
		stream->writeRaw(found->second.data(), static_cast<int64>(found->second.size()));
		// Writing leaves the position behind the last byte; without the rewind a reader would
		// start at the end and get nothing.
		stream->rewind();
		return stream;
	}
	bool closeFile(FStream* stream) override
	{
		stream->release();
		return true;
	}
};

Core::URI uriOf(const char8* text)
{
	return Core::URI(Core::String(text));
}

class FsLegacyHandler : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FS::registerLegacySchemes();
		first->files["/x/y.txt"] = "inside";
		ASSERT_TRUE(FArchiveManager::instance()->registerArchive(first, String(u"kpxsound"), String(u"ABC")));
		ASSERT_TRUE(FArchiveManager::instance()->registerArchive(second, String(u"vqa"), String(u"DEF")));
	}
	void TearDown() override
	{
		// Unregister before releasing, so that the manager does not list an archive whose fixture
		// reference is already gone.
		FArchiveManager::instance()->unregisterArchive(first);
		FArchiveManager::instance()->unregisterArchive(second);
		first->release();
		second->release();
	}

	InnerFiles* first = new InnerFiles;
	InnerFiles* second = new InnerFiles;
};

} // namespace

TEST_F(FsLegacyHandler, ArchiveURIsReachTheClassicArchive)
{
	FS::IFilesystem* files = FS::getFilesystem();
	// The host is written abc while the key is ABC: the lookup has to ignore case.
	EXPECT_TRUE(files->exists(uriOf("kpxsound://abc/x/y.txt")).value());
	EXPECT_FALSE(files->exists(uriOf("kpxsound://abc/x/none.txt")).value());

	FS::Result<std::shared_ptr<FS::IStream>> opened = files->open(uriOf("kpxsound://abc/x/y.txt"), FS::OpenMode::read, false);
	ASSERT_TRUE(opened);
	char8 text[16];
	// Sixteen bytes are asked for and six arrive. No terminator is read with them, so the string
	// below is built with an explicit length.
	EXPECT_EQ(opened.value()->read(text, sizeof text), 6u);
	EXPECT_EQ(std::string(text, 6), "inside");

	EXPECT_EQ(files->open(uriOf("kpxsound://abc/x/y.txt"), FS::OpenMode(17), false).error(), FS::genericError(3, "filesystem is readonly"));
	EXPECT_EQ(files->isDirectory(uriOf("kpxsound://abc/x")).error(), FS::genericError(1, "not implemented"));

	// Every scheme reaches the same wrapper for one archive; its URI stays the first request's.
	FS::IResolver* resolver = FS::getResolver();
	FS::FilesystemBase* wrapper = resolver->find(uriOf("kpxsound://abc/x/y.txt"));
	ASSERT_NE(wrapper, nullptr);
	// Another spelling of the host and another path still give the same pointer, as the wrapper
	// belongs to the archive and not to a path.
	EXPECT_EQ(resolver->find(uriOf("kpxsound://ABC/other")), wrapper);
	EXPECT_EQ(wrapper->toURI(Core::Path(Core::String("/z"))).scheme(), "kpxsound");

	FS::Result<bool> unknown = files->exists(uriOf("vqa://nothere/x"));
	ASSERT_FALSE(unknown);
	EXPECT_EQ(unknown.error(), FS::genericError(1, "no archive registered for this uri"));
}

TEST_F(FsLegacyHandler, CopyBetweenArchivesIsRefused)
{
	FS::IFilesystem* files = FS::getFilesystem();
	// Two archives are two file systems: the first one's copy cannot reach the second.
	FS::Result<void> across = files->copy(uriOf("kpxsound://abc/x/y.txt"), uriOf("vqa://def/x/y.txt"));
	ASSERT_FALSE(across);
	// EXDEV is the POSIX code for an operation across file systems, which lets a caller tell this
	// refusal from the read-only one below.
	EXPECT_EQ(across.error().code, std::error_code(EXDEV, std::generic_category()));
	// Within one archive the read-only answer comes from the archive itself.
	EXPECT_EQ(files->copy(uriOf("kpxsound://abc/x/y.txt"), uriOf("kpxsound://abc/x/z.txt")).error(), FS::genericError(3, "filesystem is readonly"));
}
