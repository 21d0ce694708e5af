/*
 * Keeps presets and sub-lists mixed in one ordered vector, in which the list owns one reference
 * per item. Presets and sub-lists are numbered separately, so an index goes through arrayIndexOf
 * before it touches the vector, and the typed getters then cast by what isList reports. Renaming,
 * replacing or removing a preset by index first asks whether it may be modified. The list is
 * stored either as attributes, with all its items, or in a binary archive form that holds
 * modifiable presets only. Both readers empty the list before they fill it.
 */
#include "components/FPresetList.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmContainer.h"
#include "files/FStream.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(FPresetList, CmObject)
SW_DEFINE_CLASS(FPresetListOwnFile, FPresetList)

namespace {

MetaClass olderListName(FPresetList::classRecord, "PPresetList");

} // namespace

FPresetList::FPresetList(const char16* text)
{
	setID(text);
	name = id;
}

// A deep copy: the items are cloned, so the two lists share none and each releases its own.
FPresetList::FPresetList(const FPresetList& other) : FPresetItem(other), id(other.id)
{
	for(FPresetItem* item : other.items)
		items.push_back(static_cast<FPresetItem*>(item->clone()));
}

FPresetList::~FPresetList()
{
	removeAll();
}

// The items are moved out before the first one is released, so code that runs during a release
// finds this list empty and not half cleared.
void FPresetList::removeAll()
{
	auto old = std::move(items);
	items.clear();
	for(FPresetItem* item : old)
		item->release();
}

std::vector<FPresetItem*> FPresetList::takeItems()
{
	auto taken = std::move(items);
	items.clear();
	return taken;
}

// Turns an index among one kind into a position in items, or -1. With preset A, sub-list S and
// preset B, index 1 among presets skips S and gives 2, while index 1 among sub-lists gives -1.
// When both kinds are asked for, the index is the position itself and only its range is checked.
int32 FPresetList::arrayIndexOf(int32 index, bool presets, bool subLists) const
{
	if(index < 0 || (!presets && !subLists))
		return -1;
	if(presets && subLists)
		return size_t(index) < items.size() ? index : -1;
	int32 seen = 0;
	for(size_t i = 0; i < items.size(); i++)
		if(items[i]->isList() == subLists)
			if(seen++ == index)
				return static_cast<int32>(i);
	return -1;
}

FPresetItem* FPresetList::getPresetAt(int32 index, bool presets, bool subLists) const
{
	int32 at = arrayIndexOf(index, presets, subLists);
	return at < 0 ? nullptr : items[size_t(at)];
}

// The cast relies on a rule used throughout this class: an item whose isList is false is an
// FPreset.
FPreset* FPresetList::getPreset(int32 index) const
{
	return static_cast<FPreset*>(getPresetAt(index, true, false));
}

// Recursion enters sub-lists even when they are not counted themselves: one preset beside a
// sub-list of two presets counts as 1 preset, or as 3 when recursive.
int32 FPresetList::countEntries(bool presets, bool subLists, bool recursive) const
{
	int32 count = 0;
	for(FPresetItem* item : items)
	{
		if(item->isList() ? subLists : presets)
			count++;
		if(recursive && item->isList())
			count += static_cast<FPresetList*>(item)->countEntries(presets, subLists, true);
	}
	return count;
}

// The item goes in front of the entry that has the index now: with preset A, sub-list S and preset
// B, preset index 1 puts it between S and B. An index without an entry, negative or past the end,
// appends.
void FPresetList::insertEntryAt(int32 index, FPresetItem* item, bool presets, bool subLists)
{
	if(!item)
		return;
	int32 at = arrayIndexOf(index, presets, subLists);
	if(at < 0)
		items.push_back(item);
	else
		items.insert(items.begin() + at, item);
}

// Finds the item by its address, not by compare, and gives up the list's reference to it. Direct
// entries are searched before sub-lists, and the search ends at the first hit.
bool FPresetList::removeEntry(FPresetItem* item, bool recursive)
{
	auto found = std::find(items.begin(), items.end(), item);
	if(found != items.end())
	{
		items.erase(found);
		item->release();
		return true;
	}
	if(recursive)
		for(FPresetItem* entry : items)
			if(entry->isList() && static_cast<FPresetList*>(entry)->removeEntry(item, true))
				return true;
	return false;
}

void FPresetList::removeEntries(bool presets, bool subLists)
{
	// Runs from the end, so that an erase shifts only entries already visited.
	for(size_t i = items.size(); i-- > 0;)
		if(items[i]->isList() ? subLists : presets)
		{
			FPresetItem* item = items[i];
			items.erase(items.begin() + static_cast<ptrdiff_t>(i));
			item->release();
		}
}

// Counts the entries of the item's kind in front of the first entry that compares equal. Without
// an equal entry the result is the number of entries of that kind; -1 is returned only for a null
// item.
int32 FPresetList::indexAmongKind(const FPresetItem* item) const
{
	if(!item)
		return -1;
	int32 count = 0;
	for(FPresetItem* entry : items)
	{
		if(entry->compare(item) == 0)
			return count;
		if(entry->isList() == item->isList())
			count++;
	}
	return count;
}

void FPresetList::sortItems()
{
	std::stable_sort(items.begin(), items.end(),
	                 [](const FPresetItem* a, const FPresetItem* b) { return a->compare(b) < 0; });
}

int32 FPresetList::countPresets(bool recursive)
{
	return countEntries(true, false, recursive);
}

const char16* FPresetList::getPresetName(int32 index)
{
	FPreset* preset = getPreset(index);
	return preset ? preset->getName().text16() : nullptr;
}

CmObject* FPresetList::getPresetObject(int32 index)
{
	FPreset* preset = getPreset(index);
	return preset ? preset->getObject() : nullptr;
}

bool FPresetList::renamePreset(int32 index, const char16* newName)
{
	FPreset* preset = getPreset(index);
	if(!preset || !preset->canModify())
		return false;
	preset->setName(newName);
	return true;
}

bool FPresetList::canModifyPreset(int32 index)
{
	FPreset* preset = getPreset(index);
	return preset && preset->canModify();
}

bool FPresetList::isPresetRenamed(int32 index)
{
	FPreset* preset = getPreset(index);
	return preset && preset->isRenamed();
}

void FPresetList::clearRenamed(int32 index)
{
	if(FPreset* preset = getPreset(index))
		preset->setFlags(preset->getFlags() & ~FPreset::kRenamed);
}

int32 FPresetList::addPreset(CmObject* object, const char16* presetName, bool canModify, int32 index)
{
	FPreset* preset = new FPreset(object, presetName);
	preset->setFlags(canModify ? FPreset::kCanModify : 0);
	if(index < 0)
	{
		// The preset goes to the end of the vector, but the result counts presets only: after one
		// preset and one sub-list the new one stands at position 2 and has index 1.
		items.push_back(preset);
		return countPresets(false) - 1;
	}
	insertEntryAt(index, preset, true, false);
	return index;
}

bool FPresetList::removePreset(int32 index)
{
	FPreset* preset = getPreset(index);
	if(!preset || !preset->canModify())
		return false;
	return removeEntry(preset, false);
}

bool FPresetList::replacePreset(int32 index, CmObject* object)
{
	FPreset* preset = getPreset(index);
	if(!preset || !preset->canModify())
		return false;
	// The preset already holds this object, so the reference that came with the call is one too
	// many and is released.
	if(object && object == preset->getObject())
		object->release();
	else
		preset->setObject(object);
	return true;
}

// The counterpart of removePreset: drops just the presets that may not be modified. Sub-lists and
// their contents stay.
bool FPresetList::removeFixedPresets()
{
	bool removed = false;
	for(size_t i = items.size(); i-- > 0;)
		if(!items[i]->isList() && !static_cast<FPreset*>(items[i])->canModify())
		{
			FPresetItem* item = items[i];
			items.erase(items.begin() + static_cast<ptrdiff_t>(i));
			item->release();
			removed = true;
		}
	return removed;
}

bool FPresetList::collectObjects(CmContainer& container)
{
	for(FPresetItem* item : items)
		if(!item->isList())
			if(CmObject* object = static_cast<FPreset*>(item)->getObject())
				container.add(object);
	return true;
}

int32 FPresetList::countSubLists()
{
	return countEntries(false, true, false);
}

FPresetList* FPresetList::getSubList(int32 index)
{
	return static_cast<FPresetList*>(getPresetAt(index, false, true));
}

// Compares names, not IDs, and respects case. Only direct sub-lists are searched, and the first
// match wins.
FPresetList* FPresetList::findSubList(const char16* text)
{
	if(!text)
		return nullptr;
	for(FPresetItem* item : items)
		if(item->isList() && item->getName().compare(ConstString(text), kCaseSensitive) == 0)
			return static_cast<FPresetList*>(item);
	return nullptr;
}

FPresetList* FPresetList::newSubList(const char16* text)
{
	FPresetList* list = new FPresetList(text);
	items.push_back(list);
	return list;
}

bool FPresetList::writeAttributes(FAttributes& attributes)
{
	attributes.setString("ID", id);
	attributes.setString("Name", name);
	for(FPresetItem* item : items)
		attributes.addToObjectList("Items", item, false);
	return true;
}

// The list is emptied before the ID is looked up, so a read that fails for want of an ID still
// loses the old items.
bool FPresetList::readAttributes(FAttributes& attributes)
{
	removeAll();
	String text;
	if(!attributes.getString("ID", text))
		return false;
	id = text;
	if(attributes.getString("Name", text))
		name = text;
	else
		name = id;
	int32 count = attributes.countListItems("Items");
	for(int32 i = 0; i < count; i++)
		if(CmObject* object = attributes.nextFromObjectList("Items"))
		{
			if(object->isTypeOf("FPresetItem", true))
				items.push_back(static_cast<FPresetItem*>(object));
			else
				object->release();
		}
	// Once "Items" gave something, the separate entries are not read. Otherwise presets are read
	// first and sub-lists second, so the presets stand in front of the sub-lists.
	if(!items.empty())
		return true;
	// A new preset is made for each attempt. The one that fails to load marks the end and is
	// released here, since it never entered items.
	for(;;)
	{
		FPreset* preset = new FPreset;
		if(!attributes.loadObjectFromSubList("Presets", preset))
		{
			preset->release();
			break;
		}
		items.push_back(preset);
	}
	for(;;)
	{
		FPresetList* list = new FPresetList;
		if(!attributes.loadObjectFromSubList("SubLists", list))
		{
			list->release();
			break;
		}
		items.push_back(list);
	}
	return true;
}

bool FPresetList::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	archive.writeString16(id.text16(), id.length());
	// The count is written ahead of the presets, so they are gathered first. Fixed presets and
	// sub-lists do not get into this form.
	std::vector<FPreset*> modifiable;
	for(FPresetItem* item : items)
		if(!item->isList() && static_cast<FPreset*>(item)->canModify())
			modifiable.push_back(static_cast<FPreset*>(item));
	stream->writeInt16(1);
	stream->writeInt32(static_cast<int32>(modifiable.size()));
	for(FPreset* preset : modifiable)
		archive.writeObject(preset);
	return archive.checkResult() == 0;
}

// The ID also becomes the name, because this form stores no name of its own. After a failure part
// way, the items read so far stay in the list.
bool FPresetList::read(FArchive& archive)
{
	removeAll();
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	std::u16string text;
	if(!archive.readString16(text))
		return false;
	id = text.c_str();
	name = id;
	int16 ownership = 0;
	int32 count = 0;
	if(!stream->readInt16(ownership) || !stream->readInt32(count) || count < 0)
		return false;
	// An item that is this list, or a list or preset that holds it while it reads, is left out:
	// the two would hold each other.
	CmContainer::ReadScope reading(this);
	for(int32 i = 0; i < count && archive.checkResult() == 0; i++)
		if(CmObject* object = archive.readObject("CmObject"))
		{
			if(object->isTypeOf("FPresetItem", true) && !CmContainer::ReadScope::isReading(object))
				items.push_back(static_cast<FPresetItem*>(object));
			else
				object->release();
		}
	return archive.checkResult() == 0;
}

} // namespace Quillmark
