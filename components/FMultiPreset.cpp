#include "components/FMultiPreset.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "components/FPresetPointer.h"
#include "files/FStream.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(FMultiPreset, CmObject)

FMultiPreset::FMultiPreset(const FMultiPreset& other) : CmObject(other), copy(true)
{
	for(size_t i = 0; i < other.items.size(); i++)
		if(CmObject* preset = other.presetOf(i))
			items.push_back(preset->clone());
}

FMultiPreset::~FMultiPreset()
{
	for(CmObject* item : items)
		item->release();
}

CmObject* FMultiPreset::presetOf(size_t index) const
{
	if(index >= items.size())
		return nullptr;
	return copy ? items[index] : static_cast<FPresetPointer*>(items[index])->getObject();
}

void FMultiPreset::append(CmObject* object)
{
	if(copy)
	{
		object->addRef();
		items.push_back(object);
	}
	else
		items.push_back(new FPresetPointer(object, this));
}

void FMultiPreset::addPreset(CmObject* object)
{
	if(!object)
		return;
	items.push_back(new FPresetPointer(object, this));
	object->release();
}

CmObject* FMultiPreset::getPresetAt(int32 index) const
{
	return index < 0 ? nullptr : presetOf(size_t(index));
}

void FMultiPreset::replacePresetAt(int32 index, CmObject* newObject)
{
	if(index < 0 || size_t(index) >= items.size())
		return;
	if(copy)
	{
		items[size_t(index)]->release();
		items[size_t(index)] = newObject;
	}
	else
	{
		CmObject* old = presetOf(size_t(index));
		if(old && old->isTypeOf("FMultiPreset", true))
			static_cast<FMultiPreset*>(old)->replaceWith(newObject, nullptr);
		else
			FPresetPointerList::instance().replaceObject(old, newObject, nullptr);
		if(newObject)
			newObject->release();
	}
	changed(1);
}

void FMultiPreset::replaceWith(CmObject* other, CmObject* exceptOwner)
{
	if(!other || copy || !other->isTypeOf("FMultiPreset", true))
		return;
	FMultiPreset* source = static_cast<FMultiPreset*>(other);
	if(source->items.size() != items.size())
		return;
	for(size_t i = 0; i < items.size(); i++)
	{
		CmObject* replacement = source->presetOf(i);
		CmObject* old = presetOf(i);
		if(old && old->isTypeOf("FMultiPreset", true))
			static_cast<FMultiPreset*>(old)->replaceWith(replacement, this);
		else
			FPresetPointerList::instance().replaceObject(old, replacement, this);
	}
	for(FPresetPointer* pointer : FPresetPointerList::instance().pointersTo(this, exceptOwner))
		pointer->getOwner()->update(this, 1);
}

bool FMultiPreset::getChangedObjects(std::vector<CmObject*>& out) const
{
	out.insert(out.end(), changedObjects.begin(), changedObjects.end());
	return !changedObjects.empty();
}

bool FMultiPreset::isEqual(const CmObject* other) const
{
	if(other == this)
		return true;
	if(!other || std::string(other->isA()) != isA())
		return false;
	const FMultiPreset* theirs = static_cast<const FMultiPreset*>(other);
	if(theirs->items.size() != items.size())
		return false;
	for(size_t i = 0; i < items.size(); i++)
	{
		CmObject* mine = presetOf(i);
		CmObject* their = theirs->presetOf(i);
		if(mine != their && (!mine || !their || !mine->isEqual(their)))
			return false;
	}
	return true;
}

void FMultiPreset::update(CmObject* changedObject, int32 message)
{
	if(changedObject && std::find(changedObjects.begin(), changedObjects.end(), changedObject) == changedObjects.end())
		changedObjects.push_back(changedObject);
	deferUpdate(1);
}

void FMultiPreset::updateDone(int32 message)
{
	changedObjects.clear();
	CmObject::updateDone(message);
}

bool FMultiPreset::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("IsCopy", copy ? 1 : 0);
	for(size_t i = 0; i < items.size(); i++)
		if(CmObject* preset = presetOf(i))
			attributes.addToObjectList("Objects", preset, false);
	return true;
}

bool FMultiPreset::readAttributes(FAttributes& attributes)
{
	int64 isCopy = 0;
	if(!attributes.getInt64("IsCopy", isCopy))
		return false;
	copy = isCopy != 0;
	int32 count = attributes.countListItems("Objects");
	for(int32 i = 0; i < count; i++)
		if(CmObject* object = attributes.nextFromObjectList("Objects"))
		{
			append(object);
			object->release();
		}
	return true;
}

bool FMultiPreset::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	stream->writeBool(copy);
	stream->writeInt32(static_cast<int32>(items.size()));
	for(size_t i = 0; i < items.size(); i++)
		archive.writeObject(presetOf(i));
	return archive.checkResult() == 0;
}

bool FMultiPreset::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	bool isCopy = false;
	int32 count = 0;
	if(!stream->readBool(isCopy) || !stream->readInt32(count) || count < 0)
		return false;
	copy = isCopy;
	for(int32 i = 0; i < count && archive.checkResult() == 0; i++)
		if(CmObject* object = archive.readObject("CmObject"))
		{
			append(object);
			object->release();
		}
	return archive.checkResult() == 0;
}

} // namespace Quillmark
