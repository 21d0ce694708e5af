// Feeds outside bytes to the zlib decompressor and reads what it gives, in uneven pieces, up to
// a bound: damaged data must end in a failure or the end, never in a hang.
#include "LibraryFuzzSetup.h"

#include "files/FMemoryStream.h"
#include "library/ZLibDecompressor.h"

#include <cstdint>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	auto* source = new FMemoryStream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	ZLib::ZLibDecompressor decompressor;
	if(decompressor.init(source))
	{
		static uint8 buffer[70000];
		int64 total = 0;
		int64 piece = 1 + (size > 0 ? data[0] : 0) * 271;
		for(int32 count; total < (int64(16) << 20) && (count = decompressor.read(buffer, piece)) > 0;)
			total += count;
	}
	decompressor.close();
	source->release();
	return 0;
}
