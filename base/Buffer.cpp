#include "base/Buffer.h"

#include "base/ConstString.h"
#include "base/HexDigit.h"
#include "base/String.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Quillmark {

namespace {

constexpr uint64 kMaxBlock = UINT32_MAX;

} // namespace

Buffer::Buffer() = default;

Buffer::Buffer(uint32 size)
{
	setSize(size);
}

Buffer::Buffer(uint32 size, uint8 value)
{
	if(setSize(size) && memory)
		std::memset(memory, value, memSize);
}

Buffer::Buffer(const void* bytes, uint32 size)
{
	if(bytes && setSize(size) && memory)
	{
		std::memcpy(memory, bytes, size);
		fillSize = size;
	}
}

Buffer::Buffer(const Buffer& other)
{
	*this = other;
}

Buffer::~Buffer()
{
	std::free(memory);
}

Buffer& Buffer::operator=(const Buffer& other)
{
	if(this == &other)
		return *this;
	growStep = other.growStep;
	if(!setSize(other.memSize))
	{
		fillSize = 0;
		return *this;
	}
	if(memSize)
		std::memcpy(memory, other.memory, memSize);
	fillSize = other.fillSize;
	return *this;
}

bool Buffer::operator==(const Buffer& other) const
{
	if(memSize != other.memSize)
		return false;
	return memSize == 0 || std::memcmp(memory, other.memory, memSize) == 0;
}

void Buffer::take(Buffer& other)
{
	if(this == &other)
		return;
	std::free(memory);
	memory = other.memory;
	memSize = other.memSize;
	fillSize = other.fillSize;
	other.memory = nullptr;
	other.memSize = 0;
	other.fillSize = 0;
}

void* Buffer::pass()
{
	void* block = memory;
	memory = nullptr;
	memSize = 0;
	fillSize = 0;
	return block;
}

bool Buffer::setSize(uint32 newSize)
{
	if(newSize == memSize)
		return true;
	if(newSize == 0)
	{
		std::free(memory);
		memory = nullptr;
	}
	else if(!memory)
		memory = static_cast<uint8*>(std::malloc(newSize));
	else if(void* moved = std::realloc(memory, newSize))
		memory = static_cast<uint8*>(moved);
	else
	{
		auto* fresh = static_cast<uint8*>(std::malloc(newSize));
		if(fresh)
			std::memcpy(fresh, memory, memSize < newSize ? memSize : newSize);
		std::free(memory);
		memory = fresh;
	}
	memSize = memory ? newSize : 0;
	if(fillSize > memSize)
		fillSize = memSize;
	return (memory != nullptr) == (newSize != 0);
}

bool Buffer::grow(uint32 newSize)
{
	if(memSize >= newSize)
		return true;
	if(growStep == 0)
		growStep = kDefaultGrowStep;
	const uint64 rounded = (uint64(newSize) + growStep - 1) / growStep * growStep;
	// Near the top of the 32-bit range the exact size has to do.
	setSize(rounded > kMaxBlock ? newSize : uint32(rounded));
	return memSize >= newSize;
}

bool Buffer::makeRoom(uint32 more)
{
	const uint64 needed = uint64(fillSize) + more;
	if(needed > kMaxBlock)
		return false;
	return grow(uint32(needed));
}

bool Buffer::setFillSize(uint32 fill)
{
	if(fill > memSize)
		return false;
	fillSize = fill;
	return true;
}

bool Buffer::trim()
{
	if(memSize > fillSize)
		setSize(fillSize);
	return true;
}

void Buffer::fillup(uint8 value)
{
	if(memory && fillSize < memSize)
		std::memset(memory + fillSize, value, memSize - fillSize);
}

void Buffer::set(uint8 value)
{
	if(memory)
		std::memset(memory, value, memSize);
}

uint8* Buffer::at(uint32 index) const
{
	if(memory && index < memSize)
		return memory + index;
	static uint8 outside = 0;
	outside = 0;
	return &outside;
}

bool Buffer::put(uint8 byte)
{
	return put(&byte, 1);
}

bool Buffer::put(char8 c)
{
	return put(&c, 1);
}

bool Buffer::put(char16 c)
{
	return put(&c, sizeof(c));
}

bool Buffer::put(const void* bytes, uint32 size)
{
	if(!bytes)
		return false;
	if(size == 0)
		return true;
	if(!makeRoom(size))
		return false;
	std::memcpy(memory + fillSize, bytes, size);
	fillSize += size;
	return true;
}

bool Buffer::put(const char8* text)
{
	if(!text)
		return false;
	return put(text, uint32(std::strlen(text)));
}

bool Buffer::put(const char16* text)
{
	if(!text)
		return false;
	uint64 units = 0;
	while(text[units])
		units++;
	if(units * 2 > kMaxBlock)
		return false;
	return put(text, uint32(units * 2));
}

bool Buffer::put(const String& text)
{
	const char16* units = text.text16();
	if(!units)
		return false;
	return put(units, (uint32(text.length()) + 1) * 2);
}

bool Buffer::insertFront(const void* bytes, uint32 size)
{
	if(!makeRoom(size))
		return false;
	std::memmove(memory + size, memory, fillSize);
	std::memcpy(memory, bytes, size);
	fillSize += size;
	return true;
}

bool Buffer::prependString8(const char8* text)
{
	if(!text || !*text)
		return false;
	return insertFront(text, uint32(std::strlen(text)));
}

bool Buffer::prependString16(const char16* text)
{
	if(!text || !*text)
		return false;
	uint64 units = 0;
	while(text[units])
		units++;
	if(units * 2 > kMaxBlock)
		return false;
	return insertFront(text, uint32(units * 2));
}

bool Buffer::prependChar8(char8 c)
{
	return insertFront(&c, 1);
}

bool Buffer::prependChar16(char16 c)
{
	return insertFront(&c, sizeof(c));
}

uint32 Buffer::get(void* dst, uint32 size)
{
	if(!dst || fillSize >= memSize)
		return 0;
	const uint32 available = memSize - fillSize;
	const uint32 count = size < available ? size : available;
	std::memcpy(dst, memory + fillSize, count);
	fillSize += count;
	return count;
}

bool Buffer::copy(uint32 from, uint32 to, uint32 size)
{
	// Computed wide, so that no range test can wrap around.
	if(size == 0 || uint64(from) + size > memSize)
		return false;
	const uint64 end = uint64(to) + size;
	if(end > kMaxBlock)
		return false;
	if(end > memSize && !setSize(uint32(end)))
		return false;
	std::memmove(memory + to, memory + from, size);
	return true;
}

bool Buffer::shiftAt(uint32 position, int32 amount)
{
	if(amount > 0)
	{
		if(!makeRoom(uint32(amount)))
			return false;
		if(position < fillSize)
			std::memmove(memory + position + amount, memory + position, fillSize - position);
		fillSize += uint32(amount);
		return true;
	}
	if(amount < 0)
	{
		const uint32 count = uint32(-int64(amount));
		if(fillSize == 0 || count >= fillSize)
			return false;
		// The removed range is kept inside the filled bytes.
		if(position >= fillSize)
			return false;
		const uint32 removed = count < fillSize - position ? count : fillSize - position;
		std::memmove(memory + position, memory + position + removed, fillSize - position - removed);
		fillSize -= removed;
		return true;
	}
	return true;
}

void Buffer::shiftBy(int32 amount, uint8 value)
{
	if(!memory || memSize == 0 || amount == 0)
		return;
	const uint64 magnitude = amount < 0 ? uint64(-int64(amount)) : uint64(amount);
	if(magnitude >= memSize)
	{
		std::memset(memory, value, memSize);
		return;
	}
	const uint32 shift = uint32(magnitude);
	if(amount > 0)
	{
		std::memmove(memory + shift, memory, memSize - shift);
		std::memset(memory, value, shift);
	}
	else
	{
		std::memmove(memory, memory + shift, memSize - shift);
		std::memset(memory + memSize - shift, value, shift);
	}
}

bool Buffer::swap(int16 unitSize)
{
	return swap(memory, memSize, unitSize);
}

bool Buffer::swap(void* block, uint32 size, int16 unitSize)
{
	if(unitSize != 2 && unitSize != 4 && unitSize != 8)
		return false;
	auto* bytes = static_cast<uint8*>(block);
	if(!bytes)
		return true;
	for(uint32 unit = 0; uint64(unit) + uint32(unitSize) <= size; unit += uint32(unitSize))
		for(int16 i = 0; i < unitSize / 2; i++)
		{
			const uint8 keep = bytes[unit + i];
			bytes[unit + i] = bytes[unit + unitSize - 1 - i];
			bytes[unit + unitSize - 1 - i] = keep;
		}
	return true;
}

bool Buffer::toWideString(uint32 codePage)
{
	if(fillSize == 0)
		return true;
	if(memory[fillSize - 1] != 0 && !put(uint8(0)))
		return false;
	const uint64 bytes = uint64(fillSize) * 2;
	if(bytes > kMaxBlock || fillSize > uint32(INT32_MAX))
		return false;
	auto* wide = static_cast<char16*>(std::malloc(size_t(bytes)));
	if(!wide)
		return false;
	const int32 units = ConstString::multiByteToWideString(wide, str8(), int32(fillSize), codePage);
	if(units <= 0)
	{
		std::free(wide);
		return false;
	}
	std::free(memory);
	memory = reinterpret_cast<uint8*>(wide);
	memSize = uint32(bytes);
	fillSize = uint32(units - 1) * 2;
	return true;
}

bool Buffer::toMultibyteString(uint32 codePage)
{
	if(fillSize == 0)
		return true;
	// Whole units only; a stray odd byte at the end is not part of the text.
	uint32 units = fillSize / 2;
	if(units == 0 || str16()[units - 1] != 0)
	{
		if(!grow((units + 1) * 2))
			return false;
		str16()[units] = 0;
		units++;
	}
	const uint32 bytes = units * 2;
	if(bytes > uint32(INT32_MAX))
		return false;
	auto* narrow = static_cast<char8*>(std::malloc(bytes));
	if(!narrow)
		return false;
	const int32 written = ConstString::wideStringToMultiByte(narrow, str16(), int32(bytes), codePage);
	if(written <= 0)
	{
		std::free(narrow);
		return false;
	}
	std::free(memory);
	memory = reinterpret_cast<uint8*>(narrow);
	memSize = bytes;
	fillSize = uint32(written - 1);
	return true;
}

bool Buffer::toHexString(String& result) const
{
	if(!memory || memSize == 0)
		return false;
	static const char8 digits[] = "0123456789ABCDEF";
	std::string text;
	text.resize(size_t(memSize) * 2);
	for(uint32 i = 0; i < memSize; i++)
	{
		text[i * 2] = digits[memory[i] >> 4];
		text[i * 2 + 1] = digits[memory[i] & 0x0F];
	}
	result.assign(text.c_str(), int32(text.size()));
	return true;
}

bool Buffer::fromHexString(const char8* text)
{
	fillSize = 0;
	if(!text || !*text)
		return false;
	const size_t length = std::strlen(text);
	if(length % 2 != 0 || length / 2 > kMaxBlock)
		return false;
	const uint32 count = uint32(length / 2);
	if(!setSize(count))
		return false;
	for(uint32 i = 0; i < count; i++)
	{
		const int high = hexDigitValue(text[i * 2]);
		const int low = hexDigitValue(text[i * 2 + 1]);
		if(high < 0 || low < 0)
			return false;
		memory[i] = uint8(high << 4 | low);
	}
	fillSize = count;
	return true;
}

} // namespace Quillmark
