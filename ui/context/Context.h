#pragma once
// The UI root context: the component context, published in the application's registry under
// "UI::IContext", through which the UI layer finds its area finder, composer and layouter and
// makes the contexts of views and windows.

#include "core/ComponentContext.h"

#include <cstring>

namespace Quillmark::UI {

class IAreaFinder;
class IComposer;
class IFrontendGateway;
class ILayouter;

// What the root context's initialiser is given; it reads nothing of it.
struct Config
{
};

class IContext : public Core::IRootContext<Config, Core::INoEnvironment>
{
public:
	static constexpr const char8* interfaceName = "UI::IContext";
};

namespace Context {

class Impl : public Core::RootContext<IContext, Core::ComponentContext>
{
public:
	// Initialises with `initializeContext`; terminates by destroying every component.
	Impl();
};

} // namespace Context

// Creates the root context, stores it in the application's registry and initialises it;
// answers the initialiser's result.
bool registerContext(Core::IComponentRegistry& applicationRegistry, Config& config);
// Removes the root context from the application's registry, which destroys it.
void unregisterContext(Core::IComponentRegistry& applicationRegistry);
// The root context's initialiser: the layout type registry, the factories of view and window
// contexts, and the default area finder, composer and layouter.
bool initializeContext(Core::IComponentRegistry& registry, Config& config);

// The root context in the application context; null when there is none.
IContext* getRootContext();
// The components of the root context; null when it or the component is missing.
IAreaFinder* getAreaFinder();
IComposer* getComposer();
ILayouter* getLayouter();
// The gateway registered in the application context, else a process-wide default; never null.
IFrontendGateway* getFrontendGateway();

namespace ContextDetail {

// The object stored under `name` in a registry or context when its stored name is exactly
// that text.
template <class Finder>
void* findExactly(Finder& finder, const char8* name)
{
	Core::FoundComponent found = finder.find(name);
	if(!found.object || !found.name || std::strcmp(found.name, name) != 0)
		return nullptr;
	return found.object;
}

// Registers the object that `make` answers under its interface name, unless a component is
// registered under exactly that name already; the registry deletes it as an I.
template <class I, class Make>
void installOnce(Core::IComponentRegistry& registry, Make make)
{
	if(findExactly(registry, I::interfaceName))
		return;
	I* object = make();
	registry.set(Core::makeOwningRecord<I>(object));
}

} // namespace ContextDetail

} // namespace Quillmark::UI
