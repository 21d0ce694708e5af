/*
 * Lets serializers read and write memory through the stream interface, with one position shared by
 * both directions. The position stays between 0 and the size: reads stop at the end, writes grow
 * the vector and seeks outside the range are refused. References are not counted, so whoever
 * creates the object decides how long it lives.
 */
#pragma once
// A byte stream over a vector for the serializer tests.

#include "base/IBStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Quillmark::CoreTest {

class MemoryStream : public IBStream
{
public:
	MemoryStream() = default;
	explicit MemoryStream(std::vector<uint8> bytes) : bytes(std::move(bytes)) {}
	virtual ~MemoryStream() = default;

	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override
	{
		if(numBytes < 0)
			return ResultInvalidArgument;
		// The subtraction cannot wrap, because position is at most the size. Asking for 4 bytes
		// with 3 left copies 3, advances by 3 and returns ResultFalse.
		int32 count = static_cast<int32>(std::min<size_t>(static_cast<size_t>(numBytes), bytes.size() - position));
		if(count > 0)
			std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(count));
		position += static_cast<size_t>(count);
		if(numBytesRead)
			*numBytesRead = count;
		return count == numBytes ? ResultOk : ResultFalse;
	}

	tresult write(const void* buffer, int32 numBytes, int32* numBytesWritten) override
	{
		if(numBytes < 0)
			return ResultInvalidArgument;
		const uint8* data = static_cast<const uint8*>(buffer);
		// Grows only by what is missing: 5 bytes written at position 2 of a 4-byte vector make it
		// 7 long.
		if(bytes.size() < position + static_cast<size_t>(numBytes))
			bytes.resize(position + static_cast<size_t>(numBytes));
		std::copy(data, data + numBytes, bytes.begin() + static_cast<std::ptrdiff_t>(position));
		position += static_cast<size_t>(numBytes);
		if(numBytesWritten)
			*numBytesWritten = numBytes;
		return ResultOk;
	}

	tresult seek(int64 pos, int32 mode, int64* result) override
	{
		// A mode other than these two counts from the start.
		int64 base = mode == kSeekCur ? static_cast<int64>(position) : mode == kSeekEnd ? static_cast<int64>(bytes.size()) : 0;
		int64 target = base + pos;
		// The end itself is a valid target, so a following write appends. A refused seek leaves
		// the position as it was.
		if(target < 0 || target > static_cast<int64>(bytes.size()))
			return ResultInvalidArgument;
		position = static_cast<size_t>(target);
		if(result)
			*result = target;
		return ResultOk;
	}

	tresult tell(int64* pos) override
	{
		if(pos)
			*pos = static_cast<int64>(position);
		return ResultOk;
	}

	const std::vector<uint8>& data() const { return bytes; }
	void rewind() { position = 0; }

private:
	std::vector<uint8> bytes;
	size_t position = 0;
};

} // namespace Quillmark::CoreTest
