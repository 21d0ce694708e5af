// A getVersion call through the privileged helper, as the application makes it (a connection of
// its own, one request, one reply), set against the same exchange with a plain Unix-socket echo
// server in the same run. The counter "vs_echo" is the helper's time over the echo's: what the
// caller check and the helper's connection handling add. The benchmark program is the recorded
// application, so its hash is computed once and then kept; it needs root (the helper's socket
// folder and record are root's) and is skipped otherwise.

#include "bench/BenchSupport.h"
#include "helper/AuthorizedClientRecord.h"
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/HelperPaths.h"
#include "helper/protocol/HelperSocket.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace Quillmark;
using namespace Quillmark::Bench;

namespace {

// One call on a connection of its own; false when no reply came.
bool callOnce(const std::string& socket, const std::string& request)
{
	int fd = HelperSocket::connectTo(socket);
	if(fd < 0)
		return false;
	std::string reply;
	bool ok = HelperFrameReader::writeFrame(fd, request) && HelperFrameReader::readFrame(fd, reply) == HelperFrameReader::kFrame;
	::close(fd);
	return ok;
}

// Echoes every frame of every connection, one connection after the other.
void echoServer(int listening)
{
	for(;;)
	{
		int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
		if(fd < 0)
			return;
		std::string payload;
		while(HelperFrameReader::readFrame(fd, payload) == HelperFrameReader::kFrame && HelperFrameReader::writeFrame(fd, payload))
		{
		}
		::close(fd);
	}
}

// The helper under its launcher in a temporary path root, with this program recorded.
class RunningHelper
{
public:
	bool start()
	{
		if(::geteuid() != 0 || (root = makeTempFolder()).empty())
			return false;
		::chmod(root.c_str(), 0755);
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		::mkdir((root + "/Library").c_str(), 0755);
		::mkdir((root + "/Library/PrivilegedHelperTools").c_str(), 0755);
		char self[PATH_MAX];
		ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
		std::string error;
		if(length <= 0 || !AuthorizedClientRecord::write(HelperPaths::clientRecordPath(), std::string(self, size_t(length)), 0, error))
			return false;
		launcher = ::fork();
		if(launcher == 0)
		{
			int quiet = ::open("/dev/null", O_WRONLY);
			::dup2(quiet, 2);
			::execl(HELPER_LAUNCHER, HELPER_LAUNCHER, "--helper", HELPER_PROGRAM, static_cast<char*>(nullptr));
			::_exit(127);
		}
		std::string request;
		HelperRequest version;
		version.encode(request);
		for(int i = 0; i < 500; i++)
		{
			if(callOnce(HelperPaths::socketPath(), request))
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return false;
	}

	~RunningHelper()
	{
		if(launcher > 0)
		{
			::kill(launcher, SIGTERM);
			::waitpid(launcher, nullptr, 0);
		}
		if(!root.empty())
			removeFolder(root);
		::unsetenv("SHELFWRIGHT_ROOT");
	}

private:
	std::string root;
	pid_t launcher = -1;
};

void getVersionAgainstEcho(benchmark::State& state)
{
	RunningHelper helper;
	if(!helper.start())
	{
		state.SkipWithError("the helper needs root and a temporary folder");
		return;
	}
	std::string echoSocket = HelperPaths::systemPath("/echo.socket");
	int listening = HelperSocket::listenAt(echoSocket, 128);
	if(listening < 0)
	{
		state.SkipWithError("no echo socket");
		return;
	}
	std::thread echo(echoServer, listening);

	std::string request;
	HelperRequest version;
	version.encode(request);
	const std::string helperSocket = HelperPaths::socketPath();
	constexpr int kCalls = 200;
	double helperSeconds = 0, echoSeconds = 0;
	for(auto _ : state)
	{
		helperSeconds += timed([&] {
			for(int i = 0; i < kCalls; i++)
				if(!callOnce(helperSocket, request))
					return false;
			return true;
		});
		echoSeconds += timed([&] {
			for(int i = 0; i < kCalls; i++)
				if(!callOnce(echoSocket, request))
					return false;
			return true;
		});
	}
	::shutdown(listening, SHUT_RDWR);
	echo.join();
	::close(listening);
	state.counters["calls"] = kCalls;
	reportAgainst(state, "helper", helperSeconds / kCalls, "echo", echoSeconds / kCalls);
}

} // namespace

BENCHMARK(getVersionAgainstEcho)->Unit(benchmark::kMillisecond)->UseRealTime();
