#pragma once
// The job description of the helper as its embedded launchd property list gives it: what
// the launcher (or systemd) needs to run the helper on demand.

#include <string>

namespace Quillmark {

class HelperPropertyList;

struct HelperJob
{
	// The limits the service runs with. Open files are a limit of each process, which every helper
	// the launcher starts inherits; threads are counted over the whole service: the launcher, a
	// helper that gives way and the one started beside it, each with a helper's share.
	static constexpr unsigned kOpenFilesLimit = 524288;
	static constexpr unsigned kTasksPerHelper = 16384;
	static constexpr unsigned kTasksLimit = 2 * kTasksPerHelper + 1;

	std::string label;
	std::string machServiceName;
	std::string standardOutPath;   // as the job names it; resolved under the path root
	std::string standardErrorPath;

	static bool fromPropertyList(const HelperPropertyList& list, HelperJob& job, std::string& error);
	// Reads the job out of the program's "__launchd_plist" section.
	static bool fromProgram(const std::string& programPath, HelperJob& job, std::string& error);

	// The systemd units equivalent to the job: the socket unit listens, and the service runs the
	// launcher at launcherPath, which takes the socket over and starts the helper beside it as it
	// does with a socket of its own.
	std::string socketUnit() const;
	std::string serviceUnit(const std::string& launcherPath) const;
	// Writes "<label>.socket" and "<label>.service" into the folder.
	bool writeSystemdUnits(const std::string& folder, const std::string& launcherPath, std::string& error) const;
};

} // namespace Quillmark
