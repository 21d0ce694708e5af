#pragma once
// What the benchmarks that move content through the real helper share: a temporary root that
// only root can change, the helper installed where the application looks for it and its
// launcher listening, admitting one client program, and a second volume (a memory file system
// mounted in a private mount namespace, which the launcher and every program started later
// share). Needs root; says "skipped" where the launcher would refuse to run.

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
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Quillmark::Bench {

struct HelperRoot
{
	std::string root;
	std::string volume;
	pid_t launcher = -1;
	std::string error;

	// client: the program the helper admits.
	bool start(const std::string& client)
	{
		if(::geteuid() != 0)
			return fail("the helper's caller check needs root");
		if(!Host::isProtectedFromUsers(HELPER_LAUNCHER))
			return fail(kSkippedUnprotectedLauncher);
		root = makeRootOnlyTempFolder();
		if(root.empty())
			return fail("no temporary folder");
		::chmod(root.c_str(), 0755);
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		::setenv("HOME", (root + "/home").c_str(), 1);
		SystemFolders::resetCaches();
		volume = root + "/volume";
		runCommand("mkdir -p '" + root + "/Library/PrivilegedHelperTools' '" + root + "/home' '" + root + "/tmp' '" + volume +
		           "'");
		if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
		   ::mount("bench-volume", volume.c_str(), "tmpfs", 0, "size=3g") != 0)
			return fail("no second volume");
		std::string recordError;
		if(!AuthorizedClientRecord::write(root + "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper.client",
		                                  client, ::getegid(), recordError))
			return fail(recordError);
		// Installed where the application looks for it, so that the moves never install it.
		std::string tool = HelperPaths::systemPath(HelperProtocol::kInstalledProgramPath);
		std::string service = HelperPaths::systemPath(std::string("/etc/systemd/system/") + HelperProtocol::kLabel + ".service");
		runCommand("mkdir -p '" + tool.substr(0, tool.rfind('/')) + "' '" + service.substr(0, service.rfind('/')) + "'");
		if(!HelperFileManager::copyItem(HELPER_PROGRAM, tool).ok() || !runCommand("echo '[Service]' > '" + service + "'"))
			return fail("the helper could not be installed");
		launcher = ::fork();
		if(launcher == 0)
		{
			::execl(HELPER_LAUNCHER, HELPER_LAUNCHER, "--helper", HELPER_PROGRAM, static_cast<char*>(nullptr));
			::_exit(127);
		}
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		struct stat info;
		while(::stat(WQD::HelperConnection::socketPath().c_str(), &info) != 0)
		{
			if(std::chrono::steady_clock::now() > deadline)
				return fail("the launcher did not listen");
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return true;
	}

	void stop()
	{
		if(launcher > 0)
		{
			::kill(launcher, SIGTERM);
			::waitpid(launcher, nullptr, 0);
		}
		::umount2(volume.c_str(), MNT_DETACH);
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
