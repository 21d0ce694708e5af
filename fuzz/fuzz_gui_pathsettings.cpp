// Reads outside text as the stored platform settings of a path dialog. The stream hands out
// exactly the decoded bytes; written back and encoded, they decode to the same bytes.
#include "gui/preferences/PathBrowserPlatformSettings.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::PathBrowser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	IPtr<PathBrowserPlatformSettings> stream = owned(new PathBrowserPlatformSettings(text));
	std::vector<uint8> read;
	uint8 chunk[7];
	int32 got = 0;
	while(stream->read(chunk, int32(sizeof(chunk)), &got) == 0)
	{
		if(got <= 0 || got > int32(sizeof(chunk)))
			__builtin_trap();
		read.insert(read.end(), chunk, chunk + got);
	}
	if(read != stream->getReadBuffer() || read.size() > size / 4 * 3)
		__builtin_trap();
	if(!read.empty() && stream->write(read.data(), int32(read.size()), nullptr) != 0)
		__builtin_trap();
	if(decodeBase64(stream->encodeWritten()) != read)
		__builtin_trap();
	return 0;
}
