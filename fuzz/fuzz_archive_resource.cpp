// Feeds outside bytes to the resource-archive reader as an archive file over a memory stream,
// then reads every entry. A small run-length engine stands in for the compression engines so
// that compressed entries are decoded too.
#include "archive/FResourceArchive.h"
#include "components/FComponentRegistry.h"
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

// Registered once with the component registry, where the reader looks for engines.
void installEngine()
{
	static bool installed = FComponentRegistry::instance()->registerCompiledIn(
	    "Compression Engine", "Fuzz", FComponentDescription::kManyInstances,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new FuzzEngine); },
	    FUID(1, 2, 3, 4));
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
