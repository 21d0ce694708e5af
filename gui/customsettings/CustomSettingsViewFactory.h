#pragma once
// How a custom-settings view lays out the views of its model's items: a row, a column or a
// toolbar with left, middle and right groups, each container arranged by the flow layout. The
// factory builds the item views into the container through the controller and records each
// sizable item's limits, so that the size handles and the user size work.

#include "core/IReference.h"
#include "gui/customsettings/CustomSettingsItem.h"
#include "ui/layout/LayoutData.h"

#include <atomic>

namespace Quillmark {

class UMenu;
class UView;

namespace CustomSettings {

class Controller;
class ControllerImpl;

// Adds entries of a layout of its own (the accordion's) to the view's context menu.
class IViewCoordinator
{
public:
	virtual void appendContextMenu(ControllerImpl* controller, UMenu* menu) = 0;

protected:
	virtual ~IViewCoordinator() = default;
};

class IViewFactory : public Core::IReference
{
public:
	enum SizeHandleDirection : int32
	{
		kHorizontalHandles = 1,
		kVerticalHandles = 2,
		kToolbarHandles = 3,
		kAccordionHandles = 4
	};

	virtual int32 getSizeHandleDirection() = 0;
	// (Re)builds the item views into the container.
	virtual void createViews(Controller* controller, UView* container) = 0;
	// Records the item's sizes and applies its user size; the view to use.
	virtual UView* prepareItemView(Controller* controller, Item* item, UView* view) = 0;
	virtual IViewCoordinator* getViewCoordinator() { return nullptr; }
};
using ViewFactoryPtr = Core::ReferencePtr<IViewFactory>;

// A row of the item views: margins x and y around them, a gap between them.
class HorizontalViewFactory : public Core::ReferenceImpl<IViewFactory, std::atomic<int>>
{
public:
	HorizontalViewFactory(double marginX, double marginY, double gap) : marginX(marginX), marginY(marginY), gap(gap) {}

	int32 getSizeHandleDirection() override { return kHorizontalHandles; }
	void createViews(Controller* controller, UView* container) override;
	UView* prepareItemView(Controller* controller, Item* item, UView* view) override;

protected:
	double marginX;
	double marginY;
	double gap;
};

// A column of the item views; the sizes it records are heights.
class VerticalViewFactory : public HorizontalViewFactory
{
public:
	using HorizontalViewFactory::HorizontalViewFactory;

	int32 getSizeHandleDirection() override { return kVerticalHandles; }
	void createViews(Controller* controller, UView* container) override;
	UView* prepareItemView(Controller* controller, Item* item, UView* view) override;
};

// A row of left, middle and right groups, parted by the first left and right dividers; each
// item view sits centred in a cell of its own.
class ToolbarViewFactory : public Core::ReferenceImpl<IViewFactory, std::atomic<int>>
{
public:
	ToolbarViewFactory(double marginX, double gap) : marginX(marginX), gap(gap) {}

	int32 getSizeHandleDirection() override { return kToolbarHandles; }
	void createViews(Controller* controller, UView* container) override;
	UView* prepareItemView(Controller* controller, Item* item, UView* view) override;

	// One reference for the caller, or null when the item has no view.
	static UView* makeToolbarCell(Controller* controller, Item* item, bool sizeWindow, bool grouped);
	// On the view's flow-item mapping, made when it has none; a mapping of another kind is left
	// alone.
	static void setSizingPriority(UView* view, uint32 priority);

private:
	double marginX;
	double gap;
};

// What a container's flow layout starts from.
struct FlowPreset
{
	double insets[4]; // left, top, right, bottom
	double gap;
	Geometry::Orientation direction;
	UI::DimensionType autoHide;
	bool distributeSpace;
};
// Only a container without a layout gets one: the preset is never applied again.
void giveFlowLayout(UView* container, const FlowPreset& preset);

// Kinds 1 row, 2 column, 3 toolbar, 4 accordion; null for any other. The spacing is the "customview"
// element's four numbers.
ViewFactoryPtr createViewFactory(int32 kind, const int32 spacing[4]);
// Takes out of the list what the node holds, keeping the order of the rest; true when anything
// went.
bool removeListedItems(ItemList& list, const ItemNode& node);

} // namespace CustomSettings
} // namespace Quillmark
