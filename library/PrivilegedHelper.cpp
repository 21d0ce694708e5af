#include "library/PrivilegedHelper.h"

#include "base/String.h"
#include "core/AlertDialog.h"
#include "core/URI.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperServiceLimits.h"
#include "helper/protocol/HelperSocket.h"
#include "library/ApplicationLog.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"
#include "library/HelperGate.h"
#include "library/SystemCall.h"
#include "library/SystemLog.h"
#include "platform/host/HostInfo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark::WQD {

namespace {

constexpr const char* kHelperLauncherName = "CarvelLibraryInstallerHelperLauncher";

std::mutex& launcherPathLock()
{
	static std::mutex lock;
	return lock;
}

std::string& configuredLauncherPath()
{
	static std::string path;
	return path;
}

std::string installedHelperPath()
{
	return Host::systemPath(HelperProtocol::kInstalledProgramPath);
}

std::string installedServicePath()
{
	return Host::systemPath(std::string("/etc/systemd/system/") + HelperProtocol::kLabel + ".service");
}

std::string installedLauncherPath()
{
	return Host::systemPath(HelperProtocol::kInstalledLauncherPath);
}

// Set once an installation put every file in place while nothing runs the launcher that would
// start the helper: the install step enables the units only under the root "/" on a system run
// by systemd.
std::atomic<bool> installedWithoutLauncher{false};

// What was installed, and how the launcher is started where no service manager does it.
std::string launcherNotRunningText()
{
	const std::string root = Host::pathRoot();
	const bool systemRoot = root.find_first_not_of('/') == std::string::npos;
	const std::string units = Host::systemPath("/etc/systemd/system");
	return "The helper is installed (" + installedHelperPath() + ", its launcher " + installedLauncherPath() +
	       ", the record of this program beside them, and the units " + HelperProtocol::kLabel + ".socket and .service in " +
	       units + "), but nothing runs its launcher on this system. Start the launcher as root: " +
	       (systemRoot ? std::string() : "SHELFWRIGHT_ROOT=" + root + " ") + installedLauncherPath() +
	       (systemRoot ? " (on a system run by systemd: systemctl enable --now " + std::string(HelperProtocol::kLabel) +
	                         ".socket)"
	                   : std::string()) +
	       ".";
}

// Whether the install step had the service manager start the launcher: it enables the units
// only under the root "/" on a system run by systemd.
bool serviceManagerRunsLauncher()
{
	const std::string root = Host::pathRoot();
	struct stat booted;
	return root.find_first_not_of('/') == std::string::npos && ::lstat("/run/systemd/system", &booted) == 0 &&
	       S_ISDIR(booted.st_mode);
}

// Asks the helper for its version. A helper that refuses this program says why (the installation
// does not admit it): refusal gets that, and asking again would change nothing.
void askHelperForVersion(int32& major, int32& minor, std::string& refusal)
{
	HelperConnection::takeRefusal();
	major = -1;
	minor = -1;
	getHelperVersion(major, minor);
	refusal = HelperConnection::takeRefusal();
}

// Asks for the helper's version until the launcher answers, for a few seconds at most: a socket
// the service manager brings up, or a launcher that starts again, may listen only a moment after
// the installer ended. Where nothing listens and nothing is to start the launcher, it asks once.
void askLauncherForVersion(int32& major, int32& minor, std::string& refusal)
{
	constexpr auto kLauncherWait = std::chrono::seconds(3);
	constexpr auto kRetryPause = std::chrono::milliseconds(50);
	const auto deadline = std::chrono::steady_clock::now() + kLauncherWait;
	for(;;)
	{
		askHelperForVersion(major, minor, refusal);
		if(major != -1 || !refusal.empty() || std::chrono::steady_clock::now() + kRetryPause >= deadline)
			return;
		struct stat listening;
		if(::lstat(HelperConnection::socketPath().c_str(), &listening) != 0 && !serviceManagerRunsLauncher())
			return;
		std::this_thread::sleep_for(kRetryPause);
	}
}

// Why nobody answers at the launcher's socket, for the user.
std::string whyLauncherIsSilent(const std::string& socket)
{
	struct stat listening;
	if(::lstat(socket.c_str(), &listening) != 0)
		return std::string("the socket is not there (") + std::strerror(errno) + ")";
	// A split program speaks to the helper only through its gate.
	if(HelperGate::channel() >= 0)
		return "its gate got no answer from it";
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if(fd < 0)
		return std::strerror(errno);
	const bool connected = HelperSocket::connectSocket(fd, socket);
	const int error = errno;
	::close(fd);
	if(!connected)
		return std::strerror(error);
	return "it took the connection but gave no answer";
}

// Whether the helper's socket takes a connection: its launcher (or the helper) listens there.
bool somebodyListensAt(const std::string& socket)
{
	struct stat listening;
	if(::lstat(socket.c_str(), &listening) != 0 || !S_ISSOCK(listening.st_mode))
		return false;
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if(fd < 0)
		return false;
	const bool connected = HelperSocket::connectSocket(fd, socket);
	::close(fd);
	return connected;
}

// Asks for the version of the helper that runs, or that its launcher starts. A helper that is
// starting on a loaded machine (its launcher took the connection, its caller check hashes the
// program) may miss one call's deadline: while somebody listens at its socket it is asked
// again, for a bounded time. A helper that refuses this program and says why is not asked again.
void askStartingHelperForVersion(int32& major, int32& minor, std::string& refusal)
{
	constexpr auto kStartWait = std::chrono::seconds(15);
	constexpr auto kRetryPause = std::chrono::milliseconds(100);
	const auto deadline = std::chrono::steady_clock::now() + kStartWait;
	for(;;)
	{
		askHelperForVersion(major, minor, refusal);
		if(major != -1 || !refusal.empty() || std::chrono::steady_clock::now() + kRetryPause >= deadline ||
		   !somebodyListensAt(HelperConnection::socketPath()))
			return;
		std::this_thread::sleep_for(kRetryPause);
	}
}

bool installedFileExists(const std::string& path)
{
	struct stat info;
	return ::stat(path.c_str(), &info) == 0;
}

// Up to limit bytes of the file; empty when it cannot be read.
std::string readProcFile(const std::string& path, size_t limit)
{
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return std::string();
	std::string text(limit, '\0');
	size_t done = 0;
	while(done < limit)
	{
		ssize_t n = ::read(fd, text.data() + done, limit - done);
		if(n <= 0)
			break;
		done += static_cast<size_t>(n);
	}
	::close(fd);
	text.resize(done);
	return text;
}

// The first of the files an installation leaves (besides the helper and its service, which
// installHelper looks for) that is not in place; empty when all are.
std::string firstMissingOfInstallation()
{
	const std::string tools = Host::systemPath("/Library/PrivilegedHelperTools/");
	for(const std::string& path : {installedLauncherPath(), tools + HelperProtocol::kLabel + ".client",
	                               Host::systemPath(std::string("/etc/systemd/system/") + HelperProtocol::kLabel + ".socket")})
		if(!installedFileExists(path))
			return path;
	return std::string();
}

// The program the install step records: the one whose gate this process speaks through (a split
// program's window process runs the program's copy without the group), else this very program.
std::string recordedProgram()
{
	return HelperGate::gateProgram().empty() ? getRealPath("/proc/self/exe") : HelperGate::gateProgram();
}

// The group the installation's record names; false when it names none.
bool recordedGroup(gid_t& group)
{
	const std::string text = "\n" + readProcFile(Host::systemPath(HelperProtocol::kClientRecordPath), 16384);
	const size_t at = text.find("\ngroup ");
	if(at == std::string::npos)
		return false;
	const std::string figure = text.substr(at + 7, text.find('\n', at + 7) - at - 7);
	if(figure.empty() || figure.size() > 10 || figure.find_first_not_of("0123456789") != std::string::npos)
		return false;
	const unsigned long long value = std::stoull(figure);
	if(value >= static_cast<gid_t>(-1))
		return false;
	group = static_cast<gid_t>(value);
	return true;
}

// What of the installation that this program depends on is not as the install step leaves it;
// empty when all is. A helper that admits the program has compared the record with it (path, size
// and bytes); what no connection shows is looked at here: root's admission asks no group, so the
// program must be root's and set-group-id to the recorded group (mode 2755), the path root's
// record beside it must name this run's root, the launcher, the record and the units must be in
// place, and the service must run the launcher (an earlier installation's ran the helper itself,
// which has no launcher to start the next helper beside one that gives way) within the service's
// limits (an earlier installation's had none).
// A temporary that an install step left beside a file of the installation (".<name>.new-<pid>")
// when it was cut short before it put that file in place, its process gone: what is in place may
// not be all the step was to put there, whatever files exist. Empty when none lies there. Only
// the installation's own names count: other tools keep temporaries of theirs in the units' folder.
std::string leftOfACutInstall(const std::string& program)
{
	const std::string label = HelperProtocol::kLabel;
	const std::string launcher(Core::fileName(HelperProtocol::kInstalledLauncherPath));
	const std::string programName(Core::fileName(program));
	const struct
	{
		std::string folder;
		std::vector<std::string> names;
	} places[] = {
	    {Host::systemPath("/Library/PrivilegedHelperTools"), {label, launcher, label + ".client"}},
	    {Host::systemPath("/etc/systemd/system"), {label + ".socket", label + ".service"}},
	    {std::string(Core::parentPath(program)), {programName + HelperProtocol::kPathRootSuffix}},
	};
	for(const auto& [folder, names] : places)
	{
		DIR* listing = ::opendir(folder.c_str());
		if(!listing)
			continue;
		std::string found;
		while(const dirent* entry = found.empty() ? ::readdir(listing) : nullptr)
		{
			const std::string name = entry->d_name;
			const size_t mark = name.rfind(".new-");
			if(name[0] != '.' || mark == std::string::npos ||
			   std::find(names.begin(), names.end(), name.substr(1, mark - 1)) == names.end())
				continue;
			const std::string pid = name.substr(mark + 5);
			if(pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
				continue;
			if(::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH)
				found = folder + "/" + name;
		}
		::closedir(listing);
		if(!found.empty())
			return found;
	}
	return std::string();
}

std::string installationFault()
{
	const std::string program = recordedProgram();
	if(const std::string left = leftOfACutInstall(program); !left.empty())
		return left + " is left of an install step cut short";
	struct stat info;
	if(::stat(program.c_str(), &info) != 0)
		return program + " cannot be looked at: " + std::strerror(errno);
	gid_t group = 0;
	if(!recordedGroup(group))
		return "the record " + Host::systemPath(HelperProtocol::kClientRecordPath) + " names no group";
	if(info.st_uid != 0 || info.st_gid != group || (info.st_mode & 07777) != 02755)
		return program + " is not root's with mode 2755 and the group of the helper's callers (" + std::to_string(group) + ")";
	const std::string pathRootRecord = program + HelperProtocol::kPathRootSuffix;
	if(readProcFile(pathRootRecord, 4097) != Host::pathRoot() + "\n")
		return pathRootRecord + " does not name the path root " + Host::pathRoot();
	const std::string missing = firstMissingOfInstallation();
	if(!missing.empty())
		return missing + " is not in place";
	const std::string service = "\n" + readProcFile(installedServicePath(), 16384);
	if(service.find("\nExecStart=" + installedLauncherPath() + "\n") == std::string::npos)
		return installedServicePath() + " does not run the launcher " + installedLauncherPath();
	for(const std::string& line : HelperServiceLimits::lines())
		if(service.find("\n" + line + "\n") == std::string::npos)
			return installedServicePath() + " lacks the service's limit " + line;
	return std::string();
}


// Whether the process is alive and runs the program: its executable when that can be read
// (another user's process hides it), else the first argument it was started with. The
// executable alone tells most processes apart (one link read each, as the whole process list
// is looked through when the program ends); only a match or a hidden one reads more.
bool processRunsProgram(const std::string& pid, const std::string& program, const std::string& resolvedProgram)
{
	const std::string folder = "/proc/" + pid;
	char executable[PATH_MAX];
	ssize_t length = ::readlink((folder + "/exe").c_str(), executable, sizeof(executable) - 1);
	if(length > 0)
	{
		std::string path(executable, static_cast<size_t>(length));
		if(path != program && path != resolvedProgram)
			return false;
	}
	else
	{
		// No executable at all: a kernel thread, or a process that has ended.
		if(errno == ENOENT)
			return false;
		std::string arguments = readProcFile(folder + "/cmdline", PATH_MAX + 1);
		std::string first = arguments.substr(0, arguments.find('\0'));
		if(first.empty() || (first != program && first != resolvedProgram))
			return false;
	}
	std::string stat = readProcFile(folder + "/stat", 1024);
	size_t close = stat.rfind(')');
	if(close == std::string::npos || close + 2 >= stat.size())
		return false;
	char state = stat[close + 2];
	return state != 'Z' && state != 'X' && state != 'x';
}

bool isProcessIdText(const char* name)
{
	if(!*name)
		return false;
	for(const char* c = name; *c; c++)
		if(!std::isdigit(static_cast<unsigned char>(*c)))
			return false;
	return true;
}

std::u16string alertTextOf(const std::string& text)
{
	String converted;
	converted.fromUTF8(text.c_str());
	return std::u16string(converted.text16());
}

std::string versionMessage(const char* format, int32 a, int32 b)
{
	char text[256];
	std::snprintf(text, sizeof(text), format, a, b);
	return text;
}

enum class InstallOutcome
{
	kInstalled,
	kRefused, // the administrator's right was not granted: nothing was tried
	kStopped, // the run was stopped while it waited for the installer
	kFailed,
};

// Why an installation failed, for the log and, with what to do about it, for the alert.
struct InstallFailure
{
	std::string reason;
	std::string advice;
};

constexpr const char* kReinstallAdvice = "Please get the latest Shelfwright and reinstall!";

// The launcher's last line on its standard error names the cause; its own prefix adds nothing.
std::string launcherReason(const std::string& error)
{
	size_t end = error.find_last_not_of("\n");
	if(end == std::string::npos)
		return std::string();
	size_t newline = error.rfind('\n', end);
	size_t start = newline == std::string::npos ? 0 : newline + 1;
	std::string line = error.substr(start, end + 1 - start);
	const std::string prefix = "cannot install the helper: ";
	return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

InstallFailure failureOfStart(const std::string& program, int error)
{
	if(program == "pkexec" && error == ENOENT)
		return {"pkexec, which asks for the administrator's right to install the helper, is not installed.",
		        "Install pkexec (the Debian package \"pkexec\"), or install the helper as root with "
		        "\"Shelfwright -installHelper\", and try again."};
	return {"The helper's installer " + program + " could not be started: " + std::strerror(error) + ".", kReinstallAdvice};
}

InstallFailure failureOfInstaller(const std::string& error, int status)
{
	std::string reason = launcherReason(error);
	if(reason.empty())
		return {"The helper's installer ended with status " + std::to_string(status) + ".", kReinstallAdvice};
	InstallFailure failure{"The helper could not be installed: " + reason + ".", kReinstallAdvice};
	if(reason.find("is not root's alone") != std::string::npos)
		failure.advice = "The helper is installed only where nobody but root can change the folders on the way from /, "
		                 "and serves only a Shelfwright that only root can change. Make those folders root's and not "
		                 "writable by group or others (chmod go-w), or install Shelfwright and its content root in such "
		                 "folders, and try again.";
	return failure;
}

// Has the launcher install the helper for this program below the path root.
InstallOutcome installHelper(std::string& program, int& status, InstallFailure& failure)
{
	std::string application = recordedProgram();
	std::string root = Host::pathRoot();
	std::vector<std::string> arguments = {"--install", application, "--root", root};
	if(root.find_first_not_of('/') != std::string::npos)
	{
		// Under a root of its own (a test or staging tree) the root folder's group stands in for
		// the system group of the helper's callers.
		struct stat info;
		if(::stat(root.c_str(), &info) == 0)
			arguments.insert(arguments.end(), {"--group", std::to_string(info.st_gid)});
	}
	bool throughPkexec = ::geteuid() != 0;
	program = getHelperLauncherPath();
	if(throughPkexec)
	{
		arguments.insert(arguments.begin(), program);
		program = "pkexec";
	}
	SystemCall call(program, arguments);
	if(call.start() < 0)
	{
		status = call.startError();
		failure = failureOfStart(program, status);
		return InstallOutcome::kFailed;
	}
	std::string output;
	std::string error;
	status = call.waitForExit(&output, &error);
	if(call.wasStopped())
		return InstallOutcome::kStopped;
	if(status == 0)
	{
		// The installer's status alone proves nothing (any program may stand where pkexec is
		// looked for): the installation is what it leaves in place, the files by which a run
		// finds the helper installed.
		for(const std::string& path : {installedHelperPath(), installedServicePath()})
			if(!installedFileExists(path))
			{
				failure = {"The helper's installer " + program.substr(program.rfind('/') + 1) + " ended with status 0, but " + path +
				               " is not in place.",
				           kReinstallAdvice};
				return InstallOutcome::kFailed;
			}
		return InstallOutcome::kInstalled;
	}
	// pkexec's own answers: the right was refused or the prompt dismissed.
	if(throughPkexec && (status == 126 || status == 127))
		return InstallOutcome::kRefused;
	if(!error.empty())
		systemLog("%s", error.c_str());
	failure = failureOfInstaller(error, status);
	return InstallOutcome::kFailed;
}

} // namespace

std::string getHelperLauncherPath()
{
	{
		std::lock_guard<std::mutex> guard(launcherPathLock());
		if(!configuredLauncherPath().empty())
			return configuredLauncherPath();
	}
	std::string self = getRealPath("/proc/self/exe");
	std::string folder = self.substr(0, self.rfind('/'));
	return folder + "/../Library/LaunchServices/" + kHelperLauncherName;
}

void setHelperLauncherPath(const std::string& path)
{
	std::lock_guard<std::mutex> guard(launcherPathLock());
	configuredLauncherPath() = path;
}

bool isHelperRunning(int32 processId)
{
	std::string program = installedHelperPath();
	std::string resolved = getRealPath(program);
	if(processId != -1)
		return processId > 0 && processRunsProgram(std::to_string(processId), program, resolved);
	DIR* folder = ::opendir("/proc");
	if(!folder)
		return false;
	bool found = false;
	while(dirent* entry = ::readdir(folder))
		if(isProcessIdText(entry->d_name) && processRunsProgram(entry->d_name, program, resolved))
		{
			found = true;
			break;
		}
	::closedir(folder);
	return found;
}

bool stopHelper()
{
	bool connectionMade = false;
	int32 processId = helperQuit(connectionMade);
	if(!connectionMade)
	{
		systemLog("Connection failure, unable to send stop command to helper");
		return false;
	}
	// The helper ends just after its reply, usually before it is looked for. A descriptor of the
	// process turns readable when it ends, so that a look made a moment too early waits for the
	// end itself rather than for the next look; without one, the looks are 10 ms apart. A reply
	// of 0 says the helper ends only once the other sessions it serves end (often this run's own
	// last call, whose end it had not seen yet): then any process of the helper's program is
	// looked for.
	if(processId == 0)
		processId = -1;
	const int ending = processId > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, processId, 0)) : -1;
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
	bool ended = true;
	while(isHelperRunning(processId))
	{
		auto now = std::chrono::steady_clock::now();
		if(now >= deadline)
		{
			ended = false;
			break;
		}
		auto pause = std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(10), deadline - now);
		if(ending >= 0)
		{
			pollfd watched{ending, POLLIN, 0};
			::poll(&watched, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(pause).count()));
		}
		else
			std::this_thread::sleep_for(pause);
	}
	if(ending >= 0)
		::close(ending);
	return ended;
}

namespace {

std::atomic<bool (*)()> helperStopCheck{nullptr};

} // namespace

void setMayStopHelper(bool (*check)())
{
	helperStopCheck = check;
}

bool mayStopHelper()
{
	bool (*check)() = helperStopCheck.load();
	return !check || check();
}

namespace {

// A word of a command line as a shell reads it back: as it is when it holds nothing the shell
// takes apart, else in single quotes.
std::string shellWord(const std::string& word)
{
	if(!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_/.,+:@%=-") ==
	                        std::string::npos)
		return word;
	std::string quoted = "'";
	for(char c : word)
		quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return quoted + "'";
}

// The helper's refusal of this program as the user reads it: a sentence of its own, then the
// program it refuses and the command that records it again, for root to run.
std::string refusalSentence(const std::string& refusal)
{
	std::string sentence = refusal;
	if(!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
		sentence[0] = char(sentence[0] - 'a' + 'A');
	const std::string root = Host::pathRoot();
	const bool systemRoot = root.find_first_not_of('/') == std::string::npos;
	const std::string program = recordedProgram();
	return sentence + ".\n\nThis program: " + program + "\nAs root: " +
	       (systemRoot ? std::string() : "SHELFWRIGHT_ROOT=" + shellWord(root) + " ") + shellWord(program) + " -installHelper";
}

// Makes sure that a helper of the required version answers, installing it when needed. With
// mend (the "-installHelper" option) the installation is installed again unless that helper
// answers and nothing the answer leaves unproven differs (installationFault): a helper that
// refuses this program, or does not answer, is mended by recording the program again, and a
// program that lost its mode is given it again.
bool establishHelper(bool mend)
{
	std::string message;
	if(installedFileExists(installedHelperPath()) && installedFileExists(installedServicePath()))
	{
		int32 major = -1;
		int32 minor = -1;
		std::string refusal;
		// The option installs what does not answer at once: a helper that is only slow is asked
		// again, with patience, once the installation is in place.
		if(mend)
			askHelperForVersion(major, minor, refusal);
		else
			askStartingHelperForVersion(major, minor, refusal);
		auto answersRequired = [&] { return major == kRequiredHelperMajor && minor == kRequiredHelperMinor; };
		// A helper left running by an earlier run may be of another version: whether it is, and
		// whether it may end, is the helper's own answer. Once a run it is asked to quit, which a
		// helper of this version does only once nobody else uses it, and asked again; the next
		// connection starts the installed one.
		static std::atomic<bool> stoppedOldHelper{false};
		if(!answersRequired() && major != -1 && !stoppedOldHelper.exchange(true))
		{
			log("Stopping the helper an earlier run left running.");
			systemNote("Stopping helper");
			if(!stopHelper())
			{
				log("The helper an earlier run left running did not stop within a second.");
				systemNote("Stopping helper failed.");
			}
			askStartingHelperForVersion(major, minor, refusal);
		}
		const std::string socket = HelperConnection::socketPath();
		if(answersRequired())
		{
			const std::string fault = mend ? installationFault() : std::string();
			if(fault.empty())
				return true;
			log("The helper answers, but the installation differs: " + logText(fault) + "; it is installed again.");
		}
		else if(!refusal.empty())
		{
			// The installation does not admit this program (it changed since it was recorded, it
			// lost its group): the option records it again, any other run says so.
			systemLog("Shelfwright privileged helper refuses this program! %s", refusal.c_str());
			log("Shelfwright privileged helper refuses this program! " + logText(refusal));
			if(!mend)
			{
				std::u16string text = alertTextOf("The privileged helper refuses this program!\n\n" + refusalSentence(refusal));
				Alert::show(Alert::kCritical, text.c_str());
				return false;
			}
		}
		// A helper that takes the connection and answers nothing is slow or stuck, not out of
		// date: installing it again would change nothing, and would ask for the administrator's
		// password for nothing. Only the option, asked to install, installs all the same.
		else if(major == -1 && !mend && somebodyListensAt(socket))
		{
			const std::string reason = "The helper is installed, but does not answer at " + socket + ": " +
			                           whyLauncherIsSilent(socket) + ".";
			systemLog("Shelfwright privileged helper does not answer! %s", reason.c_str());
			log("Shelfwright privileged helper does not answer! " + logText(reason));
			std::u16string text = alertTextOf("The privileged helper does not answer!\n\n" + reason);
			Alert::show(Alert::kCritical, text.c_str());
			return false;
		}
		// Nobody listens, every file is in place, and nothing is to start the launcher (its
		// launcher was stopped, or killed): installing again would start none either.
		else if(major == -1 && !mend && !serviceManagerRunsLauncher() && firstMissingOfInstallation().empty())
		{
			message = launcherNotRunningText();
			systemLog("Shelfwright privileged helper does not run! %s", message.c_str());
			log("Shelfwright privileged helper does not run! " + logText(message));
			std::u16string text = alertTextOf("The privileged helper does not run!\n\n" + message);
			Alert::show(Alert::kCritical, text.c_str());
			return false;
		}
		else if(major != -1)
		{
			systemLog("Shelfwright privileged helper is out of date. found(%d.%d) needed(%d.%d)", major, minor,
			          kRequiredHelperMajor, kRequiredHelperMinor);
			message = versionMessage("Shelfwright privileged helper has wrong version (%d.%d).\n", major, minor);
		}
		else
			log("The privileged helper does not answer: it is installed again.");
	}

	std::string program;
	int status = 0;
	InstallFailure failure;
	switch(installHelper(program, status, failure))
	{
		case InstallOutcome::kRefused:
		case InstallOutcome::kStopped:
			break;
		case InstallOutcome::kInstalled:
		{
			int32 major = -1;
			int32 minor = -1;
			std::string refusal;
			const std::string socket = HelperConnection::socketPath();
			askLauncherForVersion(major, minor, refusal);
			// A helper that is starting (it hashes the program anew) may take longer than that.
			if(major == -1 && refusal.empty() && somebodyListensAt(socket))
				askStartingHelperForVersion(major, minor, refusal);
			if(major == kRequiredHelperMajor && minor == kRequiredHelperMinor)
				return true;
			// The helper of another version still runs: sessions of other runs kept it. Now that its
			// program was replaced, a quit makes it give way once the work under way is done, and the
			// next call starts the installed one.
			if(major != -1)
			{
				log("The helper of another version gives way to the one installed.");
				stopHelper();
				askStartingHelperForVersion(major, minor, refusal);
				if(major == kRequiredHelperMajor && minor == kRequiredHelperMinor)
					return true;
			}
			if(!refusal.empty())
			{
				systemLog("Shelfwright failed to establish privileged helper! It refuses this program: %s", refusal.c_str());
				log("Shelfwright failed to establish privileged helper! It refuses this program: " + logText(refusal));
				message += "Failed to establish privileged helper!\n\nThe helper refuses this program: " + refusalSentence(refusal);
				break;
			}
			// Nobody listens on the helper's socket and nothing is to start the launcher: the
			// files are in place, the launcher is not running.
			struct stat listening;
			if(major == -1 && ::lstat(socket.c_str(), &listening) != 0 && !serviceManagerRunsLauncher())
			{
				// What the text below says was installed must be there for the user to start.
				const std::string missing = firstMissingOfInstallation();
				if(!missing.empty())
				{
					const std::string name = program.substr(program.rfind('/') + 1);
					const std::string reason =
					    "The helper's installer " + name + " ended with status 0, but " + missing + " is not in place.";
					systemLog("Shelfwright failed to establish privileged helper! %s", reason.c_str());
					log("Shelfwright failed to establish privileged helper! " + logText(reason));
					message += "Failed to establish privileged helper!\n\n" + reason + "\n\n" + kReinstallAdvice;
					break;
				}
				installedWithoutLauncher = true;
				// The version asked before the installation went unanswered for the same reason.
				message = launcherNotRunningText();
				log(message);
				break;
			}
			if(major == -1)
			{
				const std::string reason = "The helper is installed, but its launcher does not answer at " + socket + ": " +
				                           whyLauncherIsSilent(socket) + ".";
				systemLog("Shelfwright failed to establish privileged helper! %s", reason.c_str());
				log("Shelfwright failed to establish privileged helper! " + logText(reason));
				message += "Failed to establish privileged helper!\n\n" + reason;
				break;
			}
			systemLog("Shelfwright privileged helper still is out of date. found(%d.%d) needed(%d.%d)", major, minor,
			          kRequiredHelperMajor, kRequiredHelperMinor);
			message += "Failed to establish privileged helper!";
			message += "\n\nPlease get the latest Shelfwright and reinstall!";
			break;
		}
		case InstallOutcome::kFailed:
		{
			std::string name = program.substr(program.rfind('/') + 1);
			systemLog("Shelfwright failed to establish privileged helper! %s / %d: %s", name.c_str(), status, failure.reason.c_str());
			// The user reads the alert and the application log, rarely the terminal or syslog.
			log("Shelfwright failed to establish privileged helper! " + logText(failure.reason));
			message += "Failed to establish privileged helper!";
			message += "\n\n" + failure.reason + "\n\n" + failure.advice;
			break;
		}
	}
	if(!message.empty())
	{
		std::u16string text = alertTextOf(message);
		Alert::show(Alert::kCritical, text.c_str());
	}
	return false;
}

} // namespace

bool ensurePrivilegedHelper()
{
	return establishHelper(false);
}

PrivilegedScope::PrivilegedScope() : isAvailable(ensurePrivilegedHelper()) {}

HelperStartAhead::HelperStartAhead()
{
	// Only where the helper is installed: a missing one is the first scope's to install, with
	// the questions that takes.
	if(!installedFileExists(installedHelperPath()) || !installedFileExists(installedServicePath()))
		return;
	asking = std::thread([] {
		int32 major = -1;
		int32 minor = -1;
		getHelperVersion(major, minor);
		HelperConnection::takeRefusal();
	});
}

HelperStartAhead::~HelperStartAhead()
{
	if(asking.joinable())
		asking.join();
}

bool canChangeLibraries()
{
	return true;
}

bool hasRequiredRights()
{
	return true;
}

int runInstallHelperOption(std::FILE* out)
{
	bool installed = establishHelper(true);
	// Every file in place is an installation done, but no helper runs yet: the line says so, and
	// standard error what is left to do.
	const char* line = installed ? kInstallHelperSucceeded : kInstallHelperFailed;
	if(!installed && installedWithoutLauncher)
	{
		std::fprintf(stderr, "Shelfwright: %s\n", launcherNotRunningText().c_str());
		installed = true;
		line = kInstallHelperInstalledWithoutLauncher;
	}
	std::fputs(line, out);
	std::fflush(out);
	log(line, 0);
	return installed ? 0 : -1;
}

} // namespace Quillmark::WQD
