/*
 * Lets layout code work on views it knows only as typed handles. The calls that take a handle turn
 * it back into a UView with viewOf, answer false or an empty handle when there is none, and
 * otherwise change the view or its core.
 */
#include "gui/view/ULayoutGateway.h"

#include "core/ComponentProvider.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "ui/context/View.h"

namespace Quillmark {

void ULayoutGateway::install()
{
	Core::installDefaultProvider<UI::Layout::IViewGateway, ULayoutGateway>();
}

UView* ULayoutGateway::viewOf(const UI::TypedHandle& handle)
{
	// The cast relies on handles of kViewType holding a UView pointer, which is how findChildView
	// makes them.
	return static_cast<UView*>(handle.as(UI::Layout::kViewType));
}

UI::TypedHandle ULayoutGateway::findChildView(const UI::TypedHandle& handle, Core::StringView name)
{
	UView* view = viewOf(handle);
	// Only direct children are searched and the first match wins. An empty name finds nothing, so
	// unnamed children are not matched by it.
	if(view && !name.empty())
		for(UView* child = view->getFirstChild(); child; child = view->getNextChild(child))
			if(Core::StringView(child->getUIViewName()) == name)
				return {UI::Layout::kViewType, child};
	return {UI::Layout::kViewType, nullptr};
}

bool ULayoutGateway::setMapping(const UI::TypedHandle& handle, UI::Layout::MappingRef mapping)
{
	UView* view = viewOf(handle);
	if(!view)
		return false;
	UI::ViewContext::setMapping(*view->getCore(), std::move(mapping));
	return true;
}

bool ULayoutGateway::setLayout(const UI::TypedHandle& handle, UI::LayoutRef layout)
{
	UView* view = viewOf(handle);
	if(!view)
		return false;
	UI::ViewContext::setLayout(*view->getCore(), std::move(layout));
	// Runs after the new layout is in place, so that the children are arranged by it and not by
	// the old one.
	view->layoutNow();
	view->refreshSizeLimits();
	return true;
}

bool ULayoutGateway::setSpacings(const UI::TypedHandle& handle, const UI::Spacings& spacings, bool relayout)
{
	UView* view = viewOf(handle);
	if(!view)
		return false;
	UI::ViewContext::setSpacings(*view->getCore(), spacings, false);
	// Without relayout the new spacings are only stored; nothing is updated or repainted here.
	if(relayout)
	{
		view->updateClientRect();
		view->invalidFrame();
	}
	return true;
}

bool ULayoutGateway::hasSpacings(const UI::TypedHandle& handle)
{
	UView* view = viewOf(handle);
	// Spacings equal to the default ones count as having none, even if they were set explicitly.
	return view && view->getCore()->spacings != UI::Spacings{};
}

bool ULayoutGateway::setSizeLimits(const UI::TypedHandle& handle, const UI::SizeLimits& limits)
{
	UView* view = viewOf(handle);
	if(!view)
		return false;
	view->setLayoutSpec(limits);
	return true;
}

bool ULayoutGateway::setFixedDimensions(const UI::TypedHandle& handle, UI::DimensionType dimensions)
{
	UView* view = viewOf(handle);
	if(!view)
		return false;
	UI::ViewContext::setLayoutMode(*view->getCore(), dimensions);
	return true;
}

UI::Layout::PresetDefaults ULayoutGateway::getPresetDefaults(UI::LayoutPreset preset)
{
	struct Row
	{
		double spacing;
		double gap;
		Geometry::Orientation direction;
	};
	// Indexed by preset; the first row stands for every preset without values.
	static const Row rows[] = {
	    {0, 0, Geometry::kHorizontal}, {0, 5, Geometry::kVertical},   {15, 25, Geometry::kHorizontal},
	    {0, 3, Geometry::kHorizontal}, {0, 15, Geometry::kHorizontal}, {0, 4, Geometry::kVertical},
	    {0, 4, Geometry::kHorizontal}};
	// Preset 2 gives spacing 15 on all sides, gap 25 and horizontal; preset 7 is past the seven
	// rows and falls back to row 0.
	const Row& row = rows[preset < std::size(rows) ? preset : 0];
	UI::Layout::PresetDefaults defaults;
	defaults.spacings = {{row.spacing, row.spacing}, {row.spacing, row.spacing}};
	defaults.gap = {row.gap, row.gap};
	defaults.direction = row.direction;
	return defaults;
}

} // namespace Quillmark
