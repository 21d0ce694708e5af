#pragma once
// Writes a whole file beside its target under a temporary name, puts it on the disk and renames
// it over the target, so that a failed write leaves an existing file as it was.

#include "base/Types.h"

#include <string>

namespace Quillmark::ReplaceFile {

// False, the target untouched and the temporary gone, when any step failed.
bool write(const std::string& target, const void* data, size_t size);

} // namespace Quillmark::ReplaceFile
