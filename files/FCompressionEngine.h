#pragma once
// Compression engines and the per-stream compressor and decompressor objects they make.

#include "base/CmObject.h"
#include "files/IBStream.h"

namespace Quillmark {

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

	bool hasClassID(const FUID& cid);
};

// Where engines come from. Engines live in the component registry under the category
// "Compression Engine"; until it exists they are registered here, and the registry takes these
// functions over. Each creation hands one reference to the caller.
namespace CompressionEngines {

using CreateFunction = FCompressionEngine* (*)();

// Registering an id again replaces its creation function; a null function removes the entry.
void registerEngine(const FUID& cid, CreateFunction create);
int32 count();
FCompressionEngine* createAt(int32 index);
FCompressionEngine* createById(const FUID& cid);

} // namespace CompressionEngines

} // namespace Quillmark
