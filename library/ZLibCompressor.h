#pragma once
// Compresses what it is given into zlib-format data on a sink stream, through one 64 KiB
// output buffer.

#include "base/Buffer.h"
#include "files/FCompressionEngine.h"

#include <zlib.h>

namespace Quillmark::ZLib {

class ZLibCompressor : public ICompressor
{
public:
	static constexpr uint32 kBufferSize = 65536;

	ZLibCompressor();
	~ZLibCompressor() override;
	ZLibCompressor(const ZLibCompressor&) = delete;
	ZLibCompressor& operator=(const ZLibCompressor&) = delete;

	// A level below 0 takes zlib's default; otherwise level x 9, truncated, at most 9. The sink
	// stays the caller's.
	bool init(IBStream* sink, float level) override;
	// False once zlib or the sink failed, for this and every later call.
	bool write(const void* data, int64 size) override;
	// Ends the data; the stream is complete on the sink only when nothing failed before.
	void finish() override;
	// Puts out everything pending so far, ending on a byte boundary.
	void flush() override;

	// Whether a call failed since init (zlib refused, or the sink took fewer bytes).
	bool hasFailed() const { return failed; }
	// zlib's level as init chose it.
	static int32 zlibLevel(float level);

private:
	bool emit(uint32 count);
	void resetOutput();
	void end();

	z_stream state{};
	Buffer buffer;
	IBStream* sink = nullptr;
	bool active = false;
	bool failed = false;
};

} // namespace Quillmark::ZLib
