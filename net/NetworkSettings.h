#pragma once
// The process's network settings: whether host names may be looked up, and an optional
// selector that restricts the messenger to one interface. Network threads read them without
// a lock, so each is an atomic value.

#include "base/Types.h"

#include <atomic>

namespace Quillmark {

// Restricts the network layer to one interface. Addresses and masks are in host byte order.
class IInterfaceSelector
{
public:
	virtual ~IInterfaceSelector() = default;
	// Which address of a host's address list to take.
	virtual int32 getAddressIndex() = 0;
	virtual uint32 getAddress() = 0;
	virtual uint32 getNetmask() = 0;
};

class NetworkSettings
{
public:
	// Reverse and local name look-ups are allowed (on by default).
	static bool getResolveNames() { return resolveNames.load(std::memory_order_acquire); }
	static void setResolveNames(bool state) { resolveNames.store(state, std::memory_order_release); }

	// Not owned: the caller keeps the selector alive while it is set.
	static IInterfaceSelector* getInterfaceSelector() { return selector.load(std::memory_order_acquire); }
	static void setInterfaceSelector(IInterfaceSelector* newSelector)
	{
		selector.store(newSelector, std::memory_order_release);
	}
	// The selector's index, 0 without one.
	static int32 getAddressIndex()
	{
		IInterfaceSelector* current = getInterfaceSelector();
		return current ? current->getAddressIndex() : 0;
	}

private:
	static inline std::atomic<bool> resolveNames{true};
	static inline std::atomic<IInterfaceSelector*> selector{nullptr};
};

} // namespace Quillmark
