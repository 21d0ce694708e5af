/*
 * Keeps a byte stream in one block of memory, described by memory, allocated, size and position.
 * Writes past the end go through setSize, which grows an owned block and refuses to grow a
 * borrowed one. A refused or failed growth sets failed, and from then on writeRaw writes nothing
 * until detach clears the flag. Copying, archive reading and attribute reading are built on the
 * same setSize, rewind and writeRaw steps.
 */
#include "files/FMemoryStream.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(FMemoryStream, FStream)

namespace {

// Memory streams can also be made by the marker interface's id.
MetaClass gMemoryStreamById(nullptr, newInstanceOf<FMemoryStream>, &IMemoryStream::iid);

} // namespace

// Taking the given size as the capacity lets writes inside the block pass without setSize, which
// must not reallocate a borrowed block.
FMemoryStream::FMemoryStream(void* data, int64 size)
: memory(static_cast<uint8*>(data)), allocated(size), size(size), owning(false)
{
}

FMemoryStream::FMemoryStream(const FMemoryStream& other) : FStream(other)
{
	// The copy starts with no block and position 0, so writeRaw allocates one for it; its position
	// then stands at the end of the content.
	if(other.memory && other.size > 0)
		writeRaw(other.memory, other.size);
}

FMemoryStream& FMemoryStream::operator=(const FMemoryStream& other)
{
	if(this == &other)
		return *this;
	// freeMemory also resets the position to 0, so the writeRaw below fills the new block from its
	// start.
	freeMemory();
	owning = true;
	byteOrder = other.byteOrder;
	if(other.memory && other.size > 0)
		writeRaw(other.memory, other.size);
	return *this;
}

FMemoryStream& FMemoryStream::takeFrom(FMemoryStream&& other)
{
	if(this == &other)
		return *this;
	freeMemory();
	memory = other.memory;
	allocated = other.allocated;
	owning = other.owning;
	size = other.size;
	position = other.position;
	byteOrder = other.byteOrder;
	// With a null block and owning set, the other's destructor frees nothing and its next write
	// allocates a block of its own.
	other.memory = nullptr;
	other.allocated = other.size = other.position = 0;
	other.owning = true;
	return *this;
}

FMemoryStream::~FMemoryStream()
{
	if(owning)
		std::free(memory);
}

// A borrowed block is only forgotten here; owning keeps its value, so callers that need another
// value set it themselves.
void FMemoryStream::freeMemory()
{
	if(owning)
		std::free(memory);
	memory = nullptr;
	allocated = size = position = 0;
}

tresult FMemoryStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IMemoryStream)
	SW_QUERY_INTERFACE(iid, obj, ISizeableStream)
	return FStream::queryInterface(iid, obj);
}

CmObject* FMemoryStream::clone() const
{
	return new FMemoryStream(*this);
}

tresult FMemoryStream::getStreamSize(int64* result)
{
	if(result)
		*result = size;
	return ResultOk;
}

tresult FMemoryStream::setStreamSize(int64 newSize)
{
	setSize(newSize);
	// setSize returns nothing, so the outcome is read from failed, which also stays set after an
	// earlier failure.
	return failed ? 4 : ResultOk;
}

void FMemoryStream::setSize(int64 newSize)
{
	if(newSize <= 0)
	{
		freeMemory();
		return;
	}
	// Taking the larger of both sizes is what keeps an owned block from shrinking here.
	int64 wanted = newSize > allocated ? newSize : allocated;
	if(wanted > INT64_MAX - kGrowStep)
	{
		failed = true;
		return;
	}
	// Rounds up to a whole step: 5000 gives 4096 + 4096 = 8192, while 4096 gives 0 + 4096 and
	// stays as it is. The check above keeps the addition from overflowing.
	wanted = ((wanted - 1) & ~(kGrowStep - 1)) + kGrowStep;
	if(wanted == allocated && memory)
	{
		size = newSize;
		return;
	}
	if(memory && !owning)
	{
		failed = true;
		return;
	}
	if(uint64(wanted) > SIZE_MAX)
	{
		failed = true;
		return;
	}
	if(memory)
	{
		// realloc keeps the old block when it fails, so the content survives a failed growth.
		uint8* grown = static_cast<uint8*>(std::realloc(memory, size_t(wanted)));
		if(!grown)
		{
			failed = true;
			return;
		}
		memory = grown;
	}
	else
	{
		owning = true;
		memory = static_cast<uint8*>(std::malloc(size_t(wanted)));
		if(!memory)
		{
			failed = true;
			allocated = size = position = 0;
			return;
		}
	}
	allocated = wanted;
	size = newSize;
}

bool FMemoryStream::compact()
{
	if(!owning)
		return false;
	if(size == 0)
	{
		std::free(memory);
		memory = nullptr;
		allocated = 0;
		return true;
	}
	// When realloc fails the larger block stays valid, so the result is still true.
	if(uint8* smaller = static_cast<uint8*>(std::realloc(memory, size_t(size))))
	{
		memory = smaller;
		allocated = size;
	}
	return true;
}

bool FMemoryStream::truncateToPosition()
{
	if(position >= 0 && position < size)
		size = position;
	return compact();
}

void* FMemoryStream::detach()
{
	void* block = memory;
	memory = nullptr;
	allocated = size = position = 0;
	owning = true;
	// A detached stream starts afresh, so an earlier failed growth no longer blocks writing.
	failed = false;
	return block;
}

int64 FMemoryStream::seek(int64 pos, int32 mode)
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
			// A positive offset from the end is ignored: with size 100, -10 gives 90 and 10 gives
			// 100. The other modes are not clamped, so readRaw and writeRaw check for a negative
			// position.
			position = pos < 0 ? size + pos : size;
			break;
		default:
			break;
	}
	return position;
}

int64 FMemoryStream::readRaw(void* buffer, int64 n)
{
	if(!memory || n <= 0 || position < 0)
		return 0;
	if(position >= size)
	{
		position = size;
		return 0;
	}
	// A read near the end is cut short: size 100, position 90 and n 30 copy 10 bytes.
	int64 count = size - position < n ? size - position : n;
	std::memcpy(buffer, memory + position, size_t(count));
	position += count;
	return count;
}

int64 FMemoryStream::writeRaw(const void* buffer, int64 n)
{
	if(failed)
		return 0;
	if(n <= 0 || !buffer || position < 0)
		return 0;
	if(position > INT64_MAX - n)
		return 0;
	if(position + n > size)
	{
		// Within the capacity only size moves: with 4096 allocated, size 100, position 90 and n
		// 20, size becomes 110 without a new block.
		if(position + n > allocated)
		{
			setSize(position + n);
			if(failed)
				return 0;
		}
		else
			size = position + n;
	}
	if(!memory)
		return 0;
	std::memcpy(memory + position, buffer, size_t(n));
	position += n;
	return n;
}

bool FMemoryStream::copyFrom(FStream* source, uint32 numBytes)
{
	setSize(position + int64(numBytes));
	if(FMemoryStream* other = objectCast<FMemoryStream>(static_cast<FObject*>(source)))
	{
		int64 available = other->size - other->position;
		if(other->position < 0 || available < 0)
			available = 0;
		int64 count = int64(numBytes) < available ? int64(numBytes) : available;
		int64 written = count > 0 ? writeRaw(other->memory + other->position, count) : 0;
		// The source moves on by what it could offer, yet the result is true only when the full
		// numBytes arrived.
		other->seek(count, kSeekCur);
		return written == int64(numBytes);
	}
	return FStream::copyFrom(source, numBytes);
}

bool FMemoryStream::copyTo(FStream* destination)
{
	if(position != 0)
		rewind();
	// An empty stream succeeds without touching the destination.
	if(size == 0)
		return true;
	return destination->writeRaw(memory, size) == size;
}

bool FMemoryStream::write(FArchive& archive)
{
	FStream* out = archive.getStream();
	if(!out)
		return false;
	uint32 count = memory ? uint32(size) : 0;
	bool ok = out->writeInt32u(count);
	if(count == 0)
		return ok;
	return out->writeRaw(memory, count) == int64(count);
}

bool FMemoryStream::read(FArchive& archive)
{
	FStream* in = archive.getStream();
	if(!in)
		return false;
	uint32 count = 0;
	if(!in->readInt32u(count))
		return false;
	if(count == 0)
		return true;
	// The stored size comes from outside: it must not promise more than the stream holds.
	int64 here = in->tell();
	int64 end = in->seek(0, kSeekEnd);
	in->seek(here, kSeekSet);
	// Checked before setSize, so a count of 500 with 200 bytes left fails without allocating
	// anything.
	if(here < 0 || end - here < int64(count))
		return false;
	setSize(count);
	if(failed || size != int64(count))
		return false;
	// copyFrom sizes and writes from the current position, so it must start at 0 to fill exactly
	// count bytes.
	rewind();
	bool ok = copyFrom(in, count);
	rewind();
	return ok;
}

bool FMemoryStream::writeAttributes(FAttributes& attributes)
{
	if(!memory || size <= 0 || size > INT32_MAX)
		return attributes.setBinary("Data", "", 0);
	return attributes.setBinary("Data", memory, int32(size));
}

bool FMemoryStream::readAttributes(FAttributes& attributes)
{
	return readAttributes("Data", attributes);
}

bool FMemoryStream::readAttributes(const char8* name, FAttributes& attributes)
{
	int32 stored = attributes.getBinarySize(name);
	// A stored size of zero or less frees the block and counts as success with empty content.
	setSize(stored);
	if(stored <= 0)
		return true;
	if(failed || size != stored)
		return false;
	rewind();
	return attributes.getBinary(name, memory, uint32(stored));
}

} // namespace Quillmark
