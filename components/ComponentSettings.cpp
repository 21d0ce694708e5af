/*
 * Adds no state or checks of its own: both calls go straight to the one FGlobalDefaultPool
 * instance.
 */
#include "components/ComponentSettings.h"

#include "components/FGlobalDefaultPool.h"

namespace Quillmark::ComponentSettings {

bool readInt(const char8* group, const char8* entry, int32& value)
{
	return FGlobalDefaultPool::instance().readInt(group, entry, value);
}

void writeInt(const char8* group, const char8* entry, int32 value)
{
	FGlobalDefaultPool::instance().setInt(group, entry, value);
}

} // namespace Quillmark::ComponentSettings
