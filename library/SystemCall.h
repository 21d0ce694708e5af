#pragma once
// Runs a program with an argument vector (no shell) and collects what it writes to its
// standard output and standard error. The program runs with the caller's real user and group
// ids, whatever ids the caller runs with.

#include <string>
#include <sys/types.h>
#include <vector>

namespace Quillmark {

class SystemCall
{
public:
	// The program (looked up in PATH when the text holds no "/") and its arguments, without the
	// program name itself.
	SystemCall(const std::string& path, const std::vector<std::string>& arguments);
	// Waits for a started program that was not waited for.
	~SystemCall();
	SystemCall(const SystemCall&) = delete;
	SystemCall& operator=(const SystemCall&) = delete;

	// Starts the program with both outputs going into pipes; its process id, -1 when it could
	// not be started (startError() tells why).
	pid_t start();
	// Reads both outputs to their end (together, so that neither pipe can fill up and stall the
	// program), then waits for the program. Answers its exit status, 128 + the signal number when
	// a signal ended it, -1 when it never ran. While the stop check answers true, the program is
	// ended (SIGTERM, a second later SIGKILL) rather than waited for.
	int waitForExit(std::string* output = nullptr, std::string* error = nullptr);
	int startError() const { return spawnError; }
	// Whether the stop check had waitForExit end the program.
	bool wasStopped() const { return stopped; }

	// What a stop of the whole process looks like (the program installs one for its stop
	// signals): asked about ten times a second while a program is waited for. None by default.
	static void setStopCheck(bool (*check)());

	// Starts, collects and waits.
	static int run(const std::string& path, const std::vector<std::string>& arguments, std::string* output = nullptr,
	               std::string* error = nullptr);
	// Starts an executable file without arguments and does not wait for it (it is reaped when it
	// ends); false when the path is no executable file or the start failed.
	static bool launch(const std::string& path);

private:
	std::string program;
	std::vector<std::string> arguments;
	pid_t child = -1;
	int outputFd = -1;
	int errorFd = -1;
	int spawnError = 0;
	bool stopped = false;
};

} // namespace Quillmark
