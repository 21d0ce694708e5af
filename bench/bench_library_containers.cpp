// The zlib engine inside the sound containers: reading a 64 MiB compressed entry through an
// opened pack against zlib's own uncompress of the same stored bytes ("vs_uncompress"), and the
// engine's compressor at the archives' level 0.5 against compress2 at level 4, which that level
// maps to ("vs_compress2"). Ratios below 1: the pack or engine is faster.
#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "components/FComponentRegistry.h"
#include "files/FMemoryStream.h"
#include "library/ArchiveInfo.h"
#include "library/RodaridPack.h"
#include "library/ZLibCompressor.h"
#include "library/ZLibEngine.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int64 kEntrySize = Bench::smokeSize<int64>(64, 8) << 20;

// Text-like content of the entry's size: words of a small vocabulary in random order.
const std::vector<uint8>& entryContent()
{
	static const std::vector<uint8> content = [] {
		static const char* const words[] = {"piano ", "string ", "bank ", "sample ", "loop\n", "velocity ", "layer ",
		                                    "release ", "attack ", "legato "};
		std::vector<uint8> bytes;
		bytes.reserve(size_t(kEntrySize));
		std::mt19937 random(3);
		while(int64(bytes.size()) < kEntrySize)
		{
			const char* word = words[random() % 10];
			bytes.insert(bytes.end(), word, word + std::strlen(word));
		}
		bytes.resize(size_t(kEntrySize));
		return bytes;
	}();
	return content;
}

// A sink that copies into a block made once, so that neither side pays for growing memory.
class BlockSink : public FStream
{
public:
	explicit BlockSink(size_t capacity) : block(capacity) {}
	void rewind() override { position = 0; }
	int64 readRaw(void*, int64) override { return -1; }
	int64 writeRaw(const void* buffer, int64 n) override
	{
		if(position + n > int64(block.size()))
			return 0;
		std::memcpy(block.data() + position, buffer, size_t(n));
		position += n;
		return n;
	}
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32) override { return position = pos; }
	int64 tell() override { return position; }

private:
	std::vector<uint8> block;
	int64 position = 0;
};

struct PackFile
{
	std::string path;
	std::vector<uint8> stored;
};

// Removes the benchmark's folder when the program ends.
struct FolderRemoval
{
	~FolderRemoval()
	{
		if(!folder.empty())
			Bench::removeFolder(folder);
	}
	std::string folder;
};

// The container, written once per run through the program's writer, and the entry's stored
// bytes as they lie in it.
const PackFile& packFile()
{
	static const PackFile file = []() -> PackFile {
		ZLib::ZLibEngine::registerEngine();
		static FolderRemoval removal;
		std::string folder = Bench::makeTempFolder();
		if(folder.empty())
			return {};
		removal.folder = folder;
		std::string path = folder + "/bench.kpxsound";
		auto* pack = new QuMedia::RodaridPack(path);
		bool ok = pack->writeHeader(FResourceArchive::kUseEngine, &ZLib::ZLibEngine::kClassID);
		auto* info = QuMedia::ArchiveInfo::createDefault();
		info->set(QuMedia::ArchiveInfo::kShortName, String("Bench"));
		info->set(QuMedia::ArchiveInfo::kLongName, String("Bench Library"));
		ok = ok && pack->setArchiveInfo(info);
		info->release();
		FResourceEntry* entry = nullptr;
		if(ok)
		{
			entry = static_cast<FResourceEntry*>(pack->createEntry(false));
			entry->setName(u"entry.txt");
			pack->getRoot()->addChild(entry);
			auto* source = new FMemoryStream(const_cast<uint8*>(entryContent().data()), kEntrySize);
			ok = pack->writeEntryData(source, entry, nullptr) && (entry->getFlags() & FResourceEntry::kCompressed);
			source->release();
		}
		int64 offset = entry ? entry->getOffset() : 0;
		int64 stored = entry ? entry->getStoredSize() : 0;
		ok = ok && pack->writeTrailer();
		pack->release();
		if(!ok)
			return {};
		PackFile result{path, std::vector<uint8>(size_t(stored))};
		std::ifstream in(path, std::ios::binary);
		in.seekg(offset);
		in.read(reinterpret_cast<char*>(result.stored.data()), stored);
		return in ? result : PackFile{};
	}();
	return file;
}

void BM_InflateEntryThroughPack(benchmark::State& state)
{
	const PackFile& file = packFile();
	if(file.path.empty())
	{
		state.SkipWithError("the container could not be written");
		return;
	}
	std::vector<uint8> buffer(65536);
	std::vector<uint8> plain(static_cast<size_t>(kEntrySize));
	double packSeconds = 0, zlibSeconds = 0;
	for(auto _ : state)
	{
		double seconds = Bench::timed([&] {
			auto* pack = new QuMedia::RodaridPack(file.path);
			FStream* stream = pack->open() ? pack->openRead("/entry.txt") : nullptr;
			int64 total = 0;
			if(stream)
			{
				for(int64 n; (n = stream->readRaw(buffer.data(), int64(buffer.size()))) > 0;)
					total += n;
				stream->release();
			}
			pack->release();
			return total == kEntrySize;
		});
		double baseline = Bench::timed([&] {
			uLongf size = uLongf(kEntrySize);
			return uncompress(plain.data(), &size, file.stored.data(), uLong(file.stored.size())) == Z_OK &&
			       int64(size) == kEntrySize;
		});
		if(seconds < 0 || baseline < 0)
		{
			state.SkipWithError("the entry did not read back whole");
			return;
		}
		packSeconds += seconds;
		zlibSeconds += baseline;
	}
	Bench::reportAgainst(state, "pack", packSeconds, "uncompress", zlibSeconds);
	state.SetBytesProcessed(state.iterations() * kEntrySize);
}

void BM_CompressLikeCompress2(benchmark::State& state)
{
	const std::vector<uint8>& content = entryContent();
	size_t bound = compressBound(uLong(content.size()));
	std::vector<uint8> packed(bound);
	double engineSeconds = 0, zlibSeconds = 0;
	for(auto _ : state)
	{
		auto* sink = new BlockSink(bound);
		double seconds = Bench::timed([&] {
			ZLib::ZLibCompressor compressor;
			bool ok = compressor.init(sink, 0.5f) && compressor.write(content.data(), int64(content.size()));
			compressor.finish();
			return ok && !compressor.hasFailed();
		});
		sink->release();
		double baseline = Bench::timed([&] {
			uLongf size = uLongf(bound);
			return compress2(packed.data(), &size, content.data(), uLong(content.size()), 4) == Z_OK;
		});
		if(seconds < 0 || baseline < 0)
		{
			state.SkipWithError("compression failed");
			return;
		}
		engineSeconds += seconds;
		zlibSeconds += baseline;
	}
	Bench::reportAgainst(state, "engine", engineSeconds, "compress2", zlibSeconds);
	state.SetBytesProcessed(state.iterations() * int64(content.size()));
}

} // namespace

BENCHMARK(BM_InflateEntryThroughPack)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(5, 1));
BENCHMARK(BM_CompressLikeCompress2)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(3, 1));
