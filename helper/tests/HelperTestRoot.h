#pragma once
// A temporary path root with the helper running behind its launcher, and the means to call it
// as the application (or as an impostor) through the test client.

#include "helper/AuthorizedClientRecord.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperPaths.h"
#include "helper/HelperProtectedPath.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"
#include "helper/tests/ServiceLimits.h"
#include "platform/host/tests/support/StateWait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark::HelperTest {

inline std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

inline void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
	::chmod(path.c_str(), mode);
}

inline int countOf(const std::string& text, const std::string& part)
{
	int count = 0;
	for(size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		count++;
	return count;
}

// The name of a temporary copy in the folder (of that process, when one is given); empty when
// there is none.
inline std::string temporaryCopyIn(const std::string& folder, pid_t process = 0)
{
	const std::string prefix = ".shelfwright-copy-" + (process > 0 ? std::to_string(process) + "-" : std::string());
	std::string found;
	if(DIR* listing = ::opendir(folder.c_str()))
	{
		while(dirent* entry = ::readdir(listing))
			if(std::string(entry->d_name).rfind(prefix, 0) == 0)
				found = entry->d_name;
		::closedir(listing);
	}
	return found;
}

// The entries of the folder but "." and "..".
inline int countEntries(const std::string& folder)
{
	int entries = 0;
	if(DIR* listing = ::opendir(folder.c_str()))
	{
		while(dirent* entry = ::readdir(listing))
			entries += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
		::closedir(listing);
	}
	return entries;
}

// Whether the process runs and has not ended (a zombie has, whoever is yet to collect it).
// The state letter of the process's /proc stat ('T' once a SIGSTOP stopped it), or 0.
inline char processState(pid_t pid)
{
	const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
	const size_t close = stat.rfind(')');
	return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '\0';
}

inline bool processRuns(pid_t pid)
{
	const char state = processState(pid);
	return state != '\0' && state != 'Z' && state != 'X';
}

// A folder container that holds a pipe, which is no content: each attempt of its copy fails, and
// the next comes a second later, so that a copy of it holds the helper (or a queue) for two
// seconds before it fails. The folder and the pipe are the owner's.
inline void makeSlowlyFailingCopySource(const std::string& folder, uid_t owner = 0, gid_t group = 0)
{
	::mkdir(folder.c_str(), 0755);
	const std::string pipe = folder + "/pipe";
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0) << pipe << ": " << std::strerror(errno);
	for(const std::string& item : {folder, pipe})
		ASSERT_EQ(::lchown(item.c_str(), owner, group), 0) << item;
}

inline ino_t inodeOf(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Makes files ("theirs") or folders named `prefix` and a number, each handed on by give(path),
// until one is given the inode; its path, or empty when none of 32 was.
template <class Give>
std::string itemTakingInode(const std::string& prefix, bool isFolder, ino_t inode, Give give)
{
	for(int attempt = 0; attempt < 32; attempt++)
	{
		const std::string made = prefix + std::to_string(attempt);
		if(isFolder)
		{
			if(::mkdir(made.c_str(), 0755) != 0)
			{
				ADD_FAILURE() << made << ": " << std::strerror(errno);
				return std::string();
			}
		}
		else
			writeFile(made, "theirs");
		give(made);
		if(inodeOf(made) == inode)
			return made;
	}
	return std::string();
}

// A group for the application that no one belongs to, made for the tests by number alone (no
// entry in the group database, so no member either).
inline gid_t applicationGroup()
{
	static gid_t group = [] {
		gid_t candidate = 47011;
		while(::getgrgid(candidate))
			candidate++;
		return candidate;
	}();
	return group;
}

// The local user the tests call as: nobody, with no supplementary groups.
constexpr uid_t kUserId = 65534;
constexpr gid_t kUserGroup = 65534;
// A second local user: a number no account has, as `setpriv --reuid` would give.
constexpr uid_t kOtherUserId = 47123;

// Makes the calling process (a child of the test) the unprivileged user; false when refused.
inline bool becomeUser(uid_t user = kUserId)
{
	return ::setgroups(0, nullptr) == 0 && ::setresgid(kUserGroup, kUserGroup, kUserGroup) == 0 &&
	       ::setresuid(user, user, user) == 0;
}

// A new empty folder (mode 0755) for a test's path root, in a folder that only root can change
// all the way from "/": the launcher and the installation refuse anything else, and so would a
// root directly below the temporary folder, which everyone may write. A folder of the tests' own
// below /run comes first: its path is short, and the helper's socket path inside the root must
// fit a socket address wherever the build tree lies. The build tree serves when /run cannot and
// it is root's alone. Empty when none can be had.
inline std::string protectedTemporaryFolder(const std::string& prefix)
{
	for(std::string base : {std::string("/run/shelfwright-tests"), std::string(HELPER_TEST_ROOTS)})
	{
		::mkdir(base.c_str(), 0755);
		if(!HelperProtectedPath::isProtectedWay(base))
			continue;
		std::string pattern = base + "/" + prefix + "-XXXXXX";
		if(!::mkdtemp(pattern.data()))
			continue;
		::chmod(pattern.c_str(), 0755);
		return pattern;
	}
	return std::string();
}

struct ClientRun
{
	int status = -1; // the client's exit status
	std::string output;
};

// How a program is run: as root or as the user, with settings added to its environment.
struct RunAs
{
	bool user = false;
	uid_t userId = kUserId; // the user it runs as when user is set
	bool traced = false;
	std::vector<std::string> environment; // "NAME=value"
	int umask = -1;                        // the umask it runs with; -1 keeps the test's
};

// A program that runs while the test talks to it through its standard input and output.
struct Spawned
{
	pid_t pid = -1;
	int input = -1;
	int output = -1;

	// The next line of its output without the line feed; empty when the output ended, or when
	// none came within the time given (by default, a time only a line that never comes takes).
	std::string readLine(std::chrono::milliseconds timeout = StateWait::kNeverAfter)
	{
		std::string line;
		auto deadline = std::chrono::steady_clock::now() + timeout;
		for(;;)
		{
			char c;
			pollfd watched{output, POLLIN, 0};
			auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
			if(left <= 0 || ::poll(&watched, 1, static_cast<int>(left)) <= 0 || ::read(output, &c, 1) != 1)
				return std::string();
			if(c == '\n')
				return line;
			line.push_back(c);
		}
	}
	void say(const std::string& line) { [[maybe_unused]] ssize_t n = ::write(input, (line + "\n").data(), line.size() + 1); }

	// Ends its input and waits for it; the exit status, -1 when it did not exit by itself.
	int finish()
	{
		if(input >= 0)
			::close(input);
		if(output >= 0)
			::close(output);
		input = output = -1;
		int status = 0;
		if(pid > 0 && ::waitpid(pid, &status, 0) < 0)
			return -1;
		pid = -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
	~Spawned()
	{
		if(pid > 0)
			::kill(pid, SIGKILL);
		finish();
	}
};

inline void execProgram(const std::string& path, const std::vector<std::string>& arguments, const RunAs& how)
{
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(path.c_str()));
	for(const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	for(const std::string& setting : how.environment)
		::putenv(const_cast<char*>(setting.c_str()));
	if(how.umask >= 0)
		::umask(static_cast<mode_t>(how.umask));
	if(how.user && !becomeUser(how.userId))
		::_exit(126);
	if(how.traced)
	{
		// A leak checker cannot stop the world of a process that is already traced.
		::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
		::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
	}
	::execv(path.c_str(), argv.data());
	::_exit(127);
}

inline Spawned spawn(const std::string& path, const std::vector<std::string>& arguments, const RunAs& how = RunAs())
{
	int toChild[2], fromChild[2];
	Spawned spawned;
	if(::pipe2(toChild, O_CLOEXEC) < 0 || ::pipe2(fromChild, O_CLOEXEC) < 0)
		return spawned;
	spawned.pid = ::fork();
	if(spawned.pid == 0)
	{
		::dup2(toChild[0], 0);
		::dup2(fromChild[1], 1);
		execProgram(path, arguments, how);
	}
	::close(toChild[0]);
	::close(fromChild[1]);
	spawned.input = toChild[1];
	spawned.output = fromChild[0];
	return spawned;
}

struct Ended
{
	int status = -1; // -1 when it never ended (it is killed then)
	std::string errors;
};

// Runs a program as root with its standard error in a file, and waits for its end (killing it
// only when it never comes).
inline Ended runToEnd(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorsPath)
{
	::unlink(errorsPath.c_str());
	pid_t child = ::fork();
	if(child == 0)
	{
		int fd = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		::dup2(fd, 2);
		execProgram(program, arguments, RunAs());
	}
	Ended ended;
	int status = 0;
	if(!StateWait::waitUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, std::chrono::milliseconds(5)))
	{
		::kill(child, SIGKILL);
		::waitpid(child, &status, 0);
		ended.errors = readFile(errorsPath);
		return ended;
	}
	ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	ended.errors = readFile(errorsPath);
	return ended;
}

// A number from a line "key: <n> ..." of a /proc file of the process; -1 when missing.
inline long long processFigure(pid_t pid, const std::string& file, const std::string& key)
{
	std::string text = "\n" + readFile("/proc/" + std::to_string(pid) + "/" + file);
	size_t at = text.find("\n" + key + ":");
	return at == std::string::npos ? -1 : std::stoll(text.substr(at + key.size() + 2));
}
inline long long processStatus(pid_t pid, const std::string& key) { return processFigure(pid, "status", key); }
inline long long processIo(pid_t pid, const std::string& key) { return processFigure(pid, "io", key); }

class HelperTestRoot : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(::geteuid() != 0)
			GTEST_SKIP() << "the helper's caller check needs root";
		root = protectedTemporaryFolder("swh");
		ASSERT_FALSE(root.empty()) << "no folder that only root can change for the path root";
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);

		// The launcher and the helper run from the root, where only root can change them
		// whatever the build tree is.
		std::string programs = root + "/opt/helper";
		ASSERT_TRUE(HelperFileManager::createDirectory(programs).ok());
		launcherProgram = programs + "/CarvelLibraryInstallerHelperLauncher";
		installProgram(launcherProgram, HELPER_LAUNCHER);
		if(helperProgram == HELPER_PROGRAM)
		{
			helperProgram = programs + "/com.quillmark.CarvelLibraryInstallerHelper";
			installProgram(helperProgram, HELPER_PROGRAM);
		}

		std::string macos = root + "/Applications/Shelfwright.app/Rodarids/MacOS";
		ASSERT_TRUE(HelperFileManager::createDirectory(macos).ok());
		client = macos + "/Shelfwright";
		installProgram(client);
		installApplicationMode(client);
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/Library/PrivilegedHelperTools").ok());
		recordClient();

		startLauncher();
	}

	void TearDown() override
	{
		stopLauncher();
		if(serviceSocket >= 0)
		{
			::close(serviceSocket);
			::unlink(HelperPaths::socketPath().c_str());
			serviceSocket = -1;
		}
		if(!root.empty() && !HasFailure())
			HelperFileManager::removeItem(root);
		::unsetenv("SHELFWRIGHT_ROOT");
	}

	// A copy of the test client (or of another program), root's own and writable by root only.
	static void installProgram(const std::string& path, const std::string& from = HELPER_TEST_CLIENT)
	{
		ASSERT_TRUE(HelperFileManager::copyItem(from, path).ok()) << path;
		::chmod(path.c_str(), 0755);
	}

	// As installation leaves the application: root's, set-group-id to the application's group.
	static void installApplicationMode(const std::string& path)
	{
		ASSERT_EQ(::chown(path.c_str(), 0, applicationGroup()), 0) << path;
		ASSERT_EQ(::chmod(path.c_str(), 02755), 0) << path;
	}

	void recordClient(const std::string& program = std::string())
	{
		std::string error;
		ASSERT_TRUE(AuthorizedClientRecord::write(HelperPaths::clientRecordPath(), program.empty() ? client : program,
		                                          applicationGroup(), error))
		    << error;
	}

	void stopLauncher()
	{
		if(launcher > 0)
		{
			::kill(launcher, SIGTERM);
			int status = 0;
			::waitpid(launcher, &status, 0);
		}
		launcher = -1;
	}

	// Starts the launcher again with the helper's settings in its environment ("NAME=value").
	void restartLauncher(const std::vector<std::string>& environment)
	{
		stopLauncher();
		startLauncher(environment);
	}

	// Runs in the launcher's process just before it starts (the helper inherits what it sets).
	virtual void prepareLauncherProcess() {}

	void startLauncher(const std::vector<std::string>& environment = {})
	{
		std::string errors = root + "/launcher.err";
		// As systemd's socket unit does: the socket is made once, root's folder 0755 and the socket
		// 0666, and every launcher started is handed the same one.
		if(socketFromServiceManager && serviceSocket < 0)
		{
			ASSERT_TRUE(HelperFileManager::createDirectory(HelperPaths::socketFolder(HelperProtocol::kMachServiceName)).ok());
			serviceSocket = HelperSocket::listenAt(HelperPaths::socketPath(), 128);
			ASSERT_GE(serviceSocket, 0) << std::strerror(errno);
			ASSERT_EQ(::chmod(HelperPaths::socketPath().c_str(), 0666), 0);
		}
		// Made here: the child of a process with threads runs nothing that could wait on their locks.
		serviceCallFilter();
		launcher = ::fork();
		ASSERT_GE(launcher, 0);
		if(launcher == 0)
		{
			// An aborting helper must not leave core files behind.
			rlimit none{0, 0};
			::setrlimit(RLIMIT_CORE, &none);
			// Nothing of the test's own output is held past the test: a test that aborts leaves
			// no launcher keeping its runner waiting on the output's end.
			int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
			::dup2(fd, 1);
			::dup2(fd, 2);
			if(serviceSocket >= 0)
			{
				if(serviceSocket == 3 ? ::fcntl(3, F_SETFD, 0) != 0 : ::dup2(serviceSocket, 3) != 3)
					::_exit(127);
				::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
				::setenv("LISTEN_FDS", "1", 1);
				::setenv("LISTEN_FDNAMES", HelperProtocol::kMachServiceName, 1);
			}
			::prctl(PR_SET_PDEATHSIG, SIGTERM);
			for(const std::string& setting : environment)
				::putenv(const_cast<char*>(setting.c_str()));
			prepareLauncherProcess();
			// As the service runs it (the limits that need no service manager).
			if(!enterServiceLimits())
				::_exit(126);
			::execl(launcherProgram.c_str(), launcherProgram.c_str(), "--helper", helperProgram.c_str(), static_cast<char*>(nullptr));
			::_exit(127);
		}
		std::string socket = HelperPaths::socketPath();
		struct stat info;
		ASSERT_TRUE(StateWait::waitUntil([&] { return ::stat(socket.c_str(), &info) == 0 && (info.st_mode & 0777) == 0666; }))
		    << "the launcher did not listen: " << readFile(errors);
	}

	// Runs a client program with the arguments; a traced run has the test as its tracer.
	ClientRun run(const std::vector<std::string>& arguments, const std::string& program = std::string(), bool traced = false)
	{
		RunAs how;
		how.traced = traced;
		return runAs(how, arguments, program);
	}

	ClientRun runAs(const RunAs& how, const std::vector<std::string>& arguments, const std::string& program = std::string())
	{
		std::string path = program.empty() ? client : program;
		int pipeFds[2];
		EXPECT_EQ(::pipe(pipeFds), 0);
		pid_t child = ::fork();
		if(child == 0)
		{
			::dup2(pipeFds[1], 1);
			::close(pipeFds[0]);
			::close(pipeFds[1]);
			execProgram(path, arguments, how);
		}
		::close(pipeFds[1]);
		ClientRun result;
		int status = 0;
		for(;;)
		{
			if(::waitpid(child, &status, 0) < 0)
				break;
			if(WIFSTOPPED(status))
			{
				int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
				::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
				continue;
			}
			break;
		}
		char buffer[4096];
		ssize_t n;
		while((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0)
			result.output.append(buffer, static_cast<size_t>(n));
		::close(pipeFds[0]);
		result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return result;
	}

	std::string helperLog() const { return readFile(root + "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log"); }
	// The helper replies before it logs some failures: waits for the text, and answers the log.
	std::string helperLogWith(const std::string& text) const
	{
		std::string log;
		StateWait::waitUntil([&] { return (log = helperLog()).find(text) != std::string::npos; });
		return log;
	}
	std::string launcherLog() const { return readFile(root + "/launcher.err"); }

	// The process id of the helper the launcher started last; -1 when it started none.
	pid_t helperPid() const
	{
		std::string log = launcherLog();
		size_t at = log.rfind("started the helper, process ");
		return at == std::string::npos ? -1 : static_cast<pid_t>(std::stol(log.substr(at + 28)));
	}

	// Waits until the launcher's own log holds the text (as often as asked).
	bool waitForLauncher(const std::string& text, int times = 1)
	{
		return StateWait::waitUntil([&] { return countOf(launcherLog(), text) >= times; });
	}

	std::string root;
	std::string client;
	// Whether the fixture runs the launcher as systemd runs the service: the fixture listens at the
	// socket and hands it to each launcher it starts (serviceSocket, kept until the test ends).
	bool socketFromServiceManager = false;
	int serviceSocket = -1;
	// The helper the launcher runs; a fixture may run a copy of it from elsewhere.
	std::string helperProgram = HELPER_PROGRAM;
	// The copy of the launcher the fixture runs.
	std::string launcherProgram;
	pid_t launcher = -1;
};

} // namespace Quillmark::HelperTest
