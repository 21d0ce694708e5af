// Copying a 256 MiB file, set against cp copying the same file on the same machine in the same
// run. The counter "vs_cp" is our time over cp's (below 1: faster). Two ways are measured: the
// file systems' shared copy (64 KiB blocks through two file streams) and a copy through two
// buffered streams in small 4 KiB pieces, as the archive and settings code transfers data.
// Everything runs once before the measurement, so that the source lies in the system's cache
// for each side alike.

#include "files/FBufferedStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int64 kFileSize = 256LL * 1024 * 1024;

std::string makeFolder()
{
	const char* base = std::getenv("TMPDIR");
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-bench-XXXXXX";
	std::vector<char> text(pattern.begin(), pattern.end());
	text.push_back(0);
	return mkdtemp(text.data()) ? std::string(text.data()) : std::string();
}

bool fill(const std::string& path)
{
	int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
	if(descriptor < 0)
		return false;
	std::vector<char> block(1 << 20);
	for(size_t i = 0; i < block.size(); i++)
		block[i] = char(i * 31 + (i >> 9));
	bool ok = true;
	for(int64 done = 0; ok && done < kFileSize; done += int64(block.size()))
		ok = ::write(descriptor, block.data(), block.size()) == ssize_t(block.size());
	::close(descriptor);
	return ok;
}

template<typename Work>
double timed(Work work)
{
	auto start = std::chrono::steady_clock::now();
	if(!work())
		return -1;
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool runCp(const std::string& from, const std::string& to)
{
	std::string command = "cp '" + from + "' '" + to + "'";
	return std::system(command.c_str()) == 0;
}

bool copyWithFileSystem(const std::string& from, const std::string& to)
{
	FNFileSystem* fs = FNFileSystem::instance();
	FNPath source(from, FPath::kFile), target(to, FPath::kFile);
	return FFileSystem::copyFile(fs, &source, fs, &target, nullptr, true, nullptr) != nullptr;
}

bool copyWithBufferedStreams(const std::string& from, const std::string& to)
{
	FNFileSystem* fs = FNFileSystem::instance();
	FNPath source(from, FPath::kFile), target(to, FPath::kFile);
	FStream* input = fs->openFile(&source, 1, nullptr);
	FStream* output = fs->createFile(&target, 2, nullptr);
	bool ok = input && output;
	if(ok)
	{
		FBufferedStream* reader = new FBufferedStream(input, 65536, false);
		FBufferedStream* writer = FBufferedStream::create(output, 65536);
		char piece[4096];
		int64 total = 0;
		for(;;)
		{
			int64 n = reader->readRaw(piece, sizeof piece);
			if(n <= 0)
				break;
			if(writer->writeRaw(piece, n) != n)
			{
				ok = false;
				break;
			}
			total += n;
		}
		ok = ok && total == kFileSize;
		reader->release();
		writer->release();
	}
	if(input)
		fs->closeFile(input);
	if(output)
		fs->closeFile(output);
	return ok;
}

void copyAgainstCp(benchmark::State& state, bool (*copy)(const std::string&, const std::string&))
{
	std::string folder = makeFolder();
	std::string source = folder + "/source.bin";
	if(folder.empty() || !fill(source))
	{
		state.SkipWithError("no room for the test file");
		return;
	}
	std::string ours = folder + "/ours.bin";
	std::string theirs = folder + "/cp.bin";
	copy(source, ours);
	runCp(source, theirs);
	double ourSeconds = 0;
	double cpSeconds = 0;
	bool failed = false;
	for(auto _ : state)
	{
		double a = timed([&] { return copy(source, ours); });
		double b = timed([&] { return runCp(source, theirs); });
		failed = failed || a < 0 || b < 0;
		ourSeconds += a;
		cpSeconds += b;
	}
	if(failed)
		state.SkipWithError("a copy failed");
	state.SetBytesProcessed(int64(state.iterations()) * kFileSize);
	state.counters["ours_s"] = ourSeconds / double(state.iterations());
	state.counters["cp_s"] = cpSeconds / double(state.iterations());
	state.counters["vs_cp"] = cpSeconds > 0 ? ourSeconds / cpSeconds : 0;
	std::system(("rm -rf '" + folder + "'").c_str());
}

void BM_CopyFileAgainstCp(benchmark::State& state)
{
	copyAgainstCp(state, copyWithFileSystem);
}

void BM_BufferedStreamCopyAgainstCp(benchmark::State& state)
{
	copyAgainstCp(state, copyWithBufferedStreams);
}

} // namespace

BENCHMARK(BM_CopyFileAgainstCp)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferedStreamCopyAgainstCp)->Iterations(3)->Unit(benchmark::kMillisecond);
