/*
 * The default gateway applies changes straight to the view cores through ViewContext and the
 * layouter, while the free functions pass each request to whatever gateway getFrontendGateway
 * returns. Installing a layout only marks limits as stale; placing the children is a separate
 * step, which relayout takes before it asks for a redraw.
 */
#include "ui/context/FrontendGateway.h"

#include "ui/context/Context.h"
#include "ui/context/Layouter.h"

namespace Quillmark::UI::FrontendGateway {

void Context::setShown(View& view, bool shown)
{
	ViewContext::setShown(view, shown);
}

bool Context::setSpacings(View& view, const Spacings& spacings)
{
	ViewContext::setSpacings(view, spacings, true);
	return true;
}

bool Context::addChild(View& parent, View& child)
{
	return ViewContext::addChild(parent, child);
}

bool Context::removeChild(View& parent, View& child)
{
	return ViewContext::removeChild(parent, child);
}

bool Context::setLayout(View& view, LayoutRef& layout)
{
	ViewContext::setLayout(view, std::move(layout));
	// Limits derive from the layout, so those of the view and its ancestors go stale once it is
	// replaced.
	if(ILayouter* layouter = getLayouter())
		layouter->invalidate(view);
	return true;
}

bool Context::layout(View& view)
{
	ILayouter* layouter = getLayouter();
	return layouter && layouter->arrange(view, ArrangeOptions{});
}

void install(Core::IComponentRegistry& registry)
{
	ContextDetail::installOnce<IFrontendGateway>(registry, [] { return new Context; });
}

bool invalidateClient(View& view)
{
	return getFrontendGateway()->invalidate(view, view.client);
}

bool invalidateFrame(View& view)
{
	// The gateway expects the view's own coordinates, so only the frame's size is used, placed at
	// the origin.
	return getFrontendGateway()->invalidate(view, Geometry::Rect{{0, 0}, view.frame.size});
}

bool invalidateRect(View& view, const Geometry::Rect& rect)
{
	return getFrontendGateway()->invalidate(view, rect);
}

bool destroy(View& view)
{
	return getFrontendGateway()->destroyView(view);
}

void setShown(View& view, bool shown)
{
	getFrontendGateway()->setShown(view, shown);
}

bool setSpacings(View& view, const Spacings& spacings)
{
	return getFrontendGateway()->setSpacings(view, spacings);
}

bool installLayout(View& view, LayoutRef layout)
{
	return getFrontendGateway()->setLayout(view, layout);
}

void relayout(View& view, bool deep)
{
	IFrontendGateway* gateway = getFrontendGateway();
	gateway->layout(view);
	if(deep)
		ViewContext::visitTree(view, [&view, gateway](View* visited) {
			// The starting view was laid out before the walk, so it is skipped here; returning
			// true keeps the walk going.
			if(visited != &view && isContainer(*visited))
				gateway->layout(*visited);
			return true;
		});
	invalidateClient(view);
}

void relayoutIfContainer(View& view, bool deep)
{
	if(isContainer(view))
		relayout(view, deep);
}

} // namespace Quillmark::UI::FrontendGateway
