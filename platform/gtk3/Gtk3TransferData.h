#pragma once
// The formats the clipboard and drag and drop exchange with other programs, as plain functions:
// uri-lists, the private target that names our own objects, and rich text. What other programs
// send is outside input: lists are bounded, only local file URIs are taken, escapes are
// checked, and a private target is honoured only when it carries this process's token.

#include "base/Types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

// The target names, in the order in which a data source's flavours are offered.
extern const char* const kTargetUtf8String; // "UTF8_STRING"
extern const char* const kTargetPlainText;  // "text/plain;charset=utf-8"
extern const char* const kTargetRtf;        // "text/rtf"
extern const char* const kTargetUriList;    // "text/uri-list"
extern const char* const kTargetPng;        // "image/png"

// "com.quillmark.pasteboardtype.%p": one name per process.
const char* privateTargetName();

constexpr size_t kMaxUriListEntries = 10000;
constexpr size_t kMaxUriLength = 64 * 1024;

// The local paths of a uri-list, in order. Lines that are not file URIs of this machine, that
// are longer than kMaxUriLength, or whose escapes are broken (or decode to a 0 byte) are
// skipped; at most kMaxUriListEntries entries are read.
std::vector<std::string> parseUriList(const char* bytes, size_t count);
// "file://" URIs, each line ended by CR LF; characters outside the unreserved set escaped.
std::string makeUriList(const std::vector<std::string>& paths);

// The private target's data: this process's token, the serial of the data source that offered
// the objects and the number of its objects (indices 0 to n - 1). Parsing answers false for anything that is not ours, so no
// number from outside is ever taken for an object.
struct PrivateObjects
{
	uint64 serial = 0;
	std::vector<uint32> indices;
};
std::string makePrivateData(uint64 serial, uint32 count);
bool parsePrivateData(const char* bytes, size_t count, PrivateObjects& objects);
// The 32 hexadecimal digits of this process's random token.
const std::string& processToken();

// Rich text is exchanged as UTF-8; anything else gives no text.
bool isUtf8Text(const char* bytes, size_t count);

} // namespace Quillmark::UI::Platform::Gtk3
