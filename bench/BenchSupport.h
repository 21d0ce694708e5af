#pragma once
// What the file benchmarks share: a temporary folder for their data, the files they fill it with
// and the system tools they measure themselves against.

#include "base/Types.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quillmark {
namespace Bench {

// A new folder below $TMPDIR (else /tmp); empty when none can be made.
inline std::string makeTempFolder()
{
	const char* base = std::getenv("TMPDIR");
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-bench-XXXXXX";
	std::vector<char> text(pattern.begin(), pattern.end());
	text.push_back(0);
	return mkdtemp(text.data()) ? std::string(text.data()) : std::string();
}

// A new folder (mode 0755) in a folder that only root can change all the way from "/", as the
// helper's launcher wants for the path root it starts the helper under (a folder below /tmp,
// which everyone may write, never is); empty when none can be made.
// A benchmark that cannot run on this machine ends with an error text that begins "skipped: ",
// which the one-run check of CI lets pass, as the tests skip. The launcher of the privileged
// helper refuses to run from a place that users other than root can change: the benchmarks run
// it from a copy of the bundle in such a folder (HelperRootBench.h), and skip only when even
// that is not root's alone.
constexpr const char* kSkippedUnprotectedLauncher =
    "skipped: the helper's launcher lies where users other than root can change it, and refuses to run";

inline std::string makeRootOnlyTempFolder()
{
	std::string base = "/var/lib/shelfwright-bench";
	::mkdir(base.c_str(), 0755);
	std::string pattern = base + "/sw-bench-XXXXXX";
	std::vector<char> text(pattern.begin(), pattern.end());
	text.push_back(0);
	if(!mkdtemp(text.data()))
		return std::string();
	::chmod(text.data(), 0755);
	return std::string(text.data());
}

inline void removeFolder(const std::string& folder)
{
	std::system(("rm -rf '" + folder + "'").c_str());
}

inline void createEmptyFile(const std::string& path)
{
	int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
	if(descriptor >= 0)
		::close(descriptor);
}

// Writes a file of the size (whole MiB) in a pattern no compression flattens; false when it
// could not be written whole.
inline bool writeBigFile(const std::string& path, int64 size)
{
	int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
	if(descriptor < 0)
		return false;
	std::vector<char> block(1 << 20);
	for(size_t i = 0; i < block.size(); i++)
		block[i] = char(i * 31 + (i >> 9));
	bool ok = true;
	for(int64 done = 0; ok && done < size; done += int64(block.size()))
		ok = ::write(descriptor, block.data(), block.size()) == ssize_t(block.size());
	::close(descriptor);
	return ok;
}

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads what a program prints on the descriptor until it closes it: the seconds from the start
// to its first whole line, or -1 when it printed none.
inline double readToTheEnd(int descriptor, std::chrono::steady_clock::time_point start, std::string& printed)
{
	double said = -1;
	char buffer[64];
	for(ssize_t got; (got = ::read(descriptor, buffer, sizeof(buffer))) > 0;)
	{
		printed.append(buffer, size_t(got));
		if(said < 0 && printed.find('\n') != std::string::npos)
			said = secondsSince(start);
	}
	return said;
}

// The seconds a piece of work took.
template<typename Work>
double secondsOf(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return secondsSince(start);
}

// The seconds a piece of work took, -1 when it failed.
template<typename Work>
double timed(Work work)
{
	auto start = std::chrono::steady_clock::now();
	if(!work())
		return -1;
	return secondsSince(start);
}

inline bool runCommand(const std::string& command)
{
	return std::system(command.c_str()) == 0;
}

inline bool copyWithCp(const std::string& from, const std::string& to)
{
	return runCommand("cp '" + from + "' '" + to + "'");
}

// The seconds find takes to list everything below the folder, -1 when it failed.
inline double timedFind(const std::string& folder)
{
	return timed([&] { return runCommand("find '" + folder + "' -mindepth 1 > /dev/null"); });
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double medianOf(std::vector<double> values)
{
	if(values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Our side against a plain tool, run by run in turn as an outside timer runs them: the ratio is
// the median of each round's ratio, which a round that the machine slowed for one side alone
// does not move.
struct PairedRounds
{
	std::vector<double> ours, tool, ratios;

	void add(double ourSeconds, double toolSeconds)
	{
		ours.push_back(ourSeconds);
		tool.push_back(toolSeconds);
		ratios.push_back(toolSeconds > 0 ? ourSeconds / toolSeconds : 0);
	}
	// "<ours>_ms" and "<tool>_ms", the medians of the rounds, and the median ratio under the name
	// its goal has ("vs_<tool>" unless named).
	void report(benchmark::State& state, const std::string& ourName, const std::string& toolName,
	            const std::string& ratioName = std::string()) const
	{
		state.counters[ourName + "_ms"] = medianOf(ours) * 1000.0;
		state.counters[toolName + "_ms"] = medianOf(tool) * 1000.0;
		state.counters[ratioName.empty() ? "vs_" + toolName : ratioName] = medianOf(ratios);
	}
};

// The mean seconds per run of our side and of the tool ("<ours>_s", "<tool>_s") and their ratio
// ("vs_<tool>", below 1: we are faster; 0 when the tool took no time).
inline void reportAgainst(benchmark::State& state, const std::string& ours, double ourSeconds, const std::string& tool,
                          double toolSeconds)
{
	const double runs = double(state.iterations());
	state.counters[ours + "_s"] = ourSeconds / runs;
	state.counters[tool + "_s"] = toolSeconds / runs;
	state.counters["vs_" + tool] = toolSeconds > 0 ? ourSeconds / toolSeconds : 0;
}

// A size field of /proc/self/status ("VmRSS:", "VmHWM:") in bytes, -1 when it is missing.
inline int64 statusValue(const char* key)
{
	std::ifstream status("/proc/self/status");
	std::string line;
	while(std::getline(status, line))
		if(line.rfind(key, 0) == 0)
			return std::stoll(line.substr(std::strlen(key))) * 1024;
	return -1;
}

// Lets the high-water mark of the resident set start again from the current size.
inline bool resetPeak()
{
	FILE* file = std::fopen("/proc/self/clear_refs", "w");
	if(!file)
		return false;
	bool ok = std::fputs("5", file) >= 0;
	return std::fclose(file) == 0 && ok;
}

} // namespace Bench
} // namespace Quillmark
