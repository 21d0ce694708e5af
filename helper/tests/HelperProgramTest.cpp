// The helper program end to end: launcher, socket, caller check and every method, inside a
// temporary path root.

#include "helper/protocol/HelperSocket.h"

#include "CopyHold.h"
#include "HelperTestRoot.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/personality.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

long long numberAfter(const std::string& text, const std::string& key)
{
	size_t at = text.find(key + " ");
	if(at == std::string::npos)
		return -999999;
	return std::stoll(text.substr(at + key.size() + 1));
}

// Starts the helper program alone on the test's listening socket (and give-way descriptor, when
// given), its log in the file, inside the hold's filter.
pid_t startHelperAlone(const std::string& program, int listening, int giveWay, const std::string& log, CopyHold& hold)
{
	const pid_t helper = ::fork();
	if(helper != 0)
		return helper;
	hold.installHere();
	const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
	const int socket = ::fcntl(listening, F_DUPFD, 10), told = giveWay < 0 ? -1 : ::fcntl(giveWay, F_DUPFD, 10);
	if(output < 0 || socket < 0 || ::dup2(output, 2) < 0 || ::dup2(socket, 3) < 0 || (told >= 0 && ::dup2(told, 4) < 0))
		::_exit(127);
	::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
	::setenv("LISTEN_FDS", told >= 0 ? "2" : "1", 1);
	::setenv("LISTEN_FDNAMES", "helper:give-way", 1);
	::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
	::_exit(127);
}

bool exitedWithStatus0(pid_t helper)
{
	int status = -1;
	return StateWait::waitUntil([&] { return ::waitpid(helper, &status, WNOHANG) == helper; }) && WIFEXITED(status) &&
	       WEXITSTATUS(status) == 0;
}

} // namespace

using HelperProgram = HelperTestRoot;

TEST_F(HelperProgram, QuitEndsTheProcessAndTheNextCallStartsAFreshOne)
{
	ClientRun version = run({"version"});
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.output, "version 1 14\n");

	// A move whose result nobody collects before the helper quits.
	writeFile(root + "/a.kpxsound", "content");
	ClientRun move = run({"move", root + "/a.kpxsound", root + "/b.kpxsound", "copy"});
	long long moveId = numberAfter(move.output, "id");
	EXPECT_GT(moveId, 0);

	// The move's connection, or the copy itself, may still be under way as the quit comes: then
	// the quit answers 0 and the helper ends once they are done.
	const long long pid = helperPid();
	ASSERT_GT(pid, 0);
	ClientRun quit = run({"quit"});
	ASSERT_EQ(quit.status, 0);
	const long long answered = numberAfter(quit.output, "pid");
	EXPECT_TRUE(answered == pid || answered == 0) << quit.output;
	EXPECT_TRUE(waitForLauncher("helper process " + std::to_string(pid) + " exited with status 0")) << launcherLog();

	ClientRun again = run({"result", std::to_string(moveId)});
	EXPECT_EQ(again.output, "result 2\n");
	const long long secondPid = helperPid();
	EXPECT_GT(secondPid, 0);
	EXPECT_NE(secondPid, pid);
	const long long secondAnswer = numberAfter(run({"quit"}).output, "pid");
	EXPECT_TRUE(secondAnswer == secondPid || secondAnswer == 0);
	EXPECT_EQ(countOf(helperLog(), "] init\n"), 2) << helperLog();
}

// The helper is every local user's: a quit while another caller is served ends the quitting
// caller's connection alone, and the helper ends by itself once the last connection is done.
TEST_F(HelperProgram, AQuitEndsTheHelperOnlyOnceNobodyElseIsServed)
{
	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	const pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	Spawned holding = spawn(client, {"hold"});
	ASSERT_NE(holding.readLine().find(" answered"), std::string::npos);
	RunAs user;
	user.user = true;
	for(int i = 0; i < 3; i++)
		EXPECT_EQ(runAs(user, {"quit"}).output, "pid 0\n");
	EXPECT_EQ(run({"quit"}).output, "pid 0\n") << "root's quit ends no user's session either";
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
	EXPECT_EQ(helperPid(), helper) << launcherLog();
	EXPECT_EQ(::kill(helper, 0), 0);

	holding.finish();
	EXPECT_TRUE(waitForLauncher("helper process " + std::to_string(helper) + " exited with status 0")) << launcherLog();
}

// Once another program is installed in the helper's place, a quit makes the running helper give
// way to it, as a launcher that does not watch the program (one of an earlier installation) relies
// on: it tells of it on its give-way descriptor, a session another caller holds ends, a copy under
// way ends first, and the helper ends then. Nothing else ends it early.
TEST_F(HelperProgram, AHelperWhoseProgramWasReplacedGivesWayOnAQuitWhileASessionIsHeld)
{
	// The helper runs on a socket and a give-way pipe of the test's, without its launcher.
	stopLauncher();
	const int listening = HelperSocket::listenAt(HelperPaths::socketPath(), 16);
	ASSERT_GE(listening, 0) << std::strerror(errno);
	ASSERT_EQ(::chmod(HelperPaths::socketPath().c_str(), 0666), 0);
	int giveWay[2];
	ASSERT_EQ(::pipe2(giveWay, O_CLOEXEC), 0);
	const std::string log = root + "/helper-alone.log";
	const pid_t helper = ::fork();
	ASSERT_GE(helper, 0);
	if(helper == 0)
	{
		const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
		const int socket = ::fcntl(listening, F_DUPFD, 10), told = ::fcntl(giveWay[1], F_DUPFD, 10);
		if(output < 0 || socket < 0 || told < 0 || ::dup2(output, 2) < 0 || ::dup2(socket, 3) < 0 || ::dup2(told, 4) < 0)
			::_exit(127);
		::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
		::setenv("LISTEN_FDS", "2", 1);
		::setenv("LISTEN_FDNAMES", "helper:give-way", 1);
		::execl(helperProgram.c_str(), helperProgram.c_str(), static_cast<char*>(nullptr));
		::_exit(127);
	}
	::close(giveWay[1]);
	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	Spawned holding = spawn(client, {"hold"});
	ASSERT_NE(holding.readLine().find(" answered"), std::string::npos);
	EXPECT_EQ(run({"quit"}).output, "pid 0\n") << "the program in its place is its own yet";

	const std::string source = root + "/large.kpxsound", copy = root + "/copy.kpxsound";
	const std::string content(std::string(48 << 20, 'k'));
	writeFile(source, content);
	EXPECT_GT(numberAfter(run({"move", source, copy, "copy"}).output, "id"), 0);
	const std::string next = helperProgram + ".new";
	installProgram(next, HELPER_PROGRAM);
	ASSERT_EQ(::rename(next.c_str(), helperProgram.c_str()), 0);
	EXPECT_EQ(run({"quit"}).status, 0);
	char byte = 0;
	EXPECT_EQ(::read(giveWay[0], &byte, 1), 1) << "the helper did not tell of its give-way\n" << readFile(log);
	int status = 0;
	ASSERT_TRUE(StateWait::waitUntil([&] { return ::waitpid(helper, &status, WNOHANG) == helper; })) << readFile(log);
	::close(giveWay[0]);
	::close(listening);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_EQ(readFile(copy), content) << "the copy under way ended before the helper";
	EXPECT_NE(readFile(log).find("another program was installed in this helper's place: it gives way"), std::string::npos)
	    << readFile(log);
	holding.finish();
}

// The helper's listening socket fails for good while a copy runs: the helper takes no connection
// any more, ends only once the copy has ended, and says with its status why it ended.
TEST_F(HelperProgram, AHelperWhoseListeningSocketFailsEndsAfterItsMovesWithItsOwnStatus)
{
	// The helper runs on a socket of the test's, without its launcher.
	stopLauncher();
	const int listening = HelperSocket::listenAt(HelperPaths::socketPath(), 16);
	ASSERT_GE(listening, 0) << std::strerror(errno);
	ASSERT_EQ(::chmod(HelperPaths::socketPath().c_str(), 0666), 0);
	const std::string log = root + "/helper-alone.log";
	const pid_t helper = ::fork();
	ASSERT_GE(helper, 0);
	if(helper == 0)
	{
		const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
		const int socket = ::fcntl(listening, F_DUPFD, 10);
		if(output < 0 || socket < 0 || ::dup2(output, 2) < 0 || ::dup2(socket, 3) < 0)
			::_exit(127);
		::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
		::setenv("LISTEN_FDS", "1", 1);
		::execl(helperProgram.c_str(), helperProgram.c_str(), static_cast<char*>(nullptr));
		::_exit(127);
	}
	const std::string slow = root + "/slow.kpxsound";
	makeSlowlyFailingCopySource(slow);
	EXPECT_GT(numberAfter(run({"move", slow, root + "/copy.kpxsound", "copy"}).output, "id"), 0);
	// Taking connections from a socket shut for reading fails for good.
	ASSERT_EQ(::shutdown(listening, SHUT_RD), 0);
	int status = 0;
	ASSERT_EQ(::waitpid(helper, &status, 0), helper);
	::close(listening);
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 2) << readFile(log);
	const std::string text = readFile(log);
	EXPECT_NE(text.find("the listening socket failed: Invalid argument: the helper ends (status 2)"), std::string::npos) << text;
	EXPECT_NE(text.find("Operation not supported. Retry 1\n"), std::string::npos) << "the copy did not end first\n" << text;
	startLauncher();
}

TEST_F(HelperProgram, RefusesEveryCallerButTheRecordedUntracedApplication)
{
	// Every refusal logged, not one a second.
	restartLauncher({"SHELFWRIGHT_HELPER_REFUSAL_LOG_MS=0"});
	std::string impostor = root + "/tmp/Shelfwright";
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/tmp").ok());
	installProgram(impostor);

	struct Case
	{
		const char* what;
		std::function<ClientRun()> call;
		std::string line;
	};
	const Case cases[] = {
	    {"a copy at another path", [&] { return run({"version"}, impostor); }, "4 381 -1\n"},
	    {"a traced application", [&] { return run({"version"}, client, true); }, "5 356 " + std::to_string(::getpid()) + "\n"},
	    {"an application group may write",
	     [&] {
		     ::chmod(client.c_str(), 02775);
		     ClientRun result = run({"version"});
		     ::chmod(client.c_str(), 02755);
		     return result;
	     },
	     "4 381 -3\n"},
	    {"an application changed after it was recorded",
	     [&] {
		     std::ofstream(client, std::ios::binary | std::ios::app) << "tail";
		     ClientRun result = run({"version"});
		     recordClient();
		     return result;
	     },
	     "4 381 -4\n"},
	};
	int rejections = 0;
	for(const Case& c : cases)
	{
		ClientRun refused = c.call();
		EXPECT_EQ(refused.status, 3) << c.what;
		EXPECT_EQ(refused.output, "no reply\n") << c.what;
		rejections++;
		std::string log = helperLog();
		EXPECT_NE(log.find("] " + c.line), std::string::npos) << c.what << "\n" << log;
		EXPECT_EQ(countOf(log, "crsutil status:\nnot available"), rejections) << log;

		// Refusals leave the helper serving the application.
		EXPECT_EQ(run({"version"}).output, "version 1 14\n") << c.what;
	}
}

TEST_F(HelperProgram, AMissingRecordOfTheApplicationEndsTheHelper)
{
	::unlink(HelperPaths::clientRecordPath().c_str());
	ClientRun refused = run({"version"});
	EXPECT_EQ(refused.status, 3);
	EXPECT_NE(helperLog().find("] 3 371 2\n"), std::string::npos) << helperLog();
	EXPECT_TRUE(waitForLauncher("ended by signal 6")) << launcherLog();

	recordClient();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
}

TEST_F(HelperProgram, BadFramesEndTheirConnectionOnly)
{
	const char* frames[] = {
	    "00000000",         // empty frame
	    "ffffffff05",       // beyond the size cap
	    "0100000009",       // no such method
	    "020000000500",     // bytes behind getVersion
	    "020000000141",     // createFolder path without its NUL
	    "0100000005",       // a whole getVersion request: answered
	};
	for(size_t i = 0; i + 1 < std::size(frames); i++)
		EXPECT_EQ(run({"raw", frames[i]}).status, 3) << frames[i];
	EXPECT_EQ(run({"raw", frames[std::size(frames) - 1]}).output, "frame 9\n");
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
}

TEST_F(HelperProgram, ContainerPathsMustEndInTheExtension)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/links").ok());
	writeFile(root + "/A.KPXSOUND", "x");
	EXPECT_EQ(run({"link", root + "/A.KPXSOUND", root + "/links/A.kpxsound"}).output, "YES\n");
	EXPECT_EQ(run({"link", root + "/A.KPXSOUND", root + "/links/x.kpxsound/"}).output, "NO\n");
	EXPECT_EQ(run({"link", root + "/A.KPXSOUND", root + "/links/A.kpxsound"}).output, "NO\n") << "an existing link is never replaced";
	EXPECT_EQ(run({"delete", std::string(9991, 'a') + ".kpxsound"}).output, "NO\n");
	EXPECT_EQ(run({"delete", root + "/links/A.kpxsoun"}).output, "NO\n");
	EXPECT_EQ(run({"move", root + "/A.KPXSOUND", root + "/b.kpxs", "move"}).output, "id -1\n");

	EXPECT_EQ(run({"delete", root + "/links/A.kpxsound"}).output, "YES\n");
	struct stat info;
	EXPECT_NE(::lstat((root + "/links/A.kpxsound").c_str(), &info), 0);
	EXPECT_EQ(::stat((root + "/A.KPXSOUND").c_str(), &info), 0) << "removing a link leaves its target";

	EXPECT_EQ(run({"delete", root + "/links/A.kpxsound"}).output, "NO\n");
	std::string failure = "removeItemAtPath '" + root + "/links/A.kpxsound' success with error: 2, No such file or directory";
	std::string log = helperLogWith(failure);
	EXPECT_NE(log.find(failure), std::string::npos) << log;
}

// A failure that no later attempt can change (the name at the destination is taken, the rights
// say no) fails its move at once: one attempt, no fallback to a copy, and nothing is changed.
TEST_F(HelperProgram, AMoveThatNoRetryCanMendFailsAfterOneAttempt)
{
	const std::string mine = root + "/mine";
	ASSERT_TRUE(HelperFileManager::createDirectory(mine).ok());
	ASSERT_EQ(::chown(mine.c_str(), kUserId, kUserGroup), 0);
	RunAs user;
	user.user = true;
	struct Case
	{
		const char* what;
		std::string source, destination;
		const char* kind;
		RunAs how;
		std::string error;
	};
	const Case cases[] = {
	    {"a move onto an existing name", root + "/a.kpxsound", root + "/b.kpxsound", "move", RunAs(), "17 File exists"},
	    {"a copy onto an existing name", root + "/c.kpxsound", root + "/d.kpxsound", "copy", RunAs(), "17 File exists"},
	    {"a user's copy of root's private file", root + "/e.kpxsound", mine + "/e.kpxsound", "copy", user, "13 Permission denied"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		writeFile(c.source, "new", 0600);
		if(c.error.rfind("17", 0) == 0)
			writeFile(c.destination, "old");
		ClientRun move = runAs(c.how, {"move", c.source, c.destination, c.kind, "poll"});
		EXPECT_EQ(move.status, 0);
		EXPECT_NE(move.output.find(" 2\nagain 2\n"), std::string::npos) << move.output;
		const std::string attempt = "'" + c.source + "' -> '" + c.destination + "'. Error: " + c.error + ". Retry ";
		const std::string log = helperLogWith(attempt);
		EXPECT_EQ(countOf(log, attempt), 1) << log;
		EXPECT_EQ(countOf(log, attempt + "3\n"), 1) << log;
		EXPECT_EQ(readFile(c.source), "new");
		EXPECT_EQ(readFile(c.destination), c.error.rfind("17", 0) == 0 ? "old" : "");
	}
	EXPECT_EQ(helperLog().find("(fallback to copy)"), std::string::npos) << helperLog();
}

// A failure a later attempt may mend is tried three times, a second apart, and a move then once
// more as a copy.
TEST_F(HelperProgram, AMoveOfAMissingSourceFailsAfterItsRetriesAndItsFallbackCopy)
{
	ClientRun move = run({"move", root + "/none.kpxsound", root + "/c.kpxsound", "move", "poll"});
	EXPECT_NE(move.output.find(" 2\nagain 2\n"), std::string::npos) << move.output;
	const std::string log = helperLog();
	for(int retry : {3, 2, 1})
		EXPECT_EQ(countOf(log, "'. Error: 2 No such file or directory. Retry " + std::to_string(retry) + "\n"), 1) << log;
	EXPECT_LT(log.find("Retry 1\n"), log.find("(fallback to copy)\n"));
	EXPECT_NE(log.find("copy '" + root + "/none.kpxsound' -> '" + root + "/c.kpxsound'. Error: 2 No such file or directory. Retry 0\n"),
	          std::string::npos)
	    << log;
}

// A moved or copied file keeps no more of its mode than 0664 taken through the caller's umask,
// and gains no right its source lacked: root's run alike.
TEST_F(HelperProgram, ASuccessfulCopyAndMoveKeepTheSourcesModeWithin0664AndTheCallersUmask)
{
	std::string source = root + "/big.kpxsound";
	std::string copy = root + "/copy.kpxsound";
	std::string content(48 << 20, 'k');
	for(size_t i = 0; i < content.size(); i += 4096)
		content[i] = static_cast<char>(i / 4096);
	writeFile(source, content, 0600);
	RunAs wide;
	wide.umask = 0;

	ClientRun copied = runAs(wide, {"move", source, copy, "copy", "poll"});
	EXPECT_NE(copied.output.find(" 1\nagain 2\n"), std::string::npos) << copied.output;
	EXPECT_TRUE(readFile(copy) == content);
	struct stat info;
	ASSERT_EQ(::stat(copy.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	ASSERT_EQ(::stat(source.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);

	std::string moved = root + "/moved.kpxsound";
	ClientRun move = runAs(wide, {"move", source, moved, "move", "poll"});
	EXPECT_NE(move.output.find(" 1\nagain 2\n"), std::string::npos) << move.output;
	ASSERT_EQ(::stat(moved.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	EXPECT_NE(::stat(source.c_str(), &info), 0);

	// The move that answers its result with its id: done in that one reply, its mode within
	// 0664 and the caller's umask. A mode beyond 0664 loses what lies beyond, set-id bits also
	// where the permission bits have nothing to lose.
	const struct
	{
		mode_t mode;
		int umask;
		mode_t expected;
	} cases[] = {{0664, 002, 0664}, {0664, 022, 0644}, {0666, 0, 0664},     {04755, 022, 0644},
	             {0644, 077, 0600}, {04644, 022, 0644}, {02664, 002, 0664}};
	for(const auto& c : cases)
	{
		char what[32];
		std::snprintf(what, sizeof(what), "%04o under umask %03o", unsigned(c.mode), unsigned(c.umask));
		SCOPED_TRACE(what);
		ASSERT_EQ(::chmod(moved.c_str(), c.mode), 0);
		std::string again = root + "/again.kpxsound";
		RunAs how;
		how.umask = c.umask;
		ClientRun waited = runAs(how, {"movewait", moved, again, "move"});
		EXPECT_NE(waited.output.find(" result 1\n"), std::string::npos) << waited.output;
		ASSERT_EQ(::stat(again.c_str(), &info), 0);
		EXPECT_EQ(info.st_mode & 07777, c.expected);
		EXPECT_NE(::stat(moved.c_str(), &info), 0);
		ASSERT_EQ(::rename(again.c_str(), moved.c_str()), 0);
	}
}

// A folder shared through its group is often set-group-id, and so are the folders in it. Its copy
// is made within the service's limits, which refuse a mode with that bit: the copy never asks for
// it, since a new folder takes the bit from the folder above it, never from the mode asked for
// (the copy lies in a folder without it, and so do the folders in the copy).
TEST_F(HelperProgram, AFolderOfSetGroupIdFoldersIsCopied)
{
	const std::string source = root + "/shared.kpxsound";
	ASSERT_EQ(::mkdir(source.c_str(), 0755), 0);
	ASSERT_EQ(::mkdir((source + "/Samples").c_str(), 0755), 0);
	writeFile(source + "/Samples/one.wav", "one", 0644);
	for(const std::string& folder : {source, source + "/Samples"})
		ASSERT_EQ(::chmod(folder.c_str(), 02775), 0) << folder;

	const std::string copy = root + "/copy.kpxsound";
	ClientRun copied = run({"move", source, copy, "copy", "poll"});
	EXPECT_NE(copied.output.find(" 1\nagain 2\n"), std::string::npos) << copied.output << helperLog();
	EXPECT_EQ(readFile(copy + "/Samples/one.wav"), "one");
	struct stat info;
	for(const std::string& folder : {copy, copy + "/Samples"})
	{
		ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
		EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
		EXPECT_EQ(info.st_mode & S_ISGID, 0u) << folder;
	}
}

// A folder container moved or copied, within its volume or onto another, loses write for others as
// a file does, but keeps the search bits its read bits need: whoever could list it and the folder
// in it, and read their files, still can, and no item has a bit its source lacked.
TEST_F(HelperProgram, AMovedOrCopiedFolderStaysEnterableAndGainsNoRight)
{
	const std::string volume = root + "/volume";
	ASSERT_EQ(::mkdir(volume.c_str(), 0755), 0);
	ASSERT_EQ(::mount("swh-volume", volume.c_str(), "tmpfs", 0, "size=4m,mode=0755"), 0) << std::strerror(errno);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{volume};
	const std::string home = root + "/home";
	for(const std::string& folder : {home, volume + "/user"})
	{
		ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
		ASSERT_EQ(::chown(folder.c_str(), kUserId, kUserGroup), 0);
	}

	// The container's items and their modes, the folder first; the others are within it.
	const std::vector<std::pair<std::string, mode_t>> items = {
	    {"", 0775}, {"/info.txt", 0644}, {"/Samples", 0755}, {"/Samples/one.wav", 0664}};
	auto makeContainer = [&](const std::string& path, uid_t owner, gid_t group) {
		for(const auto& [item, mode] : items)
		{
			if(mode == 0644 || mode == 0664)
				writeFile(path + item, item);
			else
				ASSERT_EQ(::mkdir((path + item).c_str(), mode), 0);
			ASSERT_EQ(::chmod((path + item).c_str(), mode), 0);
			ASSERT_EQ(::chown((path + item).c_str(), owner, group), 0);
		}
	};
	// Whether the user can list every folder of the container, look at each item in it and read
	// its files: in a process of that user's own, which allocates nothing (the test's threads may
	// hold the allocator's lock as it forks).
	auto canWalk = [&](const std::string& path, uid_t user) {
		std::vector<std::string> paths;
		for(const auto& item : items)
			paths.push_back(path + item.first);
		pid_t child = ::fork();
		if(child == 0)
		{
			if(!becomeUser(user))
				::_exit(2);
			for(const std::string& at : paths)
			{
				const int fd = ::open(at.c_str(), O_RDONLY | O_CLOEXEC);
				struct stat info;
				if(fd < 0 || ::fstat(fd, &info) != 0)
					::_exit(1);
				const bool folder = S_ISDIR(info.st_mode);
				alignas(8) char entries[4096];
				long listed;
				while(folder && (listed = ::syscall(SYS_getdents64, fd, entries, sizeof(entries))) != 0)
				{
					if(listed < 0)
						::_exit(1);
					for(long offset = 0; offset < listed;)
					{
						const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
						if(::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
							::_exit(1);
						offset += entry->d_reclen;
					}
				}
				::close(fd);
			}
			::_exit(0);
		}
		int status = -1;
		::waitpid(child, &status, 0);
		return WIFEXITED(status) && WEXITSTATUS(status) == 0;
	};

	RunAs rootRun;
	rootRun.umask = 022;
	RunAs userRun = rootRun;
	userRun.user = true;
	RunAs sharingUser = userRun;
	sharingUser.umask = 002;
	const struct
	{
		const char* what;
		const RunAs& how;
		std::string from, to;
		const char* kind;
		mode_t folderMode; // the container folder's mode after the move
	} cases[] = {
	    {"root's renamed", rootRun, root + "/a.kpxsound", root + "/b.kpxsound", "move", 0755},
	    {"root's copied across", rootRun, root + "/a.kpxsound", volume + "/b.kpxsound", "copy", 0755},
	    {"root's moved across", rootRun, root + "/a.kpxsound", volume + "/b.kpxsound", "move", 0755},
	    {"the user's renamed", userRun, home + "/a.kpxsound", home + "/b.kpxsound", "move", 0755},
	    {"the user's renamed under umask 002", sharingUser, home + "/a.kpxsound", home + "/b.kpxsound", "move", 0775},
	    {"the user's copied across", userRun, home + "/a.kpxsound", volume + "/user/b.kpxsound", "copy", 0755},
	    {"the user's moved across", userRun, home + "/a.kpxsound", volume + "/user/b.kpxsound", "move", 0755},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const uid_t owner = c.how.user ? kUserId : 0;
		makeContainer(c.from, owner, c.how.user ? kUserGroup : 0);
		for(uid_t user : {kUserId, kOtherUserId})
			ASSERT_TRUE(canWalk(c.from, user)) << "the source, as " << user;

		ClientRun moved = runAs(c.how, {"movewait", c.from, c.to, c.kind});
		EXPECT_NE(moved.output.find(" result 1\n"), std::string::npos) << moved.output << helperLog();
		for(uid_t user : {kUserId, kOtherUserId})
			EXPECT_TRUE(canWalk(c.to, user)) << "as " << user;
		for(const auto& [item, mode] : items)
		{
			struct stat info;
			ASSERT_EQ(::lstat((c.to + item).c_str(), &info), 0) << item;
			EXPECT_EQ(info.st_mode & 07777, item.empty() ? c.folderMode : mode) << item;
			EXPECT_EQ(info.st_uid, owner) << item;
		}
		for(const std::string& made : {c.from, c.to})
			HelperFileManager::removeItem(made);
	}
}

TEST_F(HelperProgram, AHardLinkedItemKeepsItsModeWhenMoved)
{
	// The other name could be any file of the caller's choosing: its mode is not the helper's
	// to change.
	std::string source = root + "/linked.kpxsound";
	std::string other = root + "/other-name";
	writeFile(source, "shared", 0600);
	ASSERT_EQ(::link(source.c_str(), other.c_str()), 0);
	std::string moved = root + "/moved.kpxsound";
	EXPECT_NE(run({"move", source, moved, "move", "poll"}).output.find(" 1\nagain 2\n"), std::string::npos);
	struct stat info;
	ASSERT_EQ(::stat(other.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	EXPECT_EQ(info.st_nlink, 2u);
	std::string line = "setAttributes skipped: '" + moved + "' has more than one link and keeps its mode\n";
	EXPECT_NE(helperLogWith(line).find(line), std::string::npos) << helperLog();
}

TEST_F(HelperProgram, AMoveAcrossFileSystemsCopiesThenRemovesTheSource)
{
	struct stat shared;
	if(::stat("/dev/shm", &shared) != 0 || ::stat(root.c_str(), &shared) != 0)
		GTEST_SKIP();
	struct stat memory;
	::stat("/dev/shm", &memory);
	if(memory.st_dev == shared.st_dev)
		GTEST_SKIP() << "no second file system at hand";
	std::string source = "/dev/shm/" + root.substr(root.rfind('/') + 1) + ".kpxsound";
	writeFile(source, "across", 0600);
	std::string destination = root + "/across.kpxsound";
	ClientRun move = run({"move", source, destination, "move", "poll"});
	EXPECT_NE(move.output.find(" 1\nagain 2\n"), std::string::npos) << move.output << helperLog();
	EXPECT_EQ(readFile(destination), "across");
	struct stat info;
	EXPECT_NE(::lstat(source.c_str(), &info), 0);
	::unlink(source.c_str());
}

// A move's result is its caller's: another user who asks for its id, in the helper that did it or
// in the next one (which answers from the killed one's table), hears "failed" and takes nothing,
// and the caller still learns that its move was done.
TEST_F(HelperProgram, AMovesResultIsAnsweredToItsCallerAloneInThisHelperAndTheNext)
{
	const std::string home = root + "/home";
	ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
	ASSERT_EQ(::chown(home.c_str(), kUserId, kUserGroup), 0);
	writeFile(home + "/a.kpxsound", "theirs");
	ASSERT_EQ(::chown((home + "/a.kpxsound").c_str(), kUserId, kUserGroup), 0);
	RunAs owner;
	owner.user = true;
	RunAs other = owner;
	other.userId = kOtherUserId;

	// A rename, answered at once; then a copy, queued, whose end the killed helper's table holds.
	const long long renamed = numberAfter(runAs(owner, {"move", home + "/a.kpxsound", home + "/b.kpxsound", "move"}).output, "id");
	ASSERT_GT(renamed, 0);
	EXPECT_EQ(runAs(other, {"result", std::to_string(renamed)}).output, "result 2\n");
	EXPECT_EQ(runAs(owner, {"result", std::to_string(renamed)}).output, "result 1\n");

	const long long copied = numberAfter(runAs(owner, {"move", home + "/b.kpxsound", home + "/c.kpxsound", "copy"}).output, "id");
	ASSERT_GT(copied, 0);
	const std::string ended = "\n" + std::to_string(copied) + " done\n";
	auto tableHoldsTheEnd = [&] {
		bool found = false;
		if(DIR* tables = ::opendir(HelperPaths::moveTableFolder().c_str()))
		{
			while(dirent* entry = ::readdir(tables))
				found = found || readFile(HelperPaths::moveTableFolder() + "/" + entry->d_name).find(ended) != std::string::npos;
			::closedir(tables);
		}
		return found;
	};
	ASSERT_TRUE(StateWait::waitUntil(tableHoldsTheEnd)) << helperLog();
	const pid_t killed = helperPid();
	ASSERT_EQ(::kill(killed, SIGKILL), 0);
	ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(killed) + " ended by signal 9")) << launcherLog();
	EXPECT_EQ(runAs(other, {"result", std::to_string(copied)}).output, "result 2\n");
	EXPECT_NE(helperPid(), killed);
	EXPECT_EQ(runAs(owner, {"result", std::to_string(copied)}).output, "result 1\n");
	EXPECT_EQ(readFile(home + "/c.kpxsound"), "theirs");
}

TEST_F(HelperProgram, AMissingSourceFailsItsThreeCopies)
{
	ClientRun copy = run({"move", root + "/none.kpxsound", root + "/c.kpxsound", "copy", "poll"});
	EXPECT_NE(copy.output.find(" 2\nagain 2\n"), std::string::npos) << copy.output;
	std::string log = helperLog();
	EXPECT_EQ(countOf(log, "'. Error: 2 No such file or directory. Retry "), 3) << log;
	EXPECT_EQ(log.find("(fallback to copy)"), std::string::npos);
}

TEST_F(HelperProgram, InstallTimesAreWrittenWholeIntoAnExistingFolder)
{
	std::string folder = root + "/Library/Application Support/Quillmark/Shelfwright";
	std::string file = folder + "/InstallTimes";
	const std::string text = "Library One\t1700000000\nLibrary Two \xc3\xa9\t1700000100\n";
	EXPECT_EQ(run({"times", text}).output, "NO\n");

	EXPECT_EQ(run({"folder", folder}).output, "YES\n");
	EXPECT_EQ(run({"folder", folder}).output, "YES\n") << "an existing folder counts as made";
	EXPECT_EQ(run({"times", text}).output, "YES\n");
	EXPECT_EQ(readFile(file), text);

	EXPECT_EQ(run({"times", ""}).output, "NO\n");
	struct stat info;
	ASSERT_EQ(::stat(file.c_str(), &info), 0);
	EXPECT_EQ(info.st_size, 0);
}

TEST_F(HelperProgram, LinksAreNeverFollowedIntoRootOnlyFiles)
{
	std::string secret = root + "/secret";
	writeFile(secret, "root only", 0600);
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/in").ok());
	std::string link = root + "/in/l.kpxsound";
	ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);

	std::string copy = root + "/copied.kpxsound";
	EXPECT_NE(run({"move", link, copy, "copy", "poll"}).output.find(" 1\nagain 2\n"), std::string::npos);
	std::string moved = root + "/moved.kpxsound";
	EXPECT_NE(run({"move", link, moved, "move", "poll"}).output.find(" 1\nagain 2\n"), std::string::npos);
	for(const std::string& path : {copy, moved})
	{
		struct stat info;
		ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
		EXPECT_TRUE(S_ISLNK(info.st_mode)) << path << " must be a link, not a copy of what it points at";
	}
	EXPECT_EQ(countOf(helperLog(), "setAttributes Error: Too many levels of symbolic links"), 2) << helperLog();

	// The install-times file replaced by a link: the link goes, the file it named stays.
	std::string folder = root + "/Library/Application Support/Quillmark/Shelfwright";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	ASSERT_EQ(::symlink(secret.c_str(), (folder + "/InstallTimes").c_str()), 0);
	EXPECT_EQ(run({"times", "written"}).output, "YES\n");
	EXPECT_EQ(readFile(folder + "/InstallTimes"), "written");

	// Deleting a container folder removes a link inside it, never what the link names.
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/f.kpxsound/inner").ok());
	ASSERT_EQ(::symlink(root.c_str(), (root + "/f.kpxsound/inner/up").c_str()), 0);
	EXPECT_EQ(run({"delete", root + "/f.kpxsound"}).output, "YES\n");

	struct stat info;
	ASSERT_EQ(::stat(secret.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0600u);
	EXPECT_EQ(readFile(secret), "root only");
}

TEST_F(HelperProgram, ALogThatCannotBeOpenedIsReportedWithItsOwnErrorUntilItCan)
{
	std::string log = root + "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log";
	ASSERT_TRUE(HelperFileManager::createDirectory(log).ok());
	Spawned waiting = spawn(client, {"version"});
	EXPECT_TRUE(waitForLauncher("cannot open the helper's log " + log + ": Is a directory\n")) << launcherLog();
	// The waiting call is served once the log can be opened.
	ASSERT_TRUE(HelperFileManager::removeItem(log).ok());
	EXPECT_EQ(waiting.readLine(), "version 1 14");
	EXPECT_EQ(waiting.finish(), 0);
}

// The log names other users' items and refused callers: it is root's alone, the one the launcher
// makes and one an earlier launcher left readable to everyone.
TEST_F(HelperProgram, TheHelpersLogIsRootsAlone)
{
	const std::string log = root + "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log";
	struct stat info;
	for(const bool leftReadable : {false, true})
	{
		SCOPED_TRACE(leftReadable ? "a log left readable to everyone" : "a new log");
		if(leftReadable)
		{
			ClientRun quit = run({"quit"});
			ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(numberAfter(quit.output, "pid")) + " exited"))
			    << launcherLog();
			ASSERT_EQ(::chmod(log.c_str(), 0644), 0);
		}
		ASSERT_EQ(run({"version"}).output, "version 1 14\n");
		ASSERT_EQ(::stat(log.c_str(), &info), 0);
		EXPECT_EQ(info.st_mode & 07777, 0600u);
		EXPECT_EQ(info.st_uid, 0u);
	}
}

TEST_F(HelperProgram, AHelperThatFailsAtOnceIsStartedAtMostOnceASecond)
{
	// A stand-in that carries the helper's job and fails at once, leaving the connection
	// waiting, so that the launcher keeps starting it.
	std::string job = root + "/job.xml";
	std::string standIn = root + "/opt/helper/fails-at-once";
	std::string dump = "objcopy --dump-section __launchd_plist=" + job + " '" + helperProgram + "' " + root + "/scratch";
	ASSERT_EQ(std::system(dump.c_str()), 0) << dump;
	std::string add = "objcopy --add-section __launchd_plist=" + job + " /bin/false '" + standIn + "'";
	ASSERT_EQ(std::system(add.c_str()), 0) << add;
	::chmod(standIn.c_str(), 0755);
	helperProgram = standIn;
	restartLauncher({});

	auto first = std::chrono::steady_clock::now();
	int waiting = HelperSocket::connectTo(HelperPaths::socketPath());
	ASSERT_GE(waiting, 0);
	// Three starts take two seconds at least, however quick the machine; a slow one only makes
	// them take longer.
	EXPECT_TRUE(waitForLauncher("started the helper, process ", 3)) << launcherLog();
	const auto took = std::chrono::steady_clock::now() - first;
	::close(waiting);
	EXPECT_GE(took, std::chrono::seconds(2)) << launcherLog();
	EXPECT_GE(countOf(launcherLog(), "exited with status 1"), 2) << launcherLog();
	EXPECT_GE(countOf(launcherLog(), "holding the helper's next start back"), 2) << launcherLog();
}

// Every run of the application ends its helper with doQuit, and a script's next run may follow
// at once: a clean end holds no start back. Three quits, each followed by a new helper, and the
// launcher never held a start back (which it says in its log, as the test above shows), however
// long a busy machine takes for them.
TEST_F(HelperProgram, AHelperThatQuitIsStartedAgainAtOnce)
{
	for(int i = 0; i < 3; i++)
	{
		ClientRun quit = run({"quit"});
		ASSERT_EQ(quit.status, 0);
		ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(numberAfter(quit.output, "pid")) + " exited with status 0"))
		    << launcherLog();
	}
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
	EXPECT_EQ(countOf(launcherLog(), "holding the helper's next start back"), 0) << launcherLog();
	EXPECT_EQ(countOf(launcherLog(), "started the helper"), 4) << launcherLog();
}

// One launcher serves at a time. A second one started beside the first refuses, says which
// process serves and leaves the first's socket alone, so that the first goes on serving until it
// is stopped, and then removes its own socket. A killed launcher's helper keeps the socket it was
// handed and serves until it quits; a launcher started meanwhile refuses and names it, and the
// next one takes the socket over once nobody listens at it.
TEST_F(HelperProgram, OneLauncherServesAtATimeAndTakesOverOnlyADeadSocket)
{
	const std::string socket = HelperPaths::socketPath();
	const std::string refused = root + "/second-launcher.err";
	auto secondLauncher = [&] { return runToEnd(launcherProgram, {"--helper", helperProgram}, refused); };

	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	const ino_t first = inodeOf(socket);
	Ended second = secondLauncher();
	EXPECT_EQ(second.status, 1) << second.errors;
	EXPECT_NE(second.errors.find("refusing to start: the launcher process " + std::to_string(launcher) + " serves at " + socket),
	          std::string::npos)
	    << second.errors;
	EXPECT_EQ(inodeOf(socket), first);
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << "the first launcher serves on";
	stopLauncher();
	EXPECT_EQ(inodeOf(socket), 0u) << "the first launcher removes its own socket";

	// The launcher is killed while its helper runs: the helper serves on through the socket.
	startLauncher();
	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	const pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	// No launcher ends this helper: a test that fails before its quit does, through a descriptor
	// of the very process, whose number may be another's by then.
	struct EndsTheHelper
	{
		int pidfd;
		~EndsTheHelper()
		{
			if(pidfd >= 0)
			{
				::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0);
				::close(pidfd);
			}
		}
	} endsTheHelper{static_cast<int>(::syscall(SYS_pidfd_open, helper, 0))};
	ASSERT_EQ(::kill(launcher, SIGKILL), 0);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
	second = secondLauncher();
	EXPECT_EQ(second.status, 1) << second.errors;
	EXPECT_NE(second.errors.find("refusing to start: the helper process " + std::to_string(helper) + ", whose launcher ended"),
	          std::string::npos)
	    << second.errors;
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << "the refused launcher took nothing from the helper";

	// Once the helper has quit, nobody listens at the socket: the next launcher takes it over.
	ASSERT_EQ(run({"quit"}).status, 0);
	ASSERT_TRUE(StateWait::waitUntil([&] { return !processRuns(helper); }, std::chrono::milliseconds(5)));
	const int listening = countOf(launcherLog(), "listening at ");
	startLauncher();
	ASSERT_TRUE(waitForLauncher("listening at ", listening + 1)) << launcherLog();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
}

namespace {

// The launcher as systemd runs the service: the socket unit listens, and hands the socket to each
// launcher it starts (descriptor 3, LISTEN_PID, LISTEN_FDS=1).
class HelperUnderAServiceManager : public HelperTestRoot
{
protected:
	HelperUnderAServiceManager() { socketFromServiceManager = true; }
};

} // namespace

// The launcher serves through the socket the service manager handed it as through its own: a
// helper that gives way while a queue of copies holds it has the installed helper started beside
// it at once, which serves the next call. The service's stop (SIGTERM to the launcher) ends both
// helpers and leaves the socket to the service manager, which hands it to the next launcher.
TEST_F(HelperUnderAServiceManager, AHelperThatGivesWayHasTheNextStartedBesideItAndTheStopEndsBoth)
{
	const std::string socket = HelperPaths::socketPath();
	ASSERT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	EXPECT_TRUE(waitForLauncher("listening at " + socket + ", the socket the service manager handed over")) << launcherLog();
	const pid_t old = helperPid();
	ASSERT_GT(old, 0);
	// Copies that fail slowly, one after another: a queue of about 20 s.
	std::vector<std::string> copies{"copies"};
	for(int i = 0; i < 10; i++)
	{
		copies.push_back(root + "/slow-" + std::to_string(i) + ".kpxsound");
		makeSlowlyFailingCopySource(copies.back());
		copies.push_back(root + "/copy-" + std::to_string(i) + ".kpxsound");
	}
	ASSERT_EQ(run(copies).status, 0);

	const std::string next = helperProgram + ".new";
	installProgram(next, HELPER_PROGRAM);
	ASSERT_EQ(::rename(next.c_str(), helperProgram.c_str()), 0);
	ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(old) + " gives way")) << launcherLog() << helperLog();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	const pid_t beside = helperPid();
	EXPECT_NE(beside, old) << launcherLog();
	ASSERT_TRUE(processRuns(old)) << "the old helper ended before the next one served: nothing was shown\n" << launcherLog();

	const ino_t listening = inodeOf(socket);
	stopLauncher();
	EXPECT_FALSE(processRuns(old)) << launcherLog();
	EXPECT_FALSE(processRuns(beside)) << launcherLog();
	EXPECT_EQ(inodeOf(socket), listening) << "the service manager's socket was removed";
	startLauncher();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	EXPECT_NE(helperPid(), beside) << launcherLog();
}

// A helper stopped (as a debugger or a frozen control group stops it) when another program is put
// in its place can tell nobody it gives way: its launcher, which watches the program, tells it, and
// starts the installed one for the next connection at once. Once it goes on, the old helper takes
// no connection (nobody asked it to quit) and ends, as a helper that gives way does.
TEST_F(HelperProgram, AStoppedHelperWhoseProgramIsReplacedHoldsNoCallerBack)
{
	ASSERT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	const pid_t old = helperPid();
	ASSERT_GT(old, 0);
	ASSERT_EQ(::kill(old, SIGSTOP), 0);
	ASSERT_TRUE(StateWait::waitUntil([&] { return processState(old) == 'T'; }));

	const std::string next = helperProgram + ".new";
	installProgram(next, HELPER_PROGRAM);
	ASSERT_EQ(::rename(next.c_str(), helperProgram.c_str()), 0);
	ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(old) + " gives way: another program was installed"))
	    << launcherLog();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	EXPECT_NE(helperPid(), old) << launcherLog();
	EXPECT_EQ(processState(old), 'T');

	ASSERT_EQ(::kill(old, SIGCONT), 0);
	EXPECT_TRUE(waitForLauncher("helper process " + std::to_string(old) + " exited with status 0")) << launcherLog();
	EXPECT_NE(helperLog().find("in this helper's place, as its launcher tells: it gives way"), std::string::npos) << helperLog();
}

// A connection one of the helper's threads has just taken from the queue is somebody's call: a quit
// meanwhile does not end the helper before it is served, though no connection was counted yet
// and the queue is empty.
TEST_F(HelperProgram, AQuitEndsTheHelperOnlyOnceTheConnectionBeingTakenIsServed)
{
	stopLauncher();
	const int listening = HelperSocket::listenAt(HelperPaths::socketPath(), 16);
	ASSERT_GE(listening, 0) << std::strerror(errno);
	ASSERT_EQ(::chmod(HelperPaths::socketPath().c_str(), 0666), 0);
	CopyHold hold(CopyHold::Holding::kPeerCredentials);
	hold.allowAll();
	const std::string log = root + "/helper-alone.log";
	const pid_t helper = startHelperAlone(helperProgram, listening, -1, log, hold);
	ASSERT_GT(helper, 0);
	ASSERT_TRUE(hold.start(root));
	// Served, it leaves two threads to take the next connections.
	ASSERT_EQ(run({"version"}).output, "version 1 14\n") << readFile(log);

	// The next connection is taken and held before the helper counts it: its caller's first look.
	hold.holdOnly(hold.begun().size());
	Spawned late = spawn(client, {"version"});
	ASSERT_TRUE(hold.waitUntilHolding());
	EXPECT_EQ(run({"quit"}).output, "pid 0\n") << "the helper would end with a connection it took unanswered";
	hold.allowAll();
	EXPECT_EQ(late.readLine(), "version 1 14") << readFile(log);
	EXPECT_EQ(late.finish(), 0);
	EXPECT_TRUE(exitedWithStatus0(helper)) << "the helper did not end after the last connection\n" << readFile(log);
	::close(listening);
	startLauncher();
}

// A thread of the helper found a connection waiting, and the next helper took it first; then the
// helper gives way. No thread of the old helper waits for a connection any more: its launcher's
// request is read, and every later connection is left for the next helper.
TEST_F(HelperProgram, AHelperThatGivesWayTakesNoLaterConnectionThoughAThreadOfItsFoundOneWaiting)
{
	stopLauncher();
	const int listening = HelperSocket::listenAt(HelperPaths::socketPath(), 16);
	ASSERT_GE(listening, 0) << std::strerror(errno);
	ASSERT_EQ(::chmod(HelperPaths::socketPath().c_str(), 0666), 0);
	int giveWay[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, giveWay), 0);
	CopyHold hold(CopyHold::Holding::kAccepts);
	hold.allowAll();
	const std::string log = root + "/helper-alone.log";
	const pid_t helper = startHelperAlone(helperProgram, listening, giveWay[1], log, hold);
	ASSERT_GT(helper, 0);
	::close(giveWay[1]);
	ASSERT_TRUE(hold.start(root));
	Spawned holding = spawn(client, {"hold"});
	ASSERT_NE(holding.readLine().find(" answered"), std::string::npos) << readFile(log);

	// The thread whose turn it is finds the connection waiting and is held before it takes it;
	// the test, standing in for the next helper, takes it first.
	hold.holdOnly(hold.begun().size());
	Spawned first = spawn(client, {"version"});
	ASSERT_TRUE(hold.waitUntilHolding());
	const int taken = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
	ASSERT_GE(taken, 0) << std::strerror(errno);
	hold.allowAll();
	ASSERT_EQ(::send(giveWay[0], "g", 1, MSG_NOSIGNAL), 1);
	ASSERT_TRUE(StateWait::waitUntil([&] { return readFile(log).find("as its launcher tells: it gives way") != std::string::npos; }))
	    << "a thread waits for a connection where nothing can tell it of the give-way\n" << readFile(log);

	Spawned later = spawn(client, {"version"});
	pollfd watched[2] = {{listening, POLLIN, 0}, {later.output, POLLIN, 0}};
	ASSERT_GT(::poll(watched, 2, int(std::chrono::milliseconds(StateWait::kNeverAfter).count())), 0);
	EXPECT_TRUE(watched[0].revents & POLLIN) << "the helper that gave way took the later connection\n" << readFile(log);
	const int next = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
	EXPECT_GE(next, 0);
	for(int fd : {next, taken, giveWay[0]})
		if(fd >= 0)
			::close(fd);
	first.finish();
	later.finish();
	holding.finish();
	EXPECT_TRUE(exitedWithStatus0(helper)) << readFile(log);
	::close(listening);
	startLauncher();
}

namespace {

// A launcher started with a descriptor of its starter's open (one not closed on exec, as a shell
// or a service manager may leave one): a file of root's that no helper is meant to hold.
class HelperStartedWithAnInheritedDescriptor : public HelperTestRoot
{
protected:
	void prepareLauncherProcess() override
	{
		const int fd = ::open(inheritedPath().c_str(), O_RDWR | O_CREAT, 0600);
		if(fd < 0 || ::dup2(fd, kInherited) != kInherited)
			::_exit(126);
	}
	std::string inheritedPath() const { return root + "/inherited"; }
	static constexpr int kInherited = 9;
};

// What the process's descriptors lead to.
std::vector<std::string> descriptorTargets(pid_t pid)
{
	std::vector<std::string> targets;
	const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
	if(DIR* listing = ::opendir(folder.c_str()))
	{
		while(dirent* entry = ::readdir(listing))
		{
			char target[PATH_MAX];
			const ssize_t length = ::readlinkat(::dirfd(listing), entry->d_name, target, sizeof(target) - 1);
			if(length > 0)
				targets.emplace_back(target, static_cast<size_t>(length));
		}
		::closedir(listing);
	}
	return targets;
}

} // namespace

// The launcher runs as root with whatever its starter left open; a helper it starts holds the
// descriptors it is handed (its input, its log, the socket and the give-way pipe) and no other.
TEST_F(HelperStartedWithAnInheritedDescriptor, TheHelperGetsNoneOfTheLaunchersOtherDescriptors)
{
	ASSERT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	const std::vector<std::string> launchers = descriptorTargets(launcher);
	ASSERT_NE(std::find(launchers.begin(), launchers.end(), inheritedPath()), launchers.end())
	    << "the launcher was not started with the descriptor";
	const pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	const std::vector<std::string> helpers = descriptorTargets(helper);
	std::string held;
	for(const std::string& target : helpers)
		held += "\n  " + target;
	EXPECT_EQ(std::find(helpers.begin(), helpers.end(), inheritedPath()), helpers.end()) << "the helper holds:" << held;
}

// The tests start every launcher as the service runs it, as far as a process can take the
// service's limits on by itself; the helper serves every case within them.
TEST_F(HelperProgram, TheLauncherAndItsHelperRunWithinTheServicesLimits)
{
	ASSERT_EQ(run({"version"}).output, "version 1 14\n") << launcherLog();
	for(const pid_t process : {launcher, helperPid()})
	{
		SCOPED_TRACE(process == launcher ? "the launcher" : "the helper");
		const std::string status = readFile("/proc/" + std::to_string(process) + "/status");
		auto figure = [&](const std::string& key) {
			const size_t at = status.find("\n" + key + ":");
			return at == std::string::npos ? std::string() : status.substr(at + key.size() + 2, status.find('\n', at + 1) - at - key.size() - 2);
		};
		EXPECT_EQ(std::stoull(figure("CapBnd"), nullptr, 16), keptCapabilities()) << status;
		EXPECT_EQ(std::stoull(figure("CapPrm"), nullptr, 16), keptCapabilities()) << status;
		EXPECT_EQ(std::stoull(figure("CapInh"), nullptr, 16), 0u) << status;
		EXPECT_EQ(std::stoi(figure("NoNewPrivs")), 1) << status;
		if(!serviceCallFilter().empty())
			EXPECT_EQ(std::stoi(figure("Seccomp")), 2) << status;
	}
	if(serviceCallFilter().empty())
		GTEST_SKIP() << "no systemd-analyze or libseccomp: the system-call filter was not set";

	// What the filter refuses, as the service's would: each call in a process of its own under the
	// limits, which answers the call's error.
	const std::string folder = root + "/refused";
	ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
	const struct
	{
		const char* what;
		long (*call)(const std::string&);
		int error;
	} cases[] = {
	    {"an Internet socket", [](const std::string&) -> long { return ::socket(AF_INET, SOCK_STREAM, 0); }, EAFNOSUPPORT},
	    {"a set-group-id folder",
	     [](const std::string& in) -> long { return ::mkdirat(AT_FDCWD, (in + "/setgid").c_str(), 02755); }, EPERM},
	    {"a set-user-id file",
	     [](const std::string& in) -> long { return ::open((in + "/setuid").c_str(), O_CREAT | O_WRONLY, 04755); }, EPERM},
	    {"a namespace", [](const std::string&) -> long { return ::unshare(CLONE_NEWNS); }, EPERM},
	    {"another personality", [](const std::string&) -> long { return ::personality(ADDR_NO_RANDOMIZE); }, EPERM},
	    {"writable executable memory",
	     [](const std::string&) -> long {
		     return ::mmap(nullptr, 4096, PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED ? -1 : 0;
	     },
	     EPERM},
	    {"a mount", [](const std::string& in) -> long { return ::mount("none", in.c_str(), "tmpfs", 0, nullptr); }, EPERM},
	    {"a plain folder", [](const std::string& in) -> long { return ::mkdirat(AT_FDCWD, (in + "/plain").c_str(), 0755); }, 0},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const pid_t child = ::fork();
		if(child == 0)
			::_exit(!enterServiceLimits() ? 255 : c.call(folder) < 0 ? errno : 0);
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status), c.error);
	}
}
