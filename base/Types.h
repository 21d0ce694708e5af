#pragma once
// Fixed-width names used across the framework.

#include <cstddef>
#include <cstdint>

namespace Quillmark {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

// One 8-bit character of the framework's texts (signed, as on the original platform).
using char8 = char;
// One UTF-16 code unit.
using char16 = char16_t;

using tresult = int32;

// Result codes of the object model.
constexpr tresult ResultOk = 0;
constexpr tresult ResultFalse = 1;
constexpr tresult ResultNoInterface = -1;
// Interface operations of the value classes use this for an invalid argument.
constexpr tresult ResultInvalidArgument = 2;
constexpr tresult ResultNotImplemented = 3;
// Also: not possible in the object's current state.
constexpr tresult ResultInternalError = 4;
// Also: the object's view is gone.
constexpr tresult ResultNotInitialized = 5;

} // namespace Quillmark
