#pragma once
// Random ids in place of the platform's UUID service.

#include <cstdint>

namespace Quillmark::Host {

// Fills the 16 bytes with a new random (version 4) UUID in textual byte order.
// False when the system has no randomness to give; the bytes are then untouched.
bool createUuid(std::uint8_t bytes[16]);

} // namespace Quillmark::Host
