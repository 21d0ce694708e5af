/*
 * Presents a folder of XML files as a list of presets and sub-lists. The queries call scan()
 * first, which reads the folder once and makes items that hold file paths; sub-folders become
 * lists of their own, scanned when they are first used. Preset contents stay on disk and are
 * parsed again at each request. Adding, renaming and removing change the disk first and the items
 * only when that has worked, so that both keep agreeing. Files that other programs add after the
 * scan do not become items.
 */
#include "components/FFilePresetList.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FGlobalDefaultPool.h"
#include "components/FPresetPool.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "platform/host/HostText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

namespace fs = std::filesystem;

SW_DEFINE_CLASS(FFilePresetList, FPresetList)

namespace {

std::u16string toUtf16(const std::string& utf8)
{
	return convertUtf8ToUtf16(utf8.data(), utf8.size());
}

std::string presetListUtf8(const char16* text)
{
	String converted(text ? text : u"");
	converted.toMultiByte(kCP_UTF8);
	return converted.text8() ? converted.text8() : "";
}

// A lone "/" is kept, because an empty path means "no folder" to scan().
std::string withoutTrailingSlash(std::string text)
{
	while(text.size() > 1 && text.back() == '/')
		text.pop_back();
	return text;
}

std::string lastComponent(const std::string& path)
{
	// Without this step "/Presets/Bass/" would give an empty name instead of "Bass".
	std::string clean = withoutTrailingSlash(path);
	size_t slash = clean.rfind('/');
	return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

// Device and inode of a folder (links followed); false when it cannot be asked.
bool presetFolderId(const std::string& path, std::pair<uint64, uint64>& id)
{
	struct stat status = {};
	if(::stat(path.c_str(), &status) != 0)
		return false;
	id = {uint64(status.st_dev), uint64(status.st_ino)};
	return true;
}

int presetHexDigit(char c)
{
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

bool isPresetFileName(const std::string& name)
{
	// The dot may not come first, so a file called just ".xml" is no preset. Case does not matter:
	// "Lead.XML" counts.
	size_t dot = name.rfind('.');
	return dot != std::string::npos && dot > 0 && ::strcasecmp(name.c_str() + dot + 1, "xml") == 0;
}

} // namespace

bool FFilePresetList::readXmlFile(const std::string& path, const char8* root, FAttributes& tree)
{
	std::ifstream file(path, std::ios::binary);
	if(!file)
		return false;
	std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	IPtr<FMemoryStream> stream(new FMemoryStream, false);
	if(!data.empty())
		stream->writeRaw(data.data(), static_cast<int64>(data.size()));
	// Writing moved the position to the end; the archive has to read from the start.
	stream->rewind();
	FXmlArchive archive(stream, FXmlArchive::kRead);
	return archive.readAttributes(root, tree);
}

bool FFilePresetList::writeXmlFile(const std::string& path, const char8* root, FAttributes& tree)
{
	return FGlobalDefaultPool::writeFileWhole(path, nullptr, &tree, root);
}

std::string FFilePresetList::encodeFileName(const char16* name)
{
	static const char8 digits[] = "0123456789ABCDEF";
	const std::string utf8 = presetListUtf8(name);
	std::string encoded;
	encoded.reserve(utf8.size());
	for(size_t i = 0; i < utf8.size(); i++)
	{
		const auto byte = static_cast<unsigned char>(utf8[i]);
		// The rule for the dot looks at the first byte alone: ".a/b" becomes "%2Ea%2Fb", while
		// "a.b" stays as it is. Bytes from 0x80 up pass unchanged, so accented letters remain
		// readable in the folder.
		if(byte == '/' || byte == '%' || byte < 0x20 || byte == 0x7F || (i == 0 && byte == '.'))
		{
			encoded += '%';
			encoded += digits[byte >> 4];
			encoded += digits[byte & 0xF];
		}
		else
			encoded += char(byte);
	}
	return encoded;
}

std::u16string FFilePresetList::decodeFileName(const std::string& fileName)
{
	std::string bytes;
	bytes.reserve(fileName.size());
	for(size_t i = 0; i < fileName.size(); i++)
	{
		// Both digits must lie inside the text: "A%2FB" becomes "A/B", but "100%" and "5%2" keep
		// their percent sign.
		if(fileName[i] == '%' && i + 2 < fileName.size() && presetHexDigit(fileName[i + 1]) >= 0 &&
		   presetHexDigit(fileName[i + 2]) >= 0)
		{
			bytes += char(presetHexDigit(fileName[i + 1]) * 16 + presetHexDigit(fileName[i + 2]));
			i += 2;
		}
		else
			bytes += fileName[i];
	}
	std::u16string text;
	if(Host::decodeText(Host::kTextEncodingUTF8, bytes.data(), bytes.size(), text))
		return text;
	// Older lists wrote names as they were typed, so a "%" with two hex digits whose byte makes
	// no UTF-8 belongs to the name ("10%Bass"): the file name is the name. A file name that is
	// no UTF-8 either came from another system; Mac Roman gives every byte a character of its
	// own, so no name comes back empty and no two names become one.
	if(Host::decodeText(Host::kTextEncodingUTF8, fileName.data(), fileName.size(), text))
		return text;
	if(!Host::decodeText(Host::kTextEncodingMacRoman, fileName.data(), fileName.size(), text))
		text.clear();
	return text;
}

bool FFilePresetList::acceptsName(const char16* text)
{
	if(!text || !*text)
		return false;
	// The 4 stands for ".xml". Encoded bytes are counted, not characters: 82 slashes take 246
	// bytes and just fit with 250, while 83 are refused.
	return encodeFileName(text).size() + 4 <= kMaxFileNameBytes;
}

// A list without a folder starts out as scanned, so it never tries to read one.
FFilePresetList::FFilePresetList() = default;

// Here scanned starts at 0, which puts off reading the folder until the first query.
FFilePresetList::FFilePresetList(const FNPath& folderPath, const char8* listTag)
: folder(new FNPath(folderPath)), scanned(0)
{
	std::u16string folderName = toUtf16(lastComponent(folderText()));
	setID(folderName.c_str());
	name = id;
	if(listTag)
		tag = listTag;
	else
	{
		// The tag becomes part of the root name in the preset files, so a folder "My Bass" gives
		// "My_BassPreset". Files written under another tag would not be found under this root.
		tag = lastComponent(folderText());
		for(char& c : tag)
			if(c == ' ')
				c = '_';
	}
}

// The copy shares the folder object and adds a reference, which the destructor gives back. The
// scanned state is copied too, so a copy of a scanned list does not read the folder again.
FFilePresetList::FFilePresetList(const FFilePresetList& other)
: FPresetList(other), ancestry(other.ancestry), folder(other.folder), scanned(other.scanned), tag(other.tag)
{
	if(folder)
		folder->addRef();
}

FFilePresetList::~FFilePresetList()
{
	if(folder)
		folder->release();
}

std::string FFilePresetList::folderText() const
{
	return folder ? withoutTrailingSlash(folder->getPosixText()) : std::string();
}

// Empty when the index names no preset or the preset's object is not an FNPath; callers take this
// as failure.
std::string FFilePresetList::presetFile(int32 index) const
{
	FPreset* preset = getPreset(index);
	if(!preset || !preset->getObject() || !preset->getObject()->isTypeOf("FNPath", true))
		return std::string();
	return static_cast<FNPath*>(preset->getObject())->getPosixText();
}

void FFilePresetList::scan()
{
	if(scanned)
		return;
	// Set before the folder is looked at, so a missing folder is not tried again on later calls.
	scanned = 1;
	std::string base = folderText();
	std::error_code error;
	if(base.empty() || !fs::is_directory(base, error))
		return;
	// Only a list made directly from a path arrives here without a chain; it starts one with its
	// own folder. Sub-lists were given theirs when they were made.
	if(ancestry.empty())
	{
		FolderId own;
		if(presetFolderId(base, own))
			ancestry.push_back(own);
	}
	// Advanced with an error code: a listing that fails part way ends the walk, nothing throws.
	for(fs::directory_iterator at(base, error), last; !error && at != last; at.increment(error))
	{
		const fs::directory_entry& entry = *at;
		std::error_code entryError;
		std::string path = entry.path().string();
		std::string fileName = entry.path().filename().string();
		if(entry.is_directory(entryError))
		{
			// A link back to this folder or to one above it would make the tree endless.
			FolderId id;
			// The chain holds device and inode instead of paths, because a link reaches the same
			// folder under a different path. Once it has 32 entries, no deeper folder is opened.
			if(ancestry.size() >= kMaxDepth || !presetFolderId(path, id) ||
			   std::find(ancestry.begin(), ancestry.end(), id) != ancestry.end())
				continue;
			// The sub-list takes over this tag, so that its files are read and written under the
			// same root name.
			auto* list = new FFilePresetList(FNPath(path, FPath::kFolder), tag.c_str());
			list->ancestry = ancestry;
			list->ancestry.push_back(id);
			std::u16string listName = decodeFileName(fileName);
			list->setName(listName.c_str());
			items.push_back(list);
			continue;
		}
		if(!entry.is_regular_file(entryError) || !isPresetFileName(fileName))
			continue;
		// Only the last dot starts the extension: "Bass 1.2.xml" gives "Bass 1.2".
		std::u16string presetName = decodeFileName(fileName.substr(0, fileName.rfind('.')));
		FPreset* preset = new FPreset(new FNPath(path, FPath::kFile), presetName.c_str());
		IPtr<FAttributes> tree(new FAttributes, false);
		bool canModify = true;
		// The file is parsed here just for this entry. When it cannot be read or has no such
		// entry, the preset is still listed, with the flags it was constructed with.
		if(readXmlFile(path, rootName().c_str(), *tree) && tree->getBool("Can Modify", canModify))
			preset->setFlags(canModify ? FPreset::kCanModify : 0);
		items.push_back(preset);
	}
	// The file system returns entries in no fixed order, and preset indexes follow the order of
	// the items.
	sortItems();
}

int32 FFilePresetList::countPresets(bool recursive)
{
	scan();
	// The base class counts this level only. The sub-lists are asked through the virtual call
	// below, so they scan themselves first; a recursive count thus reads the whole tree.
	int32 count = FPresetList::countPresets(false);
	if(recursive)
		for(FPresetItem* item : items)
			if(item->isList())
				count += static_cast<FPresetList*>(item)->countPresets(true);
	return count;
}

const char16* FFilePresetList::getPresetName(int32 index)
{
	scan();
	return FPresetList::getPresetName(index);
}

CmObject* FFilePresetList::getPresetObject(int32 index)
{
	scan();
	std::string path = presetFile(index);
	if(path.empty())
		return nullptr;
	IPtr<FAttributes> tree(new FAttributes, false);
	if(!readXmlFile(path, rootName().c_str(), *tree))
		return nullptr;
	return tree->getObject("Preset");
}

bool FFilePresetList::renamePreset(int32 index, const char16* newName)
{
	scan();
	FPreset* preset = getPreset(index);
	if(!preset || !preset->canModify() || !acceptsName(newName))
		return false;
	std::string oldPath = presetFile(index);
	if(oldPath.empty())
		return false;
	fs::path oldFile(oldPath);
	std::string extension = oldFile.extension().string();
	// The file stays in its folder and keeps its extension as written, so "Old.XML" becomes
	// "New.XML".
	fs::path newFile = oldFile.parent_path() / (encodeFileName(newName) + extension);
	std::error_code error;
	// A POSIX rename replaces an existing file silently, so a taken name is refused first. The
	// preset's present name is refused for the same reason.
	if(fs::exists(newFile, error))
		return false;
	fs::rename(oldFile, newFile, error);
	if(error)
		return false;
	// Later reads go by this path, so it must change along with the file. The items are not sorted
	// again here, and the preset keeps its index for now.
	preset->setObject(new FNPath(newFile.string(), FPath::kFile));
	preset->setName(newName);
	return true;
}

bool FFilePresetList::canModifyPreset(int32 index)
{
	scan();
	return FPresetList::canModifyPreset(index);
}

bool FFilePresetList::isPresetRenamed(int32 index)
{
	scan();
	return FPresetList::isPresetRenamed(index);
}

void FFilePresetList::clearRenamed(int32 index)
{
	scan();
	FPresetList::clearRenamed(index);
}

// The last parameter is ignored: sorting decides the place, and the index returned is the one
// after sorting.
int32 FFilePresetList::addPreset(CmObject* object, const char16* presetName, bool canModify, int32)
{
	if(!acceptsName(presetName) || !folder)
		return -1;
	std::string fileName = encodeFileName(presetName) + ".xml";
	std::string path = folderText() + "/" + fileName;
	std::error_code error;
	if(fs::exists(path, error))
		return -1;
	// The scan has to come before the file is written. A first scan afterwards would find the new
	// file and list the preset twice.
	scan();
	IPtr<FAttributes> tree(new FAttributes, false);
	tree->setInt64("Can Modify", canModify ? 1 : 0);
	if(object)
		tree->setObject("Preset", object, FAttributes::kShared);
	if(!writeXmlFile(path, rootName().c_str(), *tree))
		return -1;
	FPreset* preset = new FPreset(new FNPath(path, FPath::kFile), presetName);
	preset->setFlags(canModify ? FPreset::kCanModify : 0);
	items.push_back(preset);
	sortItems();
	int32 index = 0;
	// Counts the presets in front of the new one. Sub-lists are left out because preset indexes
	// skip them: with a sub-list, preset A and the new B, the answer is 1.
	for(FPresetItem* item : items)
	{
		if(item->compare(preset) == 0)
			break;
		if(!item->isList())
			index++;
	}
	return index;
}

bool FFilePresetList::replacePreset(int32 index, CmObject* object)
{
	scan();
	FPreset* preset = getPreset(index);
	if(!preset || !preset->canModify())
		return false;
	std::string path = presetFile(index);
	if(path.empty())
		return false;
	IPtr<FAttributes> tree(new FAttributes, false);
	// A locked preset was refused above, so the flag can only be 1 here.
	tree->setInt64("Can Modify", 1);
	if(object)
		tree->setObject("Preset", object, FAttributes::kShared);
	return writeXmlFile(path, rootName().c_str(), *tree);
}

bool FFilePresetList::removePreset(int32 index)
{
	scan();
	FPreset* preset = getPreset(index);
	if(!preset || !preset->canModify())
		return false;
	std::string path = presetFile(index);
	// The file goes first. If it cannot be removed, the item stays and the list still matches the
	// folder.
	if(path.empty() || std::remove(path.c_str()) != 0)
		return false;
	return removeEntry(preset, false);
}

void FFilePresetList::releaseList()
{
	// A count of 1 means that the release below is the last. The pool must be told before it,
	// since the list may be gone afterwards.
	if(getRefCount() == 1)
		FPresetPool::instance().forgetFileList(this);
	release();
}

int32 FFilePresetList::countSubLists()
{
	scan();
	return FPresetList::countSubLists();
}

FPresetList* FFilePresetList::getSubList(int32 index)
{
	scan();
	return FPresetList::getSubList(index);
}

FPresetList* FFilePresetList::findSubList(const char16* text)
{
	scan();
	return FPresetList::findSubList(text);
}

FPresetList* FFilePresetList::newSubList(const char16* text)
{
	// As in addPreset(), scanning after the folder is made would list it a second time.
	scan();
	if(!text || !folder)
		return nullptr;
	std::string own = encodeFileName(text);
	// A folder has no extension, so its name may use the full 250 bytes. The depth limit is the
	// one scan() applies, so a folder made here can also be read back.
	if(own.empty() || own.size() > kMaxFileNameBytes || ancestry.size() >= kMaxDepth)
		return nullptr;
	// The folder is made now, so that the new list's presets have a place to be written.
	const std::string path = folderText() + "/" + own;
	std::error_code error;
	fs::create_directory(path, error);
	FolderId id;
	if(error || !presetFolderId(path, id))
		return nullptr;
	FFilePresetList* list = new FFilePresetList(FNPath(path, FPath::kFolder), tag.c_str());
	// The chain ends with the new folder itself, which lets the new list recognise links back to
	// it or to a folder above.
	list->ancestry = ancestry;
	list->ancestry.push_back(id);
	list->scanned = 0;
	list->setName(text);
	items.push_back(list);
	return list;
}

} // namespace Quillmark
