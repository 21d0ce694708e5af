/*
 * Serves reads and writes from one block of an inner stream held in memory, and goes to that
 * stream when a block is first needed or its changed bytes have to leave. A transfer calls load,
 * copies at offset, then lets atBlockEnd step to the next block and raiseEnd adjust the known
 * size. Throughout, position equals blockStart() + offset, so code that changes one must change
 * the other. The inner stream's own place is not kept in step with position, which is why load and
 * writeBack go through moveInner first.
 */
#include "files/fs/BufferedFileHandle.h"

#include <algorithm>
#include <cstring>

namespace Quillmark::FS {

BufferedFileHandle::BufferedFileHandle(std::shared_ptr<IStream> source, size_t blockSize)
: inner(std::move(source)), buffer(std::max<size_t>(blockSize, 1), 0), block(std::max<size_t>(blockSize, 1))
{
	if(!inner)
		return;
	OpenMode mode = inner->openMode();
	writable = hasMode(mode, OpenMode::write);
	readable = hasMode(mode, OpenMode::read);
	if(inner->isGood())
	{
		// The size is measured by going to the end and back; if a step fails, end stays 0 and load
		// reads nothing from the stream until a write or move raises it.
		int64 here = inner->tell();
		if(inner->seek(0, SeekOrigin::end))
		{
			int64 size = inner->tell();
			if(inner->seekTo(here) && size != -1)
				end = size;
		}
	}
}

BufferedFileHandle::~BufferedFileHandle()
{
	close();
}

bool BufferedFileHandle::moveInner(int64 target)
{
	// Neighbouring blocks taken in order leave the inner stream already in place, so they cost no
	// seek.
	if(inner->tell() == target)
		return true;
	return inner->seekTo(target);
}

// Reads the block from the stream the first time it is needed. A stream opened without the
// read bit is never read (that would only set its error state); its block holds what was
// written.
void BufferedFileHandle::load()
{
	if(loaded)
		return;
	// Set before the read, so that a failed read is not tried again while this block is current;
	// fill then stays 0 and readers see the end.
	loaded = true;
	fill = 0;
	if(!readable || end <= blockStart())
		return;
	// With a block of 4096 and an end of 10000, block 2 starts at 8192 and min(4096, 1808) asks
	// for 1808 bytes.
	size_t wanted = static_cast<size_t>(std::min<int64>(static_cast<int64>(block), end - blockStart()));
	if(!moveInner(blockStart()))
		return;
	fill = inner->read(buffer.data(), wanted);
}

// Writes the changed bytes of the block to their place in the stream; the buffer stays valid.
bool BufferedFileHandle::writeBack()
{
	if(!dirty)
		return true;
	dirty = false;
	if(!moveInner(blockStart() + static_cast<int64>(dirtyFrom)))
		return false;
	// Just the changed range goes out: dirtyFrom 10 and dirtyTo 30 in block 2 of 4096 send 20
	// bytes to place 8202.
	size_t count = dirtyTo - dirtyFrom;
	size_t written = inner->write(buffer.data() + dirtyFrom, count);
	return written == count && inner->isGood();
}

void BufferedFileHandle::atBlockEnd()
{
	if(offset < block)
		return;
	// Must come before blockIndex changes, because writeBack derives the target place from
	// blockStart().
	writeBack();
	blockIndex++;
	offset = 0;
	fill = 0;
	loaded = false;
}

// A handle that cannot write keeps the end measured in the constructor.
void BufferedFileHandle::raiseEnd()
{
	if(writable && position > end)
		end = position;
}

void BufferedFileHandle::markDirty(size_t from, size_t to)
{
	// Bytes between two separate changes are known only when the block was read; otherwise the
	// earlier change is written first so that nothing unknown is written over the stream.
	if(dirty && !readable && (from > dirtyTo || to < dirtyFrom))
		writeBack();
	if(!dirty)
	{
		dirty = true;
		dirtyFrom = from;
		dirtyTo = to;
		return;
	}
	// [10, 20) and [15, 40) become [10, 40). In a readable handle [0, 10) and [50, 60) become [0,
	// 60), and the bytes between go back as they were read.
	dirtyFrom = std::min(dirtyFrom, from);
	dirtyTo = std::max(dirtyTo, to);
}

int32 BufferedFileHandle::get()
{
	if(!inner)
		return -1;
	load();
	if(offset >= fill)
		return -1;
	int32 value = static_cast<int8>(buffer[offset]);
	offset++;
	position++;
	atBlockEnd();
	raiseEnd();
	return value;
}

bool BufferedFileHandle::unget(int32 byte)
{
	// Once the last byte of a block has been read, atBlockEnd has already moved on and offset is
	// 0, so that byte cannot be put back.
	if(fill == 0 || offset == 0)
		return false;
	offset--;
	position--;
	buffer[offset] = static_cast<uint8>(byte);
	return true;
}

size_t BufferedFileHandle::read(void* target, size_t size)
{
	if(!inner || !target || size == 0)
		return 0;
	uint8* out = static_cast<uint8*>(target);
	size_t total = 0;
	// One turn for each block touched: 10 bytes from offset 3 with blocks of 4 are copied as 1, 4,
	// 4 and 1.
	while(total < size)
	{
		load();
		if(offset >= fill)
			break;
		size_t count = std::min(size - total, fill - offset);
		std::memcpy(out + total, buffer.data() + offset, count);
		total += count;
		offset += count;
		position += static_cast<int64>(count);
		atBlockEnd();
		raiseEnd();
	}
	return total;
}

bool BufferedFileHandle::put(int32 byte)
{
	uint8 value = static_cast<uint8>(byte);
	return write(&value, 1) == 1;
}

size_t BufferedFileHandle::write(const void* data, size_t size)
{
	if(!inner || !data || size == 0)
		return 0;
	const uint8* in = static_cast<const uint8*>(data);
	size_t total = 0;
	while(total < size)
	{
		load();
		// A gap left by a seek past the known bytes reads as zeros.
		if(offset > fill)
			std::memset(buffer.data() + fill, 0, offset - fill);
		size_t count = std::min(size - total, block - offset);
		std::memcpy(buffer.data() + offset, in + total, count);
		markDirty(offset, offset + count);
		total += count;
		offset += count;
		// Overwriting the middle of a block must not shorten it, so bytes known beyond the write
		// stay valid.
		fill = std::max(fill, offset);
		position += static_cast<int64>(count);
		atBlockEnd();
		raiseEnd();
	}
	return total;
}

bool BufferedFileHandle::moveTo(int64 target)
{
	if(!inner || target < 0)
		return false;
	bool moved = true;
	// With a block of 4096, target 10000 gives block 2 and offset 1808. A move inside the current
	// block keeps the buffer and its unsaved changes.
	int64 targetBlock = target / static_cast<int64>(block);
	if(targetBlock != blockIndex)
	{
		bool written = writeBack();
		blockIndex = targetBlock;
		fill = 0;
		loaded = false;
		moved = written && inner->seekTo(blockStart());
	}
	position = target;
	offset = static_cast<size_t>(target % static_cast<int64>(block));
	raiseEnd();
	return moved;
}

bool BufferedFileHandle::seek(int64 value, SeekOrigin origin)
{
	int64 target = value;
	if(origin == SeekOrigin::end)
		target += end;
	else if(origin == SeekOrigin::current)
		target += position;
	else if(origin != SeekOrigin::begin)
		return false;
	return moveTo(target);
}

bool BufferedFileHandle::seekTo(int64 target)
{
	return moveTo(target);
}

OpenMode BufferedFileHandle::openMode() const
{
	return inner ? inner->openMode() : OpenMode::none;
}

bool BufferedFileHandle::isOpen() const
{
	return inner && inner->isOpen();
}

bool BufferedFileHandle::isEof()
{
	if(!inner)
		return true;
	if(inner->isEof())
		return true;
	// Position is compared instead of asking the inner stream for its place, which may be up to a
	// block ahead of what the caller has read.
	if(writable)
		return false;
	return position >= end;
}

bool BufferedFileHandle::isGood() const
{
	return inner && inner->isGood();
}

int32 BufferedFileHandle::flush()
{
	if(!inner)
		return -1;
	writeBack();
	return inner->flush();
}

void BufferedFileHandle::close()
{
	if(!inner || !inner->isOpen())
		return;
	// The order matters: changed bytes go to the inner stream, it flushes them, and then it
	// closes.
	writeBack();
	inner->flush();
	inner->close();
}

} // namespace Quillmark::FS
