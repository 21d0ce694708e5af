#pragma once
// An object array kept in compare order, searched by bisection.

#include "base/CmSlotArray.h"

namespace Quillmark {

class CmOrderedArray : public CmSlotArray
{
public:
	SW_OBJECT_CLASS(CmOrderedArray, CmContainer)
	SW_CLASS_RECORD

	// growStep -1 doubles the capacity (10 from none), 0 fixes it, above 0 adds that many slots.
	explicit CmOrderedArray(int32 initialCapacity = 0, int32 growStep = -1);
	CmOrderedArray(const CmOrderedArray& other);
	explicit CmOrderedArray(const CmContainer& other);
	CmOrderedArray& operator=(const CmOrderedArray& other);
	~CmOrderedArray() override;

	// Behind the elements that compare equal to it.
	bool add(CmObject* object) override;
	// The first element of the equal run, from there on, that is equal to the object.
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	CmObject* find(CmObject* object) const override;
	bool containsEqual(CmObject* object) const override { return findIndex(object) >= 0; }
	int32 countEqual(CmObject* object) const override;
	CmIterator* newIterator() const override;
	CmObject* clone() const override { return new CmOrderedArray(*this); }

	using CmContainer::indexOf;
	int32 indexOf(CmIterator& iterator) const;
	// Up to two elements by isEqual, beyond that by compare: the first of the equal run.
	int32 findIndex(CmObject* object) const;
	// That very object, searched from the start of its equal run.
	bool removeObject(CmObject* object);
	// Needed only when the sort keys of stored elements changed in place.
	void sort();

protected:
	int32 insertPosition(CmObject* object) const;
	// The first index of the run comparing equal to the object, -1 when none.
	int32 firstOfEqualRun(CmObject* object) const;
};

class CmOrderedArrayIterator : public CmIterator
{
public:
	explicit CmOrderedArrayIterator(const CmOrderedArray& array) : array(array) {}

	bool done() override { return index < 0 || index >= array.count(); }
	CmObject* next() override { return done() ? nullptr : array.at(index++); }
	CmObject* previous() override { return done() ? nullptr : array.at(index--); }
	CmObject* current() override { return done() ? nullptr : array.at(index); }
	void first() override { index = 0; }
	void last() override { index = array.count() - 1; }

private:
	const CmOrderedArray& array;
	int32 index = 0;
};

} // namespace Quillmark
