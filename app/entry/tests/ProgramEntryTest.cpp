/*
 * Checks three parts of the program's start without running the program: whether an argument list
 * asks for the helper install, which exit status a run's failures give, and how far the process
 * limits are raised. The first two are plain calls on built values. The limits are changed in a
 * forked child, which answers through its exit status: 0 when all held, otherwise 10, 11 or 12 for
 * the check that failed.
 */
#include "app/entry/ProgramEntry.h"
#include "core/System.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace programentry_test {

class GivenCommandLine final : public System::CommandLineBase
{
public:
	explicit GivenCommandLine(std::vector<std::string> texts) { arguments.assign(texts.begin(), texts.end()); }
};

} // namespace programentry_test

using namespace programentry_test;

TEST(ProgramEntry, TheHelperInstallIsAskedForByItsNameInAnyCase)
{
	// The first text stands for the program's own path, so a switch found there does not count,
	// and an empty list asks for nothing.
	const struct
	{
		std::vector<std::string> arguments;
		bool asks;
	} cases[] = {
	    {{"/bin/Shelfwright", "-installHelper"}, true},
	    {{"/bin/Shelfwright", "-INSTALLHELPER"}, true},
	    {{"/bin/Shelfwright", "-hide", "/some/folder", "-installhelper"}, true},
	    {{"/bin/Shelfwright", "-installHelperX"}, false},
	    {{"/bin/Shelfwright", "installHelper"}, false},
	    {{"-installHelper"}, false},
	    {{"-installHelper", "-hide"}, false},
	    {{}, false},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(asksToInstallHelper(GivenCommandLine(entry.arguments)), entry.asks) << ::testing::PrintToString(entry.arguments);
}

TEST(ProgramEntry, AnyFailureOfTheRunGivesExitStatusOne)
{
	EXPECT_EQ(exitStatus({}), 0);
	// Each round sets a single flag, so one that the status ignored would fail under its own
	// number. A further flag needs its own line and a higher bound.
	for(int failure = 0; failure < 9; failure++)
	{
		RunFailures failures;
		failures.movesFailed = failure == 0;
		failures.listNotWritten = failure == 1;
		failures.installInfoNotWritten = failure == 2;
		failures.deletionFailed = failure == 3;
		failures.installFailed = failure == 4;
		failures.stoppedBySignal = failure == 5;
		failures.skinNotLoaded = failure == 6;
		failures.progressNotWritten = failure == 7;
		failures.givenNotInstalled = failure == 8;
		EXPECT_EQ(exitStatus(failures), 1) << failure;
	}
	EXPECT_EQ(helperInstallExitStatus(true), 0);
	EXPECT_EQ(helperInstallExitStatus(false), -1);
}

// In a child, so that the test program's own limits stay as they were.
TEST(ProgramEntry, LimitsAreRaisedAsFarAsTheHardLimitsAllow)
{
	pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if(child == 0)
	{
		rlimit files{};
		if(::getrlimit(RLIMIT_NOFILE, &files) != 0)
			::_exit(10);
		// Only the soft limit is lowered, so that there is something to raise.
		files.rlim_cur = 64;
		::setrlimit(RLIMIT_NOFILE, &files);
		raiseProcessLimits();
		rlimit after{}, stack{};
		::getrlimit(RLIMIT_NOFILE, &after);
		::getrlimit(RLIMIT_STACK, &stack);
		// A hard limit of 4096 leaves the soft limit at 64; one of 1048576 lifts it to 10240, not
		// to the hard limit.
		rlim_t wanted = files.rlim_max >= 10240 ? 10240 : 64;
		if(after.rlim_cur != wanted || after.rlim_max != files.rlim_max)
			::_exit(11);
		if(stack.rlim_cur != stack.rlim_max)
			::_exit(12);
		::_exit(0);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace Quillmark::WQD
