/*
 * Gives mouse gestures their common parts: the phase, the reports to viewer and hooks, the drawing
 * overlay and the event loop. A derived manipulate makes a Tracking, gives up if the view is
 * already lost, and repeats its step while next() holds. It sets the phase before each report,
 * because hooks receive only the manipulator and the point and read the phase from it.
 */
#include "gui/edit/GManipulator.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/edit/GManipulationHook.h"
#include "gui/trees/GViewer.h"
#include "gui/window/UOverlayDrawing.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace GManipulatorDetail {

// A pass without pending events waits this long for one instead of spinning.
constexpr int32 kEventWaitMilliseconds = 10;

} // namespace GManipulatorDetail

GManipulator::GManipulator() = default;

GManipulator::GManipulator(UView* view, const Point& start, GSelection* selection)
: view(view), selection(selection), start(start), phase(kStart), flags(kAnnounce)
{
}

GManipulator::GManipulator(const GManipulator& other)
: CmObject(other),
  FStrIDAttributeList(other),
  view(other.view),
  interpreter(other.interpreter),
  selection(other.selection),
  start(other.start),
  phase(other.phase),
  flags(other.flags)
{
	// A hook whose clone is null is left out, so the copy may have fewer hooks than the original.
	for(const IPtr<GManipulationHook>& hook : other.hooks)
		if(CmObject* copy = hook->clone())
			hooks.push_back(owned(static_cast<GManipulationHook*>(copy)));
}

GManipulator::~GManipulator() = default;

bool GManipulator::interpret()
{
	return interpreter ? interpreter->interpret(this) : false;
}

void GManipulator::addHook(GManipulationHook* hook)
{
	if(hook)
		hooks.push_back(owned(hook));
}

bool GManipulator::hasHook(int32 type) const
{
	for(const IPtr<GManipulationHook>& hook : hooks)
		if(hook->getHookType() == type)
			return true;
	return false;
}

GManipulationHook* GManipulator::getHook(int32 index) const
{
	return index >= 0 && index < countHooks() ? hooks[size_t(index)].get() : nullptr;
}

void GManipulator::setPhase(const Point& point, int32 newPhase, bool withView)
{
	phase = newPhase;
	if(withView)
		tellView(point);
	callHooks(point);
}

void GManipulator::showDrawFeedback(bool show, const Point& point)
{
	// The phase is borrowed for the calls, as the hooks tell drawing from erasing by it; restoring
	// it leaves a running gesture undisturbed.
	const int32 previous = phase;
	phase = show ? kTracking : kEnd;
	// A hook may drop its own reference while it is called.
	const std::vector<IPtr<GManipulationHook>> called = hooks;
	for(const IPtr<GManipulationHook>& hook : called)
		if(hook->isTypeOf("GDrawFeedbackManipHook", true))
			hook->onManipulation(this, point);
	phase = previous;
}

Core::ReferencePtr<GTK::PortDevice> GManipulator::getOverlayDevice(UView* target)
{
	// Made on first use; eraseOverlay never makes one, as there is nothing to erase before that.
	if(!overlay)
		overlay = owned(new UOverlayDrawing);
	return overlay->attachTo(target ? target : view);
}

void GManipulator::eraseOverlay(const Rect& rect, UView* target)
{
	if(overlay)
		overlay->erase(rect, target ? target : view);
}

GViewer* GManipulator::getViewer() const
{
	return castTo<GViewer>(view);
}

Rect GManipulator::getTrackingArea() const
{
	if(GViewer* viewer = getViewer())
		return viewer->getClientRectInParent();
	return view ? view->getVisibleClientRect() : Rect();
}

void GManipulator::callHooks(const Point& point)
{
	// Hooks may be added or dropped during the calls, which would upset a loop over the list
	// itself. A hook added meanwhile first hears the next report.
	const std::vector<IPtr<GManipulationHook>> called = hooks;
	for(const IPtr<GManipulationHook>& hook : called)
		hook->onManipulation(this, point);
}

void GManipulator::tellView(const Point& point)
{
	if(GViewer* viewer = getViewer())
		viewer->trackManipulator(this, point);
}

int32 GManipulator::clampInto(int32 value, int32 low, int32 high)
{
	// The inverted pair is tested first: 5 in [10, 3] gives 10, while 12 in [0, 10] gives 10
	// through the last line.
	if(high < low || value < low)
		return low;
	return value > high ? high : value;
}

// ---- Tracking ----

GManipulator::Tracking::Tracking(GManipulator& manipulator)
: controller(UController::instance()), view(manipulator.view), window(view ? view->getWindow() : nullptr)
{
	// The window is initialised from the view, so the view must stay declared before it. A view
	// without a window is lost from the start.
	viewLost = !viewInWindow();
}

GManipulator::Tracking::~Tracking() = default;

bool GManipulator::Tracking::viewInWindow()
{
	// Compared with the window held since the start: a view moved to another window counts as lost
	// too.
	return view && window && view->getWindow() == window.get() && window->isWindowLive();
}

bool GManipulator::Tracking::buttonHeld()
{
	// The platform's state: a window learns of buttons only from the events it was sent.
	return !viewLost && controller.getMouseButtons() != 0;
}

bool GManipulator::Tracking::poll()
{
	if(viewLost)
		return false;
	if(!controller.hasPendingEvents())
		controller.waitForEvent(GManipulatorDetail::kEventWaitMilliseconds);
	controller.updateModifiers();
	controller.processPendingEvents();
	// Checked after the events, because handling them can close the window or take the view out.
	// Once set, the loss is final for this Tracking.
	if(!viewInWindow())
	{
		viewLost = true;
		return false;
	}
	// Quitting ends the loop without marking the view as lost.
	return !controller.isQuitting();
}

} // namespace Quillmark
