#pragma once
// Installing the helper: what the application's blessing step has the launcher do as root
// (`CarvelLibraryInstallerHelperLauncher --install APPLICATION --root ROOT [--group GID]`).
//
// Below the path root it places the helper and the launcher in /Library/PrivilegedHelperTools
// (root's, 0755), gives the application program the helper's caller group and mode 2755, records
// the application, and writes the systemd units into /etc/systemd/system; only for the root "/"
// on a system run by systemd are the units enabled. Every file is written whole beside its place
// first; then the path root's record and the application's record are put in place, the program
// is given its group and mode, and the helper, the launcher and the units follow, each on disk
// before the next: a step cut short at any point leaves what a run names and the next install
// step mends. Every file is written through descriptors of folders opened without following
// links, so nothing is written outside the root.

#include <string>
#include <sys/types.h>

namespace Quillmark {

struct HelperJob;

struct HelperInstallation
{
	std::string application;  // the application program, an absolute path without links
	std::string root = "/";   // the path root
	std::string helper;       // the helper program to install
	std::string launcher;     // the launcher program to install
	// The group of the helper's callers. Under the root "/" it is the system group kGroupName
	// (made when missing); under any other root it must be given.
	bool hasGroup = false;
	gid_t group = 0;
};

class HelperInstaller
{
public:
	static constexpr const char* kGroupName = "shelfwright-helper";
	static constexpr const char* kLauncherName = "CarvelLibraryInstallerHelperLauncher";
	static constexpr const char* kToolsFolder = "Library/PrivilegedHelperTools";
	static constexpr const char* kUnitsFolder = "etc/systemd/system";
	// The maker's content folder of the local domain; the registration folders lie in it.
	static constexpr const char* kContentFolder = "Library/Application Support/Quillmark/Rodarid/KPX Sound";

	// Answers false with the reason in error.
	static bool install(const HelperInstallation& installation, const HelperJob& job, std::string& error);
};

} // namespace Quillmark
