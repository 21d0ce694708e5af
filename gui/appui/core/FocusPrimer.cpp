/*
 * Carries one view from priming to focus through listener events: priming registers on the view,
 * its attach event supplies the window, and that window becoming key posts a call that moves the
 * focus. A view has to be primed before it is attached, since its window is learned nowhere else.
 * Removal, destruction, window closing and a finished focus call all end in clear, which undoes
 * both registrations.
 */
#include "gui/appui/core/FocusPrimer.h"

#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"

namespace Quillmark::AppUI::Helpers {

FocusPrimer& FocusPrimer::instance()
{
	static FocusPrimer primer;
	return primer;
}

void FocusPrimer::prime(UView* view)
{
	instance().primeView(view);
}

FocusPrimer::~FocusPrimer()
{
	clear();
}

void FocusPrimer::primeView(UView* newView)
{
	if(!newView || newView == view)
		return;
	clear();
	view = newView;
	viewId = view->getCore() ? view->getCore()->id : 0;
	view->addViewListener(this);
}

void FocusPrimer::forgetWindow()
{
	if(window)
		window->removeWindowListener(this);
	window = nullptr;
}

void FocusPrimer::clear()
{
	forgetWindow();
	if(view)
		view->removeViewListener(this);
	view = nullptr;
	viewId = 0;
}

void FocusPrimer::listenAgain()
{
	if(view)
		view->addViewListener(this);
}

bool FocusPrimer::isPrimed(const UI::ViewEvent& event) const
{
	return view && event.viewId == viewId;
}

void FocusPrimer::viewAttached(const UI::ViewEvent& event)
{
	if(!isPrimed(event))
		return;
	forgetWindow();
	window = view->getWindow();
	if(window)
		window->addWindowListener(this);
}

void FocusPrimer::viewRemoved(const UI::ViewEvent& event)
{
	if(isPrimed(event))
		clear();
}

void FocusPrimer::viewDestroyed(const UI::ViewEvent& event)
{
	if(isPrimed(event))
		clear();
}

void FocusPrimer::windowClosed(const UI::WindowEvent& event)
{
	if(window && event.window == window)
		clear();
}

void FocusPrimer::windowDestroyed(const UI::WindowEvent& event)
{
	if(window && event.window == window)
		clear();
}

void FocusPrimer::windowBecomesKey(const UI::WindowEvent& event)
{
	if(!view || !window || event.window != window)
		return;
	// The job may run after the primer is gone, so it captures a weak reference instead of this.
	auto weak = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(address()));
	Model::JobPtr job = Model::makeJob([weak] {
		if(!weak->isAlive())
			return;
		// The address names the Addressable base; with several bases it has to be cast back
		// through WeakGuard to reach the start of the object.
		auto* guard =
		    static_cast<const Core::WeakGuard*>(static_cast<const Core::Addressable<Core::WeakAddressRef>*>(weak->getAddress()));
		const_cast<FocusPrimer*>(static_cast<const FocusPrimer*>(guard))->focusNow();
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
	// Without a queue that took it the call runs now rather than never.
	if(job)
		job->call();
}

void FocusPrimer::focusNow()
{
	// Between posting and running, the view may have been forgotten or already focused by an
	// earlier job.
	if(!view)
		return;
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->releaseFocus();
	view->takeFocus();
	clear();
}

} // namespace Quillmark::AppUI::Helpers
