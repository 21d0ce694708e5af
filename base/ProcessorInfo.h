#pragma once
// The processors of the machine, for sizing sets of worker threads.

#include "base/Types.h"

namespace Quillmark {

class ProcessorInfo
{
public:
	ProcessorInfo();

	int32 getNumberOfProcessors() const { return numberOfProcessors; }
	int32 getNumberOfAvailableProcessors() const { return numberOfAvailableProcessors; }
	bool isAvailable(int32 index) const { return index < numberOfAvailableProcessors; }

private:
	int32 numberOfProcessors = 0;
	int32 numberOfAvailableProcessors = 0;
};

} // namespace Quillmark
