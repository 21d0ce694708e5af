#pragma once
// Per-interface provider objects: the accessors of services read the current provider of
// their interface, which caches what it found in the application root context and falls
// back to a built-in default when nothing is registered.

#include "core/ComponentContext.h"

#include <cstring>

namespace Quillmark::Core {

template <class I>
class ITProvider
{
public:
	virtual ~ITProvider() = default;
	virtual I* get() = 0;
};

template <class I>
class ITComponentUpdate
{
public:
	virtual bool update(I* object) = 0;

protected:
	~ITComponentUpdate() = default;
};

// The provider the accessor of interface I reads; null until an accessor or installer sets it.
template <class I>
inline ITProvider<I>* currentProvider = nullptr;

// Lives until process exit; never destroyed, so that no listener call at exit reaches a
// destroyed provider.
template <class T>
T& processStatic()
{
	static T* instance = new T;
	return *instance;
}

// Makes an Impl with its default constructor on first `get`.
template <class I, class Impl>
class DefaultProvider : public ITProvider<I>
{
public:
	~DefaultProvider() override { reset(); }

	I* get() override
	{
		if(!object)
			object = new Impl;
		return object;
	}
	// Deletes the instance made before.
	void reset()
	{
		Impl* doomed = object;
		object = nullptr;
		delete doomed;
	}
	// Stores an instance made elsewhere (an earlier one is deleted).
	void adopt(Impl* instance)
	{
		if(instance == object)
			return;
		reset();
		object = instance;
	}
	Impl* instance() const { return object; }

	static DefaultProvider& shared() { return processStatic<DefaultProvider>(); }

private:
	Impl* object = nullptr;
};

// Empties the static DefaultProvider of I with Impl and makes it current.
template <class I, class Impl>
DefaultProvider<I, Impl>& installDefaultProvider()
{
	auto& provider = DefaultProvider<I, Impl>::shared();
	provider.reset();
	currentProvider<I> = &provider;
	return provider;
}

// The accessor of a DefaultProvider-backed interface.
template <class I, class Impl>
I* getDefaultProvided()
{
	if(ITProvider<I>* provider = currentProvider<I>)
		return provider->get();
	return installDefaultProvider<I, Impl>().get();
}

template <class I>
void forwardComponentUpdate(void* context, void* object, int32)
{
	static_cast<ITComponentUpdate<I>*>(context)->update(static_cast<I*>(object));
}

// Finds I in the application root context by its interface name; with an update part, that
// part is appended as a listener of the name (also when nothing is registered yet).
template <class I>
I* lookupComponent(ITComponentUpdate<I>* updatePart)
{
	ITProvider<IAppContext>* rootProvider = currentProvider<IAppContext>;
	if(!rootProvider)
		return nullptr;
	IAppContext* root = rootProvider->get();
	if(!root)
		return nullptr;
	StringView name(I::interfaceName);
	FoundComponent found;
	if(updatePart)
		found = root->findAndListen(name, ComponentListener{updatePart, &forwardComponentUpdate<I>});
	else
		found = root->find(name);
	if(found.object && found.name && std::strcmp(found.name, I::interfaceName) == 0)
		return static_cast<I*>(found.object);
	return nullptr;
}

template <class I, class Default>
class ComponentProvider : public ITProvider<I>, public ITComponentUpdate<I>
{
public:
	using LookupFunction = I* (*)(ITComponentUpdate<I>* updatePart);

	explicit ComponentProvider(LookupFunction lookup = &lookupComponent<I>) : lookup(lookup) {}

	I* get() override
	{
		if(cache)
			return cache;
		return bind();
	}
	bool update(I* object) override
	{
		cache = object;
		return true;
	}

	void clearCache() { cache = nullptr; }
	// Looks up afresh and caches the result, or the static default when nothing is found.
	I* bind()
	{
		cache = lookup ? lookup(this) : nullptr;
		if(!cache)
			cache = &defaultObject();
		return cache;
	}
	bool holdsDefault() const { return cache == &defaultObject(); }

	static Default& defaultObject() { return processStatic<Default>(); }
	static ComponentProvider& shared() { return processStatic<ComponentProvider>(); }

private:
	LookupFunction lookup;
	I* cache = nullptr;
};

// The accessor of a ComponentProvider-backed interface: the current provider unless `force`
// is set; else the static provider is reset, made current and bound afresh.
template <class I, class Default>
I* getComponent(bool force = false)
{
	if(!force)
		if(ITProvider<I>* provider = currentProvider<I>)
			return provider->get();
	auto& provider = ComponentProvider<I, Default>::shared();
	provider.clearCache();
	currentProvider<I> = &provider;
	return provider.bind();
}

} // namespace Quillmark::Core
