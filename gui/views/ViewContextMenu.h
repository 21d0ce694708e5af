#pragma once
// The context menu of a view: the named actions of the view and its ancestors (sorted by their
// group texts, the nearer view's action winning a shared name), then what the views on the way
// up to the window add when they hear "ContextMenu"; the menu shows at the mouse (or at the
// view). Past a threshold of action items they move into an "Other Commands" submenu.

#include "base/CmObject.h"
#include "base/Point.h"

#include <functional>

namespace Quillmark {

class FMessage;
class UMenu;
class UView;

// May add attributes to the "ContextMenu" message before the views hear it.
using ContextMenuPreparation = std::function<void(FMessage& message)>;

// Builds and shows the view's context menu at the mouse, or at the view's top-left corner;
// true when a menu was shown or a view reported the right-click as handled.
bool popupViewContextMenu(UView* view, bool atMouse, const ContextMenuPreparation& prepare = {});

// The menu the views fill (one reference for the caller), null for no view or when a view
// refuses any context menu (answers -1). `screenPoint` null takes the view's top-left corner.
// `handled` is set when a view answered 1, which ends the walk.
UMenu* buildViewContextMenu(UView* view, const Point* screenPoint, bool& handled,
                            const ContextMenuPreparation& prepare = {});

// Shows an existing menu at the mouse for the view (its window brought to the front first);
// true when the menu had items and was shown.
bool popupMenuAtMouse(UMenu* menu, UView* view);

// More action items than this go into a submenu; a negative value keeps them in the menu.
void setContextMenuSubmenuThreshold(int32 threshold);
int32 getContextMenuSubmenuThreshold();

// What a context-menu item calls when chosen: the named action of the view (or of the nearest
// ancestor that has one). The view is not held; once it is gone the item does nothing.
class ContextMenuAction : public CmObject
{
public:
	SW_OBJECT_CLASS(ContextMenuAction, CmObject)

	ContextMenuAction(UView* view, const char8* actionName);
	ContextMenuAction(const ContextMenuAction& other);
	~ContextMenuAction() override;

	CmObject* clone() const override { return new ContextMenuAction(*this); }
	// 0 when the action ran and reported success, 1 otherwise.
	int32 notify(FMessage* message) override;

private:
	struct Target;
	Target* target;
};

} // namespace Quillmark
