#pragma once
// A chained hash table of values with a bucket count fixed at creation; it never rehashes, so
// owners choose the bucket count for the size they expect.

#include "base/TContainer.h"

namespace Quillmark {

template <class T>
class THashTableIterator;

template <class T>
class THashTable : public TContainer<T>
{
public:
	using TContainer<T>::nullElement;
	// Answers the bucket index (0 to bucketCount - 1) of an element.
	using HashFunction = int32 (*)(const T& element, int32 bucketCount);

	explicit THashTable(HashFunction hash = nullptr, int32 bucketCount = 10)
	    : bucketCount(bucketCount > 0 ? bucketCount : 0), hash(hash)
	{
		if(this->bucketCount > 0)
			buckets = new Bucket[this->bucketCount]();
	}
	THashTable(const THashTable&) = delete;
	THashTable& operator=(const THashTable&) = delete;
	~THashTable() override
	{
		removeAll();
		delete[] buckets;
	}

	TContainer<T>* newInstance() const override { return new THashTable<T>(hash, 10); }
	int32 total() const override { return entryCount; }
	bool isEmpty() const override { return entryCount == 0; }
	int32 capacity() const override { return bucketCount; }
	HashFunction getHashFunction() const { return hash; }

	bool add(const T& element) override
	{
		Bucket* bucket = bucketOf(element);
		if(!bucket)
			return false;
		Node* node = new Node{nullptr, element};
		if(bucket->last)
			bucket->last->next = node;
		else
			bucket->first = node;
		bucket->last = node;
		bucket->count++;
		entryCount++;
		return true;
	}

	bool remove(const T& element) override
	{
		Bucket* bucket = bucketOf(element);
		if(!bucket)
			return false;
		Node* before = nullptr;
		for(Node* node = bucket->first; node; before = node, node = node->next)
			if(node->element == element)
			{
				unlink(*bucket, before, node);
				return true;
			}
		return false;
	}

	bool removeAt(int32 index) override
	{
		if(index < 0 || index >= entryCount)
			return false;
		for(int32 b = 0; b < bucketCount; b++)
		{
			Bucket& bucket = buckets[b];
			if(index >= bucket.count)
			{
				index -= bucket.count;
				continue;
			}
			Node* before = nullptr;
			Node* node = bucket.first;
			while(index-- > 0)
			{
				before = node;
				node = node->next;
			}
			unlink(bucket, before, node);
			return true;
		}
		return false;
	}

	void removeAll() override
	{
		for(int32 b = 0; b < bucketCount; b++)
		{
			Bucket& bucket = buckets[b];
			for(Node* node = bucket.first; node;)
			{
				Node* next = node->next;
				delete node;
				node = next;
			}
			bucket = Bucket();
		}
		entryCount = 0;
	}

	T& at(int32 index) override
	{
		if(index < 0 || index >= entryCount)
			return nullElement;
		THashTableIterator<T> iterator(*this);
		while(index-- > 0 && !iterator.done())
			iterator.next();
		return iterator.current();
	}

	T& lookup(const T& element) override
	{
		Node* node = find(element);
		return node ? node->element : nullElement;
	}
	bool contains(const T& element) override { return find(element) != nullptr; }

	int32 countMatches(const T& element) override
	{
		int32 matches = 0;
		for(int32 b = 0; b < bucketCount; b++)
			for(Node* node = buckets[b].first; node; node = node->next)
				if(node->element == element)
					matches++;
		return matches;
	}

	TIterator<T>* newIterator() override { return new THashTableIterator<T>(*this); }

private:
	friend class THashTableIterator<T>;

	struct Node
	{
		Node* next;
		T element;
	};
	struct Bucket
	{
		int32 count;
		Node* first;
		Node* last;
	};

	Bucket* bucketOf(const T& element)
	{
		if(!hash || bucketCount <= 0)
			return nullptr;
		int32 index = hash(element, bucketCount);
		// A faulty hash must not reach outside the bucket array.
		if(index < 0 || index >= bucketCount)
			return nullptr;
		return &buckets[index];
	}

	Node* find(const T& element)
	{
		Bucket* bucket = bucketOf(element);
		if(!bucket)
			return nullptr;
		for(Node* node = bucket->first; node; node = node->next)
			if(node->element == element)
				return node;
		return nullptr;
	}

	void unlink(Bucket& bucket, Node* before, Node* node)
	{
		if(before)
			before->next = node->next;
		else
			bucket.first = node->next;
		if(bucket.last == node)
			bucket.last = before;
		bucket.count--;
		entryCount--;
		delete node;
	}

	int32 bucketCount;
	HashFunction hash;
	int32 entryCount = 0;
	Bucket* buckets = nullptr;
};

template <class T>
class THashTableIterator : public TIterator<T>
{
public:
	explicit THashTableIterator(THashTable<T>& table) : table(table) { first(); }

	bool done() override { return node == nullptr; }

	T& next() override
	{
		if(!node)
			return table.nullElement;
		T& element = node->element;
		node = node->next;
		if(!node)
		{
			while(++bucket < table.bucketCount)
				if((node = table.buckets[bucket].first))
					break;
		}
		return element;
	}

	T& previous() override
	{
		if(!node)
			return table.nullElement;
		T& element = node->element;
		Node* before = nullptr;
		for(Node* walk = table.buckets[bucket].first; walk != node; walk = walk->next)
			before = walk;
		node = before;
		if(!node)
		{
			while(--bucket >= 0)
				if((node = table.buckets[bucket].last))
					break;
		}
		return element;
	}

	T& current() override { return node ? node->element : table.nullElement; }

	void first() override
	{
		node = nullptr;
		for(bucket = 0; bucket < table.bucketCount; bucket++)
			if((node = table.buckets[bucket].first))
				return;
	}

	void last() override
	{
		node = nullptr;
		for(bucket = table.bucketCount - 1; bucket >= 0; bucket--)
			if((node = table.buckets[bucket].last))
				return;
	}

private:
	using Node = typename THashTable<T>::Node;

	THashTable<T>& table;
	int32 bucket = 0;
	Node* node = nullptr;
};

} // namespace Quillmark
