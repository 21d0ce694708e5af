#pragma once
// The active zone of every window: one zone view per window shows the active frame colour,
// and its focus target supplies the window's focus controller. The process-wide handler
// switches the zones' active state, hands the focus controller over, tells listeners, and
// cleans up when a window closes or its active zone goes.

#include "core/ITChangeListener.h"
#include "core/ListenerList.h"
#include "gui/window/ICloseWindowNotification.h"
#include "ui/context/ViewListeners.h"
#include "ui/context/WindowListeners.h"

#include <map>

namespace Quillmark {

class UWindow;

namespace ZoneViews {

class ZoneViewBase;

namespace ZoneViewFocusActivation {

struct ChangeEvent
{
	UWindow* window = nullptr;
	ZoneViewBase* zone = nullptr;
};

using IChangeListener = Core::ITChangeListener<ChangeEvent, true>;

// Holds no references: windows and zones are tracked by listening to them, and a zone's end
// takes its entries away.
class Handler : public UI::WindowAdapter<UI::IWindowListener>,
                public UI::ViewAdapter<UI::IViewListener>,
                public ICloseWindowNotification
{
public:
	Handler() = default;
	Handler(const Handler&) = delete;
	Handler& operator=(const Handler&) = delete;
	~Handler() override = default;

	void activate(UWindow* window, ZoneViewBase* zone);
	// Window events keep the focus controller; a removed zone releases it.
	void deactivate(UWindow* window, bool releaseFocusController);
	void watchWindow(UWindow* window);
	void unwatchWindow(UWindow* window);

	// ICloseWindowNotification: the entry goes, the zone keeps its state.
	void windowClosed(FUnknown* window) override;
	// Both deactivate without releasing the focus controller.
	void windowClosed(const UI::WindowEvent& event) override;
	void windowDestroyed(const UI::WindowEvent& event) override;
	// The active zone was removed: deactivation, then the focus chase from the window's default
	// focus zone, deferred to the event queue.
	void viewRemoved(const UI::ViewEvent& event) override;

	// The zone ends: every entry naming it goes, without focus changes.
	void zoneDestroyed(ZoneViewBase* zone);

	// Null without entry.
	ZoneViewBase* getActiveZone(UWindow* window) const;
	size_t countEntries() const { return activeZones.size(); }
	bool addListener(IChangeListener* listener) { return listeners.addListener(listener); }
	bool removeListener(IChangeListener* listener) { return listeners.removeListener(listener); }

private:
	void forgetEntry(std::map<UWindow*, ZoneViewBase*>::iterator it);

	std::map<UWindow*, ZoneViewBase*> activeZones;
	Model::ListenerList<IChangeListener*> listeners;
};

// Made on first use, for the process.
Handler& getHandler();
void activate(UWindow* window, ZoneViewBase* zone);
// Not while the zone's activation is in progress.
void activateZone(ZoneViewBase* zone, UWindow* window);
bool isActive(UWindow* window, ZoneViewBase* zone);
bool addListener(IChangeListener* listener);
bool removeListener(IChangeListener* listener);

} // namespace ZoneViewFocusActivation
} // namespace ZoneViews
} // namespace Quillmark
