#pragma once
// A growable block of raw bytes with a fill mark; streams, archives and text builders write into
// it and read from it.

#include "base/Types.h"

namespace Quillmark {

class String;

class Buffer
{
public:
	static constexpr uint32 kDefaultGrowStep = 4096;

	Buffer();
	explicit Buffer(uint32 size);
	Buffer(uint32 size, uint8 value);
	Buffer(const void* bytes, uint32 size);
	Buffer(const Buffer& other);
	virtual ~Buffer();

	Buffer& operator=(const Buffer& other);
	// Equal when both blocks have the same size and bytes (the fill marks do not count).
	bool operator==(const Buffer& other) const;
	bool operator!=(const Buffer& other) const { return !(*this == other); }

	// Frees this block and takes over other's block, size and fill; other is left empty.
	void take(Buffer& other);
	// Hands the block to the caller (who frees it with free) and forgets it.
	void* pass();

	// Size and fill.
	uint32 getSize() const { return memSize; }
	uint32 getFill() const { return fillSize; }
	uint32 getGrowStep() const { return growStep; }
	void setGrowStep(uint32 step) { growStep = step; }
	bool setSize(uint32 newSize);
	bool grow(uint32 newSize);
	bool setFillSize(uint32 fill);
	bool trim();
	void fillup(uint8 value = 0);
	void set(uint8 value);
	// The byte at index, or a zero byte of its own when the index lies outside the block.
	uint8* at(uint32 index) const;

	// The block.
	void* data() const { return memory; }
	char8* str8() const { return reinterpret_cast<char8*>(memory); }
	char16* str16() const { return reinterpret_cast<char16*>(memory); }
	uint8* bytes() const { return memory; }

	// Appending at the fill mark.
	bool put(uint8 byte);
	bool put(char8 c);
	bool put(char16 c);
	bool put(const void* bytes, uint32 size);
	bool put(const char8* text);
	bool put(const char16* text);
	// The string's UTF-16 text with its terminator.
	bool put(const String& text);

	// Inserting before the filled bytes.
	bool prependString8(const char8* text);
	bool prependString16(const char16* text);
	bool prependChar8(char8 c);
	bool prependChar16(char16 c);

	// Copies up to `size` bytes from the fill mark on, which moves on past them.
	uint32 get(void* dst, uint32 size);
	// Copies bytes inside the block (overlap-safe), growing it to hold the target range.
	bool copy(uint32 from, uint32 to, uint32 size);
	// Opens (positive) or closes (negative) a gap in the filled bytes at position.
	bool shiftAt(uint32 position, int32 amount);
	// Moves the whole block's bytes up or down, filling the freed bytes with value.
	void shiftBy(int32 amount, uint8 value = 0);
	// Reverses the bytes of every whole unit of 2, 4 or 8 bytes.
	bool swap(int16 unitSize);
	static bool swap(void* memory, uint32 size, int16 unitSize);

	// Converts the filled text in place between 8-bit text of a code page and UTF-16.
	virtual bool toWideString(uint32 codePage);
	virtual bool toMultibyteString(uint32 codePage);

	// The whole block as upper-case hexadecimal text.
	bool toHexString(String& result) const;
	bool fromHexString(const char8* text);

private:
	// Makes room for `more` bytes after the fill mark, growing by whole steps.
	bool makeRoom(uint32 more);
	bool insertFront(const void* bytes, uint32 size);

	uint8* memory = nullptr;
	uint32 memSize = 0;
	uint32 fillSize = 0;
	uint32 growStep = kDefaultGrowStep;
};

} // namespace Quillmark
