/*
 * Keeps elements in one block whose first count slots are in use. TArrayBase handles storage,
 * growth and removal, and leaves to its subclass where a new element goes and how one is found:
 * add asks insertPosition and then calls insertAt, while remove, lookup and contains go through
 * indexOf. Growth moves the elements to a new block, so references and pointers into the array
 * become stale after it.
 */
#pragma once
// Growable arrays of values. The array owns its storage, and its elements only as far as the
// element type does (an IPtr element holds its reference).

#include "base/TAssociation.h"
#include "base/TContainer.h"

#include <climits>

namespace Quillmark {

template <class T>
class TArrayBase : public TContainer<T>
{
public:
	using TContainer<T>::nullElement;

	// growStep -1 doubles the storage; 0 or below (other than -1) never grows it.
	explicit TArrayBase(int32 initialCapacity = 0, int32 growStep = 10) : step(growStep)
	{
		if(initialCapacity > 0)
		{
			data = new T[initialCapacity]();
			slots = initialCapacity;
		}
	}
	TArrayBase(const TArrayBase& other) : step(other.step) { copyFrom(other); }
	TArrayBase& operator=(const TArrayBase& other)
	{
		if(this != &other)
		{
			removeAll();
			step = other.step;
			copyFrom(other);
		}
		return *this;
	}
	~TArrayBase() override { delete[] data; }

	int32 total() const override { return count; }
	bool isEmpty() const override { return count == 0; }
	int32 capacity() const override { return slots; }

	int32 getGrowStep() const { return step; }
	void setGrowStep(int32 growStep) { step = growStep; }

	bool add(const T& element) override { return insertAt(insertPosition(element), element); }

	bool insertAt(int32 index, const T& element)
	{
		if(index < 0 || index > count)
			return false;
		if(count >= slots && !grow())
			return false;
		// Moves the tail up from the back, so that no element is overwritten before it has been
		// copied.
		for(int32 i = count; i > index; i--)
			data[i] = data[i - 1];
		data[index] = element;
		count++;
		return true;
	}

	bool remove(const T& element) override
	{
		if(count == 0)
			return false;
		int32 index = indexOf(element);
		return index >= 0 && removeAt(index);
	}

	bool removeAt(int32 index) override
	{
		if(index < 0 || index >= count)
			return false;
		for(int32 i = index; i < count - 1; i++)
			data[i] = data[i + 1];
		// The slot left over would otherwise keep a copy of the last element, and an IPtr there
		// would go on holding its reference.
		data[count - 1] = nullElement;
		count--;
		return true;
	}

	void removeAll() override
	{
		// Lets go of the elements but keeps the storage, so the capacity stays as it was.
		for(int32 i = 0; i < count; i++)
			data[i] = nullElement;
		count = 0;
	}

	T& at(int32 index) override
	{
		// A bad index gives the shared nullElement, not an error. Callers must not write through
		// that reference, because removals copy nullElement into vacated slots.
		if(index < 0 || index >= count)
			return nullElement;
		return data[index];
	}
	const T& at(int32 index) const
	{
		if(index < 0 || index >= count)
			return nullElement;
		return data[index];
	}
	T& operator[](int32 index) { return at(index); }
	const T& operator[](int32 index) const { return at(index); }

	T& lookup(const T& element) override
	{
		int32 index = indexOf(element);
		return index >= 0 ? data[index] : nullElement;
	}
	bool contains(const T& element) override { return indexOf(element) >= 0; }

	int32 countMatches(const T& element) override
	{
		int32 matches = 0;
		for(int32 i = 0; i < count; i++)
			if(data[i] == element)
				matches++;
		return matches;
	}

	TIterator<T>* newIterator() override;

	virtual int32 insertPosition(const T& element) = 0;
	virtual int32 indexOf(const T& element) = 0;

	// Range-for over the used slots.
	T* begin() { return data; }
	T* end() { return data + count; }
	const T* begin() const { return data; }
	const T* end() const { return data + count; }

protected:
	bool grow()
	{
		int32 newSlots;
		// Doubling starts at 10 and goes on to 20 and 40; the INT_MAX tests refuse growth before
		// the slot count can overflow.
		if(step == -1)
		{
			if(slots <= 0)
				newSlots = 10;
			else if(slots > INT_MAX / 2)
				return false;
			else
				newSlots = slots * 2;
		}
		else if(step > 0)
		{
			if(slots > INT_MAX - step)
				return false;
			newSlots = slots + step;
		}
		else
			return false;

		// Value-initialised, so that slots past the count hold zeros.
		T* newData = new T[newSlots]();
		for(int32 i = 0; i < count; i++)
			newData[i] = data[i];
		delete[] data;
		data = newData;
		slots = newSlots;
		return true;
	}

	// Writes from slot 0 without clearing what lies beyond other.count, which is why operator=
	// calls removeAll first. Storage that is large enough is reused.
	void copyFrom(const TArrayBase& other)
	{
		if(slots < other.count)
		{
			T* newData = new T[other.count]();
			delete[] data;
			data = newData;
			slots = other.count;
		}
		for(int32 i = 0; i < other.count; i++)
			data[i] = other.data[i];
		count = other.count;
	}

	int32 slots = 0;
	int32 step = 10;
	int32 count = 0;
	T* data = nullptr;
};

template <class T>
class TArrayIterator : public TIterator<T>
{
public:
	explicit TArrayIterator(TArrayBase<T>& array) : array(array) {}

	// previous can take the index down to -1, so both ends are tested.
	bool done() override { return index < 0 || index >= array.total(); }
	T& next() override
	{
		// at checks the range, so a step taken past either end yields nullElement.
		T& element = array.at(index);
		index++;
		return element;
	}
	T& previous() override
	{
		T& element = array.at(index);
		index--;
		return element;
	}
	T& current() override { return array.at(index); }
	void first() override { index = 0; }
	void last() override { index = array.total() - 1; }

private:
	// The array must outlive the iterator. Removing an element during a walk shifts the later ones
	// down, so next can pass over one.
	TArrayBase<T>& array;
	int32 index = 0;
};

template <class T>
TIterator<T>* TArrayBase<T>::newIterator()
{
	// The array keeps no pointer to the iterator, so deleting it falls to the caller.
	return new TArrayIterator<T>(*this);
}

// An array in order of addition.
template <class T>
class TArray : public TArrayBase<T>
{
public:
	using TArrayBase<T>::TArrayBase;

	TContainer<T>* newInstance() const override { return new TArray<T>; }

	// Inserting at count keeps the order of addition and shifts nothing.
	int32 insertPosition(const T& element) override { return this->count; }

	int32 indexOf(const T& element) override
	{
		for(int32 i = 0; i < this->count; i++)
			if(this->data[i] == element)
				return i;
		return -1;
	}
};

template <class K, class V>
class TAssociationArray : public TArray<TAssociation<K, V>>
{
public:
	using Association = TAssociation<K, V>;
	using TArray<Association>::TArray;

	TContainer<Association>* newInstance() const override { return new TAssociationArray<K, V>; }

	// Does not look for an existing key, so a repeated key adds a second association behind the
	// first.
	bool add(const K& key, const V& value) { return TArray<Association>::add(Association(key, value)); }
	using TArray<Association>::add;

	// The value of the first association with that key, or null.
	V* findValue(const K& key)
	{
		// The probe carries only a key, so finding it rests on how TAssociation compares for
		// equality.
		int32 index = this->indexOf(Association(key));
		// Points into the array's storage, so it must not be kept across an add or a removal.
		return index >= 0 ? &this->data[index].value : nullptr;
	}
};

} // namespace Quillmark
