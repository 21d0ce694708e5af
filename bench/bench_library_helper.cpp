// A getVersion round trip through the real helper (a new connection, the helper's caller check,
// one frame each way) against the same exchange with a plain Unix-socket server. Needs root:
// the helper runs behind its launcher in a temporary root and admits this program.
#include "BenchSupport.h"
#include "HelperRootBench.h"
#include "helper/AuthorizedClientRecord.h"
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperSocket.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace Quillmark;

namespace {

// Answers every version request over connections of its own, as the helper would.
void servePlainEchoes(int listener)
{
	for(;;)
	{
		int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
		if(fd < 0)
			return;
		std::string payload;
		HelperRequest request;
		while(HelperFrameReader::readFrame(fd, payload) == HelperFrameReader::kFrame && HelperRequest::decode(payload, request))
		{
			HelperReply reply;
			reply.method = request.method;
			reply.value = 1;
			reply.minor = 12;
			reply.encode(payload);
			HelperFrameReader::writeFrame(fd, payload);
		}
		::close(fd);
	}
}

void versionRoundTrip(benchmark::State& state)
{
	if(::geteuid() != 0)
	{
		state.SkipWithError("the helper's caller check needs root");
		return;
	}
	std::string root = Bench::makeRootOnlyTempFolder();
	if(root.empty())
	{
		state.SkipWithError("no temporary folder");
		return;
	}
	::chmod(root.c_str(), 0755);
	// The launcher runs from a copy of the bundle in the root, which only root can change.
	Bench::BundleCopy bundle;
	if(std::string refusal = bundle.makeIn(root); !refusal.empty())
	{
		state.SkipWithError(refusal.c_str());
		Bench::removeFolder(root);
		return;
	}
	::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
	Bench::runCommand("mkdir -p '" + root + "/Library/PrivilegedHelperTools' '" + root + "/plain'");
	std::string error;
	if(!AuthorizedClientRecord::write(root + "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper.client",
	                                  WQD::getRealPath("/proc/self/exe"), ::getegid(), error))
	{
		state.SkipWithError(error.c_str());
		return;
	}
	pid_t launcher = ::fork();
	if(launcher == 0)
	{
		::execl(bundle.launcher.c_str(), bundle.launcher.c_str(), "--helper", bundle.helper.c_str(), static_cast<char*>(nullptr));
		::_exit(127);
	}
	std::string plainSocket = root + "/plain/socket";
	int listener = HelperSocket::listenAt(plainSocket, 64);
	std::thread plainServer(servePlainEchoes, listener);
	if(!Bench::waitUntilTheLauncherListens(WQD::HelperConnection::socketPath()))
		state.SkipWithError("the launcher did not listen");

	// The first connection starts the helper and has it hash this program; the goal holds for
	// the connections after it, once the hash is cached.
	int32 warmMajor = -1;
	int32 warmMinor = -1;
	WQD::getHelperVersion(warmMajor, warmMinor);

	HelperRequest request;
	request.method = HelperMethod::getVersion;
	double ours = 0;
	double plain = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		int32 major = -1;
		int32 minor = -1;
		WQD::getHelperVersion(major, minor);
		ours += Bench::secondsSince(start);
		if(minor != HelperProtocol::kVersionMinor)
		{
			state.SkipWithError("the helper did not answer");
			break;
		}

		start = std::chrono::steady_clock::now();
		int fd = HelperSocket::connectTo(plainSocket);
		std::string payload;
		request.encode(payload);
		HelperFrameReader::writeFrame(fd, payload);
		HelperFrameReader::readFrame(fd, payload);
		::close(fd);
		plain += Bench::secondsSince(start);
	}
	Bench::reportAgainst(state, "helper", ours, "plain_socket", plain);

	::shutdown(listener, SHUT_RDWR);
	::close(listener);
	plainServer.join();
	::kill(launcher, SIGTERM);
	::waitpid(launcher, nullptr, 0);
	::unsetenv("SHELFWRIGHT_ROOT");
	Bench::removeFolder(root);
}
BENCHMARK(versionRoundTrip)->Iterations(300);

} // namespace
