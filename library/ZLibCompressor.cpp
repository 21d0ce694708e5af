/*
 * Deflates the caller's bytes and passes the result to the sink a buffer at a time. A successful
 * init opens the zlib stream; write then feeds it, and output gathers in the buffer until emit
 * hands it over and makes the space free again. flush and finish push out what zlib still holds,
 * and finish also closes the stream, so more writing needs a new init. A failure sticks until the
 * next init.
 */
#include "library/ZLibCompressor.h"

#include "library/ZLibEngine.h"

#include <cmath>

namespace Quillmark::ZLib {

namespace {

// zlib counts in 32 bits: longer input goes in in slices of this size.
constexpr int64 kCompressorSlice = 1 << 30;

} // namespace

ZLibCompressor::ZLibCompressor() : buffer(kBufferSize)
{
	state.zalloc = ZLibEngine::allocateBlock;
	state.zfree = ZLibEngine::freeBlock;
	state.opaque = this;
}

ZLibCompressor::~ZLibCompressor()
{
	end();
}

int32 ZLibCompressor::zlibLevel(float level)
{
	// NaN fails both range comparisons, so without its own test it would reach the cast, where the
	// result is undefined. For example, 0.5 gives 4.5, cut to 4.
	if(std::isnan(level) || level < 0)
		return Z_DEFAULT_COMPRESSION;
	if(level >= 1.0f)
		return 9;
	return static_cast<int32>(level * 9);
}

void ZLibCompressor::end()
{
	if(active)
		deflateEnd(&state);
	active = false;
}

void ZLibCompressor::resetOutput()
{
	state.next_out = buffer.bytes();
	state.avail_out = kBufferSize;
}

bool ZLibCompressor::init(IBStream* target, float level)
{
	// A stream left open by an earlier init is released first, or its zlib memory would leak.
	end();
	sink = target;
	failed = false;
	if(!buffer.data() || buffer.getSize() < kBufferSize)
		return false;
	resetOutput();
	// zlib compares only the major digit of the version it is given.
	active = deflateInit_(&state, zlibLevel(level), "1.1.3", static_cast<int>(sizeof(z_stream))) == Z_OK;
	return active;
}

bool ZLibCompressor::emit(uint32 count)
{
	if(count > 0)
	{
		int32 written = 0;
		if(!sink || sink->write(buffer.data(), static_cast<int32>(count), &written) != ResultOk ||
		   written != static_cast<int32>(count))
			failed = true;
	}
	resetOutput();
	return !failed;
}

bool ZLibCompressor::write(const void* data, int64 size)
{
	if(failed || !active || size < 0)
		return false;
	const auto* input = static_cast<const Bytef*>(data);
	while(size > 0)
	{
		// 2.5 GiB of input goes in as slices of 1, 1 and 0.5 GiB.
		int64 slice = size < kCompressorSlice ? size : kCompressorSlice;
		state.next_in = const_cast<Bytef*>(input);
		state.avail_in = static_cast<uInt>(slice);
		do
		{
			if(deflate(&state, Z_NO_FLUSH) != Z_OK)
			{
				failed = true;
				return false;
			}
			// Output that does not fill the buffer stays there for later calls, so a successful
			// write may send nothing yet.
			if(state.avail_out == 0 && !emit(kBufferSize))
				return false;
		} while(state.avail_in > 0);
		input += slice;
		size -= slice;
	}
	return true;
}

void ZLibCompressor::flush()
{
	if(failed || !active)
		return;
	state.next_in = nullptr;
	state.avail_in = 0;
	for(;;)
	{
		int32 result = deflate(&state, Z_SYNC_FLUSH);
		// Nothing pending since the last flush is no failure.
		if(result != Z_OK && result != Z_BUF_ERROR)
		{
			failed = true;
			return;
		}
		// A full buffer can mean zlib holds more: 70000 pending bytes go out as 65536, then 4464.
		bool full = state.avail_out == 0;
		if(!emit(kBufferSize - state.avail_out) || !full)
			return;
	}
}

void ZLibCompressor::finish()
{
	if(!active)
		return;
	state.next_in = nullptr;
	state.avail_in = 0;
	while(!failed)
	{
		int32 result = deflate(&state, Z_FINISH);
		if(result == Z_STREAM_END)
		{
			emit(kBufferSize - state.avail_out);
			break;
		}
		if(result != Z_OK)
		{
			failed = true;
			break;
		}
		emit(kBufferSize - state.avail_out);
	}
	end();
}

} // namespace Quillmark::ZLib
