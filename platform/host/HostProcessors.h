#pragma once
// How many processors the machine has and how many this process may use.

#include "base/Types.h"

namespace Quillmark::Host {

// The processors the system has configured (sysconf); at least 1.
int32 processorCount();
// The processors this process may run on (its affinity mask, else the online processors);
// at least 1.
int32 availableProcessorCount();

} // namespace Quillmark::Host
