#pragma once
// The reference-counted base class of the framework's objects, the checked cast and
// the process singletons.

#include "base/FUnknown.h"

#include <atomic>
#include <cstring>

namespace Quillmark {

class FObject : public IDependent
{
public:
	// Change messages with a meaning of their own; others are chosen by the sender.
	static constexpr int32 kChanged = 1;
	static constexpr int32 kDestroyed = 2;

	// FObject's own interface id is generated anew in every process, so that an object
	// made by another copy of this runtime is never taken for one of ours.
	static const FUID& getFUnknownID();

	FObject() = default;
	FObject(const FObject&) : refCount(1) {}
	FObject& operator=(const FObject&) { return *this; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;
	void update(FUnknown* changedUnknown, int32 message) override;

	virtual ~FObject();
	virtual const char8* isA() const { return "FObject"; }
	virtual bool isA(const char8* name) const { return isTypeOf(name, false); }
	virtual bool isTypeOf(const char8* name, bool askBaseClass = true) const;
	virtual void addDependent(IDependent* dependent);
	virtual void removeDependent(IDependent* dependent);
	virtual void changed(int32 message = 0);
	virtual void deferUpdate(int32 message = 0);
	virtual void updateDone(int32 message);
	virtual bool isEqualInstance(FUnknown* other);

	int32 getRefCount() const { return refCount.load(); }

	static bool classNameEquals(const char8* a, const char8* b) { return a && b && std::strcmp(a, b) == 0; }

private:
	std::atomic<int32> refCount{1};
};

// Class tests for a derived class: its own name, then (when asked) its base classes.
#define SW_OBJECT_CLASS_NAMED(NameText, BaseClass)                                             \
	static constexpr const ::Quillmark::char8* kClassName = NameText;                       \
	const ::Quillmark::char8* isA() const override { return NameText; }                     \
	bool isA(const ::Quillmark::char8* name) const override { return isTypeOf(name, false); } \
	bool isTypeOf(const ::Quillmark::char8* name, bool askBaseClass = true) const override  \
	{                                                                                        \
		if(::Quillmark::FObject::classNameEquals(name, NameText))                             \
			return true;                                                                     \
		return askBaseClass && BaseClass::isTypeOf(name, true);                              \
	}

#define SW_OBJECT_CLASS(ClassName, BaseClass) SW_OBJECT_CLASS_NAMED(#ClassName, BaseClass)

// queryInterface helper: answers `Interface` when asked for its id.
#define SW_QUERY_INTERFACE(askedIid, obj, Interface)                         \
	if((askedIid) == Interface::iid)                                       \
	{                                                                      \
		addRef();                                                          \
		*(obj) = static_cast<Interface*>(this);                            \
		return ::Quillmark::ResultOk;                                      \
	}

// The checked conversion of an interface pointer to an FObject (of a named class).
// Holds no reference of its own.
FObject* objectCast(FUnknown* unknown, const char8* className = nullptr);

template <class T>
T* objectCast(FUnknown* unknown)
{
	return static_cast<T*>(objectCast(unknown, T::kClassName));
}

namespace Singleton {

bool isTerminated();
void lockRegister();
void unlockRegister();
// Appends a singleton pointer variable; at process end `releaser` releases the object it
// points to and sets it to null. The caller holds the register lock.
void registerInstance(void* address, void (*releaser)(void* address));
// The process end: sets the terminated flag, releases every registered singleton in order of
// registration and nulls its pointer, then frees the register. Runs once, from the exit handlers.
void releaseAll();

// The create-on-demand pattern shared by every process-wide service.
template <class T>
T* instance(std::atomic<T*>& pointer, bool create)
{
	T* current = pointer.load(std::memory_order_acquire);
	if(current || !create || isTerminated())
		return current;
	lockRegister();
	current = pointer.load(std::memory_order_acquire);
	if(!current && !isTerminated())
	{
		current = new T;
		pointer.store(current, std::memory_order_release);
		registerInstance(&pointer, [](void* address) {
			if(T* object = static_cast<std::atomic<T*>*>(address)->exchange(nullptr))
				object->release();
		});
	}
	unlockRegister();
	return current;
}

} // namespace Singleton

} // namespace Quillmark
