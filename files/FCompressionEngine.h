#pragma once
// Compression engines and the per-stream compressor and decompressor objects they make.

#include "base/CmObject.h"
#include "base/IBStream.h"

namespace Quillmark {

class FEncryptionKey;

class ICompressor
{
public:
	virtual ~ICompressor() = default;
	virtual bool init(IBStream* target, float quality) = 0;
	virtual bool write(const void* data, int64 size) = 0;
	// Writes what is pending and ends the compressed data.
	virtual void finish() = 0;
	// Writes what is pending without ending the data.
	virtual void flush() = 0;
};

class IDecompressor
{
public:
	virtual ~IDecompressor() = default;
	virtual bool init(IBStream* source) = 0;
	// The count of bytes produced; 0 at the end, negative on failure.
	virtual int32 read(void* buffer, int64 size) = 0;
	virtual void close() = 0;
	virtual bool canSeek() = 0;
	virtual int64 seek(int64 position, int32 mode) = 0;
};

class FCompressionEngine : public CmObject
{
public:
	SW_OBJECT_CLASS(FCompressionEngine, CmObject)

	// Flag values.
	static constexpr int32 kDefaultEngine = 1;
	static constexpr int32 kNoRatioEstimate = 2;

	virtual ICompressor* createCompressor() = 0;
	virtual IDecompressor* createDecompressor() = 0;
	virtual void getClassID(FUID& cid) = 0;
	virtual int32 getFlags() = 0;
	// A container's key, handed over when an archive selects the engine and again once the
	// archive's information names it; engines that use no key ignore both. The key stays the
	// caller's.
	virtual void setSelectionKey(const FEncryptionKey* key) {}
	virtual void setArchiveKey(const FEncryptionKey* key) {}

	bool hasClassID(const FUID& cid);
};

// Where engines come from: the component registry's category "Compression Engine", where
// engines register (FComponentRegistry::registerCompiledIn). The registry installs its look-up
// here when it is made; without it there are no engines. Each creation hands one reference to
// the caller; an object that is no FCompressionEngine is released and gives null.
namespace CompressionEngines {

constexpr const char8* kCategory = "Compression Engine";

struct Provider
{
	int32 (*count)();
	FUnknown* (*createAt)(int32 index, FUnknown* context);
	FUnknown* (*createById)(const FUID& cid, FUnknown* context);
};

void setProvider(const Provider* provider);
int32 count();
FCompressionEngine* createAt(int32 index);
FCompressionEngine* createById(const FUID& cid, FUnknown* context = nullptr);

} // namespace CompressionEngines

} // namespace Quillmark
