/*
 * Lets owners hold counted references to preset objects and hear when those objects change. A
 * process-wide list records the pointers and depends on the objects they point at; a change
 * arrives at the list's update, which passes it on to the owners. Registering and unregistering
 * raise changeCount, and the loops that call into other code watch it to notice that the vector
 * may have changed under them.
 */
#include "components/FPresetPointer.h"

#include "archive/FAttributes.h"
#include "components/FMultiPreset.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(FPresetPointer, CmObject)

FPresetPointer::FPresetPointer(CmObject* object, CmObject* owner) : owner(owner)
{
	setObject(object);
}

// Unregistering comes first, because it reads the object to decide whether the list must stop
// depending on it.
FPresetPointer::~FPresetPointer()
{
	FPresetPointerList::instance().unregisterPointer(this);
	if(object)
		object->release();
	object = nullptr;
}

void FPresetPointer::setObject(CmObject* newObject)
{
	if(newObject == object)
		return;
	FPresetPointerList& list = FPresetPointerList::instance();
	if(!object)
	{
		// Set before the call, because registerPointer reads the object to depend on it.
		object = newObject;
		list.registerPointer(this);
		object->addRef();
		return;
	}
	if(!newObject)
	{
		list.unregisterPointer(this);
		object->release();
		object = nullptr;
		return;
	}
	CmObject* old = object;
	// The dependency belongs to the list, not to one pointer: with two pointers at the old object,
	// moving the first keeps it and moving the second ends it.
	if(!list.isPointedAtByOther(old, this))
		list.stopDepending(old);
	old->release();
	object = newObject;
	object->addRef();
	// A pointer emptied by replaceObject is still listed; one that is not becomes listed.
	if(!list.isListed(this))
		list.registerPointer(this);
	else if(!list.isPointedAtByOther(object, this))
		list.depend(object);
}

// The owner is set here on its own, because setObject returns at once when the object stays the
// same.
void FPresetPointer::reset(CmObject* newObject, CmObject* newOwner)
{
	owner = newOwner;
	setObject(newObject);
}

void FPresetPointer::replaceTarget(CmObject* newObject, CmObject* exceptOwner)
{
	if(object && object->isTypeOf("FMultiPreset", true))
		static_cast<FMultiPreset*>(object)->replaceWith(newObject, exceptOwner);
	else
		FPresetPointerList::instance().replaceObject(object, newObject, exceptOwner);
}

bool FPresetPointer::writeAttributes(FAttributes& attributes)
{
	if(object)
		attributes.setObject("Preset", object, FAttributes::kShared);
	return true;
}

// Without a stored "Preset" the present target stays. setObject adds its own reference, so the one
// from getObject is given back.
bool FPresetPointer::readAttributes(FAttributes& attributes)
{
	if(CmObject* read = attributes.getObject("Preset"))
	{
		setObject(read);
		read->release();
	}
	return true;
}

FPresetPointerList& FPresetPointerList::instance()
{
	// Never destroyed: pointers held by other static objects unregister at process exit.
	static FPresetPointerList* list = new FPresetPointerList;
	return *list;
}

bool FPresetPointerList::isListed(const FPresetPointer* pointer) const
{
	return std::find(pointers.begin(), pointers.end(), pointer) != pointers.end();
}

bool FPresetPointerList::isPointedAtByOther(const CmObject* object, const FPresetPointer* except) const
{
	for(const FPresetPointer* pointer : pointers)
		if(pointer != except && pointer->object == object)
			return true;
	return false;
}

int32 FPresetPointerList::countPointersTo(const CmObject* object) const
{
	return static_cast<int32>(std::count_if(pointers.begin(), pointers.end(),
	                                        [&](const FPresetPointer* pointer) { return pointer->object == object; }));
}

// Leaves out pointers without an owner, which countPointersTo does count.
std::vector<FPresetPointer*> FPresetPointerList::pointersTo(const CmObject* object, const CmObject* exceptOwner) const
{
	std::vector<FPresetPointer*> found;
	for(FPresetPointer* pointer : pointers)
		if(pointer->object == object && pointer->owner && pointer->owner != exceptOwner)
			found.push_back(pointer);
	return found;
}

void FPresetPointerList::depend(CmObject* object)
{
	if(object)
		object->addDependent(static_cast<IDependent*>(this));
}

void FPresetPointerList::stopDepending(CmObject* object)
{
	if(object)
		object->removeDependent(static_cast<IDependent*>(this));
}

void FPresetPointerList::registerPointer(FPresetPointer* pointer)
{
	if(!pointer)
		return;
	changeCount++;
	if(pointer->object && !isPointedAtByOther(pointer->object, pointer))
		depend(pointer->object);
	if(!isListed(pointer))
		pointers.push_back(pointer);
}

void FPresetPointerList::unregisterPointer(FPresetPointer* pointer)
{
	changeCount++;
	auto found = std::find(pointers.begin(), pointers.end(), pointer);
	if(found == pointers.end())
		return;
	pointers.erase(found);
	// Asked after the erase, when the other listed pointers decide. The pointer must still hold
	// its object at this time.
	if(pointer->object && !isPointedAtByOther(pointer->object, pointer))
		stopDepending(pointer->object);
}

// Works in two passes: pointers are moved first, each trading a reference to the old object for
// one to the new, and owners are told afterwards. With three pointers owned by X, by Y and by
// nobody, and X as the exception, all three are moved and only Y is told.
void FPresetPointerList::replaceObject(CmObject* oldObject, CmObject* newObject, CmObject* exceptOwner)
{
	std::vector<FPresetPointer*> remembered;
	if(oldObject)
	{
		stopDepending(oldObject);
		int32 start = changeCount;
		// A release can run code that lists or unlists pointers. The position i may then no longer
		// fit, so the loop ends.
		for(size_t i = 0; i < pointers.size() && changeCount == start; i++)
		{
			FPresetPointer* pointer = pointers[i];
			if(pointer->object != oldObject)
				continue;
			pointer->object = newObject;
			if(newObject)
				newObject->addRef();
			oldObject->release();
			if(pointer->owner && pointer->owner != exceptOwner)
				remembered.push_back(pointer);
		}
	}
	if(!newObject)
		return;
	int32 start = changeCount;
	// These are bare addresses. Once changeCount moves, one of them may belong to a destroyed
	// pointer, so no more are used.
	for(FPresetPointer* pointer : remembered)
	{
		if(changeCount != start)
			break;
		pointer->owner->update(newObject, 1);
	}
	depend(newObject);
}

// An owner that registers or unregisters a pointer during its update ends the walk, and owners
// further down the list are not told of this change.
void FPresetPointerList::update(CmObject* changedObject, int32 message)
{
	int32 start = changeCount;
	for(size_t i = 0; i < pointers.size() && changeCount == start; i++)
	{
		FPresetPointer* pointer = pointers[i];
		if(pointer->object == changedObject && pointer->owner)
			pointer->owner->update(changedObject, message);
	}
}

} // namespace Quillmark
