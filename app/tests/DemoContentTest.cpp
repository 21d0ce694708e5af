// The demo content writer, run as scripts/demo.sh and the X tests run it: it writes only below
// roots it was given, and a command line it does not know only earns its usage.

#include "library/SystemCall.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quillmark {

namespace democontent_test {

// Runs the demo content program as a child process and judges it by its exit status, its output
// and what then lies below the scratch folder. The child reads its roots from the environment it
// inherits, so a test sets SHELFWRIGHT_ROOT in its own process before the run.
struct DemoRun
{
	int status = -1;
	std::string output;
	std::string error;
};

DemoRun runDemoContent(const std::vector<std::string>& arguments)
{
	DemoRun run;
	run.status = SystemCall::run(SHELFWRIGHT_DEMO_CONTENT, arguments, &run.output, &run.error);
	return run;
}

bool holdsAnything(const std::string& folder)
{
	std::error_code error;
	// Existence comes first: for a missing folder is_empty sets the error and returns false, which
	// would count as holding something.
	return std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error);
}

} // namespace democontent_test

using namespace democontent_test;

TEST(DemoContent, UnknownArgumentsAndMissingRootsWriteNothing)
{
	LibraryFixtures::ScratchRoot scratch;
	// The usage rows have a good root, so only the arguments can earn the refusal. "/tmp/.." is
	// "/" by another name, which a comparison of the text alone would miss.
	const struct
	{
		std::vector<std::string> arguments;
		const char* root; // nullptr: unset
		const char* refusal;
	} cases[] = {
	    {{"--frobnicate"}, "root", "usage:"},
	    {{"go"}, "root", "usage:"},
	    {{"--given"}, "root", "usage:"},
	    {{"--icons", "a", "b"}, "root", "usage:"},
	    {{}, nullptr, "SHELFWRIGHT_ROOT is not set"},
	    {{}, "", "SHELFWRIGHT_ROOT is not set"},
	    {{}, "/", "the machine's own root"},
	    {{}, "/tmp/..", "the machine's own root"},
	};
	for(const auto& entry : cases)
	{
		std::string label = ::testing::PrintToString(entry.arguments) + " root " + (entry.root ? entry.root : "unset");
		// "root" is placed below the scratch folder; the empty and the absolute values reach the
		// program as they stand.
		if(!entry.root)
			::unsetenv("SHELFWRIGHT_ROOT");
		else
			::setenv("SHELFWRIGHT_ROOT", *entry.root && entry.root[0] != '/' ? (scratch / entry.root).c_str() : entry.root, 1);
		DemoRun run = runDemoContent(entry.arguments);
		EXPECT_EQ(run.status, 2) << label;
		EXPECT_NE(run.error.find(entry.refusal), std::string::npos) << label << ": " << run.error;
		EXPECT_FALSE(holdsAnything(scratch / "root")) << label;
		EXPECT_FALSE(holdsAnything(scratch / "home")) << label;
	}
}

TEST(DemoContent, HelpAnswersTheUsageAndAGivenRootGetsTheTree)
{
	LibraryFixtures::ScratchRoot scratch;
	DemoRun help = runDemoContent({"--help"});
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.output.rfind("usage: shelfwright_demo_content", 0), 0u) << help.output;
	// Checked before the next run, which fills this same root.
	EXPECT_FALSE(holdsAnything(scratch / "root"));

	DemoRun tree = runDemoContent({});
	EXPECT_EQ(tree.status, 0) << tree.error;
	EXPECT_TRUE(holdsAnything(scratch / "root/Library"));
	EXPECT_TRUE(holdsAnything(scratch / "home/Library"));
}

} // namespace Quillmark
