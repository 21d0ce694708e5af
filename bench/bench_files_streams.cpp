// Buffered-stream throughput on a large temporary file, set against cp copying the same file on
// the same machine. The counter "vs_cp" is the stream copy's time over cp's (below 1: faster).

#include "files/FBufferedStream.h"
#include "files/FFileStream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int64 kFileSize = 256ll * 1024 * 1024;

std::string makeFolder()
{
	const char* base = std::getenv("TMPDIR");
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-bench-XXXXXX";
	std::vector<char> text(pattern.begin(), pattern.end());
	text.push_back(0);
	return mkdtemp(text.data()) ? std::string(text.data()) : std::string();
}

void writeSource(const std::string& path)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	std::vector<char> block(1 << 20);
	for(size_t i = 0; i < block.size(); i++)
		block[i] = char(i * 31 + 7);
	for(int64 done = 0; done < kFileSize; done += int64(block.size()))
		std::fwrite(block.data(), 1, block.size(), file);
	std::fclose(file);
}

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
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double copyWithCp(const std::string& from, const std::string& to)
{
	auto start = std::chrono::steady_clock::now();
	std::string command = "cp '" + from + "' '" + to + "'";
	if(std::system(command.c_str()) != 0)
		return -1;
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BufferedStreamCopyAgainstCp(benchmark::State& state)
{
	std::string folder = makeFolder();
	std::string source = folder + "/source";
	writeSource(source);
	double streamSeconds = 0;
	double cpSeconds = 0;
	for(auto _ : state)
	{
		streamSeconds += copyThroughStreams(source, folder + "/stream-copy");
		cpSeconds += copyWithCp(source, folder + "/cp-copy");
	}
	state.SetBytesProcessed(int64(state.iterations()) * kFileSize);
	state.counters["stream_s"] = streamSeconds / double(state.iterations());
	state.counters["cp_s"] = cpSeconds / double(state.iterations());
	state.counters["vs_cp"] = cpSeconds > 0 ? streamSeconds / cpSeconds : 0;
	std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace

BENCHMARK(BM_BufferedStreamCopyAgainstCp)->Iterations(2)->Unit(benchmark::kMillisecond);
