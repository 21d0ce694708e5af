// Copying a 256 MiB file, set against cp copying the same file on the same machine in the same
// run. The counter "vs_cp" is our time over cp's (below 1: faster). Two ways are measured: the
// file systems' shared copy (64 KiB blocks through two file streams) and a copy through two
// buffered streams in small 4 KiB pieces, as the archive and settings code transfers data.
// Everything runs once before the measurement, so that the source lies in the system's cache
// for each side alike.

#include "bench/BenchSupport.h"
#include "files/FBufferedStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;
using namespace Quillmark::Bench;

namespace {

constexpr int64 kFileSize = 256LL * 1024 * 1024;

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
	std::string folder = makeTempFolder();
	std::string source = folder + "/source.bin";
	if(folder.empty() || !writeBigFile(source, kFileSize))
	{
		state.SkipWithError("no room for the test file");
		return;
	}
	std::string ours = folder + "/ours.bin";
	std::string theirs = folder + "/cp.bin";
	copy(source, ours);
	copyWithCp(source, theirs);
	double ourSeconds = 0;
	double cpSeconds = 0;
	bool failed = false;
	for(auto _ : state)
	{
		double a = timed([&] { return copy(source, ours); });
		double b = timed([&] { return copyWithCp(source, theirs); });
		failed = failed || a < 0 || b < 0;
		ourSeconds += a;
		cpSeconds += b;
	}
	if(failed)
		state.SkipWithError("a copy failed");
	state.SetBytesProcessed(int64(state.iterations()) * kFileSize);
	reportAgainst(state, "ours", ourSeconds, "cp", cpSeconds);
	removeFolder(folder);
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
