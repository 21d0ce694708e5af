// Replacing a 256 MiB entry of a resource archive: the peak memory it takes (the counter
// peak_MiB, the resident set's high-water mark above where it stood before) must stay far below
// the entry's size, since the new data is streamed from its file into the result in blocks. The
// time is compared with the least a replacement that never writes over live bytes must do
// (ratio_to_plain): copying the archive's bytes into a new file beside it, syncing it and
// renaming it over the old one, with plain reads and writes.
#include "archive/FResourceArchive.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Quillmark;
using Quillmark::Bench::resetPeak;
using Quillmark::Bench::statusValue;

namespace {

constexpr int64 kEntrySize = int64(256) << 20;

struct ReplaceFixture
{
	std::string folder;
	std::string archive;
	std::string source;
};

// Where the run's files lie, removed when the program ends (left unfreed: it is read then).
std::string* const gReplaceFolder = new std::string;

void removeReplaceFolder()
{
	if(!gReplaceFolder->empty())
		Bench::removeFolder(*gReplaceFolder);
}

// The archive (a small entry, the large one, another small one) and the file of new data,
// written once per run.
const ReplaceFixture& fixture()
{
	static ReplaceFixture made = [] {
		ReplaceFixture result;
		std::string folder = Bench::makeTempFolder();
		if(folder.empty())
			return result;
		*gReplaceFolder = folder;
		std::atexit(removeReplaceFolder);
		std::string content = folder + "/content";
		bool ok = ::mkdir(content.c_str(), 0755) == 0 && Bench::writeBigFile(content + "/a.bin", int64(1) << 20) &&
		          Bench::writeBigFile(content + "/entry.bin", kEntrySize) &&
		          Bench::writeBigFile(content + "/z.bin", int64(16) << 20) &&
		          Bench::writeBigFile(folder + "/new.bin", kEntrySize);
		auto* archive = new FResourceArchive(folder + "/replace.vqa");
		ok = ok && archive->createFromFolder(content, 0, nullptr, nullptr);
		archive->release();
		Bench::removeFolder(content);
		if(!ok)
			return result;
		result.folder = folder;
		result.archive = folder + "/replace.vqa";
		result.source = folder + "/new.bin";
		return result;
	}();
	return made;
}

// The baseline: the archive's bytes copied into a file beside it in 64 KiB blocks, synced and
// renamed over a copy of it.
bool plainRewrite(const std::string& archive, const std::string& folder)
{
	const std::string temporary = folder + "/plain.tmp";
	int from = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
	int to = ::open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
	bool ok = from >= 0 && to >= 0;
	std::vector<char> block(65536);
	for(ssize_t n; ok && (n = ::read(from, block.data(), block.size())) != 0;)
		ok = n > 0 && ::write(to, block.data(), size_t(n)) == n;
	ok = ok && ::fsync(to) == 0;
	if(from >= 0)
		::close(from);
	if(to >= 0)
		::close(to);
	return ok && ::rename(temporary.c_str(), (folder + "/plain.vqa").c_str()) == 0;
}

void BM_ReplaceLargeEntry(benchmark::State& state)
{
	const ReplaceFixture& files = fixture();
	if(files.archive.empty() || !resetPeak())
	{
		state.SkipWithError("no archive or no way to measure the peak");
		return;
	}
	int64 peak = 0;
	double ourTime = 0;
	double plainTime = 0;
	for(auto _ : state)
	{
		resetPeak();
		int64 before = statusValue("VmRSS:");
		double seconds = Bench::timed(
		    [&] { return FResourceArchive::replaceEntryData(files.archive, "/entry.bin", files.source); });
		peak = std::max(peak, statusValue("VmHWM:") - before);
		if(seconds < 0)
		{
			state.SkipWithError("the entry could not be replaced");
			return;
		}
		ourTime += seconds;
		plainTime += Bench::timed([&] { return plainRewrite(files.archive, files.folder); });
	}
	state.counters["peak_MiB"] = double(peak) / double(1 << 20);
	state.counters["ratio_to_plain"] = plainTime > 0 ? ourTime / plainTime : 0;
	state.SetBytesProcessed(state.iterations() * kEntrySize);
}

} // namespace

BENCHMARK(BM_ReplaceLargeEntry)->Unit(benchmark::kMillisecond)->Iterations(2);
