#pragma once
// The newer core's reference counting: a count that starts at 1 and deletes the object when
// the last reference goes.

#include "base/Types.h"

#include <atomic>

namespace Quillmark::Core {

class IReference
{
public:
	virtual ~IReference() = default;
	// Answers the new count when it is 2 or more, else 0.
	virtual int32 retain() = 0;
	// Answers the new count; at 0 the object is gone.
	virtual int32 release() = 0;
};

// Count is `int` (plain, one thread) or `std::atomic<int>`.
template <class Interface, class Count = int>
class ReferenceImpl : public Interface
{
public:
	int32 retain() override
	{
		int32 now = ++count;
		return now >= 2 ? now : 0;
	}
	int32 release() override
	{
		int32 now = --count;
		if(now == 0)
		{
			onLastRelease();
			count = -1000;
			delete this;
		}
		return now;
	}
	int32 referenceCount() const { return count; }

protected:
	virtual void onLastRelease() {}

	Count count{1};
};

// A virtual destructor and a plain count starting at 1; the last release deletes the object.
template <class Count = int>
class SimpleReference
{
public:
	virtual ~SimpleReference() = default;
	void retain() { ++count; }
	void release()
	{
		if(--count == 0)
		{
			count = -1000;
			delete this;
		}
	}
	int32 referenceCount() const { return count; }

private:
	Count count{1};
};

// Holds one counted reference on an IReference-derived object.
template <class T>
class ReferencePtr
{
public:
	ReferencePtr() = default;
	// Takes a reference of its own.
	ReferencePtr(T* object) : ptr(object)
	{
		if(ptr)
			ptr->retain();
	}
	ReferencePtr(const ReferencePtr& other) : ReferencePtr(other.ptr) {}
	ReferencePtr(ReferencePtr&& other) noexcept : ptr(other.ptr) { other.ptr = nullptr; }
	~ReferencePtr() { reset(); }

	ReferencePtr& operator=(const ReferencePtr& other)
	{
		if(other.ptr != ptr)
		{
			if(other.ptr)
				other.ptr->retain();
			reset();
			ptr = other.ptr;
		}
		return *this;
	}
	ReferencePtr& operator=(ReferencePtr&& other) noexcept
	{
		if(this != &other)
		{
			reset();
			ptr = other.ptr;
			other.ptr = nullptr;
		}
		return *this;
	}

	// Takes over a reference that the caller holds (a new object's first one).
	static ReferencePtr adopt(T* object)
	{
		ReferencePtr result;
		result.ptr = object;
		return result;
	}
	void reset()
	{
		if(T* old = ptr)
		{
			ptr = nullptr;
			old->release();
		}
	}
	T* detach()
	{
		T* result = ptr;
		ptr = nullptr;
		return result;
	}

	T* get() const { return ptr; }
	T* operator->() const { return ptr; }
	T& operator*() const { return *ptr; }
	operator T*() const { return ptr; }
	explicit operator bool() const { return ptr != nullptr; }

private:
	T* ptr = nullptr;
};

} // namespace Quillmark::Core
