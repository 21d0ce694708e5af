#pragma once
// Files the key-command code writes whole: the document goes under a temporary name beside the
// file and takes its place in one step once it is complete, so that a failed write neither
// cuts the previous file nor leaves a broken one behind.

#include "base/Types.h"

#include <cstddef>
#include <string>

namespace Quillmark::GCommandFileWriter {

// False, the previous file untouched, when any step fails.
bool replaceFile(const std::string& path, const void* data, size_t size);

} // namespace Quillmark::GCommandFileWriter
