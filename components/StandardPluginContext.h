#pragma once
// The context that plug-ins and services receive from the host: a process-wide object to which
// host objects add themselves and which answers an interface query by asking them in turn; and
// a general object whose interfaces come from registered getter functions.

#include "base/FLock.h"
#include "base/FUnknown.h"

#include <functional>
#include <vector>

namespace Quillmark {

namespace StandardPluginContext {

class InterfaceContainer : public FUnknown
{
public:
	InterfaceContainer();
	virtual ~InterfaceContainer();
	InterfaceContainer(const InterfaceContainer&) = delete;
	InterfaceContainer& operator=(const InterfaceContainer&) = delete;

	// Not owned: no reference is taken. A pointer added twice is listed twice.
	void addInterface(FUnknown* object);
	void removeInterface(FUnknown* object);

	// The first host object that answers 0 answers; -1 with obj set to null otherwise.
	tresult queryInterface(const FUID& iid, void** obj) override;
	// The container lives as long as the process.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

private:
	std::vector<FUnknown*> objects;
	Base::Thread::FLock lock{"FLock"};
};

// The process-wide container, made on first use.
InterfaceContainer* getInterfaceContainer();

} // namespace StandardPluginContext

class InterfaceProvider : public FUnknown
{
public:
	using Getter = std::function<tresult(const FUID& iid, void** obj)>;

	InterfaceProvider() = default;
	virtual ~InterfaceProvider() = default;

	// False (nothing changes) when the interface id has a getter already.
	bool addInterface(const FUID& iid, const Getter& getter);
	bool addInterface(const FUID& iid, Getter&& getter);
	bool removeInterface(const FUID& iid);
	void setFallback(const Getter& getter) { fallback = getter; }
	void setFallback(Getter&& getter) { fallback = std::move(getter); }

	tresult queryInterface(const FUID& iid, void** obj) override;
	// Providers are static objects.
	uint32 addRef() override { return 100; }
	uint32 release() override { return 100; }

private:
	struct Entry
	{
		FUID iid;
		Getter getter;
	};
	std::vector<Entry> entries;
	Getter fallback;
};

} // namespace Quillmark
