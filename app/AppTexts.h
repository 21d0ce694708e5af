#pragma once
// The main window's controllers keep the model's texts in UTF-8 and hand them to the bound
// values as UTF-16.

#include "base/String.h"
#include "base/ToUtf8String.h"

#include <string>

namespace Quillmark::WQD {

inline String wideText(const std::string& utf8)
{
	return String(utf8.c_str(), kCP_UTF8, -1, true);
}

inline std::string utf8Text(const String& text)
{
	return toUtf8String(text);
}

} // namespace Quillmark::WQD
