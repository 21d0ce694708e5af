#pragma once
// Hands out integer ids: always the lowest free one, growing by a step when all are in use.

#include "base/BitSet.h"

namespace Quillmark {

class IDSet : public BitSet
{
public:
	IDSet(int32 firstId, int32 growStep);

	int32 allocate();
	void release(int32 id);

	int32 getFirstId() const { return firstId; }
	int32 getGrowStep() const { return growStep; }

private:
	int32 firstId;
	int32 growStep;
};

} // namespace Quillmark
