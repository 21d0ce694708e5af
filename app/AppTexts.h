#pragma once
// The main window's controllers keep the model's texts in UTF-8 and hand them to the bound
// values as UTF-16.

#include "base/String.h"
#include "base/ToUtf8String.h"
#include "library/LibraryAlerts.h"

#include <string>

namespace Quillmark::WQD {

inline String wideText(const std::string& utf8)
{
	return String(utf8.c_str(), kCP_UTF8, -1, true);
}

// A text a view shows, as the alerts show it: a byte that begins no UTF-8 sequence (a file name
// in another encoding holds them) as U+FFFD and the rest as it is, where wideText would give
// nothing at all. Only for showing: the text a view shows is never the path acted on.
inline String shownText(const std::string& utf8)
{
	const std::u16string units = alertText(utf8);
	return String(units.c_str(), int32(units.size()));
}

inline std::string utf8Text(const String& text)
{
	return toUtf8String(text);
}

} // namespace Quillmark::WQD
