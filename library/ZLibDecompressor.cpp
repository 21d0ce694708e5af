#include "library/ZLibDecompressor.h"

#include "library/ZLibEngine.h"

#include <cstdint>

namespace Quillmark::ZLib {

ZLibDecompressor::ZLibDecompressor() : buffer(kBufferSize)
{
	state.zalloc = ZLibEngine::allocateBlock;
	state.zfree = ZLibEngine::freeBlock;
	state.opaque = this;
}

ZLibDecompressor::~ZLibDecompressor()
{
	close();
}

bool ZLibDecompressor::refill()
{
	int32 count = 0;
	if(!source || source->read(buffer.data(), static_cast<int32>(kBufferSize), &count) != ResultOk || count <= 0)
		return false;
	state.next_in = buffer.bytes();
	state.avail_in = static_cast<uInt>(count);
	return true;
}

bool ZLibDecompressor::init(IBStream* stream)
{
	close();
	source = stream;
	ended = false;
	failed = false;
	if(!buffer.data() || buffer.getSize() < kBufferSize || !refill())
		return false;
	// zlib compares only the major digit of the version it is given.
	active = inflateInit_(&state, "1.1.3", static_cast<int>(sizeof(z_stream))) == Z_OK;
	return active;
}

int32 ZLibDecompressor::read(void* destination, int64 size)
{
	if(failed || !active)
		return -1;
	if(ended || size <= 0)
		return 0;
	if(size > INT32_MAX)
		size = INT32_MAX;
	state.next_out = static_cast<Bytef*>(destination);
	state.avail_out = static_cast<uInt>(size);
	while(state.avail_out > 0)
	{
		int result = inflate(&state, Z_NO_FLUSH);
		if(result == Z_STREAM_END)
		{
			ended = true;
			break;
		}
		// Input used up: with nothing left to put out zlib answers Z_BUF_ERROR, else Z_OK with
		// room left over. Either way the data goes on in the source's next block.
		bool wantsInput = state.avail_in == 0 && (result == Z_BUF_ERROR || (result == Z_OK && state.avail_out > 0));
		// Anything else, a dictionary request among it, leaves the data unreadable; so does a
		// source that ends before the data does.
		if((result != Z_OK && !wantsInput) || (wantsInput && !refill()))
		{
			failed = true;
			return -1;
		}
	}
	return static_cast<int32>(size - state.avail_out);
}

void ZLibDecompressor::close()
{
	if(active)
		inflateEnd(&state);
	active = false;
}

} // namespace Quillmark::ZLib
