#pragma once
// The helper's listener: takes the listening socket the launcher handed over, admits each
// new connection through the delegate, and serves every admitted connection on a thread of
// its own, one request after the other.
//
// Connections are bounded: at most kMaxConnections are served at a time (one more is closed
// at once), and a connection that brings no whole frame within the idle time is closed. A
// thread that has served its connection waits for the next one, so threads are made only while
// fewer than kMaxConnections exist.

#include "helper/HelperLogThrottle.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Quillmark {

class RodaridInstallerHelperObject;

class HelperListener
{
public:
	static constexpr int kMaxConnections = 32;

	struct Settings
	{
		int idleTimeoutMilliseconds = 30000;
		int refusalLogMilliseconds = 1000;

		// The defaults, with SHELFWRIGHT_HELPER_IDLE_TIMEOUT_MS and
		// SHELFWRIGHT_HELPER_REFUSAL_LOG_MS (whole milliseconds) in their place when set: tests
		// shorten them. Only root, who starts the helper, sets its environment.
		static Settings fromEnvironment();
	};

	HelperListener(int listeningFd, RodaridInstallerHelperObject& delegate, const Settings& settings);

	// The socket handed over by socket activation (LISTEN_PID and LISTEN_FDS: the first
	// descriptor, 3); -1 when the process was not started that way.
	static int takeActivatedSocket();

	// Serves connections; answers only when the listening socket fails.
	int resume();

	// Serves one connection to its end: check, then requests and replies in turn, each request
	// within the idle time. Closes the connection.
	static void serveConnection(int connectionFd, RodaridInstallerHelperObject& delegate, int idleTimeoutMilliseconds);

private:
	// Hands the connection to a waiting thread, or to a new one; false (the connection closed)
	// when it cannot be served.
	bool admit(int connectionFd);
	// A serving thread: the connection it was made for, then each one it is handed.
	void work(int connectionFd);

	int listeningFd;
	RodaridInstallerHelperObject& delegate;
	Settings settings;
	HelperLogThrottle closedLog;

	std::mutex mutex;
	std::condition_variable wake;
	int connections = 0;            // accepted and not yet done with
	int idleWorkers = 0;            // threads waiting and not yet promised a connection
	std::deque<int> waiting;        // connections promised to waiting threads
};

// The process entry of the helper program.
int helperMain();

} // namespace Quillmark
