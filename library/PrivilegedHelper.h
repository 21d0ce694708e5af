#pragma once
// Installing, checking and stopping the privileged helper. Before any operation that needs root
// rights the application makes sure that a helper of the version it was built with answers,
// installing it when needed: the launcher beside the helper in the bundle installs it as root
// (`--install`, docs/HELPER.md), run directly when the application runs as root, else through
// pkexec, which asks for an administrator.

#include "base/Types.h"

#include <cstdio>
#include <string>
#include <thread>

namespace Quillmark::WQD {

constexpr int32 kRequiredHelperMajor = 1;
constexpr int32 kRequiredHelperMinor = 14;

// Whether a helper process runs: with -1 any process of the installed helper program, else
// that process id when it is one. Processes that have ended (zombies) do not count.
bool isHelperRunning(int32 processId);
// Asks the helper to quit; true when afterwards (within a second) no such process runs.
bool stopHelper();
// Whether this run may stop a running helper: only when no other run uses it. The program
// installs the check (its run lock knows); without one a run may.
void setMayStopHelper(bool (*check)());
bool mayStopHelper();
// True when a helper of the required version answers, installing it first when needed; on
// failure an alert has been shown when there was something to say. A helper that refuses this
// program says why (the installation does not name it), and nothing is installed for it.
bool ensurePrivilegedHelper();

// Made first by every operation that needs root rights.
struct PrivilegedScope
{
	PrivilegedScope();
	bool isAvailable = false;
};

// Has the launcher start the helper on a thread of its own while the caller goes on with work that
// needs the helper only later (an unattended install scans what it was given first): the helper's
// start and its check of this program then take no time of the caller's. Only the helper's
// version is asked, and the answer is not looked at: the first PrivilegedScope asks as always and
// learns then what the helper says, shows what there is to show and installs what is missing.
// Nothing is asked where the helper is not installed. The object's end waits for the call under
// way: a helper slow to answer keeps it no longer than any call's deadline.
class HelperStartAhead
{
public:
	HelperStartAhead();
	~HelperStartAhead();
	HelperStartAhead(const HelperStartAhead&) = delete;
	HelperStartAhead& operator=(const HelperStartAhead&) = delete;

private:
	std::thread asking;
};

// Whether libraries may be moved or deleted from the window, and whether the application may
// run without being started again with more rights: both always.
bool canChangeLibraries();
bool hasRequiredRights();

// The start-up option "-installHelper": makes sure the helper is there, prints one of the lines
// below (and logs it) and answers the exit status, 0 or -1. It installs again unless a helper of
// the required version answers at once and the installation is as the install step leaves it
// (the program root's, set-group-id to the recorded group, its path root's record, the launcher,
// the record and the units in place), so that it mends an install step cut short and records a
// program that a package replaced. Success is a launcher that answers once the files are in
// place (waited for a few seconds); a launcher that does not answer is a failure, its reason on
// standard error. Only where nothing is to run the launcher (no systemd,
// or a path root other than "/") and nothing listens is every file in place an installation
// done (status 0): its line says that nothing runs the launcher, and standard error what was
// installed and how to start it.
constexpr const char* kInstallHelperSucceeded = "\nInstall Helper success.";
constexpr const char* kInstallHelperFailed = "\nInstall Helper failed.";
constexpr const char* kInstallHelperInstalledWithoutLauncher =
    "\nInstall Helper installed the helper, but nothing runs its launcher yet.";
int runInstallHelperOption(std::FILE* out = stdout);

// The launcher that installs the helper: by default the one the bundle keeps beside the helper,
// found from the program's own place (Rodarids/MacOS -> Rodarids/Library/LaunchServices).
std::string getHelperLauncherPath();
// For a program that does not run from the bundle.
void setHelperLauncherPath(const std::string& path);

} // namespace Quillmark::WQD
