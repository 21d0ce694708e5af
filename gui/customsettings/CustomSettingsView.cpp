#include "gui/customsettings/CustomSettingsView.h"

namespace Quillmark::CustomSettings {

View::View(const Rect& rect, Controller* controller) : UView(rect, nullptr), controller(controller) {}

View::View(const View& other) : UView(other), controller(other.controller) {}

View::~View()
{
	// The view may hold the last reference to its controller, which would then ask the view,
	// half destroyed, to drop its listener: the controller lets the view go while it is whole.
	if(controller)
		if(ControllerImpl* impl = controller->getImpl(); impl && impl->getView() == this)
			impl->setView(nullptr);
}

int32 View::notify(FMessage* message)
{
	if(!controller)
		return 0;
	ControllerPtr keep(controller);
	return keep->getImpl()->notify(message);
}

bool View::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	if(!UView::setChildViewRect(child, rect, invalidate))
		return false;
	if(controller)
		controller->getImpl()->sizeWindowToFit();
	return true;
}

} // namespace Quillmark::CustomSettings
