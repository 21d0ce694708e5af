#pragma once
// Texts of values that several layers share: a byte count as a readable size, a number of
// seconds as a readable duration, the decimal comma of number input and dotted version numbers.

#include "base/String.h"

namespace Quillmark {

// "%d Bytes" up to 1024 bytes, else "%.2f" in KB, MB, GB or TB (sizes beyond stay in TB).
String& formatSizeText(String& result, double size);
// Days, hours, minutes and seconds in translated words; with coarse set, minutes and seconds
// are left out after a day part and seconds after an hour part.
String& formatDurationText(String& result, uint32 seconds, bool coarse);
// Replaces the last comma of the text, if any, by a point.
void replaceDecimalComma(String& text);
// Reads up to three dot-separated numbers (the outputs start at 0); answers how many pieces
// the text has, or -1 when it gives none.
int32 parseVersion(const ConstString& text, int32& major, int32& minor, int32& patch);
// major + minor / 10 + patch / 1000; false for a minor outside 0-9 or a patch outside 0-99.
bool parseVersionNumber(const ConstString& text, float& version);

// The translated unit words of sizes: 0 "Bytes", then 1 KB, 2 MB, 3 GB, 4 TB.
const char16* sizeUnitWord(int32 index);

} // namespace Quillmark
