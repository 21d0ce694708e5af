// The helper program end to end: launcher, socket, caller check and every method, inside a
// temporary path root.

#include "helper/protocol/HelperSocket.h"

#include "HelperTestRoot.h"

#include <sys/stat.h>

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
// way to it: a session another caller holds ends, a copy under way ends first, and the next call
// reaches a helper of the installed program. Nothing else ends it early.
TEST_F(HelperProgram, AHelperWhoseProgramWasReplacedGivesWayOnAQuitWhileASessionIsHeld)
{
	ASSERT_EQ(run({"version"}).output, "version 1 14\n");
	const pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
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
	ClientRun quit = run({"quit"});
	EXPECT_EQ(quit.status, 0);
	EXPECT_TRUE(waitForLauncher("helper process " + std::to_string(helper) + " exited with status 0")) << launcherLog() << helperLog();
	EXPECT_EQ(readFile(copy), content) << "the copy under way ended before the helper";
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
	EXPECT_NE(helperPid(), helper);
	EXPECT_NE(helperLog().find("another program was installed in this helper's place"), std::string::npos) << helperLog();
	holding.finish();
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

TEST_F(HelperProgram, AMoveOntoAnExistingDestinationFailsAfterItsRetries)
{
	std::string source = root + "/a.kpxsound";
	std::string destination = root + "/b.kpxsound";
	writeFile(source, "new");
	writeFile(destination, "old");
	auto start = std::chrono::steady_clock::now();
	ClientRun move = run({"move", source, destination, "move", "poll"});
	auto took = std::chrono::steady_clock::now() - start;
	EXPECT_EQ(move.status, 0);
	EXPECT_GT(numberAfter(move.output, "id"), 0);
	EXPECT_NE(move.output.find("results 0 "), std::string::npos) << move.output;
	EXPECT_NE(move.output.find(" 2\nagain 2\n"), std::string::npos) << move.output;
	// Its retries a second apart: a lower bound alone, which a busy machine only exceeds.
	EXPECT_GE(took, std::chrono::milliseconds(1900));

	std::string log = helperLog();
	for(int retry : {3, 2, 1})
		EXPECT_NE(log.find("move '" + source + "' -> '" + destination + "'. Error: 17 File exists. Retry " + std::to_string(retry) + "\n"),
		          std::string::npos)
		    << log;
	EXPECT_LT(log.find("Retry 1\n"), log.find("(fallback to copy)\n"));
	EXPECT_NE(log.find("copy '" + source + "' -> '" + destination + "'. Error: 17 File exists. Retry 0\n"), std::string::npos) << log;
	EXPECT_EQ(readFile(destination), "old");
	EXPECT_EQ(readFile(source), "new");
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
	// 0664 and the caller's umask. A mode beyond 0664 loses what lies beyond.
	const struct
	{
		mode_t mode;
		int umask;
		mode_t expected;
	} cases[] = {{0664, 002, 0664}, {0664, 022, 0644}, {0666, 0, 0664}, {04755, 022, 0644}, {0644, 077, 0600}};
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
