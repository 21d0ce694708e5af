#pragma once
// Contexts own a component registry; root contexts add initialisation, termination and an
// environment. The application's root context is the one the accessors of services consult.

#include "core/ComponentRegistry.h"
#include "core/UniqueFunction.h"

#include <memory>

namespace Quillmark::Core {

class IComponentContext
{
public:
	virtual FoundComponent find(StringView name) = 0;
	virtual FoundComponent findAndListen(StringView name, ComponentListener listener) = 0;
	virtual IComponentFactory* findObject(StringView name) = 0;
	virtual void removeListener(StringView name, void* context) = 0;
	virtual ProviderRecord create(const ComponentRequest& request) = 0;
	virtual IComponentRegistry& registry() = 0;
	virtual IComponentFinder& finder() = 0;
	virtual bool terminate() = 0;
	// Terminates, then deletes the context.
	virtual void destroy() = 0;
	virtual ~IComponentContext() = default;
};

// Answers only from its own registry.
class ComponentContext : public virtual IComponentContext
{
public:
	ComponentContext() = default;
	explicit ComponentContext(ComponentRegistry&& registry) : ownRegistry(std::move(registry)) {}

	FoundComponent find(StringView name) override { return ownRegistry.find(name); }
	FoundComponent findAndListen(StringView name, ComponentListener listener) override
	{
		return ownRegistry.findAndListen(name, listener);
	}
	IComponentFactory* findObject(StringView name) override { return ownRegistry.findObject(name); }
	void removeListener(StringView name, void* context) override { ownRegistry.removeListener(name, context); }
	ProviderRecord create(const ComponentRequest& request) override { return ownRegistry.create(request); }
	IComponentRegistry& registry() override { return ownRegistry; }
	IComponentFinder& finder() override { return ownRegistry; }
	bool terminate() override { return true; }
	void destroy() override
	{
		terminate();
		delete this;
	}

protected:
	ComponentRegistry ownRegistry;
};

template <class Config, class Environment>
class IRootContext : public virtual IComponentContext
{
public:
	using ConfigType = Config;
	using EnvironmentType = Environment;

	// Takes the environment out of the caller's slot.
	virtual bool initialize(Config& config, Environment*& environment) = 0;
	virtual Environment* environment() = 0;
	virtual bool isInitialized() = 0;
};

// Produces the environment a root context installs when it is terminated.
template <class Environment>
class IEnvironmentSource
{
public:
	virtual Environment* produceEnvironment() = 0;
	virtual ~IEnvironmentSource() = default;
};

template <class RootInterface, class Base = ComponentContext>
class RootContext : public Base, public RootInterface
{
public:
	using Config = typename RootInterface::ConfigType;
	using Environment = typename RootInterface::EnvironmentType;
	using SetupFunction = Detail::UniqueFunctionImpl<bool(IComponentRegistry&, Config&)>;
	using TeardownFunction = Detail::UniqueFunctionImpl<bool(IComponentRegistry&)>;

	RootContext() = default;
	~RootContext() override
	{
		environmentSource.reset();
		teardownFunction.reset();
		setupFunction.reset();
	}

	bool initialize(Config& config, Environment*& newEnvironment) override
	{
		initialized = true;
		currentEnvironment = newEnvironment;
		newEnvironment = nullptr;
		registerEnvironment();
		if(!setupFunction)
			return false;
		return setupFunction->call(this->registry(), config);
	}
	Environment* environment() override { return currentEnvironment; }
	bool isInitialized() override { return initialized; }

	bool terminate() override
	{
		if(!initialized)
			return false;
		initialized = false;
		if(!teardownFunction)
			teardownFunction = Detail::makeUniqueFunction<bool(IComponentRegistry&)>([](IComponentRegistry& registry) {
				registry.clear();
				return true;
			});
		bool result = teardownFunction->call(this->registry());
		currentEnvironment = environmentSource ? environmentSource->produceEnvironment() : nullptr;
		registerEnvironment();
		return result;
	}

	void setSetupFunction(std::unique_ptr<SetupFunction> function) { setupFunction = std::move(function); }
	void setTeardownFunction(std::unique_ptr<TeardownFunction> function) { teardownFunction = std::move(function); }
	void setEnvironmentSource(std::unique_ptr<IEnvironmentSource<Environment>> source)
	{
		environmentSource = std::move(source);
	}

private:
	void registerEnvironment()
	{
		Environment* registered = currentEnvironment;
		this->registry().template set<Environment>(registered);
	}

	bool initialized = false;
	std::unique_ptr<SetupFunction> setupFunction;
	std::unique_ptr<TeardownFunction> teardownFunction;
	std::unique_ptr<IEnvironmentSource<Environment>> environmentSource;
	Environment* currentEnvironment = nullptr;
};

// What the application hands to its root context's set-up function.
struct AppConfig
{
};

using IAppContext = IRootContext<AppConfig, INoEnvironment>;

// The application's root context: one owned context to which every operation is forwarded.
class AppContext : public IAppContext
{
public:
	using Context = RootContext<IAppContext, ComponentContext>;

	AppContext() : impl(std::make_unique<Context>()) {}
	// Terminates the context, then deletes it.
	~AppContext() override;

	FoundComponent find(StringView name) override { return impl->find(name); }
	FoundComponent findAndListen(StringView name, ComponentListener listener) override
	{
		return impl->findAndListen(name, listener);
	}
	IComponentFactory* findObject(StringView name) override { return impl->findObject(name); }
	void removeListener(StringView name, void* context) override { impl->removeListener(name, context); }
	ProviderRecord create(const ComponentRequest& request) override { return impl->create(request); }
	IComponentRegistry& registry() override { return impl->registry(); }
	IComponentFinder& finder() override { return impl->finder(); }
	bool terminate() override { return impl->terminate(); }
	void destroy() override
	{
		terminate();
		delete this;
	}
	bool initialize(AppConfig& config, INoEnvironment*& environment) override
	{
		return impl->initialize(config, environment);
	}
	INoEnvironment* environment() override { return impl->environment(); }
	bool isInitialized() override { return impl->isInitialized(); }

	Context& context() { return *impl; }

private:
	std::unique_ptr<Context> impl;
};

// The current root context of the application (made on first use when none is current).
IAppContext* getAppContext();
// Replaces the default provider's root context by a fresh one and makes it current.
IAppContext* createAppContext();

} // namespace Quillmark::Core
