#pragma once
// The compression engines of resource archives, selected by class id. The component registry
// takes over the lookup once it offers engines; until then whoever has an engine installs a
// lookup of its own.

#include "base/CmObject.h"

#include <vector>

namespace Quillmark {

class FCompressionEngine;
class FEncryptionKey;
class FStream;

class ResourceCompressionEngine : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("FCompressionEngine", CmObject)

	virtual FUID getClassID() const = 0;
	// Appends the compressed form of the bytes to out.
	virtual bool compress(const uint8* data, int64 size, float level, std::vector<uint8>& out) = 0;
	// Appends exactly uncompressedSize bytes to out; false for damaged data.
	virtual bool decompress(const uint8* data, int64 size, int64 uncompressedSize, std::vector<uint8>& out) = 0;
	// The stream engine behind this one, borrowed, when it has one: entries then pass through
	// its compressor and decompressor piece by piece instead of whole in memory.
	virtual FCompressionEngine* getStreamEngine() const { return nullptr; }
	// A container's key, for engines that use one (see FCompressionEngine); the key stays the
	// caller's.
	virtual void setSelectionKey(const FEncryptionKey* key) {}
	virtual void setArchiveKey(const FEncryptionKey* key) {}
};

namespace ResourceCompression {

// A new engine (one reference for the caller) of the class id, or of the default engine when
// the id is null; null when there is none. The context is the archive asking.
using Lookup = ResourceCompressionEngine* (*)(const FUID* classId, FUnknown* context);

void setLookup(Lookup lookup);
Lookup getLookup();
ResourceCompressionEngine* create(const FUID* classId, FUnknown* context);
// The stream engine seen as a resource-archive engine, taking over the caller's reference on
// it; null for null. A lookup that makes a stream engine hands it on through this.
ResourceCompressionEngine* adaptStreamEngine(FCompressionEngine* streamEngine);
// The engine that reads archives naming none: the first stream engine whose flags are exactly
// the default flag, else an archive engine of the lookup's own (those carry no flags); null
// when there is neither.
ResourceCompressionEngine* createDefault(FUnknown* context);

// How well the engine packs the first 8 KiB from the stream's start: compressed bytes per input
// byte, 1 on any failure. Leaves the stream at its start.
double estimateRatio(FStream* source, ResourceCompressionEngine* engine, float level);

} // namespace ResourceCompression

} // namespace Quillmark
