#pragma once
// The program's compression engine for archive entries: zlib-format data (deflate with the zlib
// header and Adler-32 trailer) through the system zlib.

#include "files/FCompressionEngine.h"

namespace Quillmark::ZLib {

class ZLibEngine : public FCompressionEngine
{
public:
	SW_OBJECT_CLASS(ZLibEngine, FCompressionEngine)

	// The id archive trailers name the engine by.
	static constexpr FUID kClassID{0x443752F1, 0x5680439C, 0xAC5CB48A, 0x13A8D6DE};
	static constexpr const char8* kName = "Zlib Compressor";

	CmObject* clone() const override { return new ZLibEngine; }

	ICompressor* createCompressor() override;
	IDecompressor* createDecompressor() override;
	void getClassID(FUID& cid) override { cid = kClassID; }
	// The engine that reads archives naming none.
	int32 getFlags() override { return kDefaultEngine; }

	// Adds the engine to the component registry's "Compression Engine" category, once per
	// process; the start-up procedure "ZLibCompressor" and the application's start both call it.
	static void registerEngine();

	// zlib's allocation functions for the compressor and decompressor: null when the size
	// overflows or no memory is left, never an exception.
	static void* allocateBlock(void* opaque, unsigned items, unsigned size);
	static void freeBlock(void* opaque, void* block);
};

} // namespace Quillmark::ZLib
