/*
 * Offers zlib compression to the component registry and makes the compressor and decompressor
 * objects. A start-up procedure is given the registration function, which a once flag limits to a
 * single registration. Both kinds of object also take their zlib memory through the allocation
 * pair here.
 */
#include "library/ZLibEngine.h"

#include "base/OneTimeProcedure.h"
#include "components/FComponentRegistry.h"
#include "library/ZLibCompressor.h"
#include "library/ZLibDecompressor.h"

#include <cstdlib>
#include <mutex>
#include <new>

namespace Quillmark::ZLib {

namespace {

FUnknown* createZLibEngine(FUnknown*, FComponentDescription*)
{
	return static_cast<IDependent*>(new ZLibEngine);
}

bool registerZLibEngineAtStart()
{
	ZLibEngine::registerEngine();
	return true;
}

OneTimeProcedure zlibEngineProcedure(registerZLibEngineAtStart, "ZLibCompressor", 1);

} // namespace

ICompressor* ZLibEngine::createCompressor()
{
	// Null when the object's own memory cannot be had; init checks the buffer inside it.
	return new(std::nothrow) ZLibCompressor;
}

IDecompressor* ZLibEngine::createDecompressor()
{
	return new(std::nothrow) ZLibDecompressor;
}

void ZLibEngine::registerEngine()
{
	static std::once_flag registered;
	std::call_once(registered, [] {
		FComponentRegistry::instance()->registerCompiledIn(CompressionEngines::kCategory, kName,
		                                                   FComponentDescription::kManyInstances, createZLibEngine,
		                                                   kClassID);
	});
}

void* ZLibEngine::allocateBlock(void*, unsigned items, unsigned size)
{
	size_t bytes;
	// A wrapped product would yield a block smaller than zlib asked for.
	if(__builtin_mul_overflow(static_cast<size_t>(items), static_cast<size_t>(size), &bytes))
		return nullptr;
	// malloc may answer null for zero bytes, which zlib would take as out of memory.
	return std::malloc(bytes ? bytes : 1);
}

void ZLibEngine::freeBlock(void*, void* block)
{
	std::free(block);
}

} // namespace Quillmark::ZLib
