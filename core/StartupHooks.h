#pragma once
// The core's two lists of callbacks for the application's start and shut-down. The application
// runs them from its one-time procedures; each list runs in registration order and stops at
// the first callback that answers false.

#include "base/Types.h"

namespace Quillmark::Core {

using LifecycleHook = bool (*)();

// Appends to the list; null is ignored.
void addStartupHook(LifecycleHook hook);
void addShutdownHook(LifecycleHook hook);
// Removes the first entry of the hook; nothing when absent.
void removeStartupHook(LifecycleHook hook);
void removeShutdownHook(LifecycleHook hook);
// False at the first hook that answers false (the rest do not run); true otherwise.
bool runStartupHooks();
bool runShutdownHooks();

} // namespace Quillmark::Core
