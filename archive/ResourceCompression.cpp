/*
 * Lets archives run stream engines on whole blocks of memory and picks the engine an archive gets.
 * A request by class id asks the installed lookup first and then the stream engines; a request for
 * the default goes the other way round. Stream engines found here pass through adaptStreamEngine,
 * which swaps the caller's reference for one the adapter holds. The lookup is a single atomic
 * pointer shared by the whole process.
 */
#include "archive/ResourceCompression.h"

#include "files/FCompressionEngine.h"
#include "files/FCompressionStream.h"
#include "files/FMemoryStream.h"

#include <atomic>

namespace Quillmark {

namespace {

// The stream engines of the "Compression Engine" category, seen as resource-archive engines.
class StreamEngineAdapter : public ResourceCompressionEngine
{
public:
	explicit StreamEngineAdapter(FCompressionEngine* engine) : engine(engine) { engine->addRef(); }
	~StreamEngineAdapter() override { engine->release(); }

	FUID getClassID() const override
	{
		FUID id;
		engine->getClassID(id);
		return id;
	}
	bool compress(const uint8* data, int64 size, float level, std::vector<uint8>& out) override
	{
		ICompressor* compressor = engine->createCompressor();
		if(!compressor)
			return false;
		auto* target = new FMemoryStream;
		// Empty input skips the write but still goes through init and finish, so out receives
		// whatever the engine emits for an empty stream.
		bool ok = compressor->init(static_cast<IBStream*>(target), level) && (size == 0 || compressor->write(data, size));
		// Runs after a failed init or write too, and before target is read, since a compressor may
		// hold back bytes until it is finished.
		compressor->finish();
		delete compressor;
		ok = ok && target->isValid();
		if(ok)
			out.insert(out.end(), target->getData(), target->getData() + target->getSize());
		target->release();
		return ok;
	}
	bool decompress(const uint8* data, int64 size, int64 uncompressedSize, std::vector<uint8>& out) override
	{
		if(uncompressedSize < 0)
			return false;
		IDecompressor* decompressor = engine->createDecompressor();
		if(!decompressor)
			return false;
		auto* source = new FMemoryStream(const_cast<uint8*>(data), size);
		bool ok = decompressor->init(static_cast<IBStream*>(source));
		int64 total = 0;
		uint8 chunk[65536];
		// Never more than the directory promised, whatever the data says.
		while(ok && total < uncompressedSize)
		{
			// For 150000 bytes the loop asks for 65536, 65536 and then 18928.
			int64 wanted = uncompressedSize - total < int64(sizeof chunk) ? uncompressedSize - total : int64(sizeof chunk);
			int32 count = decompressor->read(chunk, wanted);
			// An early end leaves total short, so the result is false, but the chunks already
			// appended stay in out; the caller has to drop them.
			if(count <= 0)
				break;
			out.insert(out.end(), chunk, chunk + count);
			total += count;
		}
		decompressor->close();
		delete decompressor;
		source->release();
		return ok && total == uncompressedSize;
	}
	void setSelectionKey(const FEncryptionKey* key) override { engine->setSelectionKey(key); }
	void setArchiveKey(const FEncryptionKey* key) override { engine->setArchiveKey(key); }

	FCompressionEngine* getStreamEngine() const override { return engine; }

private:
	FCompressionEngine* engine;
};

std::atomic<ResourceCompression::Lookup> currentLookup{nullptr};

} // namespace

namespace ResourceCompression {

ResourceCompressionEngine* adaptStreamEngine(FCompressionEngine* streamEngine)
{
	if(!streamEngine)
		return nullptr;
	auto* adapter = new StreamEngineAdapter(streamEngine);
	// Only after the adapter has taken its own reference: released earlier, an engine whose last
	// reference was the caller's would be gone.
	streamEngine->release();
	return adapter;
}

void setLookup(Lookup lookup)
{
	currentLookup.store(lookup);
}

Lookup getLookup()
{
	return currentLookup.load();
}

ResourceCompressionEngine* create(const FUID* classId, FUnknown* context)
{
	// Loaded once, so that the test and the call see the same pointer even when setLookup runs in
	// between.
	Lookup lookup = currentLookup.load();
	if(ResourceCompressionEngine* found = lookup ? lookup(classId, context) : nullptr)
		return found;
	// A null id takes the engine at index 0 here, whatever its flags, unlike createDefault.
	FCompressionEngine* streamEngine =
	    classId ? CompressionEngines::createById(*classId, context) : CompressionEngines::createAt(0);
	return adaptStreamEngine(streamEngine);
}

ResourceCompressionEngine* createDefault(FUnknown* context)
{
	if(FCompressionEngine* streamEngine = FCompressionStream::getDefaultEngine())
		return adaptStreamEngine(streamEngine);
	Lookup lookup = currentLookup.load();
	return lookup ? lookup(nullptr, context) : nullptr;
}

double estimateRatio(FStream* source, ResourceCompressionEngine* engine, float level)
{
	if(!source || !engine)
		return 1.0;
	uint8 sample[8192];
	source->rewind();
	int64 count = source->readRaw(sample, sizeof sample);
	source->rewind();
	if(count <= 0)
		return 1.0;
	std::vector<uint8> packed;
	if(!engine->compress(sample, count, level, packed))
		return 1.0;
	// 8192 bytes packed into 2048 give 0.25; data that grows gives more than 1. A shorter stream
	// is divided by the bytes it really gave.
	return static_cast<double>(packed.size()) / static_cast<double>(count);
}

} // namespace ResourceCompression

} // namespace Quillmark
