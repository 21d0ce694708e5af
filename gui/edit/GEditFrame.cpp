/*
 * Ties a frame to its unit from construction to destruction, and makes the unit active before
 * presses and context menus go on to the base view.
 */
#include "gui/edit/GEditFrame.h"

#include "base/FMessage.h"
#include "gui/edit/GEditUnitController.h"

#include <cstring>

namespace Quillmark {

GEditFrame::GEditFrame(const Rect& rect, GEditUnitController* unit) : UView(rect, nullptr), unit(unit)
{
	if(unit)
		unit->setFrame(this);
}

GEditFrame::~GEditFrame()
{
	// A copied frame refers to a unit whose frame is another view, which must stay set when the
	// copy goes.
	if(unit && unit->getFrame() == this)
		unit->setFrame(nullptr);
}

GEditController* GEditFrame::getEditController() const
{
	return unit ? unit->getEditController() : nullptr;
}

void GEditFrame::activateUnit()
{
	if(!unit)
		return;
	// Activation retitles the window, whose handlers may let the unit go.
	IPtr<GEditUnitController> keep(unit);
	keep->activate();
}

int32 GEditFrame::notify(FMessage* message)
{
	if(message && message->getName() && std::strcmp(message->getName(), "ContextMenu") == 0)
		activateUnit();
	return UView::notify(message);
}

bool GEditFrame::onMouseDown(const Point& where)
{
	activateUnit();
	return UView::onMouseDown(where);
}

} // namespace Quillmark
