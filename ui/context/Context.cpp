/*
 * Creates the UI root context and gives access to its components. registerContext stores an Impl
 * and initialises it, with initializeContext as the setup function that fills its registry; the
 * teardown function clears that registry again. The getters look the root up anew on each call, so
 * they hold no pointer that could outlive it.
 */
#include "ui/context/Context.h"

#include "core/ComponentFactory.h"
#include "core/ComponentProvider.h"
#include "ui/context/Composer.h"
#include "ui/context/FrontendGateway.h"
#include "ui/context/Layouter.h"
#include "ui/context/ViewContext.h"
#include "ui/context/WindowContext.h"
#include "ui/layout/TypeRegistry.h"

namespace Quillmark::UI {

namespace Context {

Impl::Impl()
{
	setSetupFunction(Core::Detail::makeUniqueFunction<bool(Core::IComponentRegistry&, Config&)>(&initializeContext));
	setTeardownFunction(Core::Detail::makeUniqueFunction<bool(Core::IComponentRegistry&)>([](Core::IComponentRegistry& registry) {
		registry.clear();
		return true;
	}));
}

} // namespace Context

bool registerContext(Core::IComponentRegistry& applicationRegistry, Config& config)
{
	auto* context = new Context::Impl;
	// The record keeps a void pointer, so the object is stored as an IContext, the type that the
	// deleter and getRootContext cast back to.
	IContext* root = context;
	applicationRegistry.set(Core::ProviderRecord(IContext::interfaceName, static_cast<void*>(root),
	                                             [](void* object) { static_cast<IContext*>(object)->destroy(); }));
	Core::INoEnvironment* environment = nullptr;
	// The context stays registered even when this answers false; unregisterContext takes it out.
	return root->initialize(config, environment);
}

void unregisterContext(Core::IComponentRegistry& applicationRegistry)
{
	applicationRegistry.remove(IContext::interfaceName);
}

bool initializeContext(Core::IComponentRegistry& registry, Config&)
{
	// Called for its effect alone: the answer is not used.
	Layout::TypeRegistry::instance();
	std::unique_ptr<Core::IComponentFactory> factory =
	    Core::Components::makeFactory(IViewContext::interfaceName, &ViewContext::create, &ViewContext::releaseCreated);
	registry.setObject("UI::ViewContextParam", factory);
	factory = Core::Components::makeFactory(IWindowContext::interfaceName, &WindowContext::create,
	                                        &WindowContext::releaseCreated);
	registry.setObject("UI::WindowContextParam", factory);
	// The area finder goes in before the composer, whose constructor looks for it in the same
	// registry.
	AreaFinder::install(registry);
	Composer::install(registry);
	Layouter::install(registry);
	return true;
}

IContext* getRootContext()
{
	Core::IAppContext* application = Core::getAppContext();
	if(!application)
		return nullptr;
	return static_cast<IContext*>(ContextDetail::findExactly(*application, IContext::interfaceName));
}

namespace {

// The cast back from void is right only for a component stored as an I, as installOnce does it.
template <class I>
I* findInRoot()
{
	IContext* root = getRootContext();
	return root ? static_cast<I*>(ContextDetail::findExactly(*root, I::interfaceName)) : nullptr;
}

} // namespace

IAreaFinder* getAreaFinder()
{
	return findInRoot<IAreaFinder>();
}

IComposer* getComposer()
{
	return findInRoot<IComposer>();
}

ILayouter* getLayouter()
{
	return findInRoot<ILayouter>();
}

// Does not go through the root context, so it answers without one too.
IFrontendGateway* getFrontendGateway()
{
	return Core::getComponent<IFrontendGateway, FrontendGateway::Context>();
}

} // namespace Quillmark::UI
