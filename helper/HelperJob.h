#pragma once
// The job description of the helper as its embedded launchd property list gives it: what
// the launcher (or systemd) needs to run the helper on demand.

#include <string>

namespace Quillmark {

class HelperPropertyList;

struct HelperJob
{
	// The limits the service runs the helper with: open files, and threads.
	static constexpr unsigned kOpenFilesLimit = 524288;
	static constexpr unsigned kTasksLimit = 16384;

	std::string label;
	std::string machServiceName;
	std::string standardOutPath;   // as the job names it; resolved under the path root
	std::string standardErrorPath;

	static bool fromPropertyList(const HelperPropertyList& list, HelperJob& job, std::string& error);
	// Reads the job out of the program's "__launchd_plist" section.
	static bool fromProgram(const std::string& programPath, HelperJob& job, std::string& error);

	// The systemd units equivalent to the job, for the helper installed at programPath.
	std::string socketUnit() const;
	std::string serviceUnit(const std::string& programPath) const;
	// Writes "<label>.socket" and "<label>.service" into the folder.
	bool writeSystemdUnits(const std::string& folder, const std::string& programPath, std::string& error) const;
};

} // namespace Quillmark
