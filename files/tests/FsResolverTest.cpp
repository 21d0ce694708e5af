#include "files/fs/Filesystem.h"
#include "files/fs/Resolver.h"
#include "files/tests/FsFakeFilesystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace Quillmark::FS {

using Testing::FakeFilesystem;
using Testing::P;
using Testing::FakeHandler;

namespace {

Core::URI uriOf(const char8* text)
{
	return Core::URI(Core::StringView(text));
}

void expectNoFilesystem(const Error& error)
{
	EXPECT_EQ(error.code, std::error_code(1, std::generic_category()));
	EXPECT_EQ(error.message, "no filesystem registered to handle URI");
}

} // namespace

TEST(FsResolver, SchemesMatchByteForByte)
{
	FakeFilesystem plain;
	FakeFilesystem upper;
	FakeHandler plainHandler(plain);
	FakeHandler upperHandler(upper);
	Resolver resolver;
	resolver.registerFilesystem("", &plainHandler);
	resolver.registerFilesystem("file", &plainHandler);
	resolver.registerFilesystem("FILE", &upperHandler);

	EXPECT_EQ(resolver.resolve(uriOf("file:/a")).value(), &plain);
	EXPECT_EQ(resolver.resolvePath(P("/a")).value(), &plain);
	EXPECT_EQ(resolver.getDefault(), &plain);

	// The URI's scheme is stored lower-cased, so only "file" can be reached by text; with it
	// gone, the "FILE" registration does not stand in for it.
	resolver.unregisterScheme("file");
	Result<FilesystemBase*> unknown = resolver.resolve(uriOf("FILE:/a"));
	ASSERT_FALSE(unknown);
	expectNoFilesystem(unknown.error());
	EXPECT_EQ(resolver.find(uriOf("file:/a")), nullptr);
	EXPECT_EQ(resolver.find(uriOf("other:/a")), nullptr);
	// Removing an absent scheme changes nothing.
	resolver.unregisterScheme("absent");
	EXPECT_EQ(resolver.getDefault(), &plain);
}

TEST(FsResolver, ReplacingAndUnregisteringHandlers)
{
	FakeFilesystem first;
	FakeFilesystem second;
	FakeHandler firstHandler(first);
	FakeHandler secondHandler(second);
	Resolver resolver;
	resolver.registerFilesystem("a", &firstHandler);
	resolver.registerFilesystem("b", &firstHandler);
	resolver.registerFilesystem("a", &secondHandler);
	EXPECT_EQ(resolver.find(uriOf("a:/x")), &second);

	resolver.unregisterFilesystem(&firstHandler);
	EXPECT_EQ(resolver.find(uriOf("a:/x")), &second);
	EXPECT_EQ(resolver.find(uriOf("b:/x")), nullptr);
	EXPECT_EQ(resolver.getDefault(), nullptr);
}

// Schemes come and go on one thread while another resolves: the reader always finds the
// scheme that stays and never walks a map that is changing under it.
TEST(FsResolver, ResolvesWhileAnotherThreadRegisters)
{
	FakeFilesystem kept;
	FakeFilesystem passing;
	FakeHandler keptHandler(kept);
	FakeHandler passingHandler(passing);
	Resolver resolver;
	resolver.registerFilesystem("file", &keptHandler);
	std::atomic<bool> done{false};
	std::thread registering([&] {
		for(int round = 0; round < 2000; round++)
		{
			const std::string scheme = "s" + std::to_string(round % 16);
			resolver.registerFilesystem(scheme.c_str(), &passingHandler);
			if(round % 3 == 0)
				resolver.unregisterFilesystem(&passingHandler);
			else
				resolver.unregisterScheme(scheme.c_str());
		}
		done = true;
	});
	int wrong = 0;
	const Core::URI file = uriOf("file:/a");
	const Core::URI other = uriOf("s5:/a");
	for(int reads = 0; !done.load() || reads < 1000; reads++)
	{
		if(resolver.find(file) != &kept)
			wrong++;
		FilesystemBase* found = resolver.find(other);
		if(found && found != &passing)
			wrong++;
	}
	registering.join();
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(resolver.find(other), nullptr);
}

// Registers two fake file systems with the process resolver for the length of a test.
class FsDispatch : public ::testing::Test
{
protected:
	void SetUp() override
	{
		registerFilesystem("fake", &handler);
		registerFilesystem("fake2", &otherHandler);
	}
	void TearDown() override
	{
		unregisterFilesystem(&handler);
		unregisterFilesystem(&otherHandler);
	}

	FakeFilesystem fs;
	FakeFilesystem other;
	FakeHandler handler{fs};
	FakeHandler otherHandler{other};
};

TEST_F(FsDispatch, OneLocationOperationsGetThePathOnly)
{
	IFilesystem* files = getFilesystem();
	ASSERT_NE(files, nullptr);
	fs.workingDirectory = "/work";

	Result<Core::URI> made = files->absolute(uriOf("fake://host/rel?q=1#frag"));
	ASSERT_TRUE(made);
	EXPECT_EQ(made->scheme(), "fake");
	EXPECT_EQ(made->authority(), "host");
	EXPECT_EQ(made->path(), "/rel");
	EXPECT_EQ(made->query(), "q=1");
	EXPECT_EQ(made->fragment(), "frag");

	Result<Core::URI> relative = files->absolute(uriOf("fake:rel/x?q=1"));
	ASSERT_TRUE(relative);
	EXPECT_EQ(relative->path(), "/work/rel/x");
	EXPECT_EQ(relative->query(), "q=1");

	ASSERT_TRUE(files->remove(uriOf("fake://host/a/b?q#f")));
	EXPECT_EQ(fs.lastCall, "remove");
	EXPECT_EQ(fs.lastFirst, "/a/b");

	// readSymlink answers a path, not a URI.
	EXPECT_EQ(files->readSymlink(uriOf("fake:/l")).value().text(), "target-of-/l");

	// The file system's own failure comes back unchanged.
	Result<void> failed = files->createDirectories(uriOf("fake:/deep/dir"));
	ASSERT_FALSE(failed);
	EXPECT_EQ(failed.error(), systemError(13, "denied"));

	Result<bool> unknown = files->exists(uriOf("nothing:/a"));
	ASSERT_FALSE(unknown);
	expectNoFilesystem(unknown.error());
}

TEST_F(FsDispatch, TwoLocationOperations)
{
	IFilesystem* files = getFilesystem();

	ASSERT_TRUE(files->copy(uriOf("fake:/a"), uriOf("fake:/b")));
	EXPECT_EQ(fs.lastCall, "copy");
	EXPECT_EQ(fs.lastFirst, "/a");
	EXPECT_EQ(fs.lastSecond, "/b");

	Result<Core::URI> link = files->createSymlink(uriOf("fake:/target"), uriOf("fake:/link"));
	ASSERT_TRUE(link);
	EXPECT_EQ(link->scheme(), "fake");
	EXPECT_EQ(link->path(), "/link");

	// A second location on another file system is refused; neither file system is asked.
	fs.lastCall.clear();
	for(auto operation : {&IFilesystem::copy, &IFilesystem::copyRecursive, &IFilesystem::rename, &IFilesystem::createHardLink})
	{
		Result<void> refused = (files->*operation)(uriOf("fake:/a"), uriOf("fake2:/b"));
		ASSERT_FALSE(refused);
		EXPECT_EQ(refused.error().code, std::error_code(EXDEV, std::generic_category()));
	}
	EXPECT_FALSE(files->createSymlink(uriOf("fake:/a"), uriOf("fake2:/b")));
	EXPECT_TRUE(fs.lastCall.empty());
	EXPECT_TRUE(other.lastCall.empty());

	// An unregistered second scheme fails with the resolver's error.
	Result<void> unknown = files->rename(uriOf("fake:/a"), uriOf("nothing:/b"));
	ASSERT_FALSE(unknown);
	expectNoFilesystem(unknown.error());
}

} // namespace Quillmark::FS
