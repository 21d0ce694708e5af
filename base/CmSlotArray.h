#pragma once
// The slot storage shared by the object arrays: a block of element pointers that grows by a
// step, holds one reference per element and releases them when they leave.

#include "base/CmContainer.h"

namespace Quillmark {

class CmSlotArray : public CmContainer
{
public:
	int32 count() const override { return itemCount; }
	bool isEmpty() const override { return itemCount == 0; }
	CmObject* at(int32 index) const override
	{
		return index >= 0 && index < itemCount ? items[index] : nullptr;
	}
	bool removeAt(int32 index) override;
	void removeAll() override;

	// 0 empties and frees the slots; less than the count drops (and releases) the elements beyond.
	bool setCapacity(int32 capacity);
	int32 getGrowStep() const { return growStep; }
	int32 getCapacity() const { return size; }

protected:
	int32 growStep;
	int32 itemCount = 0;
	CmObject** items = nullptr;

	// growStep -1 doubles the capacity (10 from none), 0 fixes it, above 0 adds that many slots.
	explicit CmSlotArray(int32 initialCapacity, int32 growStep);
	// The copying constructors only size the slots: the derived array adds the elements, since
	// its own add is not reachable from here.
	CmSlotArray(const CmSlotArray& other);
	// Copies of other containers grow by 10.
	explicit CmSlotArray(const CmContainer& other);
	CmSlotArray& operator=(const CmSlotArray& other);
	~CmSlotArray() override;

	bool grow();
	void reallocate(int32 capacity);
};

} // namespace Quillmark
