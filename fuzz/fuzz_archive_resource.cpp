// Feeds outside bytes to the resource-archive reader as an archive file over a memory stream,
// then reads every entry. Small run-length engines stand in for the compression engines so that
// compressed entries are decoded too, whole and piece by piece.
#include "archive/FResourceArchive.h"
#include "components/FComponentRegistry.h"
#include "files/FCompressionEngine.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <vector>

using namespace Quillmark;

namespace {

class FuzzEngine : public ResourceCompressionEngine
{
public:
	FUID getClassID() const override { return FUID(1, 2, 3, 4); }
	bool compress(const uint8* data, int64 size, float, std::vector<uint8>& out) override
	{
		out.assign(data, data + size);
		return true;
	}
	bool decompress(const uint8* data, int64 size, int64 uncompressedSize, std::vector<uint8>& out) override
	{
		for(int64 i = 0; i + 1 < size; i += 2)
		{
			if(static_cast<int64>(out.size()) + data[i] > uncompressedSize)
				return false;
			out.insert(out.end(), data[i], data[i + 1]);
		}
		return static_cast<int64>(out.size()) == uncompressedSize;
	}
};

// The same run-length form as a stream engine, whose entries are read piece by piece.
class FuzzStreamEngine : public FCompressionEngine
{
public:
	class Decompressor : public IDecompressor
	{
	public:
		bool init(IBStream* stream) override
		{
			source = stream;
			return true;
		}
		int32 read(void* buffer, int64 size) override
		{
			auto* out = static_cast<uint8*>(buffer);
			int32 produced = 0;
			while(produced < size)
			{
				if(left == 0)
				{
					uint8 pair[2];
					int32 count = 0;
					if(source->read(pair, 2, &count) != ResultOk || count != 2)
						break;
					left = pair[0];
					value = pair[1];
					continue;
				}
				out[produced++] = value;
				left--;
			}
			return produced;
		}
		void close() override {}
		bool canSeek() override { return false; }
		int64 seek(int64, int32) override { return -1; }

	private:
		IBStream* source = nullptr;
		int32 left = 0;
		uint8 value = 0;
	};

	ICompressor* createCompressor() override { return nullptr; }
	IDecompressor* createDecompressor() override { return new Decompressor; }
	void getClassID(FUID& cid) override { cid = FUID(1, 2, 3, 5); }
	int32 getFlags() override { return 0; }
};

// Registered once with the component registry, where the reader looks for engines: archives
// naming 00000001000000020000000300000004 take the whole-entry engine, those naming
// ...0005 the stream engine.
void installEngine()
{
	static bool installed = FComponentRegistry::instance()->registerCompiledIn(
	    "Compression Engine", "Fuzz", FComponentDescription::kManyInstances,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new FuzzEngine); },
	    FUID(1, 2, 3, 4)) &&
	    FComponentRegistry::instance()->registerCompiledIn(
	    "Compression Engine", "Fuzz Stream", FComponentDescription::kManyInstances,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new FuzzStreamEngine); },
	    FUID(1, 2, 3, 5));
	(void)installed;
}

void readAll(FResourceArchive& archive, FResourceEntry* folder)
{
	for(int32 i = 0; i < folder->countChildren(); i++)
	{
		FResourceEntry* child = folder->getChild(i);
		if(child->isFolder())
		{
			readAll(archive, child);
			continue;
		}
		if(FStream* stream = archive.openRead(child))
		{
			uint8 buffer[4096];
			while(stream->readRaw(buffer, sizeof buffer) > 0)
			{
			}
			archive.getStreamSize(stream);
			stream->release();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	installEngine();
	auto* stream = new FMemoryStream;
	stream->writeRaw(data, static_cast<int64>(size));
	auto* archive = new FResourceArchive(stream);
	stream->release();
	if(archive->readDirectory())
	{
		readAll(*archive, archive->getRoot());
		archive->findNode("/a/b");
		auto* out = new FMemoryStream;
		FResourceArchive::writeEntries(archive->getRoot(), *out, 3);
		out->release();
	}
	archive->release();
	return 0;
}
