#include "platform/gtk3/Gtk3Application.h"

#include "platform/gtk3/Gtk3Alert.h"
#include "platform/gtk3/Gtk3PopupWatch.h"
#include "platform/gtk3/Gtk3Window.h"

#include "platform/gtk3/Gtk3EventHandler.h"
#include "ui/platform/IContext.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ApplicationDetail {

gboolean onUnmap(GSignalInvocationHint*, guint count, const GValue* values, gpointer self)
{
	if(count > 0)
		if(GTK_IS_WINDOW(g_value_peek_pointer(values)))
			static_cast<Gtk3Application*>(self)->focusChanged();
	return true;
}

Gtk3Application::PrincipalFactory& principalFactory()
{
	static Gtk3Application::PrincipalFactory factory;
	return factory;
}

} // namespace Gtk3ApplicationDetail

void Gtk3Application::setPrincipalFactory(PrincipalFactory factory)
{
	Gtk3ApplicationDetail::principalFactory() = std::move(factory);
}

Gtk3Application::Gtk3Application(Gtk3EventHandler& owner, IContext* own) : handler(owner), context(own)
{
	if(const PrincipalFactory& factory = Gtk3ApplicationDetail::principalFactory())
		principal = factory();
	// GLib's handler would take SIGTERM from the program's own, which a blocked call hears too:
	// the program's handler wakes the main run loop, whose next round looks.
	if(principal && principal->catchesStopSignals())
		stopWatch = Host::RunLoop::main().addIdleHandler(kStopWatchOrder, [this] {
			watchStop();
			return false;
		});
	else
		signalSource =
		    g_unix_signal_add(SIGTERM, reinterpret_cast<GSourceFunc>(&Gtk3Application::onTerminationSignal), this);
	// A window that goes away while it has the focus reports no focus change.
	widgetClass = g_type_class_ref(GTK_TYPE_WIDGET);
	unmapSignal = g_signal_lookup("unmap", GTK_TYPE_WIDGET);
	if(unmapSignal)
		unmapHook = g_signal_add_emission_hook(unmapSignal, 0, &Gtk3ApplicationDetail::onUnmap, this, nullptr);
}

Gtk3Application::~Gtk3Application()
{
	// The program's application object goes first: it may still speak to the platform.
	principal.reset();
	Host::RunLoop& loop = Host::RunLoop::main();
	for(Host::RunLoop::Id timer : {launchTimer, activityTimer, retryTimer, deactivationTimer})
		if(timer)
			loop.removeTimer(timer);
	if(stopWatch)
		loop.removeIdleHandler(stopWatch);
	if(signalSource)
		g_source_remove(signalSource);
	if(unmapHook)
		g_signal_remove_emission_hook(unmapSignal, unmapHook);
	if(widgetClass)
		g_type_class_unref(widgetClass);
}

namespace Gtk3ApplicationDetail {

IPrincipalApplication* principalOf(Gtk3EventHandler* handler)
{
	Gtk3Application* application = handler ? handler->getApplication() : nullptr;
	return application ? application->getPrincipal() : nullptr;
}

} // namespace Gtk3ApplicationDetail

int32 Gtk3Application::runModalForWindow(Gtk3EventHandler* handler, const void* window, const std::function<int32()>& loop)
{
	if(IPrincipalApplication* principal = Gtk3ApplicationDetail::principalOf(handler))
		return principal->runModalForWindow(window, loop);
	return loop ? loop() : 0;
}

const void* Gtk3Application::beginModalSession(Gtk3EventHandler* handler, const void* window, const void* session)
{
	if(IPrincipalApplication* principal = Gtk3ApplicationDetail::principalOf(handler))
		return principal->beginModalSession(window, [session] { return session; });
	return session;
}

void Gtk3Application::endModalSession(Gtk3EventHandler* handler, const void* session)
{
	if(IPrincipalApplication* principal = Gtk3ApplicationDetail::principalOf(handler))
		principal->endModalSession(session);
}

int Gtk3Application::onTerminationSignal(void* self)
{
	static_cast<Gtk3Application*>(self)->terminate();
	return G_SOURCE_CONTINUE;
}

namespace Gtk3ApplicationDetail {

// The window that holds the loop up waiting for the user, innermost first: the running alert, a
// modal dialog of GTK's own (a file or print dialog), else the front modal window.
GtkWindow* innermostWaitingWindow()
{
	if(GtkWidget* alert = Gtk3Alert::getRunningDialog())
		return GTK_WINDOW(alert);
	GtkWindow* found = nullptr;
	GList* windows = gtk_window_list_toplevels();
	for(GList* item = windows; item && !found; item = item->next)
	{
		GtkWindow* window = GTK_WINDOW(item->data);
		if(gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
		   !Gtk3BaseWindow::fromGtkWindow(window))
			found = window;
	}
	g_list_free(windows);
	if(found)
		return found;
	Gtk3Window* modal = Gtk3Window::frontModalWindow();
	return modal ? modal->getNativeWindow() : nullptr;
}

} // namespace Gtk3ApplicationDetail

void Gtk3Application::watchStop()
{
	if(!principal || !principal->isStopping())
		return;
	closeAllPopups();
	if(GtkWindow* waiting = Gtk3ApplicationDetail::innermostWaitingWindow())
		gtk_window_close(waiting);
}

void Gtk3Application::loopStarted()
{
	if(launched || launchTimer)
		return;
	launchTimer = Host::RunLoop::main().addTimer(std::chrono::nanoseconds(0), std::chrono::nanoseconds(0), [this] {
		launchTimer = 0;
		launched = true;
		if(principal)
			principal->finishLaunching();
		if(context)
			context->performStartupActions();
	});
}

void Gtk3Application::focusChanged()
{
	if(activityTimer)
		return;
	activityTimer = Host::RunLoop::main().addTimer(std::chrono::nanoseconds(0), std::chrono::nanoseconds(0), [this] {
		activityTimer = 0;
		checkActivity();
	});
}

bool Gtk3Application::hasActiveWindow()
{
	bool found = false;
	GList* windows = gtk_window_list_toplevels();
	for(GList* item = windows; item; item = item->next)
		if(gtk_widget_get_mapped(GTK_WIDGET(item->data)) && gtk_window_is_active(GTK_WINDOW(item->data)))
			found = true;
	g_list_free(windows);
	return found;
}

void Gtk3Application::checkActivity()
{
	// The window losing the focus and the one gaining it report apart: only once both are in
	// does the application's activity count.
	if(gdk_events_pending())
	{
		focusChanged();
		return;
	}
	bool nowActive = hasActiveWindow();
	if(nowActive && deactivationTimer)
	{
		Host::RunLoop::main().removeTimer(deactivationTimer);
		deactivationTimer = 0;
	}
	if(nowActive == active)
		return;
	if(nowActive)
	{
		setActivity(true);
		return;
	}
	// A busy window manager may hand the focus on from one of our windows to the next some
	// time after taking it away: only a loss that lasts deactivates the application.
	if(!deactivationTimer)
		deactivationTimer = Host::RunLoop::main().addTimer(kDeactivationGrace, std::chrono::nanoseconds(0), [this] {
			deactivationTimer = 0;
			if(active && !hasActiveWindow())
				setActivity(false);
		});
}

void Gtk3Application::setActivity(bool nowActive)
{
	active = nowActive;
	// Popups close, and floating windows hide, while another program has the user.
	if(!active)
		Gtk3PopupWatch::applicationDeactivated();
	Gtk3Window::applicationActivityChanged(active);
	if(context)
		context->setApplicationActive(active);
}

bool Gtk3Application::terminate()
{
	// Asked again while the context decides (the framework quitting in answer): the outer
	// question stands.
	if(terminating)
		return false;
	terminating = true;
	const int32 popups = closeAllPopups();
	if(popups > 0 && popupRetries == 0)
	{
		// Asked again once the popups had a round to go.
		popupRetries++;
		terminating = false;
		if(!retryTimer)
			retryTimer = Host::RunLoop::main().addTimer(std::chrono::nanoseconds(0), std::chrono::nanoseconds(0), [this] {
				retryTimer = 0;
				terminate();
			});
		return false;
	}
	if(popups > 0)
		std::fprintf(stderr, "Shelfwright: %d popup window(s) did not close; asking to quit all the same\n", int(popups));
	popupRetries = 0;
	const bool ends = !context || context->quit(0) == ResultOk;
	terminating = false;
	if(ends)
		handler.endRun();
	return ends;
}

void Gtk3Application::showAbout()
{
	if(context)
		context->showAboutBox();
}

bool Gtk3Application::canShowPreferences()
{
	if(handler.isInModalMode() || !context)
		return false;
	return context->canExecuteCommand("Edit", "Preferences") == ResultOk;
}

void Gtk3Application::showPreferences()
{
	if(context)
		context->executeCommand("Edit", "Preferences");
}

} // namespace Quillmark::UI::Platform::Gtk3
