#pragma once
// A growable set of small non-negative integers kept as bits in 32-bit words. Queries past the
// size answer "not a member"; changes past the size grow the set.

#include "base/Types.h"

namespace Quillmark {

class BitSet
{
public:
	BitSet() = default;
	explicit BitSet(uint32 size);
	BitSet(const BitSet& other);
	BitSet& operator=(const BitSet& other);
	virtual ~BitSet();

	uint32 getSize() const { return size; }
	uint32 getWordCount() const { return wordCount; }
	void setSize(uint32 newSize);

	void set(uint32 bit);
	void clear(uint32 bit);
	void toggle(uint32 bit);
	bool isSet(uint32 bit) const;
	void clearAll();
	void setAll();

	bool isEmpty() const;
	// The members among the first n bits; -1 counts them all.
	int32 countSetBits(int32 n = -1) const;
	// -1: no such bit; -2: the set has no bits at all.
	int32 findFirst() const;
	int32 findLast() const;
	int32 findFirstClear() const;

	uint32 getWord(uint32 index) const { return index < wordCount ? words[index] : 0; }
	void setWord(uint32 index, uint32 value)
	{
		if(index < wordCount)
			words[index] = value;
	}

	bool operator==(const BitSet& other) const;
	bool operator!=(const BitSet& other) const { return !(*this == other); }
	BitSet& operator&=(const BitSet& other);
	BitSet& operator|=(const BitSet& other);
	BitSet& operator^=(const BitSet& other);

protected:
	// Called after every change of members; subclasses may react to it.
	virtual void onChanged() {}

	// Grows the set so that it holds the bit; false when no set can hold it.
	bool include(uint32 bit);
	// The bits of word `index` that lie below the size.
	uint32 usedMask(uint32 index) const;
	void clearBit(uint32 bit) { words[bit / 32] &= ~(1u << (bit % 32)); }
	void setBit(uint32 bit) { words[bit / 32] |= 1u << (bit % 32); }

	uint32 size = 0;
	uint32 wordCount = 0;
	uint32* words = nullptr;
};

} // namespace Quillmark
