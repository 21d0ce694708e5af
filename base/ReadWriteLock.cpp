/*
 * Implements a lock that many readers or one writer can hold, in two variants picked at
 * construction. The system variant first counts a hold in the thread's own record and calls
 * pthread only when that count goes from 0 to 1 or back to 0, so nested holds never reach it. The
 * condition variant keeps counts for all threads behind one inner lock and lets waiters recheck
 * them after a signal. Misuse found by the records goes to panicHook with a negative code, pthread
 * failures with the error number.
 */
#include "base/ReadWriteLock.h"

#include "base/Panic.h"
#include "platform/host/HostThread.h"

#include <cerrno>

namespace Quillmark::Base::Thread {

namespace {

void releaseRecord(void* record)
{
	static_cast<RWLockRecursion*>(record)->release();
}

std::atomic<Host::ThreadSlot*> recordSlot{nullptr};

// Makes the slot on first use and shares it between threads. The second load under the lock
// catches a thread that waited while another one made the slot; a failed attempt stores nothing,
// so the next call tries again.
Host::ThreadSlot* records()
{
	Host::ThreadSlot* slot = recordSlot.load();
	if(slot)
		return slot;
	static FLock creation;
	FGuard guard(creation);
	slot = recordSlot.load();
	if(slot)
		return slot;
	auto* made = new Host::ThreadSlot(releaseRecord);
	if(!made->isValid())
	{
		delete made;
		return nullptr;
	}
	Host::ThreadSlot* expected = nullptr;
	if(!recordSlot.compare_exchange_strong(expected, made))
	{
		delete made;
		return expected;
	}
	return made;
}

int32 panic(int32 code)
{
	panicHook(code);
	return code;
}

} // namespace

// --- RWLockRecursion -------------------------------------------------------------------------

RWLockRecursion* RWLockRecursion::current()
{
	Host::ThreadSlot* slot = records();
	if(!slot)
		return nullptr;
	auto* record = static_cast<RWLockRecursion*>(slot->get());
	if(record)
		return record;
	record = new RWLockRecursion; // the slot holds the reference it was made with
	if(!slot->set(record))
	{
		record->release();
		return nullptr;
	}
	return record;
}

RWLockRecursion::~RWLockRecursion()
{
	if(top > 0)
		panic(-1);
}

tresult RWLockRecursion::queryInterface(const FUID& iid, void** obj)
{
	if(iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<FUnknown*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 RWLockRecursion::addRef()
{
	return uint32(++refCount);
}

uint32 RWLockRecursion::release()
{
	const int32 left = --refCount;
	if(left == 0)
		delete this;
	return uint32(left);
}

int32 RWLockRecursion::find(const void* lock) const
{
	// The entry used last is tried first; a stale index does no harm, as the lock address is
	// compared too.
	if(last < top && entries[last].lock == lock)
		return last;
	for(int32 i = top - 1; i >= 0; i--)
		if(entries[i].lock == lock)
			return i;
	return -1;
}

// The count tells the caller what to do: 1 means it must now take the real lock, more means it has
// it already. On one lock, writeLock, readLock, readUnlock and writeUnlock give 1, 2, 1 and 0,
// with the entry in kWrite until it is cleared.
int32 RWLockRecursion::enter(const void* lock, int32 mode)
{
	RWLockRecursion* record = current();
	if(!record)
		return panic(-2);
	const int32 index = record->find(lock);
	if(index >= 0)
	{
		Entry& entry = record->entries[index];
		if(mode == kWrite && entry.mode == kRead)
			return panic(-3); // a read hold cannot be raised to a write hold
		record->last = index;
		return ++entry.count;
	}
	if(record->top >= kMaxEntries)
		return panic(-4);
	Entry& entry = record->entries[record->top];
	entry.lock = lock;
	entry.count = 1;
	entry.mode = mode;
	record->last = record->top++;
	return 1;
}

int32 RWLockRecursion::leave(const void* lock, int32 mode)
{
	RWLockRecursion* record = current();
	if(!record)
		return panic(-2);
	const int32 index = record->find(lock);
	if(index < 0)
		return panic(-1);
	Entry& entry = record->entries[index];
	if(entry.count < 1)
		return panic(-1);
	const int32 count = --entry.count;
	if(count > 0)
		return count;
	// The mode is compared just for the last hold, since a read nested in a write is counted in
	// the write entry. A mismatch is reported, yet the entry is still cleared.
	if(entry.mode != mode)
		panic(-1);
	entry = Entry();
	record->last = 0;
	if(index != record->top - 1)
		return panic(-1); // holds of different locks end in the reverse order of taking them
	// Emptied entries below the top go too: with two entries, of which the first was cleared
	// earlier, top drops from 2 to 0.
	while(record->top > 0 && record->entries[record->top - 1].lock == nullptr)
		record->top--;
	return 0;
}

int32 RWLockRecursion::heldMode(const void* lock)
{
	RWLockRecursion* record = current();
	if(!record)
		return 0;
	const int32 index = record->find(lock);
	return index >= 0 ? record->entries[index].mode : 0;
}

// --- ReadWriteLock ---------------------------------------------------------------------------

ReadWriteLock::ReadWriteLock(int32 variant) : variant(variant == kConditionLock ? kConditionLock : kSystemLock)
{
	if(this->variant == kSystemLock)
		initialized = pthread_rwlock_init(&rwlock, nullptr) == 0;
}

ReadWriteLock::~ReadWriteLock()
{
	if(initialized)
		pthread_rwlock_destroy(&rwlock);
}

void ReadWriteLock::readLock()
{
	if(variant == kSystemLock)
	{
		if(RWLockRecursion::enter(this, RWLockRecursion::kRead) == 1)
			if(int error = pthread_rwlock_rdlock(&rwlock))
				panicHook(error);
		return;
	}
	lock.lock();
	// A thread that holds the write lock may also read. The inner lock is released before waiting
	// so that unlocking threads can get in, and the counts are tested again since another writer
	// may have come first.
	while(writeHolds > 0 && !pthread_equal(writer, pthread_self()))
	{
		waitingReaders++;
		lock.unlock();
		readersMayGo.wait();
		lock.lock();
		waitingReaders--;
	}
	readHolds++;
	lock.unlock();
}

void ReadWriteLock::readUnlock()
{
	if(variant == kSystemLock)
	{
		if(RWLockRecursion::leave(this, RWLockRecursion::kRead) == 0)
			if(int error = pthread_rwlock_unlock(&rwlock))
				panicHook(error);
		return;
	}
	FGuard guard(lock);
	readHolds--;
	if(waitingWriters > 0)
		writersMayGo.signalAll();
}

void ReadWriteLock::writeLock()
{
	if(variant == kSystemLock)
	{
		const int32 holds = RWLockRecursion::enter(this, RWLockRecursion::kWrite);
		// More than one: the thread holds the write lock already; negative: a panic was reported.
		if(holds == 1)
			if(int error = pthread_rwlock_wrlock(&rwlock))
				panicHook(error);
		return;
	}
	lock.lock();
	while(readHolds > 0 || (writeHolds > 0 && !pthread_equal(writer, pthread_self())))
	{
		waitingWriters++;
		lock.unlock();
		writersMayGo.wait();
		lock.lock();
		waitingWriters--;
	}
	writer = pthread_self();
	writeHolds++;
	lock.unlock();
}

void ReadWriteLock::writeUnlock()
{
	if(variant == kSystemLock)
	{
		if(RWLockRecursion::leave(this, RWLockRecursion::kWrite) == 0)
			if(int error = pthread_rwlock_unlock(&rwlock))
				panicHook(error);
		return;
	}
	FGuard guard(lock);
	writeHolds--;
	// Both sides are woken and compete for the inner lock; whoever then finds the counts against
	// it waits again.
	if(waitingWriters > 0)
		writersMayGo.signalAll();
	if(waitingReaders > 0)
		readersMayGo.signalAll();
}

bool ReadWriteLock::tryReadLock()
{
	if(variant == kSystemLock)
	{
		const int32 holds = RWLockRecursion::enter(this, RWLockRecursion::kRead);
		if(holds < 1)
			return false;
		if(holds > 1)
			return true;
		const int error = pthread_rwlock_tryrdlock(&rwlock);
		if(error == 0)
			return true;
		// The hold was recorded before the lock was tried, so the record has to be undone. EBUSY
		// is the ordinary refusal and is not reported.
		RWLockRecursion::leave(this, RWLockRecursion::kRead);
		if(error != EBUSY)
			panicHook(error);
		return false;
	}
	FGuard guard(lock);
	if(writeHolds > 0 && !pthread_equal(writer, pthread_self()))
		return false;
	readHolds++;
	return true;
}

bool ReadWriteLock::tryWriteLock()
{
	if(variant == kSystemLock)
	{
		// Asking for the mode first turns a read hold into a plain false, where enter would panic
		// with -3.
		const int32 mode = RWLockRecursion::heldMode(this);
		if(mode == RWLockRecursion::kRead)
			return false;
		if(mode == RWLockRecursion::kWrite)
			return RWLockRecursion::enter(this, RWLockRecursion::kWrite) > 1;
		if(RWLockRecursion::enter(this, RWLockRecursion::kWrite) != 1)
			return false;
		const int error = pthread_rwlock_trywrlock(&rwlock);
		if(error == 0)
			return true;
		RWLockRecursion::leave(this, RWLockRecursion::kWrite);
		if(error != EBUSY)
			panicHook(error);
		return false;
	}
	FGuard guard(lock);
	if(readHolds > 0 || (writeHolds > 0 && !pthread_equal(writer, pthread_self())))
		return false;
	writer = pthread_self();
	writeHolds++;
	return true;
}

} // namespace Quillmark::Base::Thread
