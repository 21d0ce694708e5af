#pragma once
// The abstract base of the object containers, their iterator and the filter of filtered walks.

#include "base/CmObject.h"

#include <atomic>

namespace Quillmark {

class CmLinkedList;
class FStream;

// Walks a container; not counted, deleted by whoever asked for it.
class CmIterator
{
public:
	virtual ~CmIterator() = default;

	virtual bool done() = 0;
	// The current element, then one step on; null when done.
	virtual CmObject* next() = 0;
	// The current element, then one step back; null when done.
	virtual CmObject* previous() = 0;
	virtual CmObject* current() = 0;
	virtual void first() = 0;
	virtual void last() = 0;
	// From the first element to the object itself (by address) or to the end; true in both cases.
	virtual bool seek(CmObject* object);
	virtual CmObject* skip(int32 n);
	virtual CmObject* back(int32 n);

	// From here on, the first element equal to the object (the element is asked), stepped past.
	CmObject* findNext(CmObject* object);
	CmObject* findPrevious(CmObject* object);
};

// A predicate over elements. Searches take true as a match, walks take false as "stop".
class CmObjectFilter
{
public:
	virtual ~CmObjectFilter() = default;
	virtual bool matches(CmObject* object) = 0;
};

class CmContainer : public CmObject
{
public:
	SW_OBJECT_CLASS(CmContainer, CmObject)
	SW_CLASS_RECORD

	// How a container treats the references of its elements.
	enum Ownership : int16
	{
		kPlain = 0,  // plain pointers
		kOwned = 1,  // takes over the reference of each added object, releases on removal
		kShared = 2  // adds a reference to each added object, releases on removal
	};

	CmContainer() = default;
	CmContainer(const CmContainer& other) : CmObject(other) {}
	CmContainer& operator=(const CmContainer&) { return *this; }

	int16 getOwnership() const { return ownership; }
	// Applies to the additions and removals that follow.
	void setOwnership(int16 value) { ownership = value; }

	virtual int32 getSize() const { return size; }
	virtual int32 count() const { return size; }
	virtual bool isEmpty() const { return size == 0; }
	virtual bool add(CmObject* object) = 0;
	virtual bool remove(CmObject* object) = 0;
	// Removes the element the iterator's current answers.
	virtual bool remove(CmIterator& iterator) = 0;
	virtual bool removeAt(int32 index) = 0;
	virtual void removeAll() = 0;
	virtual CmObject* at(int32 index) const;
	// The first element the object is equal to (the object is asked).
	virtual CmObject* find(CmObject* object) const;
	virtual bool containsEqual(CmObject* object) const;
	// By address.
	virtual bool contains(CmObject* object) const;
	virtual int32 countEqual(CmObject* object) const;
	virtual int32 indexOf(CmObject* object) const;
	// Stands at the first element; deleted by the caller. May be null.
	virtual CmIterator* newIterator() const = 0;
	// Takes over other's ownership and adds its elements (clones when owning); removes nothing.
	virtual void copyFrom(const CmContainer& other);

	// Binary form: ownership, count, the elements. A container stored as plain that reads
	// elements comes back owning them (nobody else holds the references the archive hands over).
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// Attribute form: "ownership" (left out when plain) and the elements in the object list
	// "obj"; read back like the binary form.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	bool addAll(const CmContainer& other);
	// With retain each element gains exactly one reference, without it none.
	bool addAllRetained(const CmContainer& other, bool retain);
	bool addAllMissing(const CmContainer& other);
	bool addAllMissingEqual(const CmContainer& other);
	bool removeAllOf(const CmContainer& other);
	bool removeAllEqual(const CmContainer& other);
	// A new list (one reference, not owning) of the elements equal to the object.
	CmLinkedList* selectEqual(CmObject* object) const;

	void forEach(CmObjectFilter& filter) const;
	CmObject* findMatching(CmObjectFilter& filter) const;
	CmObject* findLastMatching(CmObjectFilter& filter) const;
	bool collectMatching(CmObjectFilter& filter, CmContainer& target) const;
	// Spreads the walk over threads ("ConcurrencyIteratorThread" workers and the calling one),
	// each given at least minimumChunk elements; a filter that answers false stops every thread.
	// threadCount 0 or less: one per available processor. The container must not change
	// meanwhile, and the filter is called from several threads at once. True when the walk ran
	// to its end, false when a filter stopped it.
	bool forEachParallel(CmObjectFilter& filter, int32 threadCount, int32 minimumChunk) const;

	void releaseObject(CmObject* element) const
	{
		if(element && (ownership == kOwned || ownership == kShared))
			element->release();
	}
	void retainObject(CmObject* element) const
	{
		if(element && ownership == kShared)
			element->addRef();
	}

	bool writeOwnership(FStream& stream) const;
	bool readOwnership(FStream& stream);
	// The containers, associations and other holders of what they read, of this thread, whose
	// read is running: what they read must not hold them, or the two would hold each other and
	// never be freed.
	class ReadScope
	{
	public:
		explicit ReadScope(const CmObject* object);
		~ReadScope();
		ReadScope(const ReadScope&) = delete;
		ReadScope& operator=(const ReadScope&) = delete;
		static bool isReading(const CmObject* object);
	};

protected:
	// Element count of lists and trees, capacity of arrays, bucket count of hash tables.
	int32 size = 0;
	int16 ownership = kPlain;

	CmObject* copyOf(CmObject* element) const { return ownership == kOwned ? element->clone() : element; }
	// The ownership a container takes on after reading elements stored with the given one.
	static int16 adoptedOwnership(int16 stored, bool added);
};

} // namespace Quillmark
