#pragma once
// The general object array, its index iterator and the key/value pair of the dictionaries.

#include "base/CmSlotArray.h"

namespace Quillmark {

class CmArray : public CmSlotArray
{
public:
	SW_OBJECT_CLASS(CmArray, CmContainer)
	SW_CLASS_RECORD

	// growStep -1 doubles the capacity (10 from none), 0 fixes it, above 0 adds that many slots.
	explicit CmArray(int32 initialCapacity = 0, int32 growStep = -1);
	CmArray(const CmArray& other);
	explicit CmArray(const CmContainer& other);
	CmArray& operator=(const CmArray& other);
	~CmArray() override;

	bool add(CmObject* object) override;
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	// These ask each element about the object.
	CmObject* find(CmObject* object) const override;
	bool containsEqual(CmObject* object) const override;
	int32 countEqual(CmObject* object) const override;
	bool contains(CmObject* object) const override { return positionOf(object) >= 0; }
	CmIterator* newIterator() const override;
	CmObject* clone() const override;

	// Binary form: the grow step (negative ones written as 10; 10 reads back as doubling),
	// then the container form.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;

	void setGrowStep(int32 step) { growStep = step; }

	bool insertAt(int32 index, CmObject* object);
	bool replaceAt(int32 index, CmObject* object);
	bool swap(int32 i, int32 j);
	int32 indexOfEqual(CmObject* object) const;
	int32 positionOf(CmObject* object) const;
	int32 positionOfCurrent(CmIterator& iterator) const;
	bool insertBeforeEqual(CmObject* reference, CmObject* object);
	// Ascending compare order; equal elements keep no particular order.
	void sort();
	bool appendAll(const CmContainer& other);

	// For arrays kept in compare order: equal elements go behind the ones already there.
	bool insertSorted(CmObject* object);
	int32 findInsertPosition(CmObject* object, int32 low = 0, int32 high = -1) const;
	bool mergeSorted(const CmContainer& sorted);

	CmObject* const* getItems() const { return items; }
};

class CmArrayIterator : public CmIterator
{
public:
	explicit CmArrayIterator(const CmArray& array) : array(array) {}

	bool done() override { return index < 0 || index >= array.count(); }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override { return done() ? nullptr : array.at(index); }
	void first() override { index = 0; }
	void last() override { index = array.count() - 1; }
	CmObject* skip(int32 n) override;
	CmObject* back(int32 n) override;

	int32 getIndex() const { return index; }

private:
	const CmArray& array;
	int32 index = 0;
};

// A key and a value, held without references of their own; compares, hashes and archives by
// its key. What it reads from an archive or attributes it holds itself for as long as it lives:
// back references may hand it to several dictionaries and other holders, and none of them may
// take its key and value from the others.
class CmAssociation : public CmObject
{
public:
	SW_OBJECT_CLASS(CmAssociation, CmObject)
	SW_CLASS_RECORD

	CmAssociation(CmObject* key = nullptr, CmObject* value = nullptr) : key(key), value(value) {}
	~CmAssociation() override;
	// Key and value become clones of the other's.
	CmAssociation(const CmAssociation& other);
	// Clones the other's key and value; the previous ones are not released.
	CmAssociation& operator=(const CmAssociation& other);

	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 size) const override;
	// Key and value as objects, each stored with shared = true; reading fails without a value.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// Key and value under "Key" and "Obj" (borrowed; a null one is left out). Reading takes
	// whatever is there and always succeeds; the previous key and value are not released.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmAssociation(*this); }

	CmObject* getKey() const { return key; }
	CmObject* getValue() const { return value; }
	void setKey(CmObject* object) { key = object; }
	void setValue(CmObject* object) { value = object; }
	// Whether the key (the value) is one the association holds itself; a dictionary releases
	// only parts it does not.
	bool holdsKey() const { return key && key == heldKey; }
	bool holdsValue() const { return value && value == heldValue; }
	// Gives back the value it holds itself, for a dictionary that replaces it; false when it
	// holds none, leaving the value to the dictionary.
	bool releaseHeldValue();

	CmObject* key;
	CmObject* value;

private:
	// The references taken over from a read.
	CmObject* heldKey = nullptr;
	CmObject* heldValue = nullptr;
};

} // namespace Quillmark
