/*
 * Keeps objects in ascending compare order in a slot array, where itemCount slots are in use and
 * size is the capacity. add finds the place by binary search, and lookups search the same way, so
 * a changed sort key calls for sort before the next search. compare leads to a candidate position;
 * the two removals by object then scan onward for the exact match.
 */
#include "base/CmOrderedArray.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(CmOrderedArray, CmContainer)

CmOrderedArray::CmOrderedArray(int32 initialCapacity, int32 growStep) : CmSlotArray(initialCapacity, growStep)
{
}

CmOrderedArray::CmOrderedArray(const CmOrderedArray& other) : CmSlotArray(other)
{
	copyFrom(other);
}

CmOrderedArray::CmOrderedArray(const CmContainer& other) : CmSlotArray(other)
{
	copyFrom(other);
}

CmOrderedArray& CmOrderedArray::operator=(const CmOrderedArray& other)
{
	CmSlotArray::operator=(other);
	return *this;
}

CmOrderedArray::~CmOrderedArray() = default;

int32 CmOrderedArray::insertPosition(CmObject* object) const
{
	// Both ends are tested first, which also covers the empty array and makes ascending input
	// cheap.
	if(itemCount == 0 || object->compare(items[0]) < 0)
		return 0;
	if(object->compare(items[itemCount - 1]) >= 0)
		return itemCount;
	int32 low = 0;
	int32 high = itemCount - 1;
	int32 mid = (itemCount - 1) / 2;
	while(low <= high)
	{
		int32 order = items[mid]->compare(object);
		if(order == 0)
			break;
		if(order < 0)
			low = mid + 1;
		else
			high = mid - 1;
		mid = (low + high) / 2;
	}
	mid = std::max(mid, 0);
	// Steps past equal elements, so a newcomer goes behind them: 20 into 10, 20, 20, 30 meets the
	// 20 at index 1 and moves on to 3. If no equal was met, this steps past the last smaller
	// element.
	while(mid < itemCount && object->compare(items[mid]) >= 0)
		mid++;
	return mid;
}

bool CmOrderedArray::add(CmObject* object)
{
	if(!object)
		return false;
	if(itemCount >= size && !grow())
		return false;
	int32 position = insertPosition(object);
	// The ranges overlap, so memmove is needed. With four items and position 3, one pointer moves
	// up.
	std::memmove(items + position + 1, items + position, sizeof(CmObject*) * static_cast<size_t>(itemCount - position));
	items[position] = object;
	itemCount++;
	retainObject(object);
	return true;
}

int32 CmOrderedArray::firstOfEqualRun(CmObject* object) const
{
	int32 low = 0;
	int32 high = itemCount - 1;
	while(low <= high)
	{
		int32 mid = (low + high) / 2;
		int32 order = items[mid]->compare(object);
		if(order == 0)
		{
			// The search may hit the middle of an equal run; callers that scan forward need its
			// start.
			while(mid > 0 && items[mid - 1]->compare(object) == 0)
				mid--;
			return mid;
		}
		if(order < 0)
			low = mid + 1;
		else
			high = mid - 1;
	}
	return -1;
}

int32 CmOrderedArray::findIndex(CmObject* object) const
{
	if(!object || itemCount == 0)
		return -1;
	// One or two items are checked by isEqual, without relying on the order.
	if(itemCount <= 2)
	{
		for(int32 i = 0; i < itemCount; i++)
			if(items[i]->isEqual(object))
				return i;
		return -1;
	}
	return firstOfEqualRun(object);
}

CmObject* CmOrderedArray::find(CmObject* object) const
{
	int32 index = findIndex(object);
	return index >= 0 ? items[index] : nullptr;
}

bool CmOrderedArray::remove(CmObject* object)
{
	int32 start = findIndex(object);
	if(start < 0)
		return false;
	// Elements that compare as 0 need not be equal by isEqual, so the scan goes on from the start
	// of the run.
	for(int32 i = start; i < itemCount; i++)
		if(items[i]->isEqual(object))
			return removeAt(i);
	return false;
}

bool CmOrderedArray::removeObject(CmObject* object)
{
	int32 start = findIndex(object);
	if(start < 0)
		return false;
	for(int32 i = start; i < itemCount; i++)
		if(items[i] == object)
			return removeAt(i);
	return false;
}

bool CmOrderedArray::remove(CmIterator& iterator)
{
	int32 index = indexOf(iterator);
	return index >= 0 && removeAt(index);
}

int32 CmOrderedArray::indexOf(CmIterator& iterator) const
{
	if(itemCount == 0)
		return -1;
	CmObject* object = iterator.current();
	if(!object)
		return -1;
	for(int32 i = 0; i < itemCount; i++)
		if(items[i] == object)
			return i;
	return -1;
}

int32 CmOrderedArray::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	for(int32 i = 0; i < itemCount; i++)
		if(items[i]->isEqual(object))
			matches++;
	return matches;
}

CmIterator* CmOrderedArray::newIterator() const
{
	return new CmOrderedArrayIterator(*this);
}

void CmOrderedArray::sort()
{
	// Only pointers move, so reference counts stay as they are. std::sort is not stable: equal
	// elements may change places.
	std::sort(items, items + itemCount, [](CmObject* a, CmObject* b) { return a->compare(b) < 0; });
}

} // namespace Quillmark
