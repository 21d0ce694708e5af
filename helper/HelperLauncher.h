#pragma once
// Runs the helper on demand, as launchd runs a job with a Mach service: the launcher owns
// the service's listening socket, starts the helper when the first connection waits, hands
// it the socket (socket activation: descriptor 3, LISTEN_PID, LISTEN_FDS, LISTEN_FDNAMES),
// sends its standard output and error to the job's log paths, and starts it again on the
// next connection once it has ended (after doQuit, or a crash). Beside the socket it hands over
// one end of a channel of its own (descriptor 4, named "give-way"): a helper that gives way to
// another version writes a byte to it, and the next connection starts the installed helper while
// the old one ends its work beside it. The launcher also watches the helper's program itself: once
// another file stands in its place it writes the byte the other way, and the helper, whether it
// runs on at once or only after it was stopped, takes no connection any more from then on, so
// that nobody waits for a helper that cannot tell of its give-way.
//
// It starts the helper as root, so it refuses to run, and to start the helper at any time,
// unless the helper, the record of the application and the launcher itself lie where only root
// can change them.
//
// Where a service manager listens at the socket (systemd's socket unit), it hands the socket to the
// launcher as the launcher hands it to the helper (descriptor 3, LISTEN_PID, LISTEN_FDS), and the
// launcher serves through that socket exactly as through its own: so a helper that gives way has
// the next one started beside it under either. The socket is then the service manager's, which
// makes it, gives it its mode and removes it.
//
// One launcher serves at a time: each holds a lock in the socket's folder for its life, and one
// that finds the lock held, or a socket that somebody listens at (a helper whose launcher was
// killed, a service manager that hands it to nobody), refuses to start and says which process
// serves. A socket nobody listens at any more is taken over. At its end a launcher removes the
// socket only when it is still the one it made, and stops every helper it started.

#include "helper/HelperJob.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace Quillmark {

class HelperLauncher
{
public:
	HelperLauncher(const HelperJob& job, const std::string& programPath);

	// How long a launcher that is stopped waits for its helpers to end their moves under way
	// (HelperListener::kStopWait) before it kills them.
	static constexpr std::chrono::seconds kHelperStopWait{15};

	// Serves until SIGTERM or SIGINT; answers the launcher's exit status.
	int run();

private:
	// Takes the socket a service manager handed over (handedOver, when not -1), or makes it.
	bool prepareSocket(int handedOver);
	// Holds the lock of the service for the launcher's life; false (reported) when another
	// launcher holds it.
	bool holdService(const std::string& folder);
	// The process that serves at the socket, for the refusal to start: the one that made the
	// listener while it runs, else a helper that kept the socket its launcher handed it.
	std::string servingProcess(pid_t listener) const;
	// Whether the programs and the record the helper is started with may be trusted: each, and
	// every folder on its way from "/", root's alone. The launcher's own program is looked at
	// only when asked (at its start: once it runs, a replaced program of its own no longer
	// matters). Reports the first that fails.
	bool trustsWhatItStarts(bool itself);
	// Answers the helper's process id, and in giveWay the launcher's end of its give-way channel;
	// notes the program's file it starts (startedDevice, startedInode).
	pid_t startHelper(int& giveWay);
	void report(const char* format, ...) __attribute__((format(printf, 2, 3)));

	HelperJob job;
	std::string programPath;
	std::string socketPath;
	int listeningFd = -1;
	int serviceLock = -1;
	// The socket file the launcher made, which is the only one it removes; none when a service
	// manager handed the socket over.
	bool madeSocket = false;
	dev_t socketDevice = 0;
	ino_t socketInode = 0;
	// The file of the program the running helper was started from.
	dev_t startedDevice = 0;
	ino_t startedInode = 0;
};

} // namespace Quillmark
