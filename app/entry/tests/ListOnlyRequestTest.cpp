// Which command lines the run that writes nothing but its lists takes, and which it leaves to
// the run with the application object: only a hidden run that asks for a list and for nothing
// else, with every value one the whole reading would take as well.
#include "app/entry/ListOnlyRun.h"

#include <gtest/gtest.h>

namespace Quillmark::WQD {

TEST(ListOnlyRequest, OnlyAHiddenRunThatAsksForNothingButListsIsTaken)
{
	const struct
	{
		std::vector<std::string> arguments;
		bool taken;
	} cases[] = {
	    {{"-hide", "-createlist", "/l"}, true},
	    {{"-HIDE", "-CreateMissingList", "/m"}, true},
	    {{"-unattended", "-hide", "-autoclose", "-createlist", "/l"}, true},
	    {{"-hide", "-showall", "-supportanyfamily", "-logLevel", "3", "-parallelMoves", "9x", "-createlist", "/l"}, true},
	    {{"-hide", "-nocopy", "-installer", "-showcreationdate", "-LibrarySubFolder", "-createlist", "/l"}, true},
	    // A value that begins with "-" but is no option is a value, as the whole reading takes it.
	    {{"-hide", "-createlist", "-lists.json"}, true},
	    // Nothing to write, or shown: not a list-only run.
	    {{"-hide"}, false},
	    {{"-createlist", "/l"}, false},
	    {{"-unattended", "-createlist", "/l"}, false},
	    // More to do than lists.
	    {{"-hide", "-createlist", "/l", "/some/content"}, false},
	    {{"-hide", "-createlist", "/l", "-removeDuplicates"}, false},
	    {{"-hide", "-createlist", "/l", "-correctdefaultpath"}, false},
	    {{"-hide", "-createlist", "/l", "-moveto", "/d"}, false},
	    {{"-hide", "-createlist", "/l", "-askmove"}, false},
	    {{"-hide", "-createlist", "/l", "-delete"}, false},
	    {{"-hide", "-createlist", "/l", "-movelibrary", "x", "default"}, false},
	    {{"-hide", "-createlist", "/l", "-CreateInstallInfoFile", "/i"}, false},
	    {{"-hide", "-createlist", "/l", "-progressFile", "/p"}, false},
	    {{"-hide", "-createlist", "/l", "-installHelper"}, false},
	    // What the whole reading refuses or names as ignored, it says itself.
	    {{"-hide", "-createlist"}, false},
	    {{"-hide", "-createlist", ""}, false},
	    {{"-hide", "-createlist", "-moveto"}, false},
	    {{"-hide", "-logLevel", "abc", "-createlist", "/l"}, false},
	    {{"-hide", "-parallelMoves", "0", "-createlist", "/l"}, false},
	    {{"-hide", "-createlist", "/l", "-nonsense"}, false},
	    {{"-hide", "", "-createlist", "/l"}, false},
	    // A list path whose ".." follows no folder.
	    {{"-hide", "-createlist", "/dev/null/../l"}, false},
	};
	for(const auto& entry : cases)
	{
		std::vector<std::string> arguments{"/bin/Shelfwright"};
		arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
		EXPECT_EQ(readListOnlyRequest(arguments).has_value(), entry.taken) << ::testing::PrintToString(entry.arguments);
	}
}

TEST(ListOnlyRequest, KeepsEveryListInItsOrderAndTheVerboseSwitch)
{
	const std::optional<ListOnlyRequest> request = readListOnlyRequest(
	    {"/bin/Shelfwright", "-createlist", "/a", "-hide", "-createmissinglist", "/m", "-Verbose", "-createlist", "/b"});
	ASSERT_TRUE(request.has_value());
	ASSERT_EQ(request->lists.size(), 3u);
	EXPECT_EQ(request->lists[0].value, "/a");
	EXPECT_EQ(request->lists[0].path, "/a");
	EXPECT_FALSE(request->lists[0].missing);
	EXPECT_EQ(request->lists[1].value, "/m");
	EXPECT_TRUE(request->lists[1].missing);
	EXPECT_EQ(request->lists[2].value, "/b");
	EXPECT_TRUE(request->verbose);
	EXPECT_FALSE(readListOnlyRequest({"/bin/Shelfwright", "-hide", "-createlist", "/a"})->verbose);
	// The path the run writes to is the one the system names for the value, taken once.
	EXPECT_EQ(readListOnlyRequest({"/bin/Shelfwright", "-hide", "-createlist", "/../a"})->lists[0].path, "/a");
}

} // namespace Quillmark::WQD
