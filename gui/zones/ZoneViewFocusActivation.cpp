/*
 * Keeps one active zone for each window in a map and moves the active state between zones.
 * Activation turns the old zone off, turns the new one on, hands its target controller to the
 * window and then tells the listeners. The handler listens to the zone and the window of an entry,
 * so that closing, removal or destruction takes the entry out through deactivate or forgetEntry.
 * The free functions work on one shared handler.
 */
#include "gui/zones/ZoneViewFocusActivation.h"

#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "core/WeakAddressRef.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"
#include "gui/zones/ZoneViewBase.h"

namespace Quillmark::ZoneViews::ZoneViewFocusActivation {

namespace focusactivation_detail {

// Runs after the view tree change that removed the active zone has finished.
void postFocusChase(UWindow* window)
{
	// The job captures a raw window pointer, so it also holds a weak reference that tells whether
	// the window still exists when the queue gets to the job.
	auto weak = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(window->Core::WeakGuard::address()));
	Model::JobPtr job = Model::makeJob([weak, window] {
		if(!weak->isAlive())
			return;
		ZoneViewBase* zone = ZoneViewBase::findDefaultFocusZone(window);
		UDesktop* desktop = UDesktop::getInstance();
		if(zone && zone->isAttached() && desktop)
			desktop->chaseFocusFromView(zone);
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
	// A job no queue took is dropped: the chase is a courtesy, never run inside the removal.
}

} // namespace focusactivation_detail

// Activating the zone that is already active skips the switch but still sets the focus path and
// the controller and tells the listeners again.
void Handler::activate(UWindow* window, ZoneViewBase* zone)
{
	if(!window || !zone)
		return;
	auto it = activeZones.find(window);
	if(it == activeZones.end())
		it = activeZones.emplace(window, nullptr).first;
	if(it->second != zone)
	{
		if(ZoneViewBase* old = it->second)
		{
			// The pointer is cleared before the old zone's hooks run, so getActiveZone called from
			// within them returns null instead of the old zone.
			it->second = nullptr;
			old->removeViewListener(static_cast<UI::IViewListener*>(this));
			old->setFocusPath(false);
		}
		else
			watchWindow(window);
		// The old zone's hook may have changed the map.
		activeZones[window] = zone;
		zone->addViewListener(static_cast<UI::IViewListener*>(this));
	}
	zone->setFocusPath(true);
	if(UWindow* own = zone->getWindow())
		own->setFocusController(zone->getTargetController());
	ChangeEvent event{window, zone};
	listeners.forEach([&event](IChangeListener* listener) { listener->onChange(event); });
}

void Handler::deactivate(UWindow* window, bool releaseFocusController)
{
	unwatchWindow(window);
	auto it = activeZones.find(window);
	if(it == activeZones.end())
		return;
	ZoneViewBase* zone = it->second;
	// The entry goes before the zone is touched, so code called from setFocusPath finds no active
	// zone for the window.
	activeZones.erase(it);
	if(!zone)
		return;
	zone->removeViewListener(static_cast<UI::IViewListener*>(this));
	zone->setFocusPath(false);
	if(releaseFocusController)
		zone->releaseFocusController();
}

void Handler::watchWindow(UWindow* window)
{
	if(!window)
		return;
	window->addCloseNotification(this);
	window->addWindowListener(this);
}

void Handler::unwatchWindow(UWindow* window)
{
	if(!window)
		return;
	window->removeCloseNotification(this);
	window->removeWindowListener(this);
}

void Handler::forgetEntry(std::map<UWindow*, ZoneViewBase*>::iterator it)
{
	if(it->second)
		it->second->removeViewListener(static_cast<UI::IViewListener*>(this));
	activeZones.erase(it);
}

void Handler::windowClosed(FUnknown* face)
{
	UWindow* window = face ? objectCast<UWindow>(face) : nullptr;
	// A null face gives a null window, which is never a key because activate refuses it.
	auto it = activeZones.find(window);
	if(it == activeZones.end())
		return;
	unwatchWindow(window);
	forgetEntry(it);
}

void Handler::windowClosed(const UI::WindowEvent& event)
{
	deactivate(event.window, false);
}

void Handler::windowDestroyed(const UI::WindowEvent& event)
{
	deactivate(event.window, false);
}

void Handler::viewRemoved(const UI::ViewEvent& event)
{
	for(auto& [window, zone] : activeZones)
	{
		if(!zone || !zone->getUIView() || zone->getUIView()->id != event.viewId || !window->isTypeOf("UWindow", true))
			continue;
		// Copied out of the entry, because deactivate erases the map node that the loop variables
		// refer to; for the same reason the loop ends right after.
		UWindow* found = window;
		deactivate(found, true);
		focusactivation_detail::postFocusChase(found);
		return;
	}
}

void Handler::zoneDestroyed(ZoneViewBase* zone)
{
	for(auto it = activeZones.begin(); it != activeZones.end();)
	{
		auto next = std::next(it);
		if(it->second == zone)
		{
			unwatchWindow(it->first);
			forgetEntry(it);
		}
		it = next;
	}
}

ZoneViewBase* Handler::getActiveZone(UWindow* window) const
{
	auto it = activeZones.find(window);
	return it == activeZones.end() ? nullptr : it->second;
}

Handler& getHandler()
{
	static Handler handler;
	return handler;
}

void activate(UWindow* window, ZoneViewBase* zone)
{
	getHandler().activate(window, zone);
}

void activateZone(ZoneViewBase* zone, UWindow* window)
{
	// The flag stops a nested call for the same zone while its activation runs; Handler::activate
	// itself does not look at it.
	if(!zone || zone->isActivationInProgress())
		return;
	zone->setActivationInProgress(true);
	getHandler().activate(window, zone);
	zone->setActivationInProgress(false);
}

bool isActive(UWindow* window, ZoneViewBase* zone)
{
	ZoneViewBase* active = getHandler().getActiveZone(window);
	return active && active == zone;
}

bool addListener(IChangeListener* listener)
{
	return getHandler().addListener(listener);
}

bool removeListener(IChangeListener* listener)
{
	return getHandler().removeListener(listener);
}

} // namespace Quillmark::ZoneViews::ZoneViewFocusActivation
