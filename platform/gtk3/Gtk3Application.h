#pragma once
// The application's life on GTK, as the program's own plain object (no GtkApplication): the
// launch is over with the first loop round, the application is active while one of its
// top-level windows is (looked at once the focus events of a change are all in), termination
// (SIGTERM, the Quit item, the window manager) closes the popups and then asks the context,
// and the application menu's About and Preferences items reach the context. A program that
// catches the stop signals itself gets SIGTERM too, and once it is stopping the windows that
// wait for the user close, innermost first. Files to open come on the command line.

#include "base/Types.h"
#include "platform/host/RunLoop.h"

#include <functional>
#include <memory>

namespace Quillmark::UI::Platform {
class IContext;
}

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3EventHandler;

// The program's own application class, named by the program before the platform starts, as a
// bundle names its principal class: the platform's application makes it, holds it for its whole
// life and tells it when the launch has finished, before the start-up actions run.
class IPrincipalApplication
{
public:
	virtual ~IPrincipalApplication() = default;
	virtual void finishLaunching() {}

	// The platform's native modal phases pass through it as they run, so that it may keep its
	// own record of each: a modal loop (of a window, an alert, a file or print dialog), which
	// runs inside the call, and a window's modal session, from the session's begin (the session
	// is begun inside the call and answered) to its end. By default they just run.
	virtual int32 runModalForWindow(const void* window, const std::function<int32()>& loop) { return loop ? loop() : 0; }
	virtual const void* beginModalSession(const void* window, const std::function<const void*()>& begin)
	{
		return begin ? begin() : nullptr;
	}
	virtual void endModalSession(const void* session) {}

	// Whether the program catches the stop signals (SIGTERM among them) itself: the platform then
	// leaves them to it instead of asking to terminate. Its handler wakes the main run loop
	// (Host::RunLoop::wake), so that a resting loop sees the stop.
	virtual bool catchesStopSignals() const { return false; }
	// Whether the program is to stop (a stop signal came): for such a program the popups close,
	// and the windows that hold its loop up waiting for the user (an alert, a file or print
	// dialog, a modal window) close one after the other, innermost first, as the window
	// manager's close closes them, so that the program's own loop takes the stop.
	virtual bool isStopping() const { return false; }
};

class Gtk3Application
{
public:
	using PrincipalFactory = std::function<std::unique_ptr<IPrincipalApplication>()>;
	// The factory of the program's application class; an empty one (the default) makes none.
	static void setPrincipalFactory(PrincipalFactory factory);

	Gtk3Application(Gtk3EventHandler& handler, IContext* context);
	virtual ~Gtk3Application();
	Gtk3Application(const Gtk3Application&) = delete;
	Gtk3Application& operator=(const Gtk3Application&) = delete;

	// The application's loop starts: the launch ends with its first round.
	void loopStarted();
	bool isLaunched() const { return launched; }

	// A top-level window's focus changed: activity is looked at again once the display has no
	// further events for us.
	void focusChanged();
	bool isActive() const { return active; }

	// Asks to terminate: open popups are asked to close first (and the question is asked again
	// once they are gone); then the context decides. True when the application ends.
	bool terminate();
	bool isTerminating() const { return terminating; }

	// Closes every open popup window; answers how many there were. The window factory
	// installs it; without one there are none.
	void setPopupCloser(std::function<int32()> closer) { popupCloser = std::move(closer); }
	virtual int32 closeAllPopups() { return popupCloser ? popupCloser() : 0; }

	// The program's application object; null when the program named none.
	IPrincipalApplication* getPrincipal() const { return principal.get(); }

	// A native modal phase, through the program's application object of the handler's
	// application when there is one; otherwise the loop or the session's begin just runs. A
	// null handler is one without application.
	static int32 runModalForWindow(Gtk3EventHandler* handler, const void* window, const std::function<int32()>& loop);
	static const void* beginModalSession(Gtk3EventHandler* handler, const void* window, const void* session);
	static void endModalSession(Gtk3EventHandler* handler, const void* session);

	// The application menu's items.
	void showAbout();
	bool canShowPreferences();
	void showPreferences();

private:
	void checkActivity();
	static bool hasActiveWindow();
	void setActivity(bool nowActive);
	static constexpr std::chrono::milliseconds kDeactivationGrace{250};
	static int onTerminationSignal(void* self);
	// Closes the innermost window that waits for the user, once the program is stopping; looked
	// at in every round of the main run loop, which a stop signal wakes (the program's handler
	// wakes it).
	void watchStop();
	static constexpr int32 kStopWatchOrder = 50;

	Gtk3EventHandler& handler;
	IContext* context;
	bool launched = false;
	bool active = false;
	bool terminating = false;
	int32 popupRetries = 0;
	Host::RunLoop::Id launchTimer = 0;
	Host::RunLoop::Id activityTimer = 0;
	Host::RunLoop::Id retryTimer = 0;
	Host::RunLoop::Id deactivationTimer = 0;
	Host::RunLoop::Id stopWatch = 0;
	uint32 signalSource = 0;
	void* widgetClass = nullptr;
	uint32 unmapSignal = 0;
	unsigned long unmapHook = 0;
	std::function<int32()> popupCloser;
	std::unique_ptr<IPrincipalApplication> principal;
};

} // namespace Quillmark::UI::Platform::Gtk3
