// The helper's client against the real helper, against stand-ins that do not answer or are not
// root's, and with paths and texts that must never be sent.

#include "files/FNPath.h"
#include "files/tests/DeepPaths.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/HelperSession.h"
#include "library/PrivilegedHelper.h"
#include "LibraryTestSupport.h"
#include "library/tests/support/OperationsFixture.h"

#include <chrono>
#include <csignal>
#include <future>
#include <map>
#include <mutex>
#include <sys/resource.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

FNPath helperTestPath(const std::string& path)
{
	return FNPath(path, FPath::kFile);
}

using HelperClientTest = HelperRoot;

double secondsOf(const std::function<void()>& work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST_F(HelperClientTest, EveryCallReachesTheHelper)
{
	int32 major = -1;
	int32 minor = -1;
	WQD::getHelperVersion(major, minor);
	EXPECT_EQ(major, 1);
	EXPECT_EQ(minor, 14);

	std::string folder = root + "/content/a/b";
	EXPECT_TRUE(WQD::helperCreateFolder(helperTestPath(folder)));
	struct stat info;
	EXPECT_EQ(::stat(folder.c_str(), &info), 0);

	std::string container = folder + "/one.kpxsound";
	writeFile(container, "container");
	std::string link = root + "/content/link.kpxsound";
	EXPECT_TRUE(WQD::helperCreateLink(helperTestPath(container), helperTestPath(link)));
	EXPECT_EQ(WQD::getRealPath(link), container);
	EXPECT_FALSE(WQD::helperCreateLink(helperTestPath(container), helperTestPath(root + "/content/link.txt")));

	std::string copy = root + "/content/copy.kpxsound";
	EXPECT_TRUE(WQD::helperMoveFile(helperTestPath(container), helperTestPath(copy), true));
	EXPECT_EQ(readFile(copy), "container");
	std::string moved = root + "/content/moved.kpxsound";
	EXPECT_TRUE(WQD::helperMoveFile(helperTestPath(copy), helperTestPath(moved), false));
	EXPECT_NE(::stat(copy.c_str(), &info), 0);
	EXPECT_EQ(readFile(moved), "container");

	EXPECT_TRUE(WQD::helperDeleteFile(helperTestPath(moved), false));
	EXPECT_NE(::stat(moved.c_str(), &info), 0);

	std::string times = root + "/Library/Application Support/Quillmark/Shelfwright";
	ASSERT_TRUE(HelperFileManager::createDirectory(times).ok());
	EXPECT_TRUE(WQD::helperWriteInstallTimes("key 1\n"));
	EXPECT_EQ(readFile(times + "/InstallTimes"), "key 1\n");

	// The quit is answered with the helper's process id, or with 0 when it came while the last
	// call's connection was still being ended, which the helper ends after.
	bool connectionMade = false;
	EXPECT_GE(WQD::helperQuit(connectionMade), 0);
	EXPECT_TRUE(connectionMade);
}

// Paths as long as the system takes cross to the helper whole, and it acts on them as the calls
// name them: a folder made with its parents, a container moved and copied there, a link to it
// and its removal. One byte more is refused before anything is sent (the stand-in's test).
TEST_F(HelperClientTest, PathsAsLongAsTheSystemTakesReachTheHelperWhole)
{
	const size_t longest = WQD::kMaxNativePathLength;
	ASSERT_EQ(longest, size_t(PATH_MAX - 1));
	const std::string source = Testing::pathOfLength(root + "/from", longest, "a.kpxsound");
	ASSERT_EQ(source.size(), longest);
	writeFile(source, "container");
	const std::string folder = Testing::pathOfLength(root + "/to", longest - std::string("/a.kpxsound").size(), "F", false);
	EXPECT_TRUE(WQD::helperCreateFolder(helperTestPath(folder)));
	const std::string moved = folder + "/a.kpxsound";
	ASSERT_EQ(moved.size(), longest);
	const std::string copy = std::string(Core::parentPath(source)) + "/b.kpxsound";
	EXPECT_TRUE(WQD::helperMoveFile(helperTestPath(source), helperTestPath(copy), true));
	EXPECT_TRUE(WQD::helperMoveFile(helperTestPath(source), helperTestPath(moved), false));
	EXPECT_EQ(readFile(moved), "container");
	EXPECT_EQ(readFile(copy), "container");
	EXPECT_EQ(WQD::getRealPath(moved), moved);
	const std::string link = root + "/link.kpxsound";
	EXPECT_TRUE(WQD::helperCreateLink(helperTestPath(moved), helperTestPath(link)));
	EXPECT_TRUE(isLinkTo(link, moved));
	EXPECT_TRUE(WQD::helperDeleteFile(helperTestPath(copy), false));
	EXPECT_FALSE(existsAt(copy));
}

TEST_F(HelperClientTest, AMoveTheHelperRefusesEndsAfterTheFirstPoll)
{
	std::string source = root + "/plain.txt";
	writeFile(source, "text");
	WQD::HelperSession session;
	EXPECT_FALSE(WQD::helperMoveFile(helperTestPath(source), helperTestPath(root + "/moved.txt"), false));
	// The move and one poll, which the helper answers "failed" for the id it never gave.
	EXPECT_EQ(session.requestsSent(), 2);
	EXPECT_EQ(session.connectionsOpened(), 1);
	EXPECT_EQ(readFile(source), "text");
}

TEST_F(HelperClientTest, AMoveWhoseHelperIsKilledEndsWithinOneDeadline)
{
	// A missing destination folder keeps the helper retrying, so the move is still pending.
	std::string source = root + "/pending.kpxsound";
	writeFile(source, "data");
	std::string destination = root + "/missing/pending.kpxsound";
	auto move = std::async(std::launch::async, [&] {
		return WQD::helperMoveFile(helperTestPath(source), helperTestPath(destination), true);
	});
	ASSERT_TRUE(waitForLauncher("started the helper, process "));
	std::string log = launcherLog();
	size_t at = log.find("started the helper, process ");
	pid_t helper = std::atoi(log.c_str() + at + std::strlen("started the helper, process "));
	ASSERT_GT(helper, 0);
	// The move is queued before the helper goes.
	ASSERT_TRUE(StateWait::waitUntil([&] { return helperLog().find("pending.kpxsound") != std::string::npos; },
	                                 std::chrono::milliseconds(10)))
	    << helperLog();
	auto start = std::chrono::steady_clock::now();
	ASSERT_EQ(::kill(helper, SIGKILL), 0);
	EXPECT_FALSE(move.get());
	// Within one deadline rather than after another: the second deadline is the slack that a
	// busy machine's start of the next helper may take.
	EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * WQD::HelperConnection::kTimeout);
}

// The service stops (SIGTERM to the launcher) while the helper retries a queued move: the helper
// ends it before it goes, and no helper is left to answer for it. The run learns that end from the
// moves lock that nobody holds any more, at its first unanswered poll, rather than taking the
// ended helper for a stopped one and leaving the move undecided once its wait has passed.
TEST_F(HelperClientTest, AMoveWhoseServiceStopsEndsOnceNoHelperHoldsIt)
{
	const std::string source = root + "/stopping.kpxsound";
	writeFile(source, "data");
	::setenv("SHELFWRIGHT_HELPER_WAIT_MS", "20000", 1);
	auto move = std::async(std::launch::async, [&] {
		return WQD::helperMove(helperTestPath(source), helperTestPath(root + "/missing/stopping.kpxsound"), true);
	});
	ASSERT_TRUE(StateWait::waitUntil([&] { return helperLog().find("stopping.kpxsound") != std::string::npos; },
	                                 std::chrono::milliseconds(10)))
	    << helperLog();
	ASSERT_EQ(::kill(launcher, SIGTERM), 0);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	EXPECT_EQ(move.get(), WQD::HelperMoveEnd::kEnded) << helperLog();
	::unsetenv("SHELFWRIGHT_HELPER_WAIT_MS");
	EXPECT_EQ(readFile(source), "data");
}

TEST_F(HelperClientTest, TrashingGoesToTheUsersTrashAndNeverToTheHelper)
{
	std::string item = root + "/home/trash me.kpxsound";
	writeFile(item, "x");
	// Without a helper at all: the user's own trash takes it.
	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	EXPECT_TRUE(WQD::helperDeleteFile(helperTestPath(item), true));
	struct stat info;
	EXPECT_NE(::lstat(item.c_str(), &info), 0);
	EXPECT_EQ(readFile(root + "/home/.local/share/Trash/files/trash me.kpxsound"), "x");
}

// No trash takes the item (a file stands where the home trash belongs): the deletion fails and
// the item stays; the helper, which is there, is not asked to remove it for good.
TEST_F(HelperClientTest, AnItemNoTrashTakesIsNeverRemovedForGood)
{
	std::string item = root + "/home/kept.kpxsound";
	writeFile(item, "x");
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/home/.local/share").ok());
	writeFile(root + "/home/.local/share/Trash", "in the way");
	EXPECT_FALSE(WQD::helperDeleteFile(helperTestPath(item), true));
	EXPECT_EQ(readFile(item), "x");
}

namespace {

using HelperClientStandInTest = TemporaryRoot;

} // namespace

TEST_F(HelperClientStandInTest, AHelperThatNeverAnswersGivesTheNoAnswerValuesAfterTheDeadline)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the client speaks only to root's socket";
	StandInHelper silent([](const HelperRequest&, HelperReply&) { return false; });
	ASSERT_TRUE(silent.listening());
	std::string container = root + "/x.kpxsound";
	writeFile(container, "x");
	// All at once, so that the test waits for one deadline only.
	auto version = std::async(std::launch::async, [] {
		int32 major = 7;
		int32 minor = 7;
		WQD::getHelperVersion(major, minor);
		return major == -1 && minor == -1;
	});
	auto folder = std::async(std::launch::async, [&] { return WQD::helperCreateFolder(helperTestPath(root + "/f")); });
	auto move = std::async(std::launch::async, [&] {
		return WQD::helperMoveFile(helperTestPath(container), helperTestPath(root + "/y.kpxsound"), true);
	});
	auto quit = std::async(std::launch::async, [] {
		bool made = false;
		return WQD::helperQuit(made) == -1 && made;
	});
	double seconds = secondsOf([&] {
		EXPECT_TRUE(version.get());
		EXPECT_FALSE(folder.get());
		EXPECT_FALSE(move.get());
		EXPECT_TRUE(quit.get());
	});
	double deadline = std::chrono::duration<double>(WQD::HelperConnection::kTimeout).count();
	EXPECT_GE(seconds, deadline - 0.5);
	EXPECT_LT(seconds, deadline + 2.0);
	EXPECT_EQ(silent.connections(), 4);
}

TEST_F(HelperClientStandInTest, ACallCutOffBeforeItsReplyIsSentAgainOnlyWhenThatIsHarmless)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the client speaks only to root's socket";
	// The stand-in closes the connection instead of answering the first request of each kind
	// (or of every one), as a helper that ends just then does.
	std::mutex lock;
	std::map<HelperMethod, int> seen;
	bool closeAll = false;
	StandInHelper helper([&](const HelperRequest& request, HelperReply& reply) {
		std::lock_guard<std::mutex> guard(lock);
		if(seen[request.method]++ == 0 || closeAll)
			return false;
		reply.method = request.method;
		reply.success = true;
		reply.value = HelperProtocol::kMoveDone;
		reply.moveId = 9;
		return true;
	});
	helper.closeUnanswered();
	ASSERT_TRUE(helper.listening());
	std::string container = root + "/x.kpxsound";
	writeFile(container, "x");
	struct Case
	{
		const char* name;
		std::function<bool()> call;
		bool repeated;
		int sends;
		int connections;
	};
	// The move asks the version first (answered here: the version's first request was cut off in
	// its own case), which tells of a helper too old for the move with its result.
	const Case cases[] = {
	    {"version", [] { int32 major = -1, minor = -1; WQD::getHelperVersion(major, minor); return major != -1; }, true, 2, 2},
	    {"folder", [&] { return WQD::helperCreateFolder(helperTestPath(root + "/f")); }, true, 2, 2},
	    {"link", [&] { return WQD::helperCreateLink(helperTestPath(container), helperTestPath(root + "/l.kpxsound")); }, true, 2, 2},
	    {"install times", [] { return WQD::helperWriteInstallTimes("key 1\n"); }, true, 2, 2},
	    {"deletion", [&] { return WQD::helperDeleteFile(helperTestPath(container), false); }, false, 1, 1},
	    {"move", [&] { return WQD::helperMoveFile(helperTestPath(container), helperTestPath(root + "/y.kpxsound"), false); }, false, 2, 1},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.name);
		WQD::HelperSession session;
		EXPECT_EQ(each.call(), each.repeated);
		EXPECT_EQ(session.requestsSent(), each.sends);
		EXPECT_EQ(session.connectionsOpened(), each.connections);
	}
	// The move's poll is the one call of a move that goes again; its start never does.
	{
		WQD::HelperSession session;
		EXPECT_TRUE(WQD::helperMoveFile(helperTestPath(container), helperTestPath(root + "/y.kpxsound"), false));
		EXPECT_EQ(session.requestsSent(), 4);
		EXPECT_EQ(session.connectionsOpened(), 2);
	}
	// Once again only: a helper that keeps closing fails the call as before.
	{
		std::lock_guard<std::mutex> guard(lock);
		closeAll = true;
	}
	WQD::HelperSession session;
	EXPECT_FALSE(WQD::helperCreateFolder(helperTestPath(root + "/f")));
	EXPECT_EQ(session.requestsSent(), 2);
}

TEST_F(HelperClientStandInTest, WhatCannotBeSentIsRefusedBeforeAnyConnection)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the client speaks only to root's socket";
	StandInHelper helper([](const HelperRequest& request, HelperReply& reply) {
		reply.method = request.method;
		reply.success = true;
		return true;
	});
	ASSERT_TRUE(helper.listening());
	std::string longest = root + "/" + std::string(WQD::kMaxNativePathLength - root.size() - 1, 'a');
	ASSERT_EQ(longest.size(), WQD::kMaxNativePathLength);
	EXPECT_TRUE(WQD::helperCreateFolder(helperTestPath(longest)));
	EXPECT_EQ(helper.connections(), 1);

	std::string tooLong = longest + "b";
	EXPECT_FALSE(WQD::helperCreateFolder(helperTestPath(tooLong)));
	EXPECT_FALSE(WQD::helperDeleteFile(helperTestPath(tooLong), false));
	EXPECT_FALSE(WQD::helperCreateLink(helperTestPath(tooLong), helperTestPath(root + "/l.kpxsound")));
	EXPECT_FALSE(WQD::helperMoveFile(helperTestPath(root + "/a.kpxsound"), helperTestPath(tooLong), false));
	EXPECT_FALSE(WQD::helperWriteInstallTimes(std::string(HelperProtocol::kMaxFramePayload, 't').c_str()));
	// A NUL that a percent form decoded into a path cannot cross as a C string.
	HelperRequest withNul;
	withNul.method = HelperMethod::createFolder;
	withNul.path = std::string("/a\0b", 4);
	EXPECT_FALSE(WQD::HelperConnection::isSendable(withNul));
	HelperReply reply;
	WQD::HelperConnection connection;
	EXPECT_EQ(connection.call(withNul, reply), WQD::HelperConnection::Status::kNoAnswer);
	EXPECT_EQ(helper.connections(), 1);
}

TEST_F(HelperClientStandInTest, OnlyRootsListenerHearsTheApplication)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "needs root to stand in for another user";
	// Nothing listening: no answer, at once.
	int32 major = 7;
	int32 minor = 7;
	double seconds = secondsOf([&] { WQD::getHelperVersion(major, minor); });
	EXPECT_EQ(major, -1);
	EXPECT_LT(seconds, 1.0);

	// Another user's listener in the helper's place receives not one byte.
	std::string socket = WQD::HelperConnection::socketPath();
	std::string folder = socket.substr(0, socket.rfind('/'));
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	ASSERT_EQ(::chown(folder.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
	int ready[2];
	int received[2];
	ASSERT_EQ(::pipe(ready), 0);
	ASSERT_EQ(::pipe(received), 0);
	pid_t child = ::fork();
	if(child == 0)
	{
		if(::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0)
			::_exit(100);
		int listener = HelperSocket::listenAt(socket, 4);
		char mark = listener >= 0 ? 1 : 0;
		(void)!::write(ready[1], &mark, 1);
		int fd = ::accept(listener, nullptr, nullptr);
		char buffer[64];
		ssize_t total = 0;
		for(ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;)
			total += n;
		(void)!::write(received[1], &total, sizeof(total));
		::_exit(0);
	}
	::close(ready[1]);
	::close(received[1]);
	char mark = 0;
	ASSERT_EQ(::read(ready[0], &mark, 1), 1);
	ASSERT_EQ(mark, 1);
	seconds = secondsOf([&] { WQD::getHelperVersion(major, minor); });
	EXPECT_EQ(major, -1);
	EXPECT_LT(seconds, 1.0);
	ssize_t total = -1;
	ASSERT_EQ(::read(received[0], &total, sizeof(total)), ssize_t(sizeof(total)));
	EXPECT_EQ(total, 0);
	::waitpid(child, nullptr, 0);
	::close(ready[0]);
	::close(received[0]);
}

TEST_F(HelperClientStandInTest, WithoutASocketTheVersionIsLeftAndStopReportsTheConnectionFailure)
{
	// A process that may open no descriptor cannot make the socket at all.
	pid_t child = ::fork();
	if(child == 0)
	{
		rlimit none{0, 0};
		::setrlimit(RLIMIT_NOFILE, &none);
		int32 major = 7;
		int32 minor = 8;
		WQD::getHelperVersion(major, minor);
		bool unchanged = major == 7 && minor == 8;
		bool stopped = WQD::stopHelper();
		::_exit(unchanged && !stopped ? 0 : 1);
	}
	int status = 0;
	::waitpid(child, &status, 0);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(HelperClientStandInTest, PlainQueriesOfTheCallingUser)
{
	std::string file = root + "/file";
	writeFile(file, "12345");
	EXPECT_TRUE(WQD::fileExists(helperTestPath(file)));
	EXPECT_FALSE(WQD::fileExists(helperTestPath(root + "/none")));
	EXPECT_EQ(WQD::getFileSize(helperTestPath(file)), 5u);
	EXPECT_EQ(WQD::getFileSize(helperTestPath(root + "/none")), 0u);
	EXPECT_TRUE(WQD::isFileWritable(helperTestPath(file)));

	EXPECT_EQ(WQD::getRealPath(root + "/tmp/../file"), file);
	EXPECT_EQ(WQD::getRealPath(root + "/none"), "");
	EXPECT_TRUE(WQD::getFreeDiskSpace(file).has_value());
	EXPECT_FALSE(WQD::getFreeDiskSpace(root + "/none").has_value());
	EXPECT_TRUE(WQD::isSameVolume(file, root + "/tmp"));
	EXPECT_FALSE(WQD::isSameVolume(file, root + "/none"));
	EXPECT_FALSE(WQD::isSameVolume(file, "/proc/self"));
}

TEST_F(HelperClientStandInTest, AMoveSpeaksTheVerbsOfTheHelperItFinds)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the client speaks only to root's socket";
	// A stand-in of the given minor version. One older than the move with its result closes the
	// connection on it, as such a helper does on any request it cannot decode.
	std::mutex lock;
	std::vector<HelperMethod> seen;
	int32 minor = 12;
	int32 firstResult = HelperProtocol::kMoveDone;
	bool cutOff = false;
	StandInHelper helper([&](const HelperRequest& request, HelperReply& reply) {
		std::lock_guard<std::mutex> guard(lock);
		seen.push_back(request.method);
		reply.method = request.method;
		switch(request.method)
		{
			case HelperMethod::getVersion:
				reply.value = 1;
				reply.minor = minor;
				return true;
			case HelperMethod::moveRodaridFileWithResult:
				if(minor < 13 || cutOff)
					return false;
				reply.moveId = 7;
				reply.value = std::exchange(firstResult, HelperProtocol::kMoveDone);
				return true;
			case HelperMethod::moveRodaridFile:
				reply.moveId = 7;
				return true;
			case HelperMethod::getMoveResult:
				reply.value = request.moveId == 7 ? HelperProtocol::kMoveDone : HelperProtocol::kMoveFailed;
				return true;
			default:
				return false;
		}
	});
	helper.closeUnanswered();
	ASSERT_TRUE(helper.listening());
	using M = HelperMethod;
	struct Case
	{
		const char* name;
		int32 minor;
		int32 firstResult;
		bool cutOff;
		bool moved;
		std::vector<HelperMethod> methods;
	};
	const Case cases[] = {
	    {"an older helper: the move, then its poll", 12, 0, false, true,
	     {M::getVersion, M::moveRodaridFile, M::getMoveResult, M::moveRodaridFile, M::getMoveResult}},
	    {"the result with the move", 13, HelperProtocol::kMoveDone, false, true,
	     {M::getVersion, M::moveRodaridFileWithResult, M::moveRodaridFileWithResult}},
	    {"pending with the move, then polled", 13, HelperProtocol::kMovePending, false, true,
	     {M::getVersion, M::moveRodaridFileWithResult, M::getMoveResult, M::moveRodaridFileWithResult}},
	    {"failed with the move", 13, HelperProtocol::kMoveFailed, false, false,
	     {M::getVersion, M::moveRodaridFileWithResult, M::moveRodaridFileWithResult}},
	    {"cut off: never sent twice", 13, 0, true, false, {M::getVersion, M::moveRodaridFileWithResult}},
	};
	std::string container = root + "/x.kpxsound";
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.name);
		{
			std::lock_guard<std::mutex> guard(lock);
			seen.clear();
			minor = each.minor;
			firstResult = each.firstResult;
			cutOff = each.cutOff;
		}
		// Two moves in one session: the version is asked once for its connection.
		WQD::HelperSession session;
		EXPECT_EQ(WQD::helperMoveFile(helperTestPath(container), helperTestPath(root + "/y.kpxsound"), false), each.moved);
		if(!each.cutOff)
			EXPECT_TRUE(WQD::helperMoveFile(helperTestPath(container), helperTestPath(root + "/y.kpxsound"), false));
		std::lock_guard<std::mutex> guard(lock);
		EXPECT_EQ(seen, each.methods);
		EXPECT_EQ(session.connectionsOpened(), 1);
	}
}
