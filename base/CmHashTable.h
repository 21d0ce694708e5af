#pragma once
// An unordered collection of objects over a fixed array of buckets, each a singly linked
// chain, found again through the elements' isEqual. The bucket count changes only by rehash
// (directly, or by growth on add when autoGrow is 1) and by assignment.

#include "base/CmContainer.h"

namespace Quillmark {

class CmAssociation;
class CmHashTableIterator;

class CmHashTable : public CmContainer
{
public:
	SW_OBJECT_CLASS(CmHashTable, CmContainer)
	SW_CLASS_RECORD

	// Answers the bucket index (below bucketCount) of an object.
	using HashFunction = uint32 (*)(CmObject* object, uint32 bucketCount);

	// 0 or less gives no buckets: rehash before adding.
	explicit CmHashTable(int32 bucketCount = 10);
	// As many buckets as the other has elements (at least one), then copies it.
	explicit CmHashTable(const CmContainer& other);
	CmHashTable(const CmHashTable& other);
	CmHashTable& operator=(const CmHashTable& other);
	~CmHashTable() override;

	bool read(FArchive& archive) override;
	CmObject* clone() const override { return new CmHashTable(*this); }
	int32 count() const override { return elementCount; }
	bool isEmpty() const override { return elementCount == 0; }
	bool add(CmObject* object) override;
	bool remove(CmObject* object) override;
	// Removes the iterator's current element (found by address); the iterator is not moved.
	bool remove(CmIterator& iterator) override;
	bool removeAt(int32 index) override;
	void removeAll() override;
	CmObject* find(CmObject* object) const override;
	bool containsEqual(CmObject* object) const override { return find(object) != nullptr; }
	bool contains(CmObject* object) const override;
	int32 countEqual(CmObject* object) const override;
	CmIterator* newIterator() const override;

	// Elements already stored are not moved.
	void setHashFunction(HashFunction function) { hashFunction = function; }
	HashFunction getHashFunction() const { return hashFunction; }
	// Rebuilds the buckets; fewer than one bucket gives one.
	void rehash(int32 bucketCount);
	int32 getBucketCount() const { return size; }

	// 1: grow tenfold on add once there are twice as many elements as buckets.
	uint8 autoGrow = 0;

protected:
	friend class CmHashTableIterator;

	struct CmHashNode
	{
		CmHashNode* next;
		CmObject* object;
	};
	struct CmHashBucket
	{
		int32 count;
		CmHashNode* first;
		CmHashNode* last;
	};

	CmHashBucket* bucketOf(const CmObject* object) const;
	static void append(CmHashBucket& bucket, CmHashNode* node);
	// Takes the node out of its bucket (its predecessor given) and answers its object.
	CmObject* unlink(CmHashBucket& bucket, CmHashNode* before, CmHashNode* node);
	void makeBuckets(int32 bucketCount);

	int32 elementCount = 0;
	CmHashBucket* buckets = nullptr;
	HashFunction hashFunction = nullptr;
};

class CmHashTableIterator : public CmIterator
{
public:
	explicit CmHashTableIterator(const CmHashTable& table) : table(table) { first(); }

	bool done() override { return node == nullptr; }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override { return node ? node->object : nullptr; }
	void first() override;
	void last() override;

private:
	const CmHashTable& table;
	int32 bucket = 0;
	CmHashTable::CmHashNode* node = nullptr;
};

// A key-to-value map of CmAssociation elements, keyed by the keys' hash and isEqual. Used with
// ownership 0 (keys and values stay the caller's) or 1 (it takes over the caller's references).
class CmHashDictionary : public CmHashTable
{
public:
	SW_OBJECT_CLASS(CmHashDictionary, CmHashTable)
	SW_CLASS_RECORD

	explicit CmHashDictionary(int32 bucketCount = 10) : CmHashTable(bucketCount) {}
	CmHashDictionary(const CmHashDictionary& other);
	CmHashDictionary& operator=(const CmHashDictionary& other);
	~CmHashDictionary() override;

	CmObject* clone() const override { return new CmHashDictionary(*this); }

	// False, leaving key and value the caller's, when the key is present already.
	bool put(CmObject* key, CmObject* value);
	CmObject* get(CmObject* key) const;
	CmAssociation* findAssociation(CmObject* key) const;
	// Replaces the value of a present key (the old one released under ownership).
	bool setValue(CmObject* key, CmObject* value);

	// Only associations whose key is not present yet.
	bool add(CmObject* object) override;
	// Removes the association of the key, releasing key and value under ownership.
	bool remove(CmObject* key) override;
	bool remove(CmIterator& iterator) override { return CmHashTable::remove(iterator); }
	void removeAll() override;
	// The stored key equal to the key.
	CmObject* find(CmObject* key) const override;
	bool containsEqual(CmObject* key) const override;
	int32 countEqual(CmObject* key) const override;

private:
	// Every dictionary releases each of its associations once; a copy that shares them
	// takes a reference of its own.
	void retainSharedAssociations();
};

} // namespace Quillmark
