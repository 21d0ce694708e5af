#pragma once
// Free helpers of the container readers' namespace: time stamps, conversions of tagged values,
// the file path of media attribute sets and mediums, and tests on attribute texts and on
// locations.

#include "base/FVariant.h"
#include "base/String.h"

namespace Quillmark {
class FPath;
class IPath;
class IString;
class IStringResult;
namespace Core {
class URI;
}
} // namespace Quillmark

namespace Quillmark::QuMedia {

class IAttributes;
class IMedium;

// The current time in UTC as "%Y-%m-%dT%H:%M:%SZ" (8-bit text of 20 characters).
String getUTCTimeText();

// Numbers of values: integers and floats as they are; 8-bit texts by the C library (atof, and
// atoi as 32 bits); UTF-16 texts from their first number, leading non-digits skipped; 0 for
// every other kind. A float that is NaN gives 0, one beyond the 64-bit range the nearest end.
double variantToFloat(const FVariant& value);
int64 variantToInt64(const FVariant& value);
// The text form of a value; false when an object offers no text.
bool variantToString(String& text, const FVariant& value);
bool variantToIString(IString* target, const FVariant& value);
// As 8-bit text in the code page (the system's when that cannot hold it, else empty).
bool variantToStringResult(IStringResult* target, const FVariant& value, uint32 codePage);
// Every character at or above 128 becomes the fill character; the text ends up 8-bit.
void replaceNonAsciiChars(String& text, char16 fill);
// "None" for 0, else the words of bits 0x02 ("KpxSound") and 0x04 ("FileSystem") joined by "|".
String mediaSourceFlagsToText(int32 flags);

// "FilePath" as a path (a reference for the caller), or null.
IPath* getFilePath(IAttributes* attributes);
IPath* getMediumFilePath(IMedium* medium);
// Stores the path as "FilePath" (transient); the caller's reference passes to the set.
bool setFilePath(IAttributes* attributes, IPath* path);
bool setMediumFilePath(IMedium* medium, IPath* path);
// A new plain medium (a reference for the caller) whose "FilePath" is a copy of the path.
IMedium* createMediumForPath(FPath* path);
// Whether the named attribute is a text equal to the given one (case-sensitive).
bool attributeEqualsText(IAttributes* attributes, const char8* name, const String& text);
bool mediumAttributeEqualsText(IMedium* medium, const char8* name, const String& text);
// Whether the medium's "MediaType" reads "Folder" (case-sensitive).
bool isFolderMedium(IMedium* medium);
// The object as its media adapter makes it for the target, else the object itself.
FUnknown* adaptUnknown(const FUID& target, FUnknown* object, int32 option);
void* adaptToPointer(const FUID& target, FUnknown* object, int32 option);

// Locations on the local file system; a failed query counts as false.
bool locationExists(const Core::URI& location);
bool isNonEmptyFolder(const Core::URI& location);
// Exists and is either no folder or a folder that is not empty.
bool isUsableLocation(const Core::URI& location);

} // namespace Quillmark::QuMedia
