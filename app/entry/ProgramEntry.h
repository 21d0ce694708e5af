#pragma once
// The pieces of the program's entry that decide without running anything: the process limits,
// the helper-install command, the trace lines of the start-up steps and the exit status.

#include "core/ICommandLine.h"

#include <string>
#include <string_view>

namespace Quillmark::WQD {

// Option names match without regard to case, character by character.
bool isOptionName(std::string_view argument, std::string_view name);

// Up to 10240 open files and the whole stack the hard limits allow; a limit that cannot be
// read or set stays as it is.
void raiseProcessLimits();
// After the raise: whether the limit of open files allows the 64 the program needs at a time,
// the soft limit raised as far as the hard one allows when it was lower; else the reason, for
// standard error. Below it, what the window's toolkit, the drawing library and the scan open
// fails, and they go on with it each in its own way (the toolkit aborts, the scan misses folders).
bool hasOpenFilesNeeded(std::string& reason);

// DISPLAY or WAYLAND_DISPLAY names a display to open.
bool displayIsSet();
// SHELFWRIGHT_PLATFORM asks for the headless platform.
bool headlessIsForced();
// The log's line of a run on the headless platform: one forced by SHELFWRIGHT_PLATFORM, a
// hidden run's that shows its alerts on the display, or a run without a display.
const char* headlessPlatformLine(bool forced, bool alertsOnTheDisplay);
// The line that opens a run's part of the log, with the program's name, version and build.
std::string runOpeningLine(const std::string& program, const std::string& version, const std::string& build);

// "-installHelper" anywhere after the program path.
bool asksToInstallHelper(const Model::ICommandLine& commandLine);

// "\n DBG: <name>" as a start-up step begins and " DBG: <name> done" as it ends, at log level
// 1000, which no "-logLevel" reaches.
class TraceScope
{
public:
	explicit TraceScope(std::string name);
	~TraceScope();
	TraceScope(const TraceScope&) = delete;
	TraceScope& operator=(const TraceScope&) = delete;

private:
	std::string name;
};

// What went wrong in a run whose loop ended normally. An installer or a script learns of each
// from the exit status; a question the user cancelled is no failure.
struct RunFailures
{
	bool movesFailed = false;
	bool listNotWritten = false;
	// The progress file an installer watches could not be written.
	bool progressNotWritten = false;
	bool installInfoNotWritten = false;
	bool deletionFailed = false;
	// A path given to a deletion of which nothing is installed: nothing was deleted for it.
	bool givenNotInstalled = false;
	// Given content that was not registered, or not where the command line asked for it.
	bool installFailed = false;
	// The scan of the given content passed over a folder or container of it (unreadable, past the
	// system's path limit): the run did not act on it.
	bool givenPassedOver = false;
	// SIGTERM, SIGINT or SIGHUP ended the run before its work was done.
	bool stoppedBySignal = false;
	// An option of the command line came without its values: the run did nothing.
	bool optionWithoutValues = false;
	// The command line gave a value or a path the run cannot act on: the run did nothing.
	bool commandLineRefused = false;
	// No skin could be loaded: the run showed nothing and did nothing.
	bool skinNotLoaded = false;
};

// The failures of this process's run, for the exit status.
RunFailures& getRunFailures();

// A failed step's reason, in the log and as one line on standard error, so that a script that
// started the run sees why it failed.
void reportRunFailure(const std::string& reason);

// SIGTERM, SIGINT and SIGHUP no longer end the process at once: they are noted, and the run
// stops starting work, lets the moves under way end and be registered, and ends.
void catchStopSignals();
// The signal that asked the run to stop; 0 while none came.
int stopSignal();

// One run at a time uses the helper (a run's end stops it): a second run waits, said on standard
// error and in the log, until the first has ended, holding the run lock
// ("<root>/tmp/Shelfwright.lock") from then on. Only a lock that a process of root's or of the
// caller's holds is waited on, so no user can hold root's runs up; root puts a file of its own in
// the place of anything else there. A run without the lock goes on and never stops the helper
// (it installs that check for the library's operations). Then it waits, saying so, while the helper
// still carries out moves of an earlier run of root's or of the caller's (its moves lock, see
// LockFile). False when a stop signal came while it waited, which it reports as a failure of the
// run.
bool waitForOtherRuns();

// 1 when anything of the run failed, else 0.
int exitStatus(const RunFailures& failures);
// Once the run's work is done: a stop that came while nothing watched for it (the run blocked
// elsewhere, or ending anyway) fails the run all the same, said as every failure is.
void failOnUnreportedStop();
// The run's exit status (exitStatus of its failures), which the log names when it is 1.
int loggedExitStatus();
// "-installHelper": 0 when the helper is in place, else -1 (255 for the shell).
int helperInstallExitStatus(bool installed);

} // namespace Quillmark::WQD
