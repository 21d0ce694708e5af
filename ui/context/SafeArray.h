#pragma once
// An array of plain elements whose walkers stay valid while elements are inserted or removed
// during a walk: each change moves the registered walkers' positions with it.

#include "core/ArrayList.h"

#include <algorithm>

namespace Quillmark::UI {

template <class T>
class SafeArrayIterator;

template <class T>
class SafeArray
{
public:
	SafeArray() = default;
	SafeArray(const SafeArray&) = delete;
	SafeArray& operator=(const SafeArray&) = delete;
	// Ends every walker.
	~SafeArray() { endWalkers(); }

	uint32 count() const { return static_cast<uint32>(items.count()); }
	bool isEmpty() const { return items.isEmpty(); }
	uint32 capacity() const { return static_cast<uint32>(items.capacity()); }
	T operator[](uint32 index) const { return items[index]; }
	const T* data() const { return items.isEmpty() ? nullptr : items.begin(); }
	int32 indexOf(const T& element) const
	{
		for(size_t i = 0; i < items.count(); i++)
			if(items[i] == element)
				return static_cast<int32>(i);
		return -1;
	}

	void add(const T& element) { items.add(element); }
	// An index beyond the end appends.
	void insertAt(uint32 index, const T& element)
	{
		if(index > count())
			index = count();
		for(SafeArrayIterator<T>* walker = walkers; walker; walker = walker->nextWalker)
			if(walker->index != SafeArrayIterator<T>::kEnd && walker->index >= static_cast<int32>(index))
				walker->index++;
		items.insertAt(index, element);
	}
	void removeAt(uint32 index)
	{
		if(index >= count())
			return;
		for(SafeArrayIterator<T>* walker = walkers; walker; walker = walker->nextWalker)
			if(walker->index != SafeArrayIterator<T>::kEnd && walker->index >= static_cast<int32>(index))
				walker->index--;
		items.removeAt(index);
	}
	bool remove(const T& element)
	{
		int32 index = indexOf(element);
		if(index < 0)
			return false;
		removeAt(static_cast<uint32>(index));
		return true;
	}
	// Length 0, storage kept; every walker ends.
	void removeAll()
	{
		for(SafeArrayIterator<T>* walker = walkers; walker; walker = walker->nextWalker)
			walker->index = SafeArrayIterator<T>::kEnd;
		items.removeAll();
	}
	// Grows the capacity to `wanted` elements by the growth rule: at least four, at least twice
	// the old capacity.
	void reserve(uint32 wanted)
	{
		size_t now = items.capacity();
		if(wanted <= now)
			return;
		items.reserve(std::max<size_t>({wanted, 2 * now, 4}));
	}
	// Capacity down to the length; the block is freed when empty.
	void shrink() { items.shrink(); }

private:
	friend class SafeArrayIterator<T>;

	void endWalkers()
	{
		while(SafeArrayIterator<T>* walker = walkers)
		{
			walkers = walker->nextWalker;
			walker->index = SafeArrayIterator<T>::kEnd;
			walker->array = nullptr;
			walker->previousWalker = walker->nextWalker = nullptr;
		}
	}

	Structures::ArrayList<T> items;
	SafeArrayIterator<T>* walkers = nullptr;
};

// Walks a SafeArray:
//     for(SafeArrayIterator<T> walker(array); !walker.done(); walker.advance())
//         use(walker.current());
// The walker stands on the current element during a step; an element inserted at or before it
// moves it on, one removed at or before it moves it back, so a step that removes the current
// element continues with the one that took its place and none is visited twice.
template <class T>
class SafeArrayIterator
{
public:
	static constexpr int32 kEnd = -2;

	explicit SafeArrayIterator(SafeArray<T>& array) : array(&array)
	{
		index = array.isEmpty() ? kEnd : 0;
		nextWalker = array.walkers;
		if(nextWalker)
			nextWalker->previousWalker = this;
		array.walkers = this;
	}
	SafeArrayIterator(const SafeArrayIterator&) = delete;
	SafeArrayIterator& operator=(const SafeArrayIterator&) = delete;
	~SafeArrayIterator()
	{
		if(!array)
			return;
		if(previousWalker)
			previousWalker->nextWalker = nextWalker;
		else
			array->walkers = nextWalker;
		if(nextWalker)
			nextWalker->previousWalker = previousWalker;
	}

	bool done() const { return !array || index < 0 || static_cast<uint32>(index) >= array->count(); }
	T current() const { return (*array)[static_cast<uint32>(index)]; }
	void advance()
	{
		if(index == kEnd || !array)
			return;
		int32 following = index + 1;
		index = static_cast<uint32>(following) < array->count() ? following : kEnd;
	}

private:
	friend class SafeArray<T>;

	int32 index = kEnd;
	SafeArray<T>* array = nullptr;
	SafeArrayIterator* previousWalker = nullptr;
	SafeArrayIterator* nextWalker = nullptr;
};

} // namespace Quillmark::UI
