/*
 * Searches a view tree with visitors handed to ViewContext::visitTree. The visitor of a search
 * answers false once it has a match, so that the first one in walking order stands; the one of
 * collectAreas answers true throughout and gathers.
 */
#include "ui/context/AreaFinder.h"

#include "ui/context/Context.h"

namespace Quillmark::UI::AreaFinder {

View* Context::findView(View& root, Core::StringView name)
{
	View* found = nullptr;
	ViewContext::visitTree(root, [&found, name](View* view) {
		if(Core::StringView(view->name) == name)
			found = view;
		return !found;
	});
	return found;
}

Area Context::findViewArea(View& root, Core::StringView name)
{
	View* view = findView(root, name);
	if(!view)
		return {};
	// A view without a mapping still gives its parent and itself, so here a null mapping does not
	// mean that the view is missing.
	return {view->layoutInfo.mapping.get(), view->parent, view};
}

Area Context::findMappingArea(View& root, Core::StringView area)
{
	Area found;
	ViewContext::visitTree(root, [&found, area](View* view) {
		Layout::Mapping* mapping = view->layoutInfo.mapping.get();
		if(mapping && Core::StringView(mapping->area) == area)
			found = {mapping, view->parent, view};
		return !found.mapping;
	});
	return found;
}

Area Context::findLayoutArea(View& root, Core::StringView area)
{
	Area found;
	ViewContext::visitTree(root, [&found, area](View* view) {
		if(isContainer(*view) && view->layout)
			if(Layout::Mapping* mapping = view->layout->findMapping(area))
				found = {mapping, view, nullptr};
		return !found.mapping;
	});
	return found;
}

Area Context::findArea(View& root, Core::StringView area)
{
	Area found = findLayoutArea(root, area);
	return found.mapping ? found : findMappingArea(root, area);
}

// Example: the root has the free area A and a child in area B, whose own layout has the free area
// C. Recursive gives A, B, C; otherwise the child returns before its layout is read, which leaves
// A, B. The root's own mapping is left out, as its area lies in a container outside the search.
AreaList Context::collectAreas(View& root, bool recursive)
{
	AreaList areas;
	auto collect = [&areas, &root, recursive](View* view) {
		if(view != &root)
		{
			if(Layout::Mapping* mapping = view->layoutInfo.mapping.get())
				areas.push_back({mapping, view->parent, view});
			if(!recursive)
				return true;
		}
		if(isContainer(*view) && view->layout)
		{
			ILayout::MappingList free = view->layout->getMappings();
			for(uint32 i = 0; i < free.count; i++)
				areas.push_back({free.first[i], view, nullptr});
		}
		return true;
	};
	ViewContext::visitTree(root, collect, recursive ? 0 : 1);
	return areas;
}

AreaList Context::collectAllAreas(View& root)
{
	return collectAreas(root, true);
}

void install(Core::IComponentRegistry& registry)
{
	ContextDetail::installOnce<IAreaFinder>(registry, [] { return new Context; });
}

} // namespace Quillmark::UI::AreaFinder
