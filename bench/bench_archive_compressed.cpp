// Opening and reading a 256 MiB compressed entry of a resource archive: the peak memory it
// takes (the counter peak_MiB, the resident set's high-water mark above where it stood before)
// must stay far below the entry's size, since the entry is decompressed as it is read. The
// time is compared with decompressing the same stored bytes straight from the file, without
// the archive (ratio_to_plain).
#include "archive/FResourceArchive.h"
#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "components/FComponentRegistry.h"
#include "files/FCompressionStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Quillmark;
using Quillmark::Bench::resetPeak;
using Quillmark::Bench::statusValue;

namespace {

// The shift turns MiB into bytes: 256 << 20 is 268,435,456.
constexpr int64 kEntrySize = Bench::smokeSize<int64>(256, 16) << 20;
constexpr int32 kBufferSize = 65536;

// Runs of up to 255 equal bytes as pairs of count and byte, through 64 KiB buffers as the
// program's engine moves its data.
class BenchRunLengthEngine : public FCompressionEngine
{
public:
	static constexpr FUID kId{0x42454E43, 0x48524C45, 0x00000001, 0x00000002};

	class Compressor : public ICompressor
	{
	public:
		bool init(IBStream* stream, float) override
		{
			target = stream;
			return true;
		}
		// The open run is kept between calls, so equal bytes split over two writes still form one
		// run. 300 zeros become the pairs (255, 0) and (45, 0).
		bool write(const void* data, int64 size) override
		{
			auto* bytes = static_cast<const uint8*>(data);
			for(int64 i = 0; i < size; i++)
			{
				// A count must fit in one byte, so a run is also closed at 255. The test of run
				// keeps the very first byte from being compared with a value not yet set; emit()
				// sets run to 0, so the byte at hand then counts as 1.
				if(run > 0 && (bytes[i] != value || run == 255))
					emit();
				value = bytes[i];
				run++;
			}
			return true;
		}
		void finish() override
		{
			// The last run has met no differing byte to close it and would be lost without this.
			if(run > 0)
				emit();
			flush();
		}
		void flush() override
		{
			// Writes closed pairs only; the run still being counted stays in run and value.
			if(!out.empty())
				target->write(out.data(), int32(out.size()), nullptr);
			out.clear();
		}

	private:
		void emit()
		{
			out.push_back(uint8(run));
			out.push_back(value);
			run = 0;
			// Pairs are two bytes and the limit is even, so the buffer is written at exactly
			// 65,536 bytes.
			if(out.size() >= size_t(kBufferSize))
				flush();
		}
		IBStream* target = nullptr;
		std::vector<uint8> out;
		int32 run = 0;
		uint8 value = 0;
	};

	class Decompressor : public IDecompressor
	{
	public:
		bool init(IBStream* stream) override
		{
			source = stream;
			return true;
		}
		// Fills the buffer from the open run first, then from new pairs, and returns less than
		// asked only when no whole pair is left. With the pair (255, 0) and 100 bytes wanted, 100
		// are set and left keeps 155 for the next call.
		int32 read(void* buffer, int64 size) override
		{
			auto* out = static_cast<uint8*>(buffer);
			int32 produced = 0;
			while(produced < size)
			{
				if(left > 0)
				{
					int32 step = int32(std::min<int64>(left, size - produced));
					std::memset(out + produced, value, size_t(step));
					produced += step;
					left -= step;
					continue;
				}
				// A read may end in the middle of a pair. If 5 bytes came, the fifth is moved to
				// the front and the next read is put behind it, so count and byte stay together.
				if(at + 2 > fill)
				{
					int32 kept = fill - at;
					std::memmove(input.data(), input.data() + at, size_t(kept));
					int32 count = 0;
					source->read(input.data() + kept, kBufferSize - kept, &count);
					at = 0;
					fill = kept + (count > 0 ? count : 0);
					if(fill < 2)
						break;
				}
				// A count of 0 would produce nothing and the loop would go on to the next pair;
				// the compressor writes none.
				left = input[size_t(at)];
				value = input[size_t(at + 1)];
				at += 2;
			}
			return produced;
		}
		void close() override {}
		// Forward only: an offset in the output does not tell which pair of the input holds it.
		bool canSeek() override { return false; }
		int64 seek(int64, int32) override { return -1; }

	private:
		IBStream* source = nullptr;
		std::vector<uint8> input = std::vector<uint8>(kBufferSize);
		int32 at = 0;
		int32 fill = 0;
		int32 left = 0;
		uint8 value = 0;
	};

	ICompressor* createCompressor() override { return new Compressor; }
	IDecompressor* createDecompressor() override { return new Decompressor; }
	void getClassID(FUID& cid) override { cid = kId; }
	int32 getFlags() override { return 0; }
};

// The entry's content, made as it is read: zeros with a marked byte every MiB.
class PatternSource : public FStream
{
public:
	void rewind() override { position = 0; }
	int64 readRaw(void* buffer, int64 n) override
	{
		// Ends the content at kEntrySize; from there on the count is 0, which tells the reader it
		// is over.
		int64 count = std::min(n, kEntrySize - position);
		auto* bytes = static_cast<uint8*>(buffer);
		std::memset(bytes, 0, size_t(count));
		// The low 20 bits are zero at every multiple of 1 MiB. Adding position keeps the marks in
		// place whatever block size is asked for. The 1,048,575 zeros after a mark take 4,113
		// pairs, so a MiB shrinks to 8,228 bytes.
		for(int64 i = 0; i < count; i++)
			if(((position + i) & 0xFFFFF) == 0)
				bytes[i] = 1;
		position += count;
		return count;
	}
	int64 writeRaw(const void*, int64) override { return -1; }
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32) override { return position = pos; }
	int64 tell() override { return position; }

private:
	int64 position = 0;
};

// The archive, written once per run, with its one compressed entry.
std::string archivePath()
{
	// Runs on the first call only; later calls get the same path, or the same empty string after a
	// failure.
	static std::string path = [] {
		// Registered before the archive is written, because the archive is handed only the
		// engine's id, never an engine object.
		FComponentRegistry::instance()->registerCompiledIn(
		    "Compression Engine", "Bench Run Length", 0,
		    [](FUnknown*, FComponentDescription*) -> FUnknown* {
			    return static_cast<IDependent*>(new BenchRunLengthEngine);
		    },
		    BenchRunLengthEngine::kId);
		std::string folder = Bench::makeTempFolder();
		if(folder.empty())
			return std::string();
		std::string file = folder + "/compressed.vqa";
		auto* archive = new FResourceArchive(file);
		bool ok = archive->writeHeader(FResourceArchive::kUseEngine, &BenchRunLengthEngine::kId);
		if(ok)
		{
			auto* entry = static_cast<FResourceEntry*>(archive->createEntry(false));
			entry->setName(u"entry.bin");
			archive->getRoot()->addChild(entry);
			auto* source = new PatternSource;
			// The trailer comes last and only after the entry's data went in; if either fails, the
			// path stays empty and the benchmark is skipped.
			ok = archive->writeEntryData(source, entry, nullptr) && archive->writeTrailer();
			source->release();
		}
		archive->release();
		return ok ? file : std::string();
	}();
	return path;
}

int64 drain(FStream* stream)
{
	// One block used over and over, so that draining adds 64 KiB to the measured peak and not the
	// entry's size.
	std::vector<uint8> buffer(kBufferSize);
	int64 total = 0;
	for(int64 n; (n = stream->readRaw(buffer.data(), kBufferSize)) > 0;)
		total += n;
	return total;
}

// Decompressing the stored bytes straight from the file, as the baseline of the time.
double plainSeconds(const std::string& path, FResourceEntry* entry)
{
	return Bench::timed([&] {
		FResourceArchive archive(path);
		archive.setFlags(0);
		if(!archive.readDirectory())
			return false;
		FStream* window = archive.openSubStream(entry);
		auto* engine = new BenchRunLengthEngine;
		auto* stream = new FCompressionStream(static_cast<IBStream*>(window), engine);
		// The pairs carry no total length, so the size is taken from the entry.
		bool ok = stream->openForReading(entry->getUncompressedSize()) && drain(stream) == kEntrySize;
		// The stream goes first, since it reads through both the engine and the window.
		stream->release();
		engine->release();
		window->release();
		return ok;
	});
}

void BM_OpenCompressedEntry(benchmark::State& state)
{
	// Called before the loop, so that writing the archive counts neither in the time nor in the
	// peak.
	std::string path = archivePath();
	if(path.empty() || !resetPeak())
	{
		state.SkipWithError("no archive or no way to measure the peak");
		return;
	}
	int64 peak = 0;
	double archiveTime = 0;
	double plainTime = 0;
	for(auto _ : state)
	{
		// Repeated in each pass, or the mark left by the previous pass and its baseline would hide
		// this one's. A resident set of 20 MiB before and a mark of 26 MiB after give 6 MiB.
		resetPeak();
		int64 before = statusValue("VmRSS:");
		double seconds = Bench::timed([&] {
			FResourceArchive archive(path);
			if(!archive.readDirectory())
				return false;
			FStream* stream = archive.openRead("/entry.bin");
			bool ok = stream && archive.getStreamSize(stream) == kEntrySize && drain(stream) == kEntrySize;
			if(stream)
				stream->release();
			return ok;
		});
		// Read before the baseline runs, whose memory must not count.
		peak = std::max(peak, statusValue("VmHWM:") - before);
		if(seconds < 0)
		{
			state.SkipWithError("the entry did not read back whole");
			return;
		}
		archiveTime += seconds;
		// Owns the entry handed to plainSeconds(), so it has to outlive that call.
		FResourceArchive reader(path);
		reader.readDirectory();
		plainTime += plainSeconds(path, reader.findNode("/entry.bin"));
	}
	state.counters["peak_MiB"] = double(peak) / double(1 << 20);
	// A ratio of the summed times, not a mean of ratios; above 1 the archive is slower than the
	// plain way.
	state.counters["ratio_to_plain"] = plainTime > 0 ? archiveTime / plainTime : 0;
	state.SetBytesProcessed(state.iterations() * kEntrySize);
}

} // namespace

BENCHMARK(BM_OpenCompressedEntry)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(3, 1));
