/*
 * Turns the items of a settings model into child views of a container and sets up the flow layout
 * that arranges them. createViewFactory picks the factory for a kind. Its createViews first gives
 * the container a layout if it has none, then empties it and adds the views the controller makes
 * for the visible children of the root item. prepareItemView handles the size of a single view:
 * limits go onto the item, and a size chosen by the user goes back onto the view. The factories
 * here hold only margins and gaps; sizes live on the items, so createViews can rebuild the views
 * from the model.
 */
#include "gui/customsettings/CustomSettingsViewFactory.h"

#include "gui/appui/core/ControlDesc.h"
#include "gui/controls/UContainer.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/accordion/CustomSettingsAccordionViewFactory.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/skin/FLayoutEnvironment.h"
#include "gui/view/UView.h"
#include "gui/window/USizeHandle.h"
#include "ui/layout/IManager.h"
#include "ui/layout/Mapping.h"

#include <algorithm>

namespace Quillmark::CustomSettings {

namespace {

constexpr int32 kFlowLayout = 6;
constexpr int32 kFlowItemMapping = 5;
constexpr uint32 kDividerSpacerPriority = 1;
constexpr uint32 kGroupedCellPriority = 2;

UI::Layout::IManager* layoutManager()
{
	// Asking keeps the skin's layout environment, and with it the view gateway, in the program.
	static const bool environmentInstalled = FLayoutEnvironment::isInstalled();
	(void)environmentInstalled;
	return UI::Layout::getManager();
}

UView* makeSpacer()
{
	return AppUI::createControlFromDesc(AppUI::ControlDesc("empty-spacer"));
}

// The row and the column: the visible children of the root in model order.
void buildLine(Controller* controller, UView* container)
{
	// The old views go before the model is checked: a rebuild never adds a second set, and a
	// controller without a model leaves the container empty.
	container->removeAllViews();
	ModelPtr model = controller->getModel();
	if(!model)
		return;
	for(const ItemPtr& child : model->getRootItem()->getChildren())
		if(controller->isItemVisible(child.get()))
			if(UView* view = controller->createItemView(child.get()))
				container->addView(view);
	container->requestLayout();
}

// Records the limits along the axis and fixes the view at the user's size.
void recordSizes(Item* item, UView* view, bool vertical)
{
	// The limits must be read before the view is pinned, since pinning overwrites both. With
	// limits 100 to 400 and a user size of 250, the item records 100 and 400 while the view gets
	// 250 as minimum and maximum. A user size of 0 or less leaves the view's limits alone. The
	// size handle later reads the recorded limits to allow a drag.
	UI::SizeLimits spec = view->getLayoutSpec();
	double& minimum = vertical ? spec.minSize.height : spec.minSize.width;
	double& maximum = vertical ? spec.maxSize.height : spec.maxSize.width;
	item->setMinSize(static_cast<int32>(minimum));
	item->setMaxSize(static_cast<int32>(maximum));
	item->setDefaultSize(vertical ? view->getHeight() : view->getWidth());
	if(item->getUserSize() > 0)
	{
		minimum = maximum = item->getUserSize();
		view->setLayoutSpec(spec);
	}
}

// Both flags must be set: a divider without the side flag parts no group, and neither does a side
// flag on an item that is no divider.
bool isDivider(const Item* item, int32 side)
{
	const int32 wanted = kItemDivider | side;
	return (item->getTypeFlags() & wanted) == wanted;
}

} // namespace

void giveFlowLayout(UView* container, const FlowPreset& preset)
{
	UI::View* core = container->getUIView();
	UI::Layout::IManager* manager = layoutManager();
	// An existing layout ends the call, so createViews may run this on each rebuild; margins or
	// gaps that differ by then have no effect on that container.
	if(!core || core->layout || !manager)
		return;
	UI::Layout::PresetDefaults defaults;
	defaults.spacings.leading = {preset.insets[0], preset.insets[1]};
	defaults.spacings.trailing = {preset.insets[2], preset.insets[3]};
	defaults.gap = {preset.gap, preset.gap};
	defaults.direction = preset.direction;
	defaults.autoHide = preset.autoHide;
	defaults.distributeSpace = preset.distributeSpace;
	manager->createLayoutWithDefaults(kFlowLayout, {UI::Layout::kViewType, container}, defaults);
}

// ---- row and column ----

void HorizontalViewFactory::createViews(Controller* controller, UView* container)
{
	if(!container)
		return;
	giveFlowLayout(container, {{marginX, marginY, marginX, marginY}, gap, Geometry::kHorizontal, UI::kDimensionNone, false});
	buildLine(controller, container);
}

UView* HorizontalViewFactory::prepareItemView(Controller*, Item* item, UView* view)
{
	if(view && item && item->isSizable())
		recordSizes(item, view, false);
	return view;
}

void VerticalViewFactory::createViews(Controller* controller, UView* container)
{
	if(!container)
		return;
	giveFlowLayout(container, {{marginX, marginY, marginX, marginY}, gap, Geometry::kVertical, UI::kDimensionNone, false});
	buildLine(controller, container);
}

UView* VerticalViewFactory::prepareItemView(Controller*, Item* item, UView* view)
{
	if(view && item && item->isSizable())
		recordSizes(item, view, true);
	return view;
}

// ---- toolbar ----

UView* ToolbarViewFactory::prepareItemView(Controller*, Item* item, UView* view)
{
	if(view && item && item->isSizable())
		recordSizes(item, view, false);
	return view;
}

// Splits the visible items at the first left and the first right divider. The left group runs up
// to and including its divider, the right group starts with its own, and the rest is the middle.
// For items A, left divider, B, right divider, C, the left group is A and its divider, the middle
// is B, and the right group is the right divider and C. Without a divider for a side, that group
// stays empty.
void ToolbarViewFactory::createViews(Controller* controller, UView* container)
{
	if(!container)
		return;
	ModelPtr model = controller->getModel();
	const bool sizeWindow = model && model->isWindowSizing();
	if(sizeWindow)
		giveFlowLayout(container, {{marginX, 0, marginX, 0}, gap, Geometry::kHorizontal, UI::kDimensionNone, false});
	else
		giveFlowLayout(container, {{marginX, 0, marginX, 0}, gap, Geometry::kHorizontal, UI::kDimensionHorizontal, true});
	container->removeAllViews();
	if(!model)
		return;

	// Hidden items drop out before the split, so a hidden divider parts nothing.
	ItemList visible;
	for(const ItemPtr& child : model->getRootItem()->getChildren())
		if(controller->isItemVisible(child.get()))
			visible.push_back(child);
	auto firstOf = [&visible](int32 side) {
		return std::find_if(visible.begin(), visible.end(), [side](const ItemPtr& item) { return isDivider(item.get(), side); });
	};
	// When the right divider comes first, the two change places so that the groups cannot overlap:
	// A, right, B, left, C becomes A, left, B, right, C. An item that carries both side flags
	// gives equal iterators and is not swapped.
	auto left = firstOf(kItemLeft);
	auto right = firstOf(kItemRight);
	if(left != visible.end() && right != visible.end() && left > right)
		std::iter_swap(left, right);

	ItemNode rightGroup;
	// Searched again because the swap moves the items and not the iterators: afterwards the old
	// iterators point at each other's divider. Another right divider may also have become the
	// first.
	if(right = firstOf(kItemRight); right != visible.end())
		rightGroup.items.assign(right, visible.end());
	removeListedItems(visible, rightGroup);
	ItemNode leftGroup;
	// Erasing the right group can invalidate the earlier iterators, so the left divider has to be
	// looked up in the shortened list.
	if(left = firstOf(kItemLeft); left != visible.end())
		leftGroup.items.assign(visible.begin(), left + 1);
	removeListedItems(visible, leftGroup);

	for(const ItemPtr& item : leftGroup.items)
		container->addView(makeToolbarCell(controller, item.get(), sizeWindow, true));
	for(const ItemPtr& item : visible)
		container->addView(makeToolbarCell(controller, item.get(), sizeWindow, false));
	for(const ItemPtr& item : rightGroup.items)
		if(UView* cell = makeToolbarCell(controller, item.get(), sizeWindow, true))
		{
			// Right-hand items cannot be resized.
			UView* handle = nullptr;
			if(!findChildViewOfClass(cell, ViewClassFilter{USizeHandle::kClassName}, handle))
				handle->setOpen(false);
			container->addView(cell);
		}
	if(leftGroup.items.empty() && rightGroup.items.empty() && !sizeWindow)
		container->addView(makeSpacer());
	container->requestLayout();
}

// A divider becomes a bare spacer with its own sizing priority, unless the model sizes the window;
// then it gets an ordinary item view like other items. Any other view is put into a column between
// two spacers. Only cells of the left and right groups have their priority set.
UView* ToolbarViewFactory::makeToolbarCell(Controller* controller, Item* item, bool sizeWindow, bool grouped)
{
	if(item->isDivider() && !sizeWindow)
	{
		UView* spacer = makeSpacer();
		if(spacer)
			setSizingPriority(spacer, kDividerSpacerPriority);
		return spacer;
	}
	UView* view = controller->createItemView(item);
	if(!view)
		return nullptr;
	auto* cell = new UContainer(Rect(), nullptr);
	giveFlowLayout(cell, {{0, 0, 0, 0}, 0, Geometry::kVertical, UI::kDimensionNone, false});
	// The spacers above and below share the free height: the view sits in the middle.
	cell->addView(makeSpacer());
	cell->addView(view);
	cell->addView(makeSpacer());
	if(grouped)
		setSizingPriority(cell, kGroupedCellPriority);
	return cell;
}

void ToolbarViewFactory::setSizingPriority(UView* view, uint32 priority)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	if(!core)
		return;
	// The priority is stored on the mapping, so one has to exist first. The cast after this covers
	// the cases where no manager could make one or where the view has a mapping of another kind:
	// the priority is then not set.
	if(!core->layoutInfo.mapping)
		if(UI::Layout::IManager* manager = layoutManager())
			manager->createMapping(kFlowItemMapping, {UI::Layout::kViewType, view});
	if(auto* flow = UI::Layout::mappingAs<UI::Layout::FlowMapping>(core->layoutInfo.mapping.get()))
	{
		flow->sizingPriority = priority;
		view->requestLayout();
	}
}

// ---- helpers ----

ViewFactoryPtr createViewFactory(int32 kind, const int32 spacing[4])
{
	// Each kind takes its own part of the four numbers. With 8, 4, 6, 2 a row has margins 8 and 4
	// and gap 6, a column the same margins and gap 2, and a toolbar side margins of 8 and gap 6.
	// The accordion uses none of them.
	const double a = spacing[0], b = spacing[1], c = spacing[2], d = spacing[3];
	switch(kind)
	{
		case 1:
			return ViewFactoryPtr::adopt(new HorizontalViewFactory(a, b, c));
		case 2:
			return ViewFactoryPtr::adopt(new VerticalViewFactory(a, b, d));
		case 3:
			return ViewFactoryPtr::adopt(new ToolbarViewFactory(a, c));
		case 4:
			return ViewFactoryPtr::adopt(new AccordionViewFactory);
		default:
			return {};
	}
}

// Items match by identity, not by content, so two equal-looking items are told apart. An empty
// node removes nothing and gives false.
bool removeListedItems(ItemList& list, const ItemNode& node)
{
	const size_t before = list.size();
	list.erase(std::remove_if(list.begin(), list.end(),
	                          [&node](const ItemPtr& item) {
		                          return std::any_of(node.items.begin(), node.items.end(),
		                                             [&item](const ItemPtr& listed) { return listed.get() == item.get(); });
	                          }),
	           list.end());
	return list.size() != before;
}

} // namespace Quillmark::CustomSettings
