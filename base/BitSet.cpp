/*
 * Keeps the members as bits in an array of words that the set owns, bit 37 being bit 5 of word 1.
 * Setting or clearing a bit past the size first grows the array through include and setSize.
 * setWord can leave bits above the size in the last word, so the searches, counts and comparisons
 * filter each word through usedMask.
 */
#include "base/BitSet.h"

#include <bit>
#include <cstring>

namespace Quillmark {

static uint32 wordsFor(uint32 bits)
{
	// Rounds up, 33 bits to 2 words; the 64-bit sum cannot wrap for sizes near the uint32 maximum.
	return static_cast<uint32>((uint64(bits) + 31) / 32);
}

BitSet::BitSet(uint32 size)
{
	setSize(size);
}

BitSet::BitSet(const BitSet& other)
{
	*this = other;
}

BitSet& BitSet::operator=(const BitSet& other)
{
	if(this == &other)
		return *this;
	if(wordCount != other.wordCount)
	{
		delete[] words;
		words = other.wordCount ? new uint32[other.wordCount] : nullptr;
		wordCount = other.wordCount;
	}
	if(wordCount)
		std::memcpy(words, other.words, wordCount * sizeof(uint32));
	size = other.size;
	return *this;
}

BitSet::~BitSet()
{
	delete[] words;
}

uint32 BitSet::usedMask(uint32 index) const
{
	if(index >= wordCount)
		return 0;
	uint32 bitsBefore = index * 32;
	uint32 bitsHere = size - bitsBefore;
	// A shift by 32 would be undefined, so a full word is a case of its own. Size 40 gives word 1
	// the mask 0xFF.
	return bitsHere >= 32 ? 0xFFFFFFFFu : (1u << bitsHere) - 1;
}

void BitSet::setSize(uint32 newSize)
{
	if(newSize == 0)
	{
		delete[] words;
		words = nullptr;
		size = 0;
		wordCount = 0;
		return;
	}

	uint32 newWordCount = wordsFor(newSize);
	if(newWordCount == wordCount)
	{
		uint32 oldSize = size;
		if(newSize < oldSize)
		{
			for(uint32 bit = newSize; bit < oldSize; bit++)
			{
				clearBit(bit);
				onChanged();
			}
		}
		else
		{
			// Bits that come in by growing start clear, whatever setWord left above the size.
			words[wordCount - 1] &= usedMask(wordCount - 1);
		}
		size = newSize;
		return;
	}

	uint32* newWords = new uint32[newWordCount]();
	if(wordCount)
	{
		// Has to run while size and wordCount are still the old ones; otherwise stray bits above
		// the old size would become members after growing.
		words[wordCount - 1] &= usedMask(wordCount - 1);
		uint32 kept = newWordCount < wordCount ? newWordCount : wordCount;
		std::memcpy(newWords, words, kept * sizeof(uint32));
	}
	delete[] words;
	words = newWords;
	wordCount = newWordCount;
	size = newSize;
	// Cuts what a shrink leaves above the new size: from 70 to 40 bits, word 1 is copied whole and
	// keeps its low 8 bits.
	words[wordCount - 1] &= usedMask(wordCount - 1);
}

bool BitSet::include(uint32 bit)
{
	if(bit < size)
		return true;
	// bit + 1 would wrap to 0 here, and setSize would empty the set.
	if(bit == 0xFFFFFFFFu)
		return false;
	setSize(bit + 1);
	return true;
}

void BitSet::set(uint32 bit)
{
	if(!include(bit))
		return;
	setBit(bit);
	onChanged();
}

void BitSet::clear(uint32 bit)
{
	if(!include(bit))
		return;
	clearBit(bit);
	onChanged();
}

void BitSet::toggle(uint32 bit)
{
	if(isSet(bit))
	{
		clearBit(bit);
		onChanged();
	}
	else
		set(bit);
}

bool BitSet::isSet(uint32 bit) const
{
	return bit < size && (words[bit / 32] & (1u << (bit % 32))) != 0;
}

void BitSet::clearAll()
{
	if(wordCount)
		std::memset(words, 0, wordCount * sizeof(uint32));
	onChanged();
}

void BitSet::setAll()
{
	for(uint32 i = 0; i < wordCount; i++)
		words[i] = usedMask(i);
	onChanged();
}

bool BitSet::isEmpty() const
{
	for(uint32 i = 0; i < wordCount; i++)
		if(words[i] & usedMask(i))
			return false;
	return true;
}

int32 BitSet::countSetBits(int32 n) const
{
	// Values below -1 count nothing. With size 40 and n 35, word 0 counts whole and word 1 with
	// its low 3 bits.
	uint32 limit = n == -1 ? size : (n < 0 ? 0 : uint32(n));
	if(limit > size)
		limit = size;
	int32 result = 0;
	for(uint32 i = 0; i < wordCount && i * 32 < limit; i++)
	{
		uint32 word = words[i] & usedMask(i);
		uint32 bitsHere = limit - i * 32;
		if(bitsHere < 32)
			word &= (1u << bitsHere) - 1;
		result += std::popcount(word);
	}
	return result;
}

int32 BitSet::findFirst() const
{
	if(size == 0)
		return -2;
	for(uint32 i = 0; i < wordCount; i++)
		if(uint32 word = words[i] & usedMask(i))
			return int32(i * 32 + std::countr_zero(word));
	return -1;
}

int32 BitSet::findLast() const
{
	if(size == 0)
		return -2;
	// With bit 4 the highest in word 1, countl_zero gives 27 and the answer is 32 + 31 - 27 = 36.
	for(uint32 i = wordCount; i-- > 0;)
		if(uint32 word = words[i] & usedMask(i))
			return int32(i * 32 + 31 - std::countl_zero(word));
	return -1;
}

int32 BitSet::findFirstClear() const
{
	if(size == 0)
		return -2;
	// Masking after the inversion keeps bits above the size from passing as free ones.
	for(uint32 i = 0; i < wordCount; i++)
		if(uint32 free = ~words[i] & usedMask(i))
			return int32(i * 32 + std::countr_zero(free));
	return -1;
}

bool BitSet::operator==(const BitSet& other) const
{
	if(size != other.size)
		return false;
	for(uint32 i = 0; i < wordCount; i++)
		if((words[i] ^ other.words[i]) & usedMask(i))
			return false;
	return true;
}

BitSet& BitSet::operator&=(const BitSet& other)
{
	// Equal sizes mean equal word counts, so other.words[i] exists; with different sizes the set
	// stays as it is.
	if(size == other.size)
		for(uint32 i = 0; i < wordCount; i++)
			words[i] &= other.words[i];
	return *this;
}

BitSet& BitSet::operator|=(const BitSet& other)
{
	if(size == other.size)
		for(uint32 i = 0; i < wordCount; i++)
			words[i] = (words[i] | other.words[i]) & usedMask(i);
	return *this;
}

BitSet& BitSet::operator^=(const BitSet& other)
{
	if(size == other.size)
		for(uint32 i = 0; i < wordCount; i++)
			words[i] = (words[i] ^ other.words[i]) & usedMask(i);
	return *this;
}

} // namespace Quillmark
