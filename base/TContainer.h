#pragma once
// The common interface of the value containers, so that code can hold "some container of T"
// and walk it without knowing whether it is an array, a hash table or a list.

#include "base/Types.h"

namespace Quillmark {

template <class T>
class TIterator
{
public:
	virtual ~TIterator() = default;

	virtual bool done() = 0;
	// next and previous answer the element they stand on, then move.
	virtual T& next() = 0;
	virtual T& previous() = 0;
	virtual T& current() = 0;
	virtual void first() = 0;
	virtual void last() = 0;
};

template <class T>
class TContainer
{
public:
	virtual ~TContainer() = default;

	// A new, empty container of the same kind and settings; owned by the caller.
	virtual TContainer<T>* newInstance() const = 0;
	virtual int32 total() const = 0;
	virtual bool isEmpty() const { return total() == 0; }
	virtual int32 capacity() const = 0;
	virtual bool add(const T& element) = 0;
	virtual bool remove(const T& element) = 0;
	virtual bool removeCurrent(TIterator<T>& iterator)
	{
		// A copy: removing may overwrite the slot the iterator refers to.
		T element = iterator.current();
		return remove(element);
	}
	virtual bool removeAt(int32 index) = 0;
	virtual void removeAll() = 0;
	virtual T& at(int32 index) = 0;
	virtual T& lookup(const T& element) = 0;
	virtual bool contains(const T& element) = 0;
	virtual int32 countMatches(const T& element) = 0;
	// Owned by the caller; stands at the first element.
	virtual TIterator<T>* newIterator() = 0;

	// Answered, by reference, for positions outside the elements.
	T nullElement{};
};

} // namespace Quillmark
