#pragma once
// Weak handles on objects that may die while work for them is still pending. The object
// derives from WeakGuard; code that calls it later keeps a WeakAddressRef and tests it first.

#include "core/IReference.h"

#include <atomic>

namespace Quillmark::Core {

namespace WPtrPolicy {
struct Tag
{
};
} // namespace WPtrPolicy

// Objects are known by the address of this part of them.
template <class Handle>
class Addressable
{
public:
	const void* address() const { return this; }
};

class WeakAddressRef : public ReferenceImpl<IReference, int>, public WPtrPolicy::Tag
{
public:
	// A handle carrying one count for the caller: the listed handle of the address, or a new one.
	static WeakAddressRef* add(const void* address);
	static bool contains(const void* address);
	// Orphans the listed handle of the address and unlists it; true when there was one.
	static bool remove(const void* address);

	// Both take the table lock, so that handles may be shared between threads.
	int32 retain() override;
	int32 release() override;

	// The guarded object's address, null once it died.
	const void* getAddress() const { return target.load(); }
	// True while the guarded object lives: only then may it be called.
	bool isAlive() const;
	int32 getCount() const;

protected:
	void onLastRelease() override {}

private:
	explicit WeakAddressRef(const void* address) : target(address) {}
	~WeakAddressRef() override;

	std::atomic<const void*> target;
};

class WeakGuard : public Addressable<WeakAddressRef>
{
public:
	WeakGuard() = default;
	WeakGuard(const WeakGuard&) {}
	WeakGuard& operator=(const WeakGuard&) { return *this; }
	~WeakGuard() { WeakAddressRef::remove(address()); }
};

} // namespace Quillmark::Core
