#pragma once
// The context menu of a view: the views on the way from the view up to its window fill one
// menu when they hear "ContextMenu", and the menu shows at the mouse (or at the view).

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

} // namespace Quillmark
