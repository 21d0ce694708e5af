/*
 * Joins a view to the scene above it: attached registers with the scene found from the parent,
 * removed leaves it, and fill paints for the derived classes.
 */
#include "gui/appui/colors/SceneColorView.h"

#include "graphics/gtk/PortDevice.h"

namespace Quillmark::AppUI::Colors {

tresult SceneColorView::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IActor)
	return UView::queryInterface(iid, obj);
}

bool SceneColorView::attached(UView* parent)
{
	// The search starts at getParent(), not at the argument.
	findSceneForView(getParent())->addActor(this);
	return UView::attached(parent);
}

bool SceneColorView::removed(UView* parent)
{
	// The scene it joined, wherever its parent now lies.
	leaveScenes();
	return UView::removed(parent);
}

void SceneColorView::fill(const GTK::Color& color)
{
	GTK::PortDevice port(this);
	port.setBrush(GTK::Brush(color, false));
	port.fillRect(getClientBounds());
}

} // namespace Quillmark::AppUI::Colors
