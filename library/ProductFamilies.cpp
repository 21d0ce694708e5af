#include "library/ProductFamilies.h"

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/ArchiveInfo.h"
#include "library/FilePrimitives.h"
#include "library/RodaridSets.h"

#include <set>
#include <string>
#include <string_view>

namespace Quillmark::WQD {

namespace {

// PLACEHOLDER: the maker's product words, phrases and display names were not handed over. Only
// index 0's "Carvel" is real; the others keep their places and shapes (the family-1 word has
// more than one word, since its legacy folder word is that word without its last word).
struct Family
{
	const char8* word;
	const char8* displayName;
};
constexpr Family kFamilies[kFamilyCount] = {
    {"Carvel", "Carvel"},
    {"Tessel Studio", "Tessel Studio"},
    {nullptr, nullptr},
    {"Brindle", "Brindle"},
    {"Quarry", "Quarry"},
    {"Lattice", "Lattice"},
    {"Fennel", "Fennel"}};
// PLACEHOLDER: the text shown for content of the host applications.
constexpr const char8* kHostProductText = "Host Application Content";
// PLACEHOLDER: the family-1 product phrase at the start of a "LongName" and its "ShortName".
constexpr std::string_view kFamily1Phrase = "Tessel Session";
constexpr std::string_view kFamily1ShortName = "TSST";
// PLACEHOLDER: the family-3 "ShortName", an abbreviation of the product.
constexpr std::string_view kFamily3ShortName = "BRD";
// The factory sub-folders in test order: "Carvel", then families 4, 6, 3 (its word, a blank and
// the digit 3) and 1.
constexpr const char8* kFactorySubFolders[kFactorySubFolderCount] = {"Carvel", "Quarry", "Fennel", "Brindle 3",
                                                                     "Tessel Studio"};

// PLACEHOLDER GUIDs: made-up values that no real archive carries, in the lists' sizes.
constexpr FUID kFamily1GUIDs[] = {{0x5A1E0000, 0x0000FA41, 0x10000000, 0x00000001},
                                  {0x5A1E0000, 0x0000FA41, 0x10000000, 0x00000002}};
constexpr FUID kFamily5GUID = {0x5A1E0000, 0x0000FA45, 0x10000000, 0x00000001};
constexpr FUID kLongNameArchives[] = {
    {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000001}, {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000002},
    {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000003}, {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000004},
    {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000005}, {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000006},
    {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000007}, {0x5A1E0000, 0x0000104E, 0x10000000, 0x00000008}};
constexpr FUID kProtectedFactoryArchives[] = {
    {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000001}, {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000002},
    {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000003}, {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000004},
    {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000005}, {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000006},
    {0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000007}};

const std::set<FUID>& longNameArchives()
{
	static const std::set<FUID> list(std::begin(kLongNameArchives), std::end(kLongNameArchives));
	return list;
}

const std::set<FUID>& protectedFactoryArchives()
{
	static const std::set<FUID> list(std::begin(kProtectedFactoryArchives), std::end(kProtectedFactoryArchives));
	return list;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
	return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
	return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A field's text in UTF-8, as toUtf8String makes it, without a copy of an 8-bit one: the scan
// asks every container's fields.
class FieldText
{
public:
	explicit FieldText(const String& text) : view(toUtf8View(text, scratch)) {}
	FieldText(const FieldText&) = delete;
	FieldText& operator=(const FieldText&) = delete;
	operator std::string_view() const { return view; }

private:
	std::string scratch;
	std::string_view view;
};

FieldText field(const QuMedia::ArchiveInfo& info, QuMedia::ArchiveInfo::Field which)
{
	return FieldText(info.get(which));
}

bool anyStartsWith(const QuMedia::ArchiveInfo& info, std::initializer_list<QuMedia::ArchiveInfo::Field> fields,
                   std::string_view prefix)
{
	for(QuMedia::ArchiveInfo::Field which : fields)
		if(startsWith(field(info, which), prefix))
			return true;
	return false;
}

std::u16string wide(const char8* ascii)
{
	std::u16string text;
	for(; *ascii; ascii++)
		text.push_back(char16(static_cast<unsigned char>(*ascii)));
	return text;
}

// isSameOrInside on the path's full text, which the caller builds once for all the folders it
// asks about (the moves ask for every container).
bool insideFolder(const String& pathText, const FNPath* folder)
{
	if(!folder)
		return false;
	const String folderText = folder->getFullText();
	const int32 pathLength = pathText.length();
	const int32 folderLength = folderText.length();
	if(folderLength == 0)
		return pathLength == 0;
	if(folderLength > pathLength || FPath::compareTexts(pathText.text16(), folderText.text16(), folderLength, false) != 0)
		return false;
	return folderLength == pathLength || folderText.text16()[folderLength - 1] == '/' || pathText.text16()[folderLength] == '/';
}

// The domain's content folder, then each factory sub-folder's content folder.
bool isFactoryLocationOfDomain(const FPath& path, int32 folderKind)
{
	const String text = path.getFullText();
	if(insideFolder(text, SystemFolders::getVendorFolder(folderKind, false)))
		return true;
	for(const char8* word : kFactorySubFolders)
		if(insideFolder(text, SystemFolders::getVendorFolder(folderKind, false, wide(word).c_str())))
			return true;
	return false;
}

} // namespace

const char8* familyWord(int32 familyIndex)
{
	return familyIndex >= 0 && familyIndex < kFamilyCount ? kFamilies[familyIndex].word : nullptr;
}

const char8* familyDisplayName(int32 familyIndex)
{
	// Read unsigned: a negative index is as far out of the table as a large one.
	uint32 index = static_cast<uint32>(familyIndex);
	if(index >= uint32(kFamilyCount) || !kFamilies[index].displayName)
		return kHostProductText;
	return kFamilies[index].displayName;
}

const char8* hostProductText()
{
	return kHostProductText;
}

const char8* factorySubFolderWord(int32 position)
{
	return position >= 0 && position < kFactorySubFolderCount ? kFactorySubFolders[position] : nullptr;
}

bool isFamily1Archive(const QuMedia::ArchiveInfo& info)
{
	using AI = QuMedia::ArchiveInfo;
	if(anyStartsWith(info, {AI::kShortFamilyName, AI::kLongFamilyName, AI::kProductFamilyName}, kFamilies[1].word))
		return true;
	if(startsWith(field(info, AI::kLongName), kFamily1Phrase) || field(info, AI::kShortName) == kFamily1ShortName)
		return true;
	for(const FUID& id : kFamily1GUIDs)
		if(info.getGUID() == id)
			return true;
	return false;
}

bool isCarvelArchive(const QuMedia::ArchiveInfo& info)
{
	using AI = QuMedia::ArchiveInfo;
	return anyStartsWith(info, {AI::kShortFamilyName, AI::kLongFamilyName, AI::kProductFamilyName}, kFamilies[0].word);
}

bool isFamily3Archive(const QuMedia::ArchiveInfo& info)
{
	using AI = QuMedia::ArchiveInfo;
	return field(info, AI::kShortName) == kFamily3ShortName ||
	       anyStartsWith(info, {AI::kProductFamilyName, AI::kLongFamilyName}, kFamilies[3].word);
}

bool isFamily4Archive(const QuMedia::ArchiveInfo& info)
{
	using AI = QuMedia::ArchiveInfo;
	return endsWith(field(info, AI::kShortName), kFamilies[4].word) ||
	       anyStartsWith(info, {AI::kProductFamilyName, AI::kShortFamilyName}, kFamilies[4].word);
}

bool isFamily6Archive(const QuMedia::ArchiveInfo& info)
{
	using AI = QuMedia::ArchiveInfo;
	return endsWith(field(info, AI::kShortName), kFamilies[6].word) ||
	       startsWith(field(info, AI::kProductFamilyName), kFamilies[6].word);
}

bool isFamily5Archive(const QuMedia::ArchiveInfo& info)
{
	using AI = QuMedia::ArchiveInfo;
	return endsWith(field(info, AI::kShortName), kFamilies[5].word) ||
	       startsWith(field(info, AI::kProductFamilyName), kFamilies[5].word) || info.getGUID() == kFamily5GUID;
}

int32 getFamilyIndex(const QuMedia::ArchiveInfo& info)
{
	if(isFamily1Archive(info))
		return 1;
	if(isCarvelArchive(info))
		return 0;
	if(isFamily3Archive(info))
		return 3;
	if(isFamily4Archive(info))
		return 4;
	if(isFamily6Archive(info))
		return 6;
	if(isFamily5Archive(info))
		return 5;
	return kNoFamily;
}

bool isFactoryRodaridLocation(const FPath& path)
{
	return isFactoryLocationOfDomain(path, 2);
}

bool isUserFactoryRodaridLocation(const FPath& path)
{
	return isFactoryLocationOfDomain(path, 0);
}

bool isFactoryRodaridLocationURI(const Core::URI& location)
{
	FNPath path(location.getFilePath());
	return isFactoryRodaridLocation(path) || isUserFactoryRodaridLocation(path);
}

bool isUserFactoryRodaridLocationURI(const Core::URI& location)
{
	return isUserFactoryRodaridLocation(FNPath(location.getFilePath()));
}

bool isLongNameArchive(const QuMedia::ArchiveInfo& info)
{
	return longNameArchives().count(info.getGUID()) != 0;
}

bool isProtectedFactoryArchive(const QuMedia::ArchiveInfo& info)
{
	return protectedFactoryArchives().count(info.getGUID()) != 0;
}

bool isProtectedFactoryArchiveTwin(const QuMedia::ArchiveInfo& info)
{
	return isProtectedFactoryArchive(info);
}

bool usesFamilyLocationWord(const QuMedia::ArchiveInfo& info)
{
	return !info.isBrowseable() || isBrowseableExceptionArchive(info.getGUID());
}

} // namespace Quillmark::WQD
