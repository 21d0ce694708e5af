#include "platform/host/HostMemory.h"

#include <malloc.h>

namespace Quillmark::Host {

void growHeapsByTheMegabyte()
{
	::mallopt(M_TOP_PAD, 1 << 20);
}

} // namespace Quillmark::Host
