#pragma once
// The update handler's register of dependents: for each key object, its dependents in order of
// registration (the same dependent may appear more than once).

#include "base/FUnknown.h"
#include "base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quillmark {

class DependentTable
{
public:
	// The dependents of one key; one dependent is kept without an allocation of its own.
	class List
	{
	public:
		List() = default;
		List(List&& other) noexcept;
		List& operator=(List&& other) noexcept;
		List(const List&) = delete;
		List& operator=(const List&) = delete;
		~List();

		IDependent* const* begin() const { return capacity == 1 ? &single : many; }
		IDependent* const* end() const { return begin() + count; }
		uint32 size() const { return count; }
		bool empty() const { return count == 0; }
		void add(IDependent* dependent);
		// Removes every occurrence, keeping the order of the others.
		void remove(IDependent* dependent);

	private:
		union
		{
			IDependent* single = nullptr;
			IDependent** many;
		};
		uint32 count = 0;
		uint32 capacity = 1;
	};

	// A fixed number of buckets, chosen by address bits 12 to 19 of the key (objects on
	// different memory pages fall apart). Objects made together share those bits, so each
	// bucket finds its keys by a hash of the whole address, in a table of its own.
	static constexpr int kBucketCount = 256;

	// Null when the key has no list.
	List* find(FUnknown* key);
	// The key's list, made empty when it has none.
	List& obtain(FUnknown* key);
	void erase(FUnknown* key);
	// Removes every occurrence of the dependent from every list; lists left empty are dropped.
	void removeEverywhere(IDependent* dependent);
	std::size_t keyCount() const;

private:
	struct Slot
	{
		FUnknown* key = nullptr;
		List list;
	};
	// Open addressing with linear probing; the slot count is a power of two, at most half used.
	struct Bucket
	{
		std::vector<Slot> slots;
		std::size_t used = 0;
	};

	Bucket buckets[kBucketCount];

	static Bucket& bucketOf(Bucket* buckets, FUnknown* key);
	static std::size_t hashOf(const FUnknown* key);
	static std::size_t slotOf(const Bucket& bucket, const FUnknown* key);
	static void grow(Bucket& bucket);
	static void eraseSlot(Bucket& bucket, std::size_t index);
};

} // namespace Quillmark
