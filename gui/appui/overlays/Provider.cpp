/*
 * Runs the open overlays as a list and ties the shared services to it: the event handler
 * registration, the tracker timer and the saved tool tip setting are taken up when the list gets
 * its first entry and given back when it loses its last. A request to show either retriggers the
 * overlay already on that target or sets up a new one. Hiding only starts the overlay's Hide step;
 * the entry leaves in viewRemoved(). The overlay list and the hit records are parallel arrays, so
 * a change to one must be made to the other at the same index.
 */
#include "gui/appui/overlays/Provider.h"

#include "gui/app/UEventHandlerRegistry.h"
#include "gui/appui/overlays/MouseTracker.h"
#include "gui/controls/ControlTimer.h"
#include "gui/controls/UToolTipHandler.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferenceManager.h"

#include <algorithm>
#include <cstdint>

namespace Quillmark::AppUI::Overlays {

namespace ProviderDetail {

// A stored preference wins if it holds a bool. No manager, no value or a value of another type
// falls through to the handler, and without a handler the answer is true.
bool currentShowTips()
{
	if(Preferences::IManager* manager = Preferences::getManager())
		if(std::optional<Preferences::Value> value = manager->getValue(UToolTipHandler::showTipsPath()))
			if(const bool* on = value->getIf<bool>())
				return *on;
	UToolTipHandler* handler = UToolTipHandler::instance(false);
	return handler ? handler->isEnabled() : true;
}

ProviderImpl::OverlayFactory& overlayFactory()
{
	static ProviderImpl::OverlayFactory factory = nullptr;
	return factory;
}

} // namespace ProviderDetail

void ProviderImpl::setOverlayFactory(OverlayFactory factory)
{
	ProviderDetail::overlayFactory() = factory;
}

ProviderImpl& getProvider()
{
	static ProviderImpl provider;
	return provider;
}

ProviderImpl::~ProviderImpl()
{
	trackerTimer.reset();
	if(registered)
		UEventHandler::unregisterHandler(this);
}

int64 ProviderImpl::show(const OverlayParams& params)
{
	if(!params.target)
		return -1;
	const int64 targetId = Overlay::idOf(params.target);
	for(Overlay* open : overlays)
		if(Overlay::idOf(open->getTargetView()) == targetId)
		{
			// Held because retriggering runs overlay code that may end it; the id is read
			// beforehand, and returning at once avoids walking a list that may have changed.
			IPtr<Overlay> found(open);
			const int64 id = found->getId();
			found->retrigger();
			return id;
		}

	ProviderImpl::OverlayFactory factory = ProviderDetail::overlayFactory();
	IPtr<Overlay> overlay = owned(factory ? factory(params) : new Overlay(params));
	// Setup comes before any registration or listing, so a failure leaves the provider as it was.
	if(!overlay || !overlay->setup())
		return -1;

	// Tested before the push below. The tip setting is read only for the first overlay, so later
	// ones can't overwrite it.
	if(overlays.empty())
	{
		if(!registered)
			registered = UEventHandler::registerHandler(this);
		MouseTracker& tracker = MouseTracker::instance();
		trackerTimer = owned(ControlTimer::create(&tracker, kTrackerPeriod));
		savedShowTips = ProviderDetail::currentShowTips();
	}
	overlays.push_back(overlay.get());
	hitRecords.push_back(makeHitRecord(overlay.get()));
	overlay->addViewListener(this);
	const int64 id = overlay->getId();
	// From here the overlay holds itself: its script posts its release at the end.
	Overlay* running = overlay.get();
	overlay.detach();
	running->switchStep(Overlay::kWait);
	return id;
}

std::vector<IPtr<Overlay>> ProviderImpl::snapshot() const
{
	return std::vector<IPtr<Overlay>>(overlays.begin(), overlays.end());
}

bool ProviderImpl::isOpen(const Overlay* overlay) const
{
	return overlay && std::find(overlays.begin(), overlays.end(), overlay) != overlays.end();
}

Overlay* ProviderImpl::findOverlay(int64 id) const
{
	if(id == 0)
		return nullptr;
	for(Overlay* overlay : overlays)
		if(overlay->getId() == id)
			return overlay;
	return nullptr;
}

template <class Test>
void ProviderImpl::hideWhere(Test test)
{
	// An earlier hide may already have removed a later overlay, so isOpen() is asked before the
	// test runs.
	for(const IPtr<Overlay>& overlay : snapshot())
		if(isOpen(overlay.get()) && test(*overlay))
			overlay->switchStep(Overlay::kHide);
}

void ProviderImpl::hide(int64 id)
{
	hideWhere([id](Overlay& overlay) { return overlay.getId() == id || Overlay::idOf(overlay.getTargetView()) == id; });
}

void ProviderImpl::hideWindowOverlays(UWindow* window)
{
	if(!window)
		return;
	hideWhere([window](Overlay& overlay) {
		UView* parent = overlay.getParent();
		return parent && parent->getWindow() == window;
	});
}

void ProviderImpl::hideAll()
{
	hideWhere([](Overlay&) { return true; });
}

void ProviderImpl::viewRemoved(const UI::ViewEvent& event)
{
	auto found = std::find_if(overlays.begin(), overlays.end(),
	                          [&event](Overlay* overlay) { return overlay->getId() == int64(event.viewId); });
	if(found == overlays.end())
		return;
	Overlay* overlay = *found;
	// The index comes from the iterator, which the erase on the next line invalidates; the hit
	// record therefore goes first.
	hitRecords.erase(hitRecords.begin() + (found - overlays.begin()));
	overlays.erase(found);
	overlay->removeViewListener(this);
	if(overlays.empty())
		lastOverlayGone();
}

ProviderImpl::HitRecord ProviderImpl::makeHitRecord(Overlay* overlay)
{
	HitRecord record;
	record.overlay = overlay;
	record.parent = overlay->getParent();
	const Rect& frame = overlay->getFrameRect();
	record.origin = Point(frame.left, frame.top);
	const Rect toast = overlay->getToastRect();
	// Added in 64 bits and clamped, so extreme coordinates stop at the int32 limits instead of
	// wrapping. A toast at 5..105 in a frame whose left is 200 becomes 205..305.
	auto shifted = [](int32 value, int32 by) { return int32(std::clamp<int64>(int64(value) + by, INT32_MIN, INT32_MAX)); };
	record.toast = Rect(shifted(toast.left, frame.left), shifted(toast.top, frame.top), shifted(toast.right, frame.left),
	                    shifted(toast.bottom, frame.top));
	return record;
}

void ProviderImpl::overlayMoved(Overlay* overlay)
{
	for(size_t i = 0; i < overlays.size(); ++i)
		if(overlays[i] == overlay)
			hitRecords[i] = makeHitRecord(overlay);
}

void ProviderImpl::lastOverlayGone()
{
	trackerTimer.reset();
	if(registered)
		UEventHandler::unregisterHandler(this);
	registered = false;
	UToolTipHandler::setShowTooltips(savedShowTips);
}

bool ProviderImpl::onKeyDown(const UKeyCode& key)
{
	// Escape is used up only while something is listed, which includes overlays still hiding;
	// otherwise the key goes on to others.
	if(overlays.empty() || key.virtualKey != UKeyCode::kEscape)
		return false;
	hideAll();
	return true;
}

} // namespace Quillmark::AppUI::Overlays
