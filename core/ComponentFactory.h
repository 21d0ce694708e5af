#pragma once
// Factories of the component registries' object tables built from a plain creation function.

#include "core/ComponentRegistry.h"

#include <memory>

namespace Quillmark::Core::Components {

// Makes the object for the request's argument (the request's data); null when it cannot.
using CreateFunction = void* (*)(void* argument);

// A factory whose records carry the fixed interface name and releaser with each new object.
// The name text is kept by pointer.
std::unique_ptr<IComponentFactory> makeFactory(const char8* interfaceName, CreateFunction create,
                                               ObjectDeleter releaser);

} // namespace Quillmark::Core::Components
