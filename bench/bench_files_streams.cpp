// Buffered-stream throughput on a large temporary file, set against cp copying the same file on
// the same machine. The counter "vs_cp" is the stream copy's time over cp's (below 1: faster).

#include "bench/BenchSupport.h"
#include "files/FBufferedStream.h"
#include "files/FFileStream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Bench;

namespace {

constexpr int64 kFileSize = 256ll * 1024 * 1024;

FFileStream* openStream(const std::string& path, const char* how, int32 mode)
{
	FILE* file = std::fopen(path.c_str(), how);
	if(!file)
		return nullptr;
	setvbuf(file, nullptr, _IOFBF, 16384);
	FFileStream* stream = new FFileStream(mode);
	stream->setFile(file);
	return stream;
}

double copyThroughStreams(const std::string& from, const std::string& to)
{
	auto start = std::chrono::steady_clock::now();
	FFileStream* in = openStream(from, "rb", 0);
	FFileStream* out = openStream(to, "w+b", FFileStream::kModeReadWrite);
	FBufferedStream* reader = new FBufferedStream(in, 65536, false);
	FBufferedStream* writer = FBufferedStream::create(out, 65536);
	in->release();
	out->release();
	// Small pieces, as archive readers and writers move them.
	char piece[4096];
	int64 n;
	while((n = reader->readRaw(piece, sizeof piece)) > 0)
		writer->writeRaw(piece, n);
	reader->release();
	writer->release();
	return secondsSince(start);
}

void BM_BufferedStreamCopyAgainstCp(benchmark::State& state)
{
	std::string folder = makeTempFolder();
	std::string source = folder + "/source";
	if(folder.empty() || !writeBigFile(source, kFileSize))
	{
		state.SkipWithError("no room for the test file");
		return;
	}
	double streamSeconds = 0;
	double cpSeconds = 0;
	for(auto _ : state)
	{
		streamSeconds += copyThroughStreams(source, folder + "/stream-copy");
		cpSeconds += timed([&] { return copyWithCp(source, folder + "/cp-copy"); });
	}
	state.SetBytesProcessed(int64(state.iterations()) * kFileSize);
	reportAgainst(state, "stream", streamSeconds, "cp", cpSeconds);
	removeFolder(folder);
}

} // namespace

BENCHMARK(BM_BufferedStreamCopyAgainstCp)->Iterations(2)->Unit(benchmark::kMillisecond);
