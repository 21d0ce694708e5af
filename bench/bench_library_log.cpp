// The application log: one entry (dated, indented, one safe open and one write) against the
// plain open, write and close of the same line.
#include "BenchSupport.h"
#include "library/ApplicationLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

void logEntry(benchmark::State& state)
{
	std::string folder = Bench::makeTempFolder();
	if(folder.empty())
	{
		state.SkipWithError("no temporary folder");
		return;
	}
	::setenv("SHELFWRIGHT_ROOT", folder.c_str(), 1);
	::mkdir((folder + "/tmp").c_str(), 0755);
	const std::string message = "  createDir  ok:/Library/Application Support/Quillmark/Rodarid/KPX Sound/Kit";
	const std::string plainPath = folder + "/plain.log";
	const std::string line = "12/31/25 11:59:59 PM : " + message + "\n";
	double ours = 0;
	double plain = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		WQD::log(message, 0);
		ours += Bench::secondsSince(start);

		start = std::chrono::steady_clock::now();
		int fd = ::open(plainPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
		benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
		::close(fd);
		plain += Bench::secondsSince(start);
	}
	Bench::reportAgainst(state, "log", ours, "open_write_close", plain);
	::unsetenv("SHELFWRIGHT_ROOT");
	Bench::removeFolder(folder);
}
BENCHMARK(logEntry)->Iterations(20000);

} // namespace
