#include "archive/FArchive.h"
#include "base/CmArray.h"
#include "base/CmOrderedArray.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "base/FAttributeValue.h"
#include "files/FStream.h"

namespace Quillmark {

namespace {

// The position of key in a container: binary search in the sorted one, a walk in the other.
int32 searchIndex(CmOrderedArray* container, CmObject* key)
{
	return container->findIndex(key);
}

int32 searchIndex(CmArray* container, CmObject* key)
{
	return container->indexOf(key);
}

} // namespace

template <class Attribute, class Key, class Container>
FAttributeList<Attribute, Key, Container>::FAttributeList(const FAttributeList& other)
{
	if(!other.container)
		return;
	makeContainer();
	for(int32 i = 0; i < other.count(); i++)
	{
		Attribute* attribute = other.at(i);
		if(attribute && !(attribute->getFlags() & FAttributeValue::kNotCopied))
			container->add(static_cast<Attribute*>(attribute->clone()));
	}
}

template <class Attribute, class Key, class Container>
FAttributeList<Attribute, Key, Container>& FAttributeList<Attribute, Key, Container>::operator=(
    const FAttributeList& other)
{
	if(this == &other)
		return *this;
	if(!other.container)
	{
		releaseContainer();
		return *this;
	}
	if(container)
		container->removeAll();
	else if(other.count() > 0)
		makeContainer();
	for(int32 i = 0; i < other.count(); i++)
	{
		Attribute* attribute = other.at(i);
		if(attribute && !(attribute->getFlags() & FAttributeValue::kNotCopied))
			container->add(static_cast<Attribute*>(attribute->clone()));
	}
	return *this;
}

template <class Attribute, class Key, class Container>
FAttributeList<Attribute, Key, Container>::~FAttributeList()
{
	releaseContainer();
}

template <class Attribute, class Key, class Container>
void FAttributeList<Attribute, Key, Container>::releaseContainer()
{
	if(container)
	{
		Container* old = container;
		container = nullptr;
		old->release();
	}
}

template <class Attribute, class Key, class Container>
Container* FAttributeList<Attribute, Key, Container>::makeContainer()
{
	if(!container)
	{
		container = new Container(0, -1);
		container->setOwnership(1);
	}
	return container;
}

template <class Attribute, class Key, class Container>
int32 FAttributeList<Attribute, Key, Container>::count() const
{
	return container ? container->count() : 0;
}

template <class Attribute, class Key, class Container>
Attribute* FAttributeList<Attribute, Key, Container>::at(int32 index) const
{
	return container ? static_cast<Attribute*>(container->at(index)) : nullptr;
}

template <class Attribute, class Key, class Container>
int32 FAttributeList<Attribute, Key, Container>::indexOf(Key key) const
{
	if(!container)
		return -1;
	Attribute probe(key, typename Attribute::SearchKey{});
	return searchIndex(container, &probe);
}

template <class Attribute, class Key, class Container>
Attribute* FAttributeList<Attribute, Key, Container>::find(Key key) const
{
	int32 index = indexOf(key);
	return index >= 0 ? at(index) : nullptr;
}

template <class Attribute, class Key, class Container>
Attribute* FAttributeList<Attribute, Key, Container>::makeAttribute(Key key, uint32 listFlags)
{
	Attribute* attribute = new Attribute(key);
	uint16 marks = 0;
	if(listFlags & kMarkNotArchived)
		marks |= FAttributeValue::kNotArchived;
	if(listFlags & kMarkNotCopied)
		marks |= FAttributeValue::kNotCopied;
	if(listFlags & kMarkAlwaysFull)
		marks |= FAttributeValue::kAlwaysFull;
	attribute->setMarks(marks);
	return attribute;
}

template <class Attribute, class Key, class Container>
template <class Setter>
bool FAttributeList<Attribute, Key, Container>::setValue(Key key, uint32 listFlags, Setter setter)
{
	if(!(listFlags & kAlwaysAdd))
		if(Attribute* existing = find(key))
		{
			setter(existing);
			return true;
		}
	Attribute* attribute = makeAttribute(key, listFlags);
	makeContainer()->add(attribute);
	setter(attribute);
	return true;
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setInt(Key key, int64 value, uint32 listFlags)
{
	return setValue(key, listFlags, [&](Attribute* a) { a->setInt(value); });
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setFloat(Key key, double value, uint32 listFlags)
{
	return setValue(key, listFlags, [&](Attribute* a) { a->setFloat(value); });
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setString8(Key key, const char8* text, bool borrow, uint32 listFlags)
{
	return setValue(key, listFlags, [&](Attribute* a) { a->setString8(text, borrow); });
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setString16(Key key, const char16* text, bool borrow,
                                                            uint32 listFlags)
{
	return setValue(key, listFlags, [&](Attribute* a) { a->setString16(text, borrow); });
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setRawObject(Key key, void* pointer, uint32 listFlags)
{
	// Untyped pointers never reach an archive.
	return setValue(key, listFlags | kMarkNotArchived, [&](Attribute* a) { a->setRawObject(pointer); });
}

template <class Attribute, class Key, class Container>
uint16 FAttributeList<Attribute, Key, Container>::ownershipBits(int32 ownership)
{
	return ownership == 1 ? FAttributeValue::kAdopted : ownership == 2 ? FAttributeValue::kShared : 0;
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setObject(Key key, CmObject* object, int32 ownership,
                                                          uint32 listFlags)
{
	makeContainer();
	if(!(listFlags & kAlwaysAdd))
	{
		int32 index = indexOf(key);
		if(index >= 0)
		{
			if(object)
				at(index)->setObject(object, ownershipBits(ownership));
			else
				container->removeAt(index);
			return true;
		}
	}
	if(!object)
		return true;
	Attribute* attribute = makeAttribute(key, listFlags);
	attribute->setObject(object, ownershipBits(ownership));
	container->add(attribute);
	return true;
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setUnknown(Key key, FUnknown* object, int32 ownership,
                                                           uint32 listFlags)
{
	makeContainer();
	if(!(listFlags & kAlwaysAdd))
	{
		int32 index = indexOf(key);
		if(index >= 0)
		{
			if(object)
				at(index)->setUnknown(object, ownershipBits(ownership));
			else
				container->removeAt(index);
			return true;
		}
	}
	if(!object)
		return true;
	Attribute* attribute = makeAttribute(key, listFlags);
	attribute->setUnknown(object, ownershipBits(ownership));
	container->add(attribute);
	return true;
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::remove(Key key)
{
	int32 index = indexOf(key);
	if(index < 0)
		return false;
	return container->removeAt(index);
}

template <class Attribute, class Key, class Container>
void FAttributeList<Attribute, Key, Container>::removeAll()
{
	if(container)
		container->removeAll();
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::write(FArchive& archive) const
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	const uint16 skipped = FAttributeValue::kNotArchived | FAttributeValue::kRawPointer;
	int32 written = 0;
	for(int32 i = 0; i < count(); i++)
		if(!(at(i)->getFlags() & skipped))
			written++;
	stream->writeInt32(written);
	for(int32 i = 0; i < count(); i++)
	{
		Attribute* attribute = at(i);
		if(attribute->getFlags() & skipped)
			continue;
		if(!attribute->write(archive))
			return false;
	}
	return true;
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	int32 stored = 0;
	if(stream)
		stream->readInt32(stored);
	if(stored <= 0)
		return true;
	makeContainer()->removeAll();
	for(int32 i = 0; i < stored; i++)
	{
		Attribute* attribute = new Attribute;
		if(attribute->read(archive))
		{
			container->add(attribute);
			continue;
		}
		attribute->release();
		int32 result = archive.checkResult();
		if(result == FArchive::kAborted || result == FArchive::kValueUnreadable)
			return false;
		archive.resetResult();
	}
	return true;
}

// Point and rectangle attributes; the explicit instantiations below cover them.
namespace {

// The object of an object attribute, or of an interface attribute whose object is still alive.
CmObject* pointOrRectObject(FAttributeValue* attribute)
{
	if(!attribute)
		return nullptr;
	if(attribute->type() == FAttributeValue::kObject)
		return attribute->getObject();
	if(attribute->type() == FAttributeValue::kInterface)
		return CmObject::fromUnknown(attribute->getUnknown());
	return nullptr;
}

} // namespace

template <class Attribute, class Key, class Container>
Point* FAttributeList<Attribute, Key, Container>::getCmPoint(Key key) const
{
	CmObject* object = pointOrRectObject(find(key));
	if(!object || !object->isTypeOf(CmPoint::kClassName, true))
		return nullptr;
	return static_cast<CmPoint*>(object);
}

template <class Attribute, class Key, class Container>
Rect* FAttributeList<Attribute, Key, Container>::getCmRect(Key key) const
{
	CmObject* object = pointOrRectObject(find(key));
	if(!object || !object->isTypeOf(CmRect::kClassName, true))
		return nullptr;
	return static_cast<CmRect*>(object);
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setCmPoint(Key key, const Point& point, uint32 listFlags)
{
	return setObject(key, new CmPoint(point), 1, listFlags);
}

template <class Attribute, class Key, class Container>
bool FAttributeList<Attribute, Key, Container>::setCmRect(Key key, const Rect& rect, uint32 listFlags)
{
	return setObject(key, new CmRect(rect), 1, listFlags);
}

template class FAttributeList<FStringIDAttribute, const char8*, CmOrderedArray>;
template class FAttributeList<FStringIDAttribute, const char8*, CmArray>;

} // namespace Quillmark
