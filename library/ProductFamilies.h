#pragma once
// The product families of the maker's content and the few archives known by name: which family
// index an archive gets, which folders hold factory content (where no registration link is
// needed), and which archives keep their long name, are protected or take their family's folder
// word. Every text test is case-sensitive; the lists are built once and only read afterwards.

#include "base/Types.h"
#include "core/URI.h"

namespace Quillmark {

class FPath;

namespace QuMedia {
class ArchiveInfo;
}

namespace WQD {

// 0 Carvel; 2 content without a family (of the host applications); 1, 3, 4, 5 and 6 the
// maker's other families.
constexpr int32 kFamilyCount = 7;
constexpr int32 kNoFamily = 2;

// The family word of an index (none for 2 and outside 0 to 6), its display name (the
// host-product text for 2 and outside 0 to 6) and the word of its factory content sub-folder
// (none for the families that have no such folder).
const char8* familyWord(int32 familyIndex);
const char8* familyDisplayName(int32 familyIndex);
const char8* hostProductText();
// The sub-folder words in test order: "Carvel", then those of families 4, 6, 3 and 1.
constexpr int32 kFactorySubFolderCount = 5;
const char8* factorySubFolderWord(int32 position);

// The first matching test decides: 1, 0, 3, 4, 6, 5, else 2.
int32 getFamilyIndex(const QuMedia::ArchiveInfo& info);
bool isFamily1Archive(const QuMedia::ArchiveInfo& info);
bool isCarvelArchive(const QuMedia::ArchiveInfo& info);
bool isFamily3Archive(const QuMedia::ArchiveInfo& info);
bool isFamily4Archive(const QuMedia::ArchiveInfo& info);
bool isFamily6Archive(const QuMedia::ArchiveInfo& info);
bool isFamily5Archive(const QuMedia::ArchiveInfo& info);

// The path lies in (or is) the local domain's content folder or one of its factory sub-folders.
bool isFactoryRodaridLocation(const FPath& path);
// The same for the user domain's folders.
bool isUserFactoryRodaridLocation(const FPath& path);
bool isFactoryRodaridLocationURI(const Core::URI& location);
bool isUserFactoryRodaridLocationURI(const Core::URI& location);

bool isLongNameArchive(const QuMedia::ArchiveInfo& info);
bool isProtectedFactoryArchive(const QuMedia::ArchiveInfo& info);
// The same answer; the container opener asks it for the removal and move protection.
bool isProtectedFactoryArchiveTwin(const QuMedia::ArchiveInfo& info);
// Not browseable, or one of the archives that always take their family's folder word.
bool usesFamilyLocationWord(const QuMedia::ArchiveInfo& info);

} // namespace WQD
} // namespace Quillmark
