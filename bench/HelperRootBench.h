#pragma once
// What the benchmarks that move content through the real helper share: a temporary root that
// only root can change, a copy of the built bundle in it, the helper installed where the
// application looks for it and the copy's launcher listening, admitting one client program, and
// a second volume (a memory file system mounted in a private mount namespace, which the launcher
// and every program started later share). The root itself may be a memory file system too, so
// that the program's own files (its settings, its log, the links of the maker's folders) cost
// no disk either. Installed, the copy is installed as users get it: by the launcher's install
// step, which makes the program set-group-id to a group of its own and records it, and with the
// installed launcher listening, so that its runs split into the gate and the window process.
// Needs root; says "skipped" where the launcher would refuse to run.

#include "BenchSupport.h"
#include "files/SystemFolders.h"
#include "helper/AuthorizedClientRecord.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperPaths.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/HelperConnection.h"
#include "platform/host/HostFiles.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark::Bench {

// Waits, a few seconds at most, until the helper's launcher listens at the socket. The socket's
// name is there from its bind on, a moment before the launcher listens, and a connection made
// meanwhile is refused (the application then takes the helper for not installed); the launcher
// opens the socket to every user only once it listens.
inline bool waitUntilTheLauncherListens(const std::string& socket)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	struct stat info;
	while(::stat(socket.c_str(), &info) != 0 || (info.st_mode & 0777) != 0666)
	{
		if(std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

// A copy of the built bundle (the folder above Rodarids/, where the helper's launcher lies) in a
// folder that only root can change, root's alone all through: the launcher refuses to run from
// where users other than root can change it, as a build tree in a clone below /tmp or in a home
// is, so the benchmarks run the copy wherever the clone lies.
struct BundleCopy
{
	std::string program;
	std::string launcher;
	std::string helper;

	// Empty, or why the copy cannot be run.
	std::string makeIn(const std::string& folder)
	{
		namespace fs = std::filesystem;
		const fs::path built = fs::path(HELPER_LAUNCHER).parent_path().parent_path().parent_path().parent_path();
		const std::string copy = folder + "/Applications/" + built.filename().string();
		if(!runCommand("mkdir -p '" + folder + "/Applications' && cp -R '" + built.string() + "' '" + copy + "' && chown -R 0:0 '" +
		               copy + "' && chmod -R go-w '" + copy + "'"))
			return "the bundle could not be copied";
		const std::string services = copy + "/Rodarids/Library/LaunchServices/";
		launcher = services + fs::path(HELPER_LAUNCHER).filename().string();
		helper = services + fs::path(HELPER_PROGRAM).filename().string();
		program = copy + "/Rodarids/MacOS/Shelfwright";
		return Host::isProtectedFromUsers(launcher) ? std::string() : std::string(kSkippedUnprotectedLauncher);
	}
};

struct HelperRoot
{
	std::string root;
	std::string volume;
	BundleCopy bundle;
	pid_t launcher = -1;
	bool rootInMemory = false;
	std::string error;

	// client: the program the helper admits; empty for the bundle's program. inMemory: the root
	// is a memory file system of its own (the second volume always is one). installed: the
	// bundle's program installed by the install step (the helper then admits it alone).
	bool start(const std::string& client = std::string(), bool inMemory = false, bool installed = false)
	{
		if(::geteuid() != 0)
			return fail("the helper's caller check needs root");
		root = makeRootOnlyTempFolder();
		if(root.empty())
			return fail("no temporary folder");
		::chmod(root.c_str(), 0755);
		if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
			return fail("no mount namespace of its own");
		if(inMemory)
		{
			if(::mount("bench-root", root.c_str(), "tmpfs", 0, "size=3g,mode=0755") != 0)
				return fail("no memory file system for the root");
			rootInMemory = true;
		}
		if(std::string refusal = bundle.makeIn(root); !refusal.empty())
			return fail(refusal);
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		::setenv("HOME", (root + "/home").c_str(), 1);
		SystemFolders::resetCaches();
		volume = root + "/volume";
		runCommand("mkdir -p '" + root + "/Library/PrivilegedHelperTools' '" + root + "/home' '" + root + "/tmp' '" + volume +
		           "'");
		if(::mount("bench-volume", volume.c_str(), "tmpfs", 0, "size=3g") != 0)
			return fail("no second volume");
		if(installed)
			return install();
		std::string recordError;
		if(!AuthorizedClientRecord::write(root + "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper.client",
		                                  client.empty() ? bundle.program : client, ::getegid(), recordError))
			return fail(recordError);
		// Installed where the application looks for it, so that the moves never install it.
		std::string tool = HelperPaths::systemPath(HelperProtocol::kInstalledProgramPath);
		std::string service = HelperPaths::systemPath(std::string("/etc/systemd/system/") + HelperProtocol::kLabel + ".service");
		runCommand("mkdir -p '" + tool.substr(0, tool.rfind('/')) + "' '" + service.substr(0, service.rfind('/')) + "'");
		if(!HelperFileManager::copyItem(bundle.helper, tool).ok() || !runCommand("echo '[Service]' > '" + service + "'"))
			return fail("the helper could not be installed");
		return listen(bundle.launcher, {"--helper", bundle.helper});
	}

	// The launcher started with the arguments, listening on the helper's socket.
	bool listen(const std::string& program, const std::vector<std::string>& arguments)
	{
		launcher = ::fork();
		if(launcher == 0)
		{
			std::vector<char*> argv{const_cast<char*>(program.c_str())};
			for(const std::string& argument : arguments)
				argv.push_back(const_cast<char*>(argument.c_str()));
			argv.push_back(nullptr);
			::execv(program.c_str(), argv.data());
			::_exit(127);
		}
		return waitUntilTheLauncherListens(WQD::HelperConnection::socketPath()) || fail("the launcher did not listen");
	}

	// The launcher's install step for the bundle's program, with a group nobody belongs to (a
	// number without an entry in the group database), then the installed launcher listening.
	bool install()
	{
		gid_t group = 47031;
		while(::getgrgid(group))
			group++;
		const std::string step = "'" + bundle.launcher + "' --install '" + bundle.program + "' --root '" + root + "' --group " +
		                         std::to_string(group) + " --helper '" + bundle.helper + "' > '" + root + "/install.log' 2>&1";
		struct stat info;
		if(!runCommand(step) || ::stat(bundle.program.c_str(), &info) != 0 || !(info.st_mode & S_ISGID))
			return fail("the install step did not make the program set-group-id (" + root + "/install.log)");
		return listen(root + "/Library/PrivilegedHelperTools/CarvelLibraryInstallerHelperLauncher", {});
	}

	void stop()
	{
		if(launcher > 0)
		{
			::kill(launcher, SIGTERM);
			::waitpid(launcher, nullptr, 0);
		}
		::umount2(volume.c_str(), MNT_DETACH);
		if(rootInMemory)
			::umount2(root.c_str(), MNT_DETACH);
		::unsetenv("SHELFWRIGHT_ROOT");
		SystemFolders::resetCaches();
		if(!root.empty())
			removeFolder(root);
	}

	bool fail(const std::string& text)
	{
		error = text;
		return false;
	}
};

} // namespace Quillmark::Bench
