#pragma once
// The zones of the Key Commands window: the key commands on top, the alternate key sets in the
// middle, the macros at the bottom. Every zone that opens switches the dialog controller's
// "showMacros" value on, every zone that closes switches it off.

#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "gui/zones/UViewCreator.h"

namespace Quillmark {

class UView;
class UWindow;

class KeyCommandWindowZoneCreator : public WindowZones::UViewCreator, public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// The zone handler may call the creator after the controller is gone: the controller is
	// reached only while its guard lives.
	KeyCommandWindowZoneCreator(IController* owner, const Core::WeakGuard& ownerGuard);

	void onViewInserted(const char8* zoneId, UView* view) override;
	void onViewWillBeRemoved(const char8* zoneId) override;
	void describeWindow(const char8* windowId) override { describeZones(windowId); }
	// Registers the window with its three zones; the registration, or null.
	static WindowZones::IWidgetProps* describeZones(const char8* windowId);
	UView* createView(const char8* zoneId) override;

	// The desktop window whose controller is the object, or null.
	static UWindow* findWindow(IController* controller);

private:
	void setShowMacros(int32 value);
	bool ownerAlive() const { return guard && guard->isAlive(); }

	Core::ReferencePtr<Core::WeakAddressRef> guard;
};

} // namespace Quillmark
