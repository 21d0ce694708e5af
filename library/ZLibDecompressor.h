#pragma once
// Reads zlib-format data from a source stream and hands out the bytes it holds, through one
// 64 KiB input buffer.

#include "base/Buffer.h"
#include "files/FCompressionEngine.h"

#include <zlib.h>

namespace Quillmark::ZLib {

class ZLibDecompressor : public IDecompressor
{
public:
	static constexpr uint32 kBufferSize = 65536;

	ZLibDecompressor();
	~ZLibDecompressor() override;
	ZLibDecompressor(const ZLibDecompressor&) = delete;
	ZLibDecompressor& operator=(const ZLibDecompressor&) = delete;

	// Reads the first block of the source, which stays the caller's; false for a source that
	// fails or is empty.
	bool init(IBStream* source) override;
	// At most 2^31 - 1 bytes a call; 0 after the end of the data. Damaged data, a dictionary the
	// data asks for and a source that ends before the data does answer -1, for this call and
	// every later one.
	int32 read(void* buffer, int64 size) override;
	void close() override;
	bool canSeek() override { return false; }
	int64 seek(int64 position, int32 mode) override { return -1; }

private:
	bool refill();

	z_stream state{};
	Buffer buffer;
	IBStream* source = nullptr;
	bool active = false;
	bool ended = false;
	bool failed = false;
};

} // namespace Quillmark::ZLib
