#pragma once
// Holder of one reference to an object of the newer core, whose counting operations are
// `retain` and `release` (Core::IReference, Core::SimpleReference).

#include <utility>

namespace Quillmark::Core {

template <class T>
class RefPtr
{
public:
	RefPtr() = default;
	// Takes over a reference that the caller holds.
	static RefPtr adopt(T* object)
	{
		RefPtr holder;
		holder.object = object;
		return holder;
	}
	// Adds a reference of its own.
	static RefPtr share(T* object)
	{
		if(object)
			object->retain();
		return adopt(object);
	}
	RefPtr(const RefPtr& other) : object(other.object)
	{
		if(object)
			object->retain();
	}
	RefPtr(RefPtr&& other) noexcept : object(other.object) { other.object = nullptr; }
	RefPtr& operator=(RefPtr other) noexcept
	{
		std::swap(object, other.object);
		return *this;
	}
	~RefPtr() { reset(); }

	void reset()
	{
		T* doomed = object;
		object = nullptr;
		if(doomed)
			doomed->release();
	}
	// Hands the reference to the caller.
	T* take()
	{
		T* taken = object;
		object = nullptr;
		return taken;
	}

	T* get() const { return object; }
	T* operator->() const { return object; }
	T& operator*() const { return *object; }
	explicit operator bool() const { return object != nullptr; }

private:
	T* object = nullptr;
};

} // namespace Quillmark::Core
