#include "archive/ResourceCompression.h"

#include "files/FStream.h"

#include <atomic>

namespace Quillmark::ResourceCompression {

namespace {

std::atomic<Lookup> currentLookup{nullptr};

} // namespace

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
	Lookup lookup = currentLookup.load();
	return lookup ? lookup(classId, context) : nullptr;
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
	return static_cast<double>(packed.size()) / static_cast<double>(count);
}

} // namespace Quillmark::ResourceCompression
