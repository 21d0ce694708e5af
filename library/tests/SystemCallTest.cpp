// Running programs: both outputs are collected together, statuses come back, PATH is searched.

#include "library/SystemCall.h"
#include "platform/host/tests/support/StateWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quillmark;

TEST(SystemCallTest, CollectsBothOutputsEvenWhenTheErrorPipeFillsFirst)
{
	// 1 MiB on standard error before a byte on standard output: read one after the other, the
	// error pipe would fill and hold the program and the caller for ever.
	std::string output;
	std::string error;
	int status = SystemCall::run("/bin/sh", {"-c", "head -c 1048576 /dev/zero | tr '\\0' e >&2; echo out; exit 3"},
	                             &output, &error);
	EXPECT_EQ(status, 3);
	EXPECT_EQ(output, "out\n");
	EXPECT_EQ(error.size(), 1048576u);
	EXPECT_EQ(error.find_first_not_of('e'), std::string::npos);
}

TEST(SystemCallTest, StatusesOfPrograms)
{
	const std::pair<std::vector<std::string>, int> cases[] = {
		{{"-c", "exit 0"}, 0},
		{{"-c", "exit 126"}, 126},
		{{"-c", "kill -TERM $$"}, 128 + SIGTERM},
	};
	for(const auto& [arguments, status] : cases)
		EXPECT_EQ(SystemCall::run("/bin/sh", arguments), status) << arguments[1];
	// Arguments reach the program as they are, no shell between.
	std::string output;
	EXPECT_EQ(SystemCall::run("echo", {"a b", "$HOME;"}, &output), 0);
	EXPECT_EQ(output, "a b $HOME;\n");

	SystemCall missing("/nonexistent/program", {});
	EXPECT_EQ(missing.start(), -1);
	EXPECT_EQ(missing.startError(), ENOENT);
	EXPECT_EQ(missing.waitForExit(), -1);
	EXPECT_EQ(SystemCall::run("no-such-program-anywhere", {}), -1);
}

TEST(SystemCallTest, LaunchStartsOnlyExecutableFiles)
{
	char pattern[] = "/tmp/swc-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	std::string folder = pattern;
	std::string script = folder + "/script";
	std::string marker = folder + "/ran";
	std::ofstream(script) << "#!/bin/sh\ntouch '" << marker << "'\n";
	EXPECT_FALSE(SystemCall::launch(script));
	::chmod(script.c_str(), 0755);
	EXPECT_FALSE(SystemCall::launch(folder));
	EXPECT_FALSE(SystemCall::launch(folder + "/none"));
	EXPECT_TRUE(SystemCall::launch(script));
	struct stat info;
	EXPECT_TRUE(StateWait::waitUntil([&] { return ::stat(marker.c_str(), &info) == 0; }, std::chrono::milliseconds(5)));
	SystemCall::run("rm", {"-rf", folder});
}

TEST(SystemCallTest, ProgramsRunWithTheRealGroup)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "needs root to change the effective group";
	// As a set-group-id application would: the effective group is not the real one.
	pid_t child = ::fork();
	if(child == 0)
	{
		if(::setresgid(0, 4242, 0) != 0)
			::_exit(100);
		std::string output;
		int status = SystemCall::run("/bin/sh", {"-c", "id -g"}, &output);
		::_exit(status == 0 && output == "0\n" ? 0 : 1);
	}
	int status = 0;
	::waitpid(child, &status, 0);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
