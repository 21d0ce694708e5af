#include "base/CmArray.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "files/FStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(CmArray, CmContainer)
SW_DEFINE_CLASS(CmAssociation, CmObject)

CmArray::CmArray(int32 initialCapacity, int32 growStep) : CmSlotArray(initialCapacity, growStep)
{
}

CmArray::CmArray(const CmArray& other) : CmSlotArray(other)
{
	copyFrom(other);
}

CmArray::CmArray(const CmContainer& other) : CmSlotArray(other)
{
	copyFrom(other);
}

CmArray& CmArray::operator=(const CmArray& other)
{
	CmSlotArray::operator=(other);
	return *this;
}

CmArray::~CmArray() = default;

bool CmArray::add(CmObject* object)
{
	if(!object)
		return false;
	if(itemCount >= size && !grow())
		return false;
	items[itemCount++] = object;
	retainObject(object);
	return true;
}

bool CmArray::remove(CmObject* object)
{
	if(!object || itemCount == 0)
		return false;
	int32 position = positionOf(object);
	return position >= 0 && removeAt(position);
}

bool CmArray::remove(CmIterator& iterator)
{
	if(itemCount == 0)
		return false;
	CmObject* element = iterator.current();
	if(!element)
		return false;
	int32 position = positionOf(element);
	return position >= 0 && removeAt(position);
}

CmObject* CmArray::find(CmObject* object) const
{
	int32 index = indexOfEqual(object);
	return index >= 0 ? items[index] : nullptr;
}

bool CmArray::containsEqual(CmObject* object) const
{
	return indexOfEqual(object) >= 0;
}

int32 CmArray::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	for(int32 i = 0; i < itemCount; i++)
		if(items[i]->isEqual(object))
			matches++;
	return matches;
}

CmIterator* CmArray::newIterator() const
{
	return new CmArrayIterator(*this);
}

CmObject* CmArray::clone() const
{
	return new CmArray(*this);
}

bool CmArray::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	stream->writeInt32(growStep < 0 ? 10 : growStep);
	return CmContainer::write(archive);
}

bool CmArray::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	int32 step = 0;
	if(!stream->readInt32(step))
		step = 0;
	// Doubling arrays are stored as 10; every array stored with 10 comes back doubling.
	step = step == 10 ? -1 : step;
	// The stored step is only trusted once the elements are in: while they arrive the array
	// doubles, so a file cannot make it reserve more than twice what it really delivers.
	growStep = -1;
	bool result = CmContainer::read(archive);
	growStep = step;
	return result;
}

bool CmArray::insertAt(int32 index, CmObject* object)
{
	if(!object || index < 0 || index > itemCount)
		return false;
	if(itemCount >= size && !grow())
		return false;
	std::memmove(items + index + 1, items + index, sizeof(CmObject*) * static_cast<size_t>(itemCount - index));
	items[index] = object;
	itemCount++;
	retainObject(object);
	return true;
}

bool CmArray::replaceAt(int32 index, CmObject* object)
{
	if(!object || index < 0 || index >= itemCount)
		return false;
	CmObject* old = items[index];
	items[index] = object;
	retainObject(object);
	releaseObject(old);
	return true;
}

bool CmArray::swap(int32 i, int32 j)
{
	if(i < 0 || i >= itemCount || j < 0 || j >= itemCount)
		return false;
	std::swap(items[i], items[j]);
	return true;
}

int32 CmArray::indexOfEqual(CmObject* object) const
{
	if(!object)
		return -1;
	for(int32 i = 0; i < itemCount; i++)
		if(items[i]->isEqual(object))
			return i;
	return -1;
}

int32 CmArray::positionOf(CmObject* object) const
{
	if(!object)
		return -1;
	for(int32 i = 0; i < itemCount; i++)
		if(items[i] == object)
			return i;
	return -1;
}

int32 CmArray::positionOfCurrent(CmIterator& iterator) const
{
	if(itemCount == 0)
		return -1;
	return positionOf(iterator.current());
}

bool CmArray::insertBeforeEqual(CmObject* reference, CmObject* object)
{
	int32 index = indexOfEqual(reference);
	return index >= 0 && insertAt(index, object);
}

void CmArray::sort()
{
	std::sort(items, items + itemCount, [](CmObject* a, CmObject* b) { return a->compare(b) < 0; });
}

bool CmArray::appendAll(const CmContainer& other)
{
	int32 needed = itemCount + other.count();
	if(size < needed)
		reallocate(needed);
	std::unique_ptr<CmIterator> iterator(other.newIterator());
	while(iterator && !iterator->done())
		add(iterator->next());
	return true;
}

bool CmArray::insertSorted(CmObject* object)
{
	if(!object)
		return false;
	if(itemCount == 0)
		return add(object);
	return insertAt(findInsertPosition(object, 0, -1), object);
}

int32 CmArray::findInsertPosition(CmObject* object, int32 low, int32 high) const
{
	if(!object)
		return -1;
	if(itemCount == 0)
		return 0;
	if(!(high > 0 && high < itemCount))
		high = itemCount - 1;
	if(high == itemCount - 1 && object->compare(items[itemCount - 1]) >= 0)
		return itemCount;
	if(low == 0 && object->compare(items[0]) <= 0)
		return 0;
	low = std::clamp(low, 0, itemCount - 1);
	int32 mid = low;
	while(low <= high)
	{
		mid = static_cast<int32>(static_cast<uint32>(low + high) >> 1);
		int32 order = object->compare(items[mid]);
		if(order == 0)
			break;
		if(order > 0)
			low = mid + 1;
		else
			high = mid - 1;
	}
	while(mid < itemCount && object->compare(items[mid]) >= 0)
		mid++;
	return mid;
}

bool CmArray::mergeSorted(const CmContainer& sorted)
{
	std::vector<CmObject*> incoming;
	{
		std::unique_ptr<CmIterator> iterator(sorted.newIterator());
		while(iterator && !iterator->done())
			if(CmObject* element = iterator->next())
				incoming.push_back(element);
	}
	const int32 n = static_cast<int32>(incoming.size());
	if(n == 0)
		return true;
	if(size < itemCount + n)
		reallocate(itemCount + n);

	if(itemCount == 0 || incoming.front()->compare(items[itemCount - 1]) >= 0)
	{
		std::copy(incoming.begin(), incoming.end(), items + itemCount);
	}
	else if(incoming.back()->compare(items[0]) <= 0)
	{
		std::memmove(items + n, items, sizeof(CmObject*) * static_cast<size_t>(itemCount));
		std::copy(incoming.begin(), incoming.end(), items);
	}
	else
	{
		// Where each incoming element goes among the present ones; the positions only grow, so
		// each search starts where the one before ended.
		std::vector<int32> positions(static_cast<size_t>(n));
		int32 low = 0;
		for(int32 j = 0; j < n; j++)
		{
			low = std::max(low, findInsertPosition(incoming[static_cast<size_t>(j)], low, -1));
			positions[static_cast<size_t>(j)] = low;
		}
		int32 i = itemCount - 1;
		int32 destination = itemCount + n - 1;
		for(int32 j = n - 1; j >= 0;)
		{
			if(i >= 0 && i >= positions[static_cast<size_t>(j)])
				items[destination--] = items[i--];
			else
				items[destination--] = incoming[static_cast<size_t>(j--)];
		}
	}
	itemCount += n;
	for(CmObject* element : incoming)
		retainObject(element);
	return true;
}

CmObject* CmArrayIterator::next()
{
	if(done())
		return nullptr;
	return array.at(index++);
}

CmObject* CmArrayIterator::previous()
{
	if(done())
		return nullptr;
	return array.at(index--);
}

CmObject* CmArrayIterator::skip(int32 n)
{
	index += n;
	return current();
}

CmObject* CmArrayIterator::back(int32 n)
{
	index -= n;
	return current();
}

CmAssociation::CmAssociation(const CmAssociation& other)
: CmObject(other),
  key(other.key ? other.key->clone() : nullptr),
  value(other.value ? other.value->clone() : nullptr)
{
}

CmAssociation::~CmAssociation()
{
	for(CmObject* part : {heldKey, heldValue})
		if(part)
			part->release();
}

bool CmAssociation::releaseHeldValue()
{
	if(!holdsValue())
		return false;
	heldValue->release();
	heldValue = nullptr;
	return true;
}

CmAssociation& CmAssociation::operator=(const CmAssociation& other)
{
	if(this != &other)
	{
		key = other.key ? other.key->clone() : nullptr;
		value = other.value ? other.value->clone() : nullptr;
	}
	return *this;
}

bool CmAssociation::isEqual(const CmObject* other) const
{
	if(!other || !key || !other->isTypeOf(kClassName, true))
		return false;
	return key->isEqual(static_cast<const CmAssociation*>(other)->key);
}

int32 CmAssociation::compare(const CmObject* other) const
{
	if(!other || !key || !other->isTypeOf(kClassName, true))
		return -1;
	return key->compare(static_cast<const CmAssociation*>(other)->key);
}

uint32 CmAssociation::hash(uint32 size) const
{
	return key ? key->hash(size) : CmObject::hash(size);
}

bool CmAssociation::write(FArchive& archive)
{
	bool keyWritten = archive.writeObject(key, true);
	bool valueWritten = archive.writeObject(value, true);
	return keyWritten && valueWritten;
}

bool CmAssociation::read(FArchive& archive)
{
	// A part that is this association, or a container or association that holds it while it
	// reads, would hold its holder.
	CmContainer::ReadScope reading(this);
	auto readPart = [&archive]() -> CmObject* {
		CmObject* part = archive.readObject("CmObject", true);
		if(part && CmContainer::ReadScope::isReading(part))
		{
			part->release();
			return nullptr;
		}
		return part;
	};
	key = heldKey = readPart();
	value = heldValue = readPart();
	return key && value;
}

bool CmAssociation::writeAttributes(FAttributes& attributes)
{
	attributes.setObjectOptional("Key", key, FAttributes::kBorrowed);
	attributes.setObjectOptional("Obj", value, FAttributes::kBorrowed);
	return true;
}

bool CmAssociation::readAttributes(FAttributes& attributes)
{
	key = heldKey = attributes.getObject("Key");
	value = heldValue = attributes.getObject("Obj");
	return true;
}

} // namespace Quillmark
