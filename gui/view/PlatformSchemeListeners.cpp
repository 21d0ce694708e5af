/*
 * Passes one platform notice on to many listeners through a FanOut object that sits in the
 * scheme's single slot. add and remove change its list first and then take or clear the slot,
 * while attach claims the slot again on the scheme of the current factory. With no factory or no
 * scheme the list still keeps its entries, and a later attach can bring them into use.
 */
#include "gui/view/PlatformSchemeListeners.h"

#include "core/ListenerList.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

namespace Quillmark {

namespace PlatformSchemeListenersDetail {

UI::Platform::IScheme* currentScheme()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? factory->getScheme() : nullptr;
}

// The one listener the platform scheme knows; never destroyed, since a platform may still hold
// it while the process ends.
class FanOut final : public UI::Platform::ISchemeListener
{
public:
	FanOut() { listeners.setNestingPolicy(1); }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid)
		{
			*obj = static_cast<FUnknown*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	// The counts are fixed, so no holder's release can end this object.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	void appearanceChanged() override
	{
		listeners.forEach([](UI::Platform::ISchemeListener* listener) { listener->appearanceChanged(); });
	}

	Model::ListenerList<UI::Platform::ISchemeListener*> listeners;
};

FanOut& fanOut()
{
	static FanOut* made = new FanOut;
	return *made;
}

bool hasLiveListener(const FanOut& fan)
{
	// Entries can stay in the list marked as removed, so a list with entries may still have no one
	// to call. Only unmarked ones with a listener count.
	for(const Model::ListenerEntry& entry : fan.listeners)
		if(!entry.removed && entry.listener)
			return true;
	return false;
}

} // namespace PlatformSchemeListenersDetail

bool PlatformSchemeListeners::add(UI::Platform::ISchemeListener* listener)
{
	if(!listener || !PlatformSchemeListenersDetail::fanOut().listeners.addListener(listener))
		return false;
	attach();
	return true;
}

bool PlatformSchemeListeners::remove(UI::Platform::ISchemeListener* listener)
{
	PlatformSchemeListenersDetail::FanOut& fan = PlatformSchemeListenersDetail::fanOut();
	if(!listener || !fan.listeners.removeListener(listener))
		return false;
	if(!PlatformSchemeListenersDetail::hasLiveListener(fan))
		if(UI::Platform::IScheme* scheme = PlatformSchemeListenersDetail::currentScheme())
			scheme->setListener(nullptr);
	return true;
}

void PlatformSchemeListeners::attach()
{
	PlatformSchemeListenersDetail::FanOut& fan = PlatformSchemeListenersDetail::fanOut();
	// With no one to serve, the slot is left as it is.
	if(!PlatformSchemeListenersDetail::hasLiveListener(fan))
		return;
	if(UI::Platform::IScheme* scheme = PlatformSchemeListenersDetail::currentScheme())
		scheme->setListener(&fan);
}

bool PlatformSchemeListeners::contains(UI::Platform::ISchemeListener* listener)
{
	return PlatformSchemeListenersDetail::fanOut().listeners.contains(listener);
}

} // namespace Quillmark
