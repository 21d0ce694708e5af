#pragma once
// A run that writes nothing but its lists ("-hide -createlist ..."), as installers and scripts
// run the program to learn what is installed: the run lock, the scan and the lists, with the
// log, the standard error and the exit status of any other hidden run, and nothing else. It
// loads no window code and no skin, builds no application object and speaks to no helper.

#include <optional>
#include <string>
#include <vector>

namespace Quillmark::WQD {

struct ListOnlyRequest
{
	struct List
	{
		// The value as given ("-createlist <value>"), and its path as the system names it
		// (CommandLine::pathOfArgument).
		std::string value;
		std::string path;
		bool missing = false;
	};
	// In the order given: each one's stale file goes before the run writes, as in any run.
	std::vector<List> lists;
	// "-Verbose".
	bool verbose = false;
};

// The lists that the command line (the program's path first) asks for, when it asks for a
// hidden run ("-hide") that writes at least one list and does nothing else: every other word
// is an option that changes nothing of such a run, with a value it takes. Anything else, a
// value the whole reading would refuse included, is for the run with the application object,
// which does or refuses it: then nothing.
std::optional<ListOnlyRequest> readListOnlyRequest(const std::vector<std::string>& arguments);

// The run, once the command line is installed (System::installCommandLine): the exit status.
int runListsOnly(const ListOnlyRequest& request);

} // namespace Quillmark::WQD
