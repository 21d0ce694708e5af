/*
 * Moves a position without storing any bytes and keeps the furthest point reached, by writing or
 * by seeking, as the size.
 */
#include "files/FStreamCounter.h"

namespace Quillmark {

int64 FStreamCounter::writeRaw(const void* buffer, int64 n)
{
	if(n <= 0)
		return 0;
	position += n;
	if(position > size)
		size = position;
	return n;
}

int64 FStreamCounter::seek(int64 pos, int32 mode)
{
	int64 target = 0;
	switch(mode)
	{
		case kSeekSet:
			target = pos;
			break;
		case kSeekCur:
			target = position + pos;
			break;
		case kSeekEnd:
			target = size - pos;
			break;
		default:
			return -1;
	}
	if(target < 0)
		target = 0;
	// Seeking past the end counts as growth: size 10 and target 50 give size 50.
	if(target > size)
		size = target;
	position = target;
	return position;
}

} // namespace Quillmark
