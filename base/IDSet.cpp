#include "base/IDSet.h"

#include <bit>

namespace Quillmark {

IDSet::IDSet(int32 firstId, int32 growStep)
    : BitSet(growStep > 0 ? uint32(growStep) : 0), firstId(firstId), growStep(growStep)
{
}

int32 IDSet::allocate()
{
	const uint32 step = growStep > 0 ? uint32(growStep) : 1;
	uint32 answer = 0;
	if(!isEmpty())
	{
		bool found = false;
		for(uint32 i = 0; i < wordCount && !found; i++)
		{
			uint32 free = ~words[i] & usedMask(i);
			if(free)
			{
				answer = i * 32 + std::countr_zero(free);
				found = true;
			}
		}
		if(!found)
		{
			answer = size;
			setSize(size + step);
		}
	}
	else if(size == 0)
		setSize(step);

	set(answer);
	return firstId + int32(answer);
}

void IDSet::release(int32 id)
{
	// An id below the first one names no bit; taken as unsigned it would grow the set to
	// billions of bits.
	int64 bit = int64(id) - firstId;
	if(bit < 0 || bit > int64(0xFFFFFFFEu))
		return;
	clear(uint32(bit));
}

} // namespace Quillmark
