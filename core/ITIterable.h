#pragma once
// A collection that can be walked without knowing its kind, and its iterator. The iterator
// belongs to the caller of `newIterator`; it must not outlive the collection.

#include "base/Types.h"
#include "core/ArrayList.h"

#include <memory>

namespace Quillmark::Core {

template <class T>
class ITIterator
{
public:
	virtual ~ITIterator() = default;
	virtual bool hasNext() const = 0;
	// The next element; only valid while `hasNext` answered true.
	virtual T* next() = 0;
};

template <class T>
class ITIterable
{
public:
	virtual ~ITIterable() = default;
	// One new iterator for the caller, who destroys it.
	virtual ITIterator<T>* newIterator() const = 0;
	virtual int32 count() const = 0;

	// Calls the function with every element, in order.
	template <class Function>
	void forEach(Function&& function) const
	{
		std::unique_ptr<ITIterator<T>> iterator(newIterator());
		while(iterator && iterator->hasNext())
			function(*iterator->next());
	}
};

} // namespace Quillmark::Core

namespace Quillmark::Structures {

// The iterable over a container that the caller keeps alive (an ArrayList, or any container
// with begin, end and size).
template <class T, class Container = ArrayList<T>>
class STLIterable : public Core::ITIterable<T>
{
public:
	explicit STLIterable(const Container& container) : container(container) {}

	Core::ITIterator<T>* newIterator() const override { return new Iterator(container); }
	int32 count() const override { return static_cast<int32>(std::end(container) - std::begin(container)); }

private:
	class Iterator : public Core::ITIterator<T>
	{
	public:
		explicit Iterator(const Container& container) : position(std::begin(container)), end(std::end(container)) {}
		bool hasNext() const override { return position != end; }
		T* next() override { return const_cast<T*>(&*position++); }

	private:
		decltype(std::begin(std::declval<const Container&>())) position;
		decltype(std::end(std::declval<const Container&>())) end;
	};

	const Container& container;
};

} // namespace Quillmark::Structures
