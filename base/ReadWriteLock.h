#pragma once
// A recursive read/write lock. Each thread keeps a record of the read/write locks it holds, so
// that nested holds of one lock do not deadlock and misuse is caught.

#include "base/Condition.h"
#include "base/FLock.h"
#include "base/FUnknown.h"

#include <atomic>
#include <pthread.h>

namespace Quillmark::Base::Thread {

class ReadWriteLock
{
public:
	enum Variant
	{
		kSystemLock = 1,    // a pthread read/write lock with per-thread hold records
		kConditionLock = 2, // two conditions and a recursive lock
	};

	explicit ReadWriteLock(int32 variant = kSystemLock);
	~ReadWriteLock();
	ReadWriteLock(const ReadWriteLock&) = delete;
	ReadWriteLock& operator=(const ReadWriteLock&) = delete;

	void readLock();
	void readUnlock();
	void writeLock();
	void writeUnlock();
	bool tryReadLock();
	bool tryWriteLock();

	int32 getVariant() const { return variant; }

private:
	int32 variant;

	// kSystemLock
	pthread_rwlock_t rwlock;
	bool initialized = false;

	// kConditionLock
	Condition readersMayGo;
	Condition writersMayGo;
	FLock lock;
	pthread_t writer{};
	int32 readHolds = 0;
	int32 writeHolds = 0;
	int32 waitingReaders = 0;
	int32 waitingWriters = 0;
};

// The calling thread's holds of read/write locks (one record per thread).
class RWLockRecursion final : public FUnknown
{
public:
	static constexpr int32 kMaxEntries = 16;
	static constexpr int32 kRead = 1;
	static constexpr int32 kWrite = 2;

	// The calling thread's record, made on first use; null when it cannot be made.
	static RWLockRecursion* current();

	// Counts one more hold of the lock; returns the new hold count or a negative panic code.
	static int32 enter(const void* lock, int32 mode);
	// Counts one hold less; returns the new hold count or a negative panic code.
	static int32 leave(const void* lock, int32 mode);
	// The mode in which the calling thread holds the lock, 0 when it does not.
	static int32 heldMode(const void* lock);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

private:
	struct Entry
	{
		const void* lock = nullptr;
		int32 count = 0;
		int32 mode = 0;
	};

	RWLockRecursion() = default;
	~RWLockRecursion();
	int32 find(const void* lock) const;

	std::atomic<int32> refCount{1};
	Entry entries[kMaxEntries];
	int32 top = 0;
	int32 last = 0;
};

} // namespace Quillmark::Base::Thread
