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
// Threads without a connection take turns to wait for the next one, and the one that takes a
// connection serves it, making a new thread first when no other would be left accepting: a caller
// never waits for one thread to wake another.
//
// A helper whose program was replaced (another version was installed in its place) gives way to
// it when a quit is asked, or as soon as its launcher, which watches the program, asks it to (a
// byte on the give-way descriptor, read before any connection is taken): it takes no new
// connection and tells its launcher, which starts the next helper for them at once; it ends every session once its call under way is answered (the
// caller's next call reaches the next helper), carries out its queued moves to their ends beside
// the next helper, which answers for them (HelperMoveTable), and ends after the last of them. A
// helper whose listening socket fails for good ends the same way, once its work is done, with a
// status that says so.

#include "helper/HelperLogThrottle.h"
#include "helper/protocol/HelperProtocol.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>

namespace Quillmark {

class RodaridInstallerHelperObject;

class HelperListener
{
public:
	static constexpr int kMaxConnections = 32;
	static constexpr int kMaxConnectionsPerUser = HelperProtocol::kMaxConnectionsPerUser;
	// How the helper's process ends: 0 after a quit or a give-way, 1 without a handed-over socket,
	// kListeningFailedStatus once its listening socket failed and its work under way was done.
	static constexpr int kListeningFailedStatus = 2;
	// The name (LISTEN_FDNAMES) of the descriptor, handed over after the socket, that the helper
	// writes a byte to when it gives way (its launcher starts the next helper without waiting for
	// its end), and reads its launcher's byte from that has it give way.
	static constexpr const char* kGiveWayDescriptorName = "give-way";
	// How long the moves under way may go on once the helper's service stops it (SIGTERM or
	// SIGINT, from its launcher): past it their copies are taken back. Its launcher waits a little
	// longer for it (HelperLauncher::kHelperStopWait).
	static constexpr std::chrono::seconds kStopWait{10};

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
	// descriptor, 3); -1 with errno 0 when the process was not started that way, with ENOTSOCK
	// when what was handed over is no listening stream socket. giveWay (when given) gets the
	// descriptor named kGiveWayDescriptorName, or -1 when none was handed over.
	static int takeActivatedSocket(int* giveWay = nullptr);

	// The descriptor that tells the launcher of a give-way (see takeActivatedSocket).
	void tellGiveWayThrough(int fd) { giveWayFd = fd; }

	// Serves connections, the calling thread among the others, until the process ends: after a
	// quit, a give-way, or a failure of the listening socket, once the calls and moves under way
	// are done.
	void resume();

	// Serves one connection to its end: check, then requests and replies in turn, each request
	// within the idle time. Closes the connection.
	static void serveConnection(int connectionFd, RodaridInstallerHelperObject& delegate, int idleTimeoutMilliseconds);

	// Whether the helper's program file is no longer the one this process runs: another version
	// (or the same one again) was installed in its place, or it was removed.
	bool programWasReplaced() const;

	// The helper's service stops it: it takes no connection and no new move any more, ends every
	// session once its call under way is answered, fails the queued moves not begun (untouched),
	// lets the moves under way go on to their ends for kStopWait and then takes their copies back,
	// and ends (status 0) with the last of them, its move table kept for the next helper.
	void stopForItsService(int signal);

private:
	// serveConnection without the close.
	static void serveRequests(int connectionFd, RodaridInstallerHelperObject& delegate, int idleTimeoutMilliseconds);
	// One thread of the listener: accepts and serves until the listening socket fails (answers
	// that failure) or the helper gives way (answers 0).
	int work();
	// Accepts until a connection is counted and another thread is left accepting; -1 with errno
	// set when the listening socket failed, or with errno 0 once the helper gives way. user is the
	// user the connection is counted for.
	int acceptNext(uid_t& user);
	// When the program was replaced: stops taking connections, tells the launcher, and ends every
	// session after its call under way; true then.
	bool giveWayIfReplaced();
	// The launcher saw another program put in the helper's place and asks it to give way: as
	// giveWayIfReplaced, without telling the launcher back, and the process ends once its work
	// is done although no quit was asked.
	void giveWayAsItsLauncherAsks();
	// Takes no more connections and ends every session after its call under way; the process ends
	// with the status once nothing is left to serve. Called with mutex held.
	void stopServing(int status);
	// The listening socket failed for good: the helper ends once its work is done.
	void endAfterListeningFailed(int error);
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
	int takenConnections = 0;       // accepted and not yet counted (or closed)
	std::map<uid_t, int> userConnections; // the same, per user other than root
	int acceptingThreads = 1;       // threads without a connection (the first is resume's caller)
	std::set<int> servedFds;        // the connections being served, for the give-way to end
	bool givingWay = false;         // no longer serving: it gives way, or its socket failed
	int endStatus = 0;
	int giveWayFd = -1;
	int listeningError = 0; // the listening socket could not be made non-blocking

	// One accepting thread at a time waits for a connection and for the give-way: a thread that
	// waited in accept itself could not be told to stop taking connections.
	std::mutex acceptTurn;
	int stopAccepting = -1; // an eventfd, readable once the helper gives way
	bool watchingLauncher = true; // giveWayFd may still bring the launcher's byte

	// The program this process runs, as it was started: its path and its file.
	std::string programPath;
	dev_t programDevice = 0;
	ino_t programInode = 0;
};

// The process entry of the helper program; answeredMinor as for RodaridInstallerHelperObject.
int helperMain(int32_t answeredMinor = HelperProtocol::kVersionMinor);

} // namespace Quillmark
