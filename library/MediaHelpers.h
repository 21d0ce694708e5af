#pragma once
// Free helpers of the container readers' namespace: time stamps, value conversions and the
// file path of media attribute sets.

#include "base/String.h"

namespace Quillmark::QuMedia {

// The current time in UTC as "%Y-%m-%dT%H:%M:%SZ" (8-bit text of 20 characters).
String getUTCTimeText();

} // namespace Quillmark::QuMedia
