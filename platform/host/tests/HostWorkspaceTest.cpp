/*
 * Runs a shell from a forked child whose effective group differs from its real one, and reads back
 * from a file which group the shell had.
 */
#include "platform/host/HostWorkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quillmark;

TEST(HostWorkspace, AStartedProgramGetsTheRealIdsBack)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "changing the effective group needs root";
	char pattern[] = "/tmp/sw-workspace-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	std::string answer = std::string(pattern) + "/group";

	// As in the application installed set-group-id: another effective group than the real one.
	pid_t child = ::fork();
	if(child == 0)
	{
		// The real group stays 0 while the effective and saved ones change. Exit status 2 marks a
		// failure here, 1 a failed program.
		if(::setresgid(0, 47011, 47011) != 0)
			::_exit(2);
		::_exit(Host::runProgram("sh", {"-c", "id -g > \"$0\"", answer}, true) == 0 ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_EQ(WEXITSTATUS(status), 0);
	std::ifstream in(answer);
	std::stringstream text;
	text << in.rdbuf();
	EXPECT_EQ(text.str(), "0\n");
	std::system(("rm -rf " + std::string(pattern)).c_str());
}
