// The program as it is installed: the bundle copied into a root only root can change, its
// program made set-group-id to the helper's callers by the launcher's install step, and run
// headless as a user and as root against the real helper. The program's own process gives the
// group up at its start and goes on as the program's window image, outside the kernel's secure
// mode; only its gate keeps the group. What a user asks reaches the helper only where the user
// may act, and root's moves land nowhere a user's link could point.

#include "ProgramRunSupport.h"

#include "files/tests/DeepPaths.h"
#include "helper/protocol/HelperServiceLimits.h"
#include "library/LockFile.h"
#include "library/SystemCall.h"
#include "library/tests/support/OperationsFixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/auxv.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace Quillmark::ProgramRunTesting {

namespace installedprogram_test {

namespace fs = std::filesystem;

constexpr uid_t kUser = HelperTest::kUserId;

// Whether the child has not ended yet; it stays to be waited for.
bool runs(pid_t child)
{
	siginfo_t info{};
	return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// The "Gid:" line of a process: real, effective, saved and file-system group.
std::string groupsOf(pid_t pid)
{
	std::string status = fileText("/proc/" + std::to_string(pid) + "/status");
	size_t at = status.find("\nGid:\t");
	return at == std::string::npos ? std::string() : status.substr(at + 6, status.find('\n', at + 1) - at - 6);
}

// Whether the kernel runs the process in its secure mode (AT_SECURE of its auxiliary vector);
// -1 when that cannot be read.
int secureModeOf(pid_t pid)
{
	const std::string vector = fileText("/proc/" + std::to_string(pid) + "/auxv");
	for(size_t at = 0; at + 2 * sizeof(unsigned long) <= vector.size(); at += 2 * sizeof(unsigned long))
	{
		unsigned long entry[2];
		std::memcpy(entry, vector.data() + at, sizeof entry);
		if(entry[0] == AT_SECURE)
			return entry[1] != 0 ? 1 : 0;
	}
	return -1;
}

class InstalledProgramTest : public LibraryTest::OperationsModelRoot
{
protected:
	// Where a window test keeps its screenshots (made), or empty without an X server.
	std::string screenshotFolder() const
	{
		const char* display = std::getenv("DISPLAY");
		if(!display || !*display)
			return std::string();
		const char* kept = std::getenv("SHELFWRIGHT_SCREENSHOTS");
		const std::string folder = kept && *kept ? kept : root + "/screenshots";
		fs::create_directories(folder);
		return folder;
	}

	void SetUp() override
	{
		OperationsModelRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		if(!makerFolderByHand)
			fs::remove_all(root + "/Library/Application Support");
		const fs::path built = fs::path(SHELFWRIGHT_PROGRAM).parent_path().parent_path().parent_path();
		const fs::path bundle = fs::path(root) / "Programs" / built.filename();
		fs::create_directories(bundle.parent_path());
		fs::copy(built, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
		program = (bundle / "Rodarids/MacOS/Shelfwright").string();
		if(!windowImage.empty())
			fs::copy_file(windowImage, bundle / "Rodarids/MacOS/ShelfwrightWindow", fs::copy_options::overwrite_existing);
		std::string output;
		ASSERT_EQ(SystemCall::run(launcherProgram,
		                          {"--install", program, "--root", root, "--group", std::to_string(HelperTest::applicationGroup()),
		                           "--helper", helperProgram},
		                          &output),
		          0)
		    << output;
		struct stat info;
		ASSERT_EQ(::stat(program.c_str(), &info), 0);
		ASSERT_EQ(info.st_mode & 07777, 02755u);
		::chmod((root + "/tmp").c_str(), 01777);
		userHome = root + "/home/user";
		fs::create_directories(userHome);
		ASSERT_EQ(::chown(userHome.c_str(), kUser, HelperTest::kUserGroup), 0);
	}

	// Starts the installed program (or another path to it) headless, as the user or as root.
	pid_t start(const std::vector<std::string>& arguments, bool asUser, const std::string& path = std::string(),
	            const std::vector<std::string>& environment = {"SHELFWRIGHT_PLATFORM=headless"})
	{
		const std::string run = path.empty() ? program : path;
		const std::string output = outputFile.empty() ? root + "/program-output" : outputFile;
		// Each run's log on its own, unless runs side by side share it.
		if(!sharesLog)
			removeLogs();
		pid_t child = ::fork();
		if(child == 0)
		{
			::unsetenv("DISPLAY");
			::unsetenv("WAYLAND_DISPLAY");
			::unsetenv("SHELFWRIGHT_PLATFORM");
			::setenv("HOME", asUser ? (runHome.empty() ? userHome : runHome).c_str() : (root + "/home").c_str(), 1);
			for(const std::string& setting : environment)
				::putenv(const_cast<char*>(setting.c_str()));
			if(!std::freopen(output.c_str(), "w", stdout) ||
			   (errorFile.empty() ? ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0 : !std::freopen(errorFile.c_str(), "w", stderr)))
				::_exit(119);
			if(ownProcessGroup && ::setpgid(0, 0) != 0)
				::_exit(123);
			if(asUser && !HelperTest::becomeUser(runUser))
				::_exit(120);
			if(openFiles.rlim_cur > 0 && ::setrlimit(RLIMIT_NOFILE, &openFiles) != 0)
				::_exit(122);
			std::vector<char*> argv{const_cast<char*>(run.c_str())};
			for(const std::string& argument : arguments)
				argv.push_back(const_cast<char*>(argument.c_str()));
			argv.push_back(nullptr);
			::execv(run.c_str(), argv.data());
			::_exit(121);
		}
		return child;
	}
	Outcome runInstalled(const std::vector<std::string>& arguments, bool asUser)
	{
		return finishProgram(start(arguments, asUser), root + "/program-output", true);
	}

	// One unattended, hidden run of a sequence of moves, by the user or by root, and the folder
	// it leaves the containers in.
	struct MoveStep
	{
		std::vector<std::string> arguments;
		bool asUser;
		std::string folder;
	};
	// Runs the step, which must succeed.
	void runMoveStep(const MoveStep& step)
	{
		std::vector<std::string> arguments{"-unattended", "-hide"};
		arguments.insert(arguments.end(), step.arguments.begin(), step.arguments.end());
		Outcome outcome = runInstalled(arguments, step.asUser);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	}
	static std::string traceOf(const MoveStep& step)
	{
		return step.arguments[0] + " " + step.arguments[1] + (step.asUser ? " as the user" : " as root");
	}

	// Two new containers of the user's in a folder of the user's.
	std::string givenFolder(const std::string& name, uint8 seed)
	{
		const std::string folder = userHome + "/" + name;
		for(int i = 0; i < 2; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = uint8(seed + i);
			container.library = "Given " + name;
			write(folder + "/part" + std::to_string(i) + ".kpxsound", container);
		}
		for(const auto& entry : fs::recursive_directory_iterator(folder))
			::chown(entry.path().c_str(), kUser, HelperTest::kUserGroup);
		::chown(folder.c_str(), kUser, HelperTest::kUserGroup);
		return folder;
	}

	static size_t entriesIn(const std::string& folder)
	{
		std::error_code error;
		size_t count = 0;
		for(fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
			count++;
		return count;
	}

	// Each user's runs log into a file of the user's own: root's, the user's and the other run
	// user's.
	std::vector<std::string> logFiles() const
	{
		std::vector<std::string> files{root + "/var/log/Shelfwright.log", userHome + "/Library/Logs/Shelfwright.log"};
		if(!runHome.empty() && runHome != userHome)
			files.push_back(runHome + "/Library/Logs/Shelfwright.log");
		return files;
	}
	std::string programLog() const
	{
		std::string text;
		for(const std::string& file : logFiles())
			text += fileText(file);
		return text;
	}
	void removeLogs() const
	{
		for(const std::string& file : logFiles())
			::unlink(file.c_str());
	}

	// A run of the installed program that must succeed, as the other user in that user's home;
	// the runs after it are the user's again.
	void runAsTheOtherUser(const std::string& home, const std::vector<std::string>& arguments)
	{
		runUser = HelperTest::kOtherUserId;
		runHome = home;
		const Outcome outcome = runInstalled(arguments, true);
		ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
		runUser = kUser;
		runHome.clear();
	}

	// A folder of the user's.
	std::string usersFolder(const std::string& name)
	{
		const std::string folder = userHome + "/" + name;
		fs::create_directories(folder);
		EXPECT_EQ(::chown(folder.c_str(), kUser, HelperTest::kUserGroup), 0);
		return folder;
	}

	// The installed helper is one of an earlier version (the tests' stand-in), which the launcher
	// runs until root installs this version's.
	void runHelperOfAnotherVersion()
	{
		// The program's install under a test root gives it the root folder's group, which is the
		// group it runs with already: the user's gate keeps being admitted.
		ASSERT_EQ(::chown(root.c_str(), 0, HelperTest::applicationGroup()), 0);
		const std::string installed = root + "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper";
		ASSERT_TRUE(HelperFileManager::removeItem(installed).ok());
		installProgram(installed, HELPER_OF_ANOTHER_VERSION);
		helperProgram = installed;
		restartLauncher({});
	}

	// Starts the installed program as the user with the gate's channel client as its window
	// process (root's runs stay the program's own), its output in the file, and answers once the
	// client wrote the text there.
	pid_t startWindowClient(const std::vector<std::string>& arguments, const std::string& output, const std::string& text)
	{
		const fs::path image = fs::path(program).parent_path() / "ShelfwrightWindow";
		const fs::path kept = image.string() + ".kept";
		EXPECT_EQ(::rename(image.c_str(), kept.c_str()), 0);
		fs::copy_file(GATE_CHANNEL_CLIENT, image);
		outputFile = output;
		const pid_t client = start(arguments, true);
		outputFile.clear();
		StateWait::waitUntil([&] { return fileText(output).find(text) != std::string::npos; }, std::chrono::milliseconds(20));
		EXPECT_EQ(::rename(kept.c_str(), image.c_str()), 0);
		EXPECT_NE(fileText(output).find(text), std::string::npos) << fileText(output);
		return client;
	}

	// Has a window client in its "versions" mode stop asking once it has been answered once more
	// from now on: that call came after whatever the test did last.
	void stopAskingAfterOneMore(const std::string& stop, const std::string& output)
	{
		const int answered = HelperTest::countOf(fileText(output), "version") + HelperTest::countOf(fileText(output), "no answer");
		StateWait::waitUntil(
		    [&] { return HelperTest::countOf(fileText(output), "version") + HelperTest::countOf(fileText(output), "no answer") > answered; },
		    std::chrono::milliseconds(20));
		std::ofstream(stop).close();
	}

	// Runs the helper of an earlier version, and has a user's window process (the gate's channel
	// client) send it one batch of copies into the folder that fail slowly (see
	// makeSlowlyFailingCopySource), then poll each to its end and ask the version; answers once
	// the batch was answered.
	pid_t startHoldingCopies(int count, const std::string& into)
	{
		runHelperOfAnotherVersion();
		if(HasFatalFailure())
			return -1;
		const std::string slow = usersFolder("slow");
		std::vector<std::string> arguments{"copies", into};
		for(int i = 0; i < count; i++)
		{
			arguments.push_back(slow + "/Slow_" + std::to_string(i) + ".kpxsound");
			HelperTest::makeSlowlyFailingCopySource(arguments.back(), kUser, HelperTest::kUserGroup);
		}
		return startWindowClient(arguments, root + "/holder-output", "batch answered\n");
	}

	// A helper of an earlier version carries out a user's queue while root installs this version;
	// nobody waits for the old helper (see the tests that run it).
	void expectAGiveWayToLeaveNobodyWaitingAndEndItsQueue();

	std::string program;
	std::string userHome;
	// The user that runs as a user are made as, and that user's home (empty: userHome).
	uid_t runUser = kUser;
	std::string runHome;
	// The limits of open files the program starts with; none leaves the test's.
	rlimit openFiles{};
	// The fixture's root has the maker's content folder made by hand, as the operations' tests
	// make it; a fresh installation has only what the install step makes.
	bool makerFolderByHand = true;
	// A program the bundle holds as its window image in the place of the program's own.
	std::string windowImage;
	// Where a run's standard output and error go (empty: "program-output" in the root), its
	// standard error on its own (empty: with its output), and whether a run started keeps the
	// log of the runs before it.
	std::string outputFile;
	std::string errorFile;
	bool sharesLog = false;
	// A run started leads a process group of its own, which a session's end kills whole.
	bool ownProcessGroup = false;
};

class FreshInstallationTest : public InstalledProgramTest
{
protected:
	FreshInstallationTest() { makerFolderByHand = false; }
};

// The launcher runs as systemd runs the service: on the socket the service manager listens at and
// hands to each launcher it starts.
class InstalledUnderAServiceManagerTest : public InstalledProgramTest
{
protected:
	InstalledUnderAServiceManagerTest() { socketFromServiceManager = true; }
};

// The window image is a client of the gate's channel: what the user's own code in the window
// process could send the gate, it sends.
class InstalledWithAChannelClientTest : public InstalledProgramTest
{
protected:
	InstalledWithAChannelClientTest() { windowImage = GATE_CHANNEL_CLIENT; }
};

} // namespace installedprogram_test

using namespace installedprogram_test;

TEST_F(InstalledProgramTest, AUsersMovesAndCopiesReachTheHelperOnlyWhereTheUserMayWrite)
{
	const std::string rootOnly = root + "/disk/RootOnly";
	const std::string mine = userHome + "/Mine";
	fs::create_directories(rootOnly);
	fs::create_directories(mine);
	ASSERT_EQ(::chown(mine.c_str(), kUser, HelperTest::kUserGroup), 0);
	const struct
	{
		const char* option;
		std::string destination;
		bool admitted;
	} cases[] = {{"-moveto", rootOnly, false}, {"-copyto", rootOnly, false}, {"-moveto", mine, true}};
	uint8 seed = 0x31;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.option) + " " + c.destination);
		const std::string given = givenFolder("given-" + std::to_string(seed), seed);
		seed = uint8(seed + 2);
		Outcome outcome = runInstalled({"-unattended", "-hide", c.option, c.destination, given}, true);
		const std::string log = programLog();
		EXPECT_EQ(outcome.status, c.admitted ? 0 : 1) << outcome.output << log;
		EXPECT_EQ(entriesIn(given), c.admitted ? 0u : 2u) << log;
		EXPECT_EQ(entriesIn(c.destination), c.admitted ? 2u : 0u) << log;
		if(c.admitted)
			continue;
		const std::string reason = LibraryTest::refusedUser(kUser) + " may not write in '" + rootOnly + "'";
		EXPECT_NE(log.find("movefile refused: " + reason), std::string::npos) << log;
		EXPECT_NE(outcome.output.find("failed!\n" + reason), std::string::npos) << "the alert says why:\n" << outcome.output;
	}
}

TEST_F(InstalledProgramTest, AUsersMoveOfAnotherUsersContainersIsRefusedBeforeAnythingIsCopied)
{
	// Another user's content, readable by the user, in a folder the user may not change.
	constexpr uid_t kOther = 4242;
	const std::string given = givenFolder("theirs", 0x71);
	std::map<std::string, std::string> before;
	for(const auto& entry : fs::directory_iterator(given))
	{
		ASSERT_EQ(::chown(entry.path().c_str(), kOther, kOther), 0);
		before[entry.path().string()] = fileText(entry.path().string());
	}
	ASSERT_EQ(::chown(given.c_str(), kOther, kOther), 0);
	const std::string mine = userHome + "/Mine";
	fs::create_directories(mine);
	ASSERT_EQ(::chown(mine.c_str(), kUser, HelperTest::kUserGroup), 0);

	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
	const std::string log = programLog();
	EXPECT_EQ(outcome.status, 1) << outcome.output << log;
	EXPECT_EQ(entriesIn(mine), 0u) << "nothing is copied in the move's stead\n" << log;
	for(const auto& [path, bytes] : before)
	{
		struct stat info;
		ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
		EXPECT_EQ(info.st_uid, kOther) << path;
		EXPECT_EQ(fileText(path), bytes) << path;
	}
	const std::string reason = LibraryTest::refusedUser(kUser) + " may not write in '" + given + "'";
	EXPECT_NE(log.find(reason), std::string::npos) << log;
	EXPECT_NE(outcome.output.find(reason), std::string::npos) << outcome.output;
}

// Below the open files it needs, the program would fail to open what it then uses (the window's
// toolkit aborts, the scan misses folders): it says so and ends before it starts anything.
TEST_F(InstalledProgramTest, StartedWithTooFewOpenFilesItSaysWhyAndEnds)
{
	const struct
	{
		rlim_t soft, hard;
	} limits[] = {{10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {63, 63}, {64, 64}, {10, 100}};
	uint8 seed = 0x81;
	for(const auto& limit : limits)
	{
		SCOPED_TRACE("at most " + std::to_string(limit.soft) + " open files, raisable to " + std::to_string(limit.hard));
		const bool enough = limit.hard >= 64;
		const std::string given = givenFolder("given-" + std::to_string(seed), seed);
		const std::string mine = userHome + "/Mine-" + std::to_string(seed);
		seed = uint8(seed + 2);
		fs::create_directories(mine);
		ASSERT_EQ(::chown(mine.c_str(), kUser, HelperTest::kUserGroup), 0);
		openFiles = {limit.soft, limit.hard};
		Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
		EXPECT_EQ(outcome.status, enough ? 0 : 1) << outcome.output << programLog();
		EXPECT_EQ(entriesIn(mine), enough ? 2u : 0u) << outcome.output;
		if(!enough)
			EXPECT_EQ(outcome.output, "Shelfwright: the program needs at least 64 open files at a time, and the limit of "
			                          "open files (ulimit -n) allows " + std::to_string(limit.soft) + "\n");
	}
}

TEST_F(InstalledProgramTest, RootsMoveIntoAFolderAUserSwappedForALinkLandsNowhere)
{
	const std::string elsewhere = root + "/disk/Elsewhere";
	fs::create_directories(elsewhere);
	const std::string given = givenFolder("given", 0x51);
	// Root's move names a folder of the user's, which the user has made a link to root's.
	const std::string named = userHome + "/Destination";
	ASSERT_EQ(::symlink(elsewhere.c_str(), named.c_str()), 0);
	ASSERT_EQ(::lchown(named.c_str(), kUser, HelperTest::kUserGroup), 0);
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", named, given}, false);
	const std::string log = programLog();
	EXPECT_EQ(outcome.status, 1) << outcome.output << log;
	EXPECT_EQ(entriesIn(elsewhere), 0u) << log;
	EXPECT_EQ(entriesIn(given), 2u) << log;
	EXPECT_NE(log.find("leads through a link that a user other than root can change"), std::string::npos) << log;
}

TEST_F(InstalledProgramTest, OnlyTheGateKeepsTheGroupAndCodeBesideAProgramInAUsersFolderIsNotLoaded)
{
	const std::string group = std::to_string(HelperTest::applicationGroup());
	const std::string users = std::to_string(HelperTest::kUserGroup);
	pid_t running = start({}, true);
	ASSERT_GT(running, 0);
	auto deadline = std::chrono::steady_clock::now() + StateWait::kNeverAfter;
	pid_t gate = -1;
	while(gate < 0 && std::chrono::steady_clock::now() < deadline)
	{
		std::string children = fileText("/proc/" + std::to_string(running) + "/task/" + std::to_string(running) + "/children");
		if(!children.empty() && programLog().find("Creating main window") != std::string::npos)
			gate = pid_t(std::stol(children));
		else
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	ASSERT_GT(gate, 0) << programLog();
	EXPECT_EQ(groupsOf(running), users + "\t" + users + "\t" + users + "\t" + users) << "the program runs without the group";
	EXPECT_EQ(groupsOf(gate), users + "\t" + group + "\t" + group + "\t" + group) << "its gate keeps it";
	// The window process runs the program's window image, an ordinary process of the user's;
	// only the gate is in the kernel's secure mode.
	std::error_code unread;
	EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(running) + "/exe", unread),
	          fs::path(program).parent_path() / "ShelfwrightWindow");
	EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(gate) + "/exe", unread), fs::path(program));
	EXPECT_EQ(secureModeOf(running), 0) << "the window process left secure mode";
	EXPECT_EQ(secureModeOf(gate), 1) << "the gate keeps it";
	::kill(running, SIGKILL);
	finishProgram(running, root + "/program-output");
	StateWait::waitUntil([&] { return ::kill(gate, 0) != 0; }, std::chrono::milliseconds(20));
	EXPECT_NE(::kill(gate, 0), 0) << "the gate ends with the program";

	// The same program file, reached through a folder of the user's, beside a window image and
	// modules the user put there: the window process runs none of them and stays in secure mode;
	// without its application module it does nothing, and says why.
	const std::string folder = userHome + "/Copy";
	fs::create_directories(folder);
	ASSERT_EQ(::link(program.c_str(), (folder + "/Shelfwright").c_str()), 0);
	const fs::path image = fs::path(program).parent_path() / "ShelfwrightWindow";
	ASSERT_EQ(::link(image.c_str(), (folder + "/ShelfwrightWindow").c_str()), 0);
	for(const char* module : {"libshelfwright-app.so", "libshelfwright-gtk3.so"})
		fs::copy_file(fs::path(program).parent_path() / module, folder + "/" + module);
	ASSERT_EQ(::chown(folder.c_str(), kUser, HelperTest::kUserGroup), 0);
	pid_t planted = start({"-unattended", "-hide"}, true, folder + "/Shelfwright", {"DISPLAY=:4242"});
	Outcome outcome = finishProgram(planted, root + "/program-output", true);
	EXPECT_NE(outcome.output.find("users other than root can change the window image " + folder +
	                              "/ShelfwrightWindow; the window process stays in secure mode"),
	          std::string::npos)
	    << outcome.output;
	EXPECT_EQ(outcome.status, 1) << outcome.output;
	EXPECT_NE(programLog().find("The application module is not loaded: users other than root can change " + folder +
	                            "/libshelfwright-app.so"),
	          std::string::npos)
	    << outcome.output << programLog();
}

// Started through a link of the user's, as from "~/bin": the gate and the window process both
// find the bundle where the installed program lies, and the run writes its list.
TEST_F(InstalledProgramTest, StartedThroughALinkOfTheUsersItFindsItsBundle)
{
	const std::string bin = usersFolder("bin"), linked = bin + "/shelfwright", again = bin + "/sw";
	ASSERT_EQ(::symlink(program.c_str(), linked.c_str()), 0);
	ASSERT_EQ(::symlink("shelfwright", again.c_str()), 0);
	for(const std::string& path : {linked, again})
	{
		SCOPED_TRACE(path);
		const std::string list = userHome + "/contentlist.json";
		::unlink(list.c_str());
		Outcome outcome = finishProgram(start({"-hide", "-createlist", list}, true, path), root + "/program-output", true);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		EXPECT_TRUE(fs::is_regular_file(list)) << outcome.output << programLog();
		EXPECT_EQ(programLog().find("Error loading skin"), std::string::npos) << programLog();
	}
}

// Each user's runs log into a file of that user's alone: root's beside the system's logs, the
// user's in the user's home, both 0600. A file another user put at the shared temporary folder's
// log place, where every run once logged, gets no line of either.
TEST_F(InstalledProgramTest, EachUsersRunsLogIntoAFileOfTheirOwnAlone)
{
	const std::string planted = root + "/tmp/Shelfwright.log";
	HelperTest::writeFile(planted, "planted\n", 0666);
	ASSERT_EQ(::chown(planted.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	sharesLog = true;
	removeLogs();
	const struct
	{
		bool asUser;
		std::string list, log;
		uid_t owner;
	} runs[] = {
	    {false, root + "/home/roots-list.json", root + "/var/log/Shelfwright.log", 0},
	    {true, userHome + "/list.json", userHome + "/Library/Logs/Shelfwright.log", kUser},
	};
	std::string rootsLines;
	for(const auto& run : runs)
	{
		SCOPED_TRACE(run.asUser ? "the user's run" : "root's run");
		if(run.asUser)
			rootsLines = fileText(runs[0].log);
		Outcome outcome = runInstalled({"-hide", "-createlist", run.list}, run.asUser);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		struct stat info;
		ASSERT_EQ(::stat(run.log.c_str(), &info), 0) << programLog();
		EXPECT_EQ(info.st_uid, run.owner);
		EXPECT_EQ(info.st_mode & 07777, 0600u);
		EXPECT_NE(fileText(run.log).find(" : "), std::string::npos);
	}
	EXPECT_EQ(fileText(runs[0].log), rootsLines) << "the user's run wrote into root's log";
	EXPECT_EQ(fileText(planted), "planted\n");
	sharesLog = false;
}

// Where nothing runs the helper's launcher (no systemd, as under any path root but "/"), the
// helper's installation still puts every file in place: it succeeds, and says what was installed
// and how to start the launcher.
TEST_F(InstalledProgramTest, InstallingTheHelperWhereNothingRunsItsLauncherSaysHowToStartIt)
{
	stopLauncher();
	const std::string tools = root + "/Library/PrivilegedHelperTools/";
	fs::remove(tools + "com.quillmark.CarvelLibraryInstallerHelper");
	Outcome outcome = runInstalled({"-installHelper"}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_NE(outcome.output.find("\nInstall Helper installed the helper, but nothing runs its launcher yet."), std::string::npos)
	    << outcome.output;
	EXPECT_EQ(outcome.output.find("success"), std::string::npos) << outcome.output;
	EXPECT_NE(outcome.output.find("Shelfwright: The helper is installed (" + tools + "com.quillmark.CarvelLibraryInstallerHelper"),
	          std::string::npos)
	    << outcome.output;
	EXPECT_NE(outcome.output.find("Start the launcher as root: SHELFWRIGHT_ROOT=" + root + " " + tools +
	                              "CarvelLibraryInstallerHelperLauncher."),
	          std::string::npos)
	    << outcome.output;
	EXPECT_TRUE(fs::is_regular_file(tools + "com.quillmark.CarvelLibraryInstallerHelper"));
}

// Nobody made the maker's folders by hand: the install step made the content folder, and the
// helper makes the registration folder in it for the user's first move. What the user moves
// into folders of their own is registered there; a library whose registration folder cannot be
// made stays where it is, and the run says so and fails.
TEST_F(FreshInstallationTest, AUsersMovesIntoTheirOwnFoldersAreRegisteredOrTheRunFails)
{
	const std::string content = root + "/Library/Application Support/Quillmark/Rodarid/KPX Sound";
	struct stat info;
	ASSERT_EQ(::stat(content.c_str(), &info), 0) << "the install step makes the content folder";
	EXPECT_EQ(info.st_uid, 0u);
	const std::string given = givenFolder("given", 0x71);
	const std::string mine = usersFolder("Mine"), other = usersFolder("Other");

	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(entriesIn(given), 0u) << programLog();
	EXPECT_EQ(entriesIn(mine), 2u) << programLog();
	const std::string registrations = content + "/KPX Sound - Acme Audio";
	for(const char* name : {"part0.kpxsound", "part1.kpxsound"})
		EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, mine + "/" + name)) << name << "\n" << programLog();

	// The library the first run registered is found by its name.
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Given given", other}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(entriesIn(mine), 0u) << programLog();
	EXPECT_EQ(entriesIn(other), 2u) << programLog();

	// A library of the user's own content folder, whose registration folder is somebody's file.
	const std::string own = userHome + "/Library/Application Support/Quillmark/Rodarid/KPX Sound/Own";
	LibraryFixtures::SoundContainer stray;
	stray.guid = 0x75;
	stray.manufacturer = "Stray Audio";
	stray.library = "Stray Strings";
	write(own + "/stray.kpxsound", stray);
	for(fs::path at = own + "/stray.kpxsound"; at != fs::path(userHome); at = at.parent_path())
		::chown(at.c_str(), kUser, HelperTest::kUserGroup);
	HelperTest::writeFile(content + "/KPX Sound - Stray Audio", "not a folder");
	const std::string third = usersFolder("Third");
	// The list, written once the failed move has ended, shows what the runs before registered.
	const std::string list = userHome + "/list.json";
	outcome = runInstalled({"-unattended", "-hide", "-createlist", list, "-movelibrary", "Stray Strings", third}, true);
	EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
	EXPECT_NE(outcome.output.find("Shelfwright: Move '" + own + "/stray.kpxsound' to '" + third +
	                              "' failed!\nIt could not be registered there: the registration folder '" + content +
	                              "/KPX Sound - Stray Audio' cannot be made: a file is in its place."),
	          std::string::npos)
	    << outcome.output;
	EXPECT_EQ(entriesIn(third), 0u) << programLog();
	EXPECT_EQ(entriesIn(own), 1u);
	// Nothing moved, and where it lies, in the user's own content folder, it needs no link.
	EXPECT_EQ(outcome.output.find("could not be registered where it lies"), std::string::npos) << outcome.output;
	const std::string listed = fileText(list);
	for(const char* name : {"part0.kpxsound", "part1.kpxsound"})
		EXPECT_NE(listed.find(other + "/" + name + "\""), std::string::npos) << name << "\n" << listed;
}

// The user starts the installed program with a path root of their own: a tree whose helper socket
// is the user's link to root's, and whose maker's folder is a folder of the user's, into which the
// user renamed another user's file. The gate takes the maker's folders from the installation, so
// the copy out of that folder is held to what the user may read, as out of any folder of theirs.
TEST_F(InstalledWithAChannelClientTest, APathRootOfTheUsersChoosingGivesTheUserNothingOfAnothers)
{
	constexpr uid_t kOther = 4322;
	const std::string own = userHome + "/root";
	const std::string ownMaker = own + "/Library/Application Support/Quillmark";
	const std::string ownSocket = own + "/var/run/com.quillmark.CarvelLibraryInstallerHelper.mach/socket";
	fs::create_directories(ownMaker);
	fs::create_directories(fs::path(ownSocket).parent_path());
	ASSERT_EQ(::symlink(HelperPaths::socketPath().c_str(), ownSocket.c_str()), 0);
	const std::string theirs = ownMaker + "/theirs.kpxsound";
	HelperTest::writeFile(theirs, "uid 4322's secret", 0600);
	ASSERT_EQ(::chown(theirs.c_str(), kOther, kOther), 0);
	for(const auto& entry : fs::recursive_directory_iterator(own))
		if(entry.path() != fs::path(theirs))
			ASSERT_EQ(::lchown(entry.path().c_str(), kUser, HelperTest::kUserGroup), 0) << entry.path();
	ASSERT_EQ(::chown(own.c_str(), kUser, HelperTest::kUserGroup), 0);
	const std::string mine = usersFolder("Mine");

	pid_t run = start({"copy", theirs, mine + "/theirs.kpxsound"}, true, std::string(),
	                  {"SHELFWRIGHT_PLATFORM=headless", "SHELFWRIGHT_ROOT=" + own});
	Outcome outcome = finishProgram(run, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	EXPECT_NE(outcome.output.find("refused: " + LibraryTest::refusedUser(kUser) + " may not read '" + theirs + "'"),
	          std::string::npos)
	    << outcome.output;
	EXPECT_EQ(entriesIn(mine), 0u) << outcome.output;
}

namespace installedprogram_test {

LibraryFixtures::SoundContainer containerOf(uint8 guid, const std::string& library)
{
	LibraryFixtures::SoundContainer container;
	container.guid = guid;
	container.library = library;
	return container;
}

// The file and the folder it lies in become the user's.
void giveToUser(const std::string& file, uid_t user)
{
	::chown(file.c_str(), user, HelperTest::kUserGroup);
	::chown(fs::path(file).parent_path().c_str(), user, HelperTest::kUserGroup);
}

} // namespace installedprogram_test

// A registration belongs to its own container: root's second install of other containers with
// the same file names, and each user's move of a container of their own with the same name and
// maker, leave the containers registered before registered, and are registered under names of
// their own.
TEST_F(InstalledProgramTest, AContainerOfTheSameNameTakesOverNoOtherContainersRegistration)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::vector<std::string> names{"Adm_Lib_0000.kpxsound", "Adm_Lib_0001.kpxsound"};
	const std::string one = root + "/disk/One", two = root + "/disk/Two";
	for(size_t i = 0; i < names.size(); i++)
	{
		write(root + "/given-one/" + names[i], containerOf(uint8(0x11 + i), "Adm Lib"));
		write(root + "/given-two/" + names[i], containerOf(uint8(0x21 + i), "Other Lib"));
	}
	fs::create_directories(one);
	fs::create_directories(two);
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", one, root + "/given-one"}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	outcome = runInstalled({"-unattended", "-hide", "-moveto", two, root + "/given-two"}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();

	// Two users each move a container of their own with the first name into a folder of theirs.
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	const struct
	{
		uid_t user;
		std::string home;
		uint8 guid;
		std::string library;
	} users[] = {{kUser, userHome, 0x31, "Users Lib"}, {HelperTest::kOtherUserId, otherHome, 0x41, "Others Lib"}};
	for(const auto& u : users)
	{
		SCOPED_TRACE("user " + std::to_string(u.user));
		const std::string given = write(u.home + "/given/" + names[0], containerOf(u.guid, u.library));
		giveToUser(given, u.user);
		const std::string mine = u.home + "/Mine";
		fs::create_directories(mine);
		giveToUser(mine + "/.", u.user);
		runUser = u.user;
		runHome = u.home;
		outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, u.home + "/given"}, true);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	}
	runUser = kUser;
	runHome.clear();

	// Root's list names root's container where it lies, and every container is registered where
	// it was moved.
	const std::string list = root + "/list.json";
	outcome = runInstalled({"-unattended", "-hide", "-createlist", list}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_NE(fileText(list).find(one + "/" + names[0] + "\""), std::string::npos) << fileText(list);
	EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + names[0], one + "/" + names[0]));
	rescan();
	const std::map<std::string, std::pair<std::string, size_t>> expected{
	    {"Adm Lib", {one, 2}},
	    {"Other Lib", {two, 2}},
	    {"Users Lib", {userHome + "/Mine", 1}},
	    {"Others Lib", {otherHome + "/Mine", 1}}};
	for(const auto& [name, where] : expected)
	{
		WQDLibrary* found = library(name);
		ASSERT_TRUE(found) << name << "\n" << programLog();
		std::map<std::string, WQDKPXSound*> containers = containersOf(*found);
		EXPECT_EQ(containers.size(), where.second) << name;
		for(const auto& [file, container] : containers)
			EXPECT_EQ(container->getFileLocation().getFilePath(), where.first + "/" + file) << name;
	}
}

namespace installedprogram_test {

// Libraries of one maker whose containers share their file names ("P_0000.kpxsound", … in each
// library's folder), moved by one run into one folder.
class SharedNamesTest : public InstalledProgramTest
{
protected:
	static constexpr const char* kRegistrations = "/KPX Sound/KPX Sound - Acme Audio";

	// Writes the libraries below the given folder (the user's, or the owner's, when asUser), each
	// in a folder of its own; the bytes of each container by its path. round makes each call's
	// GUIDs new.
	std::map<std::string, std::string> writeSharedNames(const std::string& given, int libraries, int containers, bool asUser,
	                                                    uint32 round, size_t payload = 4096, uid_t owner = kUser)
	{
		std::map<std::string, std::string> bytes;
		for(int l = 0; l < libraries; l++)
			for(int i = 0; i < containers; i++)
			{
				LibraryFixtures::SoundContainer container = containerOf(uint8(0x50 + l), "Shared Lib " + std::to_string(l));
				container.serial = round * 10000 + uint32(i + 1);
				container.payload = payload;
				container.zeroPayload = payload > 4096;
				char name[32];
				std::snprintf(name, sizeof name, "P_%04d.kpxsound", i);
				const std::string path = write(given + "/L" + std::to_string(l) + "/" + name, container);
				if(asUser)
					giveToUser(path, owner);
				bytes[path] = fileText(path);
			}
		if(asUser)
			EXPECT_EQ(::chown(given.c_str(), owner, HelperTest::kUserGroup), 0);
		return bytes;
	}

	// Each container given lies whole once, at the destination when moved (under its name or a
	// numbered one) or else where it was given, and exactly one link of the registration folder
	// names it where it lies; no link names what is no container. Copied, each lies whole once at
	// the destination besides where it was given, which stays unregistered. Answers how many lie
	// at the destination.
	size_t expectEachOnceAndRegistered(const std::map<std::string, std::string>& given, const std::string& destination,
	                                   const std::string& context, bool copied = false) const
	{
		std::vector<std::string> problems;
		std::map<std::string, size_t> named;
		std::error_code error;
		for(fs::directory_iterator it(rodarid + kRegistrations, error), end; !error && it != end; it.increment(error))
		{
			if(!it->is_symlink())
				continue;
			const std::string target = fs::read_symlink(it->path()).string();
			if(!fs::is_regular_file(fs::symlink_status(target)))
				problems.push_back(it->path().string() + " names " + target + ", no container");
			named[target]++;
		}
		std::map<std::string, std::vector<std::string>> byBytes;
		for(fs::directory_iterator it(destination, error), end; !error && it != end; it.increment(error))
			if(it->path().extension() == ".kpxsound" && fs::is_regular_file(fs::symlink_status(it->path())))
				byBytes[fileText(it->path().string())].push_back(it->path().string());
		size_t moved = 0;
		for(const auto& [path, content] : given)
		{
			std::vector<std::string> places = byBytes[content];
			moved += places.size();
			if(copied && (fileText(path) != content || named[path] != 0))
				problems.push_back(path + " was not left as it was");
			else if(!copied && fs::is_regular_file(fs::symlink_status(path)))
				places.push_back(path);
			if(places.size() != 1)
				problems.push_back(path + " lies in " + std::to_string(places.size()) + " places");
			else if(named[places[0]] != 1)
				problems.push_back(places[0] + " is named by " + std::to_string(named[places[0]]) + " links");
		}
		std::string listed;
		for(size_t i = 0; i < problems.size() && i < 20; i++)
			listed += problems[i] + "\n";
		EXPECT_TRUE(problems.empty()) << problems.size() << " wrong:\n" << listed << context;
		return moved;
	}

	// Empties the folders, made when missing (the user's when asUser).
	void emptyFolders(const std::vector<std::string>& folders, bool asUser)
	{
		for(const std::string& folder : folders)
		{
			fs::create_directories(folder);
			for(const auto& entry : fs::directory_iterator(folder))
				fs::remove_all(entry.path());
			if(asUser)
				EXPECT_EQ(::chown(folder.c_str(), kUser, HelperTest::kUserGroup), 0);
		}
	}
};

} // namespace installedprogram_test

// Nine libraries whose containers share their names, moved into one folder by one run with
// -parallelMoves 1, 2 and 9, by root and by the user, within a volume and onto another: every
// container lies whole once at the destination, under its own name there, and is named by one
// link of its own; the links of an earlier library of those names stay as they were.
TEST_F(SharedNamesTest, ParallelMovesOfLibrariesThatShareNamesRegisterEveryContainerOnce)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	const std::string registrations = rodarid + kRegistrations;
	constexpr int kLibraries = 9, kContainers = 20;
	// The earlier library is root's, registered by links of those names.
	const std::string earlier = root + "/disk/Earlier";
	std::map<std::string, std::string> earlierBytes;
	uint32 round = 0;
	for(int i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = containerOf(0x4f, "Earlier Lib");
		container.serial = uint32(i + 1);
		char name[32];
		std::snprintf(name, sizeof name, "P_%04d.kpxsound", i);
		earlierBytes[write(earlier + "/" + name, container)] = "";
	}
	for(int parallel : {1, 2, 9})
		for(bool asUser : {false, true})
			for(bool acrossVolumes : {false, true})
			{
				SCOPED_TRACE("-parallelMoves " + std::to_string(parallel) + (asUser ? " by the user" : " by root") +
				             (acrossVolumes ? " onto another volume" : " within a volume"));
				const std::string given = (asUser ? userHome : root) + "/given";
				const std::string destination =
				    acrossVolumes ? volume + (asUser ? "/users" : "/roots") : (asUser ? userHome + "/Shared" : root + "/disk/Shared");
				emptyFolders({registrations, given}, false);
				emptyFolders({destination}, asUser);
				for(const auto& [path, unused] : earlierBytes)
					ASSERT_EQ(::symlink(path.c_str(), (registrations + "/" + fs::path(path).filename().string()).c_str()), 0);
				const std::map<std::string, std::string> bytes = writeSharedNames(given, kLibraries, kContainers, asUser, ++round);
				const Outcome outcome = runInstalled(
				    {"-unattended", "-hide", "-parallelMoves", std::to_string(parallel), "-moveto", destination, given}, asUser);
				const std::string context = outcome.output;
				EXPECT_EQ(outcome.status, 0) << context;
				EXPECT_EQ(expectEachOnceAndRegistered(bytes, destination, context), bytes.size());
				for(const auto& [path, unused] : earlierBytes)
					EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + fs::path(path).filename().string(), path)) << path;
				if(HasFailure())
				{
					std::printf("%s\n%s\n", programLog().c_str(), helperLog().c_str());
					return;
				}
			}
}

// An ordinary user's -parallelMoves 9 onto another volume of more containers than the helper
// queues for one user at a time: the run ends well with every container at the destination, or
// ends 1 naming what stayed, every container registered where it lies; the same command again
// finishes the move into the destination given.
TEST_F(SharedNamesTest, AUsersParallelMovesOfMoreThanTheHelperQueuesLeaveNothingUnregistered)
{
	constexpr int kLibraries = 9, kContainers = 150;
	constexpr size_t kBytes = 96 * 1024;
	useSecondVolume(uint64(kLibraries * kContainers) * (kBytes + 16 * 1024) + (uint64(16) << 20));
	ASSERT_FALSE(HasFatalFailure());
	const std::string given = userHome + "/given", destination = volume + "/users";
	emptyFolders({rodarid + kRegistrations}, false);
	emptyFolders({destination}, true);
	const std::map<std::string, std::string> bytes = writeSharedNames(given, kLibraries, kContainers, true, 1, kBytes);
	const std::vector<std::string> command{"-unattended", "-hide", "-parallelMoves", "9", "-moveto", destination, given};
	const Outcome first = runInstalled(command, true);
	const size_t moved = expectEachOnceAndRegistered(bytes, destination, first.output);
	if(first.status == 0)
		EXPECT_EQ(moved, bytes.size()) << first.output;
	else
	{
		EXPECT_EQ(first.status, 1) << first.output;
		// Each container that stayed is named, or counted with its library ("…/given/L3/…" is
		// Shared Lib 3's).
		std::vector<std::string> unnamed;
		for(const auto& [path, content] : bytes)
			if(fs::is_regular_file(fs::symlink_status(path)) && first.output.find(path) == std::string::npos &&
			   first.output.find("of the library Shared Lib " + std::string(1, path[given.size() + 2])) == std::string::npos)
				unnamed.push_back(path);
		EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " stayed unnamed, " << unnamed.front() << " first\n" << first.output;
		const Outcome again = runInstalled(command, true);
		EXPECT_EQ(again.status, 0) << again.output;
		EXPECT_EQ(expectEachOnceAndRegistered(bytes, destination, again.output), bytes.size()) << again.output;
	}
	if(HasFailure())
		std::printf("%s\n", programLog().c_str());
}

// A user installs libraries whose containers share their names into one shared folder (mode 1777,
// as /tmp), on another volume: the run, moving or copying, is held by the helper in its second
// copy, once it has found its names free; meanwhile another user's run, or root's beside it,
// installs a library of those names there and takes them. The first run goes on: the names taken
// meanwhile are taken, and it moves or copies those containers under the next free names. Both
// end well, and every container lies whole once and is registered once; none is "in the way" of
// another, and the user's copies held in the helper hold root's run back in nothing.
TEST_F(SharedNamesTest, ANameAnotherRunTookMeanwhileIsPassedByTheNextFreeName)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	constexpr int kLibraries = 2, kContainers = 10;
	const std::string shared = volume + "/shared", held = userHome + "/held";
	fs::create_directories(held);
	ASSERT_EQ(::chown(held.c_str(), kUser, HelperTest::kUserGroup), 0);
	if(!copyHold->start(held))
		GTEST_SKIP() << "the system holds no copy of the helper's for the test";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	sharesLog = true;
	uint32 round = 0;
	for(const char* option : {"-moveto", "-copyto"})
		for(const uid_t taker : {HelperTest::kOtherUserId, uid_t(0)})
		{
			SCOPED_TRACE(std::string(option) + (taker == 0 ? ", root's run beside" : ", another user's run beside"));
			emptyFolders({rodarid + kRegistrations}, false);
			emptyFolders({shared}, false);
			ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
			const std::string given = held + "/" + (option + 1);
			const std::string otherGiven = (taker == 0 ? root + "/disk" : otherHome) + "/given";
			fs::remove_all(given);
			fs::remove_all(otherGiven);
			const std::map<std::string, std::string> bytes = writeSharedNames(given, kLibraries, kContainers, true, ++round);
			const std::map<std::string, std::string> otherBytes =
			    writeSharedNames(otherGiven, 1, kContainers, taker != 0, ++round, 4096, taker);
			copyHold->allow(1);
			outputFile = root + "/held-output";
			const pid_t first = start({"-unattended", "-hide", option, shared, given}, true);
			outputFile.clear();
			ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/held-output");
			runUser = taker == 0 ? kUser : taker;
			runHome = otherHome;
			const Outcome other = runInstalled({"-unattended", "-hide", "-moveto", shared, otherGiven}, taker != 0);
			runUser = kUser;
			runHome.clear();
			copyHold->allowAll();
			const Outcome outcome = finishProgram(first, root + "/held-output", true);
			for(const Outcome* run : {&other, &outcome})
			{
				EXPECT_EQ(run->status, 0) << run->output;
				EXPECT_EQ(run->output.find("in the way"), std::string::npos) << run->output;
			}
			EXPECT_EQ(expectEachOnceAndRegistered(otherBytes, shared, other.output), otherBytes.size());
			EXPECT_EQ(expectEachOnceAndRegistered(bytes, shared, outcome.output, std::string(option) == "-copyto"), bytes.size());
			// The other run took a name the first had found free: the name its second container was to have.
			EXPECT_EQ(fileText(shared + "/P_0001.kpxsound"), otherBytes.at(otherGiven + "/L0/P_0001.kpxsound"));
			if(HasFailure())
			{
				std::printf("%s\n", programLog().substr(0, 20000).c_str());
				return;
			}
		}
}

// Another user's container of the same library (maker and name) lies unregistered in the shared
// folder a run installs into (that user's run moved it there a moment ago and is about to register
// it): neither a user's run nor root's takes it for a container it left there unregistered itself,
// and none registers it.
TEST_F(SharedNamesTest, AnotherUsersUnregisteredContainerAtTheDestinationIsLeftToThatUser)
{
	const std::string shared = root + "/shared";
	emptyFolders({shared}, false);
	ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
	const std::map<std::string, std::string> theirs = writeSharedNames(shared + "/theirs", 1, 1, true, 1, 4096, HelperTest::kOtherUserId);
	const std::string unregistered = shared + "/P_0000.kpxsound";
	ASSERT_EQ(::rename(theirs.begin()->first.c_str(), unregistered.c_str()), 0);
	uint32 round = 1;
	for(bool asUser : {true, false})
	{
		SCOPED_TRACE(asUser ? "the user's run" : "root's run");
		emptyFolders({rodarid + kRegistrations}, false);
		const std::string given = (asUser ? userHome : root + "/disk") + "/given";
		fs::remove_all(given);
		const std::map<std::string, std::string> bytes = writeSharedNames(given, 1, 2, asUser, ++round);
		const Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", shared, given}, asUser);
		EXPECT_EQ(outcome.status, 0) << outcome.output;
		for(const auto& entry : fs::directory_iterator(rodarid + kRegistrations))
			EXPECT_NE(fs::read_symlink(entry.path()).string(), unregistered) << entry.path();
		EXPECT_EQ(fileText(unregistered), theirs.begin()->second);
		EXPECT_EQ(expectEachOnceAndRegistered(bytes, shared, outcome.output), bytes.size());
		for(const auto& entry : fs::directory_iterator(shared))
			if(entry.path() != unregistered)
				fs::remove_all(entry.path());
	}
}

// The same with the other user's container of the very archive and version the user's run
// installs: that file is the other user's, not a copy of the user's to keep in its place. The
// user's container goes under the next free name and is registered there, and the other user's
// file stays unregistered, as it was.
TEST_F(SharedNamesTest, AnotherUsersCopyOfTheSameVersionAtTheDestinationIsNoCopyOfTheUsers)
{
	const std::string shared = root + "/shared", registrations = rodarid + kRegistrations;
	emptyFolders({shared, registrations}, false);
	ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
	const std::map<std::string, std::string> theirs = writeSharedNames(shared + "/theirs", 1, 1, true, 1, 4096, HelperTest::kOtherUserId);
	const std::string unregistered = shared + "/P_0000.kpxsound";
	ASSERT_EQ(::rename(theirs.begin()->first.c_str(), unregistered.c_str()), 0);
	fs::remove_all(shared + "/theirs");
	const std::string given = userHome + "/given";
	const std::map<std::string, std::string> mine = writeSharedNames(given, 1, 1, true, 1);
	ASSERT_EQ(mine.begin()->second, theirs.begin()->second) << "the same archive and version";
	const Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", shared, given}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	std::vector<std::string> links;
	for(const auto& entry : fs::directory_iterator(registrations))
		links.push_back(fs::read_symlink(entry.path()).string());
	EXPECT_EQ(links, std::vector<std::string>{shared + "/P_0000-01.kpxsound"}) << programLog();
	struct stat info;
	ASSERT_EQ(::stat((shared + "/P_0000-01.kpxsound").c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, kUser);
	ASSERT_EQ(::stat(unregistered.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, HelperTest::kOtherUserId);
	EXPECT_FALSE(fs::exists(mine.begin()->first)) << "stayed where it was given";
}

// A run that left part of the given content registered where it was given (its moves refused or
// cut short) is repeated: the same command moves that part into the destination given too, with
// the part that was never registered.
TEST_F(SharedNamesTest, TheSameCommandAgainMovesWhatAnEarlierRunLeftRegisteredOutsideTheDestination)
{
	const std::string given = userHome + "/given", destination = usersFolder("Shared");
	emptyFolders({rodarid + kRegistrations}, false);
	const std::map<std::string, std::string> bytes = writeSharedNames(given, 2, 3, true, 1);
	// What the earlier run left: one library registered where it lies.
	Outcome outcome = runInstalled({"-unattended", "-hide", "-nocopy", given + "/L0"}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output;
	outcome = runInstalled({"-unattended", "-hide", "-moveto", destination, given}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	EXPECT_EQ(expectEachOnceAndRegistered(bytes, destination, outcome.output), bytes.size()) << programLog();
}

// A hundred folders, each with one container of one name and maker, registered where they lie by
// root's run, time after time: every run ends well with a numbered link of its own for each, or
// ends 1 naming the one it could not register.
TEST_F(SharedNamesTest, AHundredContainersOfOneNameAndMakerRegisteredWhereTheyLieGetALinkEach)
{
	constexpr int kFolders = 100, kRuns = 20;
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Chain Maker";
	for(int run = 0; run < kRuns; run++)
	{
		SCOPED_TRACE("run " + std::to_string(run));
		const std::string given = root + "/chain";
		emptyFolders({given}, false);
		fs::remove_all(registrations);
		std::vector<std::string> command{"-unattended", "-hide", "-nocopy"};
		std::set<std::string> containers;
		for(int i = 0; i < kFolders; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(0x60, "Chain Lib " + std::to_string(i));
			container.manufacturer = "Chain Maker";
			container.serial = uint32(run * 1000 + i + 1);
			char folder[32];
			std::snprintf(folder, sizeof folder, "/F%03d", i);
			containers.insert(write(given + folder + "/Chain_0000.kpxsound", container));
			command.push_back(given + folder);
		}
		const Outcome outcome = runInstalled(command, false);
		std::map<std::string, size_t> named;
		std::error_code error;
		for(fs::directory_iterator it(registrations, error), end; !error && it != end; it.increment(error))
			if(it->is_symlink())
				named[fs::read_symlink(it->path()).string()]++;
		for(const std::string& container : containers)
		{
			const size_t links = named.count(container) ? named[container] : 0;
			if(outcome.status == 0 || links != 0)
				EXPECT_EQ(links, 1u) << container << "\n" << outcome.output;
			else
				EXPECT_NE(outcome.output.find(container), std::string::npos) << container << " unregistered, unnamed\n"
				                                                             << outcome.output;
		}
		EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << outcome.output;
		if(HasFailure())
		{
			std::printf("%s\n", programLog().c_str());
			return;
		}
	}
}

namespace installedprogram_test {

// Every item below the folder (the folder too) becomes the user's.
void giveTreeToUser(const std::string& folder, uid_t user)
{
	::lchown(folder.c_str(), user, HelperTest::kUserGroup);
	for(const auto& entry : fs::recursive_directory_iterator(folder))
		::lchown(entry.path().c_str(), user, HelperTest::kUserGroup);
}

// What lies below a folder, each item's path with its bytes (a folder's "folder").
std::map<std::string, std::string> itemsIn(const std::string& folder)
{
	std::map<std::string, std::string> items;
	std::error_code error;
	for(fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
		items[it->path().string()] = it->is_directory(error) ? "folder" : fileText(it->path().string());
	return items;
}

} // namespace installedprogram_test

// Root and a user install content as deep as the system allows into a folder that holds another
// library, installed there before, and the administrator's file: every container is moved and
// registered under its own path, and nothing of the folder, of the given folder or of the other
// library goes anywhere. A container whose path at a destination would be longer than the
// system takes stays where it was given, and the run names it with the cause.
TEST_F(InstalledProgramTest, ContentAsDeepAsTheSystemAllowsIsInstalledBesideOthersAndAPathPastItIsNamedWithItsCause)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const size_t depths[] = {1000, 1023, 1030, 4000};
	const struct
	{
		const char* who;
		bool asUser;
		std::string home;
		uint8 seed;
	} runs[] = {{"root", false, root + "/disk/root", 0x51}, {"user", true, userHome, 0x61}};
	for(const auto& run : runs)
	{
		SCOPED_TRACE(run.who);
		const uid_t owner = run.asUser ? kUser : 0;
		fs::create_directories(run.home);
		const std::string destination = run.home + "/D", given = run.home + "/G", other = run.home + "/given-other";
		fs::create_directories(destination);
		write(other + "/" + run.who + "_other.kpxsound", containerOf(run.seed, std::string("Other ") + run.who));
		std::vector<std::string> names{std::string(run.who) + "_s0.kpxsound", std::string(run.who) + "_s1.kpxsound"};
		write(given + "/" + names[0], containerOf(uint8(run.seed + 1), std::string("Deep ") + run.who));
		write(given + "/" + names[1], containerOf(uint8(run.seed + 2), std::string("Deep ") + run.who));
		uint8 guid = uint8(run.seed + 3);
		for(size_t bytes : depths)
		{
			names.push_back(std::string("LO_") + run.who + "_" + std::to_string(bytes) + ".kpxsound");
			const std::string path = Testing::pathOfLength(given + "/deep" + std::to_string(bytes), bytes, names.back());
			ASSERT_EQ(path.size(), bytes);
			write(path, containerOf(guid++, std::string("Deep ") + run.who));
		}
		giveTreeToUser(destination, owner);
		giveTreeToUser(given, owner);
		giveTreeToUser(other, owner);
		Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", destination, other}, run.asUser);
		ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
		// The administrator's file, the folder's own.
		HelperTest::writeFile(destination + "/keep.txt", "the administrator's");
		std::map<std::string, std::string> expected = itemsIn(destination);

		outcome = runInstalled({"-unattended", "-hide", "-moveto", destination, given}, run.asUser);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		for(const std::string& name : names)
		{
			expected[destination + "/" + name] = fileText(destination + "/" + name);
			EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, destination + "/" + name)) << name << "\n"
			                                                                                         << programLog();
		}
		EXPECT_EQ(itemsIn(destination), expected) << programLog();
		EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + run.who + "_other.kpxsound",
		                                  destination + "/" + run.who + "_other.kpxsound"));
		for(const auto& [path, bytes] : itemsIn(given))
			EXPECT_EQ(bytes, "folder") << path << " is left behind";
		for(const std::string& home : {root + "/home", userHome})
			EXPECT_EQ(itemsIn(home + "/.local/share/Trash/files"), (std::map<std::string, std::string>{})) << programLog();

		// A folder whose path leaves room for one name of the containers given and not for one a
		// byte longer.
		const std::string far = Testing::pathOfLength(run.home + "/far", PATH_MAX - 1 - 11 - std::strlen(run.who), "F");
		fs::create_directories(far);
		giveTreeToUser(run.home + "/far", owner);
		const std::string near = run.home + "/near";
		const std::string fits = write(near + "/" + run.who + "a.kpxsound", containerOf(uint8(run.seed + 10), "Far"));
		const std::string pastIt = write(near + "/" + run.who + "ab.kpxsound", containerOf(uint8(run.seed + 11), "Far"));
		giveTreeToUser(near, owner);
		outcome = runInstalled({"-unattended", "-hide", "-moveto", far, near}, run.asUser);
		EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
		EXPECT_EQ((far + "/" + run.who + "a.kpxsound").size(), size_t(PATH_MAX - 1));
		EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + run.who + "a.kpxsound", far + "/" + run.who + "a.kpxsound"))
		    << programLog();
		EXPECT_NE(outcome.output.find("Shelfwright: Move '" + pastIt + "' to '" + far +
		                              "' failed!\nIts path at the destination would have " + std::to_string(PATH_MAX) +
		                              " bytes, more than the " + std::to_string(PATH_MAX - 1) + " the system takes."),
		          std::string::npos)
		    << outcome.output;
		EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + run.who + "ab.kpxsound", pastIt)) << programLog();
	}
}

namespace installedprogram_test {

// A container past the system's path limit: written into the scratch folder of the same volume
// and put in its place, through folders of up to 200 bytes made one inside the other and given to
// the owner. Answers its path.
std::string writePastTheLimit(const std::string& folder, size_t bytes, const std::string& name,
                              const LibraryFixtures::SoundContainer& container, uid_t owner, const std::string& scratch)
{
	const std::string path = Testing::pathOfLength(folder, bytes, name, false);
	const std::string written = scratch + "/.written-" + name;
	EXPECT_TRUE(LibraryFixtures::writeSoundContainer(written, container)) << written;
	EXPECT_EQ(::lchown(written.c_str(), owner, HelperTest::kUserGroup), 0);
	EXPECT_TRUE(Testing::renameToPathOfAnyLength(written, path, owner, HelperTest::kUserGroup)) << std::strerror(errno);
	return path;
}

// What the scan says of a container past the system's limit: the first folder on its way whose
// path is past it, or the container itself.
std::string passedOverText(const std::string& container)
{
	const auto said = [](const char* kind, const std::string& path) {
		return std::string("The ") + kind + " '" + path + "' could not be read (its path has " + std::to_string(path.size()) +
		       " bytes, more than the " + std::to_string(PATH_MAX - 1) + " the system takes): the scan goes on without it.";
	};
	for(size_t slash = container.find('/', 1); slash != std::string::npos; slash = container.find('/', slash + 1))
		if(slash >= size_t(PATH_MAX))
			return said("folder", container.substr(0, slash));
	return said("container", container);
}

} // namespace installedprogram_test

// Root and a user install given folders that hold content past the system's path limit: a
// container at the top beside containers 4,200 and 5,000 bytes deep, a given folder of 4,095
// bytes with a container in it, and a container whose own path has 4,096 bytes. Each run moves
// the container it can reach, names each folder and container it passed over with the cause on
// standard error, and ends with status 1; nothing passed over goes anywhere.
TEST_F(InstalledProgramTest, ContentPastTheSystemsLimitIsNamedWithItsCauseAndStaysWhereItWas)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const struct
	{
		const char* who;
		bool asUser;
		std::string home;
		uint8 seed;
	} runs[] = {{"root", false, root + "/disk/root", 0x51}, {"user", true, userHome, 0x61}};
	for(const auto& run : runs)
	{
		SCOPED_TRACE(run.who);
		const uid_t owner = run.asUser ? kUser : 0;
		fs::create_directories(run.home);
		const std::string destination = run.home + "/D", given = run.home + "/G";
		fs::create_directories(destination);
		giveTreeToUser(destination, owner);
		const std::string top = write(given + "/" + run.who + "_top.kpxsound", containerOf(run.seed, std::string("Past ") + run.who));
		giveTreeToUser(given, owner);
		// The folder of the most bytes the system takes, and one whose container's path has one more.
		const std::string name = std::string(run.who) + "_past.kpxsound";
		const std::string full = Testing::pathOfLength(run.home + "/full", PATH_MAX - 1, "f");
		const std::string near = Testing::pathOfLength(run.home + "/near", PATH_MAX - 1 - name.size(), "n");
		for(const std::string& folder : {full, near})
		{
			fs::create_directories(folder);
			giveTreeToUser(folder.substr(0, folder.find('/', run.home.size() + 1)), owner);
		}
		std::vector<std::string> past;
		const struct
		{
			std::string folder;
			size_t bytes;
		} places[] = {{given + "/deep4200", 4200}, {given + "/deep5000", 5000}, {full, full.size() + 1 + name.size()}, {near, PATH_MAX}};
		for(const auto& place : places)
			past.push_back(writePastTheLimit(place.folder, place.bytes, name,
			                                 containerOf(uint8(run.seed + 1 + past.size()), std::string("Past ") + run.who),
			                                 owner, run.home));
		std::vector<std::string> bytes;
		for(const std::string& container : past)
			bytes.push_back(Testing::textAtPathOfAnyLength(container));

		const Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", destination, given, full, near}, run.asUser);
		EXPECT_EQ(outcome.status, 1) << outcome.output;
		EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + run.who + "_top.kpxsound", destination + "/" + run.who + "_top.kpxsound"))
		    << outcome.output;
		EXPECT_EQ(entriesIn(destination), 1u);
		// A deletion of the same folders passes over the same, and says so.
		const Outcome deletion = runInstalled({"-unattended", "-hide", "-delete", given, full, near}, run.asUser);
		EXPECT_EQ(deletion.status, 1) << deletion.output;
		for(size_t i = 0; i < past.size(); i++)
		{
			SCOPED_TRACE(past[i].size());
			EXPECT_NE(outcome.output.find("Shelfwright: Not installed: " + passedOverText(past[i]) + "\n"), std::string::npos)
			    << outcome.output;
			EXPECT_NE(deletion.output.find("Shelfwright: Not deleted: " + passedOverText(past[i]) + "\n"), std::string::npos)
			    << deletion.output;
			EXPECT_FALSE(bytes[i].empty());
			EXPECT_EQ(Testing::textAtPathOfAnyLength(past[i]), bytes[i]);
		}
	}
}

// Root's deletion of a container that lies as deep as 1,100 bytes in the maker's registration
// folder of root's content folder takes that container alone: another library's container
// beside it and the folders on the way stay.
TEST_F(InstalledProgramTest, RootsDeletionOfADeepContainerInTheContentFolderTakesItAlone)
{
	const std::string makers = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::string deep = Testing::pathOfLength(makers + "/Deep", 1100, "deep.kpxsound");
	ASSERT_EQ(deep.size(), 1100u);
	write(deep, containerOf(0x55, "Deep Lib"));
	const std::string beside = write(makers + "/beside.kpxsound", containerOf(0x56, "Beside Lib"));
	const std::string given = write(root + "/disk/given/deep-copy.kpxsound", containerOf(0x55, "Deep Lib"));
	const std::string deepBytes = fileText(deep), besideBytes = fileText(beside);
	std::map<std::string, std::string> expected = itemsIn(makers);
	ASSERT_EQ(expected.erase(deep), 1u);

	Outcome outcome = runInstalled({"-unattended", "-hide", "-delete", root + "/disk/given"}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(itemsIn(makers), expected) << programLog();
	EXPECT_TRUE(fileText(trashed("deep.kpxsound")) == deepBytes) << programLog();
	EXPECT_TRUE(fileText(beside) == besideBytes);
	EXPECT_TRUE(fileText(given) == deepBytes) << "the given file stays";
}

// A list named "/dev/stdout" reaches the run's standard output, a pipe a script reads, for a
// user of the installed program as for root: the program's process, which the kernel keeps from
// its own descriptors' entries in /proc after its set-group-id start, writes into the descriptor.
TEST_F(InstalledProgramTest, AListNamedDevStdoutReachesTheRunsOutputForAUserAsForRoot)
{
	const std::string listed = write(rodarid + "/KPX Sound/Listed/listed.kpxsound", containerOf(0x71, "Listed Pads"));
	const std::string pipe = root + "/output-pipe";
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
	outputFile = pipe;
	errorFile = root + "/program-errors";
	const bool stdoutListBefore = fs::exists("/dev/stdout.json");
	for(const bool asUser : {true, false})
	{
		SCOPED_TRACE(asUser ? "as the user" : "as root");
		// Read once the run has ended (the list fits the pipe); a writer of the test's own keeps
		// the pipe open until then.
		const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		const int keeper = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
		ASSERT_GE(reader, 0);
		ASSERT_GE(keeper, 0);
		Outcome outcome = finishProgram(start({"-hide", "-createlist", "/dev/stdout"}, asUser), errorFile, true);
		::close(keeper);
		std::string arrived;
		char buffer[4096];
		for(ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) > 0;)
			arrived.append(buffer, size_t(count));
		::close(reader);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		EXPECT_EQ(outcome.output, "");
		EXPECT_NE(arrived.find("\"" + listed + "\""), std::string::npos) << arrived;
	}
	if(!stdoutListBefore && fs::exists("/dev/stdout.json"))
	{
		fs::remove("/dev/stdout.json");
		ADD_FAILURE() << "the list went to /dev/stdout.json";
	}
}

// A user's run that is refused changes nothing of root's registrations: the user's move of root's
// library out of root's folder, and the user's install of a copy (the same archive) of root's
// registered container, each fail with the reason, and root's containers keep exactly their one
// link each, root's, with no second one beside it.
TEST_F(InstalledProgramTest, ARefusedRunOfAUserAddsNoLinkToRootsContainers)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::vector<std::string> names{"Root_Lib_0000.kpxsound", "Root_Lib_0001.kpxsound"};
	const std::string rootsFolder = root + "/disk/Roots";
	std::map<std::string, std::string> bytes;
	for(size_t i = 0; i < names.size(); i++)
		bytes[names[i]] = fileText(write(root + "/given/" + names[i], containerOf(uint8(0x51 + i), "Root Lib")));
	fs::create_directories(rootsFolder);
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", rootsFolder, root + "/given"}, false);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	// Root's links, by their inodes: a refused run leaves each the very link it was.
	std::map<std::string, ino_t> linkInodes;
	auto expectOneLinkEach = [&] {
		size_t links = 0;
		for(const auto& entry : fs::directory_iterator(registrations))
			if(entry.is_symlink())
				links++;
		EXPECT_EQ(links, names.size()) << programLog();
		for(const std::string& name : names)
		{
			EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, rootsFolder + "/" + name)) << name;
			EXPECT_EQ(fileText(rootsFolder + "/" + name), bytes[name]) << name;
			struct stat link;
			ASSERT_EQ(::lstat((registrations + "/" + name).c_str(), &link), 0) << name;
			EXPECT_EQ(link.st_uid, 0u) << name;
			if(linkInodes.count(name))
				EXPECT_EQ(link.st_ino, linkInodes[name]) << name << ": root's link was replaced";
			linkInodes[name] = link.st_ino;
		}
	};
	expectOneLinkEach();

	const std::string mine = usersFolder("Mine");
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Root Lib", mine}, true);
	EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
	EXPECT_NE(outcome.output.find("You may not write '" + rootsFolder + "/" + names[0] + "'"), std::string::npos) << outcome.output;
	expectOneLinkEach();

	const std::string given = userHome + "/copy";
	fs::create_directories(given);
	fs::copy_file(rootsFolder + "/" + names[0], given + "/" + names[0]);
	giveToUser(given + "/" + names[0], kUser);
	outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
	EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
	// The batch's first item, the removal of root's link, is what the gate refuses.
	EXPECT_NE(outcome.output.find("failed!\n'" + registrations + "/" + names[0] + "' belongs to root"), std::string::npos) << outcome.output;
	expectOneLinkEach();
}

// Names taken beforehand keep no user from registering: another user's links at a container's
// name and at every number to well past two digits, and files planted there, are passed over,
// and the user's install registers its container under the next free number; what was planted
// stays as it was.
TEST_F(InstalledProgramTest, NamesAnotherUserTookKeepNoUserFromRegistering)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	fs::create_directories(registrations);
	const std::string theirs = write(root + "/home/other/Theirs.kpxsound", containerOf(0x91, "Their Lib"));
	giveToUser(theirs, HelperTest::kOtherUserId);
	auto place = [&](int number) {
		char name[64];
		std::snprintf(name, sizeof name, number ? "/Strings-%02d.kpxsound" : "/Strings.kpxsound", number);
		return registrations + name;
	};
	for(int number = 0; number <= 110; number++)
	{
		if(number % 2)
			HelperTest::writeFile(place(number), "planted");
		else
			ASSERT_EQ(::symlink(theirs.c_str(), place(number).c_str()), 0);
		ASSERT_EQ(::lchown(place(number).c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	}
	const std::string given = userHome + "/given";
	giveToUser(write(given + "/Strings.kpxsound", containerOf(0x92, "My Lib")), kUser);
	const std::string mine = usersFolder("Mine");
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_TRUE(LibraryTest::isLinkTo(place(111), mine + "/Strings.kpxsound")) << programLog();
	EXPECT_EQ(fileText(place(1)), "planted");
	EXPECT_TRUE(LibraryTest::isLinkTo(place(0), theirs));
	EXPECT_TRUE(LibraryTest::isLinkTo(place(110), theirs));
}

// A helper of an earlier version runs, and a user's window process keeps a session with it,
// asking its version again and again. Root's install of this version's helper succeeds: the old
// helper gives way once the program in its place is the new one, the user's next call reaches
// the new helper, and root's moves are carried out by it.
TEST_F(InstalledProgramTest, AUsersOpenSessionHoldsNoUpgradeOfTheHelper)
{
	runHelperOfAnotherVersion();
	ASSERT_FALSE(HasFatalFailure());
	// The holder asks until the test has seen the upgrade through, however long that takes.
	const std::string holderStop = root + "/holder-stop";
	const pid_t holder = startWindowClient({"versions", holderStop}, root + "/holder-output", "version 1 13\n");
	ASSERT_FALSE(HasFatalFailure());

	const Outcome install = runInstalled({"-installHelper"}, false);
	EXPECT_EQ(install.status, 0) << install.output << programLog() << helperLog();
	EXPECT_NE(install.output.find("Install Helper success."), std::string::npos) << install.output;

	const std::string given = root + "/given", destination = root + "/disk/Upgraded";
	for(int i = 0; i < 20; i++)
	{
		LibraryFixtures::SoundContainer container = containerOf(0x5a, "Upgraded Lib");
		container.serial = uint32(i + 1);
		write(given + "/part" + std::to_string(i) + ".kpxsound", container);
	}
	const Outcome moved = runInstalled({"-unattended", "-hide", "-moveto", destination, given}, false);
	EXPECT_EQ(moved.status, 0) << moved.output << programLog();
	EXPECT_EQ(entriesIn(destination), 20u) << moved.output;

	// One more call at least after the move, to the helper that made it.
	stopAskingAfterOneMore(holderStop, root + "/holder-output");
	const Outcome held = finishProgram(holder, root + "/holder-output", true);
	EXPECT_EQ(held.output.substr(held.output.rfind("version")), "version 1 14\n") << held.output;
	EXPECT_EQ(held.output.find("version 1 13", held.output.find("version 1 14")), std::string::npos) << held.output;
}

// A helper of an earlier version carries out a user's queue of copies that fail slowly (three
// attempts a second apart) while root installs this version. The install ends well while the old
// helper still works, another user's move and root's are served by the new helper meanwhile, and
// so is every next call of a window that asks the version again and again, without a call going
// unanswered. The gate of the queue gets every copy's end, polled through the new helper, and then
// reaches the new version. The old helper ends once its queue is done.
void installedprogram_test::InstalledProgramTest::expectAGiveWayToLeaveNobodyWaitingAndEndItsQueue()
{
	constexpr int kCopies = 8;
	const std::string copies = usersFolder("copies");
	const pid_t holder = startHoldingCopies(kCopies, copies);
	ASSERT_FALSE(HasFatalFailure());
	const pid_t oldHelper = helperPid();
	ASSERT_GT(oldHelper, 0);
	// The asker asks until the test has seen everything through, however long that takes.
	const std::string askerStop = root + "/asker-stop";
	const pid_t asker = startWindowClient({"versions", askerStop}, root + "/asker-output", "version 1 13\n");
	ASSERT_FALSE(HasFatalFailure());

	const Outcome install = runInstalled({"-installHelper"}, false);
	EXPECT_EQ(install.status, 0) << install.output << programLog() << helperLog();
	EXPECT_NE(install.output.find("Install Helper success."), std::string::npos) << install.output;

	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome + "/given");
	for(const std::string& folder : {otherHome, otherHome + "/given"})
		ASSERT_EQ(::chown(folder.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	giveToUser(write(otherHome + "/given/Theirs.kpxsound", containerOf(0x5c, "Their Upgrade")), HelperTest::kOtherUserId);
	runAsTheOtherUser(otherHome, {"-unattended", "-hide", "-moveto", otherHome + "/moved", otherHome + "/given"});
	EXPECT_TRUE(fs::is_regular_file(otherHome + "/moved/Theirs.kpxsound"));
	write(root + "/given/Roots.kpxsound", containerOf(0x5d, "Roots Upgrade"));
	const Outcome rootsMove = runInstalled({"-unattended", "-hide", "-moveto", root + "/disk/Upgraded", root + "/given"}, false);
	EXPECT_EQ(rootsMove.status, 0) << rootsMove.output << programLog();
	EXPECT_TRUE(fs::is_regular_file(root + "/disk/Upgraded/Roots.kpxsound"));
	// All of that while the old helper still carries out the queue: nothing waited for it.
	EXPECT_TRUE(HelperTest::processRuns(oldHelper)) << "the old helper ended before the others were served: nothing was shown\n"
	                                     << launcherLog();

	stopAskingAfterOneMore(askerStop, root + "/asker-output");
	const Outcome asked = finishProgram(asker, root + "/asker-output", true);
	EXPECT_EQ(asked.output.find("no answer"), std::string::npos) << asked.output;
	EXPECT_EQ(asked.output.substr(std::min(asked.output.size(), asked.output.rfind("version"))), "version 1 14\n") << asked.output;
	const Outcome held = finishProgram(holder, root + "/holder-output", true);
	EXPECT_EQ(held.status, 0) << held.output;
	EXPECT_EQ(HelperTest::countOf(held.output, "result 2\n"), kCopies) << held.output;
	EXPECT_EQ(held.output.substr(std::min(held.output.size(), held.output.rfind("version"))), "version 1 14\n") << held.output;
	EXPECT_TRUE(waitForLauncher("helper process " + std::to_string(oldHelper) + " exited with status 0")) << launcherLog();
	EXPECT_EQ(HelperTest::countEntries(copies), 0) << "a failed copy left something behind";
	// Every copy was carried out once, by the old helper alone: three attempts each.
	EXPECT_EQ(HelperTest::countOf(helperLog(), "Operation not supported. Retry "), 3 * kCopies) << helperLog();
}

TEST_F(InstalledProgramTest, AHelperThatGivesWayLeavesNobodyWaitingAndEndsItsQueue)
{
	expectAGiveWayToLeaveNobodyWaitingAndEndItsQueue();
}

// Where systemd runs the service, the same: its service runs the launcher on the socket unit's
// socket, which starts the new helper beside the old one as on a socket of its own.
TEST_F(InstalledUnderAServiceManagerTest, AHelperThatGivesWayLeavesNobodyWaitingAndEndsItsQueue)
{
	expectAGiveWayToLeaveNobodyWaitingAndEndItsQueue();
}

// The user's run is killed while the helper of an earlier version carries out its queue of copies
// that fail slowly, and root installs this version meanwhile. The run's gate asks the new helper
// for the ends of its moves, which answers for the old one: the gate lets go of the moves lock
// once the old helper's queue has ended, and the user's next run goes on then, not at the gate's
// bound of a minute.
TEST_F(InstalledProgramTest, ADeadRunsGateLetsGoOnceItsMovesEndedAcrossAGiveWay)
{
	constexpr int kCopies = 4;
	const std::string copies = usersFolder("copies");
	const pid_t holder = startHoldingCopies(kCopies, copies);
	ASSERT_FALSE(HasFatalFailure());
	const pid_t oldHelper = helperPid();
	ASSERT_EQ(::kill(holder, SIGKILL), 0);
	::waitpid(holder, nullptr, 0);

	const Outcome install = runInstalled({"-installHelper"}, false);
	EXPECT_EQ(install.status, 0) << install.output << programLog() << helperLog();
	const std::string oldEnded = "helper process " + std::to_string(oldHelper) + " exited with status 0";
	ASSERT_TRUE(waitForLauncher(oldEnded)) << launcherLog();
	const auto ended = std::chrono::steady_clock::now();
	const Outcome next = runInstalled({"-unattended", "-hide", "-moveto", copies, userHome + "/slow/none"}, true);
	const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();
	EXPECT_LT(waited, 20) << next.output << programLog();
	std::printf("the next run ended %.1f s after the old helper\n", waited);
}

// The helper of an earlier version is stopped (as a debugger or a frozen control group stops it)
// while a user's window asks it the version again and again, and root installs this version. The
// stopped helper can tell of no give-way, so its launcher does not wait for it to: the install ends
// well at once, and the window's next call is answered by the new helper, while the old one is
// still stopped. Once it goes on, the old helper ends.
TEST_F(InstalledProgramTest, AStoppedHelperOfAnEarlierVersionHoldsBackNeitherTheInstallNorTheRunsThatNeedTheHelper)
{
	runHelperOfAnotherVersion();
	ASSERT_FALSE(HasFatalFailure());
	const std::string askerStop = root + "/asker-stop", askerOutput = root + "/asker-output";
	const pid_t asker = startWindowClient({"versions", askerStop}, askerOutput, "version 1 13\n");
	ASSERT_FALSE(HasFatalFailure());
	const pid_t oldHelper = helperPid();
	ASSERT_EQ(::kill(oldHelper, SIGSTOP), 0);
	ASSERT_TRUE(StateWait::waitUntil([&] { return HelperTest::processState(oldHelper) == 'T'; }));

	// Asked at once whether a helper answers, the option waits for the stopped one only as long as
	// for any call.
	const auto installing = std::chrono::steady_clock::now();
	const Outcome install = finishProgram(
	    start({"-installHelper"}, false, std::string(), {"SHELFWRIGHT_PLATFORM=headless", "SHELFWRIGHT_HELPER_ANSWER_MS=1000"}),
	    root + "/program-output", true);
	const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - installing).count();
	EXPECT_EQ(install.status, 0) << install.output << programLog() << launcherLog();
	EXPECT_NE(install.output.find("Install Helper success."), std::string::npos) << install.output;
	std::printf("the install beside a stopped helper took %.1f s\n", took);

	// The call the window had sent the stopped helper goes unanswered; its next ones reach the new
	// helper.
	EXPECT_TRUE(StateWait::waitUntil([&] { return fileText(askerOutput).find("version 1 14\n") != std::string::npos; }))
	    << fileText(askerOutput);
	stopAskingAfterOneMore(askerStop, askerOutput);
	const Outcome asked = finishProgram(asker, askerOutput, true);
	const std::string answeredSince = asked.output.substr(std::min(asked.output.size(), asked.output.find("version 1 14\n")));
	EXPECT_EQ(HelperTest::countOf(answeredSince, "version 1 14\n"), HelperTest::countOf(answeredSince, "\n")) << asked.output;
	EXPECT_GE(HelperTest::countOf(answeredSince, "version 1 14\n"), 2) << asked.output;
	EXPECT_EQ(HelperTest::processState(oldHelper), 'T') << "the old helper went on before the new one served";

	EXPECT_NE(launcherLog().find("helper process " + std::to_string(oldHelper) + " gives way: another program was installed"),
	          std::string::npos)
	    << launcherLog();
	ASSERT_EQ(::kill(oldHelper, SIGCONT), 0);
	EXPECT_TRUE(waitForLauncher("helper process " + std::to_string(oldHelper) + " exited with status 0")) << launcherLog();
}

// Two runs move one library out of the default library folder at the same time, the user's who
// moved it in and root's (or another user's), each into a folder of its own. Whichever takes a
// container first moves it; the other's move of that container fails and says so. Every
// container ends whole in one place, as a file, named by exactly one link, which leads to it and
// to no other link and belongs to the container's owner, whichever run made it; no link names
// nothing and none was moved along as if it were the container.
TEST_F(InstalledProgramTest, TwoRunsMovingOneLibraryAtOnceLoseNothingAndLeaveOneLinkEach)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	const std::string mine = usersFolder("Race"), roots = root + "/disk/Race", others = otherHome + "/Race";
	fs::create_directories(roots);
	fs::create_directories(others);
	ASSERT_EQ(::chown(others.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	fs::create_directories(registrations);
	constexpr int kContainers = 400;
	constexpr int kTries = 8;
	sharesLog = true;
	// The second run: root's, or the other user's.
	for(bool byRoot : {true, false})
		for(int attempt = 0; attempt < kTries; attempt++)
		{
			SCOPED_TRACE(std::string(byRoot ? "root" : "another user") + ", try " + std::to_string(attempt));
			const std::string theirs = byRoot ? roots : others;
			for(const std::string& folder : {registrations, mine, theirs})
				for(const auto& entry : fs::directory_iterator(folder))
					fs::remove_all(entry.path());
			removeLogs();
			std::map<std::string, std::string> bytes;
			for(int i = 0; i < kContainers; i++)
			{
				LibraryFixtures::SoundContainer container = containerOf(0x90, "Race Lib");
				container.serial = uint32((byRoot ? 0 : 500000) + attempt * 1000 + i + 1);
				container.payload = 512;
				char name[32];
				std::snprintf(name, sizeof name, "Race_Lib_%04d.kpxsound", i);
				const std::string path = write(registrations + "/" + name, container);
				ASSERT_EQ(::chown(path.c_str(), kUser, HelperTest::kUserGroup), 0);
				bytes[name] = fileText(path);
			}
			outputFile = root + "/user-output";
			runUser = kUser;
			runHome.clear();
			const pid_t usersRun = start({"-unattended", "-hide", "-movelibrary", "Race Lib", mine}, true);
			outputFile = root + "/their-output";
			runUser = HelperTest::kOtherUserId;
			runHome = otherHome;
			const pid_t theirRun = start({"-unattended", "-hide", "-movelibrary", "Race Lib", theirs}, !byRoot);
			const Outcome users = finishProgram(usersRun, root + "/user-output", true);
			const Outcome their = finishProgram(theirRun, root + "/their-output", true);
			outputFile.clear();
			runUser = kUser;
			runHome.clear();

			std::map<std::string, size_t> named;
			std::map<std::string, uid_t> linkOwner;
			for(const auto& entry : fs::directory_iterator(registrations))
			{
				if(!entry.is_symlink())
					continue;
				const std::string target = fs::read_symlink(entry.path()).string();
				EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)))
				    << entry.path() << " names " << target << ", no container\n" << users.output << their.output;
				named[target]++;
				struct stat link;
				if(::lstat(entry.path().c_str(), &link) == 0)
					linkOwner[target] = link.st_uid;
			}
			size_t inMine = 0, inTheirs = 0;
			for(const auto& [name, content] : bytes)
			{
				size_t places = 0;
				for(const std::string& folder : {registrations, mine, theirs})
				{
					const std::string path = folder + "/" + name;
					if(!fs::is_regular_file(fs::symlink_status(path)))
					{
						EXPECT_FALSE(fs::is_symlink(fs::symlink_status(path)) && folder != registrations)
						    << path << " is a link moved as a container";
						continue;
					}
					places++;
					EXPECT_EQ(fileText(path), content) << path;
					EXPECT_EQ(named[path], folder == registrations ? 0u : 1u) << path << "\n" << users.output << their.output;
					struct stat file;
					if(folder != registrations && named[path] == 1 && ::lstat(path.c_str(), &file) == 0)
						EXPECT_EQ(linkOwner[path], file.st_uid) << path << ": its link is its owner's";
					inMine += folder == mine ? 1 : 0;
					inTheirs += folder == theirs ? 1 : 0;
				}
				EXPECT_EQ(places, 1u) << name << "\n" << users.output << their.output;
			}
			// One run's move may begin only after the other's has ended, from a view of the library
			// taken after it: it then moves the whole library on from the first run's folder, and
			// both ended well, one after the other.
			std::map<std::pair<std::string, std::string>, size_t> movesBetween;
			{
				std::istringstream lines(programLog());
				const std::string mark = "movefile ok:move '", arrow = "' -> '";
				for(std::string line; std::getline(lines, line);)
				{
					const size_t at = line.find(mark), to = line.find(arrow);
					if(at != std::string::npos && to != std::string::npos && to > at)
						movesBetween[{fs::path(line.substr(at + mark.size(), to - at - mark.size())).parent_path().string(),
						              fs::path(line.substr(to + arrow.size(), line.size() - to - arrow.size() - 1)).parent_path().string()}]++;
				}
			}
			const bool movedOnWhole = inTheirs == size_t(kContainers) && movesBetween[{registrations, mine}] == size_t(kContainers) &&
			                          movesBetween[{mine, theirs}] == size_t(kContainers);
			// One run at a time moves the library: it never ends split between the two runs' folders.
			if(byRoot)
				EXPECT_TRUE(inMine == size_t(kContainers) || inTheirs == size_t(kContainers) || inMine + inTheirs == 0)
				    << inMine << " in the user's folder, " << inTheirs << " in root's\n" << users.output << their.output;
			// A run that did not move the whole library says so, and why; where the library ended
			// split, also how many the other run took, whether it took them before this run came to
			// them or moved on what this run had moved, as a run whose scan came after this run's
			// first moves does: the library never ends split with a run ending well.
			for(const auto& [outcome, moved, others] :
			    {std::tuple{&users, inMine, inTheirs}, std::tuple{&their, inTheirs, inMine}})
			{
				if(moved == size_t(kContainers) || (movedOnWhole && outcome == &users))
					EXPECT_EQ(outcome->status, 0) << outcome->output;
				else
				{
					EXPECT_EQ(outcome->status, 1) << moved << " of " << kContainers << " moved\n" << outcome->output;
					static const std::regex kTaken("(\\d+) KPX Sounds? of the library Race Lib (was|were) taken by another run");
					std::smatch taken;
					const bool saysTaken = std::regex_search(outcome->output, taken, kTaken);
					// A run that waited for the other's end, and found the library all moved, was
					// not raced: its own reason is the only one.
					if(others > 0 && others < size_t(kContainers))
					{
						EXPECT_TRUE(saysTaken) << outcome->output;
					}
					if(saysTaken)
					{
						EXPECT_LE(std::stoul(taken[1].str()), others) << outcome->output;
					}
					const bool saysWhy = outcome->output.find("failed!\n") != std::string::npos ||
					                     outcome->output.find("cannot be moved.\n") != std::string::npos || saysTaken;
					EXPECT_TRUE(saysWhy) << outcome->output;
					EXPECT_EQ(outcome->output.find("failed!\n\n"), std::string::npos) << "no reason given:\n" << outcome->output;
				}
			}
			// The library is the user's: another user takes none of it, and is told whose it is in
			// the maker's folder. Found already moved on into the user's folder, its files keep
			// their mode there, which the group may not write: the other user is told so.
			if(!byRoot)
			{
				EXPECT_EQ(inTheirs, 0u);
				EXPECT_TRUE(their.output.find("belongs to another user") != std::string::npos ||
				            their.output.find("You may not write '" + mine + "/") != std::string::npos)
				    << their.output;
			}
			std::printf("%s, try %d: the user's run moved %zu (status %d), the other run %zu (status %d)\n",
			            byRoot ? "root" : "another user", attempt, inMine, users.status, inTheirs, their.status);
			std::fflush(stdout);
			if(HasFailure())
				break;
		}
	sharesLog = false;
}

// A run that moves content across volumes is killed while the helper copies it, with its gate as
// a session's end kills the whole process group (or the program alone), and the same command runs
// again at once, by root and by the user. The helper is stopped for the kill, so that it still has
// the dead run's moves to carry out: the re-run waits for them, saying so, then ends well with
// every container whole in one place, at the destination, as one file, named by exactly one link
// that leads to it, and the list names them all. Last, another user has put folders of theirs at
// every place in the temporary folder where the moves locks were once taken.
TEST_F(InstalledProgramTest, ARunKilledWithItsGateDuringAMoveAcrossVolumesIsWaitedForAndLeavesAllRegisteredWhereItLies)
{
	useSecondVolume(uint64(192) << 20);
	ASSERT_FALSE(HasFatalFailure());
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	constexpr int kContainers = 60;
	fs::create_directories(registrations);
	int round = 0;
	const struct
	{
		bool asUser;
		int killAt;
		bool withGate;
		bool planted;
		bool fromDefaultFolder;
		bool usersContent; // root's run of content the user owns
	} cases[] = {{false, 2, true, false, false, false},  {false, 15, true, false, false, false}, {false, 40, true, false, false, false},
	             {true, 2, true, false, false, false},   {true, 15, true, false, false, false},  {true, 40, true, false, false, false},
	             {true, 15, false, false, false, false}, {false, 15, false, true, false, false}, {false, 15, true, false, true, false},
	             {true, 15, true, false, true, false},   {false, 15, true, false, false, true}};
	for(const auto& [asUser, killAt, withGate, planted, fromDefaultFolder, usersContent] : cases)
	{
		SCOPED_TRACE(std::string(asUser ? "the user's run" : "root's run") + (usersContent ? " of the user's content" : "") +
		             (withGate ? " and its gate" : " alone") + " killed at " + std::to_string(killAt) +
		             (planted ? ", another user's folders at the old lock places" : "") +
		             (fromDefaultFolder ? ", out of the default folder" : ""));
		const bool usersFiles = asUser || usersContent;
		if(planted)
		{
			ASSERT_EQ(::chmod((root + "/tmp").c_str(), 01777), 0);
			const std::string places[] = {root + "/tmp/Shelfwright-moves-0.lock",
			                              root + "/tmp/Shelfwright-moves-" + std::to_string(kUser) + ".lock",
			                              root + "/var/run/Shelfwright/moves-0.lock"};
			const pid_t planter = ::fork();
			if(planter == 0)
			{
				if(!HelperTest::becomeUser(HelperTest::kOtherUserId))
					::_exit(1);
				for(int i = 0; i < 2; i++)
					if(::mkdir(places[i].c_str(), 0755) != 0 || ::mkdir((places[i] + "/in").c_str(), 0755) != 0)
						::_exit(2);
				// Where the helper's moves locks lie now, nobody but root can put anything.
				::_exit(::mkdir(places[2].c_str(), 0755) == 0 ? 3 : 0);
			}
			int status = -1;
			::waitpid(planter, &status, 0);
			ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
		}
		const std::string given = fromDefaultFolder ? registrations : usersFiles ? userHome + "/given" : root + "/given";
		const std::string destination = volume + (asUser ? "/users" : "/roots");
		for(const std::string& folder : {registrations, given, destination})
		{
			fs::create_directories(folder);
			for(const auto& entry : fs::directory_iterator(folder))
				fs::remove_all(entry.path());
		}
		if(usersFiles && !fromDefaultFolder)
			ASSERT_EQ(::chown(given.c_str(), kUser, HelperTest::kUserGroup), 0);
		if(asUser)
			ASSERT_EQ(::chown(destination.c_str(), kUser, HelperTest::kUserGroup), 0);
		std::map<std::string, std::string> bytes;
		for(int i = 0; i < kContainers; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(0x70, "Killed Lib");
			container.serial = uint32(++round * 1000 + i);
			container.payload = 1 << 20;
			char name[32];
			std::snprintf(name, sizeof name, "Killed_%02d.kpxsound", i);
			const std::string path = write(given + "/" + name, container);
			if(usersFiles)
				fromDefaultFolder ? (void)::chown(path.c_str(), kUser, HelperTest::kUserGroup) : giveToUser(path, kUser);
			bytes[name] = fileText(path);
		}
		auto containersIn = [&](const std::string& folder) {
			size_t count = 0;
			std::error_code error;
			for(fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
				count += it->path().extension() == ".kpxsound";
			return count;
		};
		const std::vector<std::string> command =
		    fromDefaultFolder ? std::vector<std::string>{"-unattended", "-hide", "-movelibrary", "Killed Lib", destination}
		                      : std::vector<std::string>{"-unattended", "-hide", "-moveto", destination, given};
		ownProcessGroup = withGate;
		const pid_t killed = start(command, asUser);
		ownProcessGroup = false;
		const auto deadline = std::chrono::steady_clock::now() + StateWait::kNeverAfter;
		while(containersIn(destination) < size_t(killAt) && runs(killed) &&
		      std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		const pid_t helper = helperPid();
		ASSERT_GT(helper, 0);
		ASSERT_EQ(::kill(helper, SIGSTOP), 0);
		::kill(withGate ? -killed : killed, SIGKILL);
		::waitpid(killed, nullptr, 0);
		const size_t whenKilled = containersIn(destination);
		// A source still in place is a move the helper has not ended.
		const bool movesLeft = containersIn(given) > 0 && whenKilled > 0;

		// No earlier run's words may pass for this one's.
		outputFile = root + "/rerun-output";
		::unlink(outputFile.c_str());
		const pid_t rerun = start(command, asUser);
		outputFile.clear();
		const std::string waits = "the moves of an earlier Shelfwright run are still under way: this run waits until they have ended.";
		while(movesLeft && fileText(root + "/rerun-output").find(waits) == std::string::npos && runs(rerun) &&
		      std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		ASSERT_EQ(::kill(helper, SIGCONT), 0);
		const Outcome outcome = finishProgram(rerun, root + "/rerun-output", 120);
		if(movesLeft)
			EXPECT_NE(outcome.output.find(waits), std::string::npos) << outcome.output << programLog();

		std::map<std::string, size_t> named;
		for(const auto& entry : fs::directory_iterator(registrations))
		{
			if(!entry.is_symlink())
				continue;
			const std::string target = fs::read_symlink(entry.path()).string();
			EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)))
			    << entry.path() << " names " << target << ", no container\n" << outcome.output;
			named[target]++;
		}
		size_t moved = 0;
		for(const auto& [name, content] : bytes)
		{
			size_t places = 0;
			for(const std::string& folder : {given, destination})
			{
				const std::string path = folder + "/" + name;
				if(!fs::is_regular_file(fs::symlink_status(path)))
					continue;
				places++;
				moved += folder == destination ? 1 : 0;
				EXPECT_EQ(fileText(path), content) << path;
				EXPECT_EQ(named[path], folder == registrations ? 0u : 1u) << path << " is named by " << named[path] << " links\n"
				                                                           << outcome.output;
			}
			EXPECT_EQ(places, 1u) << name << "\n" << outcome.output;
		}
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		EXPECT_EQ(moved, size_t(kContainers)) << outcome.output;
		const std::string list = (asUser ? userHome : root) + "/killed-list.json";
		const Outcome listed = runInstalled({"-hide", "-createlist", list}, asUser);
		EXPECT_EQ(listed.status, 0) << listed.output;
		const std::string text = fileText(list);
		for(const auto& entry : bytes)
			EXPECT_NE(text.find(destination + "/" + entry.first + "\""), std::string::npos) << entry.first << " is not listed";
		std::printf("%s killed with %zu of %d at the destination%s: its re-run ended with status %d, %zu there\n",
		            asUser ? "the user's run" : "root's run", whenKilled, kContainers, movesLeft ? ", moves left" : "",
		            outcome.status, moved);
		std::fflush(stdout);
		if(HasFailure())
			return;
	}
}

// A run that moves several libraries side by side across volumes is killed with its process group
// (as a session's end kills it) just as the helper is about to take a folder that a batch names
// through the run's gate, the registration folder of one library or another, and the same command
// runs again at once, by root and by the user. Whatever the helper had taken of the dead run's
// batches it carries out whole, its containers registered at their destinations; what it had not
// is left untouched, for the re-run: every container of every library lies whole in one place,
// at the destination, named by exactly one link that leads to it, and the list names them all.
TEST_F(InstalledProgramTest, AParallelRunKilledWithItsProcessGroupLeavesEveryLibraryRegisteredWhereItLies)
{
	copyHold = std::make_unique<HelperTest::CopyHold>(HelperTest::CopyHold::Holding::kFolderOpens);
	useSecondVolume(uint64(96) << 20);
	ASSERT_FALSE(HasFatalFailure());
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	fs::create_directories(registrations);
	if(!copyHold->start(registrations))
		GTEST_SKIP() << "the system holds no call of the helper's for the test";
	constexpr int kLibraries = 8;
	constexpr int kContainers = 6;
	int round = 0;
	const struct
	{
		bool asUser;
		const char* parallel;
		size_t heldOpen; // the open of the registration folder that the kill comes at
	} cases[] = {{true, "9", 1}, {true, "9", 4}, {true, "2", 2}, {false, "9", 1}, {false, "9", 6}};
	for(const auto& [asUser, parallel, heldOpen] : cases)
	{
		SCOPED_TRACE(std::string(asUser ? "the user's run" : "root's run") + " of " + parallel + " at once, killed at open " +
		             std::to_string(heldOpen));
		const std::string given = asUser ? userHome + "/parallel" : root + "/parallel";
		const std::string destination = volume + (asUser ? "/users" : "/roots");
		for(const std::string& folder : {registrations, given, destination})
		{
			fs::create_directories(folder);
			for(const auto& entry : fs::directory_iterator(folder))
				fs::remove_all(entry.path());
		}
		if(asUser)
		{
			ASSERT_EQ(::chown(given.c_str(), kUser, HelperTest::kUserGroup), 0);
			ASSERT_EQ(::chown(destination.c_str(), kUser, HelperTest::kUserGroup), 0);
		}
		std::map<std::string, std::string> bytes;
		round++;
		for(int l = 0; l < kLibraries; l++)
			for(int i = 0; i < kContainers; i++)
			{
				LibraryFixtures::SoundContainer container = containerOf(uint8(0x50 + l), "Parallel Lib " + std::to_string(l));
				container.serial = uint32(round * 10000 + l * 100 + i + 1);
				container.payload = 256 << 10;
				const std::string name = "Parallel_" + std::to_string(l) + "_" + std::to_string(i) + ".kpxsound";
				const std::string path = write(given + "/" + name, container);
				if(asUser)
					giveToUser(path, kUser);
				bytes[name] = fileText(path);
			}
		const std::vector<std::string> command{"-unattended", "-hide", "-parallelMoves", parallel, "-moveto", destination, given};
		copyHold->allow(copyHold->begun().size() + heldOpen - 1);
		ownProcessGroup = true;
		const pid_t killed = start(command, asUser);
		ownProcessGroup = false;
		ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/program-output");
		const std::string heldPath = copyHold->begun().back();
		::kill(-killed, SIGKILL);
		::waitpid(killed, nullptr, 0);
		// The gate's descriptors are gone once it has ended.
		ASSERT_TRUE(StateWait::waitUntil([&] { return !fs::exists(fs::symlink_status(heldPath)); })) << heldPath;
		copyHold->allowAll();

		const Outcome outcome = runInstalled(command, asUser);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		std::map<std::string, size_t> named;
		for(const auto& entry : fs::directory_iterator(registrations))
		{
			if(!entry.is_symlink())
				continue;
			const std::string target = fs::read_symlink(entry.path()).string();
			EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << entry.path() << " names " << target << ", no container";
			named[target]++;
		}
		for(const auto& [name, content] : bytes)
		{
			const std::string path = destination + "/" + name;
			EXPECT_FALSE(fs::exists(fs::symlink_status(given + "/" + name))) << name << " was not moved";
			ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path << "\n" << outcome.output;
			EXPECT_EQ(fileText(path), content) << path;
			EXPECT_EQ(named[path], 1u) << path << " is named by " << named[path] << " links\n" << outcome.output << helperLog();
		}
		const std::string list = (asUser ? userHome : root) + "/parallel-list.json";
		const Outcome listed = runInstalled({"-hide", "-createlist", list}, asUser);
		EXPECT_EQ(listed.status, 0) << listed.output;
		const std::string text = fileText(list);
		for(const auto& entry : bytes)
			EXPECT_NE(text.find(destination + "/" + entry.first + "\""), std::string::npos) << entry.first << " is not listed";
		if(HasFailure())
			return;
	}
}

namespace installedprogram_test {

// Each container (its name and bytes) lies whole in exactly one of the folders, named by exactly
// one link of the registration folder, and every link there leads to a container; no temporary
// copy is left in the folders. Answers where each lies and what each link names.
std::map<std::string, std::string> expectEachWholeOnceAndRegistered(const std::map<std::string, std::string>& bytes,
                                                                  const std::vector<std::string>& folders,
                                                                  const std::string& registrations, const std::string& words)
{
	std::map<std::string, size_t> named;
	std::map<std::string, std::string> state;
	for(const auto& entry : fs::directory_iterator(registrations))
	{
		const std::string target = fs::read_symlink(entry.path()).string();
		EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << entry.path() << " names " << target << "\n" << words;
		named[target]++;
		state[entry.path().filename().string()] = target;
	}
	for(const auto& [name, content] : bytes)
	{
		size_t places = 0;
		for(const std::string& folder : folders)
		{
			const std::string path = folder + "/" + name;
			if(!fs::exists(fs::symlink_status(path)))
				continue;
			places++;
			EXPECT_EQ(fileText(path), content) << path;
			EXPECT_EQ(named[path], 1u) << path << " is named by " << named[path] << " links\n" << words;
			state[name] = folder;
		}
		EXPECT_EQ(places, 1u) << name << "\n" << words;
	}
	for(const std::string& folder : folders)
		EXPECT_EQ(HelperTest::temporaryCopyIn(folder), "") << words;
	return state;
}

// The helper's process in a control group of its own that gives it a thousandth of a processor,
// as an overloaded machine does, without any signal; nothing where the system has no such group.
struct Starved
{
	explicit Starved(pid_t pid) : pid(pid)
	{
		const std::string name = "shelfwright-starved-" + std::to_string(::getpid());
		for(const auto& [base, limits] : {std::pair<std::string, std::vector<std::pair<std::string, std::string>>>{
		                                      "/sys/fs/cgroup/cpu", {{"cpu.cfs_period_us", "1000000"}, {"cpu.cfs_quota_us", "1000"}}},
		                                  {"/sys/fs/cgroup", {{"cpu.max", "1000 1000000"}}}})
		{
			group = base + "/" + name;
			bool made = ::mkdir(group.c_str(), 0755) == 0;
			for(const auto& [file, value] : limits)
				made = made && writeAll(group + "/" + file, value);
			if(made && writeAll(group + "/cgroup.procs", std::to_string(pid)))
			{
				parent = base;
				return;
			}
			::rmdir(group.c_str());
		}
		group.clear();
	}
	~Starved() { release(); }
	bool starving() const { return !parent.empty(); }
	void release()
	{
		if(parent.empty())
			return;
		writeAll(parent + "/cgroup.procs", std::to_string(pid));
		StateWait::waitUntil([&] { return ::rmdir(group.c_str()) == 0 || errno != EBUSY; });
		parent.clear();
	}
	static bool writeAll(const std::string& path, const std::string& text)
	{
		const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
		const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
		if(fd >= 0)
			::close(fd);
		return written;
	}

	pid_t pid;
	std::string group;
	std::string parent;
};

} // namespace installedprogram_test

// The helper falls silent in the middle of a user's (or root's) move across volumes: stopped (as a
// debugger or a frozen control group stops it) or starved of processor time without any signal,
// while it holds the third copy and the first two lie whole in both places. The helper alone
// decides each move until it has ended: the run asks again for the end of each move while the
// helper answers, and for a stated while (shortened here, as the answer's deadline is) without an
// answer, saying so; it never removes a copy the helper may still finish nor registers a container
// at a source the helper may still empty. Woken within that while, the helper ends every move and
// the run ends well; woken after it, the run has ended saying which moves it could not learn the
// end of, and the next run, once the helper ended them, finds everything in place and changes
// nothing. Every container lies whole in one place, named by exactly one link that leads to it.
TEST_F(InstalledProgramTest, AHelperThatFallsSilentMidMoveDecidesItsMovesAndTheRunSaysWhatItCouldNotLearn)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume(uint64(96) << 20);
	ASSERT_FALSE(HasFatalFailure());
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	fs::create_directories(registrations);
	constexpr int kContainers = 6;
	const struct
	{
		bool asUser;
		bool starve;
		bool pastTheWait;
	} cases[] = {{true, false, false}, {true, false, true}, {false, false, false}, {false, false, true}, {true, true, false},
	             {false, true, false}};
	int round = 0;
	for(const auto& [asUser, starve, pastTheWait] : cases)
	{
		SCOPED_TRACE(std::string(asUser ? "the user's run" : "root's run") + ", the helper " + (starve ? "starved" : "stopped") +
		             (pastTheWait ? " past the run's wait" : " within the run's wait"));
		const std::string given = asUser ? userHome + "/silent" : root + "/silent";
		const std::string destination = volume + (asUser ? "/users" : "/roots");
		for(const std::string& folder : {registrations, given, destination})
		{
			fs::create_directories(folder);
			for(const auto& entry : fs::directory_iterator(folder))
				fs::remove_all(entry.path());
		}
		if(asUser)
		{
			ASSERT_EQ(::chown(given.c_str(), kUser, HelperTest::kUserGroup), 0);
			ASSERT_EQ(::chown(destination.c_str(), kUser, HelperTest::kUserGroup), 0);
		}
		if(!copyHold->start(given))
			GTEST_SKIP() << "the system holds no copy of the helper's for the test";
		std::map<std::string, std::string> bytes;
		round++;
		for(int i = 0; i < kContainers; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(0x3a, "Silent Lib");
			container.serial = uint32(round * 100 + i + 1);
			container.payload = 4 << 20;
			const std::string name = "Silent_" + std::to_string(round) + "_" + std::to_string(i) + ".kpxsound";
			const std::string path = write(given + "/" + name, container);
			if(asUser)
				giveToUser(path, kUser);
			bytes[name] = fileText(path);
		}
		auto settledState = [&](const std::string& words) {
			return expectEachWholeOnceAndRegistered(bytes, {given, destination}, registrations, words);
		};

		copyHold->allow(copyHold->begun().size() + 2);
		const std::string wait = pastTheWait ? "1500" : "60000";
		const std::vector<std::string> settings{"SHELFWRIGHT_PLATFORM=headless", "SHELFWRIGHT_HELPER_ANSWER_MS=300",
		                                        "SHELFWRIGHT_HELPER_WAIT_MS=" + wait};
		const std::vector<std::string> command{"-unattended", "-hide", "-moveto", destination, given};
		const pid_t run = start(command, asUser, std::string(), settings);
		ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/program-output");
		const pid_t helper = helperPid();
		ASSERT_GT(helper, 0);
		std::optional<Starved> starved;
		if(starve)
		{
			starved.emplace(helper);
			if(!starved->starving())
			{
				std::printf("no control group starves the helper here: the case is left out\n");
				copyHold->allowAll();
				finishProgram(run, root + "/program-output", true);
				continue;
			}
		}
		else
			ASSERT_EQ(::kill(helper, SIGSTOP), 0);
		// The copy held goes on once the helper does.
		copyHold->allowAll();
		const std::string waits = "the helper does not answer";
		StateWait::waitUntil([&] { return fileText(root + "/program-output").find(waits) != std::string::npos || !runs(run); });
		Outcome outcome;
		if(pastTheWait)
			outcome = finishProgram(run, root + "/program-output", true);
		if(pastTheWait && !starve)
		{
			// A run that starts meanwhile waits for those moves, says that the helper is stopped,
			// and gives up past its wait without doing anything.
			const Outcome held = finishProgram(start(command, asUser, std::string(), settings), root + "/program-output", true);
			EXPECT_EQ(held.status, 1) << held.output;
			EXPECT_NE(held.output.find("the helper (process " + std::to_string(helper) + "), which holds those moves, is stopped"),
			          std::string::npos)
			    << held.output;
			EXPECT_NE(held.output.find("(it is stopped): this run ends without doing anything"), std::string::npos) << held.output;
		}
		if(starved)
			starved->release();
		else
			ASSERT_EQ(::kill(helper, SIGCONT), 0);
		if(!pastTheWait)
			outcome = finishProgram(run, root + "/program-output", true);
		EXPECT_NE(outcome.output.find(waits), std::string::npos) << outcome.output << programLog();
		if(pastTheWait)
		{
			EXPECT_EQ(outcome.status, 1) << outcome.output;
			EXPECT_NE(outcome.output.find("has not answered for 1.5 s (it is stopped or starved of processor time): it has not "
			                              "ended the move of"),
			          std::string::npos)
			    << outcome.output;
			EXPECT_NE(outcome.output.find("the next run settles them"), std::string::npos) << outcome.output;
			EXPECT_EQ(outcome.output.find("of the library Silent Lib were not moved"), std::string::npos) << outcome.output;
		}
		else
			EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		// Whatever the helper still does of the run's moves, it ends them.
		const uid_t mover = asUser ? kUser : 0;
		ASSERT_TRUE(StateWait::waitUntil([&] { return !WQD::LockFile::helperMovesUnderWay(mover); }));
		const auto before = settledState(outcome.output);

		const Outcome next = runInstalled(command, asUser);
		EXPECT_EQ(next.status, 0) << next.output << programLog();
		EXPECT_EQ(settledState(next.output), before) << next.output;
		for(const auto& entry : bytes)
			EXPECT_TRUE(fs::is_regular_file(destination + "/" + entry.first)) << entry.first << " was not moved";
		if(HasFailure())
			return;
	}
}

// The service is stopped (SIGTERM to the launcher, as a service manager stops it) while the helper
// moves a user's (or root's) library across volumes, the helper held in its third copy with the
// first two whole in both places (or stopped itself, as a debugger stops it). The helper takes no
// new work, ends the moves under way (the copies done have their sources removed) and leaves the
// moves not begun untouched, and the launcher ends once it has. Once the service runs again the
// run learns each move's end from the next helper, and the same move run again moves the rest:
// no container lies in two places, no temporary copy is left, and every link leads to its
// container, one link each. Last, the helper is killed there with the run, as a stop past its
// bound or the machine's end kills it: the next helper settles what it left from its records,
// taking back its own copies whose sources are whole, and the same move run again moves them all.
TEST_F(InstalledProgramTest, AServiceStoppedMidMoveLeavesEachContainerOnceAndTheRerunMovesTheRest)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume(uint64(96) << 20);
	ASSERT_FALSE(HasFatalFailure());
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	fs::create_directories(registrations);
	constexpr int kContainers = 6;
	enum class Stop
	{
		kService,
		kServiceOfAStoppedHelper,
		kKilled,
	};
	const struct
	{
		bool asUser;
		Stop stop;
	} cases[] = {{true, Stop::kService}, {true, Stop::kServiceOfAStoppedHelper}, {false, Stop::kService}, {true, Stop::kKilled},
	             {false, Stop::kKilled}};
	int round = 0;
	for(const auto& [asUser, stop] : cases)
	{
		SCOPED_TRACE(std::string(asUser ? "the user's run" : "root's run") +
		             (stop == Stop::kKilled ? ", killed with the helper" : stop == Stop::kService ? "" : ", the helper stopped"));
		const std::string given = asUser ? userHome + "/stopped" : root + "/stopped";
		const std::string destination = volume + (asUser ? "/users" : "/roots");
		for(const std::string& folder : {registrations, given, destination})
		{
			fs::create_directories(folder);
			for(const auto& entry : fs::directory_iterator(folder))
				fs::remove_all(entry.path());
		}
		if(asUser)
		{
			ASSERT_EQ(::chown(given.c_str(), kUser, HelperTest::kUserGroup), 0);
			ASSERT_EQ(::chown(destination.c_str(), kUser, HelperTest::kUserGroup), 0);
		}
		if(!copyHold->start(given))
			GTEST_SKIP() << "the system holds no copy of the helper's for the test";
		std::map<std::string, std::string> bytes;
		round++;
		for(int i = 0; i < kContainers; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(0x3b, "Service Lib");
			container.serial = uint32(round * 100 + i + 1);
			container.payload = 1 << 20;
			const std::string name = "Service_" + std::to_string(round) + "_" + std::to_string(i) + ".kpxsound";
			const std::string path = write(given + "/" + name, container);
			if(asUser)
				giveToUser(path, kUser);
			bytes[name] = fileText(path);
		}
		// Every container whole at the destination alone, named by one link that leads to it.
		auto expectEachMovedOnceAndRegistered = [&](const std::string& words) {
			const auto state = expectEachWholeOnceAndRegistered(bytes, {given, destination}, registrations, words);
			for(const auto& entry : bytes)
				EXPECT_EQ(state.count(entry.first) ? state.at(entry.first) : std::string(), destination) << entry.first << "\n" << words;
		};
		copyHold->allow(copyHold->begun().size() + 2);
		const std::vector<std::string> command{"-unattended", "-hide", "-moveto", destination, given};
		ownProcessGroup = stop == Stop::kKilled;
		const pid_t run = start(command, asUser);
		ownProcessGroup = false;
		ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/program-output");
		const pid_t helper = helperPid();
		ASSERT_GT(helper, 0);
		if(stop == Stop::kKilled)
		{
			::kill(-run, SIGKILL);
			::waitpid(run, nullptr, 0);
			ASSERT_EQ(::kill(helper, SIGKILL), 0);
			copyHold->allowAll();
			ASSERT_TRUE(StateWait::waitUntil([&] { return !HelperTest::processRuns(helper); }));
			// The copies the killed helper had put in place whose sources it had not removed yet:
			// the sources of the first two go on threads of their own, which may have removed them
			// before the third copy was held.
			std::string wholeTwice;
			for(const auto& [name, content] : bytes)
				if(fileText(given + "/" + name) == content && fileText(destination + "/" + name) == content)
					wholeTwice += name + " ";
			// The log holds the earlier cases' lines too: what counts is what this case adds.
			const std::string takenBack = "that a helper which ended left beside its whole source";
			const int takenBefore = HelperTest::countOf(helperLog(), takenBack);
			// The next run finds each container in one place, registered there; the one after it
			// moves what the killed helper left at its source.
			const Outcome rerun = runInstalled(command, asUser);
			EXPECT_EQ(rerun.status, 0) << rerun.output << programLog();
			EXPECT_EQ(HelperTest::countOf(helperLog(), takenBack) > takenBefore, !wholeTwice.empty())
			    << "whole in both places after the kill: " << wholeTwice << "\n" << helperLog();
			expectEachWholeOnceAndRegistered(bytes, {given, destination}, registrations, rerun.output + programLog());
			const Outcome last = runInstalled(command, asUser);
			EXPECT_EQ(last.status, 0) << last.output << programLog();
			expectEachMovedOnceAndRegistered(last.output + programLog());
			if(HasFailure())
				return;
			continue;
		}
		if(stop == Stop::kServiceOfAStoppedHelper)
			ASSERT_EQ(::kill(helper, SIGSTOP), 0);
		ASSERT_EQ(::kill(launcher, SIGTERM), 0);
		copyHold->allowAll();
		int status = -1;
		ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
		launcher = -1;
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << launcherLog();
		EXPECT_FALSE(HelperTest::processRuns(helper)) << launcherLog();
		EXPECT_NE(helperLog().find("stopped by signal 15"), std::string::npos) << helperLog();
		// What the stop left: each container whole in one place, no temporary copy.
		for(const auto& [name, content] : bytes)
			EXPECT_NE(fs::exists(fs::symlink_status(given + "/" + name)), fs::exists(fs::symlink_status(destination + "/" + name)))
			    << name << " lies in both places or in neither";
		EXPECT_EQ(HelperTest::temporaryCopyIn(destination), "");

		startLauncher();
		const Outcome outcome = finishProgram(run, root + "/program-output", true);
		const Outcome rerun = runInstalled(command, asUser);
		EXPECT_EQ(rerun.status, 0) << outcome.output << rerun.output << programLog();
		expectEachMovedOnceAndRegistered(outcome.output + rerun.output);
		if(HasFailure())
			return;
	}
}

// The user's move of a library across volumes is stopped (SIGSTOP to its process group, as the
// terminal's Ctrl-Z stops it) while it holds the library's lock. Root's run of that library and
// the user's second run leave it as it is and name the stopped run; once it goes on, it ends well.
// Before all this another user put folders of theirs (with something in them) where the library's
// lock was once taken, in the temporary folder: they change nothing. The helper is held in its
// third copy until the run is stopped, so that no machine is fast enough to end the move first.
TEST_F(InstalledProgramTest, AStoppedRunKeepsItsLibraryAndTheRunsItHoldsBackNameIt)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume(uint64(192) << 20);
	ASSERT_FALSE(HasFatalFailure());
	constexpr int kContainers = 60;
	const std::string given = usersFolder("StopGiven"), first = usersFolder("Stopped"), destination = volume + "/stopped";
	if(!copyHold->start(first))
		GTEST_SKIP() << "the system holds no copy of the helper's for the test";
	copyHold->allow(2);
	const std::string roots = root + "/disk/Stopped";
	fs::create_directories(roots);
	fs::create_directories(destination);
	ASSERT_EQ(::chown(destination.c_str(), kUser, HelperTest::kUserGroup), 0);
	for(int i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = containerOf(0x33, "Stop Lib");
		container.serial = uint32(i + 1);
		container.payload = 2 << 20;
		container.zeroPayload = true;
		char name[32];
		std::snprintf(name, sizeof name, "Stop_%02d.kpxsound", i);
		giveToUser(write(given + "/" + name, container), kUser);
	}
	// Where earlier versions took the library's lock, before any run took it there: FNV-1a of its
	// maker and name (it has no content set).
	uint64 hash = 0xcbf29ce484222325ULL;
	for(unsigned char c : std::string("Acme Audio\nname\nStop Lib"))
		hash = (hash ^ c) * 0x100000001b3ULL;
	char oldPlace[80];
	std::snprintf(oldPlace, sizeof oldPlace, "/tmp/Shelfwright-library-%016llx.lock", static_cast<unsigned long long>(hash));
	ASSERT_EQ(::chmod((root + "/tmp").c_str(), 01777), 0);
	const pid_t planter = ::fork();
	if(planter == 0)
		::_exit(HelperTest::becomeUser(HelperTest::kOtherUserId) && ::mkdir((root + oldPlace).c_str(), 0755) == 0 &&
		                ::mkdir((root + oldPlace + "/in").c_str(), 0755) == 0
		            ? 0
		            : 1);
	int status = -1;
	::waitpid(planter, &status, 0);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", first, given}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	rescan();
	ASSERT_NE(library("Stop Lib"), nullptr);
	ASSERT_FALSE(library("Stop Lib")->getRodaridSetID().isValid());

	auto containersIn = [](const std::string& folder) {
		size_t count = 0;
		std::error_code error;
		for(fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
			count += it->path().extension() == ".kpxsound";
		return count;
	};
	sharesLog = true;
	ownProcessGroup = true;
	outputFile = root + "/stopped-output";
	const pid_t stopped = start({"-unattended", "-hide", "-movelibrary", "Stop Lib", destination}, true);
	outputFile.clear();
	ownProcessGroup = false;
	ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/stopped-output");
	ASSERT_EQ(::kill(-stopped, SIGSTOP), 0);
	ASSERT_LT(containersIn(destination), size_t(kContainers)) << "the move ended before it was stopped";
	// What the run handed the helper before it stopped goes on meanwhile, as it would.
	copyHold->allowAll();

	const std::string holds = "Another run (process " + std::to_string(stopped) + " of " + LibraryTest::refusedUser(kUser) +
	                          ") is moving or copying the library Stop Lib now: this run leaves it as it is.";
	for(bool asUser : {false, true})
	{
		SCOPED_TRACE(asUser ? "the user's second run" : "root's run");
		const Outcome held = runInstalled({"-unattended", "-hide", "-movelibrary", "Stop Lib", asUser ? roots + "-user" : roots}, asUser);
		EXPECT_EQ(held.status, 1) << held.output << programLog();
		EXPECT_NE(held.output.find(holds), std::string::npos) << held.output;
		EXPECT_EQ(held.output.find("ended are still under way"), std::string::npos) << held.output;
		EXPECT_EQ(containersIn(roots), 0u);
	}
	ASSERT_EQ(::kill(-stopped, SIGCONT), 0);
	outcome = finishProgram(stopped, root + "/stopped-output", 120);
	sharesLog = false;
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(containersIn(destination), size_t(kContainers));
	EXPECT_EQ(containersIn(first), 0u);
	EXPECT_TRUE(fs::is_directory(root + oldPlace + "/in"));
}

// Root's run of a user's library while the helper still moves it for a run of the user's that was
// killed with its gate (held in its second copy onto another volume): the moves touch the
// library's folders, so root's run leaves it as it is and says why; once they have ended, root's
// run moves it. Moves of the user's that touch none of it (any of the user's copies of their own
// elsewhere, here the user's moves lock held on its own) hold root's run back in nothing.
TEST_F(InstalledProgramTest, RootsRunOfAUsersLibraryLeavesItWhileTheHelpersMovesOfThatUserTouchIt)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	const std::string mine = usersFolder("Waited"), roots = root + "/disk/Waited", moved = volume + "/waited";
	if(!copyHold->start(mine))
		GTEST_SKIP() << "the system holds no copy of the helper's for the test";
	fs::create_directories(roots);
	fs::create_directories(moved);
	ASSERT_EQ(::chown(moved.c_str(), kUser, HelperTest::kUserGroup), 0);
	const std::string given = usersFolder("WaitedGiven");
	for(int i = 0; i < 4; i++)
	{
		LibraryFixtures::SoundContainer container = containerOf(0x66, "Waited Lib");
		container.serial = uint32(i + 1);
		giveToUser(write(given + "/waited" + std::to_string(i) + ".kpxsound", container), kUser);
	}
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();

	copyHold->allow(1);
	ownProcessGroup = true;
	outputFile = root + "/killed-output";
	const pid_t killed = start({"-unattended", "-hide", "-movelibrary", "Waited Lib", moved}, true);
	outputFile.clear();
	ownProcessGroup = false;
	ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/killed-output");
	ASSERT_EQ(::kill(-killed, SIGKILL), 0);
	ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
	ASSERT_TRUE(WQD::LockFile::helperMovesUnderWay(kUser));
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Waited Lib", roots}, false);
	EXPECT_EQ(outcome.status, 1) << outcome.output;
	EXPECT_NE(outcome.output.find("This run looked at the library Waited Lib while the helper still moves content of an earlier run of " +
	                              LibraryTest::refusedUser(kUser) + ": this run leaves it as it is"),
	          std::string::npos)
	    << outcome.output;
	EXPECT_EQ(entriesIn(roots), 0u);

	copyHold->allowAll();
	ASSERT_TRUE(StateWait::waitUntil([&] { return !WQD::LockFile::helperMovesUnderWay(kUser); }));
	EXPECT_EQ(entriesIn(moved), 4u);
	const std::string lock = root + "/var/run/Shelfwright/moves-" + std::to_string(kUser) + ".lock";
	const int held = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
	ASSERT_GE(held, 0) << std::strerror(errno);
	ASSERT_EQ(::flock(held, LOCK_SH), 0);
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Waited Lib", roots}, false);
	::close(held);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(entriesIn(roots), 4u);
	EXPECT_EQ(entriesIn(moved), 0u);
}

// Another user puts one container of their own, carrying a library's maker and name, into the
// folder of root's library and into the folder of root's in the maker's tree that holds a user's
// library, and keeps a slow copy of their own going through the helper meanwhile. Root's run of
// its library moves all of it, the other user's container too (root may), and ends well: moves
// that touch none of it hold it back in nothing. The user's run of the user's library moves the
// user's own containers, leaves the other's where it is, names it once, and ends well too.
TEST_F(InstalledProgramTest, AContainerAnotherUserPutIntoALibraryHoldsNoOtherRunBack)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	const uid_t planter = HelperTest::kOtherUserId;
	const std::string plantersHome = root + "/home/other";
	fs::create_directories(plantersHome);
	giveTreeToUser(plantersHome, planter);
	const std::string slow = plantersHome + "/slow";
	fs::create_directories(slow);
	giveTreeToUser(slow, planter);
	if(!copyHold->start(slow))
		GTEST_SKIP() << "the system holds no copy of the helper's for the test";
	// Root's library of 10 and the user's of 3 in the default folder, root's in the maker's tree.
	const std::string defaultFolder = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	auto given = [&](const std::string& folder, const std::string& library, uint8 guid, int count, uid_t owner) {
		for(int i = 0; i < count; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(guid, library);
			container.serial = uint32(owner * 100 + i + 1);
			write(folder + "/" + library.substr(0, library.find(' ')) + "_" + std::to_string(owner) + "_" + std::to_string(i) +
			          ".kpxsound",
			      container);
		}
		giveTreeToUser(folder, owner);
		return folder;
	};
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", "default", given(root + "/disk/g-roots", "Roots Lib", 0x71, 10, 0)}, false);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	outcome = runInstalled({"-unattended", "-hide", "-moveto", "default", given(userHome + "/g-users", "Users Lib", 0x72, 3, kUser)}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	// The other user's containers of those libraries' identities, moved into their folder.
	runUser = planter;
	runHome = plantersHome;
	for(const auto& [library, guid] : {std::pair{"Roots Lib", 0x71}, std::pair{"Users Lib", 0x72}})
	{
		outcome = runInstalled({"-unattended", "-hide", "-moveto", "default",
		                        given(plantersHome + "/g-" + std::string(library).substr(0, 5), library, uint8(guid), 1, planter)},
		                       true);
		ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	}
	const std::string planted = defaultFolder + "/Users_" + std::to_string(planter) + "_0.kpxsound";
	ASSERT_TRUE(fs::is_regular_file(planted));
	// The slow copy, held in the helper.
	given(slow, "Slow Lib", 0x73, 2, planter);
	const std::string slowCopies = plantersHome + "/copies";
	fs::create_directories(slowCopies);
	giveTreeToUser(slowCopies, planter);
	copyHold->allow(0);
	outputFile = root + "/slow-output";
	const pid_t slowRun = start({"-unattended", "-hide", "-copyto", slowCopies, slow}, true);
	outputFile.clear();
	runUser = kUser;
	runHome.clear();
	ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/slow-output");
	ASSERT_TRUE(WQD::LockFile::helperMovesUnderWay(planter));

	const std::string rootsMoved = root + "/disk/Roots Moved", usersMoved = usersFolder("Users Moved");
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Roots Lib", rootsMoved}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	EXPECT_EQ(entriesIn(rootsMoved), 11u) << outcome.output;
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Users Lib", usersMoved}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	EXPECT_EQ(entriesIn(usersMoved), 3u) << outcome.output;
	EXPECT_TRUE(fs::is_regular_file(planted));
	const std::string named = "The KPX Sound '" + planted + "' of the library Users Lib is another user's (or root's): this run "
	                          "leaves it where it is, for its owner to move.";
	EXPECT_EQ(HelperTest::countOf(outcome.output, named), 1) << outcome.output;

	copyHold->allowAll();
	EXPECT_EQ(finishProgram(slowRun, root + "/slow-output", true).status, 0) << fileText(root + "/slow-output");
}

// Many libraries moved, by the user and by root, leave no lock file behind: each lock goes when its
// run lets it go.
TEST_F(InstalledProgramTest, ManyLibrariesMovedLeaveNoLockFileBehind)
{
	constexpr int kLibraries = 30;
	for(bool asUser : {true, false})
	{
		SCOPED_TRACE(asUser ? "the user's runs" : "root's runs");
		const std::string given = asUser ? usersFolder("ManyGiven") : root + "/disk/ManyGiven";
		const std::string destination = asUser ? usersFolder("Many") : root + "/disk/Many";
		fs::create_directories(destination);
		for(int i = 0; i < kLibraries; i++)
		{
			const std::string path = write(given + "/many" + std::to_string(i) + ".kpxsound",
			                               containerOf(uint8((asUser ? 0x40 : 0x80) + i), "Many Lib " + std::to_string(i)));
			if(asUser)
				giveToUser(path, kUser);
		}
		const Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", destination, given}, asUser);
		EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
		EXPECT_EQ(entriesIn(destination), size_t(kLibraries));
	}
	std::vector<std::string> left;
	for(const std::string& folder : {root + "/tmp", root + "/var/run/Shelfwright"})
	{
		std::error_code error;
		for(fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
			if(!it->is_directory() && it->path().filename().string().find("library") != std::string::npos)
				left.push_back(it->path().string());
	}
	EXPECT_TRUE(left.empty()) << left.size() << " lock files left, the first " << left.front();
}

// The gate of a run is killed alone while the helper copies the run's first batch of containers
// to another volume (the helper held in its third copy, so that the run cannot end before the
// kill): the helper runs on and ends that batch, its containers moved and registered, while the
// run, which cannot ask anything more, waits for the helper's moves to end (the helper goes on only
// once the run waits) and then looks. It
// fails saying that its gate ended, not that the helper did, and what it says was not moved is
// what truly was not: the containers of the batch it could not send any more. No container is lost.
TEST_F(InstalledProgramTest, AGateKilledAloneIsReportedAsTheGateThatEnded)
{
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume(uint64(96) << 20);
	ASSERT_FALSE(HasFatalFailure());
	// Two batches: the second cannot go once the gate has ended.
	constexpr int kContainers = HelperProtocol::kMaxBatchItems / 2 + 12;
	const std::string given = usersFolder("given"), destination = volume + "/users";
	if(!copyHold->start(given))
		GTEST_SKIP() << "the system holds no copy of the helper's for the test";
	copyHold->allow(2);
	fs::create_directories(destination);
	ASSERT_EQ(::chown(destination.c_str(), kUser, HelperTest::kUserGroup), 0);
	std::map<std::string, std::string> bytes;
	for(int i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = containerOf(0x74, "Gated Lib");
		container.serial = uint32(i + 1);
		container.payload = 64 << 10;
		char name[32];
		std::snprintf(name, sizeof name, "Gated_%03d.kpxsound", i);
		giveToUser(write(given + "/" + name, container), kUser);
		bytes[name] = fileText(given + "/" + name);
	}
	const pid_t run = start({"-unattended", "-hide", "-moveto", destination, given}, true);
	// The gate is the child the program forked before it became the window process.
	auto gateOf = [](pid_t parent) {
		for(const auto& entry : fs::directory_iterator("/proc"))
		{
			const std::string name = entry.path().filename().string();
			if(name.find_first_not_of("0123456789") != std::string::npos)
				continue;
			const std::string status = fileText(entry.path().string() + "/status");
			const size_t at = status.find("\nPPid:\t");
			if(at != std::string::npos && std::atoi(status.c_str() + at + 7) == parent)
				return pid_t(std::atoi(name.c_str()));
		}
		return pid_t(-1);
	};
	ASSERT_TRUE(copyHold->waitUntilHolding()) << fileText(root + "/program-output");
	const pid_t gate = gateOf(run);
	ASSERT_GT(gate, 0) << "the run has no gate";
	ASSERT_EQ(::kill(gate, SIGKILL), 0);
	// The run waits for the helper's moves to end before it looks at them: only then does the helper
	// go on.
	const std::string waits = "this run waits for it to end";
	StateWait::waitUntil([&] { return fileText(root + "/program-output").find(waits) != std::string::npos || !runs(run); });
	copyHold->allowAll();
	const Outcome outcome = finishProgram(run, root + "/program-output", true);
	EXPECT_NE(outcome.output.find(waits), std::string::npos) << outcome.output;
	EXPECT_EQ(outcome.status, 1) << outcome.output;
	EXPECT_NE(outcome.output.find("This run's gate to the helper ended"), std::string::npos) << outcome.output;
	EXPECT_EQ(outcome.output.find("The helper ended before it answered"), std::string::npos) << outcome.output;
	EXPECT_EQ(outcome.output.find("The helper could not move it"), std::string::npos) << outcome.output;
	// The run ended once the helper had ended what the gate forwarded: every container lies whole
	// in one place, those at the destination registered there.
	EXPECT_EQ(HelperTest::temporaryCopyIn(destination), "");
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	size_t left = 0;
	for(const auto& [name, content] : bytes)
	{
		const bool there = fs::is_regular_file(fs::symlink_status(destination + "/" + name));
		const bool here = fs::is_regular_file(fs::symlink_status(given + "/" + name));
		EXPECT_NE(there, here) << name;
		EXPECT_EQ(fileText((there ? destination : given) + "/" + name), content) << name;
		if(there)
			EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, destination + "/" + name)) << name;
		left += here ? 1 : 0;
	}
	EXPECT_GT(left, 0u);
	EXPECT_NE(outcome.output.find(std::to_string(left) + " KPX Sounds of the library Gated Lib were not moved."), std::string::npos)
	    << left << " not moved\n" << outcome.output;
}

// A library moved into the default library folder moves out again, by the user who moved it in
// and by root: its registration, a link at the place its file had, takes that place once the
// file is gone, and the files there, the user's from their copy from another volume on (and
// still the user's after root moved them in again), are the helper's to move for the user.
// Where the user may not write, the refusal says so.
TEST_F(InstalledProgramTest, ALibraryMovedIntoTheDefaultFolderMovesOutAgain)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::vector<std::string> names{"part0.kpxsound", "part1.kpxsound"};
	const std::string given = volume + "/given";
	for(size_t i = 0; i < names.size(); i++)
		giveToUser(write(given + "/" + names[i], containerOf(uint8(0x61 + i), "Moved Back")), kUser);
	// Root's last move goes back to the other volume: the link is made once the copy has ended.
	const std::string other = usersFolder("Other"), rootsFolder = volume + "/Roots";
	fs::create_directories(rootsFolder);
	auto registeredAt = [&](const std::string& folder) {
		for(const std::string& name : names)
		{
			EXPECT_TRUE(fs::is_regular_file(folder + "/" + name)) << name << "\n" << programLog();
			if(folder != registrations)
				EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, folder + "/" + name)) << name << "\n" << programLog();
		}
	};
	const MoveStep steps[] = {
	    {{"-moveto", "default", given}, true, registrations},
	    {{"-movelibrary", "Moved Back", other}, true, other},
	    {{"-movelibrary", "Moved Back", "default"}, false, registrations},
	    {{"-movelibrary", "Moved Back", rootsFolder}, false, rootsFolder},
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(traceOf(step));
		runMoveStep(step);
		registeredAt(step.folder);
		struct stat info;
		if(step.folder == registrations)
			EXPECT_TRUE(::stat((registrations + "/" + names[0]).c_str(), &info) == 0 && info.st_uid == kUser);
	}

	// Root's files in root's folder are no files the user may change: the user's move of them is
	// refused, and the refusal names the file and who can change that.
	const std::string mine = usersFolder("Mine");
	Outcome outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Moved Back", mine}, true);
	EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
	EXPECT_NE(outcome.output.find("You may not write '" + rootsFolder + "/part0.kpxsound': the administrator can change "
	                              "its rights."),
	          std::string::npos)
	    << outcome.output;
	registeredAt(rootsFolder);
}

// Root's moves of a user's library, out of a folder of the user's and out of the default folder,
// register its containers with links that are the user's, as the containers are: the user's next
// move of the library replaces them, and the library is registered at each place.
TEST_F(InstalledProgramTest, RootsMoveOfAUsersLibraryLeavesTheUserLinksTheUserMayReplace)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::vector<std::string> names{"part0.kpxsound", "part1.kpxsound"};
	const std::string given = userHome + "/given";
	for(size_t i = 0; i < names.size(); i++)
		giveToUser(write(given + "/" + names[i], containerOf(uint8(0x65 + i), "Users Lib")), kUser);
	const std::string mine = usersFolder("Mine"), other = usersFolder("Other"), third = usersFolder("Third");
	const MoveStep steps[] = {
	    {{"-moveto", mine, given}, true, mine},
	    {{"-movelibrary", "Users Lib", other}, false, other},
	    {{"-movelibrary", "Users Lib", "default"}, true, registrations},
	    {{"-movelibrary", "Users Lib", third}, false, third},
	    {{"-movelibrary", "Users Lib", mine}, true, mine},
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(traceOf(step));
		runMoveStep(step);
		for(const std::string& name : names)
		{
			struct stat file, link;
			ASSERT_EQ(::lstat((step.folder + "/" + name).c_str(), &file), 0) << name << "\n" << programLog();
			EXPECT_TRUE(S_ISREG(file.st_mode)) << name;
			EXPECT_EQ(file.st_uid, kUser) << name;
			if(step.folder == registrations)
				continue;
			EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, step.folder + "/" + name)) << name << "\n" << programLog();
			ASSERT_EQ(::lstat((registrations + "/" + name).c_str(), &link), 0) << name;
			EXPECT_EQ(link.st_uid, kUser) << name << ": the link is its container's owner's";
		}
		if(HasFailure())
			break;
	}
}

// In the default library folder root's library and another user's stay theirs: the user's
// -movelibrary of either, and the user's install of a copy of one of root's containers, are
// refused with whose the files are, and both libraries stay whole and registered where they
// were. The other user still moves that user's own library out.
TEST_F(InstalledProgramTest, AUserTakesNoLibraryOfRootsOrOfAnotherUsersOutOfTheDefaultFolder)
{
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	for(size_t i = 0; i < 2; i++)
	{
		write(root + "/given-roots/roots" + std::to_string(i) + ".kpxsound", containerOf(uint8(0x91 + i), "Roots Lib"));
		giveToUser(write(otherHome + "/given/others" + std::to_string(i) + ".kpxsound", containerOf(uint8(0xa1 + i), "Others Lib")),
		           HelperTest::kOtherUserId);
	}
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", "default", root + "/given-roots"}, false);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	ASSERT_NO_FATAL_FAILURE(runAsTheOtherUser(otherHome, {"-unattended", "-hide", "-moveto", "default", otherHome + "/given"}));
	std::map<std::string, std::string> before;
	for(const std::string& name : {"roots0", "roots1", "others0", "others1"})
		before[name] = fileText(registrations + "/" + name + ".kpxsound");
	auto wholeWhereTheyWere = [&] {
		for(const auto& [name, bytes] : before)
		{
			const std::string path = registrations + "/" + name + ".kpxsound";
			struct stat info;
			EXPECT_TRUE(::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) << path << "\n" << programLog();
			EXPECT_EQ(info.st_uid, name.rfind("roots", 0) == 0 ? 0u : HelperTest::kOtherUserId) << path;
			EXPECT_EQ(fileText(path), bytes) << path;
		}
		rescan();
		for(const auto& [name, count] : {std::pair<std::string, size_t>{"Roots Lib", 2}, {"Others Lib", 2}})
		{
			WQDLibrary* found = library(name);
			ASSERT_TRUE(found) << name;
			for(const auto& [file, container] : containersOf(*found))
				EXPECT_EQ(container->getFileLocation().getFilePath(), registrations + "/" + file) << name;
			EXPECT_EQ(containersOf(*found).size(), count) << name;
		}
	};

	const std::string mine = usersFolder("Mine");
	const struct
	{
		const char* library;
		std::string owner;
	} cases[] = {{"Roots Lib", "'" + registrations + "/roots0.kpxsound' belongs to root"},
	             {"Others Lib", "'" + registrations + "/others0.kpxsound' belongs to another user"}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.library);
		outcome = runInstalled({"-unattended", "-hide", "-movelibrary", c.library, mine}, true);
		EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
		EXPECT_NE(outcome.output.find(c.owner), std::string::npos) << outcome.output;
		// No retry changes whose the files are: the alert offers none, and is told once.
		EXPECT_EQ(outcome.output.find("(asked "), std::string::npos) << outcome.output;
		EXPECT_EQ(entriesIn(mine), 0u) << programLog();
		wholeWhereTheyWere();
	}

	// A copy of one of root's containers, installed by the user.
	const std::string copies = usersFolder("Copies");
	fs::copy_file(registrations + "/roots0.kpxsound", copies + "/roots0.kpxsound");
	giveToUser(copies + "/roots0.kpxsound", kUser);
	outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, copies}, true);
	EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
	EXPECT_NE(outcome.output.find("belongs to root"), std::string::npos) << outcome.output;
	wholeWhereTheyWere();

	// The other user's own library moves out at that user's asking.
	runUser = HelperTest::kOtherUserId;
	runHome = otherHome;
	const std::string theirs = otherHome + "/Mine";
	fs::create_directories(theirs);
	giveToUser(theirs + "/.", HelperTest::kOtherUserId);
	outcome = runInstalled({"-unattended", "-hide", "-movelibrary", "Others Lib", theirs}, true);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	for(const char* name : {"others0.kpxsound", "others1.kpxsound"})
		EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, theirs + "/" + name)) << name << "\n" << programLog();
	runUser = kUser;
	runHome.clear();
}

} // namespace Quillmark::ProgramRunTesting

namespace Quillmark::ProgramRunTesting {

// A user's deletion of the user's own library puts it into a trash of the user's, wherever it
// lies: in the default library folder (root's folder, which the user may not write), and on a
// volume whose top folder the user may not write (no trash can be made there: the home trash on
// another volume takes it by a copy). Where no trash takes it, the run fails with the reason on
// standard error and the library stays, registered.
TEST_F(InstalledProgramTest, AUsersDeletionOfTheUsersOwnLibraryGoesToATrashOfTheUsersOrFailsWithTheReason)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a volume whose top folder only root may write needs a volume of its own";
	const std::string registrations = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	const std::string onVolume = volume + "/Mine";
	fs::create_directories(onVolume);
	giveToUser(onVolume + "/.", kUser);
	const std::string homeTrash = userHome + "/.local/share/Trash";
	const struct
	{
		const char* library;
		std::string destination;
		std::string folder;
		bool homeTrashBlocked;
	} cases[] = {
	    {"Default Pads", "default", registrations, false},
	    {"Volume Pads", onVolume, onVolume, false},
	    {"Kept Pads", onVolume, onVolume, true},
	};
	uint8 guid = 0x51;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.library);
		const std::string given = userHome + "/given";
		fs::remove_all(given);
		const std::vector<std::string> names{std::string(c.library).substr(0, 4) + "-0.kpxsound",
		                                     std::string(c.library).substr(0, 4) + "-1.kpxsound"};
		for(const std::string& name : names)
			giveToUser(write(given + "/" + name, containerOf(guid++, c.library)), kUser);
		Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", c.destination, given}, true);
		ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
		const std::string named = c.folder + "/" + names[0];
		ASSERT_TRUE(fs::is_regular_file(named)) << programLog();
		fs::remove_all(userHome + "/.local");
		if(c.homeTrashBlocked)
		{
			ASSERT_TRUE(LibraryFixtures::writeBytes(userHome + "/.local", "not a folder"));
			giveToUser(userHome + "/.local", kUser);
		}

		outcome = runInstalled({"-delete", named}, true);
		const std::string log = programLog();
		if(c.homeTrashBlocked)
		{
			EXPECT_EQ(outcome.status, 1) << outcome.output << log;
			EXPECT_NE(outcome.output.find("no trash takes '" + c.folder + "/"), std::string::npos) << outcome.output;
			EXPECT_NE(outcome.output.find("': Permission denied; the trash '" + homeTrash + "' cannot take it either: File exists"),
			          std::string::npos)
			    << outcome.output;
			for(const std::string& name : names)
				EXPECT_TRUE(fs::is_regular_file(c.folder + "/" + name)) << name;
			rescan();
			EXPECT_TRUE(library(c.library)) << "the library stays registered";
			continue;
		}
		EXPECT_EQ(outcome.status, 0) << outcome.output << log;
		for(const std::string& name : names)
		{
			EXPECT_FALSE(fs::exists(c.folder + "/" + name)) << name << "\n" << log;
			EXPECT_TRUE(fs::is_regular_file(homeTrash + "/files/" + name)) << name << "\n" << log;
			// The place it came from, as the trash convention writes it (its spaces escaped).
			std::string place;
			for(char character : c.folder + "/" + name)
				place += character == ' ' ? std::string("%20") : std::string(1, character);
			const std::string info = fileText(homeTrash + "/info/" + name + ".trashinfo");
			EXPECT_NE(info.find("\nPath=" + place + "\n"), std::string::npos) << info;
		}
		rescan();
		EXPECT_FALSE(library(c.library));
	}
}

} // namespace Quillmark::ProgramRunTesting

namespace Quillmark::ProgramRunTesting {

namespace installedprogram_test {

// The probe on the program's window of that title on the test's X server: its screenshot kept
// at the path, then the actions. Its exit status.
int probeWindow(const std::string& title, const std::string& screenshot, const std::vector<std::string>& actions,
                const std::string& answer)
{
	std::vector<std::string> arguments{title, screenshot};
	arguments.insert(arguments.end(), actions.begin(), actions.end());
	return runProgram(SHELFWRIGHT_GUI_PROBE, arguments, answer, nullptr, -1, true).status;
}

} // namespace installedprogram_test

// On an X server (the GUI deletion test starts one and runs this test there) the user's
// "Move to Trash" of the user's library on a volume whose top folder only root may write: with
// no trash for it, an alert says why and offers only OK, and the line and its files stay; once
// the home trash can be used, the library goes there and leaves the list.
TEST_F(InstalledProgramTest, AUsersDeletionInTheWindowGoesToTheHomeTrashOrItsAlertSaysWhy)
{
	const std::string screenshots = screenshotFolder();
	if(screenshots.empty())
		GTEST_SKIP() << "no X server: the GUI deletion test runs this one on its own";
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a volume whose top folder only root may write needs a volume of its own";
	const std::string onVolume = volume + "/Mine", given = userHome + "/given";
	fs::create_directories(onVolume);
	giveToUser(onVolume + "/.", kUser);
	const std::vector<std::string> names{"Pads-0.kpxsound", "Pads-1.kpxsound"};
	for(size_t i = 0; i < names.size(); i++)
		giveToUser(write(given + "/" + names[i], containerOf(uint8(0x71 + i), "Volume Pads")), kUser);
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", onVolume, given}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	const std::string homeTrash = userHome + "/.local/share/Trash";
	ASSERT_TRUE(LibraryFixtures::writeBytes(userHome + "/.local", "not a folder"));
	giveToUser(userHome + "/.local", kUser);

	const std::string displayVariable = std::string("DISPLAY=") + std::getenv("DISPLAY");
	const std::vector<std::string> onTheDisplay{displayVariable, "GDK_BACKEND=x11", "GTK_THEME=Adwaita", "NO_AT_BRIDGE=1",
	                                            "GTK_USE_PORTAL=0"};
	const std::string answer = root + "/probe-answer";
	auto shot = [&](const std::string& name) { return screenshots + "/shelfwright-delete-" + name + ".png"; };
	// The one line's Delete button, 216 left of the window's right and 92 below its top; the
	// question's second button, "To Trash", is one Tab from the first.
	const std::vector<std::string> deleteLine{"--click", "-216", "92", "--keep"};
	const std::vector<std::string> toTrash{"--key", "Tab", "--wait", "200", "--key", "space", "--gone"};
	pid_t program = start({}, true, std::string(), onTheDisplay);
	ASSERT_GT(program, 0);
	EXPECT_EQ(probeWindow("Shelfwright", shot("window"), deleteLine, answer), 0) << fileText(answer) << programLog();
	EXPECT_EQ(probeWindow("Warning", shot("question"), toTrash, answer), 0) << fileText(answer) << programLog();
	EXPECT_EQ(probeWindow("Error", shot("failed"), {"--key", "space", "--gone"}, answer), 0)
	    << "no alert of the failed deletion\n"
	    << programLog();
	const std::string reason = "Volume Pads could not be moved to the trash:\\nno trash takes '" + onVolume + "/";
	const std::string log = programLog();
	EXPECT_NE(log.find("deleteLibrary FAILED: " + reason), std::string::npos) << log;
	EXPECT_NE(log.find("': Permission denied; the trash '" + homeTrash + "' cannot take it either: File exists.\\n"),
	          std::string::npos)
	    << log;
	for(const std::string& name : names)
		EXPECT_TRUE(fs::is_regular_file(onVolume + "/" + name)) << name;
	EXPECT_EQ(probeWindow("Shelfwright", shot("kept"), {"--wait", "500", "--gone"}, answer), 0) << programLog();
	outcome = finishProgram(program, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;

	// The home trash usable: the library goes there, by a copy from its volume.
	fs::remove(userHome + "/.local");
	program = start({}, true, std::string(), onTheDisplay);
	ASSERT_GT(program, 0);
	EXPECT_EQ(probeWindow("Shelfwright", shot("again"), deleteLine, answer), 0) << programLog();
	EXPECT_EQ(probeWindow("Warning", shot("question-again"), toTrash, answer), 0) << programLog();
	StateWait::waitUntil([&] { return fs::exists(homeTrash + "/files/" + names[1]); }, std::chrono::milliseconds(100));
	EXPECT_EQ(probeWindow("Shelfwright", shot("deleted"), {"--wait", "500", "--gone"}, answer), 0) << programLog();
	outcome = finishProgram(program, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	EXPECT_EQ(programLog().find("deleteLibrary FAILED"), std::string::npos) << programLog();
	for(const std::string& name : names)
	{
		EXPECT_FALSE(fs::exists(onVolume + "/" + name)) << name << "\n" << programLog();
		EXPECT_TRUE(fs::is_regular_file(homeTrash + "/files/" + name)) << name;
	}
}

// The helper is every local user's: while a user's and root's moves across volumes run, another
// user's runs that list the libraries under a path root of that user's own (which the helper's
// installation knows nothing of) end neither the helper nor anybody's moves.
TEST_F(InstalledProgramTest, AnotherUsersRunsUnderARootOfTheirOwnStopNobodysMoves)
{
	useSecondVolume(uint64(160) << 20);
	ASSERT_FALSE(HasFatalFailure());
	constexpr int kContainers = 60;
	struct Mover
	{
		bool asUser;
		std::string given, destination, output;
		pid_t pid = -1;
		int status = -1;
	};
	Mover movers[] = {{true, volume + "/users-given", usersFolder("Moved"), root + "/user-output"},
	                  {false, volume + "/roots-given", root + "/disk/Moved", root + "/root-output"}};
	fs::create_directories(movers[1].destination);
	for(Mover& mover : movers)
		for(int i = 0; i < kContainers; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(mover.asUser ? 0xa1 : 0xa2, mover.asUser ? "Users Lib" : "Roots Lib");
			container.serial = uint32(i + 1);
			container.payload = 1 << 20;
			const std::string path = write(mover.given + "/part" + std::to_string(i) + ".kpxsound", container);
			if(mover.asUser)
				giveToUser(path, kUser);
		}
	const std::string otherHome = root + "/home/other", ownRoot = otherHome + "/root";
	fs::create_directories(ownRoot + "/tmp");
	for(const auto& entry : fs::recursive_directory_iterator(otherHome))
		ASSERT_EQ(::chown(entry.path().c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);

	sharesLog = true;
	for(Mover& mover : movers)
	{
		outputFile = mover.output;
		mover.pid = start({"-unattended", "-hide", "-moveto", mover.destination, mover.given}, mover.asUser);
	}
	runUser = HelperTest::kOtherUserId;
	runHome = otherHome;
	outputFile = root + "/other-output";
	int listings = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
	for(;;)
	{
		bool running = false;
		for(Mover& mover : movers)
		{
			int status = 0;
			if(mover.pid > 0 && ::waitpid(mover.pid, &status, WNOHANG) == mover.pid)
			{
				mover.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
				mover.pid = -1;
			}
			running = running || mover.pid > 0;
		}
		if(!running || std::chrono::steady_clock::now() > deadline)
			break;
		const Outcome listed = finishProgram(start({"-hide", "-createlist", otherHome + "/list.json"}, true, std::string(),
		                                           {"SHELFWRIGHT_PLATFORM=headless", "SHELFWRIGHT_ROOT=" + ownRoot}),
		                                     outputFile, true);
		EXPECT_EQ(listed.status, 0) << listed.output;
		listings++;
	}
	outputFile.clear();
	runUser = kUser;
	runHome.clear();
	sharesLog = false;
	EXPECT_GE(listings, 2);
	for(Mover& mover : movers)
	{
		SCOPED_TRACE(mover.asUser ? "the user's moves" : "root's moves");
		if(mover.pid > 0)
		{
			::kill(mover.pid, SIGKILL);
			::waitpid(mover.pid, nullptr, 0);
		}
		EXPECT_EQ(mover.status, 0) << fileText(mover.output) << programLog();
		EXPECT_EQ(entriesIn(mover.given), 0u) << fileText(mover.output);
		EXPECT_EQ(entriesIn(mover.destination), size_t(kContainers)) << fileText(mover.output);
		for(const auto& entry : fs::directory_iterator(mover.destination))
			EXPECT_EQ(entry.path().filename().string().find(".shelfwright-copy-"), std::string::npos) << entry.path();
	}
	std::printf("%d listings of another user's ran while the moves ran\n", listings);
}

} // namespace Quillmark::ProgramRunTesting

namespace Quillmark::ProgramRunTesting {

namespace installedprogram_test {

// Every item below the registration folders by its path: owner, and target for a link ("" for
// anything else).
std::map<std::string, std::pair<uid_t, std::string>> registrationItems(const std::string& registrations)
{
	std::map<std::string, std::pair<uid_t, std::string>> items;
	std::error_code error;
	for(fs::recursive_directory_iterator it(registrations, error), end; !error && it != end; it.increment(error))
	{
		struct stat info;
		if(::lstat(it->path().c_str(), &info) != 0)
			continue;
		std::string target;
		if(S_ISLNK(info.st_mode))
			target = fs::read_symlink(it->path(), error).string();
		items[it->path().string()] = {info.st_uid, target};
	}
	return items;
}

} // namespace installedprogram_test

// Two users who share their group: the other user's library lies in that user's folder, which
// the group may write, registered by the other user's links. The user's move of it and the
// user's install of copies of it are refused, and no run of the user's adds, changes or removes
// a link in the registration folders: no link of the user's comes to name the other user's files.
TEST_F(InstalledProgramTest, ARefusedRunOfAUserLeavesAnotherUsersRegistrationsAsTheyWere)
{
	const std::string registrations = rodarid + "/KPX Sound";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	const std::string theirs = otherHome + "/Theirs";
	fs::create_directories(theirs);
	giveToUser(theirs + "/.", HelperTest::kOtherUserId);
	ASSERT_EQ(::chmod(theirs.c_str(), 0775), 0);
	const std::vector<std::string> names{"Small Piano part 0.kpxsound", "Small Piano part 1.kpxsound"};
	for(size_t i = 0; i < names.size(); i++)
		giveToUser(write(otherHome + "/given/" + names[i], containerOf(uint8(0xc1 + i), "Small Piano")),
		           HelperTest::kOtherUserId);
	ASSERT_NO_FATAL_FAILURE(runAsTheOtherUser(otherHome, {"-unattended", "-hide", "-moveto", theirs, otherHome + "/given"}));
	Outcome outcome;
	for(const std::string& name : names)
		ASSERT_EQ(::chmod((theirs + "/" + name).c_str(), 0664), 0);
	const auto before = registrationItems(registrations);
	ASSERT_EQ(before.count(registrations + "/KPX Sound - Acme Audio/" + names[0]), 1u) << programLog();

	const std::string mine = usersFolder("Mine");
	const std::string copies = usersFolder("Copies");
	for(const std::string& name : names)
	{
		fs::copy_file(theirs + "/" + name, copies + "/" + name);
		giveToUser(copies + "/" + name, kUser);
	}
	const struct
	{
		const char* what;
		std::vector<std::string> arguments;
	} runs[] = {{"move", {"-movelibrary", "Small Piano", mine}}, {"copy-install", {"-copyto", mine, copies}}};
	for(const auto& run : runs)
	{
		SCOPED_TRACE(run.what);
		std::vector<std::string> arguments{"-unattended", "-hide"};
		arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
		outcome = runInstalled(arguments, true);
		EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
		EXPECT_NE(outcome.output.find("belongs to another user"), std::string::npos) << outcome.output;
		EXPECT_EQ(registrationItems(registrations), before) << programLog();
		for(const std::string& name : names)
			EXPECT_TRUE(fs::is_regular_file(theirs + "/" + name)) << name;
	}
}

// A name is its bytes where root acts on a folder of a user's making: a container whose name
// holds percent forms of a path to another user's registered container is installed and then
// deleted under its own name, and the other user's container and every registration stay as
// they were, byte for byte.
TEST_F(InstalledProgramTest, RootActsOnAPercentNamedContainerOfAUsersAsItsBytes)
{
	const std::string registrations = rodarid + "/KPX Sound";
	const std::string otherHome = root + "/home/hb";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	giveToUser(write(otherHome + "/given/v_0000.kpxsound", containerOf(0x91, "Their Lib")), HelperTest::kOtherUserId);
	runUser = HelperTest::kOtherUserId;
	runHome = otherHome;
	const std::string theirs = otherHome + "/v";
	fs::create_directories(theirs);
	giveToUser(theirs + "/.", HelperTest::kOtherUserId);
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", theirs, otherHome + "/given"}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	runUser = kUser;
	runHome.clear();
	const std::string victim = theirs + "/v_0000.kpxsound";
	const std::string victimBytes = fileText(victim);
	const auto before = registrationItems(registrations);
	ASSERT_EQ(before.count(registrations + "/KPX Sound - Acme Audio/v_0000.kpxsound"), 1u) << programLog();

	// Below each of the user's folders the name's percent forms, decoded, lead to the other
	// user's container.
	const std::string odd = "%2e%2e%2F%2e%2e%2Fhb%2Fv%2Fv_0000.kpxsound";
	const std::string given = usersFolder("given"), installed = usersFolder("Installed");
	giveToUser(write(given + "/" + odd, containerOf(0x92, "Odd Lib")), kUser);
	const std::string oddBytes = fileText(given + "/" + odd);
	auto theOthersStayAsTheyWere = [&] {
		EXPECT_TRUE(fileText(victim) == victimBytes) << programLog();
		const auto now = registrationItems(registrations);
		for(const auto& [path, item] : before)
			EXPECT_TRUE(now.count(path) && now.at(path) == item) << path << "\n" << programLog();
	};

	outcome = runInstalled({"-unattended", "-hide", "-moveto", installed, given}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(entriesIn(installed), 1u) << programLog();
	EXPECT_TRUE(fileText(installed + "/" + odd) == oddBytes) << programLog();
	EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/KPX Sound - Acme Audio/" + odd, installed + "/" + odd)) << programLog();
	theOthersStayAsTheyWere();

	// Root's deletion of a container of its own whose name, decoded, names another beside it
	// trashes that very container and leaves the other registered.
	const std::string folder = root + "/disk/F2", odder = "%2e%2e%2Fvictim%2Fv_0000.kpxsound";
	const std::string beside = write(root + "/disk/victim/v_0000.kpxsound", containerOf(0x93, "Beside Lib"));
	write(folder + "/" + odder, containerOf(0x94, "Odder Lib"));
	outcome = runInstalled({"-unattended", "-hide", "-nocopy", folder, root + "/disk/victim"}, false);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	const std::string besideBytes = fileText(beside), odderBytes = fileText(folder + "/" + odder);
	const auto registered = registrationItems(registrations);
	outcome = runInstalled({"-unattended", "-hide", "-delete", folder + "/" + odder}, false);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(entriesIn(folder), 0u) << programLog();
	EXPECT_TRUE(fileText(trashed(odder)) == odderBytes) << programLog();
	EXPECT_TRUE(fileText(beside) == besideBytes) << programLog();
	// Its own link went with it; every other registration stays.
	auto expected = registered;
	EXPECT_EQ(expected.erase(registrations + "/KPX Sound - Acme Audio/" + odder), 1u);
	EXPECT_EQ(registrationItems(registrations), expected) << programLog();
	theOthersStayAsTheyWere();
}

// The advice of a failed move follows the cause the failing step told, whatever words the
// paths hold: a user's moves into folders of root's whose names hold the words of other causes'
// texts are refused for the user's rights, and each alert advises on the rights alone.
TEST_F(InstalledProgramTest, AFailedMovesAdviceFollowsItsCauseNotTheWordsOfItsPaths)
{
	const std::string rights = "\nMake sure that\n- all files permissions allow read and write access: the administrator "
	                           "can change the rights of a file or folder that you may not read or write.\nThen move the "
	                           "library again.";
	const std::vector<std::string> otherAdvice{"mount the volume for writing", "Make room", "Move the file in the way"};
	const char* words[] = {"Old read-only backups", "Read-only file system", "The destination cannot be written.",
	                       "Disk is full", "No space left on device", "Disk quota exceeded", "belongs to root",
	                       "belongs to another user", "already exists", "File exists", "no trash takes"};
	uint8 seed = 0x11;
	for(const char* word : words)
	{
		SCOPED_TRACE(word);
		const std::string folder = root + "/disk/" + word;
		fs::create_directories(folder);
		const std::string given = givenFolder("given-" + std::to_string(seed), seed);
		seed = uint8(seed + 2);
		Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", folder, given}, true);
		EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
		EXPECT_NE(outcome.output.find(" may not write in '" + folder + "'"), std::string::npos) << outcome.output;
		EXPECT_NE(outcome.output.find(rights), std::string::npos) << outcome.output;
		for(const std::string& advice : otherAdvice)
			EXPECT_EQ(outcome.output.find(advice), std::string::npos) << outcome.output;
	}
}

// A move that finds no free name beside the file in its way (a shared folder whose path leaves room
// for the container's own name alone): the advice asks root to move that file elsewhere, and a
// user only when the file is the user's own, never another user's, which is that user's to move.
TEST_F(InstalledProgramTest, TheAdviceOfAMoveWithoutAFreeNameAsksNobodyToMoveAnotherUsersFile)
{
	const std::string inTheWay = "\nMove the file in the way elsewhere.";
	const std::string far = Testing::pathOfLength(root + "/far", PATH_MAX - 1 - 16, "F");
	fs::create_directories(far);
	ASSERT_EQ(::chmod(far.c_str(), 01777), 0);
	const struct
	{
		const char* who;
		bool asUser;
		uid_t fileOwner;
		bool advised;
	} cases[] = {{"the user beside another user's file", true, HelperTest::kOtherUserId, false},
	             {"the user beside a file of the user's", true, kUser, true},
	             {"root beside a user's file", false, HelperTest::kOtherUserId, true}};
	uint8 guid = 0x31;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.who);
		const std::string name = "way_" + std::to_string(guid) + ".kpxsound";
		ASSERT_EQ((far + "/" + name).size(), size_t(PATH_MAX - 1));
		HelperTest::writeFile(far + "/" + name, "somebody's");
		ASSERT_EQ(::lchown((far + "/" + name).c_str(), c.fileOwner, HelperTest::kUserGroup), 0);
		const std::string given = (c.asUser ? userHome : root + "/disk") + "/way-" + std::to_string(guid);
		const std::string source = write(given + "/" + name, containerOf(guid++, "Way Lib"));
		if(c.asUser)
			giveToUser(source, kUser);
		const Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", far, given}, c.asUser);
		EXPECT_EQ(outcome.status, 1) << outcome.output;
		EXPECT_NE(outcome.output.find("no free name beside it fits!"), std::string::npos) << outcome.output;
		EXPECT_EQ(outcome.output.find(inTheWay) != std::string::npos, c.advised) << outcome.output;
		EXPECT_EQ(fileText(far + "/" + name), "somebody's");
		EXPECT_TRUE(fs::is_regular_file(source));
	}
}

// On an X server (the GUI deletion test runs this one there) the user's window offers on the
// lines of root's and another user's libraries in the default folder no Move and no Delete (their
// tooltips say whose the library is): clicks on them open nothing, while the user's own line
// still opens its Move dialog.
TEST_F(InstalledProgramTest, AUsersWindowOffersNoMoveOrDeleteOfLibrariesOfOthersInTheDefaultFolder)
{
	const std::string screenshots = screenshotFolder();
	if(screenshots.empty())
		GTEST_SKIP() << "no X server: the GUI deletion test runs this one on its own";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	for(size_t i = 0; i < 2; i++)
	{
		write(root + "/given-roots/roots" + std::to_string(i) + ".kpxsound", containerOf(uint8(0xe1 + i), "Roots Lib"));
		giveToUser(write(otherHome + "/given/others" + std::to_string(i) + ".kpxsound", containerOf(uint8(0xe5 + i), "Others Lib")),
		           HelperTest::kOtherUserId);
		giveToUser(write(userHome + "/given/users" + std::to_string(i) + ".kpxsound", containerOf(uint8(0xe9 + i), "Users Lib")),
		           kUser);
	}
	Outcome outcome = runInstalled({"-unattended", "-hide", "-moveto", "default", root + "/given-roots"}, false);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	ASSERT_NO_FATAL_FAILURE(runAsTheOtherUser(otherHome, {"-unattended", "-hide", "-moveto", "default", otherHome + "/given"}));
	const std::string mine = usersFolder("Mine");
	outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, userHome + "/given"}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();

	const std::string displayVariable = std::string("DISPLAY=") + std::getenv("DISPLAY");
	const std::vector<std::string> onTheDisplay{displayVariable, "GDK_BACKEND=x11", "GTK_THEME=Adwaita", "NO_AT_BRIDGE=1",
	                                            "GTK_USE_PORTAL=0"};
	const std::string answer = root + "/probe-answer";
	auto shot = [&](const std::string& name) { return screenshots + "/shelfwright-others-" + name + ".png"; };
	// The lines by name, 72 apart from 92 below the window's top: Others Lib, Roots Lib, Users
	// Lib; Move 284 left of the window's right, Delete 216.
	pid_t program = start({}, true, std::string(), onTheDisplay);
	ASSERT_GT(program, 0);
	// The buttons' faces, by a pixel of each in its upper part, before the pointer is over one: the
	// others' lines show theirs insensitive, unlike the user's own.
	std::vector<std::string> looks;
	for(const char* x : {"-300", "-232"})
		for(const char* y : {"82", "154", "226"})
			looks.insert(looks.end(), {"--pixel", x, y});
	looks.insert(looks.end(), {"--pixel", "500", "350", "--hover", "-284", "92", "--wait", "1500", "--keep"});
	EXPECT_EQ(probeWindow("Shelfwright", shot("lines"), looks, answer), 0) << fileText(answer) << programLog();
	const std::string pixels = fileText(answer);
	auto face = [&](const char* x, const char* y) {
		const std::string key = std::string("pixel ") + x + " " + y + " ";
		const size_t at = pixels.find(key);
		return at == std::string::npos ? std::string() : pixels.substr(at + key.size(), 6);
	};
	for(const char* x : {"-300", "-232"})
	{
		SCOPED_TRACE(x);
		ASSERT_FALSE(face(x, "226").empty()) << pixels;
		EXPECT_NE(face(x, "82"), face(x, "226")) << "another user's line offers what the user's own does\n" << pixels;
		EXPECT_NE(face(x, "154"), face(x, "226")) << "root's line offers what the user's own does\n" << pixels;
	}
	// The others' buttons take no click, no focus and no key: a click on one shows no focus ring
	// beside it (2 left of its face), and Space and Return then open nothing, with the focus on no
	// button yet: the list's ground in the window's middle, where a dialog or an alert would stand,
	// stays as it was, and nothing was moved or deleted.
	const struct
	{
		const char* name;
		const char* x;
		const char* y;
		const char* ring;
	} others[] = {{"others-move", "-284", "92", "-310"},
	              {"others-delete", "-216", "92", "-242"},
	              {"roots-move", "-284", "164", "-310"},
	              {"roots-delete", "-216", "164", "-242"}};
	const std::regex focusColour("pixel -?[0-9]+ -?[0-9]+ 2[EF]6[EF][CD][0-9A-F]");
	auto middle = [&] {
		const std::string key = "pixel 500 350 ";
		const std::string seen = fileText(answer);
		const size_t at = seen.find(key);
		return at == std::string::npos ? std::string() : seen.substr(at + key.size(), 6);
	};
	const std::string ground = face("500", "350");
	ASSERT_FALSE(ground.empty()) << pixels;
	const char* before = "lines";
	for(const auto& button : others)
	{
		SCOPED_TRACE(button.name);
		EXPECT_EQ(probeWindow("Shelfwright", shot(std::string("before-") + button.name),
		                      {"--at-once", "--pixel", "500", "350", "--click", button.x, button.y, "--wait", "500", "--keep"},
		                      answer),
		          0)
		    << programLog();
		EXPECT_EQ(middle(), ground) << "the keys on the insensitive button before " << button.name << " (after " << before
		                            << ") opened a dialog or an alert";
		const std::string ringY = std::to_string(std::atoi(button.y) - 1);
		EXPECT_EQ(probeWindow("Shelfwright", shot(std::string("clicked-") + button.name),
		                      {"--at-once", "--pixel", button.ring, ringY, "--key", "space", "--wait", "500", "--key", "Return",
		                       "--wait", "500", "--keep"},
		                      answer),
		          0)
		    << programLog();
		EXPECT_FALSE(std::regex_search(fileText(answer), focusColour))
		    << "the click gave the insensitive button the focus\n"
		    << fileText(answer);
		before = button.name;
	}
	for(const char* act : {"moveKPXSound", "removeFile", "deleteLibrary", "delete KPXSound"})
		EXPECT_EQ(programLog().find(act), std::string::npos) << act << "\n" << programLog();
	// The user's own line's Move opens its dialog.
	EXPECT_EQ(probeWindow("Shelfwright", shot("tooltip"), {"--click", "-284", "236", "--keep"}, answer), 0)
	    << fileText(answer) << programLog();
	EXPECT_EQ(probeWindow("Move Libraries", shot("own-move"), {"--escape", "--gone"}, answer), 0) << programLog();
	EXPECT_EQ(probeWindow("Shelfwright", shot("after"), {"--at-once", "--pixel", "500", "350", "--wait", "500", "--gone"}, answer), 0)
	    << programLog();
	EXPECT_EQ(middle(), ground) << "the Move dialog's Escape left a dialog or an alert";
	outcome = finishProgram(program, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	EXPECT_EQ(outcome.output.find("cannot be"), std::string::npos) << outcome.output;
}

// On an X server (the GUI deletion test runs this one there) the user's Delete, then Unregister,
// of another user's library in that user's folder: the other user's links stay, and an alert says
// that the library could not be unregistered and whose the link is.
TEST_F(InstalledProgramTest, AUsersUnregisterInTheWindowOfAnotherUsersLibrarySaysWhoseItIs)
{
	const std::string screenshots = screenshotFolder();
	if(screenshots.empty())
		GTEST_SKIP() << "no X server: the GUI deletion test runs this one on its own";
	const std::string registrations = rodarid + "/KPX Sound";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	const std::string theirs = otherHome + "/Theirs";
	fs::create_directories(theirs);
	giveToUser(theirs + "/.", HelperTest::kOtherUserId);
	for(size_t i = 0; i < 2; i++)
		giveToUser(write(otherHome + "/given/Strings-" + std::to_string(i) + ".kpxsound", containerOf(uint8(0xd1 + i), "Their Strings")),
		           HelperTest::kOtherUserId);
	ASSERT_NO_FATAL_FAILURE(runAsTheOtherUser(otherHome, {"-unattended", "-hide", "-moveto", theirs, otherHome + "/given"}));
	Outcome outcome;
	const auto before = registrationItems(registrations);

	const std::string displayVariable = std::string("DISPLAY=") + std::getenv("DISPLAY");
	const std::vector<std::string> onTheDisplay{displayVariable, "GDK_BACKEND=x11", "GTK_THEME=Adwaita", "NO_AT_BRIDGE=1",
	                                            "GTK_USE_PORTAL=0"};
	const std::string answer = root + "/probe-answer";
	auto shot = [&](const std::string& name) { return screenshots + "/shelfwright-unregister-" + name + ".png"; };
	// The other user's files are not the user's to write, though the two share a group: the
	// question offers no trash, and its second button, "Unregister", is one Tab from the first.
	// A question that offered "To Trash" for files the user may not write would have it there.
	const std::vector<std::string> deleteLine{"--click", "-216", "92", "--keep"};
	const std::vector<std::string> unregister{"--key", "Tab", "--wait", "200", "--key", "space", "--gone"};
	pid_t program = start({}, true, std::string(), onTheDisplay);
	ASSERT_GT(program, 0);
	EXPECT_EQ(probeWindow("Shelfwright", shot("window"), deleteLine, answer), 0) << fileText(answer) << programLog();
	EXPECT_EQ(probeWindow("Warning", shot("question"), unregister, answer), 0) << fileText(answer) << programLog();
	EXPECT_EQ(probeWindow("Error", shot("refused"), {"--key", "space", "--gone"}, answer), 0)
	    << "no alert of the refused unregistration\n"
	    << programLog();
	EXPECT_EQ(probeWindow("Shelfwright", shot("kept"), {"--wait", "500", "--gone"}, answer), 0) << programLog();
	outcome = finishProgram(program, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 0) << outcome.output;
	const std::string log = programLog();
	EXPECT_NE(log.find("deleteLibrary FAILED: Their Strings could not be unregistered:\\n'" + registrations +
	                   "/KPX Sound - Acme Audio/Strings-"),
	          std::string::npos)
	    << log;
	EXPECT_NE(log.find(".kpxsound' belongs to another user."), std::string::npos) << log;
	EXPECT_EQ(registrationItems(registrations), before) << log;
}

} // namespace Quillmark::ProgramRunTesting

namespace Quillmark::ProgramRunTesting {

namespace installedprogram_test {

// What the probe said of a window: its size, its place and the screen's size (with --place),
// and the pixels asked for.
struct Seen
{
	int status = -1;
	int width = 0, height = 0, x = 0, y = 0, screenWidth = 0, screenHeight = 0;
	std::map<std::pair<int, int>, std::string> pixels;

	explicit Seen(const Outcome& probe) : status(probe.status)
	{
		std::istringstream lines(probe.output);
		for(std::string line; std::getline(lines, line);)
		{
			std::istringstream fields(line);
			std::string word;
			fields >> word;
			if(word == "size")
				fields >> width >> height;
			else if(word == "place")
				fields >> x >> y >> screenWidth >> screenHeight;
			else if(int px = 0, py = 0; word == "pixel" && fields >> px >> py)
				fields >> pixels[{px, py}];
		}
	}
	// Wholly on the screen, its frame's title bar above it included.
	bool onTheScreen() const
	{
		return screenWidth > 0 && x >= 0 && y >= 16 && x + width <= screenWidth && y + height <= screenHeight;
	}
	std::string describe() const
	{
		return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(x) + "," + std::to_string(y) +
		       " on " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
	}
};

// The pixels in which two views of a window differ: their number and the first one.
std::string differing(const Seen& one, const Seen& other)
{
	size_t count = 0;
	std::string first;
	for(const auto& [where, colour] : one.pixels)
	{
		auto found = other.pixels.find(where);
		if((found == other.pixels.end() || found->second != colour) && count++ == 0)
			first = " first at " + std::to_string(where.first) + "," + std::to_string(where.second);
	}
	return std::to_string(count) + first;
}

} // namespace installedprogram_test

namespace installedprogram_test {

class InstalledAlertsTest : public InstalledProgramTest
{
protected:
	// The environment of a run on the test's X server, with the settings given.
	static std::vector<std::string> onTheDisplay(const std::vector<std::string>& more = {})
	{
		std::vector<std::string> settings{std::string("DISPLAY=") + std::getenv("DISPLAY"), "GDK_BACKEND=x11",
		                                  "GTK_THEME=Adwaita", "NO_AT_BRIDGE=1", "GTK_USE_PORTAL=0"};
		settings.insert(settings.end(), more.begin(), more.end());
		return settings;
	}
	// Containers of one library in a folder, made the user's when asked; their paths.
	std::vector<std::string> containersIn(const std::string& folder, int count, uint8 guid, const std::string& library,
	                                      bool users)
	{
		std::vector<std::string> files;
		for(int i = 0; i < count; i++)
		{
			LibraryFixtures::SoundContainer container = containerOf(guid, library);
			container.serial = uint32(i + 1);
			files.push_back(write(folder + "/part " + std::to_string(100 + i) + ".kpxsound", container));
			if(users)
				giveToUser(files.back(), kUser);
		}
		return files;
	}
	// The probe on a window of the program, its screenshot kept under the name.
	Seen look(const std::string& title, const std::string& name, const std::vector<std::string>& actions)
	{
		std::vector<std::string> arguments{title, screenshotFolder() + "/shelfwright-alerts-" + name + ".png"};
		arguments.insert(arguments.end(), actions.begin(), actions.end());
		return Seen(runProgram(SHELFWRIGHT_GUI_PROBE, arguments, root + "/probe-answer", nullptr, -1, true));
	}
	// The registration folder read-only for the helper too: false (the test is skipped) where the
	// system gives no private mount namespace.
	bool readOnlyRegistrations()
	{
		readOnly.emplace(registrationFolder());
		if(!readOnly->mounted)
			return false;
		restartLauncher({});
		return !HasFatalFailure();
	}

	std::optional<ReadOnlyRegistrations> readOnly;
};

} // namespace installedprogram_test

// On an X server (the GUI alerts test runs this one there) a stop signal ends a window run
// within a moment whatever alert it shows, as a stopped run: SIGTERM while the report alert of a
// registration that the read-only registration folder refuses waits, or the alert of a move
// that could not register its containers, for a user and for root. Nothing is lost: every
// container lies whole where it was given.
TEST_F(InstalledAlertsTest, AStopSignalEndsAWindowRunWhateverAlertItShows)
{
	if(screenshotFolder().empty())
		GTEST_SKIP() << "no X server: the GUI alerts test runs this one on its own";
	if(!readOnlyRegistrations())
		GTEST_SKIP() << "no private mount namespace with a read-only volume: " << std::strerror(errno);
	const struct
	{
		const char* name;
		bool asUser;
		std::vector<std::string> arguments;
	} runs[] = {{"users-report", true, {"-unattended", "-autoclose", "-nocopy"}},
	            {"users-failed-move", true, {"-unattended", "-autoclose", "-moveto", "default"}},
	            {"roots-report", false, {"-unattended", "-autoclose", "-nocopy"}}};
	uint8 guid = 0x41;
	for(const auto& run : runs)
	{
		SCOPED_TRACE(run.name);
		const std::string given = (run.asUser ? userHome : root) + "/given-" + run.name;
		const std::vector<std::string> files = containersIn(given, 3, guid++, std::string("Stopped ") + run.name, run.asUser);
		std::map<std::string, std::string> bytes;
		for(const std::string& file : files)
			bytes[file] = LibraryFixtures::readBytes(file);
		std::vector<std::string> arguments = run.arguments;
		arguments.push_back(given);
		const pid_t program = start(arguments, run.asUser, std::string(), onTheDisplay());
		ASSERT_GT(program, 0);
		const Seen alert = look("Error", std::string("stopped-") + run.name, {"--keep"});
		EXPECT_EQ(alert.status, 0) << "the run showed no alert\n" << programLog();
		const auto stopped = std::chrono::steady_clock::now();
		::kill(program, SIGTERM);
		const Outcome outcome = finishProgram(program, root + "/program-output", true);
		const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
		EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
		EXPECT_NE(outcome.output.find("Shelfwright: Stopped by signal 15"), std::string::npos) << outcome.output;
		EXPECT_LT(took, 10.0) << "the stop took its time while the alert waited";
		for(const auto& [file, content] : bytes)
			EXPECT_EQ(LibraryFixtures::readBytes(file), content) << file << "\n" << programLog();
	}
}

// On an X server (the GUI alerts test runs this one there) the user's Resolve, with "Unregister
// containers that are missing" ticked, over two dangling links of another user's and one of the
// user's own in the maker's registration folder: the user's link goes, the other user's stay, and
// an alert says which stayed and why.
TEST_F(InstalledAlertsTest, ResolvesUnregisteringSaysWhichLinksStayedAndWhy)
{
	if(screenshotFolder().empty())
		GTEST_SKIP() << "no X server: the GUI alerts test runs this one on its own";
	const std::string registrations = rodarid + "/KPX Sound";
	const std::string otherHome = root + "/home/other";
	fs::create_directories(otherHome);
	ASSERT_EQ(::chown(otherHome.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
	const std::string theirs = otherHome + "/Theirs";
	fs::create_directories(theirs);
	giveToUser(theirs + "/.", HelperTest::kOtherUserId);
	for(size_t i = 0; i < 2; i++)
		giveToUser(write(otherHome + "/given/Gone-" + std::to_string(i) + ".kpxsound", containerOf(uint8(0xb1 + i), "Their Gone")),
		           HelperTest::kOtherUserId);
	ASSERT_NO_FATAL_FAILURE(runAsTheOtherUser(otherHome, {"-unattended", "-hide", "-moveto", theirs, otherHome + "/given"}));
	Outcome outcome;
	const std::string mine = usersFolder("Mine");
	giveToUser(write(userHome + "/given/Mine-0.kpxsound", containerOf(0xb5, "My Gone")), kUser);
	outcome = runInstalled({"-unattended", "-hide", "-moveto", mine, userHome + "/given"}, true);
	ASSERT_EQ(outcome.status, 0) << outcome.output << programLog();
	// The containers go; their links stay behind, dangling.
	for(const std::string& gone : {theirs + "/Gone-0.kpxsound", theirs + "/Gone-1.kpxsound", mine + "/Mine-0.kpxsound"})
		ASSERT_TRUE(fs::remove(gone)) << gone;
	const std::string folder = registrations + "/KPX Sound - Acme Audio";
	std::vector<std::string> theirLinks, myLinks;
	for(const auto& [path, item] : registrationItems(registrations))
		if(!item.second.empty())
			(item.first == kUser ? myLinks : theirLinks).push_back(path);
	ASSERT_EQ(theirLinks.size(), 2u) << programLog();
	ASSERT_EQ(myLinks.size(), 1u) << programLog();

	const pid_t program = start({}, true, std::string(), onTheDisplay());
	ASSERT_GT(program, 0);
	// "Resolve…" in the footer, then the dialog's OK at its bottom right.
	EXPECT_EQ(look("Shelfwright", "resolve-window", {"--wait", "1500", "--click", "-145", "686", "--keep"}).status, 0)
	    << programLog();
	EXPECT_EQ(look("Resolve Issues", "resolve-dialog", {"--click", "-49", "641", "--gone"}).status, 0) << programLog();
	const Seen told = look("Error", "resolve-stayed", {"--place", "--key", "Return", "--gone"});
	EXPECT_EQ(told.status, 0) << "no alert said what stayed\n" << programLog();
	EXPECT_TRUE(told.onTheScreen()) << told.describe();
	EXPECT_EQ(look("Shelfwright", "resolve-after", {"--wait", "500", "--gone"}).status, 0) << programLog();
	outcome = finishProgram(program, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();

	const std::string log = programLog();
	EXPECT_NE(log.find("Resolve: 2 of 3 links of missing KPX Sounds could not be unregistered."), std::string::npos) << log;
	for(const std::string& link : theirLinks)
	{
		EXPECT_TRUE(fs::is_symlink(link)) << link;
		EXPECT_NE(log.find("'" + link + "' belongs to another user"), std::string::npos) << link << "\n" << log;
	}
	EXPECT_FALSE(fs::is_symlink(myLinks[0])) << "the user's own dangling link stayed\n" << log;
}

// On an X server (the GUI alerts test runs this one there, on a screen of 1366 x 768): a hidden
// run's report alert of 70 containers that the read-only registration folder refuses is the
// window run's alert, pixel for pixel: sized against the screen it is shown on, its list
// scrolling within it, drawn at the screen's scale, wholly on the screen with its buttons, at
// GDK_SCALE 1 and 2.
TEST_F(InstalledAlertsTest, AHiddenRunsReportAlertFitsTheScreenAtItsScale)
{
	if(screenshotFolder().empty())
		GTEST_SKIP() << "no X server: the GUI alerts test runs this one on its own";
	if(!readOnlyRegistrations())
		GTEST_SKIP() << "no private mount namespace with a read-only volume: " << std::strerror(errno);
	const std::string given = userHome + "/given";
	const std::vector<std::string> files = containersIn(given, 70, 0x61, "Given Strings", true);
	// The alert's client area, every tenth pixel of the screen's width and height.
	std::vector<std::string> grid{"--place"};
	for(int y = 0; y < 768; y += 10)
		for(int x = 0; x < 1366; x += 10)
			grid.insert(grid.end(), {"--pixel", std::to_string(x), std::to_string(y)});
	grid.insert(grid.end(), {"--key", "Return", "--gone"});
	for(const char* scale : {"1", "2"})
	{
		SCOPED_TRACE(std::string("GDK_SCALE ") + scale);
		std::map<std::string, Seen> seen;
		for(const char* run : {"window", "hidden"})
		{
			const bool hidden = std::string(run) == "hidden";
			const pid_t program = start({"-unattended", hidden ? "-hide" : "-autoclose", "-nocopy", given}, true, std::string(),
			                            onTheDisplay({std::string("GDK_SCALE=") + scale}));
			ASSERT_GT(program, 0);
			seen.emplace(run, look("Error", std::string("report-") + run + "-" + scale, grid));
			const Outcome outcome = finishProgram(program, root + "/program-output", true);
			EXPECT_EQ(seen.at(run).status, 0) << run << ": no report alert\n" << programLog();
			EXPECT_EQ(outcome.status, 1) << run << "\n" << outcome.output << programLog();
			EXPECT_TRUE(seen.at(run).onTheScreen()) << run << ": " << seen.at(run).describe();
		}
		const Seen& window = seen.at("window");
		const Seen& hidden = seen.at("hidden");
		EXPECT_EQ(hidden.width, window.width) << hidden.describe() << " against " << window.describe();
		EXPECT_EQ(hidden.height, window.height) << hidden.describe() << " against " << window.describe();
		EXPECT_EQ(differing(window, hidden), "0") << "the hidden run's alert differs from the window's";
	}
	for(const std::string& file : files)
		EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

// On an X server (the GUI alerts test runs this one there): a run's report alert closed with
// Escape or by the window manager's close ends the run without a GTK warning, hidden or not.
TEST_F(InstalledAlertsTest, AHiddenRunsAlertClosedByEscapeOrTheWindowManagerWarnsOfNothing)
{
	if(screenshotFolder().empty())
		GTEST_SKIP() << "no X server: the GUI alerts test runs this one on its own";
	if(!readOnlyRegistrations())
		GTEST_SKIP() << "no private mount namespace with a read-only volume: " << std::strerror(errno);
	const std::string given = userHome + "/given";
	containersIn(given, 3, 0x71, "Closed Strings", true);
	const struct
	{
		const char* name;
		const char* run;
		std::vector<std::string> closing;
	} closes[] = {{"hidden-escape", "-hide", {"--escape", "--gone"}},
	              {"hidden-window-manager", "-hide", {"--gone"}},
	              {"window-escape", "-autoclose", {"--escape", "--gone"}},
	              {"window-window-manager", "-autoclose", {"--gone"}}};
	for(const auto& close : closes)
	{
		SCOPED_TRACE(close.name);
		const pid_t program = start({"-unattended", close.run, "-nocopy", given}, true, std::string(), onTheDisplay());
		ASSERT_GT(program, 0);
		EXPECT_EQ(look("Error", std::string("closed-") + close.name, close.closing).status, 0) << programLog();
		const Outcome outcome = finishProgram(program, root + "/program-output", true);
		EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
		for(const char* warning : {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-CRITICAL", "GLib-GObject-CRITICAL", "GLib-WARNING"})
			EXPECT_EQ(outcome.output.find(warning), std::string::npos) << outcome.output;
	}
}

} // namespace Quillmark::ProgramRunTesting

namespace Quillmark::ProgramRunTesting {

namespace installedprogram_test {

// The installation as the tests of its repair see it: the launcher runs the installed helper, the
// root folder's group is the callers' group (which -installHelper hands the install step under a
// root of its own), and the runs that must succeed afterwards.
class InstallationRepairTest : public InstalledProgramTest
{
protected:
	void SetUp() override
	{
		InstalledProgramTest::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		ASSERT_EQ(::chown(root.c_str(), 0, HelperTest::applicationGroup()), 0);
		helperProgram = installedHelper();
		restartLauncher({});
	}

	std::string tools() const { return root + "/Library/PrivilegedHelperTools/"; }
	std::string installedHelper() const { return tools() + "com.quillmark.CarvelLibraryInstallerHelper"; }
	std::string bundleLauncher() const
	{
		return fs::path(program).parent_path().parent_path().string() + "/Library/LaunchServices/CarvelLibraryInstallerHelperLauncher";
	}
	// The install step's arguments as -installHelper gives them under this root.
	std::vector<std::string> installArguments() const
	{
		return {"--install", program, "--root", root, "--group", std::to_string(HelperTest::applicationGroup())};
	}

	// Puts a changed copy of the program in its place by rename, as a package update does: with
	// the mode and group of the installation (a package that carries them), or as a plain
	// package leaves it, root's and without the bit.
	void replaceProgram(const std::string& change, bool keepsMode)
	{
		const std::string next = program + ".new";
		fs::copy_file(program, next, fs::copy_options::overwrite_existing);
		std::ofstream(next, std::ios::binary | std::ios::app) << change;
		ASSERT_EQ(::chown(next.c_str(), 0, keepsMode ? HelperTest::applicationGroup() : 0), 0);
		ASSERT_EQ(::chmod(next.c_str(), keepsMode ? 02755 : 0755), 0);
		ASSERT_EQ(::rename(next.c_str(), program.c_str()), 0);
	}

	// Root's -installHelper, which must succeed and leave the program installed as the install
	// step makes it, with nothing of an install step cut short beside its files.
	void installHelperAsRoot()
	{
		const Outcome install = runInstalled({"-installHelper"}, false);
		EXPECT_EQ(install.status, 0) << install.output << programLog() << helperLog();
		EXPECT_NE(install.output.find("Install Helper success."), std::string::npos) << install.output;
		for(const std::string& folder : {tools(), root + "/etc/systemd/system", fs::path(program).parent_path().string()})
			for(const auto& entry : fs::directory_iterator(folder))
				EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path() << " is left";
		struct stat info;
		ASSERT_EQ(::stat(program.c_str(), &info), 0);
		EXPECT_EQ(info.st_uid, 0u);
		EXPECT_EQ(info.st_gid, HelperTest::applicationGroup());
		EXPECT_EQ(info.st_mode & 07777, 02755u);
	}

	// A user's move of a library of theirs into a folder of theirs, and root's move of a library
	// of root's: both must succeed.
	void expectUsersAndRootsMoves(const std::string& tag, uint8 seed)
	{
		const std::string given = givenFolder("given-" + tag, seed), mine = usersFolder("Mine-" + tag);
		Outcome moved = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
		EXPECT_EQ(moved.status, 0) << moved.output << programLog() << helperLog();
		EXPECT_EQ(entriesIn(mine), 2u) << moved.output;
		const std::string roots = root + "/roots-" + tag, destination = root + "/disk/Moved-" + tag;
		write(roots + "/part.kpxsound", containerOf(uint8(seed + 2), "Roots " + tag));
		moved = runInstalled({"-unattended", "-hide", "-moveto", destination, roots}, false);
		EXPECT_EQ(moved.status, 0) << moved.output << programLog() << helperLog();
		EXPECT_EQ(entriesIn(destination), 1u) << moved.output;
	}

	// Runs the install step as -installHelper runs it, traced, and kills it as it enters its
	// stop-th write (a rename, or a change of the program's owner or mode), before the write is
	// made; false when the step ended before that write (it did everything then).
	bool installKilledAtWrite(int stop)
	{
		const std::string launcherPath = bundleLauncher();
		const std::vector<std::string> arguments = installArguments();
		const pid_t child = ::fork();
		if(child == 0)
		{
			std::vector<char*> argv{const_cast<char*>(launcherPath.c_str())};
			for(const std::string& argument : arguments)
				argv.push_back(const_cast<char*>(argument.c_str()));
			argv.push_back(nullptr);
			// A leak checker cannot stop the world of a process that is already traced.
			::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
			::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
			::raise(SIGSTOP);
			::execv(launcherPath.c_str(), argv.data());
			::_exit(127);
		}
		int status = 0;
		EXPECT_EQ(::waitpid(child, &status, 0), child);
		::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(long(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
		auto programsDescriptor = [&](uint64_t fd) {
			std::error_code error;
			return fs::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), error).string() == program;
		};
		int writes = 0;
		int signal = 0;
		for(;;)
		{
			::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(signal)));
			if(::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
			{
				EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the install step ended with " << status;
				return false;
			}
			signal = 0;
			if(WSTOPSIG(status) != (SIGTRAP | 0x80))
			{
				// The trap after the exec is the tracer's; any other signal is the step's own.
				signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
				continue;
			}
			__ptrace_syscall_info call{};
			if(::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof call), &call) <= 0 ||
			   call.op != PTRACE_SYSCALL_INFO_ENTRY)
				continue;
			const uint64_t number = call.entry.nr;
			const bool write = number == SYS_rename || number == SYS_renameat || number == SYS_renameat2 ||
			                   ((number == SYS_fchown || number == SYS_fchmod) && programsDescriptor(call.entry.args[0]));
			if(write && ++writes == stop)
			{
				::kill(child, SIGKILL);
				::waitpid(child, &status, 0);
				return true;
			}
		}
	}
};

} // namespace installedprogram_test

// An administrator's upgrade from the earlier version's installation: a changed program is put
// in place as a plain package leaves it, and its install step, as -installHelper runs it, is
// killed as it enters each of its writes in turn (a power cut, an OOM kill). Whatever that step
// left, root's -installHelper mends the installation, and a user's and root's moves succeed.
TEST_F(InstallationRepairTest, AnInstallStepKilledAtAnyOfItsWritesIsMendedByInstallHelper)
{
	int stop = 1;
	for(;; stop++)
	{
		SCOPED_TRACE("the install step killed at its write " + std::to_string(stop));
		// The earlier version's helper, and the program the package put in place.
		const std::string earlier = installedHelper() + ".earlier";
		installProgram(earlier, HELPER_OF_ANOTHER_VERSION);
		ASSERT_EQ(::rename(earlier.c_str(), installedHelper().c_str()), 0);
		replaceProgram("upgrade " + std::to_string(stop), false);
		ASSERT_FALSE(HasFatalFailure());
		if(!installKilledAtWrite(stop))
			break;
		installHelperAsRoot();
		expectUsersAndRootsMoves("cut-" + std::to_string(stop), uint8(0x20 + 4 * stop));
		if(HasFailure())
			break;
	}
	// Both records, the program's owner and mode, the helper, the launcher and both units.
	EXPECT_GE(stop, 9) << "the install step made fewer writes than it has to make";
}

// A package update renames a changed copy of the installed program into its place while the helper
// runs: the record names the program it replaced. Every run, a user's and root's, is refused and
// says so with what mends it, rather than wait for an answer that never comes; root's
// -installHelper records the program again, and the runs move as before. A package that leaves
// the program without its bit is named as well.
TEST_F(InstallationRepairTest, AProgramReplacedByAPackageIsNamedByEveryRunAndRecordedAgain)
{
	const std::string notNamed = "The installation does not name this program: run -installHelper as root.";
	const std::string withoutGroup =
	    "The installation does not give this program the group of the helper's callers: run -installHelper as root.";
	const struct
	{
		bool keepsMode;
		std::string usersRefusal;
	} cases[] = {{true, notNamed}, {false, withoutGroup}};
	uint8 seed = 0x91;
	const fs::path image = fs::path(program).parent_path() / "ShelfwrightWindow";
	const fs::path kept = image.string() + ".kept";
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.keepsMode ? "the package keeps the program's mode" : "the package leaves a plain program");
		// A user's window keeps a session with the helper while the package replaces the program:
		// the window process is a client of the gate's channel.
		ASSERT_EQ(::rename(image.c_str(), kept.c_str()), 0);
		fs::copy_file(GATE_CHANNEL_CLIENT, image);
		outputFile = root + "/holder-output";
		fs::remove(outputFile);
		// It asks until the test ends it, however long the replacements take.
		const pid_t holder = start({"versions", root + "/never-made"}, true);
		outputFile.clear();
		StateWait::waitUntil([&] { return fileText(root + "/holder-output").find("version 1 14\n") != std::string::npos; },
		                     std::chrono::milliseconds(20));
		fs::remove(image);
		ASSERT_EQ(::rename(kept.c_str(), image.c_str()), 0);
		ASSERT_NE(fileText(root + "/holder-output").find("version 1 14\n"), std::string::npos) << fileText(root + "/holder-output");
		replaceProgram(c.keepsMode ? "kept" : "plain", c.keepsMode);
		ASSERT_EQ(::waitpid(holder, nullptr, WNOHANG), 0) << "the helper serves the window as the program is replaced";
		for(const bool asUser : {true, false})
		{
			const std::string given = asUser ? givenFolder("refused-" + std::to_string(seed), seed) : root + "/refused";
			if(!asUser)
				write(given + "/part.kpxsound", containerOf(seed, "Refused"));
			const std::string destination = asUser ? usersFolder("Nowhere-" + std::to_string(seed)) : root + "/disk/Nowhere";
			seed = uint8(seed + 3);
			const Outcome refused = runInstalled({"-unattended", "-hide", "-moveto", destination, given}, asUser);
			EXPECT_EQ(refused.status, 1) << refused.output;
			EXPECT_NE(refused.output.find("The privileged helper refuses this program!\n\n" + (asUser ? c.usersRefusal : notNamed)),
			          std::string::npos)
			    << (asUser ? "the user's run: " : "root's run: ") << refused.output << programLog();
			// It names the program and the command that records it again.
			EXPECT_NE(refused.output.find(".\n\nThis program: " + program + "\nAs root: SHELFWRIGHT_ROOT=" + root + " " + program +
			                              " -installHelper"),
			          std::string::npos)
			    << refused.output;
			EXPECT_EQ(refused.output.find("does not answer"), std::string::npos) << refused.output;
			EXPECT_EQ(entriesIn(destination), 0u);
		}
		installHelperAsRoot();
		expectUsersAndRootsMoves(c.keepsMode ? "kept" : "plain", seed);
		seed = uint8(seed + 4);
		::kill(holder, SIGKILL);
		finishProgram(holder, root + "/holder-output", true);
	}
}

// An earlier installation's service ran the helper itself, so that the next helper could not start
// beside one that gives way, or ran the launcher without the service's limits. Although the helper
// answers as required, root's -installHelper installs again, and the service then runs the
// launcher within the limits.
TEST_F(InstallationRepairTest, AnEarlierInstallationsServiceIsWrittenAnewByInstallHelper)
{
	const std::string service = root + "/etc/systemd/system/com.quillmark.CarvelLibraryInstallerHelper.service";
	const std::string current = fileText(service);
	const std::string runsTheLauncher = "\nExecStart=" + tools() + "CarvelLibraryInstallerHelperLauncher\n";
	ASSERT_NE(current.find(runsTheLauncher), std::string::npos) << current;
	std::string runsTheHelper = current;
	runsTheHelper.replace(runsTheHelper.find(runsTheLauncher), runsTheLauncher.size(), "\nExecStart=" + installedHelper() + "\n");
	std::string withoutLimits = current;
	for(const std::string& line : HelperServiceLimits::lines())
	{
		const size_t at = withoutLimits.find("\n" + line + "\n");
		ASSERT_NE(at, std::string::npos) << line << " is not in\n" << current;
		withoutLimits.erase(at + 1, line.size() + 1);
	}
	const struct
	{
		const char* what;
		std::string earlier;
		std::string logged;
	} cases[] = {
	    {"a service that runs the helper itself", runsTheHelper, service + " does not run the launcher"},
	    {"a service without the limits", withoutLimits, service + " lacks the service's limit CapabilityBoundingSet="},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::ofstream(service, std::ios::binary | std::ios::trunc) << c.earlier;
		const int logged = HelperTest::countOf(programLog(), c.logged);
		installHelperAsRoot();
		EXPECT_EQ(fileText(service), current) << programLog();
		EXPECT_EQ(HelperTest::countOf(programLog(), c.logged), logged + 1) << programLog();
	}
}

// Other tools leave temporaries of their own in the folders the installation shares with them
// (the units' folder above all), named as the install step names its own, their writers gone:
// they are no part of the installation, and the runs move as before.
TEST_F(InstallationRepairTest, AnotherToolsTemporariesBesideTheInstallationAreNoFaultOfIt)
{
	const pid_t gone = ::fork();
	if(gone == 0)
		::_exit(0);
	ASSERT_GT(gone, 0);
	ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
	const std::string suffix = ".new-" + std::to_string(gone);
	for(const std::string& path : {root + "/etc/systemd/system/.another.service" + suffix, tools() + ".another-tool" + suffix,
	                               fs::path(program).parent_path().string() + "/.another-program" + suffix})
		std::ofstream(path, std::ios::binary) << "another tool's\n";
	const Outcome install = runInstalled({"-installHelper"}, false);
	EXPECT_EQ(install.status, 0) << install.output << programLog();
	EXPECT_NE(install.output.find("Install Helper success."), std::string::npos) << install.output;
	EXPECT_EQ(programLog().find("left of an install step cut short"), std::string::npos) << programLog();
	expectUsersAndRootsMoves("others", 0x3c);
}

// The launcher was killed: nothing listens at its socket any more. A user's run says that nothing
// runs the launcher and how root starts it, and asks for no installation, which would start none;
// the next launcher takes the socket over, and the user's runs move again.
TEST_F(InstallationRepairTest, AfterItsLauncherWasKilledARunSaysHowRootStartsIt)
{
	ASSERT_EQ(::kill(launcher, SIGKILL), 0);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	const std::string given = givenFolder("given", 0x41), mine = usersFolder("Mine");
	const Outcome refused = runInstalled({"-unattended", "-hide", "-moveto", mine, given}, true);
	EXPECT_EQ(refused.status, 1) << refused.output;
	EXPECT_NE(refused.output.find("nothing runs its launcher on this system. Start the launcher as root: SHELFWRIGHT_ROOT=" + root +
	                              " " + tools() + "CarvelLibraryInstallerHelperLauncher."),
	          std::string::npos)
	    << refused.output << programLog();
	EXPECT_EQ(refused.output.find("out of date"), std::string::npos) << refused.output;
	EXPECT_EQ(programLog().find("pkexec"), std::string::npos) << programLog();
	EXPECT_EQ(entriesIn(mine), 0u);

	const int listening = HelperTest::countOf(launcherLog(), "listening at ");
	startLauncher();
	ASSERT_TRUE(waitForLauncher("listening at ", listening + 1)) << launcherLog();
	expectUsersAndRootsMoves("restarted", 0x45);
}

} // namespace Quillmark::ProgramRunTesting
