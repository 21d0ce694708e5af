/*
 * Generic algorithms that concrete containers inherit, built on the pure virtual newIterator(),
 * add() and remove(). Each container walk asks for a fresh iterator, holds it in a unique_ptr
 * because the caller has to delete it, and treats a null one as nothing to walk. The ownership
 * field ties the rest together: it decides whether copied elements are cloned and what add() does
 * with references, so it has to be right before elements go in. Reading therefore fills the
 * container as plain and only then takes on an ownership derived from the stored one.
 */
#include "base/CmContainer.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmLinkedList.h"
#include "base/FThread.h"
#include "base/ProcessorInfo.h"
#include "files/FStream.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(CmContainer, CmObject)

namespace {

using IteratorPtr = std::unique_ptr<CmIterator>;

// One worker of the parallel walk: visits `remaining` elements from position `start` on.
class ConcurrencyIteratorThread : public Base::Thread::FThread
{
public:
	ConcurrencyIteratorThread(const CmContainer& container, CmObjectFilter& filter, std::atomic<bool>& stop,
	                          int32 start, int32 remaining)
	: FThread("ConcurrencyIteratorThread"),
	  container(container),
	  filter(filter),
	  stop(stop),
	  startIndex(start),
	  remaining(remaining)
	{
	}

	// Each worker creates an iterator of its own, since the position is state that threads can't
	// share.
	int32 run() override
	{
		IteratorPtr iterator(container.newIterator());
		if(!iterator)
			return 0;
		iterator->skip(startIndex);
		// The flag is looked at between elements, so a filter call already running in another
		// thread still finishes after one worker has stopped the walk.
		while(remaining > 0 && !stop.load())
		{
			if(!filter.matches(iterator->current()))
			{
				stop.store(true);
				break;
			}
			remaining--;
			iterator->next();
		}
		return 0;
	}

private:
	const CmContainer& container;
	CmObjectFilter& filter;
	// Lives on the stack of forEachParallel(), which joins the workers before it returns.
	std::atomic<bool>& stop;
	int32 startIndex;
	int32 remaining;
};

} // namespace

// The result doesn't tell whether the object was found. Ask done() afterwards: it is true when the
// walk ran off the end.
bool CmIterator::seek(CmObject* object)
{
	first();
	while(!done() && current() != object)
		next();
	return true;
}

// Zero or a negative n moves nothing and just answers the current element.
CmObject* CmIterator::skip(int32 n)
{
	for(int32 i = 0; i < n; i++)
		next();
	return current();
}

CmObject* CmIterator::back(int32 n)
{
	for(int32 i = 0; i < n; i++)
		previous();
	return current();
}

// The iterator ends up one past the match, so calling again with the same object finds the next
// equal element. Null elements are passed over.
CmObject* CmIterator::findNext(CmObject* object)
{
	while(!done())
	{
		CmObject* element = next();
		if(element && element->isEqual(object))
			return element;
	}
	return nullptr;
}

CmObject* CmIterator::findPrevious(CmObject* object)
{
	while(!done())
	{
		CmObject* element = previous();
		if(element && element->isEqual(object))
			return element;
	}
	return nullptr;
}

// getSize() may be a capacity rather than an element count, so an index can pass the range check
// and still lie beyond the last element. The done() test ends the walk there.
CmObject* CmContainer::at(int32 index) const
{
	if(index < 0 || index >= getSize())
		return nullptr;
	IteratorPtr iterator(newIterator());
	if(!iterator)
		return nullptr;
	for(int32 i = 0; i < index && !iterator->done(); i++)
		iterator->next();
	return iterator->current();
}

CmObject* CmContainer::find(CmObject* object) const
{
	if(!object)
		return nullptr;
	IteratorPtr iterator(newIterator());
	// The searched object is asked, not the element, which matters for classes whose isEqual() is
	// one-sided.
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next(); object->isEqual(element))
			return element;
	return nullptr;
}

bool CmContainer::containsEqual(CmObject* object) const
{
	return find(object) != nullptr;
}

bool CmContainer::contains(CmObject* object) const
{
	if(!object)
		return false;
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(iterator->next() == object)
			return true;
	return false;
}

int32 CmContainer::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(object->isEqual(iterator->next()))
			matches++;
	return matches;
}

// The index counts iterator steps, the same measure at() walks by.
int32 CmContainer::indexOf(CmObject* object) const
{
	if(!object)
		return -1;
	IteratorPtr iterator(newIterator());
	for(int32 index = 0; iterator && !iterator->done(); index++)
		if(object->isEqual(iterator->next()))
			return index;
	return -1;
}

void CmContainer::copyFrom(const CmContainer& other)
{
	// Set first, because copyOf() and the reference handling go by it: an owning copy gets clones,
	// the others get the same objects.
	ownership = other.ownership;
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next())
			add(copyOf(element));
}

// The count goes out ahead of the elements because read() loops by it, so count() has to match the
// number of elements the iterator delivers. The first element that fails to write ends the walk.
bool CmContainer::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	stream->writeInt16(ownership);
	stream->writeInt32(count());
	bool result = true;
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(!(result = archive.writeObject(iterator->next(), true)))
			break;
	return result;
}

namespace CmContainerDetail {

// The innermost last.
thread_local std::vector<const CmObject*> gReading;

} // namespace CmContainerDetail

// Reads nest when an element is itself a container, so the running ones form a stack for each
// thread.
CmContainer::ReadScope::ReadScope(const CmObject* object)
{
	CmContainerDetail::gReading.push_back(object);
}

CmContainer::ReadScope::~ReadScope()
{
	// Relies on scopes ending in the reverse order of their creation, as local variables do.
	CmContainerDetail::gReading.pop_back();
}

bool CmContainer::ReadScope::isReading(const CmObject* object)
{
	const auto& reading = CmContainerDetail::gReading;
	return std::find(reading.begin(), reading.end(), object) != reading.end();
}

bool CmContainer::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	ReadScope reading(this);
	// Plain while reading, so that each element keeps the reference the archive hands over.
	ownership = kPlain;
	int16 stored = 0;
	// A header value that can't be read counts as zero: plain ownership, no elements.
	int32 n = 0;
	if(!stream->readInt16(stored))
		stored = 0;
	if(!stream->readInt32(n))
		n = 0;
	bool result = true;
	bool added = false;
	for(int32 i = 0; i < n; i++)
	{
		CmObject* object = archive.readObject("CmObject", true);
		if(!object)
		{
			// Elements read before the failure stay in the container, and the ownership is still
			// adopted below so that their references have an owner.
			result = false;
			break;
		}
		// A back reference to this container, or to one that holds it while it reads, would make
		// the container own its owner and neither would ever be freed: the element is left out.
		if(ReadScope::isReading(object))
			object->release();
		else if(add(object))
			added = true;
		else
			object->release();
	}
	ownership = adoptedOwnership(stored, added);
	return result;
}

// With elements added, a stored 0 becomes 1, 2 stays 2 and an unknown 7 becomes 1. With none added
// the stored value comes back unchanged.
int16 CmContainer::adoptedOwnership(int16 stored, bool added)
{
	// Every object read comes with a reference of its own that nobody else will give back: a
	// container stored as plain (or with a value that means plain) takes those references over,
	// as an owning one does, instead of leaking them. Sharing would not do: the dictionaries
	// add no reference of their own to keys and values.
	if(!added || stored == kOwned || stored == kShared)
		return stored;
	return kOwned;
}

// No count is stored in this form; readAttributes() takes objects until the list answers null.
bool CmContainer::writeAttributes(FAttributes& attributes)
{
	if(ownership != kPlain)
		attributes.setInt64("ownership", ownership);
	bool result = true;
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(!(result = attributes.addToObjectList("obj", iterator->next(), false)))
			break;
	return result;
}

bool CmContainer::readAttributes(FAttributes& attributes)
{
	ownership = kPlain;
	int16 stored = 0;
	if(!attributes.getInt16("ownership", stored))
		stored = 0;
	bool added = false;
	while(CmObject* object = attributes.nextFromObjectList("obj"))
	{
		if(add(object))
			added = true;
		else
			object->release();
	}
	ownership = adoptedOwnership(stored, added);
	return true;
}

// Cloning follows the ownership of this container, not that of other.
bool CmContainer::addAll(const CmContainer& other)
{
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next())
			add(copyOf(element));
	return true;
}

// A sharing add() has already taken a reference, so addRef() is needed in the other modes only;
// without retain, the sharing reference is given back at once. An owning container filled without
// retain still releases each element on removal, so the source has to give up that reference.
bool CmContainer::addAllRetained(const CmContainer& other, bool retain)
{
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
	{
		CmObject* element = iterator->next();
		if(!element || !add(element))
			continue;
		if(retain && ownership != kShared)
			element->addRef();
		else if(!retain && ownership == kShared)
			element->release();
	}
	return true;
}

// The test runs against the growing container, so one that doesn't own its elements adds an object
// listed twice in other only once.
bool CmContainer::addAllMissing(const CmContainer& other)
{
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next(); element && !contains(element))
			add(copyOf(element));
	return true;
}

bool CmContainer::addAllMissingEqual(const CmContainer& other)
{
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next(); element && !containsEqual(element))
			add(copyOf(element));
	return true;
}

bool CmContainer::removeAllOf(const CmContainer& other)
{
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
		remove(iterator->next());
	return true;
}

bool CmContainer::removeAllEqual(const CmContainer& other)
{
	IteratorPtr iterator(other.newIterator());
	while(iterator && !iterator->done())
	{
		CmObject* element = iterator->next();
		// Repeated until nothing equal is left, so duplicates go too. A refused removal has to
		// leave this loop, or find() could return the same element forever.
		while(CmObject* found = find(element))
			if(!remove(found))
				break;
	}
	return true;
}

// A null object gives an empty list, not null. The elements last only as long as something else
// holds them.
CmLinkedList* CmContainer::selectEqual(CmObject* object) const
{
	auto* list = new CmLinkedList;
	IteratorPtr iterator(newIterator());
	while(object && iterator && !iterator->done())
		if(CmObject* element = iterator->next(); object->isEqual(element))
			list->add(element);
	return list;
}

// The thread count shrinks until each share reaches minimumChunk: 1000 elements, 8 threads and a
// minimum of 200 give shares of 125, 142, 166 and finally 200 with 5 threads. Four workers then
// start at 0, 200, 400 and 600, and the caller walks from 800.
bool CmContainer::forEachParallel(CmObjectFilter& filter, int32 threadCount, int32 minimumChunk) const
{
	if(threadCount <= 0)
		threadCount = ProcessorInfo().getNumberOfAvailableProcessors();
	// A machine that reports no processors still has the calling thread.
	if(threadCount <= 0)
		threadCount = 1;
	const int32 n = count();
	int32 chunk = n / threadCount;
	while(threadCount >= 2 && chunk < minimumChunk)
	{
		threadCount--;
		chunk = n / threadCount;
	}

	if(threadCount == 1 || chunk < minimumChunk)
	{
		IteratorPtr iterator(newIterator());
		if(!iterator)
			return true;
		while(!iterator->done())
			if(!filter.matches(iterator->next()))
				break;
		return iterator->done();
	}

	std::atomic<bool> stop{false};
	std::vector<std::unique_ptr<ConcurrencyIteratorThread>> workers;
	for(int32 i = 1; i < threadCount; i++)
	{
		workers.push_back(std::make_unique<ConcurrencyIteratorThread>(*this, filter, stop, (i - 1) * chunk, chunk));
		workers.back()->start();
		if(stop.load())
			break;
	}
	if(!stop.load())
	{
		// The calling thread takes the last chunk together with the remainder of the division.
		const int32 start = (threadCount - 1) * chunk;
		IteratorPtr iterator(newIterator());
		if(iterator)
		{
			iterator->skip(start);
			// With 103 elements on 4 threads the shares are 25, and this loop visits positions 75
			// to 102, which is 28 elements.
			for(int32 i = start; i < n && !stop.load(); i++)
			{
				if(!filter.matches(iterator->current()))
				{
					stop.store(true);
					break;
				}
				iterator->next();
			}
		}
	}
	// Needed after an early stop as well: the workers hold references to the container, the filter
	// and the local stop flag.
	for(auto& worker : workers)
		worker->join();
	workers.clear();
	return !stop.load();
}

void CmContainer::forEach(CmObjectFilter& filter) const
{
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(!filter.matches(iterator->next()))
			break;
}

CmObject* CmContainer::findMatching(CmObjectFilter& filter) const
{
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next(); filter.matches(element))
			return element;
	return nullptr;
}

CmObject* CmContainer::findLastMatching(CmObjectFilter& filter) const
{
	IteratorPtr iterator(newIterator());
	if(!iterator)
		return nullptr;
	// A new iterator stands at the first element, from where previous() would be finished after
	// one step.
	iterator->last();
	while(!iterator->done())
		if(CmObject* element = iterator->previous(); filter.matches(element))
			return element;
	return nullptr;
}

// The element itself is added, not a clone, so an owning target takes over a reference that must
// be its to release.
bool CmContainer::collectMatching(CmObjectFilter& filter, CmContainer& target) const
{
	bool added = false;
	IteratorPtr iterator(newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next(); filter.matches(element) && target.add(element))
			added = true;
	return added;
}

bool CmContainer::writeOwnership(FStream& stream) const
{
	stream.writeInt16(ownership);
	return true;
}

// Values other than kOwned and kShared act as plain, since retainObject() and releaseObject() test
// for those two alone.
bool CmContainer::readOwnership(FStream& stream)
{
	int16 value = 0;
	if(!stream.readInt16(value))
		value = 0;
	ownership = value;
	return true;
}

} // namespace Quillmark
