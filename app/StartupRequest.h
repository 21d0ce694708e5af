#pragma once
// What the command line asks of one run: the run settings, the content to install and the lists
// to write. The application object keeps it from `initialize` until its startup actions.

#include "app/AppCommands.h"
#include "app/entry/CommandLineOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::WQD {

struct StartupRequest
{
	// Null while no option asked for run settings.
	std::unique_ptr<AppCommands> runSettings;
	// Folders whose containers are to be installed.
	std::vector<Core::URI> filesToInstall;
	// Folders of containers already at the destinations; never installed again.
	std::vector<Core::URI> filesAtDestinations;
	// Given paths that added no folder to install (one at a destination, or one given twice).
	std::vector<Core::URI> givenAtDestinations;
	// The content paths as given, folders and container files alike: a deletion takes a
	// container's library alone where the container is named by its own path.
	std::vector<Core::URI> givenContent;
	// "-createlist" and "-createmissinglist"; empty when not asked for.
	Core::URI contentListPath;
	Core::URI missingListPath;
	// The option, as given, that the command line ends without its values (or whose value is
	// another option). Empty when every option has its values.
	std::string optionWithoutValues;
	// The command line asks for what the run cannot do: an option without its values, a value
	// an option does not take, or a path the run cannot use (empty, a name or a path longer than
	// the system takes, one the user may not reach, a given one that names nothing). Each is said
	// on standard error with its reason; the run then does nothing and fails.
	bool refused = false;

	AppCommands& makeRunSettings();
};

// Reads the process's command line (Model::getCommandLine) into the request and the program's
// switches (AppSwitches, RunSwitches, the log level). Does nothing for an empty command line.
// An option without its values (the next word being an option counts as none) ends the reading
// and refuses the run; a value out of an option's range and a path the run cannot use refuse it
// too, and the reading goes on. An unknown option is said to be ignored. Each is named
// on standard error. Answers 0.
int32 readCommandLine(StartupRequest& request);

} // namespace Quillmark::WQD
