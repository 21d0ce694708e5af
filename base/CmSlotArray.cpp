#include "base/CmSlotArray.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Quillmark {

CmSlotArray::CmSlotArray(int32 initialCapacity, int32 growStep) : growStep(growStep)
{
	if(initialCapacity > 0)
		reallocate(initialCapacity);
}

CmSlotArray::CmSlotArray(const CmSlotArray& other) : CmContainer(other), growStep(other.growStep)
{
	if(other.size > 0)
		reallocate(other.size);
}

CmSlotArray::CmSlotArray(const CmContainer& other) : growStep(10)
{
	if(int32 n = other.count(); n > 0)
		reallocate(n);
}

CmSlotArray& CmSlotArray::operator=(const CmSlotArray& other)
{
	if(this == &other)
		return *this;
	removeAll();
	delete[] items;
	items = nullptr;
	size = 0;
	growStep = other.growStep;
	if(other.size > 0)
		reallocate(other.size);
	copyFrom(other);
	return *this;
}

CmSlotArray::~CmSlotArray()
{
	for(int32 i = 0; i < itemCount; i++)
		releaseObject(items[i]);
	delete[] items;
}

void CmSlotArray::reallocate(int32 capacity)
{
	auto* fresh = new CmObject*[static_cast<size_t>(capacity)]();
	int32 kept = std::min(itemCount, capacity);
	if(kept > 0)
		std::memcpy(fresh, items, sizeof(CmObject*) * static_cast<size_t>(kept));
	delete[] items;
	items = fresh;
	size = capacity;
}

bool CmSlotArray::grow()
{
	// Negative steps other than -1 are taken as doubling.
	int32 capacity;
	if(growStep == 0)
		return false;
	if(growStep < 0)
	{
		if(size > INT_MAX / 2)
			return false;
		capacity = size <= 0 ? 10 : size * 2;
	}
	else
	{
		if(size > INT_MAX - growStep)
			return false;
		capacity = size + growStep;
	}
	reallocate(capacity);
	return true;
}

bool CmSlotArray::removeAt(int32 index)
{
	if(index < 0 || index >= itemCount)
		return false;
	CmObject* element = items[index];
	std::memmove(items + index, items + index + 1, sizeof(CmObject*) * static_cast<size_t>(itemCount - index - 1));
	items[--itemCount] = nullptr;
	releaseObject(element);
	return true;
}

void CmSlotArray::removeAll()
{
	// Emptied first, so that elements going away meanwhile find a consistent array.
	int32 n = itemCount;
	itemCount = 0;
	for(int32 i = 0; i < n; i++)
	{
		CmObject* element = items[i];
		items[i] = nullptr;
		releaseObject(element);
	}
}

bool CmSlotArray::setCapacity(int32 capacity)
{
	if(capacity <= 0)
	{
		removeAll();
		delete[] items;
		items = nullptr;
		size = 0;
		return true;
	}
	while(itemCount > capacity)
	{
		CmObject* element = items[--itemCount];
		items[itemCount] = nullptr;
		releaseObject(element);
	}
	reallocate(capacity);
	return true;
}

} // namespace Quillmark
