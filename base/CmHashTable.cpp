/*
 * Keeps objects in singly linked chains hung off an array of buckets, and builds a key-to-value
 * map on top. bucketOf picks the chain by hash, append and unlink change it, and the public
 * operations pair these with retainObject and releaseObject. The inherited size is the number of
 * buckets here, while elementCount is the number of elements. An element must keep its hash while
 * it is stored, or lookups search the wrong chain. The dictionary stores associations as its
 * elements and switches ownership for a moment to release them.
 */
#include "base/CmHashTable.h"

#include "base/CmArray.h"

#include <climits>

namespace Quillmark {

SW_DEFINE_CLASS(CmHashTable, CmContainer)
SW_DEFINE_CLASS(CmHashDictionary, CmHashTable)

CmHashTable::CmHashTable(int32 bucketCount)
{
	makeBuckets(bucketCount);
}

CmHashTable::CmHashTable(const CmContainer& other)
{
	// A table made from an empty container still gets a bucket, so that it can be used.
	int32 elements = other.count();
	makeBuckets(elements > 0 ? elements : 1);
	copyFrom(other);
}

CmHashTable::CmHashTable(const CmHashTable& other)
    : CmContainer(other), autoGrow(other.autoGrow), hashFunction(other.hashFunction)
{
	makeBuckets(other.size);
	copyFrom(other);
}

CmHashTable& CmHashTable::operator=(const CmHashTable& other)
{
	if(&other == this)
		return *this;
	removeAll();
	delete[] buckets;
	buckets = nullptr;
	makeBuckets(other.size);
	// Set before the copy, since the hash function decides which bucket an element goes to.
	hashFunction = other.hashFunction;
	elementCount = 0;
	copyFrom(other);
	return *this;
}

CmHashTable::~CmHashTable()
{
	// For a dictionary the table is already empty here, because the derived destructor runs first.
	CmHashTable::removeAll();
	delete[] buckets;
}

void CmHashTable::makeBuckets(int32 bucketCount)
{
	size = bucketCount > 0 ? bucketCount : 0;
	// The trailing parentheses zero the buckets; append and unlink rely on null ends and a zero
	// count.
	buckets = size ? new CmHashBucket[size]() : nullptr;
}

CmHashTable::CmHashBucket* CmHashTable::bucketOf(const CmObject* object) const
{
	if(!buckets)
		return nullptr;
	// With 10 buckets, an answer of 23 ends up in bucket 3.
	uint32 index = hashFunction ? hashFunction(const_cast<CmObject*>(object), uint32(size)) : object->hash(uint32(size));
	// A hash function answering past the buckets must not reach outside them.
	return &buckets[index % uint32(size)];
}

// Adds at the end, so a chain keeps insertion order and find meets the oldest of several equal
// elements. It leaves elementCount alone, which lets rehash reuse it for nodes already counted.
void CmHashTable::append(CmHashBucket& bucket, CmHashNode* node)
{
	node->next = nullptr;
	if(bucket.last)
		bucket.last->next = node;
	else
		bucket.first = node;
	bucket.last = node;
	bucket.count++;
}

CmObject* CmHashTable::unlink(CmHashBucket& bucket, CmHashNode* before, CmHashNode* node)
{
	if(before)
		before->next = node->next;
	else
		bucket.first = node->next;
	// When the only node goes, before is null and both ends of the bucket become null.
	if(bucket.last == node)
		bucket.last = before;
	bucket.count--;
	elementCount--;
	// The reference held by the table is not released here; callers pass the answer to
	// releaseObject.
	CmObject* object = node->object;
	delete node;
	return object;
}

void CmHashTable::rehash(int32 bucketCount)
{
	if(bucketCount < 1)
		bucketCount = 1;
	CmHashBucket* oldBuckets = buckets;
	int32 oldCount = size;
	// The new array and size must be in place before the loop, because bucketOf works from the
	// members. The nodes themselves are reused, so no reference count changes.
	buckets = new CmHashBucket[bucketCount]();
	size = bucketCount;
	int32 moved = 0;
	for(int32 b = 0; b < oldCount; b++)
		for(CmHashNode* node = oldBuckets[b].first; node;)
		{
			// Read first, because append clears node->next.
			CmHashNode* next = node->next;
			append(*bucketOf(node->object), node);
			moved++;
			node = next;
		}
	delete[] oldBuckets;
	elementCount = moved;
}

bool CmHashTable::add(CmObject* object)
{
	if(!object || !buckets)
		return false;
	// Growth comes before the bucket is chosen, as the index depends on size. With 10 buckets and
	// 20 elements, 20 / 10 is 2, so the next add first rebuilds to 100 buckets. The last test
	// keeps size * 10 from overflowing.
	if(autoGrow == 1 && elementCount / size >= 2 && size <= INT_MAX / 10)
		rehash(size * 10);
	append(*bucketOf(object), new CmHashNode{nullptr, object});
	elementCount++;
	retainObject(object);
	return true;
}

bool CmHashTable::remove(CmObject* object)
{
	if(!object)
		return false;
	CmHashBucket* bucket = bucketOf(object);
	if(!bucket)
		return false;
	CmHashNode* before = nullptr;
	for(CmHashNode* node = bucket->first; node; before = node, node = node->next)
		if(node->object->isEqual(object))
		{
			// The stored element is released, which may be another object than the equal one
			// passed in.
			releaseObject(unlink(*bucket, before, node));
			return true;
		}
	return false;
}

bool CmHashTable::remove(CmIterator& iterator)
{
	CmObject* object = iterator.current();
	if(!object)
		return false;
	// Searches all buckets by address instead of hashing, so neither the hash nor isEqual of the
	// object matters.
	for(int32 b = 0; b < size; b++)
	{
		CmHashNode* before = nullptr;
		for(CmHashNode* node = buckets[b].first; node; before = node, node = node->next)
			if(node->object == object)
			{
				releaseObject(unlink(buckets[b], before, node));
				return true;
			}
	}
	return false;
}

bool CmHashTable::removeAt(int32 index)
{
	CmObject* object = at(index);
	if(!object)
		return false;
	for(int32 b = 0; b < size; b++)
	{
		CmHashNode* before = nullptr;
		for(CmHashNode* node = buckets[b].first; node; before = node, node = node->next)
			if(node->object == object)
			{
				releaseObject(unlink(buckets[b], before, node));
				return true;
			}
	}
	return false;
}

void CmHashTable::removeAll()
{
	for(int32 b = 0; b < size; b++)
	{
		CmHashNode* node = buckets[b].first;
		// The bucket is emptied before its objects are released, so it no longer points at nodes
		// being deleted. The array stays, and the table can be filled again.
		buckets[b] = CmHashBucket();
		while(node)
		{
			CmHashNode* next = node->next;
			CmObject* object = node->object;
			delete node;
			releaseObject(object);
			node = next;
		}
	}
	elementCount = 0;
}

CmObject* CmHashTable::find(CmObject* object) const
{
	if(!object)
		return nullptr;
	CmHashBucket* bucket = bucketOf(object);
	if(!bucket)
		return nullptr;
	for(CmHashNode* node = bucket->first; node; node = node->next)
		if(node->object->isEqual(object))
			return node->object;
	return nullptr;
}

bool CmHashTable::contains(CmObject* object) const
{
	if(!object)
		return false;
	CmHashBucket* bucket = bucketOf(object);
	if(!bucket)
		return false;
	// Compares addresses, unlike find: an equal but different object does not count.
	for(CmHashNode* node = bucket->first; node; node = node->next)
		if(node->object == object)
			return true;
	return false;
}

int32 CmHashTable::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	// Goes through every bucket, so equal elements are counted wherever they were placed.
	for(int32 b = 0; b < size; b++)
		for(CmHashNode* node = buckets[b].first; node; node = node->next)
			if(node->object->isEqual(object))
				matches++;
	return matches;
}

bool CmHashTable::read(FArchive& archive)
{
	// A table without buckets could hold nothing it reads.
	if(!buckets)
		rehash(1);
	return CmContainer::read(archive);
}

CmIterator* CmHashTable::newIterator() const
{
	return new CmHashTableIterator(*this);
}

void CmHashTableIterator::first()
{
	// In an empty table the loop ends with node null, which is what done() tests.
	node = nullptr;
	for(bucket = 0; bucket < table.size; bucket++)
		if((node = table.buckets[bucket].first))
			return;
}

void CmHashTableIterator::last()
{
	node = nullptr;
	for(bucket = table.size - 1; bucket >= 0; bucket--)
		if((node = table.buckets[bucket].last))
			return;
}

CmObject* CmHashTableIterator::next()
{
	if(!node)
		return nullptr;
	CmObject* object = node->object;
	node = node->next;
	// Skips empty buckets. With elements only in buckets 2 and 5, leaving the end of chain 2 goes
	// straight to the first node of 5.
	while(!node && ++bucket < table.size)
		node = table.buckets[bucket].first;
	return object;
}

CmObject* CmHashTableIterator::previous()
{
	if(!node)
		return nullptr;
	CmObject* object = node->object;
	CmHashTable::CmHashNode* before = nullptr;
	// Nodes have no backward link, so the predecessor is found by walking the chain from its
	// start.
	for(CmHashTable::CmHashNode* walk = table.buckets[bucket].first; walk != node; walk = walk->next)
		before = walk;
	node = before;
	while(!node && --bucket >= 0)
		node = table.buckets[bucket].last;
	return object;
}

// The dictionary.

CmHashDictionary::CmHashDictionary(const CmHashDictionary& other) : CmHashTable(other)
{
	retainSharedAssociations();
}

CmHashDictionary& CmHashDictionary::operator=(const CmHashDictionary& other)
{
	// The retaining step belongs inside the self check too: otherwise a self-assignment would add
	// a reference to associations that gained no second holder.
	if(&other != this)
	{
		removeAll();
		CmHashTable::operator=(other);
		retainSharedAssociations();
	}
	return *this;
}

void CmHashDictionary::retainSharedAssociations()
{
	// In the other modes each association needs an added reference, since removeAll releases it
	// whatever the ownership.
	if(ownership == kOwned || ownership == kShared)
		return;
	CmHashTableIterator iterator(*this);
	while(!iterator.done())
		iterator.next()->addRef();
}

CmHashDictionary::~CmHashDictionary()
{
	// Must happen before the base destructor, which knows nothing of the keys and values inside
	// the associations.
	CmHashDictionary::removeAll();
}

bool CmHashDictionary::put(CmObject* key, CmObject* value)
{
	auto* association = new CmAssociation(key, value);
	// The base find is named because the dictionary's own takes a key, not an association.
	if(CmHashTable::find(association))
	{
		association->release();
		return false;
	}
	if(!CmHashTable::add(association))
	{
		association->release();
		return false;
	}
	return true;
}

CmAssociation* CmHashDictionary::findAssociation(CmObject* key) const
{
	// A temporary association with just the key is enough to search, as associations hash and
	// compare by key.
	CmAssociation probe(key);
	return static_cast<CmAssociation*>(CmHashTable::find(&probe));
}

CmObject* CmHashDictionary::get(CmObject* key) const
{
	CmAssociation* association = findAssociation(key);
	// Null also results when the key is present with a null value; containsEqual tells the two
	// apart.
	return association ? association->value : nullptr;
}

bool CmHashDictionary::setValue(CmObject* key, CmObject* value)
{
	CmAssociation* association = findAssociation(key);
	if(!association)
		return false;
	// The old value is released once, either by the association that holds it or under the
	// dictionary's ownership. The new one is stored without taking a reference.
	if(!association->releaseHeldValue())
		releaseObject(association->value);
	association->value = value;
	return true;
}

bool CmHashDictionary::add(CmObject* object)
{
	// The type test is what makes the static casts to CmAssociation elsewhere in the dictionary
	// valid.
	if(!object || !object->isTypeOf(CmAssociation::kClassName, true))
		return false;
	if(CmHashTable::find(object))
		return false;
	return CmHashTable::add(object);
}

bool CmHashDictionary::remove(CmObject* key)
{
	CmAssociation* association = findAssociation(key);
	if(!association)
		return false;
	// Parts the association holds itself go with it.
	CmObject* storedKey = association->holdsKey() ? nullptr : association->key;
	CmObject* storedValue = association->holdsValue() ? nullptr : association->value;
	// The association is the dictionary's own: released once, whatever the ownership.
	int16 kept = ownership;
	ownership = kOwned;
	bool removed = CmHashTable::remove(association);
	// Restored before key and value are released, so that they follow the dictionary's real
	// ownership. They come last because the search above still compares by key.
	ownership = kept;
	releaseObject(storedKey);
	releaseObject(storedValue);
	return removed;
}

void CmHashDictionary::removeAll()
{
	int16 kept = ownership;
	if(kept == kOwned || kept == kShared)
	{
		// Keys and values go first, while the associations still exist to name them. The base
		// removeAll afterwards neither hashes nor compares, so it does not need them.
		CmHashTableIterator iterator(*this);
		while(!iterator.done())
		{
			auto* association = static_cast<CmAssociation*>(iterator.next());
			if(!association->holdsKey())
				releaseObject(association->key);
			if(!association->holdsValue())
				releaseObject(association->value);
		}
	}
	ownership = kOwned;
	CmHashTable::removeAll();
	// Any mode other than kOwned and kShared comes back as kPlain.
	ownership = (kept == kOwned || kept == kShared) ? kept : int16(kPlain);
}

CmObject* CmHashDictionary::find(CmObject* key) const
{
	CmAssociation* association = findAssociation(key);
	return association ? association->key : nullptr;
}

bool CmHashDictionary::containsEqual(CmObject* key) const
{
	return findAssociation(key) != nullptr;
}

int32 CmHashDictionary::countEqual(CmObject* key) const
{
	CmAssociation probe(key);
	return CmHashTable::countEqual(&probe);
}

} // namespace Quillmark
