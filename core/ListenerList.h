#pragma once
// Ordered sets of listeners that can be notified in a pass and stay consistent while the
// pass runs: listeners may add and remove listeners (themselves included), start nested
// passes when the list allows it, and even make the list's owner give the list up.

#include "base/FUnknown.h"
#include "base/Types.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace Quillmark::Core::Events {

class IAnyTarget
{
public:
	// Receives the bound context and the stored listener; answers false to stop the pass.
	using Callback = bool (*)(void* context, void*& listener);

	virtual int32 forEach(void* context, Callback callback) = 0;
	virtual bool isEmpty() const = 0;

protected:
	~IAnyTarget() = default;
};

// A target for listeners of L.
template <class L>
class ITarget : public virtual IAnyTarget
{
protected:
	~ITarget() = default;
};

} // namespace Quillmark::Core::Events

namespace Quillmark::Model {

struct ListenerEntry
{
	void* listener = nullptr;
	uint8 removed = 0;
};

class ListenerListBase : public virtual Core::Events::IAnyTarget
{
public:
	enum ForEachResult : int32
	{
		kCompleted = 1,
		kRefused = 2, // a pass is running and nesting is not allowed
		kStopped = 3, // the callback asked to stop
	};

	explicit ListenerListBase(uint8 nestingPolicy = 0) : policy(nestingPolicy) {}
	ListenerListBase(const ListenerListBase& other) : entries(other.entries), policy(other.policy) {}
	ListenerListBase& operator=(const ListenerListBase& other)
	{
		if(this != &other)
		{
			entries = other.entries;
			policy = other.policy;
		}
		return *this;
	}
	ListenerListBase(ListenerListBase&& other) noexcept : entries(std::move(other.entries)), policy(other.policy)
	{
		other.entries.clear();
	}
	ListenerListBase& operator=(ListenerListBase&& other) noexcept
	{
		if(this != &other)
		{
			entries = std::move(other.entries);
			other.entries.clear();
			policy = other.policy;
		}
		return *this;
	}
	// Frees the entries without calling the removal hook.
	virtual ~ListenerListBase() = default;

	int32 forEach(void* context, Callback callback) override;
	bool isEmpty() const override;

	// False when the listener is live already.
	bool addListener(void* listener);
	// During a pass only marks the entry; false when the listener is not live.
	bool removeListener(void* listener);
	void removeAll();
	bool contains(void* listener) const;
	// The first live entry holding the listener, else the end position.
	const ListenerEntry* findListener(void* listener) const;
	ListenerEntry* findListener(void* listener);
	const ListenerEntry* begin() const { return entries.data(); }
	const ListenerEntry* end() const { return entries.data() + entries.size(); }
	size_t entryCount() const { return entries.size(); }

	bool isIterating() const { return depth != 0; }
	void setNestingPolicy(uint8 nestingPolicy) { policy = nestingPolicy; }
	uint8 nestingPolicy() const { return policy; }
	// True when a pass started now would be refused.
	bool isBlocked() const { return depth != 0 && policy != 1; }
	// Calls the removal hook for every marked entry and erases them; true when there was one.
	bool purgeRemoved();

	// Set by an owner that gives the list up during a pass: the outermost pass deletes it.
	uint8 deleteWhenIdle = 0;

protected:
	virtual void onListenerAdded(void* listener) {}
	virtual void onListenerRemoved(void* listener) {}
	// Calls the removal hook for every entry, marked ones included, and empties the list
	// whatever pass is running: for lists that are ending.
	void dropAllEntries();

private:
	std::vector<ListenerEntry> entries;
	uint8 policy = 0;
	int32 depth = 0;
};

template <class T>
struct ListenerTraits
{
	using Listener = std::remove_pointer_t<T>;
	static constexpr bool holdsReference = false;
	static void* raw(T listener) { return const_cast<void*>(static_cast<const void*>(listener)); }
};

// Lists of IPtr listeners keep one reference on every stored listener.
template <class L>
struct ListenerTraits<IPtr<L>>
{
	using Listener = L;
	static constexpr bool holdsReference = true;
	static void* raw(L* listener) { return static_cast<void*>(listener); }
};

template <class T>
class ListenerListImpl : public ListenerListBase
{
public:
	using Traits = ListenerTraits<T>;
	using Listener = typename Traits::Listener;

	using ListenerListBase::ListenerListBase;
	ListenerListImpl() = default;
	ListenerListImpl(const ListenerListImpl& other) requires(!Traits::holdsReference) = default;
	ListenerListImpl& operator=(const ListenerListImpl& other) requires(!Traits::holdsReference) = default;
	ListenerListImpl(ListenerListImpl&& other) noexcept = default;
	ListenerListImpl& operator=(ListenerListImpl&& other) noexcept
	{
		if(this != &other)
		{
			if constexpr(Traits::holdsReference)
				this->dropAllEntries();
			ListenerListBase::operator=(std::move(other));
		}
		return *this;
	}
	~ListenerListImpl() override
	{
		// Releases every held reference, marked entries included, exactly once.
		if constexpr(Traits::holdsReference)
			this->dropAllEntries();
	}

	bool addListener(Listener* listener) { return ListenerListBase::addListener(Traits::raw(listener)); }
	bool removeListener(Listener* listener) { return ListenerListBase::removeListener(Traits::raw(listener)); }
	bool contains(Listener* listener) const { return ListenerListBase::contains(Traits::raw(listener)); }

	using ListenerListBase::forEach;
	// Calls `function` (Listener*) for every live listener; a function answering bool may
	// stop the pass with false.
	template <class Function>
	int32 forEach(Function&& function)
	{
		using F = std::remove_reference_t<Function>;
		return ListenerListBase::forEach(const_cast<void*>(static_cast<const void*>(&function)), [](void* context, void*& listener) {
			F& call = *static_cast<F*>(context);
			if constexpr(std::is_same_v<decltype(call(static_cast<Listener*>(listener))), bool>)
				return call(static_cast<Listener*>(listener));
			else
			{
				call(static_cast<Listener*>(listener));
				return true;
			}
		});
	}

protected:
	void onListenerAdded(void* listener) override
	{
		if constexpr(Traits::holdsReference)
			if(listener)
				static_cast<Listener*>(listener)->addRef();
	}
	void onListenerRemoved(void* listener) override
	{
		if constexpr(Traits::holdsReference)
			if(listener)
				static_cast<Listener*>(listener)->release();
	}
};

template <class T>
class ListenerList : public ListenerListImpl<T>, public Core::Events::ITarget<typename ListenerTraits<T>::Listener>
{
public:
	using ListenerListImpl<T>::ListenerListImpl;
	using ListenerListImpl<T>::forEach;
	using ListenerListImpl<T>::isEmpty;
};

} // namespace Quillmark::Model
