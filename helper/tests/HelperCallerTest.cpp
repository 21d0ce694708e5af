// Who gets in, tried as a local user would: the recorded application runs set-group-id to a
// group of its own, and the helper admits only that group (or root). The callers run as the
// unprivileged user; the helper runs under its launcher in a temporary path root.


#include "HelperTestRoot.h"

#include "helper/KeptProgramDigest.h"

#include <sys/socket.h>
#include <sys/syscall.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// What the user's process got when it tried to take the application's connection with
// pidfd_getfd: 0 when it got a copy, else the errno value; -1 when the try could not be made.
int takeConnectionAsUser(const std::string& application)
{
	int result[2];
	if(::pipe(result) < 0)
		return -1;
	pid_t user = ::fork();
	if(user == 0)
	{
		int answer = -1;
		if(becomeUser())
		{
			Spawned running = spawn(application, {"hold"});
			std::string line = running.readLine();
			int fd = -1;
			if(std::sscanf(line.c_str(), "fd %d", &fd) == 1)
			{
				int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, running.pid, 0));
				int copy = pidfd < 0 ? -1 : static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, fd, 0));
				answer = copy >= 0 ? 0 : errno;
			}
			running.finish();
		}
		[[maybe_unused]] ssize_t n = ::write(result[1], &answer, sizeof(answer));
		::_exit(0);
	}
	::close(result[1]);
	int answer = -1;
	if(::read(result[0], &answer, sizeof(answer)) != static_cast<ssize_t>(sizeof(answer)))
		answer = -1;
	::close(result[0]);
	::waitpid(user, nullptr, 0);
	return answer;
}

// The attack on a check made after the connect (see the attacker program), run by the user
// with the tries at once. whenAllRun is called once every try runs the application; answers how
// many calls got a reply, -1 when the tries could not be made.
int connectThenExec(int tries, const std::string& application, const std::function<void()>& whenAllRun)
{
	RunAs user;
	user.user = true;
	Spawned attack = spawn(HELPER_TEST_ATTACKER, {std::to_string(tries), HelperPaths::socketPath(), application}, user);
	if(attack.readLine() != "running")
		return -1;
	whenAllRun();
	std::string replies = attack.readLine();
	attack.finish();
	return replies.rfind("replies ", 0) == 0 ? std::stoi(replies.substr(8)) : -1;
}

// The program file made that big without taking room: the bytes behind the program are a hole.
void extendSparsely(const std::string& path, off_t size)
{
	ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

} // namespace

using HelperCallers = HelperTestRoot;

TEST_F(HelperCallers, OnlyTheApplicationRunningWithItsGroupGetsIn)
{
	RunAs user;
	user.user = true;
	EXPECT_EQ(runAs(user, {"version"}).output, "version 1 14\n") << helperLog();

	// Without the set-group-id bit the user's own group reaches the helper.
	ASSERT_EQ(::chmod(client.c_str(), 0755), 0);
	ClientRun plain = runAs(user, {"version"});
	EXPECT_EQ(plain.output, "no reply\n");
	EXPECT_NE(helperLogWith("] 4 381 -5\n").find("] 4 381 -5\n"), std::string::npos) << helperLog();
	ASSERT_EQ(::chmod(client.c_str(), 02755), 0);

	// Preloaded code: the loader runs it in an ordinary program, never in the application.
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/shared").ok());
	::chmod((root + "/shared").c_str(), 0777);
	std::string library = root + "/shared/preload.so";
	installProgram(library, HELPER_TEST_PRELOAD);
	std::string mark = root + "/shared/mark";
	RunAs preloaded = user;
	preloaded.environment = {"LD_PRELOAD=" + library, "SHELFWRIGHT_PRELOAD_MARK=" + mark};
	EXPECT_EQ(runAs(preloaded, {"version"}).output, "version 1 14\n");
	EXPECT_EQ(readFile(mark), "") << "the preloaded library ran inside the application";
	EXPECT_EQ(runAs(preloaded, {}, "/bin/true").status, 0);
	EXPECT_EQ(readFile(mark), "ran\n") << "the test library does not run even where it may";
}

TEST_F(HelperCallers, TheUserCannotTakeTheApplicationsConnection)
{
	EXPECT_EQ(takeConnectionAsUser(client), EPERM);
	// The same program without the group bit is the user's to take apart.
	std::string plain = root + "/Plain";
	installProgram(plain);
	EXPECT_EQ(takeConnectionAsUser(plain), 0);
}

TEST_F(HelperCallers, ConnectingBeforeExecutingTheApplicationIsRefused)
{
	// A small stand-in for the application that just waits while the helper looks at it.
	std::string waiting = root + "/Waiting";
	installProgram(waiting, "/bin/sleep");
	installApplicationMode(waiting);
	recordClient(waiting);
	constexpr int kTries = 100;

	// No helper runs yet: it starts, as after a crash or doQuit, only once the applications run.
	ASSERT_EQ(helperPid(), -1);
	ASSERT_EQ(::kill(launcher, SIGSTOP), 0);
	EXPECT_EQ(connectThenExec(kTries, waiting, [&] { ::kill(launcher, SIGCONT); }), 0);
	EXPECT_GT(helperPid(), 0);
	EXPECT_NE(helperLog().find("] 4 381 -5\n"), std::string::npos) << helperLog();

	// With the helper running, whatever the order of the exec and the check.
	EXPECT_EQ(connectThenExec(kTries, waiting, [] {}), 0);
	EXPECT_EQ(countOf(launcherLog(), "started the helper"), 1) << launcherLog();
}

TEST_F(HelperCallers, RefusalsAreCheapAndTheApplicationIsHashedOncePerChange)
{
	restartLauncher({"SHELFWRIGHT_HELPER_REFUSAL_LOG_MS=0"});
	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	// The first refusal of a helper process runs the status program; the ones after it are what
	// a flood of refusals costs.
	EXPECT_EQ(run({"version"}, HELPER_TEST_CLIENT).output, "no reply\n");

	// A 4 GiB program costs next to nothing to refuse, wherever it lies.
	std::string huge = root + "/Huge";
	installProgram(huge);
	extendSparsely(huge, 4LL << 30);
	std::string recorded = client + ".recorded";
	ASSERT_EQ(::link(client.c_str(), recorded.c_str()), 0);
	struct Case
	{
		const char* what;
		std::string program;
		std::string line;
	};
	const Case cases[] = {
	    {"at another path", huge, "] 4 381 -1\n"},
	    {"in place of the recorded program", client, "] 4 381 -4\n"},
	};
	for(const Case& c : cases)
	{
		if(c.program == client)
		{
			ASSERT_EQ(::rename(huge.c_str(), client.c_str()), 0);
		}
		// Measured in the bytes the helper read rather than in its time, which a busy machine or
		// a sanitizer stretches: the refusal reads nothing of the program's 4 GiB.
		const long long before = processIo(helper, "rchar");
		EXPECT_EQ(run({"version"}, c.program).output, "no reply\n") << c.what;
		EXPECT_NE(helperLogWith(c.line).find(c.line), std::string::npos) << c.what << "\n" << helperLog();
		EXPECT_LT(processIo(helper, "rchar") - before, 1 << 20) << c.what;
	}
	ASSERT_EQ(::rename(recorded.c_str(), client.c_str()), 0);

	// A 50 MiB application, called 1,000 times, one connection each: hashed once.
	std::string padded = client + ".padded";
	installProgram(padded);
	extendSparsely(padded, 50LL << 20);
	installApplicationMode(padded);
	ASSERT_EQ(::rename(padded.c_str(), client.c_str()), 0);
	recordClient();
	// The recording kept the digest it made: the helper is to make its own here.
	ASSERT_EQ(::unlink(KeptProgramDigest::pathFor(HelperPaths::clientRecordPath()).c_str()), 0);
	EXPECT_EQ(run({"versions", "1000"}).output, "versions 1000\n");
	std::string hashed = "] hashed '" + client + "' (52428800 bytes)\n";
	EXPECT_EQ(countOf(helperLog(), hashed), 1) << helperLog();
	// A change of the file (here only of its status) asks for the hash again.
	ASSERT_EQ(::chmod(client.c_str(), 02755), 0);
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
	EXPECT_EQ(countOf(helperLog(), hashed), 2) << helperLog();
}

TEST_F(HelperCallers, ANewHelperProcessTakesTheDigestTheLastOneMade)
{
	// Neither the recording nor an earlier helper kept one: the first helper hashes.
	ASSERT_EQ(::unlink(KeptProgramDigest::pathFor(HelperPaths::clientRecordPath()).c_str()), 0);
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << helperLog();
	ASSERT_EQ(run({"quit"}).status, 0);
	EXPECT_TRUE(waitForLauncher("exited with status")) << launcherLog();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << helperLog();
	EXPECT_EQ(countOf(launcherLog(), "started the helper"), 2) << launcherLog();
	EXPECT_EQ(countOf(helperLog(), "] hashed '"), 1) << helperLog();
}

TEST_F(HelperCallers, EachConnectionFollowsTheRecordAsItIsNow)
{
	RunAs user;
	user.user = true;
	ASSERT_EQ(runAs(user, {"version"}).output, "version 1 14\n") << helperLog();
	std::string recordFile = HelperPaths::clientRecordPath();
	std::string record = readFile(recordFile);

	// Rewritten in place right after a call, at the same size: another group of as many digits.
	std::string group = "\ngroup " + std::to_string(applicationGroup()) + "\n";
	std::string otherGroup = "\ngroup " + std::to_string(applicationGroup() ^ 1) + "\n";
	std::string changed = record;
	ASSERT_NE(changed.find(group), std::string::npos) << record;
	changed.replace(changed.find(group), group.size(), otherGroup);
	writeFile(recordFile, changed);
	EXPECT_EQ(runAs(user, {"version"}).output, "no reply\n");
	EXPECT_NE(helperLogWith("] 4 381 -5\n").find("] 4 381 -5\n"), std::string::npos) << helperLog();
	writeFile(recordFile, record);
	EXPECT_EQ(runAs(user, {"version"}).output, "version 1 14\n") << helperLog();

	// A record that others may change is no record, even one read before.
	ASSERT_EQ(::chmod(recordFile.c_str(), 0664), 0);
	EXPECT_EQ(runAs(user, {"version"}).output, "no reply\n");
	EXPECT_NE(helperLogWith("] 3 371 1\n").find("] 3 371 1\n"), std::string::npos) << helperLog();
	EXPECT_TRUE(waitForLauncher("ended by signal 6")) << launcherLog();
	ASSERT_EQ(::chmod(recordFile.c_str(), 0644), 0);
	EXPECT_EQ(runAs(user, {"version"}).output, "version 1 14\n") << helperLog();
}

TEST_F(HelperCallers, HashingStopsWhenTheCallerGoesAway)
{
	// A recorded program of 4 GiB whose bytes no longer match: the helper has to read it all to
	// tell, unless the caller leaves first.
	off_t size = 4LL << 30;
	extendSparsely(client, size);
	std::string record = "path " + client + "\nsha256 " + std::string(64, '0') + "\nsize " + std::to_string(size) + "\ngroup " +
	                     std::to_string(applicationGroup()) + "\n";
	writeFile(HelperPaths::clientRecordPath(), record);
	restartLauncher({"SHELFWRIGHT_HELPER_REFUSAL_LOG_MS=0"});

	Spawned caller = spawn(client, {"hold"});
	pid_t helper = -1;
	auto readBytes = [&] { return processIo(helper, "rchar"); };
	ASSERT_TRUE(StateWait::waitUntil([&] { return (helper = helperPid()) > 0 && readBytes() >= (64LL << 20); }, std::chrono::milliseconds(1)))
	    << helperLog();
	::kill(caller.pid, SIGKILL);
	caller.finish();
	EXPECT_NE(helperLogWith("] 1 315 3\n").find("] 1 315 3\n"), std::string::npos) << helperLog();
	EXPECT_LT(readBytes(), size / 2);
}
