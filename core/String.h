#pragma once
// The core's owned text: UTF-8 bytes in a standard string, compared byte-wise.

#include <string>

namespace Quillmark::Core {

using String = std::string;

} // namespace Quillmark::Core
