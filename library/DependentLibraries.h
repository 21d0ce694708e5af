#pragma once
// Which other libraries need a library: those with a container that depends on one of its
// archives. The deletion warns about them.

#include "base/Types.h"

#include <vector>

namespace Quillmark {

class WQDLibrary;

namespace WQD {

// Appends each dependent library of the library's model once (the list is not cleared) and
// answers how many were appended. With skipDenyRemove the library's containers that may not be
// removed provide nothing: they stay, so nothing that needs them is at risk.
int32 getDependentLibraries(const WQDLibrary& library, std::vector<const WQDLibrary*>& dependents, bool skipDenyRemove);

} // namespace WQD
} // namespace Quillmark
