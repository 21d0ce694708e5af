#pragma once
// Runs the helper on demand, as launchd runs a job with a Mach service: the launcher owns
// the service's listening socket, starts the helper when the first connection waits, hands
// it the socket (socket activation: descriptor 3, LISTEN_PID, LISTEN_FDS, LISTEN_FDNAMES),
// sends its standard output and error to the job's log paths, and starts it again on the
// next connection once it has ended (after doQuit, or a crash). Beside the socket it hands over
// the write end of a pipe (descriptor 4, named "give-way"): a helper that gives way to another
// version writes to it, and the next connection starts the installed helper while the old one
// ends its work beside it.
//
// It starts the helper as root, so it refuses to run, and to start the helper at any time,
// unless the helper, the record of the application and the launcher itself lie where only root
// can change them.

#include "helper/HelperJob.h"

#include <string>
#include <sys/types.h>

namespace Quillmark {

class HelperLauncher
{
public:
	HelperLauncher(const HelperJob& job, const std::string& programPath);

	// Serves until SIGTERM or SIGINT; answers the launcher's exit status.
	int run();

private:
	bool prepareSocket();
	// Whether the programs and the record the helper is started with may be trusted: each, and
	// every folder on its way from "/", root's alone. The launcher's own program is looked at
	// only when asked (at its start: once it runs, a replaced program of its own no longer
	// matters). Reports the first that fails.
	bool trustsWhatItStarts(bool itself);
	// Answers the helper's process id, and in giveWay the read end of its give-way pipe.
	pid_t startHelper(int& giveWay);
	void report(const char* format, ...) __attribute__((format(printf, 2, 3)));

	HelperJob job;
	std::string programPath;
	std::string socketPath;
	int listeningFd = -1;
};

} // namespace Quillmark
