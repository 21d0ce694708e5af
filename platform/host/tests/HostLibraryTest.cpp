#include "platform/host/HostLibrary.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(HostLibrary, LoadsAPlainLibraryAndFindsSymbols)
{
	void* handle = Host::openLibrary(SW_FIXTURE_DIR "/hostfixture.so");
	ASSERT_NE(handle, nullptr);
	auto answer = reinterpret_cast<int (*)()>(Host::findSymbol(handle, "swFixtureAnswer"));
	ASSERT_NE(answer, nullptr);
	EXPECT_EQ(answer(), 42);
	EXPECT_EQ(Host::findSymbol(handle, "noSuchSymbol"), nullptr);
	EXPECT_EQ(Host::findSymbol(nullptr, "swFixtureAnswer"), nullptr);
	Host::closeLibrary(handle);
	EXPECT_EQ(Host::openLibrary(SW_FIXTURE_DIR "/missing.so"), nullptr);
	EXPECT_EQ(Host::openLibrary(""), nullptr);
}

TEST(HostLibrary, ImagePathOfOwnCodeIsThisProgram)
{
	std::string path;
	ASSERT_TRUE(Host::imagePathOf(reinterpret_cast<const void*>(&Host::imagePathOf), path));
	EXPECT_NE(path.find("host_tests"), std::string::npos) << path;
	EXPECT_EQ(Host::folderOf("/a/b/c.so"), "/a/b");
	EXPECT_EQ(Host::folderOf("c.so"), "");
}

TEST(HostLibrary, BundlesAreSharedAndCarryTheirLibrary)
{
	const std::string folder = SW_FIXTURE_DIR "/FixtureBundle.bundle";
	EXPECT_EQ(Host::Bundle::executablePathOf(folder + "/"), folder + "/Rodarids/MacOS/FixtureBundle.so");
	EXPECT_EQ(Host::Bundle::open(SW_FIXTURE_DIR "/NoSuch.bundle"), nullptr);

	Host::Bundle* bundle = Host::Bundle::open(folder);
	ASSERT_NE(bundle, nullptr);
	Host::Bundle* again = Host::Bundle::open(folder + "/");
	EXPECT_EQ(again, bundle);
	EXPECT_EQ(bundle->retainCount(), 2);
	again->release();
	EXPECT_EQ(bundle->retainCount(), 1);

	EXPECT_EQ(bundle->functionPointer("swFixtureAnswer"), nullptr);
	ASSERT_TRUE(bundle->loadExecutable());
	auto answer = reinterpret_cast<int (*)()>(bundle->functionPointer("swFixtureAnswer"));
	ASSERT_NE(answer, nullptr);
	EXPECT_EQ(answer(), 42);
	bundle->unloadExecutable();
	EXPECT_FALSE(bundle->isExecutableLoaded());
	bundle->release();
}
