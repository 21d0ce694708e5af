/*
 * Turns layout elements of the skin into layout and mapping objects and attaches them to views.
 * The builder reads an element through the node gateway, has the type registry create the layout,
 * visits the item elements for their mappings and then passes the layout to the view gateway. The
 * manager wraps this for single calls and also makes layouts and mappings straight from a kind
 * number. Both gateways come from the current environment; without them the build, apply and
 * create calls that answer a bool answer false.
 */
#include "ui/layout/Manager.h"

#include "core/ComponentProvider.h"
#include "ui/layout/LayoutText.h"

#include <cstdlib>
#include <mutex>

namespace Quillmark::UI::Layout {

namespace ManagerDetail {

// The attributes of one element of the skin, read through the node gateway.
class NodeAttributes : public IAttributeSource
{
public:
	NodeAttributes(INodeGateway& gateway, const TypedHandle& node) : gateway(gateway), node(node) {}
	bool findAttribute(Core::StringView name, Core::String& text) override
	{
		return gateway.getAttribute(node, name, text);
	}

private:
	INodeGateway& gateway;
	// Held by reference: the handle must outlive this object, which is why it is only made on the
	// stack beside the handle.
	const TypedHandle& node;
};

// The kind a layout or item element names in its "type"; 0 without one.
template <class KindFromText>
int32 kindOf(INodeGateway& gateway, const TypedHandle& node, KindFromText kindFromText)
{
	Core::String type;
	// The registry has no record for kind 0, so a layout element without a type ends the build,
	// while an item element without one gets a plain mapping.
	return gateway.getAttribute(node, "type", type) ? kindFromText(type) : 0;
}

using ManagerProvider = Core::DefaultProvider<IManager, Manager>;

} // namespace ManagerDetail

IEnvironment* getEnvironment()
{
	Core::ITProvider<IEnvironment>* provider = Core::currentProvider<IEnvironment>;
	return provider ? provider->get() : nullptr;
}

Builder::Builder(IEnvironment* environment) : registry(&TypeRegistry::instance())
{
	if(environment)
	{
		nodeGateway = environment->getNodeGateway();
		viewGateway = environment->getViewGateway();
	}
}

bool Builder::build(const TypedHandle& node, const TypedHandle& view)
{
	// Drops what an earlier build left, so that getLayout() is null after a build that stops early
	// instead of still giving the previous layout.
	target = view;
	layout.reset();
	kind = 0;
	if(!nodeGateway || !viewGateway)
		return false;
	TypedHandle element = nodeGateway->resolveLayoutNode(node);
	// Without a layout element, or one that names no layout kind, nothing is read, visited or
	// installed.
	if(!element.object)
		return false;
	kind = ManagerDetail::kindOf(*nodeGateway, element, &layoutKindFromText);
	layout = registry->createLayout(kind);
	if(!layout)
		return false;
	ManagerDetail::NodeAttributes attributes(*nodeGateway, element);
	readAttributes(*layout, attributes);

	// Sequence numbers start again at 1 in each build. The layout must exist by now, because the
	// visitor adds mappings to it.
	children = 0;
	MappingVisitor visitor(*this);
	nodeGateway->visitChildren(element, visitor);

	// Spacings already on the view win over the preset's; the layout takes the preset's defaults
	// in either case.
	if(layout->preset != kPresetUnset)
	{
		PresetDefaults defaults = viewGateway->getPresetDefaults(layout->preset);
		if(!viewGateway->hasSpacings(target))
			viewGateway->setSpacings(target, defaults.spacings, false);
		layout->applyPreset(defaults);
	}
	// Shared, not given away: the builder keeps its own reference for getLayout(). The view gets
	// the layout only now, with its area mappings in place.
	return viewGateway->setLayout(target, LayoutRef::share(layout.get()));
}

// Tries the item's view name first and its area second. An item whose view is not found still goes
// to the layout if it also names an area; otherwise its mapping is released on return.
void Builder::MappingVisitor::visit(const TypedHandle& child, uint32)
{
	INodeGateway& nodes = *builder.nodeGateway;
	IViewGateway& views = *builder.viewGateway;
	// Used unchecked below because the registry answers an unknown kind with a plain mapping, not
	// with null.
	Core::RefPtr<MappingBase> mapping = builder.registry->createMapping(ManagerDetail::kindOf(nodes, child, &mappingKindFromText));
	ManagerDetail::NodeAttributes attributes(nodes, child);
	readAttributes(*mapping, attributes);
	// Counted whether or not the mapping finds a place.
	mapping->sequence = int32(++builder.children);

	if(!mapping->view.empty())
	{
		TypedHandle childView = views.findChildView(builder.target, mapping->view);
		if(childView.object)
		{
			// take() empties the local pointer and adopt() receives its reference. The return is
			// needed, since the area test below would read through the emptied pointer.
			views.setMapping(childView, MappingRef::adopt(mapping.take()));
			return;
		}
	}
	if(!mapping->area.empty())
		builder.layout->addMapping(MappingRef::adopt(mapping.take()));
}

Manager::Manager() : registry(&TypeRegistry::instance())
{
}

BuilderRef Manager::createBuilder()
{
	return BuilderRef::adopt(new Builder(getEnvironment()));
}

bool Manager::build(const TypedHandle& node, const TypedHandle& view)
{
	Builder builder(getEnvironment());
	return builder.build(node, view);
}

// The absent flags decide which of the three groups are sent to the view; a node with none of them
// answers true and sets nothing.
bool Manager::applyItemAttributes(const TypedHandle& node, const TypedHandle& view)
{
	IEnvironment* environment = getEnvironment();
	INodeGateway* nodes = environment ? environment->getNodeGateway() : nullptr;
	IViewGateway* views = environment ? environment->getViewGateway() : nullptr;
	if(!nodes || !views)
		return false;
	ItemAttributes attributes;
	nodes->readItemAttributes(node, attributes);
	bool result = true;
	if(!attributes.limitsAbsent)
		result = views->setSizeLimits(view, attributes.limits);
	if(!attributes.spacingsAbsent)
		result = views->setSpacings(view, attributes.spacings, true);
	if(!attributes.fixedDimensionsAbsent)
		result = views->setFixedDimensions(view, attributes.fixedDimensions);
	return result;
}

// Unlike a build, which skips the defaults of an unset preset, this asks the view gateway for the
// defaults of kPresetUnset and applies them.
bool Manager::createLayout(int32 kind, const TypedHandle& view)
{
	return createLayoutWithPreset(kind, view, kPresetUnset);
}

bool Manager::createLayoutWithDefaults(int32 kind, const TypedHandle& view, const PresetDefaults& defaults)
{
	IEnvironment* environment = getEnvironment();
	IViewGateway* views = environment ? environment->getViewGateway() : nullptr;
	Core::RefPtr<LayoutBase> layout = registry->createLayout(kind);
	// A kind without layout changes nothing on the view.
	if(!views || !layout)
		return false;
	layout->applyPreset(defaults);
	views->setSpacings(view, defaults.spacings, true);
	return views->setLayout(view, LayoutRef::share(layout.get()));
}

bool Manager::createLayoutWithPreset(int32 kind, const TypedHandle& view, LayoutPreset preset)
{
	IEnvironment* environment = getEnvironment();
	IViewGateway* views = environment ? environment->getViewGateway() : nullptr;
	if(!views)
		return false;
	return createLayoutWithDefaults(kind, view, views->getPresetDefaults(preset));
}

bool Manager::createMapping(int32 kind, const TypedHandle& view)
{
	IEnvironment* environment = getEnvironment();
	IViewGateway* views = environment ? environment->getViewGateway() : nullptr;
	if(!views)
		return false;
	// A kind without a record still yields a plain mapping, so the view gateway is called for
	// every kind.
	Core::RefPtr<MappingBase> mapping = registry->createMapping(kind);
	return views->setMapping(view, MappingRef::adopt(mapping.take()));
}

void installManagerProvider()
{
	// Repeated installs register just one exit handler, which resets the shared provider.
	static std::once_flag atExit;
	std::call_once(atExit, [] { std::atexit([] { ManagerDetail::ManagerProvider::shared().reset(); }); });
	Core::installDefaultProvider<IManager, Manager>();
}

IManager* getManager()
{
	return Core::getDefaultProvided<IManager, Manager>();
}

} // namespace Quillmark::UI::Layout
