// Installing, checking and stopping the helper in a temporary root: the test starts the
// launcher itself; nothing here touches /etc or systemctl.

#include "base/ToUtf8String.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "core/ComponentRegistry.h"
#include "helper/KeptProgramDigest.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/HelperGate.h"
#include "library/HelperSession.h"
#include "library/PrivilegedHelper.h"
#include "library/SystemCall.h"
#include "LibraryTestSupport.h"

#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>
#include <atomic>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/un.h>
#include <sys/socket.h>
#include <sys/wait.h>

extern char** environ;

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

struct RecordingAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		return {};
	}
	std::vector<std::u16string> messages;
};

// Shows alerts to the test instead of nobody while it lives.
class AlertCapture
{
public:
	AlertCapture()
	{
		Core::createAppContext()->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
	}
	~AlertCapture()
	{
		Core::createAppContext();
		Alert::getDialog(true);
	}
	RecordingAlerts alerts;
};

// What the program writes to its standard error while it lives.
class ErrorCapture
{
public:
	explicit ErrorCapture(const std::string& path) : path(path)
	{
		std::fflush(stderr);
		saved = ::dup(2);
		int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
		::dup2(fd, 2);
		::close(fd);
	}
	~ErrorCapture() { restore(); }
	std::string text()
	{
		restore();
		return readFile(path);
	}

private:
	void restore()
	{
		if(saved >= 0)
		{
			::dup2(saved, 2);
			::close(saved);
			saved = -1;
		}
	}
	std::string path;
	int saved = -1;
};

std::string installedTool()
{
	return HelperPaths::systemPath(HelperProtocol::kInstalledProgramPath);
}

std::string installedService()
{
	return HelperPaths::systemPath(std::string("/etc/systemd/system/") + HelperProtocol::kLabel + ".service");
}

// A stand-in for the installing program that notes that it ran and ends with the status.
std::string standInInstaller(const std::string& folder, const std::string& name, int status)
{
	std::string path = folder + "/" + name;
	writeFile(path, "#!/bin/sh\necho \"$@\" >> '" + folder + "/" + name + ".ran'\nexit " + std::to_string(status) + "\n", 0755);
	return path;
}

// The fixture restores the test program's mode and group, which installing changes. Tests run
// in parallel processes of the same program, so each holds a lock on the program meanwhile.
class PrivilegedHelperTest : public HelperRoot
{
protected:
	void SetUp() override
	{
		HelperRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		programLock = ::open(client.c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_GE(programLock, 0);
		ASSERT_EQ(::flock(programLock, LOCK_EX), 0);
		ASSERT_EQ(::stat(client.c_str(), &programBefore), 0);
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/stand-ins").ok());
		::chmod((root + "/stand-ins").c_str(), 0755);
	}

	void TearDown() override
	{
		if(!client.empty() && programBefore.st_mode)
		{
			::chown(client.c_str(), programBefore.st_uid, programBefore.st_gid);
			::chmod(client.c_str(), programBefore.st_mode & 07777);
		}
		WQD::setHelperLauncherPath(std::string());
		if(programLock >= 0)
			::close(programLock);
		HelperRoot::TearDown();
	}

	void installFiles(bool service)
	{
		ASSERT_TRUE(HelperFileManager::copyItem(HELPER_PROGRAM, installedTool()).ok());
		if(service)
		{
			ASSERT_TRUE(HelperFileManager::createDirectory(root + "/etc/systemd/system").ok());
			writeFile(installedService(), "[Service]\n");
		}
	}

	struct stat programBefore{};
	int programLock = -1;
};

} // namespace

TEST_F(PrivilegedHelperTest, AnAnsweringHelperOfTheRightVersionNeedsNothingRun)
{
	installFiles(true);
	std::string installer = standInInstaller(root + "/stand-ins", "installer", 0);
	WQD::setHelperLauncherPath(installer);
	AlertCapture capture;
	EXPECT_TRUE(WQD::ensurePrivilegedHelper());
	WQD::PrivilegedScope scope;
	EXPECT_TRUE(scope.isAvailable);
	struct stat info;
	EXPECT_NE(::stat((installer + ".ran").c_str(), &info), 0);
	EXPECT_TRUE(capture.alerts.messages.empty());
	EXPECT_TRUE(WQD::canChangeLibraries());
	EXPECT_TRUE(WQD::hasRequiredRights());
}

TEST_F(PrivilegedHelperTest, OnlyTheToolInstallsThroughTheLauncher)
{
	// The installation takes the launcher, the helper and this program (the application) from the
	// build tree only where no user can change them.
	std::string programFolder = client.substr(0, client.rfind('/'));
	for(const std::string& path : {std::string(HELPER_LAUNCHER), std::string(HELPER_PROGRAM), programFolder})
		if(!HelperProtectedPath::isProtectedFromUsers(path))
			GTEST_SKIP() << path << " is not root's alone, so the installation refuses it";
	installFiles(false);
	// Under a root of its own the root folder's group stands in for the callers' group.
	ASSERT_EQ(::chown(root.c_str(), 0, 4242), 0);
	WQD::setHelperLauncherPath(HELPER_LAUNCHER);
	AlertCapture capture;
	EXPECT_TRUE(WQD::ensurePrivilegedHelper());
	EXPECT_TRUE(capture.alerts.messages.empty());

	std::string tools = root + "/Library/PrivilegedHelperTools/";
	for(const char* name : {HelperProtocol::kLabel, "CarvelLibraryInstallerHelperLauncher"})
	{
		struct stat info;
		ASSERT_EQ(::lstat((tools + name).c_str(), &info), 0) << name;
		EXPECT_TRUE(S_ISREG(info.st_mode));
		EXPECT_EQ(info.st_uid, 0u);
		EXPECT_EQ(info.st_mode & 07777, 0755u);
	}
	EXPECT_EQ(readFile(tools + HelperProtocol::kLabel), readFile(HELPER_PROGRAM));
	AuthorizedClientRecord record;
	int status = 0;
	ASSERT_TRUE(AuthorizedClientRecord::read(HelperPaths::clientRecordPath(), record, status)) << status;
	EXPECT_EQ(record.path, client);
	struct stat program;
	ASSERT_EQ(::stat(client.c_str(), &program), 0);
	EXPECT_EQ(program.st_mode & 07777, 02755u);
	EXPECT_EQ(program.st_gid, 4242u);
	// The helper compares these before it reads a byte of a caller's program.
	EXPECT_EQ(record.size, static_cast<uint64_t>(program.st_size));
	EXPECT_EQ(record.group, 4242u);
	// The installation hashed the program: the first helper takes that digest instead of
	// reading the program again.
	std::string kept;
	std::string ignored;
	EXPECT_TRUE(KeptProgramDigest::read(KeptProgramDigest::pathFor(HelperPaths::clientRecordPath()),
	                                    KeptProgramDigest::Identity::of(program), kept, ignored))
	    << ignored;
	EXPECT_EQ(kept, record.sha256);
	// The service runs the installed launcher, which starts the installed helper beside it.
	EXPECT_NE(readFile(installedService()).find("\nExecStart=" + tools + "CarvelLibraryInstallerHelperLauncher\n"), std::string::npos)
	    << readFile(installedService());
	struct stat socketUnit;
	EXPECT_EQ(::stat((root + "/etc/systemd/system/" + HelperProtocol::kLabel + ".socket").c_str(), &socketUnit), 0);
}

TEST_F(PrivilegedHelperTest, TheInstallerRefusesProgramsRootDoesNotOwnAlone)
{
	std::string copy = root + "/stand-ins/Shelfwright";
	ASSERT_TRUE(HelperFileManager::copyItem(client, copy).ok());
	std::string link = root + "/stand-ins/link";
	ASSERT_EQ(::symlink(client.c_str(), link.c_str()), 0);
	::chmod(copy.c_str(), 0775);
	for(const std::string& application : {copy, link})
	{
		std::string output;
		int status = SystemCall::run(HELPER_LAUNCHER, {"--install", application, "--root", root, "--group", "0"}, nullptr,
		                             &output);
		EXPECT_EQ(status, 1) << application << ": " << output;
	}
	struct stat info;
	EXPECT_NE(::stat(installedTool().c_str(), &info), 0);
	// A folder of the root swapped for a link does not carry the files outside.
	std::string outside = root + "/stand-ins/outside";
	ASSERT_TRUE(HelperFileManager::createDirectory(outside).ok());
	ASSERT_TRUE(HelperFileManager::removeItem(root + "/Library/PrivilegedHelperTools").ok());
	ASSERT_EQ(::symlink(outside.c_str(), (root + "/Library/PrivilegedHelperTools").c_str()), 0);
	EXPECT_EQ(SystemCall::run(HELPER_LAUNCHER, {"--install", client, "--root", root, "--group", "0"}), 1);
	EXPECT_NE(::stat((outside + "/" + HelperProtocol::kLabel).c_str(), &info), 0);
	// Usage: a root of its own needs the group, the system root never takes one.
	EXPECT_EQ(SystemCall::run(HELPER_LAUNCHER, {"--install", client, "--root", root}), 1);
	EXPECT_EQ(SystemCall::run(HELPER_LAUNCHER, {"--install", client}), 2);
}

TEST_F(PrivilegedHelperTest, AHelperOfAnotherVersionIsLoggedAndAlerted)
{
	// The launcher's helper makes way for a stand-in that answers 1.11.
	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	StandInHelper old([](const HelperRequest& request, HelperReply& reply) {
		reply.method = request.method;
		reply.value = 1;
		reply.minor = 11;
		return true;
	});
	ASSERT_TRUE(old.listening());
	installFiles(true);
	WQD::setHelperLauncherPath(standInInstaller(root + "/stand-ins", "installer", 0));
	AlertCapture capture;
	ErrorCapture errors(root + "/stderr");
	EXPECT_FALSE(WQD::ensurePrivilegedHelper());
	std::string log = errors.text();
	EXPECT_NE(log.find("Shelfwright privileged helper is out of date. found(1.11) needed(1.14)"), std::string::npos) << log;
	EXPECT_NE(log.find("Shelfwright privileged helper still is out of date. found(1.11) needed(1.14)"), std::string::npos)
		<< log;
	ASSERT_EQ(capture.alerts.messages.size(), 1u);
	EXPECT_EQ(capture.alerts.messages[0], u"Shelfwright privileged helper has wrong version (1.11).\n"
	                                      u"Failed to establish privileged helper!\n\n"
	                                      u"Please get the latest Shelfwright and reinstall!");
}

// A helper that misses one call's deadline (it is starting on a loaded machine) is waited for;
// one that takes the connection and never answers is said not to answer. Neither is taken for a
// helper of another version, and nothing is installed for it.
TEST_F(PrivilegedHelperTest, ASlowOrSilentHelperIsNeverTakenForAnOutOfDateOne)
{
	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	installFiles(true);
	const std::string installer = standInInstaller(root + "/stand-ins", "installer", 0);
	WQD::setHelperLauncherPath(installer);
	std::atomic<bool> released{false};
	auto holdBack = [&](std::chrono::milliseconds longest) {
		const auto until = std::chrono::steady_clock::now() + longest;
		while(!released && std::chrono::steady_clock::now() < until)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
	};
	for(bool answersAtLast : {true, false})
	{
		SCOPED_TRACE(answersAtLast ? "slow" : "silent");
		std::atomic<int> calls{0};
		released = false;
		StandInHelper helper([&](const HelperRequest& request, HelperReply& reply) {
			// Longer than the client's deadline, once or for ever.
			if(calls++ == 0 || !answersAtLast)
				holdBack(WQD::HelperConnection::kTimeout + std::chrono::seconds(1));
			reply.method = request.method;
			reply.value = HelperProtocol::kVersionMajor;
			reply.minor = HelperProtocol::kVersionMinor;
			return true;
		});
		ASSERT_TRUE(helper.listening());
		AlertCapture capture;
		ErrorCapture errors(root + "/stderr");
		EXPECT_EQ(WQD::ensurePrivilegedHelper(), answersAtLast);
		released = true;
		const std::string log = errors.text();
		EXPECT_EQ(log.find("out of date"), std::string::npos) << log;
		struct stat info;
		EXPECT_NE(::stat((installer + ".ran").c_str(), &info), 0) << "the helper was installed again";
		if(answersAtLast)
			EXPECT_TRUE(capture.alerts.messages.empty());
		else
		{
			ASSERT_EQ(capture.alerts.messages.size(), 1u);
			const std::string alert = utf16ToUtf8(capture.alerts.messages[0].c_str(), capture.alerts.messages[0].size());
			EXPECT_NE(alert.find("does not answer at " + WQD::HelperConnection::socketPath() + ": it took the connection but gave no answer."),
			          std::string::npos)
			    << alert;
		}
	}
}

// A split program's window process runs the program's window image, which takes the channel
// to the gate and the program that holds the group from its environment; the install step is
// then asked to record that program, not the window image. A variable that names no channel
// is not taken, and neither variable is left to the programs the process starts.
TEST_F(PrivilegedHelperTest, AWindowImageInstallsTheHelperForTheProgramItWasSplitFrom)
{
	installFiles(false);
	// The stand-in fails, so that nothing waits for a helper to answer afterwards.
	const std::string installer = standInInstaller(root + "/stand-ins", "installer", 1);
	const std::string program = root + "/Programs/Shelfwright.app/Rodarids/MacOS/Shelfwright";
	enum : int
	{
		kNoChannel = 1,
		kPipeTaken = 2,
		kChannelNotTaken = 4,
		kChannelKeptOnExec = 8,
		kVariablesLeft = 16,
	};
	pid_t child = ::fork();
	if(child == 0)
	{
		// The test program holds no foreign group: it is a window image here.
		char* arguments[] = {nullptr};
		std::string error;
		int result = 0;
		int pipeEnds[2];
		int channelEnds[2];
		if(::pipe(pipeEnds) != 0 || ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, channelEnds) != 0)
			::_exit(kNoChannel);
		::setenv("SHELFWRIGHT_GATE_CHANNEL", std::to_string(pipeEnds[0]).c_str(), 1);
		::setenv("SHELFWRIGHT_GATE_PROGRAM", program.c_str(), 1);
		WQD::HelperGate::splitProcess(error, arguments, "ShelfwrightWindow");
		if(WQD::HelperGate::channel() >= 0 || !WQD::HelperGate::gateProgram().empty())
			result |= kPipeTaken;
		::setenv("SHELFWRIGHT_GATE_CHANNEL", std::to_string(channelEnds[0]).c_str(), 1);
		::setenv("SHELFWRIGHT_GATE_PROGRAM", program.c_str(), 1);
		WQD::HelperGate::splitProcess(error, arguments, "ShelfwrightWindow");
		if(WQD::HelperGate::channel() != channelEnds[0] || WQD::HelperGate::gateProgram() != program)
			result |= kChannelNotTaken;
		if((::fcntl(channelEnds[0], F_GETFD) & FD_CLOEXEC) == 0)
			result |= kChannelKeptOnExec;
		if(std::getenv("SHELFWRIGHT_GATE_CHANNEL") || std::getenv("SHELFWRIGHT_GATE_PROGRAM"))
			result |= kVariablesLeft;
		WQD::setHelperLauncherPath(installer);
		WQD::ensurePrivilegedHelper();
		::_exit(result);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
	const std::string ran = readFile(installer + ".ran");
	EXPECT_EQ(ran.substr(0, ran.find(" --group")), "--install " + program + " --root " + root) << ran;
}

TEST_F(PrivilegedHelperTest, AnUnprivilegedUserAsksThroughPkexec)
{
	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	std::string standIns = root + "/stand-ins";
	// The stand-in notes its arguments there as the unprivileged user.
	::chmod(standIns.c_str(), 0777);
	WQD::setHelperLauncherPath(HELPER_LAUNCHER);
	const char* path = std::getenv("PATH");
	std::string savedPath = path ? path : "";
	AlertCapture capture;
	// pkexec's 126 and 127: the right was refused, nothing to say; any other failure is one.
	const std::pair<int, size_t> cases[] = {{126, 0}, {127, 0}, {1, 1}};
	for(auto [status, alerts] : cases)
	{
		standInInstaller(standIns, "pkexec", status);
		::setenv("PATH", standIns.c_str(), 1);
		int outcome = runUnprivileged([&] {
			bool installed = WQD::ensurePrivilegedHelper();
			return (installed ? 10 : 0) + int(capture.alerts.messages.size());
		});
		::setenv("PATH", savedPath.c_str(), 1);
		EXPECT_EQ(outcome, int(alerts)) << status;
	}
	// pkexec was given the launcher and the installation's arguments.
	std::string ran = readFile(standIns + "/pkexec.ran");
	EXPECT_EQ(ran.substr(0, ran.find('\n')),
	          std::string(HELPER_LAUNCHER) + " --install " + client + " --root " + root + " --group 0");
}

// The alert and the application log say why the installation failed, and what a user can do
// about it; the terminal alone is not where a user looks.
TEST_F(PrivilegedHelperTest, AFailedInstallationSaysWhyInTheAlertAndTheLog)
{
	std::string programFolder = client.substr(0, client.rfind('/'));
	for(const std::string& path : {std::string(HELPER_LAUNCHER), std::string(HELPER_PROGRAM), programFolder})
		if(!HelperProtectedPath::isProtectedFromUsers(path))
			GTEST_SKIP() << path << " is not root's alone, so the installation refuses it first";
	auto alertText = [](const std::u16string& text) { return utf16ToUtf8(text.c_str(), text.size()); };
	// A folder on the way to the helper's place that others may change: the launcher refuses.
	std::filesystem::create_directories(root + "/Library/PrivilegedHelperTools");
	std::filesystem::create_directories(root + "/tmp");
	::chmod((root + "/Library").c_str(), 0777);
	WQD::setHelperLauncherPath(HELPER_LAUNCHER);
	{
		AlertCapture capture;
		EXPECT_FALSE(WQD::ensurePrivilegedHelper());
		ASSERT_EQ(capture.alerts.messages.size(), 1u);
		std::string alert = alertText(capture.alerts.messages[0]);
		const std::string reason = root + "/Library/PrivilegedHelperTools: a folder on its way from / is not root's alone";
		EXPECT_EQ(alert.rfind("Failed to establish privileged helper!\n\nThe helper could not be installed: " + reason + ".", 0),
		          0u)
		    << alert;
		EXPECT_NE(alert.find("chmod go-w"), std::string::npos) << alert;
		EXPECT_EQ(alert.find("reinstall"), std::string::npos) << alert;
		EXPECT_NE(readFile(root + "/var/log/Shelfwright.log").find(reason), std::string::npos);
	}
	::chmod((root + "/Library").c_str(), 0755);

	// A user without pkexec learns that it is missing, not to reinstall.
	std::string empty = root + "/stand-ins";
	const char* path = std::getenv("PATH");
	std::string savedPath = path ? path : "";
	::setenv("PATH", empty.c_str(), 1);
	AlertCapture capture;
	int outcome = runUnprivileged([&] {
		bool installed = WQD::ensurePrivilegedHelper();
		if(installed || capture.alerts.messages.size() != 1)
			return 1;
		std::string alert = alertText(capture.alerts.messages[0]);
		return alert.find("pkexec, which asks for the administrator's right") != std::string::npos &&
		               alert.find("Shelfwright -installHelper") != std::string::npos
		           ? 0
		           : 2;
	});
	::setenv("PATH", savedPath.c_str(), 1);
	EXPECT_EQ(outcome, 0);
}

TEST_F(PrivilegedHelperTest, TheInstallHelperOptionPrintsItsOutcome)
{
	// The helper answers, but the installation lacks its launcher and units, and the program its
	// mode: the option installs it again (here through a stand-in that ends well).
	installFiles(true);
	const std::string mender = standInInstaller(root + "/stand-ins", "mender", 0);
	WQD::setHelperLauncherPath(mender);
	std::FILE* out = std::tmpfile();
	EXPECT_EQ(WQD::runInstallHelperOption(out), 0);
	std::rewind(out);
	char text[64] = {};
	std::fread(text, 1, sizeof(text) - 1, out);
	std::fclose(out);
	EXPECT_STREQ(text, "\nInstall Helper success.");
	EXPECT_FALSE(readFile(mender + ".ran").empty());

	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	::unlink(installedService().c_str());
	WQD::setHelperLauncherPath(standInInstaller(root + "/stand-ins", "installer", 1));
	AlertCapture capture;
	out = std::tmpfile();
	EXPECT_EQ(WQD::runInstallHelperOption(out), -1);
	std::rewind(out);
	std::memset(text, 0, sizeof(text));
	std::fread(text, 1, sizeof(text) - 1, out);
	std::fclose(out);
	EXPECT_STREQ(text, "\nInstall Helper failed.");
}

// Once the installer has put the files in place, success is a launcher that answers: one that
// starts listening just after the installer ended is waited for, a socket nobody answers at
// fails the option with the reason on standard error, and so does an installation that left the
// launcher out where nothing listens.
TEST_F(PrivilegedHelperTest, TheInstallHelperOptionSucceedsOnlyWhenTheLauncherAnswers)
{
	installFiles(true);
	stopLauncher();
	// The launcher the installer leaves behind is reaped here.
	ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
	const std::string socket = HelperPaths::socketPath(), started = root + "/stand-ins/launcher.pid";
	// What a launcher killed before it could clean up leaves: a socket file nobody listens at.
	auto leaveDeadSocket = [&] {
		const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
		::unlink(socket.c_str());
		ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);
		::close(fd);
	};
	auto runOption = [&](int& status, std::string& errors) {
		std::FILE* out = std::tmpfile();
		{
			ErrorCapture capture(root + "/stderr");
			AlertCapture alerts;
			status = WQD::runInstallHelperOption(out);
			errors = capture.text();
		}
		std::rewind(out);
		char text[64] = {};
		std::fread(text, 1, sizeof(text) - 1, out);
		std::fclose(out);
		return std::string(text);
	};

	// The installer ends at once; its launcher listens half a second later.
	leaveDeadSocket();
	const std::string installer = root + "/stand-ins/installer";
	writeFile(installer,
	          "#!/bin/sh\n( sleep 0.5; exec '" + launcherProgram + "' --helper '" + helperProgram +
	              "' ) </dev/null >/dev/null 2>&1 &\necho $! > '" + started + "'\nexit 0\n",
	          0755);
	WQD::setHelperLauncherPath(installer);
	int status = 0;
	std::string errors;
	EXPECT_EQ(runOption(status, errors), "\nInstall Helper success.") << errors;
	EXPECT_EQ(status, 0);
	EXPECT_EQ(errors.find("does not answer"), std::string::npos) << errors;
	const std::string pid = readFile(started);
	ASSERT_FALSE(pid.empty());
	launcher = pid_t(std::stol(pid));
	stopLauncher();

	// Nobody starts one.
	leaveDeadSocket();
	WQD::setHelperLauncherPath(standInInstaller(root + "/stand-ins", "silent", 0));
	EXPECT_EQ(runOption(status, errors), "\nInstall Helper failed.");
	EXPECT_EQ(status, -1);
	EXPECT_NE(errors.find("The helper is installed, but its launcher does not answer at " + socket + ": " +
	                      std::strerror(ECONNREFUSED) + "."),
	          std::string::npos)
	    << errors;
	EXPECT_EQ(errors.find("Install Helper success"), std::string::npos) << errors;

	// Nothing listens and nothing is to start the launcher: success with advice only once every
	// file it names is in place, and the launcher is not.
	::unlink(socket.c_str());
	EXPECT_EQ(runOption(status, errors), "\nInstall Helper failed.");
	EXPECT_EQ(status, -1);
	EXPECT_NE(errors.find("The helper's installer silent ended with status 0, but " + root +
	                      "/Library/PrivilegedHelperTools/CarvelLibraryInstallerHelperLauncher is not in place."),
	          std::string::npos)
	    << errors;
	EXPECT_EQ(errors.find("Start the launcher"), std::string::npos) << errors;
}

TEST_F(PrivilegedHelperTest, ProcessesOfTheInstalledToolAreFoundUntilTheyEnd)
{
	ASSERT_TRUE(HelperFileManager::copyItem("/bin/sleep", installedTool()).ok());
	::chmod(installedTool().c_str(), 0755);
	pid_t child = -1;
	std::string tool = installedTool();
	char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>("30"), nullptr};
	ASSERT_EQ(::posix_spawn(&child, tool.c_str(), nullptr, nullptr, argv, environ), 0);
	EXPECT_TRUE(WQD::isHelperRunning(-1));
	EXPECT_TRUE(WQD::isHelperRunning(child));
	EXPECT_FALSE(WQD::isHelperRunning(::getpid()));
	EXPECT_FALSE(WQD::isHelperRunning(0));
	// Ended but not reaped: a zombie is no helper.
	ASSERT_EQ(::kill(child, SIGKILL), 0);
	siginfo_t info{};
	ASSERT_EQ(::waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
	EXPECT_FALSE(WQD::isHelperRunning(child));
	EXPECT_FALSE(WQD::isHelperRunning(-1));
	::waitpid(child, nullptr, 0);
}

TEST_F(PrivilegedHelperTest, StoppingEndsTheHelperProcess)
{
	// The launcher runs the helper from the installed tool's place, so it is found there.
	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	launcher = -1;
	installFiles(true);
	helperProgram = installedTool();
	startLauncher();
	int32 major = -1;
	int32 minor = -1;
	// The stop says whether the helper ended within its second: where it says so the helper is
	// gone, and where a busy machine made it say no the helper still ends. Some stop of a few
	// finds the helper ended in time.
	int inTime = 0;
	for(int round = 1; round <= 5 && !inTime; round++)
	{
		WQD::getHelperVersion(major, minor);
		ASSERT_EQ(minor, 14);
		EXPECT_TRUE(WQD::isHelperRunning(-1));
		const bool stopped = WQD::stopHelper();
		const bool runningAfter = WQD::isHelperRunning(-1);
		EXPECT_FALSE(stopped && runningAfter) << "round " << round << ": the stop said the helper ended, and it still runs";
		EXPECT_TRUE(StateWait::waitUntil([] { return !WQD::isHelperRunning(-1); })) << "round " << round;
		inTime += stopped;
	}
	EXPECT_GT(inTime, 0) << "no stop of 5 found the helper ended";

	// A stop while another session is served (a run's own last call whose end the helper has not
	// seen yet, or another caller's session): the helper ends once that session does, and the
	// stop says so only then. The session stays until the stop has answered.
	WQD::getHelperVersion(major, minor);
	ASSERT_EQ(minor, 14);
	std::atomic<bool> held{false}, stopAnswered{false};
	RaceTesting::JoinedThread other(
	    [&] {
		    WQD::HelperSession session;
		    int32 otherMajor = -1, otherMinor = -1;
		    WQD::getHelperVersion(otherMajor, otherMinor);
		    held = true;
		    StateWait::waitUntil([&] { return stopAnswered.load(); });
	    },
	    [&] { stopAnswered = true; });
	ASSERT_TRUE(StateWait::waitUntil([&] { return held.load(); }));
	EXPECT_FALSE(WQD::stopHelper()) << "the stop said the helper ended while another session was served";
	EXPECT_TRUE(WQD::isHelperRunning(-1)) << "the helper ended under another session";
	stopAnswered = true;
	other.join();
	EXPECT_TRUE(StateWait::waitUntil([] { return !WQD::isHelperRunning(-1); })) << "the helper outlived the session";
}
