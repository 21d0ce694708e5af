#pragma once
// The process-wide switches of the program that the command line sets once at start-up. Those
// the library operations read as well ("-showall", "-supportanyfamily", "-parallelMoves",
// "-logLevel") are kept by the library layer (RunSwitches, ApplicationLog).

#include "base/Types.h"

#include <string>

namespace Quillmark::WQD {

struct AppSwitches
{
	// "-CreateInstallInfoFile": where the install information goes (a relative name counts from the
	// working folder); empty for none.
	std::string installInfoFilePath;
	// "-Verbose".
	bool detailedOutput = false;
	// "-hide": the main window stays hidden.
	bool hideWindow = false;
	// "-installer": the install flow shows "InstallerDialog" in place of "RegisterDialog".
	bool installerDialog = false;
	// "-delete": the given content is deleted instead of installed.
	bool deleteContent = false;

	bool operator==(const AppSwitches&) const = default;
};

// Read from the GUI thread only.
AppSwitches& getAppSwitches();
// Every switch of the program, the library layer's included, back to its start value.
void resetAppSwitches();

} // namespace Quillmark::WQD
