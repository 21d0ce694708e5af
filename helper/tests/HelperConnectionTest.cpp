// What callers can make the helper hold: connections, memory, threads and log lines are all
// bounded, and the helper keeps serving the application through every limit.

#include "helper/protocol/HelperSocket.h"

#include "HelperTestRoot.h"

#include <sys/resource.h>
#include <sys/socket.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// Asks the stalling client until the helper has closed the expected number of its connections;
// answers its last report.
std::string waitForClosed(Spawned& stalling, int closed)
{
	std::string want = "closed " + std::to_string(closed) + " ";
	std::string report;
	StateWait::waitUntil([&] {
		stalling.say("?");
		report = stalling.readLine();
		return report.rfind(want, 0) == 0;
	}, std::chrono::milliseconds(5));
	return report;
}

long long sumOfCounts(const std::string& log, const std::string& before)
{
	long long sum = 0;
	for(size_t at = log.find(before); at != std::string::npos; at = log.find(before, at + 1))
		sum += std::stoll(log.substr(at + before.size()));
	return sum;
}

} // namespace

using HelperConnections = HelperTestRoot;

TEST_F(HelperConnections, StalledConnectionsAreBoundedInNumberAndMemory)
{
	// 100 connections of the application, each announcing a frame of 4 MiB and sending none of it.
	Spawned stalling = spawn(client, {"stall", "100"});
	EXPECT_EQ(waitForClosed(stalling, 68), "closed 68 open 32") << helperLog();
	pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	long long residentKiB = processStatus(helper, "VmRSS");
	EXPECT_GT(residentKiB, 0);
	EXPECT_LT(residentKiB, 64 * 1024);
	EXPECT_NE(helperLog().find("] connection closed: 32 connections are being served"), std::string::npos) << helperLog();

	// While they stall, a further call is closed at once; once they end, calls are served again.
	EXPECT_EQ(run({"version"}).output, "no reply\n");
	EXPECT_EQ(stalling.finish(), 0);
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
}

TEST_F(HelperConnections, OneUserCannotHoldTheConnectionsOfOthers)
{
	// Forty idle connections of the application, all run by one user: eight are kept.
	RunAs user;
	user.user = true;
	Spawned stalling = spawn(client, {"stall", "40"}, user);
	EXPECT_EQ(waitForClosed(stalling, 32), "closed 32 open 8") << helperLog();
	EXPECT_NE(helperLogWith("] connection closed: user 65534 holds 8 connections").find("holds 8 connections ("), std::string::npos)
	    << helperLog();

	// Another user is served at once, the first one not before its connections end.
	RunAs other = user;
	other.userId = kOtherUserId;
	EXPECT_EQ(runAs(other, {"version"}).output, "version 1 14\n");
	EXPECT_EQ(runAs(user, {"version"}).output, "no reply\n");
	EXPECT_EQ(stalling.finish(), 0);
	EXPECT_EQ(runAs(user, {"version"}).output, "version 1 14\n");
}

TEST_F(HelperConnections, AConnectionWithoutAWholeFrameIsClosedAfterTheIdleTime)
{
	restartLauncher({"SHELFWRIGHT_HELPER_IDLE_TIMEOUT_MS=300"});
	auto start = std::chrono::steady_clock::now();
	Spawned stalling = spawn(client, {"stall", "1"});
	EXPECT_EQ(waitForClosed(stalling, 1), "closed 1 open 0");
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
	EXPECT_EQ(stalling.finish(), 0);
	// Calls that come in time are served as before.
	EXPECT_EQ(run({"versions", "3"}).output, "versions 3\n");
}

TEST_F(HelperConnections, AThreadThatCannotBeMadeRefusesOnlyItsConnection)
{
	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	// One connection held open uses the one thread stack the helper has made so far.
	Spawned holding = spawn(client, {"hold"});
	ASSERT_NE(holding.readLine().find(" answered"), std::string::npos);
	// Room for small allocations, none for another thread's stack.
	long long sizeKiB = processStatus(helper, "VmSize");
	ASSERT_GT(sizeKiB, 0);
	rlimit tight{static_cast<rlim_t>(sizeKiB + 2048) * 1024, RLIM_INFINITY};
	ASSERT_EQ(::prlimit(helper, RLIMIT_AS, &tight, nullptr), 0);

	EXPECT_EQ(run({"version"}).output, "no reply\n");
	EXPECT_NE(helperLogWith("] connection closed: no thread to serve it").find("no thread to serve it: Resource temporarily unavailable"),
	          std::string::npos)
	    << helperLog();
	// Once the held connection ends, its thread's place serves the next caller; a copy (which,
	// unlike a rename within one file system, runs on a thread of its own) that cannot have its
	// thread fails, and the source stays as it was.
	EXPECT_EQ(holding.finish(), 0);
	std::string source = root + "/stays.kpxsound";
	writeFile(source, "content");
	std::string moved = run({"move", source, root + "/moved.kpxsound", "copy", "poll"}).output;
	EXPECT_NE(moved.find("results 2\nagain 2\n"), std::string::npos) << moved;
	EXPECT_EQ(readFile(source), "content");
	struct stat info;
	EXPECT_NE(::lstat((root + "/moved.kpxsound").c_str(), &info), 0);
	// A move within one file system needs no thread: it is done by the first poll.
	moved = run({"move", source, root + "/moved.kpxsound", "move", "poll"}).output;
	EXPECT_NE(moved.find("results 1\nagain 2\n"), std::string::npos) << moved;
	EXPECT_EQ(readFile(root + "/moved.kpxsound"), "content");
	EXPECT_NE(::lstat(source.c_str(), &info), 0);
	std::string line = "] cannot start the move of '" + source + "': Resource temporarily unavailable\n";
	EXPECT_NE(helperLogWith(line).find(line), std::string::npos) << helperLog();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
	rlimit open{RLIM_INFINITY, RLIM_INFINITY};
	::prlimit(helper, RLIMIT_AS, &open, nullptr);
	EXPECT_EQ(::kill(helper, 0), 0) << "the helper must stay up";
}

TEST_F(HelperConnections, CallersCanNeitherForgeNorFloodTheLog)
{
	// A line feed in a path stays inside the helper's own line.
	std::string forged = root + "/gone\n2001-01-01 00:00:00.000 CarvelLibraryInstallerHelper[1:1] 4 381 0.kpxsound";
	EXPECT_EQ(run({"delete", forged}).output, "NO\n");
	std::string line = "removeItemAtPath '" + root + "/gone\\n2001-01-01 00:00:00.000 CarvelLibraryInstallerHelper[1:1] 4 381 0.kpxsound' "
	                   "success with error: 2, No such file or directory\n";
	std::string log = helperLogWith(line);
	EXPECT_NE(log.find(line), std::string::npos) << log;
	EXPECT_EQ(countOf(log, "\n2001-01-01"), 0) << log;

	// 2,000 refusals (the test program is not the application): one line per interval, and the
	// lines that pass count the ones held back.
	restartLauncher({"SHELFWRIGHT_HELPER_REFUSAL_LOG_MS=100"});
	constexpr int kRefusals = 2000;
	auto start = std::chrono::steady_clock::now();
	for(int i = 0; i < kRefusals; i++)
	{
		int fd = HelperSocket::connectTo(HelperPaths::socketPath());
		ASSERT_GE(fd, 0);
		char byte;
		EXPECT_EQ(::read(fd, &byte, 1), 0);
		::close(fd);
	}
	auto took = std::chrono::steady_clock::now() - start;
	// One more once the interval has passed (a time, as the throttle counts it: a slower machine
	// only lets more of it pass), so that the last ones held back are counted too.
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
	int last = HelperSocket::connectTo(HelperPaths::socketPath());
	ASSERT_GE(last, 0);
	::close(last);
	int lines = 0;
	long long counted = 0;
	// Each refusal line is followed by its status block in a write of its own: wait for both.
	StateWait::waitUntil([&] {
		log = helperLog();
		lines = countOf(log, "] 4 381 -1\n");
		counted = lines + sumOfCounts(log, "] (");
		return counted >= kRefusals + 1 && countOf(log, "crsutil status:") >= lines;
	}, std::chrono::milliseconds(5));
	EXPECT_EQ(counted, kRefusals + 1) << log;
	EXPECT_LE(lines, took / std::chrono::milliseconds(100) + 2) << log;
	EXPECT_EQ(countOf(log, "crsutil status:"), lines);
	EXPECT_LT(log.size(), 256u * 1024);
}
