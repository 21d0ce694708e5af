// CarvelLibraryInstallerHelperLauncher: runs the helper on demand behind its socket, writes the
// equivalent systemd units, and records the application the helper serves.
//
//   CarvelLibraryInstallerHelperLauncher [--helper PROGRAM]
//   CarvelLibraryInstallerHelperLauncher --write-units FOLDER [--helper PROGRAM] [--exec PATH]
//   CarvelLibraryInstallerHelperLauncher --record-client APPLICATION --group GROUP
//   CarvelLibraryInstallerHelperLauncher --install APPLICATION --root ROOT [--group GROUP] [--helper PROGRAM]
//
// PROGRAM is the helper whose job description is read and which the launcher starts (default: the
// helper beside the launcher); the service unit runs the launcher at PATH (default: the installed
// launcher under the path root), which takes the socket unit's socket and starts the helper
// beside it. GROUP
// (a name or a number) is the group of the helper's callers, which the application program is
// installed set-group-id to.
// --install installs the helper and this launcher below ROOT for the application (see
// HelperInstaller.h); it runs as root, given its root as an argument because the programs that
// grant root (pkexec) clear the environment.

#include "helper/AuthorizedClientRecord.h"
#include "helper/HelperInstaller.h"
#include "helper/HelperJob.h"
#include "helper/HelperLauncher.h"
#include "helper/HelperPaths.h"
#include "helper/protocol/HelperProtocol.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

int usage()
{
	std::fprintf(stderr, "usage: CarvelLibraryInstallerHelperLauncher [--helper PROGRAM]\n"
	                     "       CarvelLibraryInstallerHelperLauncher --write-units FOLDER [--helper PROGRAM] [--exec PATH]\n"
	                     "       CarvelLibraryInstallerHelperLauncher --record-client APPLICATION --group GROUP\n"
	                     "       CarvelLibraryInstallerHelperLauncher --install APPLICATION --root ROOT [--group GROUP] [--helper PROGRAM]\n");
	return 2;
}

// A group by number, or by name from the system's group database; false when there is none.
bool groupId(const std::string& text, gid_t& group)
{
	char* end = nullptr;
	errno = 0;
	unsigned long number = std::strtoul(text.c_str(), &end, 10);
	if(!text.empty() && text[0] >= '0' && text[0] <= '9' && !*end && !errno && number < static_cast<gid_t>(-1))
	{
		group = static_cast<gid_t>(number);
		return true;
	}
	if(const struct group* entry = ::getgrnam(text.c_str()))
	{
		group = entry->gr_gid;
		return true;
	}
	return false;
}

std::string besideLauncher(const char* name)
{
	char self[PATH_MAX];
	ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
	if(length <= 0)
		return name;
	std::string path(self, static_cast<size_t>(length));
	return path.substr(0, path.rfind('/') + 1) + name;
}

} // namespace

int main(int argc, char** argv)
{
	std::string helper = besideLauncher(HelperProtocol::kLabel);
	std::string unitsFolder;
	std::string execPath = HelperPaths::systemPath(HelperProtocol::kInstalledLauncherPath);
	std::string client;
	std::string groupText;
	HelperInstallation installation;
	bool rootGiven = false;
	for(int i = 1; i < argc; i++)
	{
		std::string option = argv[i];
		if(i + 1 >= argc)
			return usage();
		std::string value = argv[++i];
		if(option == "--helper")
			helper = value;
		else if(option == "--write-units")
			unitsFolder = value;
		else if(option == "--exec")
			execPath = value;
		else if(option == "--record-client")
			client = value;
		else if(option == "--group")
			groupText = value;
		else if(option == "--install")
			installation.application = value;
		else if(option == "--root")
		{
			installation.root = value;
			rootGiven = true;
		}
		else
			return usage();
	}
	// --group goes with --install or --record-client (which needs it), --root with --install.
	if(rootGiven != !installation.application.empty() || (!groupText.empty() && installation.application.empty() && client.empty()) ||
	   (!client.empty() && groupText.empty()))
		return usage();
	if(!groupText.empty())
	{
		if(!groupId(groupText, installation.group))
		{
			std::fprintf(stderr, "no group %s\n", groupText.c_str());
			return 1;
		}
		installation.hasGroup = true;
	}

	std::string error;
	if(!client.empty())
	{
		if(!AuthorizedClientRecord::write(HelperPaths::clientRecordPath(), client, installation.group, error))
		{
			std::fprintf(stderr, "cannot record the application: %s\n", error.c_str());
			return 1;
		}
		return 0;
	}

	HelperJob job;
	if(!HelperJob::fromProgram(helper, job, error))
	{
		std::fprintf(stderr, "cannot read the job description: %s\n", error.c_str());
		return 1;
	}
	if(!installation.application.empty())
	{
		installation.helper = helper;
		installation.launcher = besideLauncher(HelperInstaller::kLauncherName);
		if(!HelperInstaller::install(installation, job, error))
		{
			std::fprintf(stderr, "cannot install the helper: %s\n", error.c_str());
			return 1;
		}
		return 0;
	}
	if(!unitsFolder.empty())
	{
		if(!job.writeSystemdUnits(unitsFolder, execPath, error))
		{
			std::fprintf(stderr, "cannot write the units: %s\n", error.c_str());
			return 1;
		}
		return 0;
	}
	HelperLauncher launcher(job, helper);
	return launcher.run();
}
