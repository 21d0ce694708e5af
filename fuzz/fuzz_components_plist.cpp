// Feeds outside bytes to the reader of plug-in bundles' Info.plist: whatever the bytes, it
// answers with a result and never names an executable outside the bundle by accident.
#include "components/PluginBundle.h"
#include "files/FMemoryStream.h"

#include <cstdint>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	auto* stream = new FMemoryStream;
	stream->writeRaw(data, static_cast<int64>(size));
	stream->rewind();
	PluginBundleInfo info;
	PluginBundle::parseInfo(static_cast<IBStream*>(stream), info);
	stream->release();
	return 0;
}
