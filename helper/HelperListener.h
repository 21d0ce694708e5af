#pragma once
// The helper's listener: takes the listening socket the launcher handed over, admits each
// new connection through the delegate, and serves every admitted connection on a thread of
// its own, one request after the other.

namespace Quillmark {

class RodaridInstallerHelperObject;

class HelperListener
{
public:
	HelperListener(int listeningFd, RodaridInstallerHelperObject& delegate);

	// The socket handed over by socket activation (LISTEN_PID and LISTEN_FDS: the first
	// descriptor, 3); -1 when the process was not started that way.
	static int takeActivatedSocket();

	// Serves connections; answers only when the listening socket fails.
	int resume();

	// Serves one connection to its end: check, then requests and replies in turn.
	static void serveConnection(int connectionFd, RodaridInstallerHelperObject& delegate);

private:
	int listeningFd;
	RodaridInstallerHelperObject& delegate;
};

// The process entry of the helper program.
int helperMain();

} // namespace Quillmark
