#pragma once
// Cutting a text at one separator character.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark {

// The pieces of the text in order; with dropEmpty empty pieces are left out. The empty text
// gives one empty piece (none with dropEmpty).
std::vector<std::string> splitString(const std::string& text, char8 separator, bool dropEmpty);

} // namespace Quillmark
