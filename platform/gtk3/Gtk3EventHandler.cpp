/*
 * Turns GDK events, timers and nested loops into what the framework expects from its event
 * handler. Each GDK event passes through filterEvent, which tracks modifiers and feeds pending
 * waits, then through routeInputEvent, which redirects input to a mouse-tracking or modal window;
 * what neither consumes goes on to GTK. Idle work is driven by timers kept as a stack, so that a
 * loop started inside an idle tick still gets ticks. quit() reads that stack and the dispatch
 * depth and puts itself off until the nested loops have unwound. Waits for a key or a click
 * publish a stack object through a member pointer and run rounds of the loop until the filter
 * marks it done. When hosted, neither an application object nor the GDK hook is set up, and
 * initialize() starts the idle timer instead of run().
 */
#include "platform/gtk3/Gtk3EventHandler.h"

#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Keys.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3PopupWatch.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/host/HostClock.h"
#include "ui/platform/IContext.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/KeyCode.h"
#include "ui/platform/KeyPlace.h"

#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3EventHandlerDetail {

constexpr auto kIdlePeriod = std::chrono::milliseconds(16);
// After the framework's own idle work (posted messages, deferred updates, jobs), so that the
// decision sees what they left.
constexpr int32 kIdleTickDecision = 1000;
constexpr auto kHostedIdlePeriod = std::chrono::milliseconds(20);
constexpr auto kEventWait = std::chrono::milliseconds(16);    // 1/60 s
constexpr auto kTrackingWait = std::chrono::milliseconds(8);  // 1/120 s
constexpr int64 kQuitRetryNanoseconds = 100000000;            // 100 ms
// Compared with the sum of the horizontal and vertical distance, not the straight line: an offset
// of 3 and 1 gives 4 and still counts as a click, 3 and 2 gives 5 and is a drag.
constexpr double kClickSlop = 4.0;
constexpr auto kDeltaPeriod = std::chrono::milliseconds(8);

GdkDevice* pointerDevice()
{
	GdkDisplay* display = gdk_display_get_default();
	GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
	return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// The pointer's position and mask from the seat, as the display has them now.
bool queryPointer(double& x, double& y, GdkModifierType& mask)
{
	// On failure the outputs stay as the caller set them, which is why callers start them at zero.
	GdkDevice* pointer = pointerDevice();
	GdkWindow* root = gdk_get_default_root_window();
	if(!pointer || !root)
		return false;
	gdk_window_get_device_position_double(root, pointer, &x, &y, &mask);
	return true;
}

bool isCancelKey(const GdkEventKey& key)
{
	// The modifiers must match exactly, so Escape with Shift held does not cancel.
	const uint8 modifiers = modifiersFromState(key.state);
	return (key.keyval == GDK_KEY_Escape && modifiers == 0) || (key.keyval == GDK_KEY_period && modifiers == kCommand);
}

uint64 eventTime(const GdkEventKey& key)
{
	return key.time;
}

int32 currentGroup()
{
	// The layout group exists only through Xkb; on a display that is not X11, or when the query
	// fails, the first group stands in.
	GdkDisplay* display = gdk_display_get_default();
	if(!display || !GDK_IS_X11_DISPLAY(display))
		return 0;
	XkbStateRec state{};
	if(XkbGetState(GDK_DISPLAY_XDISPLAY(display), XkbUseCoreKbd, &state) != Success)
		return 0;
	return state.group;
}

bool anyWindowFocused()
{
	bool focused = false;
	// The list belongs to the caller but the windows in it do not, so only the list is freed.
	GList* windows = gtk_window_list_toplevels();
	for(GList* item = windows; item; item = item->next)
		if(gtk_window_has_toplevel_focus(GTK_WINDOW(item->data)))
			focused = true;
	g_list_free(windows);
	return focused;
}

void setCursorOnToplevels(GdkCursor* cursor)
{
	// Windows not yet realized have no GdkWindow and are skipped. A null cursor gives a toplevel
	// back its default one.
	GList* windows = gtk_window_list_toplevels();
	for(GList* item = windows; item; item = item->next)
		if(GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data)))
			gdk_window_set_cursor(window, cursor);
	g_list_free(windows);
}

} // namespace Gtk3EventHandlerDetail

using namespace Gtk3EventHandlerDetail;

// Lives on the stack of waitForKeyUp while filterEvent writes to it through keyWait. done ends the
// wait; released tells the awaited key's release from an interruption such as another key or lost
// focus.
struct Gtk3EventHandler::KeyWait
{
	uint32 key = 0;
	bool done = false;
	bool released = false;
};

// Lives on the stack of trackClickOrDrag. The result is 1 only for a press of button 1; a drag
// leaves 0. Positions are root coordinates, so that motion events and direct pointer queries can
// be compared.
struct Gtk3EventHandler::ClickWait
{
	double startX = 0;
	double startY = 0;
	bool done = false;
	int32 result = 0;

	// Movement beyond the slop makes it a drag.
	void moved(double x, double y)
	{
		if(std::abs(startX - x) + std::abs(startY - y) > kClickSlop)
		{
			done = true;
			result = 0;
		}
	}
};

Gtk3EventHandler::Gtk3EventHandler(uint8 platformMode, IContext* platformContext)
: mode(platformMode), context(platformContext), mainLoop(platformMode == 3)
{
	if(isHosted())
	{
		// The host holds on to what we make: our objects are recorded from now on.
		setLiveObjectTracking(true);
		return;
	}
	// Only this path installs the GDK hook and sets ownsGdkHandler. waitForKeyUp and
	// trackClickOrDrag check that flag, since without the hook filterEvent would not run and their
	// waits would not end by an event.
	application = std::make_unique<Gtk3Application>(*this, context);
	// Inside another program its own handler stays; ours sees every event first.
	gdk_event_handler_set(&Gtk3EventHandler::handleGdkEvent, this, nullptr);
	ownsGdkHandler = true;
}

Gtk3EventHandler::~Gtk3EventHandler()
{
	// The timers' callbacks capture this object, so they have to go before it does.
	Host::RunLoop& loop = Host::RunLoop::main();
	for(Host::RunLoop::Id timer : idleTimers)
		loop.removeTimer(timer);
	idleTimers.clear();
	for(Host::RunLoop::Id timer : {hostedIdleTimer, quitRetryTimer, deltaTimer})
		if(timer)
			loop.removeTimer(timer);
	// GDK holds a raw pointer to this object as the hook's data; giving events back to GTK's own
	// handler keeps it from being called after destruction.
	if(ownsGdkHandler)
		gdk_event_handler_set(reinterpret_cast<GdkEventFunc>(&gtk_main_do_event), nullptr, nullptr);
	application.reset();
	if(blankCursor)
		g_object_unref(blankCursor);
}

tresult Gtk3EventHandler::setApplicationIcon(const char8* path)
{
	if(!path || !*path)
		return ResultInvalidArgument;
	// GTK allocates the error only on failure, and the caller must free it. An unreadable image
	// gives ResultFalse, a missing path ResultInvalidArgument.
	GError* error = nullptr;
	if(gtk_window_set_default_icon_from_file(path, &error))
		return ResultOk;
	if(error)
		g_error_free(error);
	return ResultFalse;
}

tresult Gtk3EventHandler::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// Each cast matters: with several base classes the faces can lie at different addresses, and
	// the caller reads the untyped pointer as exactly the interface it asked for.
	if(iid == IEventHandler::iid || iid == FUnknown::iid)
		*object = static_cast<IEventHandler*>(this);
	else if(iid == IApplicationPresentation::iid)
		*object = static_cast<IApplicationPresentation*>(this);
	else if(iid == IApplicationIcon::iid)
		*object = static_cast<IApplicationIcon*>(this);
	else if(iid == IDeltaMouseTracing::iid)
		*object = static_cast<IDeltaMouseTracing*>(this);
	else if(iid == IWaitWindowClosedHandler::iid)
		*object = static_cast<IWaitWindowClosedHandler*>(this);
	else if(iid == IModalStateHandler::iid)
		*object = static_cast<IModalStateHandler*>(this);
	else if(iid == ICaptureKeyboardEvents::iid)
		*object = static_cast<ICaptureKeyboardEvents*>(this);
	else
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	return ResultOk;
}

// ---- the loop ----

bool Gtk3EventHandler::initialize()
{
	if(isHosted())
	{
		// May be called again while running: the old timer is replaced, which is how
		// setFastTimerMode changes the period from 20 to 16 ms and back.
		if(hostedIdleTimer)
			Host::RunLoop::main().removeTimer(hostedIdleTimer);
		const auto period = fastTimers ? kIdlePeriod : kHostedIdlePeriod;
		hostedIdleTimer = Host::RunLoop::main().addTimer(period, period, [this] { onIdleTick(); });
	}
	return true;
}

bool Gtk3EventHandler::terminate()
{
	if(hostedIdleTimer)
		Host::RunLoop::main().removeTimer(hostedIdleTimer);
	hostedIdleTimer = 0;
	return true;
}

void Gtk3EventHandler::setFastTimerMode(bool on)
{
	// Without a hosted timer the choice is only remembered, and the next initialize() uses it.
	fastTimers = on;
	if(hostedIdleTimer)
		initialize();
}

void Gtk3EventHandler::addIdleTimer()
{
	// A timer that could not be made is not recorded, because the number of entries is taken as
	// the number of loop levels.
	if(Host::RunLoop::Id timer = Host::RunLoop::main().addTimer(kIdlePeriod, kIdlePeriod, [this] { onIdleTick(); }))
		idleTimers.push_back(timer);
}

void Gtk3EventHandler::removeLastIdleTimer()
{
	if(idleTimers.empty())
		return;
	Host::RunLoop::main().removeTimer(idleTimers.back());
	idleTimers.pop_back();
}

void Gtk3EventHandler::run()
{
	// A hosted handler lives on the host's loop, and a second call while running would stack a
	// loop that quit() knows nothing of.
	if(isHosted() || running)
		return;
	running = true;
	runEnded = false;
	addIdleTimer();
	// The run's idle tick goes while the idle turn has work; a round of the loop, which only
	// something that happens (input, a timer, a message, a wake-up) starts, looks again, so that
	// an idle window sleeps.
	Host::RunLoop& loop = Host::RunLoop::main();
	const Host::RunLoop::Id decision = loop.addIdleHandler(kIdleTickDecision, [this] {
		keepRunsIdleTick();
		return false;
	});
	if(application)
		application->loopStarted();
	// endRun() sets the flag that this condition reads, then wakes the loop so that a sleeping one
	// looks at it.
	loop.runUntil([this] { return runEnded; });
	loop.removeIdleHandler(decision);
	// Whatever ended the loop, no idle timer of it stays behind.
	while(!idleTimers.empty())
		removeLastIdleTimer();
	running = false;
}

void Gtk3EventHandler::keepRunsIdleTick()
{
	if(idleTimers.empty())
		return;
	const bool wanted = !context || context->hasIdleWork();
	// The first entry belongs to run(). While there is no work its timer is removed but the entry
	// stays as 0, so that the stack's size still gives the right nesting level to
	// pushNestedIdleTimer and quit().
	Host::RunLoop::Id& tick = idleTimers.front();
	// The first tick comes without delay, since work is already waiting; later ones follow every
	// 16 ms.
	if(wanted && !tick)
		tick = Host::RunLoop::main().addTimer(std::chrono::milliseconds(0), kIdlePeriod, [this] { onIdleTick(); });
	else if(!wanted && tick)
	{
		Host::RunLoop::main().removeTimer(tick);
		tick = 0;
	}
}

void Gtk3EventHandler::endRun()
{
	runEnded = true;
	Host::RunLoop::main().wake();
}

void Gtk3EventHandler::onIdleTick()
{
	// Counts the ticks now on the stack. doIdle may run a nested loop that fires a further tick,
	// so this can exceed 1; the timers added for those loops are dropped once the depth is lowered
	// again.
	idleDepth++;
	if(context)
		context->doIdle(0);
	idleDepth--;
	popNestedIdleTimers();
}

void Gtk3EventHandler::pushNestedIdleTimer()
{
	// The tick that runs further up the stack is not fired again: the loop nested in it needs
	// a timer of its own, one per level.
	if(idleDepth > 0 && idleTimers.size() < size_t(idleDepth) + 1)
		addIdleTimer();
}

void Gtk3EventHandler::popNestedIdleTimers()
{
	// One timer for the base loop and one for each tick still running. When the only tick returns,
	// the depth is 0 and 1 timer is kept, so a second one added during it goes; when an inner tick
	// returns to depth 1, 2 are kept.
	const size_t keep = std::max<size_t>(1, size_t(idleDepth) + 1);
	bool popped = false;
	while(idleTimers.size() > keep)
	{
		removeLastIdleTimer();
		popped = true;
	}
	// The last nested loop is gone, so a quit that was put off need not wait out its full delay.
	if(popped && idleTimers.size() <= 1 && quitRetryTimer)
		scheduleQuitRetry(true);
}

void Gtk3EventHandler::oneRound(std::chrono::milliseconds maxWait)
{
	// Nested waits go through here, so the timer for their level is in place before the loop can
	// sleep. During the first tick the depth is 1 and one timer exists, so 1 < 2 adds a second;
	// later rounds at that level find 2 and add none.
	pushNestedIdleTimer();
	Host::RunLoop::main().runOnce(maxWait);
}

void Gtk3EventHandler::quit()
{
	// Ignored unless run() is active, which also covers a repeated call from releaseApplication()
	// below, as running is cleared before it.
	if(!running)
		return;
	lastQuitAttempt = Host::monotonicNanoseconds();
	if(idleTimers.size() > 1 || dispatchDepth > 0)
	{
		// A nested loop or a dispatch is still on the stack: asked again once it is gone.
		scheduleQuitRetry(false);
		return;
	}
	// From here the quit is final: a retry still pending would only ask again.
	if(quitRetryTimer)
		Host::RunLoop::main().removeTimer(quitRetryTimer);
	quitRetryTimer = 0;
	while(!idleTimers.empty())
		removeLastIdleTimer();
	running = false;
	if(context)
		context->releaseApplication();
	// With an application object the end of the loop is left to its terminate(); otherwise the
	// loop is ended directly.
	if(application)
		application->terminate();
	else
		endRun();
}

void Gtk3EventHandler::scheduleQuitRetry(bool nestedLoopEnded)
{
	// At most every 100 ms, and soon after the last nested loop ends; never a spinning retry.
	Host::RunLoop& loop = Host::RunLoop::main();
	// Measured from the last attempt: if that was 30 ms ago the retry comes in 70 ms, if 250 ms
	// ago at once.
	const int64 earliest = lastQuitAttempt + kQuitRetryNanoseconds;
	const int64 now = Host::monotonicNanoseconds();
	int64 delay = std::max<int64>(0, earliest - now);
	// A retry already pending is kept when quit() is merely asked again. The end of a nested loop
	// replaces it, as the new delay may be shorter.
	if(!nestedLoopEnded && quitRetryTimer)
		return;
	if(quitRetryTimer)
		loop.removeTimer(quitRetryTimer);
	quitRetryTimer = loop.addTimer(std::chrono::nanoseconds(delay), std::chrono::nanoseconds(0), [this] {
		// Cleared before quit() runs: if that has to put itself off again, a stale id would make
		// scheduleQuitRetry return without setting a new timer.
		quitRetryTimer = 0;
		quit();
	});
}

bool Gtk3EventHandler::processNextEvent()
{
	// While this is above 0, quit() does not tear down the application under the caller's feet.
	// Once the outermost call has left, a waiting quit is scheduled anew.
	dispatchDepth++;
	oneRound(kEventWait);
	dispatchDepth--;
	if(dispatchDepth == 0 && idleTimers.size() <= 1 && quitRetryTimer)
		scheduleQuitRetry(true);
	return true;
}

void Gtk3EventHandler::runTrackingStep()
{
	// Idle work is done here directly in every step, so a drag keeps updating without depending on
	// a timer; the wait is half as long as for ordinary events.
	if(context)
		context->doIdle(1);
	oneRound(kTrackingWait);
}

bool Gtk3EventHandler::hasPendingEvent()
{
	return mainLoop.hasPendingWork(1);
}

void Gtk3EventHandler::wakeUp()
{
	Host::RunLoop::main().wake();
}

bool Gtk3EventHandler::isMainThread()
{
	return Host::RunLoop::main().isLoopThread();
}

tresult Gtk3EventHandler::waitWindowClosed(IWindow* window)
{
	if(!window)
		return ResultInvalidArgument;
	void* face = nullptr;
	// Asking for the GTK face tells our own windows from foreign ones; a foreign window, or one
	// without a native window, is refused. The face is released as soon as the native window is
	// known.
	if(window->queryInterface(IGtk3BaseWindow::iid, &face) != ResultOk || !face)
		return ResultInvalidArgument;
	auto* own = static_cast<IGtk3BaseWindow*>(face);
	GtkWindow* native = own->getNativeWindow();
	own->release();
	if(!native)
		return ResultInvalidArgument;
	// The window waited for takes input even while another one is modal.
	Gtk3BaseWindow* peer = Gtk3BaseWindow::fromGtkWindow(native);
	Gtk3Window* topLevel = peer ? peer->asGtk3Window() : nullptr;
	Gtk3Window* modal = Gtk3Window::frontModalWindow();
	// Remembered so that a window that already took input during modal phases keeps doing so
	// afterwards.
	const bool wasWorking = topLevel && topLevel->worksWhenModal();
	if(topLevel && modal && modal != topLevel)
		topLevel->setWorksWhenModal(true);
	// Handlers run by the loop may close and let go of the window. Both references keep the peer
	// and the GTK window alive for the visibility test and the restoring after it. Hiding the
	// window ends the wait as well as destroying it.
	IPtr<Gtk3BaseWindow> keep(peer);
	g_object_ref(native);
	while(gtk_widget_get_visible(GTK_WIDGET(native)))
		processNextEvent();
	g_object_unref(native);
	if(topLevel && !wasWorking && topLevel->getKind() != kWindowKindPopup)
		topLevel->setWorksWhenModal(false);
	return ResultOk;
}

void Gtk3EventHandler::runNestedLoop(const std::function<bool()>& done)
{
	// Without the application's loop (or the host's) no idle tick would come.
	Host::RunLoop::Id ownIdle = 0;
	if(!running && !hostedIdleTimer && idleDepth == 0)
		ownIdle = Host::RunLoop::main().addTimer(kIdlePeriod, kIdlePeriod, [this] { onIdleTick(); });
	// The condition is tested before the first round, so nothing is dispatched when it already
	// holds.
	while(!done())
		processNextEvent();
	if(ownIdle)
		Host::RunLoop::main().removeTimer(ownIdle);
}

// ---- full-screen windows ----

void Gtk3EventHandler::registerFullScreenWindow(Gtk3Window* window)
{
	if(!window)
		return;
	// All bits set marks that nothing has been saved. Only the first window saves the options, so
	// that a later one does not save the already changed ones.
	if(savedPresentationOptions == ~uint64(0))
		savedPresentationOptions = presentationOptions;
	fullScreenWindows.push_back(window);
	// Only a window on monitor 0 hides the dock and menu bar; windows on other monitors are just
	// recorded.
	if(window->ownMonitorIndex() == 0)
		presentationOptions = savedPresentationOptions | kAutoHideDock | kAutoHideMenuBar;
}

void Gtk3EventHandler::unregisterFullScreenWindow(Gtk3Window* window)
{
	if(fullScreenWindows.empty())
		return;
	auto found = std::find(fullScreenWindows.begin(), fullScreenWindows.end(), window);
	if(found != fullScreenWindows.end())
		fullScreenWindows.erase(found);
	// As long as another full-screen window is on monitor 0, the options stay as they are.
	for(Gtk3Window* remaining : fullScreenWindows)
		if(remaining->ownMonitorIndex() == 0)
			return;
	if(savedPresentationOptions != ~uint64(0))
		presentationOptions = savedPresentationOptions;
}

// ---- modal phases ----

tresult Gtk3EventHandler::modalStateChanged(IWindow* window, bool entering)
{
	// An unmatched end would take the count below zero and unbalance every later phase, so it is
	// reported and dropped.
	if(!entering && modalDepth == 0)
	{
		std::fprintf(stderr, "Shelfwright: a modal phase ended that never began; ignored\n");
		return ResultOk;
	}
	modalDepth += entering ? 1 : -1;
	// Listeners may leave while being told.
	const std::vector<IModalModeListener*> told = modalModeListeners;
	// Walks a copy but checks the live list before each call, so a listener removed by an earlier
	// one is skipped. One added meanwhile is not told of this change.
	for(IModalModeListener* listener : told)
		if(std::find(modalModeListeners.begin(), modalModeListeners.end(), listener) != modalModeListeners.end())
			listener->modalModeChanged(window, entering);
	return ResultOk;
}

void Gtk3EventHandler::addModalModeListener(IModalModeListener* listener)
{
	// Adding the same listener twice has no effect, so one removal is enough.
	if(listener && std::find(modalModeListeners.begin(), modalModeListeners.end(), listener) == modalModeListeners.end())
		modalModeListeners.push_back(listener);
}

void Gtk3EventHandler::removeModalModeListener(IModalModeListener* listener)
{
	modalModeListeners.erase(std::remove(modalModeListeners.begin(), modalModeListeners.end(), listener),
	                         modalModeListeners.end());
}

// ---- GDK's events ----

void Gtk3EventHandler::handleGdkEvent(GdkEvent* event, void* self)
{
	// The order counts: the filter sees events before any redirection, so waits and modifier
	// tracking work even while a modal or tracking window takes the input.
	auto* handler = static_cast<Gtk3EventHandler*>(self);
	if(!handler->filterEvent(event) && !handler->routeInputEvent(event))
		gtk_main_do_event(event);
}

namespace Gtk3EventHandlerDetail {

Gtk3BaseWindow* peerOfEvent(GdkEvent* event)
{
	// Events may arrive on a child GdkWindow, so the toplevel is found first; GTK stores the
	// owning widget as its user data.
	GdkWindow* window = event->any.window;
	GdkWindow* top = window ? gdk_window_get_toplevel(window) : nullptr;
	gpointer widget = nullptr;
	if(top)
		gdk_window_get_user_data(top, &widget);
	return widget && GTK_IS_WINDOW(widget) ? Gtk3BaseWindow::fromGtkWindow(GTK_WINDOW(widget)) : nullptr;
}

// The event as if it had come to the target's view: pointer positions become its view's.
bool deliverTo(Gtk3BaseWindow& target, GdkEvent* event)
{
	// True without a delivery still means consumed: the event must not fall through to the window
	// it was aimed at.
	Gtk3View* view = target.getView();
	if(!view || !target.getPeer())
		return true;
	// The view's handlers may close the window, so it is held until the call returns.
	IPtr<Gtk3BaseWindow> keep(&target);
	// The original keeps its own coordinates, because routeInputEvent may deliver the same event
	// to a second window or leave it to GTK.
	GdkEvent* copy = gdk_event_copy(event);
	double rootX = 0;
	double rootY = 0;
	// Key events have no root position and go on unchanged. For the others the root position is
	// the common ground between the window the event came to and the target's view.
	if(gdk_event_get_root_coords(copy, &rootX, &rootY))
	{
		Geometry::Point local{rootX, rootY};
		view->screenToView(local);
		switch(copy->type)
		{
		case GDK_BUTTON_PRESS:
		case GDK_BUTTON_RELEASE:
			copy->button.x = local.x;
			copy->button.y = local.y;
			break;
		case GDK_MOTION_NOTIFY:
			copy->motion.x = local.x;
			copy->motion.y = local.y;
			break;
		case GDK_SCROLL:
			copy->scroll.x = local.x;
			copy->scroll.y = local.y;
			break;
		default: break;
		}
	}
	switch(copy->type)
	{
	case GDK_BUTTON_PRESS: view->onButtonPress(copy->button); break;
	case GDK_BUTTON_RELEASE: view->onButtonRelease(copy->button); break;
	case GDK_MOTION_NOTIFY: view->onMotion(copy->motion); break;
	case GDK_SCROLL: view->onScroll(copy->scroll); break;
	case GDK_KEY_PRESS:
	case GDK_KEY_RELEASE: view->onKey(copy->key); break;
	default: break;
	}
	gdk_event_free(copy);
	return true;
}

} // namespace Gtk3EventHandlerDetail

// True means the event has been delivered elsewhere or swallowed, false that GTK should deliver it
// normally. A tracking window takes precedence over a modal one.
bool Gtk3EventHandler::routeInputEvent(GdkEvent* event)
{
	switch(event->type)
	{
	case GDK_BUTTON_PRESS:
	case GDK_BUTTON_RELEASE:
	case GDK_MOTION_NOTIFY:
	case GDK_SCROLL:
	case GDK_KEY_PRESS:
	case GDK_KEY_RELEASE: break;
	default: return false;
	}
	// Only events for our own windows are routed; GTK's menus and dialogs keep theirs.
	Gtk3BaseWindow* eventWindow = peerOfEvent(event);
	if(!eventWindow)
		return false;
	if(event->type == GDK_BUTTON_PRESS)
		Gtk3PopupWatch::pressIn(eventWindow->getNativeWindow());
	Gtk3BaseWindow* tracking = Gtk3BaseWindow::getMouseTrackingWindow();
	Gtk3Window* modal = Gtk3Window::frontModalWindow();
	if(tracking)
	{
		if(tracking == eventWindow)
			return false;
		// Motion, releases, scrolling and keys outside the tracking window belong to it alone, so
		// that a drag goes on when the pointer leaves the window.
		if(event->type != GDK_BUTTON_PRESS)
			return deliverTo(*tracking, event);
		// The tracking window learns of the press outside first.
		IPtr<Gtk3BaseWindow> held(tracking);
		deliverTo(*tracking, event);
		if(modal && modal != eventWindow)
			return deliverTo(*modal, event);
		// Without another modal window in the way, the press also reaches the window it was made
		// in.
		return false;
	}
	if(!modal || modal == eventWindow)
		return false;
	// While a window is modal, the frontmost popup and windows marked as working when modal still
	// get their own input; everything else is sent to the modal one.
	Gtk3Window* popup = Gtk3BaseWindow::findFrontmostWindowOfKind(kWindowKindPopup);
	Gtk3Window* topLevel = eventWindow->asGtk3Window();
	if((popup && popup == topLevel) || (topLevel && topLevel->worksWhenModal()))
		return false;
	return deliverTo(*modal, event);
}

// True swallows the event. For keys the order is modifier tracking, a pending key wait, then the
// capture handler, so the modifiers stay right even when the key goes no further.
bool Gtk3EventHandler::filterEvent(GdkEvent* event)
{
	switch(event->type)
	{
	case GDK_KEY_PRESS:
	case GDK_KEY_RELEASE:
	{
		const GdkEventKey& key = event->key;
		const bool release = event->type == GDK_KEY_RELEASE;
		GdkKeymapLookup keymap;
		const KeyCode code =
		    keyCodeFromKey({key.keyval, key.hardware_keycode, uint32(key.state), int32(key.group), release}, &keymap);
		if(modifierOfKeyValue(key.keyval))
		{
			// Before the views hear of it: while they handle the key, the previous state is
			// the one before the change.
			previousModifiers = currentModifiers;
			currentModifiers = code.modifiers;
			if(context)
				context->setModifiers(currentModifiers);
		}
		if(keyWait && !keyWait->done)
		{
			// Any other key ends the wait as not released. Repeated presses of the awaited key are
			// swallowed and the wait goes on; only its release sets released.
			if(!isSameKey(code.toNumber(), keyWait->key))
				keyWait->done = true;
			else if(release)
			{
				keyWait->done = true;
				keyWait->released = true;
			}
			return true;
		}
		// Works on its own reference, so the handler may replace or end the capture while it is
		// being called.
		if(IPtr<IKeyboardCaptureHandler> capture = keyboardCapture)
		{
			KeyEventRecord record;
			record.kind = release ? KeyEventRecord::kUp : KeyEventRecord::kDown;
			record.key = code.toNumber();
			record.time = eventTime(key);
			bool handled = false;
			capture->onCapturedKey(record, handled);
			if(handled)
				return true;
		}
		return false;
	}
	case GDK_FOCUS_CHANGE:
		if(Gtk3PopupWatch::holdsFocusChange(event->focus_change))
			return true;
		// X delivers no key release once the focus has gone.
		if(keyWait && !event->focus_change.in)
			keyWait->done = true;
		if(application)
			application->focusChanged();
		return false;
	case GDK_GRAB_BROKEN:
		// A broken grab may mean that the key's release goes elsewhere, so the wait is given up
		// instead of running on.
		if(keyWait)
			keyWait->done = true;
		return false;
	case GDK_BUTTON_PRESS:
		// Each new press starts afresh. GDK sends the double or triple press after the plain one,
		// so the flag set here lets the following event be swallowed too.
		swallowMultiPress = false;
		if(clickWait && !clickWait->done)
		{
			// Presses of other buttons are swallowed as well but leave the wait undecided.
			if(event->button.button == 1)
			{
				clickWait->done = true;
				clickWait->result = 1;
				swallowMultiPress = true;
			}
			return true;
		}
		return false;
	case GDK_2BUTTON_PRESS:
	case GDK_3BUTTON_PRESS:
		// The press that made it a multiple one was taken by a click wait.
		return swallowMultiPress || (clickWait && !clickWait->done);
	case GDK_MOTION_NOTIFY:
		if(clickWait && !clickWait->done)
		{
			clickWait->moved(event->motion.x_root, event->motion.y_root);
			return true;
		}
		return false;
	default: return false;
	}
}

// ---- keyboard and mouse ----

bool Gtk3EventHandler::waitForKeyUp(uint32 keyCode)
{
	// Without the focus no key event could ever come.
	if(!ownsGdkHandler || !anyWindowFocused())
		return false;
	// Waits can nest: the outer one is put back before this stack object goes away, and it sees no
	// events meanwhile. There is no deadline; a key event, a loss of focus or a broken grab ends
	// it.
	KeyWait wait;
	wait.key = keyCode;
	KeyWait* outer = keyWait;
	keyWait = &wait;
	while(!wait.done)
		oneRound(kEventWait);
	keyWait = outer;
	return wait.released;
}

int32 Gtk3EventHandler::trackClickOrDrag()
{
	if(!ownsGdkHandler)
		return 0;
	ClickWait wait;
	GdkModifierType mask{};
	queryPointer(wait.startX, wait.startY, mask);
	ClickWait* outer = clickWait;
	clickWait = &wait;
	// The double-click time is in milliseconds, the clock in nanoseconds: 400 ms adds 400000000.
	const int64 deadline = Host::monotonicNanoseconds() + int64(getDoubleClickTime()) * 1000000;
	for(;;)
	{
		const int64 left = deadline - Host::monotonicNanoseconds();
		if(wait.done || left <= 0)
			break;
		// Rounded up to whole milliseconds, so 2300000 ns waits up to 3 ms and a rest of 1 ns
		// still waits 1 ms instead of spinning with 0. The upper limit is 16 ms, which keeps the
		// pointer query below regular.
		oneRound(std::min(kEventWait, std::chrono::milliseconds((left + 999999) / 1000000)));
		// The pointer moves over other programs' windows too.
		double x = 0;
		double y = 0;
		GdkModifierType mask{};
		// Not asked once the wait is decided, since a late movement would turn a click's 1 back
		// into 0.
		if(!wait.done && queryPointer(x, y, mask))
			wait.moved(x, y);
	}
	clickWait = outer;
	// Running out of time and dragging both give 0.
	return wait.done ? wait.result : 0;
}

uint32 Gtk3EventHandler::getDoubleClickTime()
{
	// Stays in force when there are no GTK settings. A negative setting becomes 0 before the
	// conversion, which would otherwise make it huge.
	gint milliseconds = 400;
	if(GtkSettings* settings = gtk_settings_get_default())
		g_object_get(settings, "gtk-double-click-time", &milliseconds, nullptr);
	return uint32(std::max(milliseconds, 0));
}

char16 Gtk3EventHandler::translateVirtualKey(uint32 placeCode)
{
	GdkKeymapLookup keymap;
	const KeyPlace* place = findKeyPlace(placeCode);
	if(!keymap.isValid() || !place)
		return 0;
	// Depends on the keyboard layout active now, so the same place can give different characters
	// from one call to the next. An unknown place gives 0.
	return layoutCharacter(&keymap, place->hardwareCode, currentGroup());
}

bool Gtk3EventHandler::getMousePosition(Geometry::Point& position)
{
	double x = 0;
	double y = 0;
	GdkModifierType mask{};
	if(!queryPointer(x, y, mask))
		return false;
	// Whole pixels, cut towards zero: 10.7 becomes 10. On failure the caller's position is left
	// alone.
	position = {std::trunc(x), std::trunc(y)};
	return true;
}

void Gtk3EventHandler::setMousePosition(Geometry::Point position)
{
	if(GdkDevice* pointer = pointerDevice())
		gdk_device_warp(pointer, gdk_screen_get_default(), int(position.x), int(position.y));
}

uint32 Gtk3EventHandler::getMouseButtons()
{
	double x = 0;
	double y = 0;
	GdkModifierType mask{};
	if(!queryPointer(x, y, mask))
		return 0;
	// One bit per button in GDK's order: buttons 1 and 3 held together give 1 + 4 = 5.
	uint32 buttons = 0;
	if(mask & GDK_BUTTON1_MASK)
		buttons |= 1;
	if(mask & GDK_BUTTON2_MASK)
		buttons |= 2;
	if(mask & GDK_BUTTON3_MASK)
		buttons |= 4;
	return buttons;
}

uint32 Gtk3EventHandler::getModifiers()
{
	double x = 0;
	double y = 0;
	GdkModifierType mask{};
	if(!queryPointer(x, y, mask))
		return 0;
	// Asks the device itself, so the answer can be ahead of currentModifiers, which changes only
	// as key events are dispatched.
	return modifiersFromState(mask);
}

bool Gtk3EventHandler::checkUserCancel()
{
	GdkDisplay* display = gdk_display_get_default();
	if(!display)
		return false;
	// Everything the display has for us is taken out and put back in order, without the
	// cancel key press.
	std::vector<GdkEvent*> events;
	while(GdkEvent* event = gdk_display_get_event(display))
		events.push_back(event);
	bool cancel = false;
	for(GdkEvent* event : events)
	{
		// Only the first cancel press is taken out; a second one stays in the queue for the next
		// check. Putting an event back queues a copy, so the original is freed in either case.
		if(!cancel && event->type == GDK_KEY_PRESS && isCancelKey(event->key))
			cancel = true;
		else
			gdk_display_put_event(display, event);
		gdk_event_free(event);
	}
	return cancel;
}

tresult Gtk3EventHandler::setDeltaMouseTracing(bool on)
{
	if(on == deltaTracing)
		return ResultFalse;
	Host::RunLoop& loop = Host::RunLoop::main();
	if(on)
	{
		// Movement from an earlier tracing must not show up in the new one, and the present
		// position becomes the point that movement is measured from.
		deltaX = 0;
		deltaY = 0;
		GdkModifierType mask{};
		queryPointer(anchorX, anchorY, mask);
		// The pointer is looked at wherever it is, over our windows or not, and put back.
		deltaTimer = loop.addTimer(kDeltaPeriod, kDeltaPeriod, [this] { traceDelta(); });
	}
	else if(deltaTimer)
	{
		loop.removeTimer(deltaTimer);
		deltaTimer = 0;
	}
	deltaTracing = on;
	return ResultOk;
}

void Gtk3EventHandler::traceDelta()
{
	double x = 0;
	double y = 0;
	GdkModifierType mask{};
	if(!deltaTracing || !queryPointer(x, y, mask) || (x == anchorX && y == anchorY))
		return;
	// With the anchor at 100, 100 and the pointer at 107, 98 this adds 7 and -2. On X the pointer
	// then returns to the anchor, so the screen's edge does not stop a long movement.
	deltaX += x - anchorX;
	deltaY += y - anchorY;
	// Only X lets a program move the pointer.
	if(isX11())
		if(GdkDevice* pointer = pointerDevice())
			gdk_device_warp(pointer, gdk_screen_get_default(), int(anchorX), int(anchorY));
}

tresult Gtk3EventHandler::getMouseDelta(double& x, double& y)
{
	if(!deltaTracing)
		return ResultFalse;
	// Takes in what moved since the last timer tick, then clears the sums, so that each movement
	// is reported once.
	traceDelta();
	x = deltaX;
	y = deltaY;
	deltaX = 0;
	deltaY = 0;
	return ResultOk;
}

tresult Gtk3EventHandler::captureKeyboardEvents(IKeyboardCaptureHandler* handler)
{
	// Replaces the handler before it; there is one at a time.
	keyboardCapture = handler;
	return ResultOk;
}

// ---- the cursor ----

void Gtk3EventHandler::setCursor(IMouseCursor* newCursor)
{
	if(newCursor != cursor.get())
		cursor = newCursor;
	// A null cursor is only remembered here; the windows change at the next updateCursor().
	if(newCursor)
		updateCursor();
}

void Gtk3EventHandler::updateCursor()
{
	// Hiding wins over the chosen cursor, which stays stored and returns when the count is back at
	// 0. The blank cursor is made once and kept until destruction.
	if(hideDepth > 0)
	{
		if(!blankCursor)
			if(GdkDisplay* display = gdk_display_get_default())
				blankCursor = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
		setCursorOnToplevels(blankCursor);
		return;
	}
	GdkCursor* native = nullptr;
	if(cursor)
	{
		void* face = nullptr;
		if(cursor->queryInterface(IGtk3Cursor::iid, &face) != ResultOk || !face)
			return; // not one of ours: nothing changes on the screen
		native = static_cast<IGtk3Cursor*>(face)->getGdkCursor();
		static_cast<IGtk3Cursor*>(face)->release();
	}
	setCursorOnToplevels(native);
}

void Gtk3EventHandler::showCursor(bool show)
{
	// Hides and shows are counted, so the cursor comes back only with the last show.
	if(show)
	{
		// A show without a matching hide is ignored, so the count cannot fall below zero.
		if(hideDepth == 0)
			return;
		hideDepth--;
	}
	else
		hideDepth++;
	// Hide, hide, show, show takes the count through 1, 2, 1, 0: the cursor goes blank at the
	// first step and returns at the last, while deeper levels leave the windows alone.
	if(hideDepth <= 1)
		updateCursor();
}

} // namespace Quillmark::UI::Platform::Gtk3
