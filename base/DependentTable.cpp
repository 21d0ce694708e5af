#include "base/DependentTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Quillmark {

// ---- List ----

DependentTable::List::List(List&& other) noexcept : count(other.count), capacity(other.capacity)
{
	if(capacity == 1)
		single = other.single;
	else
		many = other.many;
	other.single = nullptr;
	other.count = 0;
	other.capacity = 1;
}

DependentTable::List& DependentTable::List::operator=(List&& other) noexcept
{
	if(this == &other)
		return *this;
	if(capacity != 1)
		delete[] many;
	count = other.count;
	capacity = other.capacity;
	if(capacity == 1)
		single = other.single;
	else
		many = other.many;
	other.single = nullptr;
	other.count = 0;
	other.capacity = 1;
	return *this;
}

DependentTable::List::~List()
{
	if(capacity != 1)
		delete[] many;
}

void DependentTable::List::add(IDependent* dependent)
{
	if(count == 0 && capacity == 1)
	{
		single = dependent;
		count = 1;
		return;
	}
	if(count == capacity)
	{
		const uint32 grown = capacity * 2;
		auto* next = new IDependent*[grown];
		std::copy(begin(), end(), next);
		if(capacity != 1)
			delete[] many;
		many = next;
		capacity = grown;
	}
	many[count++] = dependent;
}

void DependentTable::List::remove(IDependent* dependent)
{
	IDependent** first = capacity == 1 ? &single : many;
	count = static_cast<uint32>(std::remove(first, first + count, dependent) - first);
}

// ---- the table ----

DependentTable::Bucket& DependentTable::bucketOf(Bucket* buckets, FUnknown* key)
{
	return buckets[(reinterpret_cast<std::uintptr_t>(key) >> 12) & (kBucketCount - 1)];
}

std::size_t DependentTable::hashOf(const FUnknown* key)
{
	// Mixes every address bit into the low ones that pick the slot.
	std::uint64_t bits = reinterpret_cast<std::uintptr_t>(key);
	bits ^= bits >> 33;
	bits *= 0xff51afd7ed558ccdull;
	bits ^= bits >> 33;
	return static_cast<std::size_t>(bits);
}

// The slot holding the key, else the empty slot where it would go. The bucket has slots.
std::size_t DependentTable::slotOf(const Bucket& bucket, const FUnknown* key)
{
	const std::size_t mask = bucket.slots.size() - 1;
	std::size_t index = hashOf(key) & mask;
	while(bucket.slots[index].key && bucket.slots[index].key != key)
		index = (index + 1) & mask;
	return index;
}

void DependentTable::grow(Bucket& bucket)
{
	std::vector<Slot> old = std::move(bucket.slots);
	bucket.slots = std::vector<Slot>(old.empty() ? 8 : old.size() * 2);
	for(Slot& slot : old)
		if(slot.key)
		{
			Slot& target = bucket.slots[slotOf(bucket, slot.key)];
			target.key = slot.key;
			target.list = std::move(slot.list);
		}
}

// Empties the slot and moves later members of its probe run back, so no run has a gap.
void DependentTable::eraseSlot(Bucket& bucket, std::size_t index)
{
	const std::size_t mask = bucket.slots.size() - 1;
	bucket.slots[index].key = nullptr;
	bucket.slots[index].list = List();
	bucket.used--;
	std::size_t hole = index;
	for(std::size_t next = (hole + 1) & mask; bucket.slots[next].key; next = (next + 1) & mask)
	{
		const std::size_t home = hashOf(bucket.slots[next].key) & mask;
		// The entry may fill the hole when its home does not lie cyclically in (hole, next].
		const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
		if(homeAfterHole)
			continue;
		bucket.slots[hole].key = bucket.slots[next].key;
		bucket.slots[hole].list = std::move(bucket.slots[next].list);
		bucket.slots[next].key = nullptr;
		hole = next;
	}
}

DependentTable::List* DependentTable::find(FUnknown* key)
{
	Bucket& bucket = bucketOf(buckets, key);
	if(bucket.used == 0)
		return nullptr;
	Slot& slot = bucket.slots[slotOf(bucket, key)];
	return slot.key ? &slot.list : nullptr;
}

DependentTable::List& DependentTable::obtain(FUnknown* key)
{
	Bucket& bucket = bucketOf(buckets, key);
	if(!bucket.slots.empty())
	{
		Slot& slot = bucket.slots[slotOf(bucket, key)];
		if(slot.key)
			return slot.list;
	}
	if((bucket.used + 1) * 2 > bucket.slots.size())
		grow(bucket);
	Slot& slot = bucket.slots[slotOf(bucket, key)];
	slot.key = key;
	bucket.used++;
	return slot.list;
}

void DependentTable::erase(FUnknown* key)
{
	Bucket& bucket = bucketOf(buckets, key);
	if(bucket.used == 0)
		return;
	const std::size_t index = slotOf(bucket, key);
	if(bucket.slots[index].key)
		eraseSlot(bucket, index);
}

void DependentTable::removeEverywhere(IDependent* dependent)
{
	for(Bucket& bucket : buckets)
	{
		for(std::size_t index = 0; index < bucket.slots.size();)
		{
			Slot& slot = bucket.slots[index];
			if(slot.key)
			{
				slot.list.remove(dependent);
				// Erasing moves a later entry into this slot: look at it again.
				if(slot.list.empty())
				{
					eraseSlot(bucket, index);
					continue;
				}
			}
			index++;
		}
	}
}

std::size_t DependentTable::keyCount() const
{
	std::size_t total = 0;
	for(const Bucket& bucket : buckets)
		total += bucket.used;
	return total;
}

} // namespace Quillmark
