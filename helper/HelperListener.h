#pragma once
// The helper's listener: takes the listening socket the launcher handed over, admits each
// new connection through the delegate, and serves every admitted connection on a thread of
// its own, one request after the other.
//
// Connections are bounded: at most kMaxConnections are served at a time (one more is closed
// at once), at most kMaxConnectionsPerUser of them for one user other than root (so that one
// user cannot lock every other out), and a connection that brings no whole frame within the idle time is closed. A
// thread that has served its connection waits for the next one, so threads are made only while
// fewer than kMaxConnections exist.
//
// Threads without a connection wait in accept themselves, and the one that takes a connection
// serves it, making a new thread first when no other would be left accepting: a caller never
// waits for one thread to wake another.

#include "helper/HelperLogThrottle.h"

#include <map>
#include <mutex>
#include <sys/types.h>

namespace Quillmark {

class RodaridInstallerHelperObject;

class HelperListener
{
public:
	static constexpr int kMaxConnections = 32;
	static constexpr int kMaxConnectionsPerUser = 8;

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

	// Serves connections, the calling thread among the others; answers only when the listening
	// socket fails.
	int resume();

	// Serves one connection to its end: check, then requests and replies in turn, each request
	// within the idle time. Closes the connection.
	static void serveConnection(int connectionFd, RodaridInstallerHelperObject& delegate, int idleTimeoutMilliseconds);

private:
	// One thread of the listener: accepts and serves until the listening socket fails; answers
	// that failure.
	int work();
	// Accepts until a connection is counted and another thread is left accepting; -1 with errno
	// set when the listening socket failed. user is the user the connection is counted for.
	int acceptNext(uid_t& user);
	// Counts a connection off when its thread is done with it.
	void connectionDone(uid_t user);
	// Ends the process when a quit was asked and nothing is left to serve: no connection counted
	// or waiting, no move running. Called with mutex held, so that no connection is counted
	// meanwhile.
	void endIfIdleAfterQuit();

	int listeningFd;
	RodaridInstallerHelperObject& delegate;
	Settings settings;
	HelperLogThrottle closedLog;

	std::mutex mutex;
	int connections = 0;            // accepted and not yet done with
	std::map<uid_t, int> userConnections; // the same, per user other than root
	int acceptingThreads = 1;       // threads without a connection (the first is resume's caller)
};

// The process entry of the helper program.
int helperMain();

} // namespace Quillmark
