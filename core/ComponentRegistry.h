#pragma once
// The service locator: services are plain interfaces registered under the text of their
// interface name ("Model::IEventQueue"). Names are static texts and are never copied.

#include "base/Types.h"
#include "core/StringView.h"

#include <map>
#include <memory>

namespace Quillmark::Core {

using ObjectDeleter = void (*)(void* object);

// The deleter of records whose object the registry does not own.
void keepObject(void* object);

// What is stored per interface name and what `set` takes.
struct ProviderRecord
{
	const char8* name = nullptr;
	void* object = nullptr;
	ObjectDeleter deleter = &keepObject;

	ProviderRecord() = default;
	ProviderRecord(const char8* name, void* object, ObjectDeleter deleter = &keepObject)
	: name(name), object(object), deleter(deleter ? deleter : &keepObject)
	{
	}
	// Moving leaves the source without object and with the do-nothing deleter.
	ProviderRecord(ProviderRecord&& other) noexcept : name(other.name), object(other.object), deleter(other.deleter)
	{
		other.object = nullptr;
		other.deleter = &keepObject;
	}
	ProviderRecord& operator=(ProviderRecord&& other) noexcept
	{
		name = other.name;
		object = other.object;
		deleter = other.deleter;
		other.object = nullptr;
		other.deleter = &keepObject;
		return *this;
	}
	ProviderRecord(const ProviderRecord&) = delete;
	ProviderRecord& operator=(const ProviderRecord&) = delete;
};

// A record whose object is an `I` (the pointer stored is the `I*`, so that lookups may
// convert it back) and which the registry deletes as an `I` when it leaves.
template <class I>
ProviderRecord makeOwningRecord(I* object)
{
	return ProviderRecord(I::interfaceName, static_cast<void*>(object), [](void* p) { delete static_cast<I*>(p); });
}

template <class I>
ProviderRecord makeBorrowedRecord(I* object)
{
	return ProviderRecord(I::interfaceName, static_cast<void*>(object), &keepObject);
}

// Called with (context, object, cleared): cleared is 0 for `set` and `remove`, 1 for `clear`
// and the destruction of the registry.
using ListenerCallback = void (*)(void* context, void* object, int32 cleared);

struct ComponentListener
{
	void* context = nullptr;
	ListenerCallback callback = nullptr;
};

struct FoundComponent
{
	const char8* name = nullptr;
	void* object = nullptr;
};

// What `create` hands to a factory of the object table; the interface name comes first.
struct ComponentRequest
{
	const char8* name = nullptr;
	void* data = nullptr;
};

// An object of the object table: owned by the registry, asked to make provider records.
class IComponentFactory
{
public:
	virtual ProviderRecord create(const ComponentRequest& request) = 0;
	virtual ~IComponentFactory() = default;
};

class IComponentFinder
{
public:
	virtual FoundComponent find(StringView name) = 0;
	virtual FoundComponent findAndListen(StringView name, ComponentListener listener) = 0;
	virtual IComponentFactory* findObject(StringView name) = 0;
	virtual void removeListener(StringView name, void* context) = 0;
	virtual ProviderRecord create(const ComponentRequest& request) = 0;

protected:
	~IComponentFinder() = default;
};

// The environment of the application root context (it has none of its own).
class INoEnvironment
{
public:
	static constexpr const char8* interfaceName = "Core::INoEnvironment";
	virtual ~INoEnvironment() = default;
};

class IComponentRegistry : public IComponentFinder
{
public:
	virtual void set(ProviderRecord&& record) = 0;
	virtual void remove(StringView name) = 0;
	virtual void setObject(StringView name, std::unique_ptr<IComponentFactory>& object) = 0;
	virtual bool removeObject(StringView name) = 0;
	virtual void clear() = 0;
	virtual bool isEmpty() = 0;

	// Installs a borrowed interface object under its interface name (the registry never
	// deletes it); null removes the name. The caller's pointer is null afterwards.
	template <class I>
	void set(I*& object)
	{
		if(object)
			set(makeBorrowedRecord<I>(object));
		else
			remove(I::interfaceName);
		object = nullptr;
	}

protected:
	~IComponentRegistry() = default;
};

class ComponentRegistry : public IComponentRegistry
{
public:
	ComponentRegistry();
	ComponentRegistry(ComponentRegistry&& other) noexcept;
	ComponentRegistry& operator=(ComponentRegistry&& other) noexcept;
	ComponentRegistry(const ComponentRegistry&) = delete;
	ComponentRegistry& operator=(const ComponentRegistry&) = delete;
	// Does what `clear` does.
	~ComponentRegistry();

	using IComponentRegistry::set;

	FoundComponent find(StringView name) override;
	FoundComponent findAndListen(StringView name, ComponentListener listener) override;
	IComponentFactory* findObject(StringView name) override;
	void removeListener(StringView name, void* context) override;
	ProviderRecord create(const ComponentRequest& request) override;

	void set(ProviderRecord&& record) override;
	void remove(StringView name) override;
	void setObject(StringView name, std::unique_ptr<IComponentFactory>& object) override;
	bool removeObject(StringView name) override;
	void clear() override;
	bool isEmpty() override;

	// Number of listeners of a name (0 when there is no entry).
	int32 countListeners(StringView name) const;

private:
	struct Tables;
	// Destroys the tables: every deleter runs, listeners are told when `tellListeners`.
	static void destroyTables(Tables* tables, bool tellListeners);

	Tables* tables;
};

} // namespace Quillmark::Core
