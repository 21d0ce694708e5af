/*
 * Keeps the feedback drawn on a manipulator's overlay in step with the mouse. Each phase but the
 * end leaves the union of the painted rectangles in the drawn area, and the next tracking or end
 * phase erases exactly that area.
 */
#include "gui/edit/GDrawFeedbackManipHook.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/IDrawManipFeedback.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

GDrawFeedbackEntry::GDrawFeedbackEntry(IDrawManipFeedback* feedback, bool owned)
: feedback(feedback), keeper(owned ? std::shared_ptr<IDrawManipFeedback>(feedback) : nullptr), owned(owned ? 1 : 0)
{
}

GDrawFeedbackManipHook::GDrawFeedbackManipHook(IDrawManipFeedback* feedback, bool owned)
{
	addFeedback(feedback, owned);
}

GDrawFeedbackManipHook::GDrawFeedbackManipHook(const GDrawFeedbackManipHook& other)
: GManipulationHook(other), drawn(other.drawn)
{
	// Each cloned entry copies the shared keeper, so an owned feedback outlives whichever hook
	// goes first.
	for(const IPtr<GDrawFeedbackEntry>& entry : other.entries)
		entries.push_back(owned(static_cast<GDrawFeedbackEntry*>(entry->clone())));
}

void GDrawFeedbackManipHook::addFeedback(IDrawManipFeedback* feedback, bool owned)
{
	if(feedback)
		entries.push_back(Quillmark::owned(new GDrawFeedbackEntry(feedback, owned)));
}

void GDrawFeedbackManipHook::onManipulation(GManipulator* manipulator, const Point& point)
{
	if(!manipulator)
		return;
	UView* view = manipulator->getView();
	// Drawing and erasing must use one target: the window, or the view itself while it has none.
	UView* target = view && view->getWindow() ? static_cast<UView*>(view->getWindow()) : view;
	const int32 phase = manipulator->getPhase();
	if((phase == GManipulator::kTracking || phase == GManipulator::kEnd) && !drawn.isEmpty())
	{
		manipulator->eraseOverlay(drawn, target);
		drawn = Rect();
	}
	if(phase == GManipulator::kEnd || !target)
		return;
	Core::ReferencePtr<GTK::PortDevice> device = manipulator->getOverlayDevice(target);
	if(!device)
		return;
	for(const IPtr<GDrawFeedbackEntry>& entry : entries)
	{
		IDrawManipFeedback* feedback = entry->getFeedback();
		Rect rect;
		// A feedback that answers false adds nothing to the area, so nothing is erased for it
		// later.
		if(!feedback || !feedback->draw(view, point, *device, rect))
			continue;
		if(drawn.isEmpty())
			drawn = rect;
		else
			drawn.unite(rect);
	}
}

} // namespace Quillmark
