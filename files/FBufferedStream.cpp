/*
 * Reads and writes go through a memory block that stands for one aligned stretch of the source. A
 * fill size of 0 means that nothing is loaded, and the next read or write loads the block on
 * demand. Moving the position into another block writes a changed one back and empties it. The
 * two-block variant delays that switch until the next write, so reads elsewhere leave the block
 * being written in place. The block reader at the end shares none of this and keeps just the
 * unread rest of its last block.
 */
#include "files/FBufferedStream.h"

#include "base/CmBufferPool.h"
#include "core/ProgressHook.h"
#include "files/FFileStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

FBufferedStream::FBufferedStream(FStream* source, uint32 bufferSize, bool writable, CmBufferPool* pool)
: flags(writable ? kWritable : 0), pool(pool)
{
	// The block must exist first, because setSource divides by its size to find the block in which
	// the position lies.
	allocateBlock(block, bufferSize);
	setSource(source);
}

FBufferedStream::~FBufferedStream()
{
	if(source && (flags & kWritable))
	{
		// This has to come before the size check: with blocks of 4096 and 5000 bytes of data,
		// flush grows the file to 8192 and the truncation brings it back to 5000.
		flush();
		// Whole-block writes leave zero padding behind the real end of a file.
		if(FFileStream* file = objectCast<FFileStream>(static_cast<FObject*>(source)))
			if(file->getFileSize() != size)
				file->truncate(size);
	}
	if(source)
		source->release();
	if(pool)
		pool->recycle(block);
}

void FBufferedStream::allocateBlock(Buffer& buffer, uint32 bufferSize)
{
	if(bufferSize == 0)
		bufferSize = 1;
	if(pool)
		pool->allocate(buffer, bufferSize);
	else
		buffer.grow(bufferSize);
	// The memory is zeroed because flush writes the block whole, including the bytes after the
	// fill size.
	if(buffer.data())
		std::memset(buffer.data(), 0, buffer.getSize());
	buffer.setFillSize(0);
}

// A request below the volume block, or no multiple of it, is replaced by one volume block and not
// rounded up. With a volume block of 4096, 1000 and 10000 both become 4096, while 8192 stays.
uint32 FBufferedStream::adjustBufferSize(FStream* source, uint32 bufferSize)
{
	if(FFileStream* file = objectCast<FFileStream>(static_cast<FObject*>(source)))
	{
		uint32 volumeBlock = uint32(file->getBlockSize());
		if(volumeBlock > 0 && (bufferSize < volumeBlock || bufferSize % volumeBlock != 0))
			return volumeBlock;
	}
	return bufferSize;
}

FBufferedStream* FBufferedStream::create(FStream* source, uint32 bufferSize)
{
	if(!source)
		return nullptr;
	return new FBufferedStream(source, adjustBufferSize(source, bufferSize), true, nullptr);
}

tresult FBufferedStream::queryInterface(const FUID& iid, void** obj)
{
	if(!source)
		return ResultFalse;
	return source->queryInterface(iid, obj);
}

void FBufferedStream::setSource(FStream* newSource)
{
	if(source)
		source->release();
	source = newSource;
	if(!source)
		return;
	source->addRef();
	byteOrder = source->getByteOrder();
	position = source->tell();
	if(position < 0)
		position = 0;
	uint32 blockSize = block.getSize();
	blockIndex = blockSize ? position / blockSize : 0;
	block.setFillSize(0);
	size = source->seek(0, kSeekEnd);
	if(size < 0)
		size = 0;
	if(size != position)
		source->seek(position, kSeekSet);
	flags &= uint16(~kBlockChanged);
}

bool FBufferedStream::setSize(int64 n)
{
	if(n < position || n > size)
		return false;
	size = n;
	return true;
}

bool FBufferedStream::isCancelled() const
{
	return hook && hook->isAborted();
}

void FBufferedStream::loadBlock()
{
	uint32 blockSize = block.getSize();
	int64 start = blockIndex * blockSize;
	// The last block can be partial: with size 10000 and blocks of 4096, block 2 starts at 8192
	// and 1808 bytes are asked for. Past the end the fill stays 0, which readRaw takes as the end.
	int64 wanted = std::min<int64>(size - start, blockSize);
	block.setFillSize(0);
	if(wanted <= 0 || !source)
		return;
	source->seek(start, kSeekSet);
	int64 count = source->readRaw(block.data(), wanted);
	if(count > 0)
		block.setFillSize(uint32(count));
}

// Copies block by block until n bytes are out or the valid bytes end, so the count can be short.
// From position 4000 with blocks of 4096, a read of 200 takes 96 bytes, crosses into block 1 and
// takes 104 more.
int64 FBufferedStream::readRaw(void* buffer, int64 n)
{
	if(isCancelled())
		return -1;
	if(n <= 0 || !block.data())
		return 0;
	uint32 blockSize = block.getSize();
	uint8* out = static_cast<uint8*>(buffer);
	int64 total = 0;
	while(total < n)
	{
		prepareBlock(true);
		if(block.getFill() == 0)
			loadBlock();
		int64 offset = position % blockSize;
		int64 fill = block.getFill();
		if(fill <= offset)
			break;
		int64 chunk = std::min(fill - offset, n - total);
		std::memcpy(out + total, block.bytes() + offset, size_t(chunk));
		total += chunk;
		seek(position + chunk, kSeekSet);
	}
	return total;
}

int64 FBufferedStream::writeRaw(const void* buffer, int64 n)
{
	if(isCancelled())
		return -1;
	// A negative count marks the stream as failed, so later writes are refused too.
	if(n < 0)
		flags |= kWriteFailed;
	if(!(flags & kWritable) || (flags & kWriteFailed) || !block.data())
		return -1;
	if(n == 0)
		return 0;
	uint32 blockSize = block.getSize();
	const uint8* in = static_cast<const uint8*>(buffer);
	int64 total = 0;
	while(total < n)
	{
		prepareBlock(false);
		int64 offset = position % blockSize;
		int64 chunk = std::min(int64(blockSize) - offset, n - total);
		// Existing bytes are loaded before part of the block is overwritten; otherwise flush,
		// which writes the whole block, would put zeros over the rest.
		if(blockIndex * int64(blockSize) < size && block.getFill() == 0)
			loadBlock();
		flags |= kBlockChanged;
		std::memcpy(block.bytes() + offset, in + total, size_t(chunk));
		// A write that reaches past the valid bytes extends them, so reads of this block see it.
		if(offset + chunk > int64(block.getFill()))
			block.setFillSize(uint32(offset + chunk));
		total += chunk;
		seek(position + chunk, kSeekSet);
		if(position > size)
			size = position;
		// The seek above may have flushed the block, so a failed transfer to the source shows up
		// here.
		if(flags & kWriteFailed)
			return -1;
	}
	return total;
}

int64 FBufferedStream::seek(int64 pos, int32 mode)
{
	switch(mode)
	{
		case kSeekSet:
			position = pos;
			break;
		case kSeekCur:
			position += pos;
			break;
		case kSeekEnd:
			position = size + pos;
			break;
		default:
			break;
	}
	if(position < 0)
		position = 0;
	if(!(flags & kWritable) && position > size)
		position = size;
	if(hook)
	{
		int64 divisor = hook->getDivisor() > 0 ? hook->getDivisor() : 1;
		int64 shown = int64(hook->getProgress()) * divisor;
		// The hook is updated only when it lags by more than the tolerance. With divisor 1024 and
		// progress 10 it shows 10240; at position 15000 the gap is 4760, so a tolerance of 4096
		// lets progress become 14.
		if(std::llabs(shown - position) > tolerance)
			hook->setProgress(int32(position / divisor));
	}
	uint32 blockSize = block.getSize();
	// With kBlockSwitchByPrepare the position may leave the block while its bytes stay in memory;
	// prepareBlock makes the switch later.
	if(!(flags & kBlockSwitchByPrepare) && blockSize && position / blockSize != blockIndex)
	{
		flush();
		blockIndex = position / blockSize;
	}
	return position;
}

void FBufferedStream::flush()
{
	if(!block.data())
		return;
	if(flags & kBlockChanged)
	{
		uint32 blockSize = block.getSize();
		bool ok = source != nullptr;
		if(ok)
		{
			source->seek(blockIndex * int64(blockSize), kSeekSet);
			ok = source->writeRaw(block.data(), blockSize) == int64(blockSize);
		}
		if(!ok)
			flags |= kWriteFailed;
		// The mark is cleared even after a failure, so these bytes are not tried again;
		// kWriteFailed stays set and makes writeRaw refuse.
		flags &= uint16(~kBlockChanged);
	}
	block.setFillSize(0);
	std::memset(block.data(), 0, block.getSize());
}

FDoubleBufferedStream::FDoubleBufferedStream(FStream* source, uint32 bufferSize, bool writable,
                                             CmBufferPool* pool)
: FBufferedStream(source, bufferSize, writable, pool)
{
	allocateBlock(readBlock, block.getSize());
	flags |= kBlockSwitchByPrepare;
	writeIndex = blockIndex;
}

FDoubleBufferedStream::~FDoubleBufferedStream()
{
	if(pool)
		pool->recycle(readBlock);
}

void FDoubleBufferedStream::prepareBlock(bool reading)
{
	uint32 blockSize = block.getSize();
	if(!blockSize)
		return;
	int64 next = position / blockSize;
	if(next == blockIndex)
		return;
	if(!reading)
	{
		// The old block is copied before flush empties it, so bytes just written can be read back
		// without going to the source.
		readBlock.setFillSize(0);
		readBlock.put(block.data(), block.getFill());
		// A block that never held bytes would hide the source's copy of them.
		readIndex = block.getFill() > 0 ? blockIndex : -1;
		writeIndex = next;
	}
	flush();
	blockIndex = next;
}

int64 FDoubleBufferedStream::readRaw(void* buffer, int64 n)
{
	if(isCancelled())
		return -1;
	if(n <= 0 || !block.data() || !readBlock.data())
		return 0;
	uint32 blockSize = block.getSize();
	uint8* out = static_cast<uint8*>(buffer);
	int64 total = 0;
	while(total < n)
	{
		int64 b = position / blockSize;
		if(b != readIndex)
		{
			if(b == writeIndex && b == blockIndex)
			{
				int64 offset = position % blockSize;
				// The request ends at the block border, so the base read stays inside the block
				// being written and prepareBlock has nothing to switch.
				int64 count = FBufferedStream::readRaw(out + total, std::min(n - total, blockSize - offset));
				if(count < 0)
					return count;
				if(count == 0)
					break;
				total += count;
				continue;
			}
			readBlock.setFillSize(0);
			int64 start = b * blockSize;
			int64 wanted = std::min<int64>(size - start, blockSize);
			if(wanted > 0 && source)
			{
				source->seek(start, kSeekSet);
				int64 count = source->readRaw(readBlock.data(), wanted);
				if(count > 0)
					readBlock.setFillSize(uint32(count));
			}
			readIndex = b;
		}
		int64 offset = position % blockSize;
		int64 fill = readBlock.getFill();
		if(fill <= offset)
			break;
		int64 chunk = std::min(fill - offset, n - total);
		std::memcpy(out + total, readBlock.bytes() + offset, size_t(chunk));
		total += chunk;
		seek(position + chunk, kSeekSet);
	}
	return total;
}

FBlockStreamReader::FBlockStreamReader(FStream* source, uint32 blockSize)
: source(source), buffer(blockSize ? blockSize : 1), blockSize(blockSize ? blockSize : 1)
{
	if(source)
	{
		source->addRef();
		position = source->tell();
		byteOrder = source->getByteOrder();
	}
}

FBlockStreamReader::~FBlockStreamReader()
{
	if(source)
		source->release();
}

// Hands out leftover bytes first, then reads whole blocks straight into the target, and buffers a
// block only for the tail. With blocks of 512, 100 unread bytes and n = 1200, it copies 100, reads
// 1024 directly, then takes 76 from a buffered block and leaves 436 unread.
int64 FBlockStreamReader::readRaw(void* out, int64 n)
{
	if(n <= 0 || !source)
		return 0;
	uint8* target = static_cast<uint8*>(out);
	int64 total = std::min<int64>(unread, n);
	std::memcpy(target, buffer.bytes() + readOffset, size_t(total));
	readOffset += uint32(total);
	unread -= uint32(total);
	while(n - total >= int64(blockSize))
	{
		int64 count = source->readRaw(target + total, blockSize);
		if(count <= 0)
			break;
		total += count;
	}
	while(total < n)
	{
		int64 count = source->readRaw(buffer.data(), blockSize);
		if(count <= 0)
			break;
		int64 part = std::min(count, n - total);
		std::memcpy(target + total, buffer.bytes(), size_t(part));
		total += part;
		readOffset = uint32(part);
		unread = uint32(count - part);
	}
	position += total;
	return total;
}

int64 FBlockStreamReader::seek(int64 pos, int32 mode)
{
	// The reader keeps no length, so seeking from the end is refused and nothing moves.
	if(mode != kSeekSet && mode != kSeekCur)
		return -1;
	int64 target = mode == kSeekSet ? pos : position + pos;
	int64 delta = target - position;
	if(delta >= -int64(readOffset) && delta <= int64(unread))
	{
		readOffset = uint32(int64(readOffset) + delta);
		unread = uint32(int64(unread) - delta);
		position = target;
		return position;
	}
	if(source)
		source->seek(target, kSeekSet);
	readOffset = unread = 0;
	position = target;
	return position;
}

} // namespace Quillmark
