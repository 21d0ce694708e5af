#pragma once
// The settings the registry keeps for its components (their availability), in the process's
// global settings pool.

#include "base/Types.h"

namespace Quillmark::ComponentSettings {

// False (value unchanged) when the group or the entry is missing.
bool readInt(const char8* group, const char8* entry, int32& value);
// Creates the group when it is missing.
void writeInt(const char8* group, const char8* entry, int32 value);

} // namespace Quillmark::ComponentSettings
