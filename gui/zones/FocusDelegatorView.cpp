#include "gui/zones/FocusDelegatorView.h"

#include "gui/window/UWindow.h"
#include "gui/zones/ZoneViewBase.h"
#include "gui/zones/ZoneViewFocusActivation.h"

namespace Quillmark::ZoneViews {

FocusDelegatorView::FocusDelegatorView(const Rect& frame, const std::string& focusId)
: UView(frame, nullptr), focusId(focusId)
{
}

ZoneViewBase* FocusDelegatorView::findTargetZone() const
{
	UWindow* window = getWindow();
	return window ? ZoneViewBase::findZoneByFocusID(window, focusId) : nullptr;
}

void FocusDelegatorView::onFocusPathChanged(bool on)
{
	if(!on)
		return;
	// A target activating already (this view's id named its own zone) is left to finish.
	ZoneViewBase* target = findTargetZone();
	if(!target || target->isActivationInProgress())
		return;
	target->setActivationInProgress(true);
	ZoneViewFocusActivation::getHandler().activate(getWindow(), target);
	target->setActivationInProgress(false);
}

} // namespace Quillmark::ZoneViews
