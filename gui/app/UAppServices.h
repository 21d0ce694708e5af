#pragma once
// The small objects the application puts into the root context so that core code, which knows
// only interface names, gets the toolkit's clocks, alerts and event-queue thread, and the
// custom-scale handler that keeps every window at the user's scale factor.

#include "core/AlertDialog.h"
#include "core/IEventQueue.h"
#include "core/ProcessClock.h"
#include "core/WaitStatus.h"

namespace Quillmark {

class UWindow;

namespace Core {
class IComponentRegistry;
}

// The framework's own millisecond clocks; stateless, any thread.
class UProcessClock : public Time::IProcessClock
{
public:
	int64 nanoseconds() override;
	int64 milliseconds() override;
	uint32 processMilliseconds() override;
};

// Tells the default event queue which thread serves it: the main thread.
class QueueWorker : public Model::IQueueWorker
{
public:
	void wake() override {}
	bool isWorkerThread() override;
};

// The core's wait indication on the desktop's wait cursor; nothing (not waiting) without a
// desktop.
class UWaitStatus : public Model::IWaitStatus
{
public:
	virtual ~UWaitStatus() = default;
	bool isWaiting() override;
	// The desktop's default "wait" cursor, or off again.
	void setWaiting(bool waiting) override;
	// Shows the desktop's current cursor again.
	void refresh() override;
};

namespace UI::Platform::Alert {

// "Alert::IDialog" on the platform's native alerts.
class AlertBinding final : public ::Quillmark::Alert::IDialog
{
public:
	// Answer -1 without a native alert service, and for answers outside -1 to 3.
	::Quillmark::Alert::Result run(const ::Quillmark::Alert::Configuration& configuration) override;
};

} // namespace UI::Platform::Alert

namespace UAppServices {

// The progress idle callback becomes the controller's yield; undone by the second.
void installProcessHooks();
void removeProcessHooks();

QueueWorker& queueWorker();
// Unless a dialog is registered: an AlertBinding when the platform offers native alerts, else
// the skin-drawn alert box.
void registerAlertDialog(Core::IComponentRegistry& registry);
// A UWaitStatus unless a wait status is registered.
void registerWaitStatus(Core::IComponentRegistry& registry);

// The custom scale factor every window but child windows gets (1 at first).
double getScaleFactor();
// A factor that is not finite, not above 0 or already in force changes nothing.
void applyScaleFactor(double factor);
// A window that joined the desktop gets the factor unless it is a child window.
void scaleAddedWindow(UWindow* window);
// Windows that join the desktop from now on get the factor; undone by the second (also when
// the desktop went meanwhile).
void initScaleHandler();
void exitScaleHandler();
bool isScaleHandlerActive();

} // namespace UAppServices

} // namespace Quillmark
