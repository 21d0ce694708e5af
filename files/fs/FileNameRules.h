#pragma once
// Checking and repairing single file names (one path component, never a path). The native
// rules are those of the file system the program runs on; the portable rules also respect the
// other desktop platform's reserved device names and characters. Lengths count UTF-8 bytes.

#include "core/String.h"
#include "core/StringView.h"

namespace Quillmark::FS {

// Slash, colon, asterisk, question mark, tab, line feed, carriage return.
const Core::String& nativeInvalidFileNameCharacters();
// The native set and less-than, greater-than, backslash, vertical bar and double quote.
const Core::String& portableInvalidFileNameCharacters();

// At most this many bytes.
constexpr size_t maxFileNameLength = 255;

bool isValidNativeFileName(Core::StringView name);
bool isValidPortableFileName(Core::StringView name);
// A name cut to the length limit ends on a whole UTF-8 character.
Core::String makeValidNativeFileName(Core::StringView name, char8 replacement);
Core::String makeValidPortableFileName(Core::StringView name, char8 replacement);
// CON, NUL, PRN, AUX, COM1-9, LPT1-9 in any letter case, as the whole text.
bool isReservedDeviceName(Core::StringView text);

} // namespace Quillmark::FS
