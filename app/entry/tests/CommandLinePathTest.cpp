// A path on the command line names what the system names for it: a ".." leads on from the
// folder a link before it leads to, never above the root, and a path the system reaches no
// folder through is refused with the cause. Each case runs in a temporary folder holding a link
// "top/link" to "real/sub", a plain file and no folder "missing".
#include "app/entry/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Quillmark::WQD {

namespace commandlinepath_test {

class CommandLinePath : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/sw-entry-path-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		// As the system names it: the working folder of a relative path is named so too.
		root = std::filesystem::canonical(pattern).string();
		std::filesystem::create_directories(root + "/real/sub");
		std::filesystem::create_directories(root + "/real/Dest");
		std::filesystem::create_directories(root + "/top/Dest");
		std::filesystem::create_symlink(root + "/real/sub", root + "/top/link");
		std::ofstream(root + "/file") << "x";
		working = std::filesystem::current_path();
	}
	void TearDown() override
	{
		std::filesystem::current_path(working);
		std::error_code error;
		std::filesystem::remove_all(root, error);
	}

	std::string root;
	std::filesystem::path working;
};

} // namespace commandlinepath_test

using namespace commandlinepath_test;

TEST_F(CommandLinePath, ADotDotIsTakenAsTheSystemTakesItOrRefusedWithItsCause)
{
	std::string longPath = root + "/x/..";
	while(longPath.size() < PATH_MAX)
		longPath += "/" + std::string(200, 'p');
	const struct
	{
		std::string given;
		std::string path;
		std::string cause;
	} cases[] = {
	    // Through the link: "real/Dest", not "top/Dest", which is another folder.
	    {root + "/top/link/../Dest", root + "/real/Dest", ""},
	    {"top/link/../Dest", root + "/real/Dest", ""},
	    {root + "/top/link/../sub/../Dest/", root + "/real/Dest/", ""},
	    // What follows the last ".." may not be there yet, and keeps its bytes.
	    {root + "/top/link/..//New//f%41", root + "/real/New//f%41", ""},
	    // Above the root is the root.
	    {"/..", "/", ""},
	    {"/../.." + root + "/top/Dest", root + "/top/Dest", ""},
	    // Without a ".." the path keeps its bytes, links and all.
	    {root + "/top/link/x%2e%2e", root + "/top/link/x%2e%2e", ""},
	    {"/C:/x", "/C:/x", ""},
	    {root + "/missing/../Dest", "", "the folder before its '..' does not exist"},
	    {root + "/file/../Dest", "", "what stands before its '..' is no folder"},
	    {longPath, "", std::strerror(ENAMETOOLONG)},
	};
	std::filesystem::current_path(root);
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.given);
		std::string cause = "stale";
		EXPECT_EQ(CommandLine::pathOfArgument(entry.given, cause), entry.path);
		EXPECT_EQ(cause, entry.cause);
		const Core::URI location = CommandLine::uriOfArgument(entry.given, cause);
		EXPECT_EQ(location.getFilePath(), Core::URI::fromPath(entry.path).getFilePath());
		EXPECT_EQ(location.isEmpty(), entry.path.empty());
	}
}

// A "/C:" at the start of a path is a folder of this system's root, never a drive of another's:
// its URI names that path, also as a progress file's file URI.
TEST_F(CommandLinePath, APathThroughAFolderNamedLikeADriveStaysAbsolute)
{
	std::string cause;
	EXPECT_EQ(CommandLine::uriOfArgument("/C:/x", cause).getFilePath(), "/C:/x");
	std::string reason;
	EXPECT_EQ(CommandLine::progressFileOfArgument("file:///C:/x", reason).getFilePath(), "/C:/x");
	EXPECT_EQ(reason, "");
	EXPECT_EQ(CommandLine::progressFileOfArgument("/C:/x", reason).getFilePath(), "/C:/x");

	// A progress file's URI takes its ".." as a path does.
	EXPECT_EQ(CommandLine::progressFileOfArgument("file://" + root + "/top/link/../p.txt", reason).getFilePath(),
	          root + "/real/p.txt");
	EXPECT_EQ(reason, "");
	EXPECT_TRUE(CommandLine::progressFileOfArgument("file://" + root + "/missing/../p.txt", reason).isEmpty());
	EXPECT_EQ(reason, "cannot be used: the folder before its '..' does not exist");
}

} // namespace Quillmark::WQD
