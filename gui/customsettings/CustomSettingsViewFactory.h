#pragma once
// How a custom-settings view lays out the views of its model's items: a row, a column or a
// toolbar with left, middle and right groups, each container arranged by the flow layout. The
// factory builds the item views into the container through the controller and records each
// sizable item's limits, so that the size handles and the user size work.

#include "core/IReference.h"

namespace Quillmark {

class UMenu;
class UView;

namespace CustomSettings {

class Controller;
class ControllerImpl;
class Item;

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

} // namespace CustomSettings
} // namespace Quillmark
