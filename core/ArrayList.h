/*
 * Stores elements as bytes in a ByteArray, which knows only sizes and blocks, while ArrayList adds
 * the element type, indexing and reference counts. Adding copies raw bytes first and then calls
 * retainRange; removing calls releaseRange while the bytes are still in place. Growth may replace
 * the block, so pointers and iterators into an array do not survive an operation that adds
 * elements.
 */
#pragma once
// The plain growable array of the newer core: one block from the C allocator, elements moved
// as raw bytes, room for four elements at first and then doubling.
//
// Arrays of IPtr elements hold one reference per non-null element: elements are retained
// when they are copied or inserted and released when they are removed, overwritten or when
// the array ends, so copies of such arrays are safe.

#include "base/FUnknown.h"
#include "base/Types.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace Quillmark::Core {

// Element types without operator== can still be stored, as long as remove and isEqual are not used
// on them.
template <class T>
struct IsEqual
{
	static bool equal(const T& a, const T& b) { return a == b; }
};

// The same instance: compares the pointers.
template <class T>
struct IsEqualInstance
{
	static bool equal(const T& a, const T& b) { return a.get() == b.get(); }
};

// Decides both the default equality and whether elements are reference counted. It matches IPtr
// itself, not classes derived from it.
template <class T>
struct IsIPtr : std::false_type
{
};

template <class T>
struct IsIPtr<IPtr<T>> : std::true_type
{
};

template <class T>
using DefaultEquality = std::conditional_t<IsIPtr<T>::value, IsEqualInstance<T>, IsEqual<T>>;

} // namespace Quillmark::Core

namespace Quillmark::Structures {

// The storage of every array.
struct ByteArray
{
	uint8* data;
	// Both size and capacity count bytes, not elements.
	uint64 size;
	uint64 capacity;

	// Forgets the block without freeing it, so it suits new storage or storage whose block has
	// been handed to another array.
	void init()
	{
		data = nullptr;
		size = 0;
		capacity = 0;
	}
	// Knows nothing of references: arrays of IPtr must release their elements before calling this.
	void free()
	{
		size = 0;
		std::free(data);
		data = nullptr;
		capacity = 0;
	}
	// Makes room for `needed` bytes by the growth rule.
	void grow(uint64 needed, uint64 elementSize)
	{
		if(needed <= capacity)
			return;
		uint64 newCapacity;
		// With 8-byte elements, the first one needs 8 bytes and gets 32. The fifth needs 40 and
		// gets max(40, 32 + 32) = 64. A jump to 200 bytes from there gets exactly 200, as doubling
		// would give only 128.
		if(needed < 4 * elementSize)
			newCapacity = 4 * elementSize;
		else
			newCapacity = std::max(needed, capacity + static_cast<uint64>(static_cast<double>(capacity)));
		resizeBlock(newCapacity);
	}
	// Replaces the block by one of exactly `newCapacity` bytes, keeping the used bytes.
	void resizeBlock(uint64 newCapacity)
	{
		if(data && newCapacity == capacity)
			return;
		// At least one byte is requested because malloc(0) may return null, which would look like
		// a failure here.
		auto* block = static_cast<uint8*>(std::malloc(newCapacity ? newCapacity : 1));
		if(!block)
			std::abort(); // the operations assume that the C allocator succeeds
		if(data)
		{
			// The smaller size keeps the copy within both blocks. References move along with the
			// bytes, so no counts change.
			std::memcpy(block, data, std::min(size, newCapacity));
			std::free(data);
		}
		data = block;
		capacity = newCapacity;
	}
	// Appends the bare pointer value; no reference is taken on what it points to.
	void appendPointer(const void* pointer)
	{
		grow(size + sizeof(void*), sizeof(void*));
		std::memcpy(data + size, &pointer, sizeof(void*));
		size += sizeof(void*);
	}
};

template <class T, class Equality = Core::DefaultEquality<T>>
class ArrayList
{
	static constexpr bool holdsReferences = Core::IsIPtr<T>::value;
	static_assert(std::is_trivially_copyable_v<T> || holdsReferences,
	              "elements are moved as raw bytes: plain values or IPtr only");
	static constexpr uint64 elementSize = sizeof(T);

public:
	using Iterator = T*;
	using ConstIterator = const T*;

	ArrayList() { bytes.init(); }
	// Sets aside room only: ArrayList(8) has capacity 8 but count 0, unlike the constructor with a
	// value, which fills the array.
	explicit ArrayList(size_t count)
	{
		bytes.init();
		if(count)
			bytes.resizeBlock(count * elementSize);
	}
	ArrayList(size_t count, const T& value)
	{
		bytes.init();
		appendCopies(count, value);
	}
	ArrayList(const ArrayList& other)
	{
		bytes.init();
		assign(other);
	}
	ArrayList& operator=(const ArrayList& other)
	{
		if(this != &other)
			assign(other);
		return *this;
	}
	ArrayList(ArrayList&& other) noexcept : bytes(other.bytes) { other.bytes.init(); }
	ArrayList& operator=(ArrayList&& other) noexcept
	{
		if(this != &other)
		{
			// The elements are read to release them, so this has to come before the block is
			// freed.
			releaseRange(0, count());
			bytes.free();
			bytes = other.bytes;
			other.bytes.init();
		}
		return *this;
	}
	~ArrayList()
	{
		releaseRange(0, count());
		bytes.free();
	}

	size_t count() const { return static_cast<size_t>(bytes.size / elementSize); }
	bool isEmpty() const { return bytes.size == 0; }
	size_t capacity() const { return static_cast<size_t>(bytes.capacity / elementSize); }
	const ByteArray& storage() const { return bytes; }

	T* begin() { return reinterpret_cast<T*>(bytes.data); }
	T* end() { return reinterpret_cast<T*>(bytes.data + bytes.size); }
	const T* begin() const { return reinterpret_cast<const T*>(bytes.data); }
	const T* end() const { return reinterpret_cast<const T*>(bytes.data + bytes.size); }
	T& operator[](size_t index) { return begin()[index]; }
	const T& operator[](size_t index) const { return begin()[index]; }
	// The array must not be empty, since count() - 1 would wrap around.
	T& last() { return begin()[count() - 1]; }

	void assign(const ArrayList& other)
	{
		if(this == &other)
			return;
		// Objects held by both arrays survive this, because the other array has its own references
		// to them.
		releaseRange(0, count());
		// With the size at 0, a growing block does not carry over the elements just released.
		bytes.size = 0;
		if(other.isEmpty())
			return;
		bytes.grow(other.bytes.size, elementSize);
		std::memcpy(bytes.data, other.bytes.data, other.bytes.size);
		bytes.size = other.bytes.size;
		retainRange(0, count());
	}

	void add(const T& element)
	{
		uint8 copy[sizeof(T)];
		std::memcpy(copy, static_cast<const void*>(&element), sizeof(T)); // the element may live in this array
		bytes.grow(bytes.size + elementSize, elementSize);
		std::memcpy(bytes.data + bytes.size, copy, sizeof(T));
		bytes.size += elementSize;
		retainRange(count() - 1, count());
	}

	void insertAt(size_t index, const T& element) { insert(begin() + index, element); }
	// Answers the position where the element now is.
	T* insert(T* position, const T& element)
	{
		// An empty array without a block has a null begin(), so a null position means index 0. Any
		// index at or past the end appends.
		size_t index = position ? static_cast<size_t>(position - begin()) : 0;
		if(index >= count())
		{
			add(element);
			return begin() + count() - 1;
		}
		// Opening the gap may free the old block or shift the element itself, so its bytes are
		// saved first.
		uint8 copy[sizeof(T)];
		std::memcpy(copy, static_cast<const void*>(&element), sizeof(T));
		openGap(index);
		std::memcpy(bytes.data + index * elementSize, copy, sizeof(T));
		retainRange(index, index + 1);
		return begin() + index;
	}

	void removeAt(size_t index) { eraseRange(begin() + index, begin() + index + 1); }
	void erase(T* position) { eraseRange(position, position + 1); }
	void eraseRange(T* first, T* lastPosition)
	{
		size_t from = static_cast<size_t>(first - begin());
		size_t to = static_cast<size_t>(lastPosition - begin());
		if(from >= to)
			return;
		// Released before the move, which overwrites these slots. Erasing [1, 3) from five 8-byte
		// elements releases elements 1 and 2, moves 40 - 24 = 16 bytes from offset 24 to offset 8
		// and leaves a size of 24.
		releaseRange(from, to);
		uint64 tail = bytes.size - to * elementSize;
		std::memmove(bytes.data + from * elementSize, bytes.data + to * elementSize, tail);
		bytes.size -= (to - from) * elementSize;
	}
	// Removes the first match only.
	bool remove(const T& element)
	{
		for(size_t i = 0; i < count(); i++)
			if(Equality::equal((*this)[i], element))
			{
				removeAt(i);
				return true;
			}
		return false;
	}
	// Size 0; the block is kept.
	void removeAll()
	{
		releaseRange(0, count());
		bytes.size = 0;
	}
	void removeLast() { removeAt(count() - 1); }

	void reserve(size_t wanted)
	{
		// Allocates exactly what is asked, without the doubling of grow, so reserving one more
		// element before each add would copy the block every time.
		if(bytes.capacity < wanted * elementSize)
			bytes.resizeBlock(wanted * elementSize);
	}
	// Capacity down to the length; the block is freed when the array is empty.
	void shrink()
	{
		if(bytes.size == 0)
			bytes.free();
		else
			bytes.resizeBlock(bytes.size);
	}
	// Added elements are all zero bytes: 0 for numbers, null for IPtr.
	void resize(size_t wanted)
	{
		size_t now = count();
		if(wanted > now)
			appendZeros(wanted - now);
		else if(wanted < now)
			truncate(wanted);
	}
	void resize(size_t wanted, const T& value)
	{
		size_t now = count();
		if(wanted > now)
			appendCopies(wanted - now, value);
		else if(wanted < now)
			truncate(wanted);
	}
	void appendCopies(size_t n, const T& value)
	{
		if(!n)
			return;
		// The value may live in this array, whose block grow can free.
		uint8 copy[sizeof(T)];
		std::memcpy(copy, static_cast<const void*>(&value), sizeof(T));
		bytes.grow(bytes.size + n * elementSize, elementSize);
		size_t first = count();
		for(size_t i = 0; i < n; i++)
			std::memcpy(bytes.data + bytes.size + i * elementSize, copy, sizeof(T));
		bytes.size += n * elementSize;
		retainRange(first, count());
	}
	void reverse() { std::reverse(begin(), end()); }
	bool isEqual(const ArrayList& other) const
	{
		if(count() != other.count())
			return false;
		for(size_t i = 0; i < count(); i++)
			if(!Equality::equal((*this)[i], other[i]))
				return false;
		return true;
	}

private:
	// Nothing is retained, because the new IPtr elements are null.
	void appendZeros(size_t n)
	{
		bytes.grow(bytes.size + n * elementSize, elementSize);
		std::memset(bytes.data + bytes.size, 0, n * elementSize);
		bytes.size += n * elementSize;
	}
	void truncate(size_t wanted)
	{
		releaseRange(wanted, count());
		bytes.size = wanted * elementSize;
	}
	// The slot at `index` keeps its old bytes, which now also stand one place further on. The
	// caller must overwrite them without releasing, or one reference would be dropped twice.
	void openGap(size_t index)
	{
		bytes.grow(bytes.size + elementSize, elementSize);
		std::memmove(bytes.data + (index + 1) * elementSize, bytes.data + index * elementSize,
		             bytes.size - index * elementSize);
		bytes.size += elementSize;
	}
	// References of IPtr elements in [from, to).
	void retainRange(size_t from, size_t to)
	{
		// The compile-time test keeps the get() calls out of arrays of plain values, which have no
		// such method.
		if constexpr(holdsReferences)
			for(size_t i = from; i < to; i++)
				if(auto* object = (*this)[i].get())
					object->addRef();
	}
	void releaseRange(size_t from, size_t to)
	{
		if constexpr(holdsReferences)
			for(size_t i = from; i < to; i++)
				if(auto* object = (*this)[i].get())
					object->release();
	}

	ByteArray bytes;
};

} // namespace Quillmark::Structures
