/*
 * Reads both processor counts from the host once, when the object is made.
 */
#include "base/ProcessorInfo.h"

#include "platform/host/HostProcessors.h"

namespace Quillmark {

ProcessorInfo::ProcessorInfo()
{
	numberOfProcessors = Host::processorCount();
	numberOfAvailableProcessors = Host::availableProcessorCount();
}

} // namespace Quillmark
