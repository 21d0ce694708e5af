#pragma once
// Alert texts that name a file: the name goes into the text by substitution, never as a format,
// so that a name holding "%s" or "%n" is shown as it is.

#include "base/String.h"

namespace Quillmark::MessageText {

// The pattern with its first "%s" replaced by the value, UTF-16.
String withValue(const char16* pattern, const String& value);
// An error alert with the text (the default buttons; the answer is not used).
void showError(const String& message);

} // namespace Quillmark::MessageText
