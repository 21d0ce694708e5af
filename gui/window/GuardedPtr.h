#pragma once
// A pointer that does not hold its object and reads null once the object is gone: for the
// windows and views that a window or the desktop only refers to.

#include "core/WeakAddressRef.h"

namespace Quillmark {

template <class T>
class GuardedPtr
{
public:
	GuardedPtr() = default;
	GuardedPtr(T* object) { set(object); }
	GuardedPtr& operator=(T* object)
	{
		set(object);
		return *this;
	}

	T* get() const { return guard && guard->isAlive() ? object : nullptr; }
	operator T*() const { return get(); }
	T* operator->() const { return get(); }
	// The address it was set to, alive or not (for comparisons only).
	const T* address() const { return object; }

	void set(T* newObject)
	{
		object = newObject;
		guard = newObject ? Core::ReferencePtr<Core::WeakAddressRef>::adopt(
		                        Core::WeakAddressRef::add(newObject->Core::WeakGuard::address()))
		                  : Core::ReferencePtr<Core::WeakAddressRef>();
	}

private:
	T* object = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> guard;
};

} // namespace Quillmark
