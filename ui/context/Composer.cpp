/*
 * Forwards searches to the registered area finder and carries out changes through the frontend
 * gateway, telling the listeners of them. Placing, clearing and moving rest on findArea and
 * removeView, which hand an area's mapping back and forth: a view holds it while it fills the
 * area, the container's layout holds it otherwise. Without an area finder the searches come back
 * empty, so changes that need an area or a named view answer false.
 */
#include "ui/context/Composer.h"

#include "ui/context/Context.h"
#include "ui/context/FrontendGateway.h"

namespace Quillmark::UI::Composer {

Context::Context(Core::IComponentRegistry& registry) : registry(&registry)
{
	// Takes the finder that is registered already; areaFinderChanged replaces the pointer when the
	// registry reports another.
	areaFinder = static_cast<IAreaFinder*>(
	    ContextDetail::findExactly(registry, IAreaFinder::interfaceName));
	registry.findAndListen(IAreaFinder::interfaceName, Core::ComponentListener{this, &areaFinderChanged});
}

Context::~Context()
{
	// The registry is null once it has reported that it was cleared, and must not be called then.
	// Otherwise the watch has to go, because it holds a pointer to this object.
	if(registry)
		registry->removeListener(IAreaFinder::interfaceName, this);
	listeners.removeAll();
}

// The context is the composer given to ComponentListener in the constructor. The object arrives as
// a void pointer, so the cast holds only for one stored as an IAreaFinder.
void Context::areaFinderChanged(void* context, void* object, int32 cleared)
{
	auto* composer = static_cast<Context*>(context);
	composer->areaFinder = cleared ? nullptr : static_cast<IAreaFinder*>(object);
	// The registry is being emptied or destroyed: its watches end with it.
	if(cleared)
		composer->registry = nullptr;
}

template <class Call>
void Context::tellListeners(Call call)
{
	listeners.forEach([&call](IComposerListener* listener) { call(listener); });
}

View* Context::findView(View& root, Core::StringView name)
{
	return areaFinder ? areaFinder->findView(root, name) : nullptr;
}

Area Context::findViewArea(View& root, Core::StringView name)
{
	return areaFinder ? areaFinder->findViewArea(root, name) : Area{};
}

Area Context::findMappingArea(View& root, Core::StringView area)
{
	return areaFinder ? areaFinder->findMappingArea(root, area) : Area{};
}

Area Context::findLayoutArea(View& root, Core::StringView area)
{
	return areaFinder ? areaFinder->findLayoutArea(root, area) : Area{};
}

Area Context::findArea(View& root, Core::StringView area)
{
	return areaFinder ? areaFinder->findArea(root, area) : Area{};
}

AreaList Context::collectAreas(View& root, bool recursive)
{
	return areaFinder ? areaFinder->collectAreas(root, recursive) : AreaList{};
}

AreaList Context::collectAllAreas(View& root)
{
	return areaFinder ? areaFinder->collectAllAreas(root) : AreaList{};
}

bool Context::setLayout(View& view, ILayout* layout)
{
	return setLayoutAt(view, layout, Core::StringView());
}

bool Context::setLayoutAt(View& root, ILayout* layout, Core::StringView name)
{
	View* target = nullptr;
	// An empty name means the root itself, which must be a container. A name leads to the parent
	// of that view, so the view's own layout is not touched.
	if(name.empty())
		target = isContainer(root) ? &root : nullptr;
	else
		target = findViewArea(root, name).container;
	if(!target || target->layout == layout)
		return false;
	// The old layout stays alive for the listeners.
	LayoutRef old = LayoutRef::share(target->layout);
	LayoutRef handed = LayoutRef::share(layout);
	getFrontendGateway()->setLayout(*target, handed);
	tellListeners([target, &old, layout](IComposerListener* listener) {
		listener->layoutChanged(*target, old.get(), layout);
	});
	return true;
}

// The order matters: listeners hear of the removal while the view is still in its parent, and the
// mapping is taken out before the view may be destroyed, so that it can return to the parent's
// layout. If the parent has no layout, the mapping ends with this call.
bool Context::removeView(View& view, bool destroy)
{
	View* parent = view.parent;
	if(!parent)
		return false;
	tellListeners([parent, &view](IComposerListener* listener) { listener->viewRemoving(*parent, view); });
	Layout::MappingRef mapping = ViewContext::takeMapping(view);
	IFrontendGateway* gateway = getFrontendGateway();
	gateway->removeChild(*parent, view);
	if(destroy)
		gateway->destroyView(view);
	// The area becomes free again.
	if(mapping && isContainer(*parent) && parent->layout)
		parent->layout->addMapping(std::move(mapping));
	return true;
}

// Example: view V fills left and is placed into right, where W sits. W is destroyed and right
// becomes free, V leaves and left becomes free, then V takes the mapping of right and joins the
// container. The checks all come before the first change, so a refusal leaves the tree as it was.
bool Context::placeView(View& root, Core::StringView areaName, View& view)
{
	Area area = findArea(root, areaName);
	if(!area.mapping || !area.container)
		return false;
	// Already there: nothing to do (removing the occupant would destroy the view itself).
	if(area.view == &view)
		return true;
	View& container = *area.container;
	// The mapping comes from the container's layout: without one the view could not be placed.
	if(!isContainer(container) || !container.layout)
		return false;
	// A view cannot go inside itself, nor survive the destruction of a view that holds it.
	if(ViewContext::isSelfOrAncestor(container, view))
		return false;
	if(area.view && ViewContext::isSelfOrAncestor(view, *area.view))
		return false;

	// Besides emptying the area, this returns its mapping to the container's layout, where
	// takeMapping finds it by name below.
	if(area.view)
		removeView(*area.view, true);
	// Must come before setMapping, since it takes away the mapping the view holds. A view without
	// a parent has nothing to leave, so the false it gives is ignored.
	removeView(view, false);
	ViewContext::setMapping(view, container.layout->takeMapping(areaName));
	getFrontendGateway()->addChild(container, view);
	tellListeners([&container, &view](IComposerListener* listener) { listener->viewAdded(container, view); });
	return true;
}

bool Context::clearArea(View& root, Core::StringView areaName)
{
	Area area = findArea(root, areaName);
	return area.view && removeView(*area.view, true);
}

// With the same name for both, placeView finds the view in its place and answers true without a
// change. A free source area has no view and gives false.
bool Context::moveArea(View& root, Core::StringView from, Core::StringView to)
{
	Area area = findArea(root, from);
	return area.view && placeView(root, to, *area.view);
}

bool Context::setAreaVisible(View& root, Core::StringView areaName, bool visible)
{
	Area area = findArea(root, areaName);
	if(!area.view || area.view->layoutInfo.visible == visible)
		return false;
	View& view = *area.view;
	getFrontendGateway()->setShown(view, visible);
	tellListeners([&view](IComposerListener* listener) { listener->visibilityChanged(view); });
	return true;
}

// False for a free area as well as for a hidden view.
bool Context::isAreaVisible(View& root, Core::StringView areaName)
{
	Area area = findArea(root, areaName);
	return area.view && area.view->layoutInfo.visible;
}

int32 Context::notifyCompositionChanged(void* argument)
{
	return listeners.forEach([argument](IComposerListener* listener) { listener->compositionChanged(argument); });
}

bool Context::addListener(IComposerListener* listener)
{
	return listeners.addListener(listener);
}

bool Context::removeListener(IComposerListener* listener)
{
	return listeners.removeListener(listener);
}

void install(Core::IComponentRegistry& registry)
{
	// The captured reference is used only during this call, as installOnce runs the lambda at once
	// or not at all.
	ContextDetail::installOnce<IComposer>(registry, [&registry] { return new Context(registry); });
}

} // namespace Quillmark::UI::Composer
