/*
 * Checks how FDynLibrary finds, loads, queries and unloads shared libraries and bundles, using
 * fixtures located through SW_FIXTURE_DIR and SW_FIXTURE_FROM_EXE. Paths mostly pass through text
 * to become UTF-16, and answerOf calls an exported function, which proves that the loaded code
 * runs and not merely that a handle exists. The last two tests also depend on state outside the
 * library object: the process's working folder, and the reference count of a bundle with a second
 * holder.
 */
#include "base/FDynLibrary.h"

#include "platform/host/HostLibrary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

using AnswerFunction = int (*)();

int answerOf(FDynLibrary& library)
{
	// A missing symbol yields -1, which cannot be mistaken for the 42 that the fixtures return.
	auto function = reinterpret_cast<AnswerFunction>(library.getProcAddress("swFixtureAnswer"));
	return function ? function() : -1;
}

String text(const std::string& utf8)
{
	String result;
	result.fromUTF8(utf8.c_str());
	result.toWideString(kCP_UTF8);
	return result;
}

} // namespace

TEST(FDynLibrary, ClassAndEmptyState)
{
	FDynLibrary library;
	EXPECT_STREQ(library.isA(), "FDynLibrary");
	EXPECT_TRUE(library.isTypeOf("FObject"));
	// With false only the object's own class name is compared, so the base class no longer
	// matches.
	EXPECT_FALSE(library.isTypeOf("FObject", false));
	EXPECT_FALSE(library.isLoaded());
	EXPECT_EQ(library.getProcAddress("swFixtureAnswer"), nullptr);
	EXPECT_FALSE(library.unload());

	String modulePath;
	ASSERT_TRUE(FDynLibrary::getModulePath(modulePath));
	EXPECT_TRUE(modulePath.isWideString());
	EXPECT_GE(modulePath.findFirst(String("base_tests")), 0);
}

TEST(FDynLibrary, LoadsBundleFirstThenSharedLibrary)
{
	struct Case
	{
		std::string path;
		// True when the path lacks its suffix: hostfixture with true and hostfixture.so with false
		// both load the shared library.
		bool addExtension;
		bool loads;
		bool isBundle;
	};
	const std::string relative = SW_FIXTURE_FROM_EXE;
	const Case cases[] = {
	    {relative + "/FixtureBundle", true, true, true},
	    {relative + "/hostfixture", true, true, false},
	    {SW_FIXTURE_DIR "/hostfixture.so", false, true, false},
	    {SW_FIXTURE_DIR "/FixtureBundle.bundle", false, true, true},
	    {relative + "/missing", true, false, false},
	    {"", false, false, false},
	};
	for(const Case& c : cases)
	{
		// The String made by text lives only until the end of this declaration, so the text16()
		// result must not be used after it.
		FDynLibrary library(text(c.path).text16(), c.addExtension);
		EXPECT_EQ(library.isLoaded(), c.loads) << c.path;
		EXPECT_EQ(library.isBundle(), c.isBundle) << c.path;
		if(c.loads)
		{
			EXPECT_EQ(answerOf(library), 42) << c.path;
			EXPECT_EQ(library.getProcAddress("noSuchFunction"), nullptr);
			EXPECT_TRUE(library.init(u"ignored", false)) << "already loaded";
		}
	}
}

TEST(FDynLibrary, RelativePathsAreNotTakenFromTheWorkingFolder)
{
	// A library that lies only in the working folder, under a name nothing else has loaded.
	char folderTemplate[] = "/tmp/dynlibXXXXXX";
	ASSERT_NE(mkdtemp(folderTemplate), nullptr);
	const std::string folder = folderTemplate;
	const std::string copy = folder + "/cwdonly.so";
	{
		// The inner scope closes both streams, so the copy is complete on disk before the load is
		// tried.
		std::ifstream in(SW_FIXTURE_DIR "/hostfixture.so", std::ios::binary);
		std::ofstream out(copy, std::ios::binary);
		out << in.rdbuf();
	}
	char previous[PATH_MAX];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	ASSERT_EQ(chdir(folder.c_str()), 0);
	FDynLibrary library(u"cwdonly", true);
	EXPECT_FALSE(library.isLoaded());
	ASSERT_EQ(chdir(previous), 0);
	std::remove(copy.c_str());
	rmdir(folder.c_str());
}

TEST(FDynLibrary, UnloadKeepsABundleThatOthersHold)
{
	const std::string folder = SW_FIXTURE_DIR "/FixtureBundle.bundle";
	Host::Bundle* other = Host::Bundle::open(folder);
	ASSERT_NE(other, nullptr);
	{
		FDynLibrary library(text(folder).text16(), false);
		ASSERT_TRUE(library.isBundle());
		// One reference belongs to other and one to library. Unload gives back only its own, so
		// the count falls to 1 and the bundle's code stays loaded.
		EXPECT_EQ(other->retainCount(), 2);
		EXPECT_TRUE(library.unload());
		EXPECT_FALSE(library.isLoaded());
		EXPECT_EQ(library.getProcAddress("swFixtureAnswer"), nullptr);
	}
	EXPECT_EQ(other->retainCount(), 1);
	EXPECT_TRUE(other->isExecutableLoaded());
	other->unloadExecutable();
	other->release();
}
