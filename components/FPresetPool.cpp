/*
 * Holds the process's preset lists, finds them by ID, and loads and saves them along with the
 * global settings. Plain lists share one pool file, own-file lists get a file each, and
 * folder-backed lists are only registered here, not owned. Loading reads each stored list into a
 * temporary one and then moves its items into the pool's list with the same ID, so content from
 * several files can meet in one list. At start-up the user folder, the factory folder and an older
 * binary file are tried in turn, and the loaded callbacks run last.
 */
#include "components/FPresetPool.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "components/FFilePresetList.h"
#include "components/FGlobalDefaultPool.h"
#include "core/System.h"
#include "files/FFileStream.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>

namespace Quillmark {

namespace fs = std::filesystem;

SW_DEFINE_CLASS(FPresetPool, CmObject)

namespace {

// A static inside a function is built on first use, so callbacks can be added while other static
// objects are still being set up.
std::vector<FPresetPool::Callback>& loadedCallbacks()
{
	static std::vector<FPresetPool::Callback> callbacks;
	return callbacks;
}

// The pool loads when the global settings have finished loading and saves with them.
const bool registeredWithSettings = [] {
	FGlobalDefaultPool::addLoadCallback(&FPresetPool::loadPresetPool);
	FGlobalDefaultPool::addSaveCallback(&FPresetPool::savePresetPool);
	return true;
}();

// Converts a copy, because toMultiByte changes the string it is called on. A null result becomes
// an empty string.
std::string presetPoolUtf8(const String& text)
{
	String converted(text);
	converted.toMultiByte(kCP_UTF8);
	return converted.text8() ? converted.text8() : "";
}

// Reads the state of the object stored under the name into an existing object.
bool loadState(FAttributes& tree, const char8* name, CmObject* object)
{
	// The instance attributes are tried first and the plain ones second. With neither, the load
	// fails and the object is not touched.
	FAttributes* state = tree.getInstanceAttributes(name);
	if(!state)
		state = tree.getAttributes(name);
	return state && object->readAttributes(*state);
}

bool sameID(const FPresetList* list, const char16* id)
{
	return id && list->getID().compare(ConstString(id), kCaseSensitive) == 0;
}

} // namespace

FPresetPool& FPresetPool::instance()
{
	static FPresetPool* pool = new FPresetPool;
	return *pool;
}

FPresetPool::~FPresetPool()
{
	removeAll();
}

// The registered folder-backed lists are left alone, since the pool holds no reference to them.
void FPresetPool::removeAll()
{
	auto old = std::move(lists);
	lists.clear();
	for(FPresetList* list : old)
		list->release();
}

void FPresetPool::addLoadedCallback(Callback callback)
{
	if(callback)
		loadedCallbacks().push_back(callback);
}

// The ID alone decides: an existing list is returned whatever its kind, and ownFile matters only
// for a new one. With a plain list "Reverb" present, asking for "Reverb" with ownFile set gives
// the plain list.
FPresetList* FPresetPool::findOrCreateList(const char16* id, bool ownFile)
{
	if(!id)
		return nullptr;
	for(FPresetList* list : lists)
		if(sameID(list, id))
			return list;
	FPresetList* made = ownFile ? new FPresetListOwnFile(id) : new FPresetList(id);
	lists.push_back(made);
	return made;
}

FPresetList* FPresetPool::getPresetList(const char16* id, int32 kind, const FPath* folder)
{
	if(!id)
		return nullptr;
	if(kind < FPresetList::kFolder)
		return findOrCreateList(id, kind == FPresetList::kOwnFile);
	for(FFilePresetList* list : fileLists)
		if(sameID(list, id))
		{
			// A list handed out before gains a reference for this caller. A new one, made below,
			// already comes with the caller's reference and is not retained again.
			list->retainList();
			return list;
		}
	std::string base;
	if(folder)
	{
		FNPath given(*folder);
		base = given.getPosixText();
		// Strips trailing slashes but keeps a lone "/": "/data//" becomes "/data" and then
		// "/data/Presets".
		while(base.size() > 1 && base.back() == '/')
			base.pop_back();
		base += "/Presets";
	}
	else
		base = userPresetFolder();
	std::error_code error;
	fs::create_directories(base, error);
	FFilePresetList* made = new FFilePresetList(FNPath(base + "/" + presetPoolUtf8(String(id)), FPath::kFolder));
	fileLists.push_back(made);
	return made;
}

// Only looks; getPresetList would create the list when it is absent.
bool FPresetPool::hasPresetList(const char16* id, int32 kind) const
{
	if(kind >= FPresetList::kFolder)
		return std::any_of(fileLists.begin(), fileLists.end(), [&](const FFilePresetList* list) { return sameID(list, id); });
	return hasList(id);
}

bool FPresetPool::hasList(const char16* id) const
{
	return std::any_of(lists.begin(), lists.end(), [&](const FPresetList* list) { return sameID(list, id); });
}

// Removes the address from the registry and releases nothing.
void FPresetPool::forgetFileList(FFilePresetList* list)
{
	fileLists.erase(std::remove(fileLists.begin(), fileLists.end(), list), fileLists.end());
}

// takeItems empties the source up front, so each reference has to end up somewhere. A sub-list
// with a match in the target is merged into it, and its emptied shell is released; anything else
// is appended with its reference. Presets are not compared, so two of the same name both remain.
void FPresetPool::mergeList(FPresetList& target, FPresetList& source)
{
	for(FPresetItem* item : source.takeItems())
	{
		if(item->isList())
			if(FPresetList* existing = target.findSubList(static_cast<FPresetList*>(item)->getID().text16()))
			{
				mergeList(*existing, *static_cast<FPresetList*>(item));
				item->release();
				continue;
			}
		target.appendItem(item);
	}
}

// Own-file lists are left out here, because saveToFolder writes them separately.
bool FPresetPool::writeAttributes(FAttributes& attributes)
{
	for(FPresetList* list : lists)
		if(list->getKind() == FPresetList::kPlain)
			attributes.saveObjectShared("Lists", list, false);
	return true;
}

bool FPresetPool::readAttributes(FAttributes& attributes)
{
	for(;;)
	{
		IPtr<FPresetList> read(new FPresetList, false);
		if(!attributes.loadObjectFromSubList("Lists", read))
			break;
		// Merging takes the items out of the temporary list, so destroying that list does not
		// release them.
		if(FPresetList* target = findOrCreateList(read->getID().text16(), false))
			mergeList(*target, *read);
	}
	return true;
}

// Items are appended as they come, without the merging of sub-lists that readAttributes does.
// Objects that are not preset lists are released and skipped.
bool FPresetPool::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	int16 ownership = 0;
	int32 count = 0;
	if(!stream->readInt16(ownership) || !stream->readInt32(count) || count < 0)
		return false;
	for(int32 i = 0; i < count && archive.checkResult() == 0; i++)
	{
		CmObject* object = archive.readObject("CmObject");
		if(!object)
			continue;
		if(object->isTypeOf("FPresetList", true))
		{
			FPresetList* read = static_cast<FPresetList*>(object);
			FPresetList* target = findOrCreateList(read->getID().text16(), false);
			for(FPresetItem* item : read->takeItems())
				target->appendItem(item);
		}
		object->release();
	}
	return archive.checkResult() == 0;
}

bool FPresetPool::saveToFolder(const std::string& folder)
{
	// An empty pool leaves the files of an earlier save as they are.
	if(lists.empty())
		return true;
	std::error_code error;
	fs::create_directories(folder, error);
	{
		IPtr<FAttributes> tree(new FAttributes, false);
		tree->setObject("Pool", this, FAttributes::kBorrowed);
		FFilePresetList::writeXmlFile(folder + "/RAMPresets.xml", "Presets", *tree);
	}
	// An own-file list with the ID "Reverb" goes to "Reverb.pxml"; plain lists are already in the
	// pool file.
	for(FPresetList* list : lists)
	{
		if(list->getKind() != FPresetList::kOwnFile)
			continue;
		IPtr<FAttributes> tree(new FAttributes, false);
		tree->setObject("PresetList", list, FAttributes::kBorrowed);
		// Written whole or not at all.
		FFilePresetList::writeXmlFile(folder + "/" + presetPoolUtf8(list->getID()) + ".pxml", "Presets", *tree);
	}
	return true;
}

// The pool file counts as found once it exists, even if its content cannot be read, while a list
// file counts only after it has loaded. loadPresetPool relies on the result to decide whether to
// try the next source.
bool FPresetPool::loadFromFolder(const std::string& folder)
{
	bool found = false;
	std::error_code error;
	std::string poolFile = folder + "/RAMPresets.xml";
	if(fs::is_regular_file(poolFile, error))
	{
		found = true;
		IPtr<FAttributes> tree(new FAttributes, false);
		if(FFilePresetList::readXmlFile(poolFile, "Presets", *tree))
			loadState(*tree, "Pool", this);
	}
	if(!fs::is_directory(folder, error))
		return found;
	std::vector<std::string> listFiles;
	// Advanced with an error code: a listing that fails part way ends the walk, nothing throws.
	for(fs::directory_iterator at(folder, error), last; !error && at != last; at.increment(error))
	{
		const fs::directory_entry& entry = *at;
		std::error_code entryError;
		std::string name = entry.path().filename().string();
		size_t dot = name.rfind('.');
		// The extension is compared without case, so "Lead.PXML" is taken. The test for a dot must
		// come before the comparison, which starts at dot + 1.
		if(entry.is_regular_file(entryError) && dot != std::string::npos && ::strcasecmp(name.c_str() + dot + 1, "pxml") == 0)
			listFiles.push_back(entry.path().string());
	}
	// Directory order is unspecified. Sorting fixes the order in which files are merged, and with
	// it the order of lists and items.
	std::sort(listFiles.begin(), listFiles.end());
	for(const std::string& path : listFiles)
	{
		IPtr<FAttributes> tree(new FAttributes, false);
		if(!FFilePresetList::readXmlFile(path, "Presets", *tree))
			continue;
		IPtr<FPresetListOwnFile> read(new FPresetListOwnFile, false);
		if(!loadState(*tree, "PresetList", read))
			continue;
		if(FPresetList* target = findOrCreateList(read->getID().text16(), true))
			mergeList(*target, *read);
		found = true;
	}
	return found;
}

std::string FPresetPool::userPresetFolder()
{
	std::string base = System::getAppName().preferencesFolder;
	return base.empty() ? std::string() : base + "/Presets";
}

std::string FPresetPool::factoryPresetFolder()
{
	std::string base = System::getAppName().contentsFolder;
	return base.empty() ? std::string() : base + "/Presets";
}

void FPresetPool::loadPresetPool()
{
	FPresetPool& pool = instance();
	std::string user = userPresetFolder();
	std::string factory = factoryPresetFolder();
	std::error_code error;
	// Without a user folder the factory presets are copied there first, so the load below reads
	// the copy and later saves build on it.
	if(!user.empty() && !fs::is_directory(user, error) && !factory.empty() && fs::is_directory(factory, error))
	{
		fs::create_directories(user, error);
		fs::copy(factory, user, fs::copy_options::recursive, error);
	}
	// The second load runs only if the first found nothing, and the older binary file is tried
	// only if both did.
	if(!pool.loadFromFolder(user) && !pool.loadFromFolder(factory))
	{
		std::string older = System::getAppName().contentsFolder;
		if(!older.empty())
		{
			older += "/Presets2.bin";
			std::ifstream file(older, std::ios::binary);
			if(file)
			{
				std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
				file.close();
				IPtr<FMemoryStream> stream(new FMemoryStream, false);
				if(!data.empty())
					stream->writeRaw(data.data(), static_cast<int64>(data.size()));
				// Writing left the position at the end of the data, and the archive has to read
				// from the start.
				stream->rewind();
				{
					FNewArchive archive(stream, false);
					pool.read(archive);
				}
				// Read once, whether or not that succeeded.
				std::remove(older.c_str());
			}
		}
	}
	// Uses an index and asks for the size on each turn, because a callback may add another: that
	// can invalidate iterators, and the added one still runs in this loop. The callbacks run even
	// when nothing was loaded.
	for(size_t i = 0; i < loadedCallbacks().size(); i++)
		loadedCallbacks()[i]();
}

// Without a user folder nothing is saved; the factory folder is not used as a substitute.
void FPresetPool::savePresetPool()
{
	std::string user = userPresetFolder();
	if(!user.empty())
		instance().saveToFolder(user);
}

} // namespace Quillmark
